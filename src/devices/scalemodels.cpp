#include "devices/scalemodels.h"

#include "devices/scalenumbers.h"

#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace devices::scale {

namespace {

using namespace scalenumbers;

// A marker test at a 1-based position of the reply.
using Marker = std::function<bool(const QString &, int)>;
// The field a marker match offers; empty when it is not taken.
using Take = std::function<std::optional<QString>(const QString &, int)>;

bool textAt(const QString &reply, int position, QStringView wanted)
{
    return QStringView(reply).mid(position - 1, wanted.size()) == wanted;
}

Marker at(const QString &wanted)
{
    return [wanted](const QString &reply, int i) { return textAt(reply, i, wanted); };
}

Marker after(const QString &wanted, int minimum)
{
    return [wanted, minimum](const QString &reply, int i) { return i > minimum && textAt(reply, i, wanted); };
}

bool stableOrUnstable(const QString &reply, int i)
{
    return textAt(reply, i, u"S") || textAt(reply, i, u"U");
}

// The trimmed characters at start, when they are a number.
std::optional<QString> numberField(const QString &reply, int start, int length)
{
    const std::optional<QString> field = mid(reply, start, length);
    if (!field)
        return std::nullopt;
    const QString trimmed = field->trimmed();
    if (!regionalNumber(trimmed))
        return std::nullopt;
    return trimmed;
}

Take numberAt(int offset, int length)
{
    return [offset, length](const QString &reply, int i) { return numberField(reply, i + offset, length); };
}

// Every position is visited from left to right and every match that offers
// a field replaces the one before, so the last one wins.
std::optional<QString> lastField(const QString &reply, const Marker &marker, const Take &take)
{
    std::optional<QString> field;
    for (int i = 1; i <= reply.size(); ++i) {
        if (!marker(reply, i))
            continue;
        if (std::optional<QString> taken = take(reply, i))
            field = std::move(taken);
    }
    return field;
}

// A reading through one of the display formats; none when the field holds
// no scale number.
std::optional<QString> shown(const std::optional<double> &value, QString (*format)(double))
{
    if (!value)
        return std::nullopt;
    return format(*value);
}

std::optional<QString> leadingF3Comma(const QString &field)
{
    return shown(leadingNumber9(field), [](double value) { return dotToComma(f3(value)); });
}

std::optional<QString> leadingGrams(const QString &field)
{
    return shown(leadingNumber9(field), [](double value) { return dotToComma(gramText(value)); });
}

// A field in grams as kilograms; empty text when it is no number.
QString regionalGrams(const QString &field)
{
    const std::optional<double> grams = regionalNumber(field);
    return grams ? dotToComma(gramText(*grams)) : QString();
}

const QByteArray kKey17 = QByteArrayLiteral("KEY17\xAF\r\n");
const QByteArray kKey32 = QByteArrayLiteral("KEY32\xB2\r\n");
const QByteArray kT = QByteArrayLiteral("T");
const QByteArray kTk = QByteArrayLiteral("<TK>\t");
const QByteArray kZk = QByteArrayLiteral("<ZK>\t");
const QByteArray kWeigh = QByteArrayLiteral("W\r\n");
const QByteArray kDollar = QByteArrayLiteral("$");
const QByteArray kDollarLine = QByteArrayLiteral("$\r\n");
constexpr int kTarePauseMs = 500;

QList<CommandStep> now(const QByteArray &bytes)
{
    return {{bytes, 0}};
}

QList<CommandStep> twiceWithPause(const QByteArray &bytes)
{
    return {{bytes, 0}, {bytes, kTarePauseMs}};
}

QList<CommandStep> afterPause(const QByteArray &bytes)
{
    return {{bytes, kTarePauseMs}};
}

struct CommandRow {
    QList<CommandStep> tare;
    QList<CommandStep> mixedModeTare;
    QList<CommandStep> afterSaleTare;
    QList<CommandStep> leaveMixedMode;
    QList<CommandStep> zero;
    QList<CommandStep> productPicked;
};

CommandRow commandRow(int model)
{
    switch (model) {
    case 0:
        return {now(kKey17), twiceWithPause(kKey17), now(kKey17), now(kKey17), {}, now(kWeigh)};
    case 1:
        return {now(kT), now(kT), now(kT), now(kT), now(kKey32), {}};
    case 2:
    case 5:
        return {now(kKey17), twiceWithPause(kKey17), now(kKey17), now(kKey17), now(kKey32), {}};
    case 3:
        return {{}, afterPause(kKey17), {}, {}, {}, {}};
    case 4:
        return {now(kKey17 + kT), twiceWithPause(kKey17), now(kKey17), now(kKey17), now(kKey32), {}};
    case 6:
        return {now(kKey17), {}, {}, now(kKey17), {}, {}};
    case 7:
    case 8:
        return {now(kT), now(kT), {}, now(kT), {}, {}};
    case 10:
        return {{}, {}, {}, {}, {}, now(kWeigh)};
    case 11:
        return {{}, {}, {}, {}, {}, now(kDollar)};
    case 14:
        return {now(kKey17 + kT), {}, {}, now(kKey17), {}, {}};
    case 15:
    case 16:
    case 18:
    case 19:
        return {now(kKey17 + kT), twiceWithPause(kKey17), {}, now(kKey17), now(kKey32), {}};
    case 17:
        return {now(kKey17 + kT), twiceWithPause(kKey17), {}, now(kKey17 + kT), now(kKey32), {}};
    case 20:
        return {now(kT + kKey17), now(kT), now(kKey17 + kT), now(kT), now(kT), {}};
    case 21:
        return {now(kTk), afterPause(kTk), now(kTk), now(kTk), now(kZk), {}};
    default:  // 9, 12, 13, 22 and anything unknown write nothing
        return {};
    }
}

}  // namespace

