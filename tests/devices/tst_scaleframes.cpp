#include "devices/scalemodels.h"

#include <QtTest>

#include <cctype>

using devices::scale::FrameReader;
using devices::scale::Reading;
using weighing::ScaleWeight;
using State = weighing::ScaleWeight::State;

namespace {

// What a scale of the model sends: three frames with the grams each must
// give, and a frame of 75,5 kg, more than a till scale weighs.
struct Frames {
    QList<QByteArray> lines;
    QList<qint64> grams;
    QByteArray overRange;
};

Frames framesOf(int model)
{
    switch (model) {
    case 0:
    case 10:
    case 11:
        return {{"ST N 000 01.250 0020.00 0025.00", "NT N 000 00.750 0020.00 0015.00", "ST N 012 12.345 0010.00 0123.45"},
                {1250, 750, 12345},
                "ST N 000 75.500 0020.00 1510.00"};
    case 1:
    case 17:
    case 20:
    case 21:
        return {{"S 01.250kg", "U 00.750kg", "S 12.345kg"}, {1250, 750, 12345}, "S 75.500kg"};
    case 2:
        return {{"NET.: 01.250 kg", "NET.: 00.750 kg", "NET.: 12.345 kg"}, {1250, 750, 12345}, "NET.: 75.500 kg"};
    case 3:
    case 4:
    case 16:
    case 19:
        return {{"X  01.250 kg    t", "X  00.750 kg    t", "X  12.345 kg    t"},
                {1250, 750, 12345},
                "X  75.500 kg    t"};
    case 5:
        return {{"W 0001250 g     ", "W 0000750 g     ", "W 0012345 g     "}, {1250, 750, 12345}, "W 0075500 g     "};
    case 6:
        return {{"ST,NT,0000 +0001250   ", "ST,NT,0000 +0000750   ", "ST,NT,0000 +0012345   "},
                {1250, 750, 12345},
                "ST,NT,0000 +0075500   "};
    case 7:
        return {{"ST,GS, 001250 kg", "ST,GS, 000750 kg", "ST,GS, 012345 kg"}, {1250, 750, 12345}, "ST,GS, 075500 kg"};
    case 8:
        return {{"001250", "000750", "012345"}, {1250, 750, 12345}, "075500"};
    case 9:
        return {{"@ 01.250  ", "@ 00.750  ", "@ 12.345  "}, {1250, 750, 12345}, "@ 75.500  "};
    case 12:  // the scale's third decimal is not read
        return {{"ST,+ 01.250g", "ST,+ 00.750g", "ST,+ 12.345g"}, {1250, 750, 12340}, "ST,+ 75.500g"};
    case 13:
        return {{"ST,GS, 01.250kg", "US,GS, 00.750kg", "ST,GS, 12.345kg"}, {1250, 750, 12345}, "ST,GS, 75.500kg"};
    case 14:
        return {{"S,G, +01.250kg", "S,G, +00.750kg", "S,G, +12.345kg"}, {1250, 750, 12345}, "S,G, +75.500kg"};
    case 15:
        return {{"W 01.250 kg", "W 00.750 kg", "W 12.345 kg"}, {1250, 750, 12345}, "W 75.500 kg"};
    case 18:
        return {{"+  01.250  ", "+  00.750  ", "+  12.345  "}, {1250, 750, 12345}, "+  75.500  "};
    case 22:  // decimal comma; the scale's third decimal is not read
        return {{"ST,GS,  1,250KG", "ST,GS,  0,750KG", "ST,GS, 12,345KG"}, {1250, 750, 12340}, "ST,GS, 75,500KG"};
    default:
        return {};
    }
}

ScaleWeight grams(qint64 grams)
{
    return ScaleWeight::of(Quantity::fromThousandths(grams));
}

const ScaleWeight kOverRange{State::OverRange, {}};
const ScaleWeight kNoFrame{State::Unreadable, {}};

// A scale that is asked answers each request afresh; one that streams was
// already sending when reading began. Asked are the two models the poll
// sends a request (0 and 8) and the two read only through the replies of
// their commands (10 and 11).
bool isAsked(int model)
{
    return QList<int>{0, 8, 10, 11}.contains(model);
}

// Two senders on one line, byte by byte.
QByteArray interleaved(const QByteArray &first, const QByteArray &second)
{
    QByteArray line;
    for (qsizetype i = 0; i < qMax(first.size(), second.size()); ++i) {
        if (i < first.size())
            line += first.at(i);
        if (i < second.size())
            line += second.at(i);
    }
    return line;
}

// The frame without its last character that is no blank.
QByteArray cutShort(const QByteArray &frame)
{
    QByteArray cut = frame;
    while (cut.endsWith(' '))
        cut.chop(1);
    cut.chop(1);
    return cut + frame.mid(cut.size() + 1);
}

// The frame with its last digit made a letter.
QByteArray letterForLastDigit(const QByteArray &frame)
{
    QByteArray garbled = frame;
    for (qsizetype i = garbled.size() - 1; i >= 0; --i) {
        if (std::isdigit(static_cast<unsigned char>(garbled.at(i)))) {
            garbled[i] = 'x';
            break;
        }
    }
    return garbled;
}

// Lines a scale of the model may bring, each with what the display must
// show after it: the weight of a frame, or why there is none.
QList<std::pair<QByteArray, ScaleWeight>> linesOf(int model)
{
    const Frames frames = framesOf(model);
    const QByteArray &first = frames.lines.at(0);
    const QByteArray &second = frames.lines.at(1);
    return {
        {first, grams(frames.grams.at(0))},
        {frames.overRange, kOverRange},
        {second, grams(frames.grams.at(1))},
        {first + "X", kNoFrame},
        {cutShort(first), kNoFrame},
        {letterForLastDigit(first), kNoFrame},
        {interleaved(first, second), kNoFrame},
        {second.left(second.size() / 2) + first, kNoFrame},
        {frames.lines.at(2), grams(frames.grams.at(2))},
    };
}

QString shown(const std::optional<ScaleWeight> &weight)
{
    return weight ? weighing::caption(*weight) : QStringLiteral("nothing");
}

}  // namespace

