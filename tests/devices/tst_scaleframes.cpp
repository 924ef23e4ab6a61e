#include "devices/scalemodels.h"

#include <QtTest>

using devices::scale::FrameReader;
using devices::scale::Reading;

namespace {

// Three frames a scale of the model sends, each with the caption it must
// give the net display.
struct Frames {
    QList<QByteArray> lines;
    QStringList nets;
};

Frames framesOf(int model)
{
    switch (model) {
    case 0:
    case 10:
    case 11:
        return {{"ST N 000 01.250 0020.00 0025.00", "NT N 000 00.750 0020.00 0015.00", "ST N 012 12.345 0010.00 0123.45"},
                {"01,250", "00,750", "12,345"}};
    case 1:
    case 17:
    case 20:
    case 21:
        return {{"S 01.250kg", "U 00.750kg", "S 12.345kg"}, {"1,250", "0,750", "12,345"}};
    case 2:
        return {{"NET.: 01.250 kg", "NET.: 00.750 kg", "NET.: 12.345 kg"}, {"1,250", "0,750", "12,345"}};
    case 3:
    case 4:
    case 16:
        return {{"X  01.250 kg    t", "X  00.750 kg    t", "X  12.345 kg    t"}, {"1,250", "0,750", "12,345"}};
    case 5:
        return {{"W 0001250 g     ", "W 0000750 g     ", "W 0012345 g     "}, {"1,250", "0,750", "12,345"}};
    case 6:
        return {{"ST,NT,0000 +0001250   ", "ST,NT,0000 +0000750   ", "ST,NT,0000 +0012345   "},
                {"1,250", "0,750", "12,345"}};
    case 7:
        return {{"ST,GS, 001250 kg", "ST,GS, 000750 kg", "ST,GS, 012345 kg"}, {"1,250", "0,750", "12,345"}};
    case 8:
        return {{"001250", "000750", "012345"}, {"1,250", "0,750", "12,345"}};
    case 9:
        return {{"@ 01.250  ", "@ 00.750  ", "@ 12.345  "}, {"1,250", "0,750", "12,345"}};
    case 12:  // six characters of field: two decimals shown
        return {{"ST,+ 01.250g", "ST,+ 00.750g", "ST,+ 12.345g"}, {"1,25", "0,75", "12,34"}};
    case 13:
        return {{"ST,GS, 01.250kg", "US,GS, 00.750kg", "ST,GS, 12.345kg"}, {"1,250", "0,750", "12,345"}};
    case 14:
        return {{"S,G, +01.250kg", "S,G, +00.750kg", "S,G, +12.345kg"}, {"1,250", "0,750", "12,345"}};
    case 15:
        return {{"W 01.250 kg", "W 00.750 kg", "W 12.345 kg"}, {"01,250", "00,750", "12,345"}};
    case 18:
        return {{"+  01.250  ", "+  00.750  ", "+  12.345  "}, {"1,250", "0,750", "12,345"}};
    case 19:
        return {{"X  01.250 kg    t", "X  00.750 kg    t", "X  12.345 kg    t"}, {"01,250", "00,750", "12,345"}};
    case 22:  // six characters of field: the last digit is not in it
        return {{"ST,GS,  1,250KG", "ST,GS,  0,750KG", "ST,GS, 12,345KG"}, {"1,250", "0,750", "12,340"}};
    default:
        return {};
    }
}

// A scale that is asked answers each request afresh; one that streams was
// already sending when reading began.
bool isAsked(int model)
{
    return QList<int>{0, 8, 10, 11}.contains(model);
}

}  // namespace

// The frame reader of every model: only whole frames give weights, each the
// weight sent, however the stream is cut into reads; pieces, garbage and
// exponents give nothing.
class tst_scaleframes : public QObject {
    Q_OBJECT

private slots:
    void everyModel_data()
    {
        QTest::addColumn<int>("model");
        for (int model = 0; model < devices::scale::kModelCount; ++model)
            QTest::addRow("model %d", model) << model;
    }

    // The stream (the tail of a frame sent before reading began, for a
    // streaming scale, then three frames) is cut at every two byte
    // boundaries: a read that completes frames gives the last of them, one
    // that completes none gives nothing.
    void everyModel()
    {
        QFETCH(int, model);
        const Frames frames = framesOf(model);
        QCOMPARE(frames.lines.size(), 3);
        QByteArray stream;
        if (!isAsked(model))
            stream += frames.lines.last().right(6) + "\r\n";  // a tail: its start was not seen
        QList<qsizetype> frameEnds;
        for (const QByteArray &line : frames.lines) {
            stream += line;
            frameEnds << stream.size();  // the CR that completes it
            stream += "\r\n";
        }
        const auto expected = [&](qsizetype from, qsizetype to) -> std::optional<QString> {
            std::optional<QString> last;
            for (qsizetype i = 0; i < frameEnds.size(); ++i) {
                if (frameEnds[i] >= from && frameEnds[i] < to)
                    last = frames.nets[i];
            }
            return last;
        };
        for (qsizetype first = 0; first <= stream.size(); ++first) {
            for (qsizetype second = first; second <= stream.size(); ++second) {
                FrameReader reader(model);
                const QList<qsizetype> cuts{0, first, second, stream.size()};
                for (qsizetype piece = 0; piece + 1 < cuts.size(); ++piece) {
                    const std::optional<Reading> reading =
                        reader.take(stream.mid(cuts[piece], cuts[piece + 1] - cuts[piece]));
                    const std::optional<QString> net = reading ? std::optional<QString>(reading->net) : std::nullopt;
                    QVERIFY2(net == expected(cuts[piece], cuts[piece + 1]),
                             qPrintable(QStringLiteral("cut at %1 and %2, read %3: %4")
                                            .arg(first)
                                            .arg(second)
                                            .arg(piece + 1)
                                            .arg(net.value_or(QStringLiteral("nothing")))));
                }
                QCOMPARE(reader.pendingSize(), 0);
            }
        }
    }

