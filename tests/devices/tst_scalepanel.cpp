#include "devices/scalemodels.h"
#include "devices/scalepanel.h"
#include "platform/codepage1254.h"

#include <QSignalSpy>
#include <QtTest>

using devices::ScalePanel;
using devices::ScaleSaleLine;
using devices::scale::Command;

Q_DECLARE_METATYPE(devices::ScaleSaleLine)
Q_DECLARE_METATYPE(devices::scale::Command)

namespace {

const QString kStable012 = QStringLiteral("ST N 012 01.250 0020.00 0025.00");

ScaleSaleLine lineOf(const QSignalSpy &spy, int index)
{
    return spy.at(index).first().value<ScaleSaleLine>();
}

QList<Command> commandsOf(const QSignalSpy &spy)
{
    QList<Command> commands;
    for (const QList<QVariant> &call : spy)
        commands << call.first().value<Command>();
    return commands;
}

void pick(ScalePanel &panel, const QString &code, const QString &price, bool countMode = false)
{
    panel.pickForWeighing({QStringLiteral("DOMATES"), code, price, countMode}, false);
}

}  // namespace

class tst_scalepanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<ScaleSaleLine>();
        qRegisterMetaType<Command>();
    }

    void stableReplyFillsTheBoxes()
    {
        ScalePanel panel;
        panel.takeReply(kStable012);
        const devices::ReplyBoxes &boxes = panel.replyBoxes();
        QCOMPARE(boxes.state, QString("ST"));
        QCOMPARE(boxes.plu, QString("012"));
        QCOMPARE(boxes.weight, QString("01,250"));
        QCOMPARE(boxes.tareFlag, QString("N"));
        QCOMPARE(boxes.unitPrice, QString("0020,00"));
        QCOMPARE(panel.net(), QString("01,250"));

        // Other texts leave the last reading.
        panel.takeReply(QStringLiteral("?? garbage"));
        QCOMPARE(panel.net(), QString("01,250"));
        QCOMPARE(boxes.state, QString("ST"));
    }

    void scaleSaleModeAddsOneLinePerStableWeighing()
    {
        ScalePanel panel;
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        panel.takeReply(kStable012);
        QCOMPARE(lines.size(), 0);  // not in scale-sale mode

        panel.toggleScaleSaleMode();
        panel.takeReply(QString());
        panel.takeReply(kStable012);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lineOf(lines, 0), (ScaleSaleLine{"12", "01,250", std::nullopt}));

        // The same reply next tick, the empty text the line add reads, and
        // the same reply again: nothing more.
        panel.lineAdded();
        panel.takeReply(kStable012);
        panel.takeReply(QString());
        panel.takeReply(kStable012);
        QCOMPARE(lines.size(), 1);

        // Another weight is another weighing.
        panel.takeReply(QStringLiteral("ST N 012 00.750 0020.00 0015.00"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lineOf(lines, 1).quantityText, QString("00,750"));
        // So is the same weight after the scale was emptied.
        panel.takeReply(devices::scale::kEmptyScaleReply);
        panel.takeReply(QStringLiteral("ST N 012 00.750 0020.00 0015.00"));
        QCOMPARE(lines.size(), 3);
    }

    void freeItemTakesTheScalesPrice()
    {
        ScalePanel panel;
        panel.toggleScaleSaleMode();
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        panel.takeReply(QStringLiteral("ST N 000 01.250 0020.00 0025.00"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lineOf(lines, 0), (ScaleSaleLine{"0", "01,250", Money::fromKurus(2000)}));
        // An empty scale adds nothing.
        panel.takeReply(devices::scale::kEmptyScaleReply);
        QCOMPARE(lines.size(), 1);
    }

    // What no scale sends as a weight: for every model, garbage, NUL bytes,
    // an overlong line, signs and exponents add no line and show nothing as
    // a weight (the display keeps what it showed, or is emptied).
    void garbageIsNoReading_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("reply");
        const QByteArray nul(1, '\0');
        // Model 0's replies by position; the others' read by markers.
        const QList<std::pair<const char *, QByteArray>> replyBoxes{
            {"garbage", "SZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ\r\n"},
            {"NUL bytes", QByteArray(40, '\0')},
            {"NUL inside the weight", "ST N 012 01" + nul + "250 0020.00 0025.00\r\n"},
            {"overlong line", "ST N 012 01.250 0020.00 0025.00" + QByteArray(5000, '9') + "\r\n"},
            {"two signs", "ST N 012 +-1.25 0020.00 0025.00\r\n"},
            {"sign inside", "ST N 012 01-250 0020.00 0025.00\r\n"},
            {"exponent", "ST N 7A9 -1.5e9 abc.de 0019.13\r\n"},
            {"exponent of the weight", "ST N 012 1.5e+3 0020.00 0025.00\r\n"},
            {"out of range", "ST N 012 99999. 0020.00 0025.00\r\n"},
        };
        const QList<std::pair<const char *, QByteArray>> others{
            {"garbage", "SZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ\r\n"},
            {"NUL bytes", QByteArray(40, '\0')},
            {"NUL inside the weight", "S 01" + nul + ".250kg        \r\n"},
            {"overlong line", QByteArray(5000, '9') + "\r\n"},
            {"two signs", "S --1.25--kg    \r\n"},
            {"sign inside", "S 01-250kg      \r\n"},
            {"exponent", "-1.5e9\r\n"},
            {"exponent after a marker", "S 1.5E3kg       \r\n"},
        };
        for (int model = 0; model < devices::scale::kModelCount; ++model) {
            for (const auto &[name, bytes] : model == devices::scale::kReplyBoxModel ? replyBoxes : others)
                QTest::addRow("model %d, %s", model, name) << model << bytes;
        }
    }

    void garbageIsNoReading()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, reply);
        const QString text = cp1254::decode(reply);
        if (devices::scale::readsReplyBoxes(model)) {
            ScalePanel panel;
            panel.toggleScaleSaleMode();
            QSignalSpy lines(&panel, &ScalePanel::lineRequested);
            panel.takeReply(text.trimmed());
            QCOMPARE(lines.size(), 0);
            QCOMPARE(panel.net(), devices::kZeroWeight);
            QCOMPARE(panel.replyBoxes().weight, QString());
            QCOMPARE(panel.replyBoxes().plu, QString());
            return;
        }
        const std::optional<QString> net = devices::scale::netFromFrame(model, text.trimmed());
        QVERIFY2(!net, qPrintable(net.value_or(QString())));
    }

    // A stable reply is taken only whole: three digits of product number,
    // a weight and a price that are numbers; no line without a weight.
    void replyBoxesOfModel0_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("weight");
        QTest::newRow("stable") << "ST N 012 01.250 0020.00 0025.00" << true << "01,250";
        QTest::newRow("moving") << "NT N 000 02.105 0000.00 0000.00" << true << "02,105";
        QTest::newRow("negative after a tare") << "ST N 000 -0.015 0000.00 0000.00" << true << "-0,015";
        QTest::newRow("two lines are no reply")
            << "ST N 012 01.250 0020.00 0025.00\r\nST N 012 00.750 0020.00 0015.00" << false << "";
        QTest::newRow("cut short") << "ST N 000 01.250 002" << false << "";
        QTest::newRow("cut short by one") << "ST N 000 01.250 0020.00 0025.0" << false << "";
        QTest::newRow("60 kg") << "ST N 000 60.000 0020.00 1200.00" << false << "";
        QTest::newRow("product number of letters") << "ST N ZZZ 01.250 0020.00 0025.00" << false << "";
        QTest::newRow("product number of two digits") << "ST N  12 01.250 0020.00 0025.00" << false << "";
        QTest::newRow("price no number") << "ST N 000 01.250 abc.de 0025.00" << false << "";
        QTest::newRow("longer than the layout") << "ST N 012 01.250 0020.00 0025.00 X" << false << "";
        QTest::newRow("another first letter") << "XT N 012 01.250 0020.00 0025.00" << false << "";
    }

    void replyBoxesOfModel0()
    {
        QFETCH(QString, reply);
        QFETCH(bool, read);
        QFETCH(QString, weight);
        const std::optional<devices::scale::ReplyBoxReading> reading = devices::scale::readReplyBoxes(reply);
        QCOMPARE(reading.has_value(), read);
        if (read)
            QCOMPARE(reading->weight, weight);
    }

    // At a slow line speed a poll may hold a reply cut short: it is no
    // reply, sells nothing, and the whole reply of the same weighing that
    // comes next makes the one line at the scale's price.
    void cutReplySellsNothing()
    {
        ScalePanel panel;
        panel.toggleScaleSaleMode();
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        for (const QString &cut : {QStringLiteral("ST N 000 01.250 002"), QStringLiteral("ST N 000 01.250 00")})
            panel.takeReply(cut);
        QCOMPARE(lines.size(), 0);
        QCOMPARE(panel.net(), devices::kZeroWeight);
        panel.takeReply(QStringLiteral("ST N 000 01.250 0020.00 0025.00"));
        panel.takeReply(QStringLiteral("ST N 000 01.250 0020.00 0025.00"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lineOf(lines, 0), (ScaleSaleLine{"0", "01,250", Money::fromKurus(2000)}));
    }

    void noLineWithoutAWeight()
    {
        ScalePanel panel;
        panel.toggleScaleSaleMode();
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        panel.takeReply(QStringLiteral("ST N 012 00.000 0020.00 0000.00"));
        panel.takeReply(QStringLiteral("ST N 012 -0.015 0020.00 0000.00"));
        QCOMPARE(lines.size(), 0);
        QCOMPARE(panel.net(), QString("-0,015"));
        // A free item without the scale's price sells at the product's own.
        panel.takeReply(QStringLiteral("ST N 000 00.500 0000.00 0000.00"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lineOf(lines, 0), (ScaleSaleLine{"0", "00,500", std::nullopt}));
    }

    void priceTotal_data()
    {
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<bool>("countMode");
        QTest::addColumn<QString>("total");
        QTest::newRow("weight times price") << "1,234" << "15,5" << false << "19,13";
        QTest::newRow("60 kg keeps the total") << "60,000" << "15,5" << false << "0,00";
        QTest::newRow("empty unit price keeps it") << "1,234" << "" << false << "0,00";
        QTest::newRow("cut to 7 characters") << "59,999" << "1234,5" << false << "74068,70";
        QTest::newRow("count of pieces") << "1,250" << "0,120" << true << "10";
        QTest::newRow("zero piece weight keeps it") << "1,250" << "0" << true << "0,00";
    }

    void priceTotal()
    {
        QFETCH(QString, net);
        QFETCH(QString, unitPrice);
        QFETCH(bool, countMode);
        QFETCH(QString, total);
        ScalePanel panel;
        pick(panel, "5", unitPrice, countMode);
        panel.takeNet(net);
        panel.finishPoll();
        QCOMPARE(panel.priceTotal(), total);
    }

    void negativeWeightZeroesTheScaleWhileTheSaleIsEmpty()
    {
        ScalePanel panel;
        QSignalSpy commands(&panel, &ScalePanel::commandRequested);
        panel.takeNet("-0,015");
        panel.finishPoll();
        panel.finishPoll();
        QCOMPARE(commandsOf(commands), (QList<Command>{Command::Zero, Command::Zero}));

        panel.setSaleTotalZero(false);
        panel.finishPoll();
        panel.setSaleTotalZero(true);
        panel.takeNet("0,000");
        panel.finishPoll();
        QCOMPARE(commands.size(), 2);
    }

    void fixedTareComesOffTheWeighing()
    {
        ScalePanel panel;
        QSignalSpy commands(&panel, &ScalePanel::commandRequested);
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        QVERIFY(panel.pressTare("0,250"));
        QCOMPARE(panel.fixedTare(), QString("0,250"));
        QCOMPARE(commands.size(), 0);  // nothing to the scale

        pick(panel, "8690001", "12,00");
        panel.takeNet("1,500");
        QCOMPARE(panel.confirmWeighing(QString()), QString());
        QCOMPARE(lineOf(lines, 0), (ScaleSaleLine{"8690001", "1,250", std::nullopt}));
        QCOMPARE(panel.fixedTare(), QString("0,000"));
        QCOMPARE(panel.weighedCode(), devices::kNothingWeighed);

        // Without a typed number the button tares the scale.
        QVERIFY(!panel.pressTare(QString()));
        QCOMPARE(commandsOf(commands), QList<Command>{Command::Tare});
    }

    void freeUnitPrice()
    {
        ScalePanel panel;
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        panel.takeNet("1,500");
        panel.pressUnitPrice();
        QVERIFY(panel.freePrice());
        QCOMPARE(panel.picture(), devices::PanelPicture::FreePrice);
        for (const QString key : {"1", "2", ",", "5"})
            QCOMPARE(panel.pressKey(key, "7"), QString("7"));  // the quantity box is left alone
        QCOMPARE(panel.unitPrice(), QString("12,5"));
        QCOMPARE(panel.priceTotal(), QString("18,750"));
        QCOMPARE(panel.confirmWeighing(QString()), QString());
        QCOMPARE(lineOf(lines, 0), (ScaleSaleLine{"0", "1,500", Money::fromKurus(1250)}));
        QVERIFY(!panel.freePrice());
    }

    void freeUnitPriceTakesTheFixedTareOffAndKeepsThePickedProduct()
    {
        ScalePanel panel;
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        QVERIFY(panel.pressTare("0,100"));
        pick(panel, "8690001", "9,90");
        panel.takeNet("1,500");
        panel.pressUnitPrice();
        panel.pressKey("8", QString());
        QCOMPARE(panel.confirmWeighing(QString()), QString());
        QCOMPARE(lineOf(lines, 0), (ScaleSaleLine{"8690001", "1,400", Money::fromKurus(800)}));
    }

    void confirmNeedsAProductAndAQuantity()
    {
        ScalePanel panel;
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        panel.takeNet("1,500");
        QCOMPARE(panel.confirmWeighing(QString()), QString());  // nothing picked: nothing to say
        QCOMPARE(lines.size(), 0);
        pick(panel, "5", "3,00");
        panel.takeNet(devices::kZeroWeight);
        QCOMPARE(panel.confirmWeighing("abc"), devices::kNothingOnScale);
        QCOMPARE(panel.confirmWeighing("2"), QString());  // a typed quantity without weight
        QCOMPARE(lineOf(lines, 0).quantityText, QString("2,000"));
    }

    // EKLE adds nothing while the weight is no positive number, and says
    // why; an unreadable display never sells 1 kg.
    void weighingRefused_data()
    {
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("tare");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("letters") << "AB,CDE" << "" << "12" << devices::kWeightUnreadable;
        QTest::newRow("all letters") << "AAAAAA" << "" << "12" << devices::kWeightUnreadable;
        QTest::newRow("exponent") << "-1,5e9" << "" << "12" << devices::kWeightUnreadable;
        QTest::newRow("empty display") << "" << "" << "12" << devices::kWeightUnreadable;
        QTest::newRow("negative") << "-0,015" << "" << "12" << devices::kNothingOnScale;
        QTest::newRow("more than a till scale weighs") << "60,000" << "" << "12" << devices::kWeightTooHeavy;
        QTest::newRow("the reader's old limit") << "9.999,999" << "" << "12" << devices::kWeightTooHeavy;
        QTest::newRow("tare not below") << "0,200" << "0,250" << "12" << devices::kTareNotBelowWeight;
        QTest::newRow("price of two commas") << "1,500" << "" << "12,,5" << devices::kUnitPriceUnreadable;
        QTest::newRow("price nothing") << "1,500" << "" << "" << devices::kUnitPriceUnreadable;
    }

    void weighingRefused()
    {
        QFETCH(QString, net);
        QFETCH(QString, tare);
        QFETCH(QString, price);
        QFETCH(QString, refusal);
        ScalePanel panel;
        QSignalSpy lines(&panel, &ScalePanel::lineRequested);
        if (!tare.isEmpty())
            QVERIFY(panel.pressTare(tare));
        panel.takeNet(net);
        panel.pressUnitPrice();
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
        QCOMPARE(panel.pressKey("3", "1"), QString("13"));
        QCOMPARE(panel.pressKey("C", "13"), QString());
    }

    void mixedModeAndStaffCode()
    {
        ScalePanel panel;
        QSignalSpy commands(&panel, &ScalePanel::commandRequested);
        QSignalSpy reads(&panel, &ScalePanel::replyReadRequested);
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
        QCOMPARE(commandsOf(commands), (QList<Command>{Command::MixedModeTare, Command::LeaveMixedMode}));

        panel.pressMixedMode(QString());
        panel.resetForNewSale();
        QVERIFY(!panel.mixedMode());
    }

    void quickKeyPickAsksTheScale()
    {
        ScalePanel panel;
        QSignalSpy commands(&panel, &ScalePanel::commandRequested);
        panel.pickForWeighing({"ELMA", "77", "0,150", true}, true);
        QCOMPARE(commandsOf(commands), QList<Command>{Command::ProductPicked});
        QVERIFY(panel.countMode());
        panel.lineAdded();
        QVERIFY(!panel.countMode());
        QCOMPARE(panel.net(), devices::kZeroWeight);
        QCOMPARE(panel.unitPrice(), devices::kZeroAmount);
    }
};

QTEST_MAIN(tst_scalepanel)
#include "tst_scalepanel.moc"