// The frame reader of every model of the table: a whole line is news (the
// weight of a frame, a frame over the bound, a line that is no frame), and
// only a line not yet ended changes nothing, however the stream is cut.
class tst_scaleframes : public QObject {
    Q_OBJECT

private slots:
    void everyModel_data()
    {
        QTest::addColumn<int>("model");
        for (int model = 0; model < devices::scale::kModelCount; ++model)
            QTest::addRow("model %d", model) << model;
    }

    // Each frame alone gives its weight; over 60 kg it says so.
    void everyModel()
    {
        QFETCH(int, model);
        const Frames frames = framesOf(model);
        QCOMPARE(frames.lines.size(), 3);
        for (qsizetype i = 0; i < frames.lines.size(); ++i)
            QCOMPARE(devices::scale::readLine(model, frames.lines.at(i)).weight, grams(frames.grams.at(i)));
        QCOMPARE(devices::scale::readLine(model, frames.overRange).weight, kOverRange);
    }

    // A stream of the model's lines (after the tail of a line sent before
    // reading began, for a streaming scale) is cut at every two byte
    // boundaries: a read that ends lines shows what the last of them says,
    // one that ends none shows nothing new. Never an earlier weight, never
    // one mixed of two frames.
    void streamCutAnywhere_data()
    {
        everyModel_data();
    }

