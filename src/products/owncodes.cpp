#include "products/owncodes.h"

#include "core/ayarmodul.h"
#include "core/modulegeneral.h"
#include "core/settingskeys.h"
#include "core/weighing.h"
#include "platform/money.h"
#include "platform/turkishtext.h"

#include <optional>

namespace products {

namespace {

const QString kFirstOwnBarcode = QStringLiteral("4000000");
const QString kFirstPictureCode = QStringLiteral("4001");

QString readCounter(const QString &key)
{
    return ayarmodul::ReadProgramSetting(key);
}

void writeCounter(const QString &key, const QString &value)
{
    ayarmodul::WriteSetting(settings::section::Ayar, key, value, ayarmodul::SettingsFile());
}

std::optional<qint64> counterNumber(const QString &value)
{
    bool numeric = false;
    const qint64 number = value.trimmed().toLongLong(&numeric);
    return numeric ? std::optional<qint64>(number) : std::nullopt;
}

// Advances the counter past the value just handed out; a value that is not
// a number leaves the key as it is.
void advance(const QString &key, const QString &value)
{
    if (const auto number = counterNumber(value))
        writeCounter(key, QString::number(*number + 1));
}

// 7 to 11 characters make an EAN-8 body, 12 to 20 an EAN-13 body.
QString barcodeBody(const QString &counter)
{
    const qsizetype length = counter.size();
    if (length >= 7 && length <= 11)
        return counter.left(7);
    if (length >= 12 && length <= 20)
        return counter.left(12);
    return {};
}

// Hands out the counter's number as a code with its check digit and
// advances the counter at once, whether or not the code is used.
OwnCode codeFromCounter(const QString &key)
{
    const QString counter = readCounter(key);
    advance(key, counter);

    OwnCode result;
    QString error;
    if (const auto code = modulegeneral::AppendCheckDigit(barcodeBody(counter), &error)) {
        result.code = *code;
    } else if (!counter.isEmpty() && !counterNumber(counter)) {
        result.message = QStringLiteral("sadece sayı girin!");
    } else {
        result.message = QStringLiteral("Barkodun kodunun 12 haneli olmasına dikkat edin.13. hane otomatik  "
                                        "verilmektedir.: ")
                         + error;
    }
    return result;
}

}  // namespace

OwnCode takeOwnBarcode()
{
    if (readCounter(settings::key::NextOwnBarcode) == QLatin1String("0"))
        writeCounter(settings::key::NextOwnBarcode, kFirstOwnBarcode);
    return codeFromCounter(settings::key::NextOwnBarcode);
}

OwnCode takeRecipeCode()
{
    return codeFromCounter(settings::key::NextProductionCode);
}

QString takeScaleCode()
{
    const QString counter = readCounter(settings::key::NextScaleCode);
    advance(settings::key::NextScaleCode, counter);
    return counter;
}

QString takePictureProductCode()
{
    const QString counter = readCounter(settings::key::NextScaleCode2);
    if (!counterNumber(counter)) {
        writeCounter(settings::key::NextScaleCode2, QString::number(kFirstPictureCode.toInt() + 1));
        return kFirstPictureCode;
    }
    advance(settings::key::NextScaleCode2, counter);
    return counter;
}

namespace {

// The grams of a weight as five digits (1,5 kg gives "01500").
std::optional<QString> weighedGrams(const weighing::ScaleWeight &weight, QString *message)
{
    if (weight.state == weighing::ScaleWeight::State::Unreadable) {
        *message = kWeightUnreadable;
        return std::nullopt;
    }
    if (weight.state == weighing::ScaleWeight::State::OverRange
        || weight.kilograms.thousandths() >= weighing::kHeaviestThousandths) {
        *message = kWeightTooLarge;
        return std::nullopt;
    }
    // A label of no weight makes a code the till refuses: a pack never sold.
    if (weight.kilograms.thousandths() <= 0) {
        *message = kNoWeight;
        return std::nullopt;
    }
    return trtext::formatScaled(weight.kilograms.thousandths(), 0, QStringLiteral("00000"));
}

}  // namespace

std::optional<QString> weighedLabelCode(const QString &code, const QString &kilograms, QString *message)
{
    // A sale line's weight or a weight its box has read already: a finer
    // figure is rounded to the gram the code holds.
    const std::optional<Quantity> typed = Quantity::parseRounded(kilograms);
    return weighedLabelCode(code, typed ? weighing::ScaleWeight::of(*typed) : weighing::ScaleWeight::unreadable(),
                            message);
}

std::optional<QString> weighedLabelCode(const QString &code, const weighing::ScaleWeight &weight, QString *message)
{
    const std::optional<QString> grams = weighedGrams(weight, message);
    if (!grams)
        return std::nullopt;
    const QString body = kWeighedPrefix + code.trimmed() + *grams;
    const std::optional<QString> full = body.size() == 12 ? modulegeneral::AppendCheckDigit(body) : std::nullopt;
    if (!full)
        *message = kTwelveDigitsNeeded;
    return full;
}

}  // namespace products
