/*
 * Checks the bytes sent to a customer pole display, first as pure text building and then through a
 * serial port. The data-driven tests compare the pole functions' output with expected bytes. The
 * port tests write the settings with useDisplay(), let a PoleDisplay send its delayed output and
 * read it at the other end of a pseudo-terminal pair. They share that pair, the settings store and
 * a temporary program folder, so each sets the port and mode it needs before showing anything.
 */
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "devices/poledisplay.h"
#include "ptypair.h"
#include "support/testsupport.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using devices::PoleDisplay;
namespace pole = devices::pole;

// Lets QTest carry Lines values in a data column and fetch them back.
Q_DECLARE_METATYPE(devices::pole::Lines)

namespace {

settings::Store &store()
{
    return settings::Store::instance();
}

// Amounts are given in hundredths: 1250 is 12,50.
Money lira(qint64 kurus)
{
    return Money::fromKurus(kurus);
}

// Fills one display line to 20 characters, so two lines make the 40 bytes the port tests read.
// Longer text is not cut here, so a line that is too long fails the comparison.
QByteArray padded(const QByteArray &text)
{
    return text.leftJustified(20, ' ');
}

}  // namespace

class tst_poledisplay : public QObject {
    Q_OBJECT

private:
    // Declared before m_pty, so it is destroyed after it: the pair is built on the settings file
    // inside this folder.
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
    std::unique_ptr<PtyPair> m_pty;