int pollIntervalMs(int model)
{
    return model == 0 ? 100 : 300;
}

std::optional<int> waitCount(int model)
{
    switch (model) {
    case 1: case 17: case 20: case 21: case 22:
        return 16;
    case 2: case 5: case 7:
        return 15;
    case 9:
        return 9;
    case 12:
        return 20;
    case 13: case 14: case 18:
        return 0;
    default:
        return std::nullopt;
    }
}

QByteArray pollRequest(int model)
{
    if (model == 0)
        return kWeigh;
    if (model == 8)
        return kDollarLine;
    return {};
}

bool pollReads(int model)
{
    return model != 10 && model != 11;
}

namespace {

// The caption a model's rules make of a reply, before it is checked.
std::optional<QString> captionFromReply(int model, const QString &reply)
{
    switch (model) {
    case 1:
        return leadingF3Comma(lastField(reply, stableOrUnstable, numberAt(1, 7)).value_or(reply));
    case 2: {
        const QString trimmed = reply.trimmed();
        const std::optional<QString> field =
            lastField(trimmed, at(QStringLiteral(".:")), [](const QString &text, int i) { return mid(text, i + 2, 9); });
        if (!field)
            return std::nullopt;
        return shown(leadingNumber9(*field), f3);
    }
    case 3:
    case 16: {
        const std::optional<QString> field = lastField(reply, after(QStringLiteral("t"), 16), numberAt(-15, 8));
        return field ? regionalGrams(*field).trimmed() : QString();
    }
    case 4: {
        const std::optional<QString> field = lastField(reply, after(QStringLiteral("t"), 16), numberAt(-15, 8));
        if (!field)
            return std::nullopt;
        return regionalGrams(*field);
    }
    case 5: {
        // The field is taken when the characters one further on are a number.
        const Take take = [](const QString &text, int i) -> std::optional<QString> {
            if (!numberField(text, i + 2, 7))
                return std::nullopt;
            return mid(text, i + 1, 7).value_or(QString()).trimmed();
        };
        return leadingGrams(lastField(reply, at(QStringLiteral(" ")), take).value_or(reply));
    }
    case 6: {
        const std::optional<QString> field = lastField(reply, after(QStringLiteral("+"), 11), numberAt(1, 10));
        if (!field)
            return QString();
        constexpr double kHeaviestGrams = 60000;
        const std::optional<double> grams = regionalNumber(*field);
        if (!grams || *grams >= kHeaviestGrams)
            return std::nullopt;
        return dotToComma(gramText(*grams));
    }
    case 7:
        return leadingGrams(lastField(reply, at(QStringLiteral("kg")), numberAt(-8, 7)).value_or(reply));
    case 8: {
        const std::optional<double> grams = regionalNumber(reply);
        if (!grams)
            return std::nullopt;
        return dotToComma(gramText(*grams));
    }
    case 9:
        return leadingF3Comma(lastField(reply, at(QStringLiteral("@")), numberAt(2, 8)).value_or(reply));
    case 12:
        return shown(leadingNumber9(lastField(reply, at(QStringLiteral("g")), numberAt(-7, 6)).value_or(reply)), f2);
    case 13: {
        const Marker marker = [](const QString &text, int i) { return textAt(text, i, u"ST") || textAt(text, i, u"US"); };
        const Take take = [](const QString &text, int i) {
            const std::optional<QString> second = numberField(text, i + 7, 7);
            return second ? second : numberField(text, i + 6, 7);
        };
        return shown(leadingNumber9(lastField(reply, marker, take).value_or(reply)), f3);
    }
    case 14:
        return shown(leadingNumber9(lastField(reply, at(QStringLiteral("S,G")), numberAt(5, 7)).value_or(reply)), f3);
    case 17:
    case 20:
    case 21: {
        const Marker marker = [](const QString &text, int i) {
            return stableOrUnstable(text, i) && textAt(text, i + 8, u"k");
        };
        return leadingF3Comma(lastField(reply, marker, numberAt(1, 7)).value_or(reply));
    }
    case 18:
        return shown(leadingNumber9(lastField(reply, at(QStringLiteral("+")), numberAt(1, 10)).value_or(reply)), f3Plain);
    case 19: {
        const std::optional<QString> field = lastField(reply, after(QStringLiteral("t"), 16), numberAt(-15, 8));
        return field ? dotToComma(*field) : QString();
    }
    case 22: {
        // A text that is no number is no reading: it is never shown.
        const QString field = lastField(reply, at(QStringLiteral("KG")), numberAt(-7, 6)).value_or(reply);
        const std::optional<double> value = regionalNumber(field.left(9));
        if (!value)
            return std::nullopt;
        return dotToComma(f3(*value));
    }
    default:  // 0, 10, 11, 15 are not read this way
        return std::nullopt;
    }
}

}  // namespace

