// The device links at the sales screen, with the real devices port behind
// it: a scale and a pole display played on the services' pseudo-terminal
// pair, and the customer screen on a second monitor handed in by the test.
#include "checkout/checkoutfixture.h"
#include "core/ayarmodul.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "devices/mdlmonitors.h"
#include "devices/ptypair.h"
#include "devices/scalemodels.h"
#include "devices/scalepanel.h"
#include "devices/ui/monitorarka.h"
#include "devices/ui/tilldevices.h"
#include "products/productrecord.h"
#include "products/quickkeys.h"
#include "support/messagecatcher.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using checkoutfixture::addProduct;

namespace {

const QByteArray kWeightRequest = "W\r\n";
const QByteArray kTareBytes = QByteArray("KEY17") + char(0xAF) + "\r\n";

settings::Store &store()
{
    return settings::Store::instance();
}

// A whole model-0 reply: state, product number, weight and unit price, and
// the line end.
QByteArray reply(const char *state, const char *plu, const char *weight, const char *price)
{
    return QByteArray(state) + " N " + plu + ' ' + weight + ' ' + price + " 0000.00\r\n";
}

}  // namespace

class tst_tilldevices : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    std::unique_ptr<PtyPair> m_pty;
    devices::ui::TillDevices *m_devices = nullptr;

    // The real devices port in place of the fixture's fake, before the
    // screen is made; the scale on port 3 with the reply-box model.
    void useRealDevices()
    {
        auto devices = std::make_unique<devices::ui::TillDevices>();
        m_devices = devices.get();
        checkout::installDevices(std::move(devices));
        m_pty = std::make_unique<PtyPair>(folder().settingsFile());
    }

    void setUpScale(const QString &port)
    {
        QVERIFY(store().setText(settings::key::ScalePort, port));
        QVERIFY(store().setPosition(settings::key::ScaleModel, 0));
        QVERIFY(store().setText(settings::key::ScaleBaudRate, "9600"));
    }

    QString lampState()
    {
        const QString state = child<QFrame>("comdurumu")->property("durum").toString();
        return state == "acik" ? "green" : state == "sessiz" ? "red" : "grey";
    }

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        useRealDevices();
        DALVEX_REQUIRE_SERVICE(m_pty->isAvailable(), "pseudo-terminal pair (DALVEX_TEST_PTY_A/B)");
        QVERIFY(m_pty->openDevice());
        QVERIFY(addProduct({.barcode = "12", .name = "DANA KIYMA", .price1 = 20, .unit = products::kUnitKilogram}));
        QVERIFY(addProduct({.barcode = "0", .name = "SERBEST ÜRÜN"}));
    }

    void cleanup()
    {
        if (m_devices && m_devices->customerScreen())
            delete m_devices->customerScreen();
        tearDownSales();
        m_devices = nullptr;
        m_pty.reset();
        mdlMonitors::SetMonitorSource(nullptr);
    }

    // In scale-sale mode each stable weighing the scale reports becomes one
    // line; the scale's free item sells at the price the scale sent.
    void scaleSaleModeAddsOneLinePerWeighing()
    {
        setUpScale("3");
        QVERIFY(m_pty->connectPort(3));
        signIn("ALİ", "Personel");
        // Grey until the scale has answered.
        QCOMPARE(lampState(), QString("grey"));
        QVERIFY(m_pty->receiveIncluding(kWeightRequest));

        button("serbestsatis")->click();
        QCOMPARE(button("serbestsatis")->text(), QString("TERAZİ BİTİR"));
        // Garbage from the scale adds nothing.
        m_pty->send("SZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ\r\n");
        m_pty->send(reply("ST", "012", "01.250", "0020.00"));
        QTRY_COMPARE(sale().lineCount(), 1);
        QCOMPARE(lampState(), QString("green"));
        QCOMPARE(sale().line(0).barcode, QString("12"));
        QCOMPARE(sale().line(0).quantity.thousandths(), 1250);
        QCOMPARE(button("toplam")->text(), QString("25,00"));
        QCOMPARE(button("net")->text(), QString("0,000"));

        // The same weighing read again adds nothing. Two requests made after
        // it was sent mean that two polls have read since.
        m_pty->send(reply("ST", "012", "01.250", "0020.00"));
        m_pty->dropReceived();
        QVERIFY(m_pty->receiveIncluding(kWeightRequest));
        QVERIFY(m_pty->receiveIncluding(kWeightRequest));
        QCOMPARE(sale().lineCount(), 1);

        m_pty->send(reply("ST", "000", "00.500", "0012.00"));
        QTRY_COMPARE(sale().lineCount(), 2);
        QCOMPARE(sale().line(0).barcode, QString("0"));
        QCOMPARE(sale().line(0).unitPrice.kurus(), 1200);
        QCOMPARE(button("toplam")->text(), QString("31,00"));

        // Weighings of the free item at two prices stay two lines, merged
        // or not.
        QVERIFY(store().setText(settings::key::RepeatedCodeHandling, "TOPLAYARAK"));
        m_pty->send(reply("ST", "000", "00.800", "0020.00"));
        QTRY_COMPARE(sale().lineCount(), 3);
        m_pty->send(reply("ST", "000", "00.500", "0030.00"));
        QTRY_COMPARE(sale().lineCount(), 4);
        QCOMPARE(sale().line(0).unitPrice.kurus(), 3000);
        QCOMPARE(sale().line(1).unitPrice.kurus(), 2000);
        QCOMPARE(button("toplam")->text(), QString("62,00"));
    }

    // With the tare after each sale set, the till's start tares the scale
    // as soon as its port is open at sign-in.
    void startTaresTheScale()
    {
        setUpScale("3");
        ayarmodul::WriteSetting(settings::section::Ayar, settings::key::TareAfterSale, "EVET", folder().settingsFile());
        QVERIFY(m_pty->connectPort(3));
        signIn("ALİ", "Personel");
        QVERIFY(m_pty->receiveIncluding(kTareBytes));
    }

    // A weighed product's quick key puts it on the scale panel and sends the
    // model's weigh request; touching the picture then sells the weight.
    void weighedQuickKeyAsksTheScale_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("BASTER") << 10 << kWeightRequest;
        QTest::newRow("CAS GÖMMELİ") << 11 << QByteArray("$");
    }

    void weighedQuickKeyAsksTheScale()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, request);
        setUpScale("3");
        QVERIFY(store().setPosition(settings::key::ScaleModel, model));
        QVERIFY(m_pty->connectPort(3));
        QSqlDatabase database = connection::Db();
        QVERIFY(products::quickkeys::writeKey(database, 0, 1, {"12", "KIYMA", "boş", false}));
        signIn("ALİ", "Personel");
        m_pty->dropReceived();
        button("hizlitus1", 0)->click();
        QVERIFY(m_pty->receiveIncluding(request));
        QCOMPARE(sale().lineCount(), 0);
        QCOMPARE(child<QLabel>("satilanurun")->text(), QString("KIYMA"));

        child<QLineEdit>("adet")->setText("0,500");
        QTest::mouseClick(child<QLabel>("satilanresim"), Qt::LeftButton);
        QTRY_COMPARE(sale().lineCount(), 1);
        QCOMPARE(sale().line(0).barcode, QString("12"));
        QCOMPARE(sale().line(0).quantity.thousandths(), 500);
        QCOMPARE(sale().line(0).unitPrice.kurus(), 2000);
    }

    // A container weight typed before DARA is the fixed tare; touching the
    // picture of the picked product sells the weight less the tare. DARA
    // with nothing typed tares the scale itself.
    void confirmedWeighingLessTheFixedTare()
    {
        setUpScale("3");
        QVERIFY(m_pty->connectPort(3));
        signIn("ALİ", "Personel");

        child<QLineEdit>("adet")->setText("0,250");
        button("dara")->click();
        QCOMPARE(button("sabitdara")->text(), QString("0,250"));
        QVERIFY(child<QLineEdit>("adet")->text().isEmpty());

        screen().scalePanel().pickForWeighing({"DANA KIYMA", "12", {Money::fromKurus(2000), std::nullopt}}, false);
        QCOMPARE(child<QLabel>("satilanurun")->text(), QString("DANA KIYMA"));
        m_pty->send(reply("NT", "000", "01.500", "0000.00"));
        QTRY_COMPARE(button("net")->text(), QString("1,500"));
        QCOMPARE(button("terazitoplam")->text(), QString("30,00"));

        QTest::mouseClick(child<QLabel>("satilanresim"), Qt::LeftButton);
        QTRY_COMPARE(sale().lineCount(), 1);
        QCOMPARE(sale().line(0).quantity.thousandths(), 1250);
        QCOMPARE(sale().line(0).unitPrice.kurus(), 2000);
        QCOMPARE(button("sabitdara")->text(), QString("0,000"));
        QVERIFY(child<QLabel>("satilanurun")->text().isEmpty());

        button("dara")->click();
        QVERIFY(m_pty->receiveIncluding(kTareBytes));
    }

    // A streaming scale weighs 1,25 kg, then sends a frame over the bound or
    // a line that is no frame: the display says why at once, and touching
    // the picture of the picked product sells nothing and says so.
    void weightAfterALineWithoutOneIsNotSold_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("weighing");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("refusal");
        const QString over = weighing::kOverRangeCaption;
        const QString unreadable = weighing::kUnreadableCaption;
        const QByteArray model1 = "S 01.250kg      ";
        const QByteArray model2 = "NET.: 01.250 kg";
        const QByteArray model14 = "S,G, +01.250kg";
        QTest::newRow("1, 75,5 kg") << 1 << model1 << QByteArray("S 75.500kg      ") << over << devices::kWeightTooHeavy;
        QTest::newRow("1, two senders") << 1 << model1 << QByteArray("SS  0012..255000kkgg") << unreadable
                                        << devices::kWeightUnreadable;
        QTest::newRow("1, letters after the field") << 1 << model1 << QByteArray("S  0012.xyz      ") << unreadable
                                                    << devices::kWeightUnreadable;
        QTest::newRow("2, 75,5 kg") << 2 << model2 << QByteArray("NET.: 75.500 kg") << over << devices::kWeightTooHeavy;
        QTest::newRow("2, letters") << 2 << model2 << QByteArray("NET.: 12abcdefg") << unreadable
                                    << devices::kWeightUnreadable;
        QTest::newRow("14, 75,5 kg") << 14 << model14 << QByteArray("S,G, +75.500kg") << over
                                     << devices::kWeightTooHeavy;
        QTest::newRow("14, exponent") << 14 << model14 << QByteArray("S,G, +1.5e3kg") << unreadable
                                      << devices::kWeightUnreadable;
        QTest::newRow("14, 130 characters") << 14 << model14 << QByteArray(130, '1') << unreadable
                                            << devices::kWeightUnreadable;
    }

    void weightAfterALineWithoutOneIsNotSold()
    {
        QFETCH(int, model);
        QFETCH(QByteArray, weighing);
        QFETCH(QByteArray, line);
        QFETCH(QString, caption);
        QFETCH(QString, refusal);
        setUpScale("3");
        QVERIFY(store().setPosition(settings::key::ScaleModel, model));
        QVERIFY(m_pty->connectPort(3));
        signIn("ALİ", "Personel");
        screen().scalePanel().pickForWeighing({"DANA KIYMA", "12", {Money::fromKurus(2000), std::nullopt}}, false);
        // The scale was sending before the port opened; it sends each line
        // twice, more than the poll waits for.
        m_pty->send("\r\n" + weighing + "\r\n" + weighing + "\r\n");
        QTRY_COMPARE(button("net")->text(), QString("1,250"));
        QCOMPARE(button("terazitoplam")->text(), QString("25,00"));

        m_pty->send(line + "\r\n" + line + "\r\n");
        QTRY_COMPARE(button("net")->text(), caption);
        QCOMPARE(button("terazitoplam")->text(), QString("0,00"));
        testsupport::MessageCatcher messages;
        QTest::mouseClick(child<QLabel>("satilanresim"), Qt::LeftButton);
        QTRY_COMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.lastText(), refusal);
        QTest::qWait(50);
        QCOMPARE(sale().lineCount(), 0);

        // The next weighing sells as ever.
        m_pty->send(weighing + "\r\n" + weighing + "\r\n");
        QTRY_COMPARE(button("net")->text(), QString("1,250"));
        QTest::mouseClick(child<QLabel>("satilanresim"), Qt::LeftButton);
        QTRY_COMPARE(sale().lineCount(), 1);
        QCOMPARE(sale().line(0).quantity.thousandths(), 1250);
    }

    // Free unit price: with nothing picked, the price typed on the keypad
    // sells the free item at the weight on the scale.
    void freeUnitPriceFromTheKeypad()
    {
        setUpScale("3");
        QVERIFY(m_pty->connectPort(3));
        signIn("ALİ", "Personel");
        m_pty->send(reply("NT", "000", "02.000", "0000.00"));
        QTRY_COMPARE(button("net")->text(), QString("2,000"));

        button("birimfiyat")->click();
        // The keypad's keys by index: "1".."7" are 0..6, "," is 10, "0" 11, "C" 12, "8" 13, "9" 14.
        for (int index : {0, 1, 10, 4})
            button("tus", index)->click();
        QCOMPARE(button("birimfiyat")->text(), QString("12,5"));
        QVERIFY(child<QLineEdit>("adet")->text().isEmpty());
        // The picture that adds the line shows as a key.
        QVERIFY(!child<QLabel>("satilanresim")->pixmap().isNull());
        QTest::mouseClick(child<QLabel>("satilanresim"), Qt::LeftButton);
        QTRY_COMPARE(sale().lineCount(), 1);
        QCOMPARE(sale().line(0).barcode, QString("0"));
        QCOMPARE(sale().line(0).quantity.thousandths(), 2000);
        QCOMPARE(sale().line(0).unitPrice.kurus(), 1250);
    }

    // A scale port that does not open shows red with a message; once the
    // port is there it turns grey by itself, and green when the scale answers.
    void portLampFollowsThePort()
    {
        setUpScale("4");
        m_pty->disconnectPort(4);
        testsupport::MessageCatcher messages;
        signIn("ALİ", "Personel");
        QCOMPARE(lampState(), QString("red"));
        QTRY_VERIFY(!messages.messages.isEmpty());
        QVERIFY(messages.lastText().startsWith("Terazi bağlantısı kurulamadı"));

        QVERIFY(m_pty->connectPort(4));
        QTRY_COMPARE(lampState(), QString("grey"));
        m_pty->send(reply("ST", "000", "00.000", "0000.00"));
        QTRY_COMPARE(lampState(), QString("green"));
        m_pty->disconnectPort(4);
    }

    // Without a scale, the keys that talk to it say so; a container weight
    // typed before DARA is not taken either.
    void scaleKeysWithoutAScaleSaySo()
    {
        testsupport::MessageCatcher messages;
        signIn("ALİ", "Personel");
        QCOMPARE(lampState(), QString("grey"));
        button("sifirlama")->click();
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.lastText().startsWith("Terazi tanımlı değil"), qPrintable(messages.lastText()));
        child<QLineEdit>("adet")->setText("0,250");
        button("dara")->click();
        QCOMPARE(messages.messages.size(), 2);
        QVERIFY(messages.lastText().startsWith("Terazi tanımlı değil"));
        QCOMPARE(button("sabitdara")->text(), QString("0,000"));
    }

    // The pole display shows each product entered, then the change.
    void poleDisplayFollowsTheSale()
    {
        QVERIFY(store().setText(settings::key::PoleDisplayPort, "5"));
        QVERIFY(store().setText(settings::key::PoleDisplaySpeed, "9600,"));
        QVERIFY(store().setText(settings::key::PoleDisplayTextMode, "H"));
        QVERIFY(m_pty->connectPort(5));
        signIn("ALİ", "Personel");
        QVERIFY(m_pty->receiveIncluding(QByteArray("TESEKKUR EDERIZ").leftJustified(20)));

        QVERIFY(addProduct({.barcode = "869", .name = "ŞİŞE SU", .price1 = 2.5}));
        screen().AddSaleLine("869", Quantity::units(2));
        QCOMPARE(m_pty->receive(40),
                 QByteArray("SISE SU 2,5X2").leftJustified(20) + QByteArray("TOPLAM : 5,00").leftJustified(20));
    }

    // With exactly two monitors the customer screen fills the second one
    // and shows the sale; after the sale the slides come back.
    void customerScreenOnTheSecondMonitor()
    {
        const QRect second(1366, 0, 1024, 768);
        mdlMonitors::SetMonitorSource([second] {
            return QList<mdlMonitors::MonitorRecord>{{"A", {0, 0, 1366, 768}, true}, {"B", second, false}};
        });
        QVERIFY(store().setText(settings::key::SecondScreen, "GÖSTER"));
        signIn("ALİ", "Personel");
        QPointer<monitorarka> customer = m_devices->customerScreen();
        QVERIFY(customer);
        QVERIFY(customer->isVisible());
        QCOMPARE(customer->geometry(), second);

        QVERIFY(addProduct({.barcode = "869", .name = "ŞİŞE SU", .price1 = 2.5}));
        screen().AddSaleLine("869", Quantity::units(2));
        auto *grid = customer->findChild<QTableView *>("satisekrani1");
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->index(0, 2).data().toString(), QString("ŞİŞE SU"));
        QCOMPARE(customer->findChild<QAbstractButton *>("toplam")->text(), QString("5,00"));
        QVERIFY(!customer->showsSlides());
        QVERIFY(!customer->showsSaleEnd());

        // The end-of-sale picture where the sale was, until the slides return.
        sale().ResetSaleScreen();
        QVERIFY(grid->isHidden());
        QVERIFY(customer->showsSaleEnd());
        QCOMPARE(customer->findChild<QAbstractButton *>("toplam")->text(), QString("0,00"));
        QTRY_VERIFY(customer->showsSlides());
        QVERIFY(!customer->showsSaleEnd());

        // A second monitor unplugged: the screen closes itself.
        mdlMonitors::SetMonitorSource([] {
            return QList<mdlMonitors::MonitorRecord>{{"A", {0, 0, 1366, 768}, true}};
        });
        QTRY_VERIFY_WITH_TIMEOUT(!customer, 8000);
    }

    // Video chosen on a machine without GStreamer's plugins: the slides and
    // a word of why, never the player that would bring the program down.
    void videoWithoutMediaPluginsShowsTheSlides()
    {
        QTemporaryDir noPlugins;
        qputenv("GST_PLUGIN_SYSTEM_PATH_1_0", noPlugins.path().toUtf8());
        mdlMonitors::SetMonitorSource([] {
            return QList<mdlMonitors::MonitorRecord>{{"A", {0, 0, 1366, 768}, true}, {"B", {1366, 0, 1024, 768}, false}};
        });
        QVERIFY(store().setText(settings::key::SecondScreen, "GÖSTER"));
        ayarmodul::WriteSetting(settings::section::Ayar, settings::key::CustomerScreenMedia, "VİDEO",
                                folder().settingsFile());
        testsupport::MessageCatcher messages;
        signIn("ALİ", "Personel");
        qunsetenv("GST_PLUGIN_SYSTEM_PATH_1_0");
        QPointer<monitorarka> customer = m_devices->customerScreen();
        QVERIFY(customer);
        QVERIFY(customer->showsSlides());
        QVERIFY(!customer->playsVideo());
        QVERIFY(!customer->findChild<QWidget *>("video"));
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.lastText().startsWith("Müşteri ekranında video oynatılamıyor: GStreamer eklentileri kurulu değil"),
                 qPrintable(messages.lastText()));
    }
};

QTEST_MAIN(tst_tilldevices)
#include "tst_tilldevices.moc"