    // Sets all four values each time, because the store keeps what the previous test wrote. In
    // these tests kind "H" gives text output, while an empty kind with command set "2" gives the
    // numeric form.
    void useDisplay(const QString &port, const QString &kind, const QString &commandSet = QString())
    {
        store().setText(settings::key::PoleDisplayPort, port);
        store().setText(settings::key::PoleDisplaySpeed, "9600,");
        store().setText(settings::key::PoleDisplayTextMode, kind);
        store().setText(settings::key::PoleDisplayProtocol, commandSet);
    }

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        QVERIFY2(m_folder->isValid(), qPrintable(m_folder->error()));
        store().load();
        m_pty = std::make_unique<PtyPair>(m_folder->settingsFile());
    }

    void cleanup() { m_pty->closeDevice(); }

    void writerTexts_data()
    {
        QTest::addColumn<pole::Lines>("lines");
        QTest::addColumn<QByteArray>("bytes");
        // The first line is cut after 20 characters, in the middle of a word.
        QTest::newRow("greeting")
            << pole::greeting("DALVEX GIDA PAZARLAMA LTD", "AHMET YILMAZ")
            << padded("DALVEX GIDA PAZARLAM") + padded("AHMET YILMAZ");
        // Turkish letters become plain capitals and the name is cut to 14 characters to leave room
        // for the price. The price drops its trailing zero, 12,50 to 12,5, while the total keeps
        // two decimals. A quantity of 1 is not printed.
        QTest::newRow("one piece sold")
            << pole::lineAdded("Şekerli çöreğimsi ıhlamur", lira(1250), "1", lira(1250))
            << padded("SEKERLI COREGI 12,5") + padded("TOPLAM : 12,50");
        // A quantity other than 1 follows the price after an X: 19,90 and 1,250 give 19,9X1,250.
        QTest::newRow("weighed line")
            << pole::lineAdded("domates", lira(1990), "1,250", lira(123456))
            << padded("DOMATES 19,9X1,250") + padded("TOPLAM : 1.234,56");
        QTest::newRow("picker") << pole::pickedProduct("Süt", lira(3000), lira(3000))
                                << padded("SUT 30") + padded("TOPLAM  : 30,00");
        QTest::newRow("change") << pole::change(lira(1250), lira(750))
                                << padded("TOPLAM : 12,50") + padded("PARA USTU: 7,50");
        QTest::newRow("thanks") << pole::thanks("DALVEX") << padded("DALVEX") + padded("TESEKKUR EDERIZ");
        // Here Ç is kept as the single byte C7 instead of becoming C. The literal is split because
        // the A would otherwise be read as part of the hex escape.
        QTest::newRow("price check") << pole::priceCheck("ÇAY", lira(4550))
                                     << padded("FiYAT GOR \xC7" "AY") + padded(" **** 45,50 **** ");
        // Each control character becomes one space, so the CR and LF leave two. An ESC in a
        // product or company name therefore can't reach the display as a command.
        QTest::newRow("control characters in a name")
            << pole::greeting("A\x1B" "B\r\nC", "D\tE") << padded("A B  C") + padded("D E");
    }

    void writerTexts()
    {
        QFETCH(pole::Lines, lines);
        QFETCH(QByteArray, bytes);
        QCOMPARE(pole::textBytes(lines), bytes);
    }

    void numericDisplay_data()
    {
        QTest::addColumn<qint64>("kurus");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("escape set, decimal point") << qint64(750) << true << QByteArray("\x1BQA7.50\r");
        QTest::newRow("escape set, hundreds") << qint64(12345) << true << QByteArray("\x1BQA123.45\r");
        // The fixed form is nine characters wide. 1.234,50 takes eight and gets one space; 12.50
        // takes five and gets four.
        QTest::newRow("fixed width keeps the Turkish form") << qint64(123450) << false << QByteArray("1.234,50 ");
        QTest::newRow("fixed width, small") << qint64(1250) << false << QByteArray("12.50    ");
    }

    void numericDisplay()
    {
        QFETCH(qint64, kurus);
        QFETCH(bool, escape);
        QFETCH(QByteArray, bytes);
        QCOMPARE(pole::numericBytes(lira(kurus), escape), bytes);
    }

    void lastWriterBeforeTheOutputWins()
    {
        DALVEX_REQUIRE_SERVICE(m_pty->isAvailable(), "pseudo-terminal pair (DALVEX_TEST_PTY_A/B)");
        QVERIFY(m_pty->connectPort(1));
        QVERIFY(m_pty->openDevice());
        useDisplay("1", "H");
        PoleDisplay display;
        // Both calls fall within the delay, so the greeting is replaced before it is sent and the
        // first 40 bytes received are already the change text.
        display.show(pole::greeting("DALVEX", "AHMET"), pole::kDelayMs);
        display.show(pole::change(lira(1250), lira(750)), pole::kDelayMs);
        QCOMPARE(m_pty->receive(40), pole::textBytes(pole::change(lira(1250), lira(750))));
        QVERIFY(display.isOpen());

        // A line removed changes only the second line.
        display.showSecondLine(pole::totalLine(lira(500)), pole::kLineChangeDelayMs);
        // The first line still comes from the change text, and both lines are sent again although
        // only the second is new.
        QCOMPARE(m_pty->receive(40), padded("TOPLAM : 12,50") + padded("TOPLAM : 5,00"));
    }

    void numericDisplayShowsTheSaleTotal()
    {
        DALVEX_REQUIRE_SERVICE(m_pty->isAvailable(), "pseudo-terminal pair (DALVEX_TEST_PTY_A/B)");
        QVERIFY(m_pty->connectPort(1));
        QVERIFY(m_pty->openDevice());
        useDisplay("1", "", "2");
        PoleDisplay display;
        // The numeric display asks this source for its amount. 7.50 gives ESC, Q, A, four
        // characters and CR, the 8 bytes read below.
        display.setTotalSource([] { return lira(750); });
        // The price checker's lines do not matter here: the total does.
        display.show(pole::priceCheck("ÇAY", lira(4550)), pole::kDelayMs);
        QCOMPARE(m_pty->receive(8), QByteArray("\x1BQA7.50\r"));
    }

    void portThatDidNotOpenIsTriedAgain()
    {
        DALVEX_REQUIRE_SERVICE(m_pty->isAvailable(), "pseudo-terminal pair (DALVEX_TEST_PTY_A/B)");
        m_pty->disconnectPort(3);
        QVERIFY(m_pty->openDevice());
        useDisplay("3", "H");
        PoleDisplay display;
        QSignalSpy failures(&display, &PoleDisplay::failed);
        display.show(pole::thanks("DALVEX"), pole::kDelayMs);
        // The port is opened after the delay, not inside show(), so the failure has to be waited
        // for.
        QVERIFY(failures.wait(5000));
        QVERIFY(!display.isOpen());

        QVERIFY(m_pty->connectPort(3));
        // The same object tries the port again on the next show(). The failure count stays at 1,
        // so the second attempt reported nothing.
        display.show(pole::thanks("DALVEX"), pole::kDelayMs);
        QCOMPARE(m_pty->receive(40), pole::textBytes(pole::thanks("DALVEX")));
        QVERIFY(display.isOpen());
        QCOMPARE(failures.size(), 1);
    }

    void noDisplayNoOutput()
    {
        // With KAPALI as the port no display counts as configured, and show() must neither open a
        // port nor report a failure.
        useDisplay("KAPALI", "H");
        QVERIFY(!PoleDisplay::isConfigured());
        PoleDisplay display;
        QSignalSpy failures(&display, &PoleDisplay::failed);
        display.show(pole::thanks("DALVEX"), 0);
        QCOMPARE(failures.size(), 0);
        QVERIFY(!display.isOpen());
    }
};

QTEST_MAIN(tst_poledisplay)
#include "tst_poledisplay.moc"