bool isShownWeight(const QString &caption)
{
    if (caption.isEmpty())
        return true;
    const std::optional<double> kilograms = regionalNumber(caption);
    return kilograms && std::fabs(*kilograms) < kHeaviestReadingKg;
}

std::optional<QString> netFromReply(int model, const QString &reply)
{
    std::optional<QString> caption = captionFromReply(model, reply);
    if (caption && !isShownWeight(*caption))
        return std::nullopt;
    return caption;
}

std::optional<QString> netFromBlankSeparatedText(const QString &text)
{
    constexpr int kShortest = 7;
    if (text.size() < kShortest)
        return std::nullopt;
    int a = 0;
    int b = 0;
    for (int p = 1; p <= text.size(); ++p) {
        const bool blank = text.at(p - 1) == QLatin1Char(' ');
        if (blank && a == 0)
            a = p;
        if (blank && a > 0 && b == 0)
            b = p;
        const int gap = b - a;
        if (gap > 4 && gap < 10) {
            if (mid(text, a + 5, b).value_or(QString()).trimmed().size() < 16) {
                const QString taken = mid(text, a, 7).value_or(QString()).trimmed();
                const QString caption = dotToComma(taken).trimmed();
                if (!scaleNumber(taken) || !isShownWeight(caption))
                    return std::nullopt;
                return caption;
            }
        } else {
            b = 0;
        }
    }
    return std::nullopt;
}

std::optional<ReplyBoxReading> readReplyBoxes(const QString &reply)
{
    constexpr int kLayoutLength = 31;
    static const QRegularExpression lineEnds(QStringLiteral("[\\r\\n]+"));
    static const QRegularExpression threeDigits(QStringLiteral("^[0-9]{3}$"));
    const QStringList lines = reply.split(lineEnds, Qt::SkipEmptyParts);
    const QString line = lines.isEmpty() ? QString() : lines.last().trimmed();
    if (line.size() > kLayoutLength)
        return std::nullopt;
    ReplyBoxReading reading;
    if (line.startsWith(QLatin1Char('S')))
        reading.stable = true;
    else if (!line.startsWith(QLatin1Char('N')))
        return std::nullopt;
    const auto field = [&line](int start, int length) { return mid(line, start, length).value_or(QString()).trimmed(); };
    const QString weight = field(10, 6);
    const QString price = field(17, 8);
    const std::optional<double> kilograms = scaleNumber(weight);
    const std::optional<double> unitPrice = scaleNumber(price);
    if (!kilograms || std::fabs(*kilograms) >= kHeaviestReadingKg || !unitPrice || *unitPrice < 0)
        return std::nullopt;
    reading.weight = dotToComma(weight);
    reading.unitPrice = dotToComma(price);
    if (reading.stable) {
        reading.plu = field(6, 3);
        if (!threeDigits.match(reading.plu).hasMatch())
            return std::nullopt;
        reading.tareFlag = mid(line, 4, 1).value_or(QString());
    }
    return reading;
}

bool readsAfterwards(Command command)
{
    return command == Command::Tare || command == Command::Zero;
}

QList<CommandStep> commandSteps(int model, Command command)
{
    const CommandRow row = commandRow(model);
    switch (command) {
    case Command::Tare:
        return row.tare;
    case Command::MixedModeTare:
        return row.mixedModeTare;
    case Command::AfterSaleTare:
        return row.afterSaleTare;
    case Command::LeaveMixedMode:
        return row.leaveMixedMode;
    case Command::Zero:
        return row.zero;
    case Command::ProductPicked:
        return row.productPicked;
    }
    return {};
}

}  // namespace devices::scale