    // What no scale sends as a weight, each after a whole line so that its
    // start is seen: garbage, NUL bytes, an overlong line, a field cut short,
    // signs and exponents, letters after the number, a weight out of range.
    void noWeight_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("line");
        const QByteArray nul(1, '\0');
        const QList<std::pair<const char *, QByteArray>> everyModel{
            {"garbage", "SZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"},
            {"NUL bytes", QByteArray(40, '\0')},
            {"overlong line", QByteArray(5000, '9')},
            {"exponent", "-1.5e9"},
        };
        for (int model = 0; model < devices::scale::kModelCount; ++model) {
            for (const auto &[name, line] : everyModel)
                QTest::addRow("model %d, %s", model, name) << model << line;
        }
        const QList<std::tuple<int, const char *, QByteArray>> byModel{
            {0, "NUL inside the weight", "ST N 012 01" + nul + "250 0020.00 0025.00"},
            {0, "a reply cut short", "ST N 000 01.250 002"},
            {0, "longer than the layout", "ST N 012 01.250 0020.00 0025.00 X"},
            {0, "two signs", "ST N 012 +-1.25 0020.00 0025.00"},
            {0, "exponent of the weight", "ST N 012 1.5e+3 0020.00 0025.00"},
            {0, "product number of letters", "ST N ZZZ 01.250 0020.00 0025.00"},
            {0, "60 kg", "ST N 012 60.000 0020.00 0025.00"},
            {1, "no marker: a tail", "250kg"},
            {1, "NUL inside the weight", "S 01" + nul + ".250kg"},
            {1, "sign inside", "S 01-250kg"},
            {1, "exponent after the marker", "S 1.5E3kg"},
            {1, "field cut by the line end", "S 01.2"},
            {1, "60 kg", "S 60.000kg"},
            {2, "exponent", "NET.:  1.5e3 kg"},
            {2, "letters after the number", "NET.: 12abcdefg"},
            {2, "no marker", "NET   1.234 kg  "},
            {3, "no t", "X  01.250 kg"},
            {6, "a head of ten digits cut to nine", "ST,NT,0000 +000000125"},
            {6, "60 kg", "ST,NT,0000 +0060000   "},
            {7, "field before the line start", "01250 kg"},
            {8, "letters", "ERR"},
            {13, "two markers, no number", "ST,US,ABCDEFGHIJ"},
            {15, "too short", "W 1 k"},
            {15, "blanks too far apart", "W 0001.2500 kg"},
            {18, "field of nine characters", "+   01.250"},
            {22, "no number", "ST,GS, ABCDEFKG"},
        };
        for (const auto &[model, name, line] : byModel)
            QTest::addRow("model %d, %s", model, name) << model << line;
    }

    void noWeight()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, line);
        FrameReader reader(model);
        QVERIFY(!reader.take("\r\n" + line + "\r\n"));
        QCOMPARE(reader.pendingSize(), 0);
        // The line takes nothing from the frame after it.
        const Frames frames = framesOf(model);
        const std::optional<Reading> next = reader.take(frames.lines.first() + "\r\n");
        QVERIFY(next);
        QCOMPARE(next->net, frames.nets.first());
    }

    // A line that never ends is dropped once it is longer than any frame,
    // with the frame it ran into; the frame after the next line end is read.
    void neverEndingLine()
    {
        FrameReader reader(1);
        QVERIFY(!reader.take("\r\n" + QByteArray(devices::scale::kLongestFrame + 1, 'S')));
        QCOMPARE(reader.pendingSize(), 0);
        QVERIFY(!reader.take("S 01.250kg\r\n"));
        QCOMPARE(reader.take("S 00.750kg\r\n"), (Reading{"S 00.750kg", "0,750"}));
    }

    // The port opened again: a piece kept from before is no start of a frame.
    void restartForgetsThePiece()
    {
        FrameReader reader(0);
        QVERIFY(!reader.take("ST N 000 01.250 00"));
        reader.restart(0);
        QVERIFY(!reader.take("20.00 0025.00\r\n"));
        QCOMPARE(reader.take("ST N 000 01.250 0020.00 0025.00\r\n")->net, QString("01,250"));
    }
};

QTEST_GUILESS_MAIN(tst_scaleframes)
#include "tst_scaleframes.moc"
