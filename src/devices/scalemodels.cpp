#include "devices/scalemodels.h"

#include "core/weighing.h"
#include "devices/scalenumbers.h"
#include "platform/codepage1254.h"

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

// The trimmed characters at start, when all of them lie in the frame and
// they are a number.
std::optional<QString> numberField(const QString &frame, int start, int length)
{
    const std::optional<QString> field = wholeField(frame, start, length);
    if (!field)
        return std::nullopt;
    const QString trimmed = field->trimmed();
    if (!regionalNumber(trimmed))
        return std::nullopt;
    return trimmed;
}

Take numberAt(int offset, int length)
{
    return [offset, length](const QString &frame, int i) { return numberField(frame, i + offset, length); };
}

// Every position is visited from left to right and every match that offers
// a field replaces the one before, so the last one wins. None when no match
// offers one: the line is no frame of the model.
std::optional<QString> lastField(const QString &frame, const Marker &marker, const Take &take)
{
    std::optional<QString> field;
    for (int i = 1; i <= frame.size(); ++i) {
        if (!marker(frame, i))
            continue;
        if (std::optional<QString> taken = take(frame, i))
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

// The leading number of a field's first 9 characters (taken only when they
// are wholly a scale's number) in a display format.
std::optional<QString> leading(const std::optional<QString> &field, QString (*format)(double))
{
    if (!field)
        return std::nullopt;
    return shown(leadingNumber9(*field), format);
}

QString f3Comma(double value)
{
    return dotToComma(f3(value));
}

QString gramsComma(double grams)
{
    return dotToComma(gramText(grams));
}

// A field in grams as kilograms.
std::optional<QString> regionalGrams(const std::optional<QString> &field)
{
    if (!field)
        return std::nullopt;
    return shown(regionalNumber(*field), gramsComma);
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

bool readsReplyBoxes(int model)
{
    return model == kReplyBoxModel || !pollReads(model);
}

namespace {

// The caption a model's rules make of a frame, before it is checked.
std::optional<QString> captionFromFrame(int model, const QString &frame)
{
    const Marker tAfter16 = after(QStringLiteral("t"), 16);
    switch (model) {
    case 1:
        return leading(lastField(frame, stableOrUnstable, numberAt(1, 7)), f3Comma);
    case 2: {
        // The field has no number test of its own: its first 9 characters
        // must be wholly a scale's number.
        const QString trimmed = frame.trimmed();
        const Take nine = [](const QString &text, int i) { return wholeField(text, i + 2, 9); };
        return leading(lastField(trimmed, at(QStringLiteral(".:")), nine), f3);
    }
    case 3:
    case 4:
    case 16:
        return regionalGrams(lastField(frame, tAfter16, numberAt(-15, 8)));
    case 5: {
        // The field is taken when the characters one further on are a number.
        const Take take = [](const QString &text, int i) -> std::optional<QString> {
            if (!numberField(text, i + 2, 7))
                return std::nullopt;
            return wholeField(text, i + 1, 7).value_or(QString()).trimmed();
        };
        return leading(lastField(frame, at(QStringLiteral(" ")), take), gramsComma);
    }
    case 6:
        return regionalGrams(lastField(frame, after(QStringLiteral("+"), 11), numberAt(1, 10)));
    case 7:
        return leading(lastField(frame, at(QStringLiteral("kg")), numberAt(-8, 7)), gramsComma);
    case 8:
        return shown(regionalNumber(frame), gramsComma);
    case 9:
        return leading(lastField(frame, at(QStringLiteral("@")), numberAt(2, 8)), f3Comma);
    case 12:
        return leading(lastField(frame, at(QStringLiteral("g")), numberAt(-7, 6)), f2);
    case 13: {
        const Marker marker = [](const QString &text, int i) { return textAt(text, i, u"ST") || textAt(text, i, u"US"); };
        const Take take = [](const QString &text, int i) {
            const std::optional<QString> second = numberField(text, i + 7, 7);
            return second ? second : numberField(text, i + 6, 7);
        };
        return leading(lastField(frame, marker, take), f3);
    }
    case 14:
        return leading(lastField(frame, at(QStringLiteral("S,G")), numberAt(5, 7)), f3);
    case 15:
        return netFromBlankSeparatedText(frame.trimmed());
    case 17:
    case 20:
    case 21: {
        const Marker marker = [](const QString &text, int i) {
            return stableOrUnstable(text, i) && textAt(text, i + 8, u"k");
        };
        return leading(lastField(frame, marker, numberAt(1, 7)), f3Comma);
    }
    case 18:
        return leading(lastField(frame, at(QStringLiteral("+")), numberAt(1, 10)), f3Plain);
    case 19: {
        const std::optional<QString> field = lastField(frame, tAfter16, numberAt(-15, 8));
        if (!field)
            return std::nullopt;
        return dotToComma(*field);
    }
    case 22: {
        const std::optional<QString> field = lastField(frame, at(QStringLiteral("KG")), numberAt(-7, 6));
        if (!field)
            return std::nullopt;
        return shown(regionalNumber(field->left(9)), f3Comma);
    }
    default:  // 0, 10, 11 are read through the reply boxes
        return std::nullopt;
    }
}

}  // namespace

bool isShownWeight(const QString &caption)
{
    const std::optional<double> kilograms = regionalNumber(caption);
    return kilograms && weighing::isWeighable(*kilograms);
}

std::optional<QString> netFromFrame(int model, const QString &frame)
{
    std::optional<QString> caption = captionFromFrame(model, frame);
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
    static const QRegularExpression threeDigits(QStringLiteral("^[0-9]{3}$"));
    QString line = reply;
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    if (line.size() != kLayoutLength)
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
    if (!kilograms || !weighing::isWeighable(*kilograms) || !unitPrice || *unitPrice < 0)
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

namespace {

// A scale that answers a request starts each reply afresh.
bool isAsked(int model)
{
    return !pollRequest(model).isEmpty() || readsReplyBoxes(model);
}

}  // namespace

FrameReader::FrameReader(int model) : m_model(model), m_lines(kLongestFrame, isAsked(model)) {}

void FrameReader::restart(int model)
{
    m_model = model;
    m_lines.restart(isAsked(model));
}

std::optional<Reading> FrameReader::take(const QByteArray &bytes)
{
    std::optional<Reading> last;
    for (const QByteArray &line : m_lines.take(bytes)) {
        const QString frame = cp1254::decode(line);
        if (readsReplyBoxes(m_model)) {
            if (const std::optional<ReplyBoxReading> reply = readReplyBoxes(frame))
                last = Reading{frame.trimmed(), reply->weight};
        } else if (const std::optional<QString> net = netFromFrame(m_model, frame)) {
            last = Reading{frame, *net};
        }
    }
    return last;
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
