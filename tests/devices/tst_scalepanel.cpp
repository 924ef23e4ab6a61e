/*
 * Feeds scale lines and hand-built readings into a ScalePanel and checks what the panel shows,
 * asks for and refuses, with no scale attached. Text goes through scale::readLine and then
 * panel.take, while a bare weight goes to take directly; finishPoll closes a poll. Results come
 * back by three ways: the panel's getters, the refusal text returned by confirmWeighing, and
 * signals caught by QSignalSpy. A spy has to be connected before the step it is to observe. Every
 * test builds its own panel, so tare, picked product and modes never carry over from one test or
 * data row to the next.
 */
#include "devices/scalemodels.h"
#include "devices/scalepanel.h"

#include <QSignalSpy>
#include <QtTest>

using devices::ScalePanel;
using devices::ScaleSaleLine;
using devices::scale::Command;
using weighing::ScaleWeight;

// QVariant can hold these types once they are declared. The spies keep signal arguments as
// QVariant, and ScaleWeight is also a column type of a data table. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(devices::ScaleSaleLine)
Q_DECLARE_METATYPE(devices::scale::Command)
Q_DECLARE_METATYPE(weighing::ScaleWeight)

namespace {

// Stable state, flag N, product number 012, 1.250 kg, unit price 20.00 and total 25.00 (1.250 x
// 20.00). The layout has fixed widths, so a changed field must keep its number of characters.
const QString kStable012 = QStringLiteral("ST N 012 01.250 0020.00 0025.00");

// Reads the first argument of the signal at that index. The index must exist, as QSignalSpy::at
// does no graceful handling of one past the end.
ScaleSaleLine lineOf(const QSignalSpy &spy, int index)
{
    return spy.at(index).first().value<ScaleSaleLine>();
}

// Keeps the order of emission, so comparing with a list checks the sequence and the number of
// commands in one step.
QList<Command> commandsOf(const QSignalSpy &spy)
{
    QList<Command> commands;
    for (const QList<QVariant> &call : spy)
        commands << call.first().value<Command>();
    return commands;
}

// A product picked with its price, or the weight of a piece when counted.
void pick(ScalePanel &panel, const QString &code, const QString &price, bool countMode = false)
{
    // One text serves two meanings: a piece weight in kilograms when counting, a price otherwise.
    // The other half of the figure stays empty.
    const devices::UnitFigure figure = countMode ? devices::UnitFigure{std::nullopt, weighing::PieceWeight::parse(price)}
                                                 : devices::UnitFigure{Money::parse(price), std::nullopt};
    // The last argument is false here; quickKeyPickAsksTheScale passes true and then expects a
    // ProductPicked command. Picks made through this helper leave the command spies empty.
    panel.pickForWeighing({QStringLiteral("DOMATES"), code, figure, countMode}, false);
}

// Quantities count in thousandths, so with kilograms as the unit one thousandth is one gram: 1250
// becomes 1,250.
Quantity grams(qint64 grams)
{
    return Quantity::fromThousandths(grams);
}

// A weight that was read, which may be zero or negative. The two states without a figure are the
// constants below.
ScaleWeight weight(qint64 grams)
{
    return ScaleWeight::of(Quantity::fromThousandths(grams));
}

// Two ways of having no weight. They are kept apart because the caption and the refusal differ:
// one is too heavy, the other could not be read.
const ScaleWeight kOverRange{ScaleWeight::State::OverRange, {}};
const ScaleWeight kNoFrame{ScaleWeight::State::Unreadable, {}};

// A whole line of the model, as the link hands it on.
void showLine(ScalePanel &panel, const QString &line, int model = 0)
{
    // The model number chooses the layout: 0 is the long reply with product number and prices, 1
    // the short frame such as "S 01.250kg".
    panel.take(devices::scale::readLine(model, line));
}

// A frame of a streaming model that gave the weight.
void showWeight(ScalePanel &panel, const ScaleWeight &weight)
{
    // Nothing but the weight is set, so the panel gets no product number or price from the scale
    // and the test sets those through pick or the keypad.
    devices::scale::Reading reading;
    reading.weight = weight;
    panel.take(reading);
}

}  // namespace

