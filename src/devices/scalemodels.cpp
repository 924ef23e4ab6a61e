/*
 * Keeps the table of scale models and reads the scale's lines by it. Bytes enter through
 * FrameReader::take(), which gathers them into lines, decodes them, skips blank ones and passes
 * the rest to readLine(). From there a line goes to readReply() or readFrame(), depending on the
 * model's row, and both get their weight through fieldQuantity() and weightOf(). commandSteps()
 * looks up what to write in the same rows; the writing itself is left to the caller.
 */
#include "devices/scalemodels.h"

#include "core/weighing.h"
#include "devices/scalenumbers.h"
#include "platform/codepage1254.h"
#include "platform/turkishtext.h"

#include <QRegularExpression>

#include <algorithm>

namespace devices::scale {

namespace {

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

// The first write goes out at once, the second 500 ms after the first has left for the port.
QList<CommandStep> twiceWithPause(const QByteArray &bytes)
{
    return {{bytes, 0}, {bytes, kTarePauseMs}};
}

// Even a single write is held back here, so that it keeps its distance from whatever was sent
// before it.
QList<CommandStep> afterPause(const QByteArray &bytes)
{
    return {{bytes, kTarePauseMs}};
}

// Command rows several models share: the key commands tare and zero, the
// tare button adding a T, or the T alone.
CommandRow keyTares()
{
    // The entries are positional and follow CommandRow: tare, mixed-mode tare, after-sale tare,
    // leaving mixed mode, zero, product picked. An empty pair of braces means the model writes
    // nothing for that command.
    return {now(kKey17), twiceWithPause(kKey17), now(kKey17), now(kKey17), now(kKey32), {}};
}

CommandRow keyTaresWithT()
{
    // Differs from keyTares() in two places: the tare has a T appended, and there is no after-sale
    // tare.
    return {now(kKey17 + kT), twiceWithPause(kKey17), {}, now(kKey17), now(kKey32), {}};
}

CommandRow tOnly()
{
    return {now(kT), now(kT), {}, now(kT), {}, {}};
}

// Frame layouts several models share.
FrameLayout stableOrMoving()  // "S 01.250kg"
{
    // In "S 01.250kg" the marker takes one character, the field the next seven, " 01.250", and the
    // unit the last two.
    return {0, {QStringLiteral("S"), QStringLiteral("U")}, 0, 7, QStringLiteral("kg")};
}

FrameLayout grossBeforeT(Figures figures)  // "X  01.250 kg    t"
{
    // One character of any printable kind, then eight for the field, "  01.250". The caller
    // chooses the figures because the same text can mean two weights: "1.25" is 125 g read as
    // grams, but 1250 g read as kilograms.
    return {1, {}, 0, 8, QStringLiteral(" kg    t"), figures};
}

QList<ModelRow> makeTable()
{
    using F = Figures;
    QList<ModelRow> rows(kModelCount);
    // Each assignment below replaces a whole row, so a member it does not name has the default of
    // ModelRow: polled, every 300 ms, no request, no wait count and both panel keys present.
    const auto row = [&rows](int model) -> ModelRow & { return rows[model]; };
    // A frame of 1,250 kg stands above each layout of a model's own.
    // "ST N 012 01.250 0020.00 0025.00"
    row(0) = {.replyLayout = true, .request = kWeigh, .pollMs = 100,
              .commands = {now(kKey17), twiceWithPause(kKey17), now(kKey17), now(kKey17), {}, now(kWeigh)}};
    // More than 16 bytes are asked for although the frame itself has 10 characters, so one read
    // may complete several lines; the caller hands on the last.
    row(1) = {.frame = stableOrMoving(), .waitCount = 16, .mixedModeKey = false,
              .commands = {now(kT), now(kT), now(kT), now(kT), now(kKey32), {}}};
    // "NET.: 01.250 kg"
    row(2) = {.frame = {3, {QStringLiteral(".:")}, 0, 7, QStringLiteral(" kg")}, .waitCount = 15,
              .tareKey = false, .mixedModeKey = false, .commands = keyTares()};
    // Only the mixed-mode tare writes anything, and its single write still waits 500 ms.
    row(3) = {.frame = grossBeforeT(F::Grams), .commands = {{}, afterPause(kKey17), {}, {}, {}, {}}};
    row(4) = {.frame = grossBeforeT(F::Grams),
              .commands = {now(kKey17 + kT), twiceWithPause(kKey17), now(kKey17), now(kKey17), now(kKey32), {}}};
    // "W 0001250 g     "
    row(5) = {.frame = {1, {QStringLiteral(" ")}, 0, 7, QStringLiteral(" g"), F::Grams}, .waitCount = 15,
              .commands = keyTares()};
    // "ST,NT,0000 +0001250   "
    row(6) = {.frame = {11, {QStringLiteral("+")}, 0, 10, {}, F::Grams}, .tareKey = false, .mixedModeKey = false,
              .commands = {now(kKey17), {}, {}, now(kKey17), {}, {}}};
    // "ST,GS, 001250 kg"
    row(7) = {.frame = {6, {}, 0, 7, QStringLiteral(" kg"), F::Grams}, .waitCount = 15, .commands = tOnly()};
    // "001250"
    row(8) = {.frame = {0, {}, 0, 6, {}, F::Grams}, .request = kDollarLine, .commands = tOnly()};
    // "@ 01.250  "
    row(9) = {.frame = {0, {QStringLiteral("@")}, 1, 8, {}}, .waitCount = 9, .tareKey = false,
              .mixedModeKey = false};
    // Not polled: picking a product sends the request, and the reply stays in the port until
    // something calls for it, since ProductPicked is not among the commands that read afterwards.
    row(10) = {.replyLayout = true, .polled = false, .tareKey = false, .mixedModeKey = false,
               .commands = {{}, {}, {}, {}, {}, now(kWeigh)}};
    row(11) = {.replyLayout = true, .polled = false, .tareKey = false, .mixedModeKey = false,
               .commands = {{}, {}, {}, {}, {}, now(kDollar)}};
    // "ST,+ 01.250g"
    row(12) = {.frame = {4, {}, 0, 7, QStringLiteral("g"), F::KilogramsPoint, 2}, .waitCount = 20,
               .tareKey = false, .mixedModeKey = false};
    // "ST,GS, 01.250kg"
    row(13) = {.frame = {0, {QStringLiteral("ST"), QStringLiteral("US")}, 4, 7, QStringLiteral("kg")},
               .waitCount = 0, .tareKey = false, .mixedModeKey = false};
    // "S,G, +01.250kg"
    row(14) = {.frame = {0, {QStringLiteral("S,G")}, 2, 7, QStringLiteral("kg")}, .waitCount = 0,
               .commands = {now(kKey17 + kT), {}, {}, now(kKey17), {}, {}}};
    // "W 01.250 kg"
    row(15) = {.frame = {1, {QStringLiteral(" ")}, 0, 6, QStringLiteral(" kg")}, .commands = keyTaresWithT()};
    // Same frame and commands as model 19, but the field is read as grams there as kilograms, so
    // the two rows cannot be merged.
    row(16) = {.frame = grossBeforeT(F::Grams), .commands = keyTaresWithT()};
    row(17) = {.frame = stableOrMoving(), .waitCount = 16,
               .commands = {now(kKey17 + kT), twiceWithPause(kKey17), {}, now(kKey17 + kT), now(kKey32), {}}};
    // "+  01.250  "
    row(18) = {.frame = {0, {QStringLiteral("+")}, 0, 10, {}}, .waitCount = 0, .commands = keyTaresWithT()};
    row(19) = {.frame = grossBeforeT(F::KilogramsPoint), .commands = keyTaresWithT()};
    // The tare puts the T before the key bytes and the after-sale tare puts it behind them, so the
    // order within each sum matters.
    row(20) = {.frame = stableOrMoving(), .waitCount = 16,
               .commands = {now(kT + kKey17), now(kT), now(kKey17 + kT), now(kT), now(kT), {}}};
    // The mixed-mode tare is one delayed write here, unlike the double write of the KEY17 models
    // that use twiceWithPause().
    row(21) = {.frame = stableOrMoving(), .waitCount = 16,
               .commands = {now(kTk), afterPause(kTk), now(kTk), now(kTk), now(kZk), {}}};
    // "ST,GS,  1,250KG"
    row(22) = {.frame = {6, {}, 0, 7, QStringLiteral("KG"), F::KilogramsComma, 2}, .waitCount = 16};
    return rows;
}

const QList<ModelRow> &table()
{
    // Built on the first call and not changed afterwards, so the references modelRow() gives out
    // stay valid while the program runs.
    static const QList<ModelRow> rows = makeTable();
    return rows;
}

bool isPrintable(QStringView text)
{
    // True for an empty text, which lets a layout without lead or gap pass.
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isPrint(); });
}