    void streamCutAnywhere()
    {
        QFETCH(int, model);
        QByteArray stream;
        if (!isAsked(model))
            stream += framesOf(model).lines.at(2).right(6) + "\r\n";
        QList<std::pair<qsizetype, ScaleWeight>> lineEnds;
        for (const auto &[line, weight] : linesOf(model)) {
            stream += line;
            lineEnds.append({stream.size(), weight});  // the CR that ends it
            stream += "\r\n";
        }
        const auto expected = [&](qsizetype from, qsizetype to) -> std::optional<ScaleWeight> {
            std::optional<ScaleWeight> last;
            for (const auto &[end, weight] : lineEnds) {
                if (end >= from && end < to)
                    last = weight;
            }
            return last;
        };
        for (qsizetype first = 0; first <= stream.size(); ++first) {
            for (qsizetype second = first; second <= stream.size(); ++second) {
                FrameReader reader(model);
                const QList<qsizetype> cuts{0, first, second, stream.size()};
                for (qsizetype piece = 0; piece + 1 < cuts.size(); ++piece) {
                    const QList<Reading> readings = reader.take(stream.mid(cuts[piece], cuts[piece + 1] - cuts[piece]));
                    const std::optional<ScaleWeight> got =
                        readings.isEmpty() ? std::nullopt : std::optional(readings.last().weight);
                    const std::optional<ScaleWeight> wanted = expected(cuts[piece], cuts[piece + 1]);
                    if (got != wanted)
                        QFAIL(qPrintable(QStringLiteral("cut at %1 and %2, read %3: %4, not %5")
                                             .arg(first)
                                             .arg(second)
                                             .arg(piece + 1)
                                             .arg(shown(got), shown(wanted))));
                }
                QCOMPARE(reader.pendingSize(), 0);
            }
        }
    }

