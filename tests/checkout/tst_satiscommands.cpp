/*
 * Checks the till screen's commands outside the sale itself: leaving the program, changing the
 * window size, opening past sales and showing the shortcut help. Each test clicks a control on the
 * fixture's screen and looks at the messages caught, the signal sent or the window that results.
 * Settings go to a file in the fixture's own folder, and the transfer program is replaced by a
 * script whose log shows what it was started with. The screen and its settings are set up and torn
 * down around each test, while message catchers live inside the tests that need them.
 */
#include "checkoutfixture.h"
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/settingskeys.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

class tst_satiscommands : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    // Writes to the settings file in the fixture's folder, under the Ayar section, so a test must
    // call it before the click whose handling depends on the value.
    void setFileSetting(const QString &key, const QString &value)
    {
        ayarmodul::WriteSetting(settings::section::Ayar, key, value, folder().settingsFile());
    }

    // A stand-in transfer program that appends its arguments to a log.
    QString logOfTransferProgram()
    {
        const QString log = folder().filePath(QStringLiteral("started.log"));
        // The setting receives the path of the script just written, so the screen starts the
        // script in place of a real program. The log path is handed back for the test to read.
        setFileSetting(settings::key::TransferProgram,
                       testsupport::writeArgumentLogger(folder().filePath(QStringLiteral("transfer.sh")), log));
        return log;
    }

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        screen().show();
    }

    void cleanup() { tearDownSales(); }

    // Each row gives the button, the answer, whether transfer is in use, the expected title and
    // text joined by a bar, whether the program is to end, and the expected log. The two buttons
    // ask with different titles, and one text has trailing spaces that count in the comparison.
    void exits_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("transferInUse");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QString>("started");
        const QString exitQuestion = "Program kapatma|PROGRAMI KAPATMAK İSTEDİĞİNİZE EMİNMİSİNİZ  ?";
        const QString closeQuestion = "Program kapatılsınmı|PROGRAMI KAPATMAK İSTEDİĞİNİZE EMİNMİSİNİZ  ?  ";
        QTest::newRow("ÇIKIŞ no") << "kullanicidegis" << QMessageBox::No << "1" << exitQuestion << false << "";
        // The script must run with the argument "kapan" only when the answer is Yes and transfer
        // is "1"; the other rows each miss one of these and expect an empty log.
        QTest::newRow("ÇIKIŞ yes, transfer") << "kullanicidegis" << QMessageBox::Yes << "1" << exitQuestion << true
                                             << "kapan\n";
        QTest::newRow("X yes, no transfer") << "cikma" << QMessageBox::Yes << "0" << closeQuestion << true << "";
        QTest::newRow("X no") << "cikma" << QMessageBox::No << "1" << closeQuestion << false << "";
    }
    void exits()
    {
        QFETCH(QString, control);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QString, transferInUse);
        QFETCH(QString, question);
        QFETCH(bool, ends);
        QFETCH(QString, started);
        const QString log = logOfTransferProgram();
        setFileSetting(settings::key::PocketTillTransfer, transferInUse);
        // The spy sees the request to end without the test program having to quit: one signal
        // after Yes, none after No.
        QSignalSpy endRequests(&screen(), &satis::programEndRequested);
        testsupport::MessageCatcher catcher;
        catcher.queueAnswers({answer});
        button(control)->click();
        QCOMPARE(catcher.messages.size(), 1);
        QCOMPARE(catcher.messages[0].title + QLatin1Char('|') + catcher.messages[0].text, question);
        QCOMPARE(endRequests.size(), ends ? 1 : 0);
        // Retried because the script runs as a separate process and may write its log after the
        // click has returned.
        QTRY_COMPARE(testsupport::readTextFile(log), started);
    }

    void windowSizeToggles()
    {
        CandyButton *size = button(QStringLiteral("ufalt"));
        size->click();
        // The caption names what the next click will do, so it reads BÜYÜT while the window is
        // small and framed, and UFALT once it is frameless and maximized again.
        QCOMPARE(size->text(), QStringLiteral("BÜYÜT"));
        QVERIFY(!(screen().windowFlags() & Qt::FramelessWindowHint));
        size->click();
        QCOMPARE(size->text(), QStringLiteral("UFALT"));
        QVERIFY(screen().windowFlags() & Qt::FramelessWindowHint);
        QTRY_VERIFY(screen().isMaximized());
    }

    void userNameOpensPastSalesOnlyWithPermission10()
    {
        QLineEdit *user = child<QLineEdit>(QStringLiteral("kullanici"));
        testsupport::MessageCatcher catcher;
        // Nine permissions without number 10 must open nothing and also show no message; adding 10
        // is the sole difference in the second sign-in.
        testsupport::signInUser({1, 2, 3, 4, 5, 6, 7, 8, 9});
        QTest::mouseClick(user, Qt::LeftButton);
        QVERIFY(catcher.messages.isEmpty());
        testsupport::signInUser({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        QTest::mouseClick(user, Qt::LeftButton);
        // A lookup rather than a stored pointer, so the retries see the window both appear and go
        // away.
        const auto pastSales = [] { return testsupport::shownWindow(QStringLiteral("satisduzenleme")); };
        QTRY_VERIFY(pastSales());
        QVERIFY(catcher.messages.isEmpty());
        // A change of user closes it.
        testsupport::signInUser();
        QTRY_VERIFY(!pastSales());
    }

    void scrollingTextShowsTheShortcuts()
    {
        testsupport::MessageCatcher catcher;
        QTest::mouseClick(child<QLineEdit>(QStringLiteral("kayanyazitext")), Qt::LeftButton);
        // The help comes as two message boxes in a row, so both must have been caught before their
        // texts are read.
        QTRY_COMPARE(catcher.messages.size(), 2);
        QVERIFY(catcher.messages[0].text.startsWith(QStringLiteral("KISA YOL TUŞLARI \n F1 Nakit \n F2 Pos ")));
        QVERIFY(catcher.messages[1].text.endsWith(QStringLiteral("KASA RAPORUNU GÖREBİLRSİNİZ")));
    }

    // The help names what F4 and F10 do now: the account tab, or 10 % off
    // while the account button reads "İND."; the cash report.
    void shortcutHelpFollowsTheKeys()
    {
        CandyButton *account = button(QStringLiteral("satisturu1"), 2);
        for (const auto &[caption, f4] : {std::pair{QStringLiteral("CARİ"), QStringLiteral(" F4 Cari ")},
                                          std::pair{QStringLiteral("İND."), QStringLiteral(" F4 %10 İndirim ")}}) {
            // The caption is set directly, as the help text is expected to follow what the button
            // reads at the moment of the click.
            account->setText(caption);
            // A new catcher for each caption, so the count starts from zero and the first message
            // belongs to this round.
            testsupport::MessageCatcher catcher;
            QTest::mouseClick(child<QLineEdit>(QStringLiteral("kayanyazitext")), Qt::LeftButton);
            QTRY_COMPARE(catcher.messages.size(), 2);
            const QStringList lines = catcher.messages[0].text.split(QLatin1Char('\n'));
            // Matches a whole line, spaces included, so " F4 Cari " is not satisfied by a longer
            // line that merely contains it.
            QVERIFY2(lines.contains(f4), qPrintable(catcher.messages[0].text));
            QVERIFY(lines.contains(QStringLiteral(" F10 Kasa Raporu  ")));
            QVERIFY(!catcher.messages[0].text.contains(QStringLiteral("F11")));
        }
    }
};

QTEST_MAIN(tst_satiscommands)
#include "tst_satiscommands.moc"