bool isBlanks(QStringView text)
{
    // An empty text counts as blank, so a frame may end right after its unit. Only the space
    // character qualifies; a tab does not.
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch == QLatin1Char(' '); });
}

// A field's number in thousandths of a kilogram: blanks around it, an
// optional sign, then the figures; none for anything else.
std::optional<Quantity> fieldQuantity(QStringView field, Figures figures, int decimals)
{
    // Every point is dropped as a thousands mark, so "01.250" and "0001250" both give 1250. The
    // pattern wants at least one digit, so a field of points alone is refused. The widest field in
    // the table has 10 characters, which keeps the value far inside 64 bits.
    if (figures == Figures::Grams) {
        static const QRegularExpression grams(QStringLiteral("^ *([+-]?)([0-9.]*[0-9][0-9.]*) *$"));
        const QRegularExpressionMatch match = grams.match(field);
        if (!match.hasMatch())
            return std::nullopt;
        const qint64 value = match.captured(2).remove(QLatin1Char('.')).toLongLong();
        return Quantity::fromThousandths(match.captured(1) == QLatin1String("-") ? -value : value);
    }
    static const QRegularExpression point(QStringLiteral("^ *([+-]?)([0-9]*)(?:\\.([0-9]*))? *$"));
    static const QRegularExpression comma(QStringLiteral("^ *([+-]?)([0-9]*)(?:,([0-9]*))? *$"));
    const QRegularExpressionMatch match = (figures == Figures::KilogramsComma ? comma : point).match(field);
    // The patterns allow either side of the separator to be missing, as in ".250" or "1.", so a
    // field with no digit at all has to be refused here.
    if (!match.hasMatch() || match.capturedLength(2) + match.capturedLength(3) == 0)
        return std::nullopt;
    // A weight finer than a gram is no frame: it is never cut to fit.
    QStringView digits = match.capturedView(3);
    // Zeros past the third decimal carry no weight: "1.2500" is read as 1.250, while "1.2505" is
    // refused below.
    while (digits.size() > 3 && digits.endsWith(u'0'))
        digits.chop(1);
    if (digits.size() > 3)
        return std::nullopt;
    // The precision check comes first; only then are decimals the model does not read cut off.
    // With two decimals "1,259" leaves "25", padded to "250", giving 1250 thousandths. With three,
    // "1.5" is padded to "500" and gives 1500.
    const QString fraction = digits.left(decimals).toString().leftJustified(3, QLatin1Char('0'));
    const qint64 value = match.captured(2).toLongLong() * 1000 + fraction.toLongLong();
    // The sign is applied to the finished sum, because in "-0.250" the whole part is 0 and could
    // not carry it.
    return Quantity::fromThousandths(match.captured(1) == QLatin1String("-") ? -value : value);
}