    // Lines that are no frame of the model, or a frame over the bound: the
    // weight before them is cleared, and the display says why.
    void noWeight_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("state");
        const QByteArray nul(1, '\0');
        const int noFrame = int(State::Unreadable);
        const int overRange = int(State::OverRange);
        const QList<std::pair<const char *, QByteArray>> everyModel{
            {"garbage", "SZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"},
            {"NUL bytes", QByteArray(40, '\0')},
            {"overlong line", QByteArray(5000, '9')},
            {"exponent", "-1.5e9"},
        };
        for (int model = 0; model < devices::scale::kModelCount; ++model) {
            for (const auto &[name, line] : everyModel)
                QTest::addRow("model %d, %s", model, name) << model << line << noFrame;
        }
        const QList<std::tuple<int, const char *, QByteArray, int>> byModel{
            {0, "NUL inside the weight", "ST N 012 01" + nul + "250 0020.00 0025.00", noFrame},
            {0, "a reply cut short", "ST N 000 01.250 002", noFrame},
            {0, "longer than the layout", "ST N 012 01.250 0020.00 0025.00 X", noFrame},
            {0, "two signs", "ST N 012 +-1.25 0020.00 0025.00", noFrame},
            {0, "exponent of the weight", "ST N 012 1.5e+3 0020.00 0025.00", noFrame},
            {0, "product number of letters", "ST N ZZZ 01.250 0020.00 0025.00", noFrame},
            {0, "total of letters", "ST N 012 01.250 0020.00 0025.0x", noFrame},
            {0, "60 kg", "ST N 012 60.000 0020.00 0025.00", overRange},
            // A weight finer than a gram is never cut to one.
            {0, "a fourth decimal", "ST N 012 1.2509 0000.00 0000.00", noFrame},
            {1, "a fourth decimal", "S01.2509kg", noFrame},
            {18, "a fourth decimal", "+  1.25091 ", noFrame},
            {22, "a fourth decimal", "ST,GS, 1,2509KG", noFrame},
            {1, "two senders on one line", "SS  0012..255000kkgg", noFrame},
            {1, "letters after the field", "S  0012.xyz", noFrame},
            {1, "exponent", "S 1.5e3kg", noFrame},
            {1, "letters in the field", "S 12abcdefg", noFrame},
            {1, "no marker: a tail", "250kg", noFrame},
            {1, "NUL inside the weight", "S 01" + nul + ".250kg", noFrame},
            {1, "sign inside", "S 01-250kg", noFrame},
            {1, "field cut by the line end", "S 01.2", noFrame},
            {1, "eight figures in a field of seven", "S 001.250kg", noFrame},
            {1, "60 kg", "S 60.000kg", overRange},
            {1, "minus 60 kg", "S-60.000kg", overRange},
            {2, "exponent", "NET.:  1.5e3 kg", noFrame},
            {2, "letters after the number", "NET.: 12abcdefg", noFrame},
            {2, "no marker", "NET   1.234 kg  ", noFrame},
            {3, "no t", "X  01.250 kg", noFrame},
            {4, "no t", "X  01.250 kg", noFrame},
            {6, "a head of ten digits cut to nine", "ST,NT,0000 +000000125", noFrame},
            {6, "60 kg", "ST,NT,0000 +0060000   ", overRange},
            {7, "field before the line start", "01250 kg", noFrame},
            {8, "letters", "ERR", noFrame},
            {8, "two senders' figures", "000000001200", noFrame},
            {13, "two markers, no number", "ST,US,ABCDEFGHIJ", noFrame},
            {13, "the field one further on, losing its sign", "ST,GS,-01.250 kg", noFrame},
            {14, "exponent", "S,G, +1.5e3kg", noFrame},
            {14, "letters after the number", "S,G, 12abcdefg", noFrame},
            {15, "too short", "W 1 k", noFrame},
            {15, "blanks too far apart", "W 0001.2500 kg", noFrame},
            {18, "field of nine characters", "+   01.250", noFrame},
            {19, "no number", "X  1.2.3. kg    t", noFrame},
            {22, "no number", "ST,GS, ABCDEFKG", noFrame},
        };
        for (const auto &[model, name, line, state] : byModel)
            QTest::addRow("model %d, %s", model, name) << model << line << state;
    }

    void noWeight()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, line);
        QFETCH(int, state);
        const Frames frames = framesOf(model);
        FrameReader reader(model);
        const QList<Reading> readings = reader.take("\r\n" + frames.lines.first() + "\r\n" + line + "\r\n");
        QCOMPARE(readings.size(), 2);
        QCOMPARE(readings.first().weight, grams(frames.grams.first()));
        QCOMPARE(readings.last().weight.state, State(state));
        QVERIFY(!readings.last().reply);
        QCOMPARE(reader.pendingSize(), 0);
        // The line takes nothing from the frame after it.
        const QList<Reading> next = reader.take(frames.lines.at(1) + "\r\n");
        QCOMPARE(next.size(), 1);
        QCOMPARE(next.first().weight, grams(frames.grams.at(1)));
    }

    // A line that never ends keeps no more than one byte past the longest
    // frame; when it ends at last it is a line that is no frame, and the
    // frame after it is read.
    void neverEndingLine()
    {
        FrameReader reader(1);
        QVERIFY(reader.take("\r\n" + QByteArray(100 * devices::scale::kLongestFrame, 'S')).isEmpty());
        QCOMPARE(reader.pendingSize(), devices::scale::kLongestFrame + 1);
        const QList<Reading> ended = reader.take("S 01.250kg\r\nS 00.750kg\r\n");
        QCOMPARE(ended.size(), 2);
        QCOMPARE(ended.first().weight, kNoFrame);
        QCOMPARE(ended.last().weight, grams(750));
    }

    // The port opened again: a piece kept from before is not joined to what
    // comes after.
    void restartForgetsThePiece()
    {
        FrameReader reader(0);
        QVERIFY(reader.take("ST N 000 01.250 00").isEmpty());
        reader.restart(0);
        const QList<Reading> rest = reader.take("20.00 0025.00\r\n");
        QCOMPARE(rest.size(), 1);
        QCOMPARE(rest.first().weight, kNoFrame);
        const QList<Reading> readings = reader.take("ST N 012 01.250 0020.00 0025.00\r\n");
        QCOMPARE(readings.size(), 1);
        QCOMPARE(readings.first().reply,
                 (devices::scale::ReplyFields{true, "012", "N", Money::fromKurus(2000)}));
    }

    // Blanks alone between frames are no line.
    void blankLinesCarryNothing()
    {
        FrameReader reader(0);
        QVERIFY(reader.take("   \r\n\r\n \n").isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_scaleframes)
#include "tst_scaleframes.moc"