// QtTest runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row.
class tst_scalepanel : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so the types are registered by the time a QSignalSpy has to
    // record them as signal arguments.
    void initTestCase()
    {
        qRegisterMetaType<ScaleSaleLine>();
        qRegisterMetaType<Command>();
    }

    void stableReplyFillsTheBoxes()
    {
        ScalePanel panel;
        showLine(panel, kStable012);
        const devices::ReplyBoxes &boxes = panel.replyBoxes();
        QCOMPARE(boxes.state, QString("ST"));
        QCOMPARE(boxes.plu, QString("012"));
        // The scale writes kilograms with a point: 01.250 becomes 1250 grams.
        QCOMPARE(boxes.weight, grams(1250));
        QCOMPARE(boxes.tareFlag, QString("N"));
        // Money is compared in whole kuruş, so 0020.00 is 2000.
        QCOMPARE(boxes.unitPrice, Money::fromKurus(2000));
        QCOMPARE(panel.net(), weight(1250));
        // The display uses a decimal comma, whatever mark the scale sent.
        QCOMPARE(weighing::caption(panel.net()), QString("1,250"));
    }

    void scaleSaleModeAddsOneLinePerStableWeighing()
    {
        ScalePanel panel;
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        showLine(panel, kStable012);
        QCOMPARE(lines.size(), 0);  // not in scale-sale mode

        panel.toggleScaleSaleMode();
        // The same reply was already shown before the mode was switched on. The emptied scale in
        // between makes the next reply a new weighing beyond doubt.
        showLine(panel, devices::scale::kEmptyScaleReply);
        showLine(panel, kStable012);
        QCOMPARE(lines.size(), 1);
        // The product number 012 becomes the code 12, without its leading zero. The 20.00 sent by
        // the scale is not passed on for a numbered product; the empty price leaves the product's
        // own in force.
        QCOMPARE(lineOf(lines, 0), (ScaleSaleLine{"12", grams(1250), std::nullopt}));

        // The same reply next tick, a line that is no reply, and the same
        // reply again: nothing more.
        panel.lineAdded();
        // The goods still lie on the scale after the line was added, so the reply keeps coming at
        // every poll. Taking it again would sell the same goods twice.
        showLine(panel, kStable012);
        // An unreadable line must not count as an emptied scale, or a single disturbed poll would
        // sell the goods again.
        showLine(panel, QStringLiteral("?? garbage"));
        showLine(panel, kStable012);
        QCOMPARE(lines.size(), 1);

        // Another weight is another weighing.
        showLine(panel, QStringLiteral("ST N 012 00.750 0020.00 0015.00"));
        // The weight went from 1,250 to 0,750 without an empty scale between them, and that change
        // alone is enough for a second line.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lineOf(lines, 1).quantity, grams(750));
        // So is the same weight after the scale was emptied.
        showLine(panel, devices::scale::kEmptyScaleReply);
        showLine(panel, QStringLiteral("ST N 012 00.750 0020.00 0015.00"));
        QCOMPARE(lines.size(), 3);
    }

    // Product number 000 gives the code 0, and for that code the scale's price of 20.00 travels
    // with the line as 2000 kuruş, unlike the numbered product above.
    void freeItemTakesTheScalesPrice()
    {
        ScalePanel panel;
        panel.toggleScaleSaleMode();
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        showLine(panel, QStringLiteral("ST N 000 01.250 0020.00 0025.00"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lineOf(lines, 0), (ScaleSaleLine{"0", grams(1250), Money::fromKurus(2000)}));
        // An empty scale adds nothing.
        showLine(panel, devices::scale::kEmptyScaleReply);
        QCOMPARE(lines.size(), 1);
    }

    // After a weighing of 1,250 kg, a whole line over the bound or one that
    // is no frame of the model takes the weight away, reply boxes and all:
    // the display says why, the price total is cleared, scale-sale mode adds
    // nothing and the picture sells nothing.
    void lineWithoutAWeightClearsTheLastOne_data()
    {
        // The weighing column is the good line that puts 1,250 kg on the display first; the line
        // column is the one that has to take it away again. Both are read with the row's model.
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("weighing");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("refusal");
        const QString stable = "ST N 000 01.250 0020.00 0025.00";
        QTest::newRow("reply over the bound") << 0 << stable << "ST N 000 75.500 0020.00 1510.00"
                                              << weighing::kOverRangeCaption << devices::kWeightTooHeavy;
        QTest::newRow("reply of garbage") << 0 << stable << "SZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"
                                          << weighing::kUnreadableCaption << devices::kWeightUnreadable;
        QTest::newRow("reply cut short") << 0 << stable << "ST N 000 01.250 002"
                                         << weighing::kUnreadableCaption << devices::kWeightUnreadable;
        QTest::newRow("frame over the bound") << 1 << "S 01.250kg" << "S 75.500kg"
                                              << weighing::kOverRangeCaption << devices::kWeightTooHeavy;
        // Two frames mixed character by character: "S 01.250kg" and "S 02.500kg" taken in turns
        // give this text. No weight may be picked out of it.
        QTest::newRow("two senders on one line") << 1 << "S 01.250kg" << "SS  0012..255000kkgg"
                                                 << weighing::kUnreadableCaption << devices::kWeightUnreadable;
        // The line begins like a frame and has digits, but 12 must not be read from it.
        QTest::newRow("a field and garbage") << 1 << "S 01.250kg" << "S  0012.xyz"
                                             << weighing::kUnreadableCaption << devices::kWeightUnreadable;
    }

    void lineWithoutAWeightClearsTheLastOne()
    {
        QFETCH(int, model);
        QFETCH(QString, weighing);
        QFETCH(QString, line);
        QFETCH(QString, caption);
        QFETCH(QString, refusal);
        ScalePanel panel;
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        // The price of 10,00 makes 12,50 for 1,250 kg, which gives the test a total that has to
        // vanish later.
        pick(panel, "8690001", "10,00");
        showLine(panel, weighing, model);
        panel.finishPoll();
        QCOMPARE(panel.net(), weight(1250));
        QCOMPARE(panel.priceTotalCaption(), QString("12,50"));

        // The mode goes on before the bad line arrives, so the empty line spy below covers
        // automatic selling as well as the confirm button.
        panel.toggleScaleSaleMode();
        showLine(panel, line, model);
        panel.finishPoll();
        QCOMPARE(weighing::caption(panel.net()), caption);
        QCOMPARE(panel.priceTotalCaption(), QString("0,00"));
        QCOMPARE(panel.replyBoxes().weight, std::nullopt);
        QCOMPARE(panel.replyBoxes().plu, QString());
        QCOMPARE(panel.confirmWeighing(QString()), refusal);
        // A typed quantity does not stand in for a weight that is too heavy or unreadable. It does
        // when the scale shows nothing, see typedQuantityOnConfirm.
        QCOMPARE(panel.confirmWeighing("1,250"), refusal);
        QCOMPARE(lines.size(), 0);
        QCOMPARE(panel.weighedCode(), QString("8690001"));  // kept for the next weighing

        // Switched off again so that the good line does not sell by itself; the single line
        // counted below then comes from confirmWeighing.
        panel.toggleScaleSaleMode();
        showLine(panel, weighing, model);
        QCOMPARE(panel.confirmWeighing(QString()), QString());
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lineOf(lines, 0), (ScaleSaleLine{"8690001", grams(1250), std::nullopt}));
    }

    // A stable reply is taken only whole: three digits of product number,
    // a weight, a price and a total that are numbers; no line without a
    // weight.
    void replyBoxesOfModel0_data()
    {
        // The grams are compared for the rows that read as a reply; in the other rows the 0 is a
        // filler.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("read");
        QTest::addColumn<qint64>("grams");
        QTest::newRow("stable") << "ST N 012 01.250 0020.00 0025.00" << true << qint64(1250);
        // A weight still moving is a complete reply too. What is tested here is the reading, not
        // whether it may be sold.
        QTest::newRow("moving") << "NT N 000 02.105 0000.00 0000.00" << true << qint64(2105);
        // The minus takes the place of the first digit, so -0.015 is as wide as 01.250 and the
        // later fields stay in their columns.
        QTest::newRow("negative after a tare") << "ST N 000 -0.015 0000.00 0000.00" << true << qint64(-15);
        // Blanks past the layout are ignored, while any other character there, as in the row with
        // the X, spoils the reply.
        QTest::newRow("blanks after it") << "ST N 000 01.250 0020.00 0025.00   " << true << qint64(1250);
        QTest::newRow("two lines are no reply")
            << "ST N 012 01.250 0020.00 0025.00\r\nST N 012 00.750 0020.00 0015.00" << false << qint64(0);
        QTest::newRow("cut short") << "ST N 000 01.250 002" << false << qint64(0);
        QTest::newRow("cut short by one") << "ST N 000 01.250 0020.00 0025.0" << false << qint64(0);
        // The line is well formed and its total agrees (60 x 20.00 = 1200.00), so the weight alone
        // is the reason it is turned down.
        QTest::newRow("60 kg") << "ST N 000 60.000 0020.00 1200.00" << false << qint64(0);
        QTest::newRow("product number of letters") << "ST N ZZZ 01.250 0020.00 0025.00" << false << qint64(0);
        // The blank keeps the width right, so this row checks the digits themselves and not the
        // length of the line.
        QTest::newRow("product number of two digits") << "ST N  12 01.250 0020.00 0025.00" << false << qint64(0);
        QTest::newRow("price no number") << "ST N 000 01.250 abc.de 0025.00" << false << qint64(0);
        QTest::newRow("longer than the layout") << "ST N 012 01.250 0020.00 0025.00 X" << false << qint64(0);
        QTest::newRow("another first letter") << "XT N 012 01.250 0020.00 0025.00" << false << qint64(0);
        QTest::newRow("no blank between fields") << "ST N 012 01.250X0020.00 0025.00" << false << qint64(0);
    }

    void replyBoxesOfModel0()
    {
        QFETCH(QString, reply);
        QFETCH(bool, read);
        QFETCH(qint64, grams);
        const devices::scale::Reading reading = devices::scale::readLine(0, reply);
        QCOMPARE(reading.reply.has_value(), read);
        // Without a reply the weight is not compared here; lineWithoutAWeightClearsTheLastOne
        // checks what the panel then shows.
        if (read)
            QCOMPARE(reading.weight, weight(grams));
    }

    // At a slow line speed a poll may hold a reply cut short: it is no
    // reply, sells nothing, and the whole reply of the same weighing that
    // comes next makes the one line at the scale's price.
    void cutReplySellsNothing()
    {
        ScalePanel panel;
        panel.toggleScaleSaleMode();
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        // The weight is complete in both cuts and the price is not. Selling on the weight alone
        // would lose the scale's price for the free item.
        for (const QString &cut : {QStringLiteral("ST N 000 01.250 002"), QStringLiteral("ST N 000 01.250 00")})
            showLine(panel, cut);
        QCOMPARE(lines.size(), 0);
        // The cut line replaces the display with the unreadable state instead of leaving an older
        // weight in place.
        QCOMPARE(panel.net(), kNoFrame);
        showLine(panel, QStringLiteral("ST N 000 01.250 0020.00 0025.00"));
        // The second whole reply is the same weighing, so the cut lines before it have not upset
        // the rule of one line per weighing.
        showLine(panel, QStringLiteral("ST N 000 01.250 0020.00 0025.00"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lineOf(lines, 0), (ScaleSaleLine{"0", grams(1250), Money::fromKurus(2000)}));
    }

    void noLineWithoutAWeight()
    {
        ScalePanel panel;
        panel.toggleScaleSaleMode();
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        showLine(panel, QStringLiteral("ST N 012 00.000 0020.00 0000.00"));
        showLine(panel, QStringLiteral("ST N 012 -0.015 0020.00 0000.00"));
        QCOMPARE(lines.size(), 0);
        // A negative weight is shown as it is; it just sells nothing.
        QCOMPARE(panel.net(), weight(-15));
        // A free item without the scale's price sells at the product's own.
        showLine(panel, QStringLiteral("ST N 000 00.500 0000.00 0000.00"));
        QCOMPARE(lines.size(), 1);
        // The price 0000.00 counts as no price. The line carries an empty price and not one of
        // zero kuruş, which would give the goods away.
        QCOMPARE(lineOf(lines, 0), (ScaleSaleLine{"0", grams(500), std::nullopt}));
    }

    void priceTotal_data()
    {
        QTest::addColumn<qint64>("grams");
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<bool>("countMode");
        QTest::addColumn<QString>("total");
        // 1,234 x 15,50 is 19,127, rounded to 19,13.
        QTest::newRow("weight times price") << qint64(1234) << "15,5" << false << "19,13";
        QTest::newRow("empty unit price keeps it") << qint64(1234) << "" << false << "0,00";
        // 1,235 x 999,99 is 1234,98765, shown as 1234,99. The caption has no thousands separator.
        QTest::newRow("to the kuruş above 1.000") << qint64(1235) << "999,99" << false << "1234,99";
        // 59,999 x 1234,50 is 74068,7655, shown as 74068,77.
        QTest::newRow("to the kuruş above 10.000") << qint64(59999) << "1234,5" << false << "74068,77";
        // Points in a typed price group the thousands: 50 kg at 250000,00 make 12500000,00.
        QTest::newRow("ten million") << qint64(50000) << "250.000,00" << false << "12500000,00";
        // When counting, the caption is a number of whole pieces and not money: 1250 g / 120 g is
        // 10,4, shown as 10.
        QTest::newRow("count of pieces") << qint64(1250) << "0,120" << true << "10";
        // Has to come out as exactly 3. In binary floating point 0.3 / 0.1 falls just short of 3
        // and would be cut down to 2.
        QTest::newRow("count by tenths") << qint64(300) << "0,100" << true << "3";
        // A piece of 0,4 g is finer than the gram of a Quantity: 1250 / 0,4 is 3125. Rounding the
        // piece weight to grams would leave nothing to divide by.
        QTest::newRow("pieces under a gram") << qint64(1250) << "0,0004" << true << "3125";
        QTest::newRow("zero piece weight keeps it") << qint64(1250) << "0" << true << "0,00";
    }

    void priceTotal()
    {
        QFETCH(qint64, grams);
        QFETCH(QString, unitPrice);
        QFETCH(bool, countMode);
        QFETCH(QString, total);
        ScalePanel panel;
        pick(panel, "5", unitPrice, countMode);
        showWeight(panel, weight(grams));
        panel.finishPoll();
        QCOMPARE(panel.priceTotalCaption(), total);
    }

    // A new panel takes the sale as empty, so the negative weight asks for zeroing without
    // setSaleTotalZero being called first.
    void negativeWeightZeroesTheScaleWhileTheSaleIsEmpty()
    {
        ScalePanel panel;
        QSignalSpy commands(&panel, &ScalePanel::commandRequested);
        showWeight(panel, weight(-15));
        panel.finishPoll();
        // The weight is still negative at the second poll, so the command goes out again; it is
        // not sent just once.
        panel.finishPoll();
        QCOMPARE(commandsOf(commands), (QList<Command>{Command::Zero, Command::Zero}));

        // With something in the sale the same negative weight sends nothing. Below, the sale is
        // empty again but the weight is 0, so the count stays at 2.
        panel.setSaleTotalZero(false);
        panel.finishPoll();
        panel.setSaleTotalZero(true);
        showWeight(panel, weight(0));
        panel.finishPoll();
        QCOMPARE(commands.size(), 2);
    }

    void fixedTareComesOffTheWeighing()
    {
        ScalePanel panel;
        QSignalSpy commands(&panel, &ScalePanel::commandRequested);
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        // A typed container weight is kept by the panel and subtracted at the sale, which is why
        // the scale gets no command.
        QVERIFY(panel.pressTare("0,250").fixedTareTaken);
        QCOMPARE(panel.fixedTareCaption(), QString("0,250"));
        QCOMPARE(commands.size(), 0);  // nothing to the scale

        pick(panel, "8690001", "12,00");
        showWeight(panel, weight(1500));
        QCOMPARE(panel.confirmWeighing(QString()), QString());
        // 1500 g on the scale less the 250 g container leaves 1250 g for the line.
        QCOMPARE(lineOf(lines, 0), (ScaleSaleLine{"8690001", grams(1250), std::nullopt}));
        // The tare served one weighing. Were it kept, the next goods would be sold 250 g short;
        // the picked product is dropped along with it.
        QCOMPARE(panel.fixedTareCaption(), QString("0,000"));
        QCOMPARE(panel.weighedCode(), devices::kNothingWeighed);

        // Without a typed number the button tares the scale.
        QCOMPARE(panel.pressTare(QString()), devices::TarePress{});
        QCOMPARE(commandsOf(commands), QList<Command>{Command::Tare});
    }

    // A container weight typed before DARA (typed, or moved from the code
    // box by the keypad's *) is read as every typed quantity is and comes
    // off a weighing of 1,500 kg; a number that is no weight of 0 or more
    // to the gram is refused and changes nothing; what is no number tares
    // the scale instead.
    void typedContainerWeight_data()
    {
        // The table stores the outcome as an int, so this enum and the one in the test below must
        // list the same names in the same order.
        enum { Taken, Refused, ScaleTared };
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("tare");  // the display afterwards
        QTest::addColumn<qint64>("sold");   // the line's grams
        QTest::newRow("0,250") << "0,250" << int(Taken) << "0,250" << qint64(1250);
        QTest::newRow("whole kilogram") << "1" << int(Taken) << "1,000" << qint64(500);
        // Zeros past the third decimal lose nothing, so this is 250 g and the rest sells as 1250
        // g.
        QTest::newRow("zeros past the gram") << "0,2500" << int(Taken) << "0,250" << qint64(1250);
        // A typed 0 is a valid container weight: it is taken as a fixed tare of nothing and no
        // command goes to the scale.
        QTest::newRow("no tare") << "0" << int(Taken) << "0,000" << qint64(1500);
        // Half a gram is refused and not rounded to 0,250 or 0,251. The tare stays at 0,000, so
        // the full 1500 g are sold.
        QTest::newRow("a fourth decimal") << "0,2505" << int(Refused) << "0,000" << qint64(1500);
        QTest::newRow("finer than a gram") << "0,0005" << int(Refused) << "0,000" << qint64(1500);
        QTest::newRow("below zero") << "-0,5" << int(Refused) << "0,000" << qint64(1500);
        QTest::newRow("a point is no decimal mark") << "1.5" << int(Refused) << "0,000" << qint64(1500);
        QTest::newRow("letters") << "x" << int(Refused) << "0,000" << qint64(1500);
    }

    void typedContainerWeight()
    {
        enum { Taken, Refused, ScaleTared };
        QFETCH(QString, typed);
        QFETCH(int, outcome);
        QFETCH(QString, tare);
        QFETCH(qint64, sold);
        ScalePanel panel;
        QSignalSpy commands(&panel, &ScalePanel::commandRequested);
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        const devices::TarePress press = panel.pressTare(typed);
        QCOMPARE(press.fixedTareTaken, outcome == Taken);
        // A press gives a refusal text for a refused number and for nothing else, so the two
        // checks together tell the outcomes apart.
        QCOMPARE(press.refusal.isEmpty(), outcome != Refused);
        if (outcome == Refused)
            QVERIFY2(press.refusal.endsWith(QStringLiteral("Dara alınmadı.")), qPrintable(press.refusal));
        QCOMPARE(panel.fixedTareCaption(), tare);
        QCOMPARE(commands.size(), outcome == ScaleTared ? 1 : 0);
        pick(panel, "8690001", "12,00");
        showWeight(panel, weight(1500));
        // The sale goes through even after a refused tare; the grams of the line then show that
        // nothing was subtracted.
        QCOMPARE(panel.confirmWeighing(QString()), QString());
        QCOMPARE(lineOf(lines, 0).quantity, grams(sold));
    }

    // A quantity typed while the scale shows none is sold as typed, to the
    // gram; what is finer is refused, never rounded.
    void typedQuantityOnConfirm_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("sold");  // grams; 0: refused
        QTest::addColumn<QString>("refusal");
        QTest::newRow("two") << "2" << qint64(2000) << QString();
        QTest::newRow("to the gram") << "0,005" << qint64(5) << QString();
        // The expected text is put together from Quantity::refusal and the panel's own ending, so
        // the test follows the wording if that changes.
        QTest::newRow("finer than a gram") << "0,0005" << qint64(0)
                                           << Quantity::refusal("0,0005", QString()) + devices::kNotSold;
        QTest::newRow("letters") << "abc" << qint64(0) << Quantity::refusal("abc", QString()) + devices::kNotSold;
        // -1 is a readable number, so the reason given is the missing goods and not the typing.
        QTest::newRow("below zero") << "-1" << qint64(0) << devices::kNothingOnScale;
    }

    void typedQuantityOnConfirm()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, sold);
        QFETCH(QString, refusal);
        // No weight is shown to this panel, which is what lets a typed quantity count.
        ScalePanel panel;
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        pick(panel, "5", "3,00");
        QCOMPARE(panel.confirmWeighing(typed), refusal);
        QCOMPARE(lines.size(), sold ? 1 : 0);
        if (sold)
            QCOMPARE(lineOf(lines, 0).quantity, grams(sold));
        else
            QCOMPARE(panel.weighedCode(), QString("5"));  // still waiting to be weighed
    }

    // Goods counted by weight sell the whole pieces on the scale (less the
    // fixed tare) at the product's own price; a product without a piece
    // weight, or less than a piece, sells nothing.
    void countedGoodsSellWholePieces_data()
    {
        QTest::addColumn<QString>("pieceWeight");
        QTest::addColumn<qint64>("grams");
        QTest::addColumn<QString>("tare");
        QTest::addColumn<qint64>("pieces");  // 0: refused
        QTest::addColumn<QString>("refusal");
        QTest::newRow("25 nails") << "0,010" << qint64(250) << "" << qint64(25) << QString();
        // 255 g / 10 g is 25,5; the half piece is dropped, never rounded up to 26.
        QTest::newRow("a piece not whole") << "0,010" << qint64(255) << "" << qint64(25) << QString();
        QTest::newRow("under a gram each") << "0,0004" << qint64(1250) << "" << qint64(3125) << QString();
        // The tare comes off before the division: 300 - 50 = 250 g, or 25 pieces. Dividing first
        // would give 30.
        QTest::newRow("less the fixed tare") << "0,010" << qint64(300) << "0,050" << qint64(25) << QString();
        QTest::newRow("zero piece weight") << "0" << qint64(250) << "" << qint64(0) << devices::kNoPieceWeight;
        QTest::newRow("no piece weight") << "" << qint64(250) << "" << qint64(0) << devices::kNoPieceWeight;
        // 250 g hold no whole piece of 300 g. That is refused with a reason of its own instead of
        // adding a line of 0 pieces.
        QTest::newRow("less than a piece") << "0,300" << qint64(250) << "" << qint64(0) << devices::kLessThanAPiece;
    }

    void countedGoodsSellWholePieces()
    {
        QFETCH(QString, pieceWeight);
        QFETCH(qint64, grams);
        QFETCH(QString, tare);
        QFETCH(qint64, pieces);
        QFETCH(QString, refusal);
        ScalePanel panel;
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        if (!tare.isEmpty())
            QVERIFY(panel.pressTare(tare).fixedTareTaken);
        // The tare is pressed before the pick, and the pick must leave it standing for the row
        // that has one.
        pick(panel, "CIVI", pieceWeight, true);
        showWeight(panel, weight(grams));
        QCOMPARE(panel.confirmWeighing(QString()), refusal);
        QCOMPARE(lines.size(), pieces ? 1 : 0);
        if (pieces)
            QCOMPARE(lineOf(lines, 0), (ScaleSaleLine{"CIVI", Quantity::units(pieces), std::nullopt}));
    }

    // In scale-sale mode the free item sells at the price the scale sent,
    // read exactly; one finer than a kuruş sells nothing and says so once.
    void scalesPriceReadExactly_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<qint64>("kurus");  // -1: refused
        // The price may run on into the column of the blank before the total. In the next row the
        // fields are 0020.330 and 0025.41, and in the last 0.334999 and 0000.42.
        QTest::newRow("two decimals") << "ST N 000 01.250 0020.33 0025.41" << qint64(2033);
        QTest::newRow("a trailing zero") << "ST N 000 01.250 0020.3300025.41" << qint64(2033);
        // 20.335 has half a kuruş. It is refused and not rounded to 20.33 or 20.34, since either
        // would differ from the scale's own price.
        QTest::newRow("a third decimal") << "ST N 000 01.250 0020.3350025.42" << qint64(-1);
        QTest::newRow("below a kuruş") << "ST N 000 01.250 0.3349990000.42" << qint64(-1);
    }

    void scalesPriceReadExactly()
    {
        QFETCH(QString, reply);
        QFETCH(qint64, kurus);
        ScalePanel panel;
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        QSignalSpy refused(&panel, &ScalePanel::refused);
        panel.toggleScaleSaleMode();
        showLine(panel, reply);
        panel.finishPoll();
        // The trailing blank changes the text but not the reply. The repeat must bring neither a
        // second line nor a second refusal, or the message would return at every poll.
        showLine(panel, reply + QStringLiteral(" "));  // the same weighing again
        if (kurus < 0) {
            QCOMPARE(lines.size(), 0);
            QCOMPARE(refused.size(), 1);
            // The message must name the limit of two decimals (kuruş) and end by saying that the
            // product was not added.
            QVERIFY(refused.first().first().toString().contains(QStringLiteral("en çok iki basamak (kuruş)")));
            QVERIFY(refused.first().first().toString().endsWith(QStringLiteral("Ürün eklenmedi.")));
        } else {
            QCOMPARE(refused.size(), 0);
            QCOMPARE(lines.size(), 1);
            QCOMPARE(lineOf(lines, 0), (ScaleSaleLine{"0", grams(1250), Money::fromKurus(kurus)}));
        }
    }

    void freeUnitPrice()
    {
        ScalePanel panel;
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        // The weight is shown before the price is typed, so the total has to follow the keys.
        showWeight(panel, weight(1500));
        panel.pressUnitPrice();
        QVERIFY(panel.freePrice());
        QCOMPARE(panel.picture(), devices::PanelPicture::FreePrice);
        for (const QString key : {"1", "2", ",", "5"})
            QCOMPARE(panel.pressKey(key, "7"), QString("7"));  // the quantity box is left alone
        QCOMPARE(panel.unitPriceCaption(), QString("12,5"));
        // 1,500 x 12,50 = 18,75.
        QCOMPARE(panel.priceTotalCaption(), QString("18,75"));
        QCOMPARE(panel.confirmWeighing(QString()), QString());
        // No product was picked, so the line goes to the free item, code 0, with the typed price
        // of 1250 kuruş.
        QCOMPARE(lineOf(lines, 0), (ScaleSaleLine{"0", grams(1500), Money::fromKurus(1250)}));
        QVERIFY(!panel.freePrice());
    }

    // A free unit price takes as many keys as the longest price; the next
    // key is refused with a word, the price kept.
    void freeUnitPriceKeyPastTheLongestIsRefused()
    {
        ScalePanel panel;
        QSignalSpy refused(&panel, &ScalePanel::refused);
        panel.pressUnitPrice();
        // Ten digits, the comma and one decimal: the comma counts toward the length as well.
        const QString longest = QStringLiteral("1234567890,1");
        QCOMPARE(longest.size(), ScalePanel::kLongestUnitPrice);
        for (const QChar key : longest)
            panel.pressKey(QString(key), QString());
        QCOMPARE(refused.size(), 0);
        // The refused key must not fall through to the quantity box either, so the 7 comes back
        // unchanged.
        QCOMPARE(panel.pressKey("2", "7"), QString("7"));
        QCOMPARE(panel.unitPriceCaption(), longest);
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().first().toString(), devices::kUnitPriceTooLong);
    }

    void freeUnitPriceTakesTheFixedTareOffAndKeepsThePickedProduct()
    {
        ScalePanel panel;
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        QVERIFY(panel.pressTare("0,100").fixedTareTaken);
        pick(panel, "8690001", "9,90");
        showWeight(panel, weight(1500));
        panel.pressUnitPrice();
        // The key starts a new price and is not appended to the product's 9,90; the line then
        // costs 800 kuruş.
        panel.pressKey("8", QString());
        QCOMPARE(panel.confirmWeighing(QString()), QString());
        // 1500 - 100 = 1400 g. The typed price goes with the line while the code stays that of the
        // picked product, not the free item.
        QCOMPARE(lineOf(lines, 0), (ScaleSaleLine{"8690001", grams(1400), Money::fromKurus(800)}));
    }

    void confirmNeedsAProductAndAQuantity()
    {
        ScalePanel panel;
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        showWeight(panel, weight(1500));
        QCOMPARE(panel.confirmWeighing(QString()), QString());  // nothing picked: nothing to say
        QCOMPARE(lines.size(), 0);
        pick(panel, "5", "3,00");
        showWeight(panel, weight(0));
        QCOMPARE(panel.confirmWeighing("abc"), Quantity::refusal("abc", QString()) + devices::kNotSold);
        // The refused attempt before this left the product picked, so a proper quantity sells it
        // without a new pick.
        QCOMPARE(panel.confirmWeighing("2"), QString());  // a typed quantity without weight
        QCOMPARE(lineOf(lines, 0).quantity, grams(2000));
    }

    // EKLE adds nothing while the display holds no positive weight, and
    // says why; a display without a weight never sells 1 kg.
    void weighingRefused_data()
    {
        QTest::addColumn<ScaleWeight>("net");
        QTest::addColumn<QString>("tare");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a line that is no frame") << kNoFrame << "" << "12" << devices::kWeightUnreadable;
        QTest::newRow("over the bound") << kOverRange << "" << "12" << devices::kWeightTooHeavy;
        QTest::newRow("negative") << weight(-15) << "" << "12" << devices::kNothingOnScale;
        // 200 g less a container of 250 g would be below zero, so the weighing is refused before
        // any line is made.
        QTest::newRow("tare not below") << weight(200) << "0,250" << "12" << devices::kTareNotBelowWeight;
        QTest::newRow("price of two commas")
            << weight(1500) << "" << "12,,5" << Money::refusal("12,,5", QString()) + devices::kNotSold;
        // An empty entry has its own text, while the price rows beside it use the reason Money
        // gives.
        QTest::newRow("price nothing") << weight(1500) << "" << "" << devices::kUnitPriceUnreadable;
        QTest::newRow("price of three decimals")
            << weight(1500) << "" << "12,555"
            << Money::refusal("12,555", QString()) + QStringLiteral("\nÜrün eklenmedi.");
    }

    void weighingRefused()
    {
        QFETCH(ScaleWeight, net);
        QFETCH(QString, tare);
        QFETCH(QString, price);
        QFETCH(QString, refusal);
        ScalePanel panel;
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        if (!tare.isEmpty())
            QVERIFY(panel.pressTare(tare).fixedTareTaken);
        showWeight(panel, net);
        panel.pressUnitPrice();
        // Clears the entry first, so the price consists of just the keys of the row and the row
        // without keys leaves it empty.
        panel.pressKey(devices::kClearKey, QString());
        for (const QChar key : price)
            panel.pressKey(QString(key), QString());
        QCOMPARE(panel.confirmWeighing(QString()), refusal);
        QCOMPARE(lines.size(), 0);
        QVERIFY(panel.freePrice());  // the entry stays for the cashier to mend
    }

    void keypadTypesTheQuantity()
    {
        ScalePanel panel;
        // The panel keeps no quantity text: it gets what the box holds, "1", and returns what the
        // box should show next, "13".
        QCOMPARE(panel.pressKey("3", "1"), QString("13"));
        QCOMPARE(panel.pressKey("C", "13"), QString());
    }

    void mixedModeAndStaffCode()
    {
        ScalePanel panel;
        QSignalSpy commands(&panel, &ScalePanel::commandRequested);
        QSignalSpy reads(&panel, &ScalePanel::replyReadRequested);
        // With a number typed the button makes a two-digit code, 5 becoming 05, and does not touch
        // the mode. With nothing typed it switches the mode and returns no code.
        QCOMPARE(panel.pressMixedMode("5"), std::optional<QString>("05"));
        QCOMPARE(panel.pressMixedMode("12"), std::optional<QString>("12"));
        QVERIFY(!panel.mixedMode());

        QCOMPARE(panel.pressMixedMode(QString()), std::nullopt);
        QVERIFY(panel.mixedMode());
        panel.lineAdded();  // tares in mixed mode
        QCOMPARE(reads.size(), 0);
        QCOMPARE(panel.pressMixedMode(QString()), std::nullopt);
        QVERIFY(!panel.mixedMode());
        panel.lineAdded();  // reads the scale otherwise
        QCOMPARE(reads.size(), 1);
        // Reading the scale is a separate signal, so the second lineAdded does not appear in this
        // list.
        QCOMPARE(commandsOf(commands), (QList<Command>{Command::MixedModeTare, Command::LeaveMixedMode}));

        panel.pressMixedMode(QString());
        // A new sale must not inherit mixed mode from the one before it.
        panel.resetForNewSale();
        QVERIFY(!panel.mixedMode());
    }

    void quickKeyPickAsksTheScale()
    {
        ScalePanel panel;
        QSignalSpy commands(&panel, &ScalePanel::commandRequested);
        // 150000 milligrams make a piece of 150 g. The final true marks the pick that notifies the
        // scale, in contrast to the pick helper.
        panel.pickForWeighing({"ELMA", "77", {std::nullopt, weighing::PieceWeight::fromMilligrams(150'000)}, true}, true);
        QCOMPARE(commandsOf(commands), QList<Command>{Command::ProductPicked});
        QVERIFY(panel.countMode());
        // Once the line is in the sale the panel goes back to weighing: count mode off, display 0
        // and unit price 0,00, without waiting for a new reading.
        panel.lineAdded();
        QVERIFY(!panel.countMode());
        QCOMPARE(panel.net(), weight(0));
        QCOMPARE(panel.unitPriceCaption(), QString("0,00"));
    }
};

// Supplies main with a Qt application around the test object. The include after it is needed
// because the Q_OBJECT class is defined in a source file, so its generated code has to be compiled
// here.
QTEST_MAIN(tst_scalepanel)
#include "tst_scalepanel.moc"