// A weight as a frame gives it: more than a till scale weighs is said so.
weighing::ScaleWeight weightOf(Quantity kilograms)
{
    // The size is compared without its sign, so a large negative weight is over range too, and so
    // is the limit itself.
    if (qAbs(kilograms.thousandths()) >= weighing::kHeaviestThousandths)
        return {weighing::ScaleWeight::State::OverRange, {}};
    return weighing::ScaleWeight::of(kilograms);
}

// Walks the line from left to right with `at` and gives up at the first mismatch, leaving the
// weight unreadable. For model 2 and "NET.: 01.250 kg" the lead ends at 3, the marker at 5, the
// field at 12 and the unit at 15.
Reading readFrame(const FrameLayout &layout, const QString &line)
{
    Reading reading{line};
    const QStringView text(line);
    // A field width of 0 marks a row without frames, for which no line can give a weight here.
    if (layout.fieldWidth == 0 || text.size() < layout.lead || !isPrintable(text.left(layout.lead)))
        return reading;
    qsizetype at = layout.lead;
    if (!layout.markers.isEmpty()) {
        // The first marker in the list that fits is taken, so one that begins like another would
        // have to stand after it.
        const auto marker = std::find_if(layout.markers.cbegin(), layout.markers.cend(),
                                         [&](const QString &wanted) { return text.mid(at).startsWith(wanted); });
        if (marker == layout.markers.cend())
            return reading;
        at += marker->size();
    }
    // The length is checked for gap, field and unit together, so the slices taken below lie inside
    // the line.
    if (text.size() < at + layout.gap + layout.fieldWidth + layout.unit.size()
        || !isPrintable(text.mid(at, layout.gap)))
        return reading;
    at += layout.gap;
    const QStringView field = text.mid(at, layout.fieldWidth);
    at += layout.fieldWidth;
    if (text.mid(at, layout.unit.size()) != layout.unit || !isBlanks(text.mid(at + layout.unit.size())))
        return reading;
    // A line whose layout fits but whose field is no number stays unreadable and does not count as
    // a frame.
    if (const std::optional<Quantity> kilograms = fieldQuantity(field, layout.figures, layout.decimals))
        reading.weight = weightOf(*kilograms);
    return reading;
}

// Model 0's reply by position: "ST N 012 01.250 0020.00 0025.00", "S"
// stable or "N" moving, the tare flag, the product number, the weight, the
// unit price and the total, parted by blanks; blanks may follow it.
Reading readReply(const QString &line)
{
    constexpr int kLayoutLength = 31;
    Reading reading{line};
    QStringView text(line);
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    // The groups and the characters between them add up to 31. The price group is eight wide and
    // takes in the blank after the price: in the example it holds "0020.00 " and the last group
    // "0025.00".
    static const QRegularExpression layout(
        QStringLiteral("^([SN]). (.) ([0-9]{3}) (.{6}) (.{8})(.{7})$"));
    const QRegularExpressionMatch match = layout.match(text);
    // The pattern's $ would also match before a final line feed; the length check rules that out.
    if (text.size() != kLayoutLength || !match.hasMatch() || !isPrintable(text))
        return reading;
    const std::optional<Quantity> kilograms = fieldQuantity(match.capturedView(4), Figures::KilogramsPoint, 3);
    const std::optional<double> unitPrice = scalenumbers::scaleNumber(match.captured(5));
    // The total is not kept, but it must be a number for the line to count as a reply. A negative
    // price also turns the whole line down.
    if (!kilograms || !unitPrice || *unitPrice < 0 || !scalenumbers::scaleNumber(match.captured(6)))
        return reading;
    // The price is read as sent, never through a double: one finer than a
    // kuruş is kept to be refused where it would be sold.
    const QString priceText = match.captured(5).trimmed().replace(QLatin1Char('.'), QLatin1Char(','));
    const std::optional<Money> price = Money::parse(priceText);
    reading.weight = weightOf(*kilograms);
    // Without a usable weight the reading keeps its state, such as over range, but gets no reply
    // fields.
    if (!reading.weight.isWeight())
        return reading;
    ReplyFields &fields = reading.reply.emplace();
    fields.stable = match.captured(1) == QLatin1String("S");
    fields.tareFlag = match.captured(2);
    fields.plu = fields.stable ? match.captured(3) : QString();
    fields.unitPrice = price.value_or(Money());
    if (!price)
        fields.refusedUnitPrice = priceText;
    return reading;
}

// A scale that answers a request starts each reply afresh.
bool isAsked(int model)
{
    const ModelRow &row = modelRow(model);
    return !row.request.isEmpty() || row.replyLayout;
}

}  // namespace

const ModelRow &modelRow(int model)
{
    // For a position outside the list. It is not polled, and its empty frame makes each line
    // unreadable, so callers need no range check of their own.
    static const ModelRow none{.polled = false};
    return model >= 0 && model < table().size() ? table().at(model) : none;
}

Reading readLine(int model, const QString &line)
{
    const ModelRow &row = modelRow(model);
    return row.replyLayout ? readReply(line) : readFrame(row.frame, line);
}

FrameReader::FrameReader(int model) : m_model(model), m_lines(kLongestFrame, isAsked(model), true) {}

void FrameReader::restart(int model)
{
    m_model = model;
    // The line buffer must change together with the model: whether the first piece is read or
    // skipped depends on whether the new model is asked or streams.
    m_lines.restart(isAsked(model));
}

QList<Reading> FrameReader::take(const QByteArray &bytes)
{
    QList<Reading> readings;
    for (const QByteArray &line : m_lines.take(bytes)) {
        // Code page 1254 uses one byte per character, so the positions in the layouts hold for the
        // bytes and the decoded text alike.
        const QString text = cp1254::decode(line);
        // A blank line is left out altogether, as an unreadable reading would clear the weight on
        // display.
        if (!isBlanks(text))
            readings.append(readLine(m_model, text));
    }
    return readings;
}

bool readsAfterwards(Command command)
{
    // ScaleLink::run() also uses this to choose the path: these commands are written at once and
    // retried, the others are queued.
    return command == Command::Tare || command == Command::Zero;
}

// The lists are returned by value, which matters because ScaleLink sets pauses in its queue to 0
// as it serves them; the table must keep its own.
QList<CommandStep> commandSteps(int model, Command command)
{
    const CommandRow &row = modelRow(model).commands;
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
    // Reached only by a value outside the enum. With no default case, a compiler can warn when a
    // new command is missing above.
    return {};
}

}  // namespace devices::scale
