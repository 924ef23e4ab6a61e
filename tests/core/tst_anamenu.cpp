/*
 * Drives the menu window through its numbered buttons, with a fresh temporary program folder and a
 * fresh menu for each test. A test writes the settings it needs, signs a user in with chosen
 * permission flags, shows the menu and then clicks. What follows is read from the enabled state of
 * the buttons, from the message boxes caught, from the signal that asks for the program's end, or
 * from a log written by a started script.
 */
#include "core/ayarmodul.h"
#include "core/currentuser.h"
#include "core/glossy/candybutton.h"
#include "core/settingskeys.h"
#include "core/ui/anamenu.h"
#include "core/ui/screenfit.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using Flags = std::array<bool, 10>;

Flags allGranted()
{
    Flags flags;
    flags.fill(true);
    return flags;
}

// Permissions are numbered from 1 and the array from 0: without({4}) clears flags[3]. A number
// outside 1 to 10 would write past the array.
Flags without(std::initializer_list<int> permissions)
{
    Flags flags = allGranted();
    for (int permission : permissions)
        flags[permission - 1] = false;
    return flags;
}

}  // namespace

class tst_anamenu : public QObject {
    Q_OBJECT

private:
    // Declared before the menu, so that on destruction the menu goes first and its folder outlives
    // it.
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
    std::unique_ptr<anamenu> m_menu;

    // Gives the numbers in ascending order. QList compares by position, so the expected lists have
    // to be ascending as well.
    QList<int> disabledButtons() const
    {
        QList<int> disabled;
        for (int number = 1; number <= 30; ++number) {
            if (!m_menu->vkCommand(number)->isEnabled())
                disabled << number;
        }
        return disabled;
    }

    void showFor(const Flags &flags)
    {
        signin::User user;
        user.flags = flags;
        // The user is signed in before show(), so the menu comes up with these flags already in
        // force. A second call on the same menu has to bring the buttons up to date with the new
        // user.
        signin::currentUser().signIn(user);
        m_menu->show();
        m_menu->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_menu.get()));
    }

    void setFileSetting(const QString &key, const QString &value)
    {
        ayarmodul::WriteSetting(settings::section::Ayar, key, value, m_folder->settingsFile());
    }

private slots:
    // The folder is made first, so that the menu is built with the temporary program folder in
    // place.
    void init()
    {
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        QVERIFY2(m_folder->isValid(), qPrintable(m_folder->error()));
        m_menu = std::make_unique<anamenu>();
    }

    void cleanup()
    {
        m_menu.reset();
        // The opener is registered outside the menu object and would outlive it. Without this
        // reset, the test that expects "not ready" from button 8 would depend on which tests ran
        // before it.
        mainmenu::setOpener(QStringLiteral("vkCommand8"), {});
        m_folder.reset();
    }

    void captionsOfTheButtons()
    {
        QCOMPARE(m_menu->vkCommand(1)->text(), QStringLiteral("ÜRÜN TANITIM"));
        QCOMPARE(m_menu->vkCommand(17)->text(), QStringLiteral("KASA ÖZET"));
        // The comparison is exact, including the two spaces in this caption.
        QCOMPARE(m_menu->vkCommand(22)->text(), QStringLiteral("BANKA  KARTI"));
        QCOMPARE(m_menu->vkCommand(30)->text(), QStringLiteral("GÜN SONU KASA RAPORU"));
    }

    // Every caption whole on a small and a wide display.
    void fitsTheScreen_data()
    {
        testsupport::addScreenSizeRows();
    }

    void fitsTheScreen()
    {
        QFETCH(QSize, size);
        // The size is set before a new menu replaces the one from init(), so that both the
        // building and the filling of the screen see it.
        screenfit::setAvailableSize(size);
        m_menu = std::make_unique<anamenu>();
        screenfit::fillScreen(m_menu.get());  // as the sales screen's "MENÜ" shows it
        const QStringList unfitted = testsupport::unfittedControls(m_menu.get(), size);
        // Reset before the check, because a failing QVERIFY2 returns at once and would leave the
        // pretended size to the tests that follow.
        screenfit::setAvailableSize({});
        QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join(QLatin1Char('\n'))));
    }

    void permissionsDisableTheirButtons_data()
    {
        QTest::addColumn<Flags>("flags");
        QTest::addColumn<QList<int>>("disabled");
        QTest::newRow("all granted") << allGranted() << QList<int>{};
        // This is the union of the single rows below: 1 + 1 + 3 + 5 + 3 + 1 + 1 = 15 buttons, none
        // of them in two rows. A button that gets a permission has to be added both here and in
        // its own row.
        QTest::newRow("none granted") << without({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
                                      << QList<int>{1, 2, 3, 6, 7, 8, 13, 17, 19, 21, 22, 23, 24, 25, 26};
        QTest::newRow("1 chart summary") << without({1}) << QList<int>{17};
        QTest::newRow("2 reports") << without({2}) << QList<int>{6};
        QTest::newRow("3 analyses") << without({3}) << QList<int>{23, 24, 25};
        // The staff screen shows salaries and books payroll: a money button too.
        QTest::newRow("4 cash books and staff") << without({4}) << QList<int>{3, 8, 21, 22, 26};
        QTest::newRow("5 to 7 gate the sales screen") << without({5, 6, 7}) << QList<int>{};
        // The purchase invoice changes prices and stock: a product button too.
        QTest::newRow("8 products") << without({8}) << QList<int>{1, 7, 19};
        QTest::newRow("9 users") << without({9}) << QList<int>{2};
        QTest::newRow("10 past sales") << without({10}) << QList<int>{13};
    }
    void permissionsDisableTheirButtons()
    {
        QFETCH(Flags, flags);
        QFETCH(QList<int>, disabled);
        showFor(flags);
        QCOMPARE(disabledButtons(), disabled);
    }

    void aLaterUserWithMoreRightsFindsTheButtonsEnabled()
    {
        // Permissions 5 to 7 stay granted here, yet all 15 buttons are disabled, since those three
        // gate no button of this menu.
        showFor(without({1, 2, 3, 4, 8, 9, 10}));
        QCOMPARE(disabledButtons().size(), 15);
        m_menu->hide();
        showFor(allGranted());
        QCOMPARE(disabledButtons(), QList<int>{});
    }

    void aButtonOpensItsRegisteredScreenOrSaysItIsNotReady()
    {
        showFor(allGranted());
        testsupport::MessageCatcher catcher;
        m_menu->vkCommand(8)->click();
        QTRY_COMPARE(catcher.lastText(), QStringLiteral("Bu ekran henüz hazır değil."));

        int opened = 0;
        mainmenu::setOpener(QStringLiteral("vkCommand8"), [&opened] { ++opened; });
        m_menu->vkCommand(8)->click();
        // Checked straight after the click without waiting, so the opener has to run within
        // click(). The message count below stays at 1, which shows that the second click raised no
        // further box.
        QCOMPARE(opened, 1);
        QCOMPARE(catcher.messages.size(), 1);
    }

    // A key whose program or page is not set up says what did not open and
    // the setting that names it; the menu stays.
    void aKeyWithoutItsProgramOrPageSaysWhichSetting_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The expected text has two parts: a first line telling what did not open, then the
        // reason.
        QTest::addColumn<QString>("said");
        const QString support = QStringLiteral("Destek programı açılamadı.\n");
        const QString pocket = QStringLiteral("Kasa cepte aktarım programı açılamadı.\n");
        const QString web = QStringLiteral("Web satışlar ve yedekler sayfası açılamadı.\n");
        QTest::newRow("DESTEK PROGRAMI, not set")
            << 20 << settings::key::SupportProgram << QString()
            << support + QStringLiteral("Programın yolu ayarlanmamış (ayar: destekprogrami).");
        QTest::newRow("KASA CEPTE, not set")
            << 28 << settings::key::TransferProgram << QString()
            << pocket + QStringLiteral("Programın yolu ayarlanmamış (ayar: transferprogrami).");
        // Here the setting is filled, so the reason names the path that was not found instead of
        // the setting.
        QTest::newRow("KASA CEPTE, no such file")
            << 28 << settings::key::TransferProgram << QStringLiteral("/yok/aktarim")
            << pocket + QStringLiteral("Program bulunamadı: /yok/aktarim");
        QTest::newRow("WEB SATIŞLAR VE YEDEKLERİM, not set")
            << 29 << settings::key::WebSalesPage << QString()
            << web + QStringLiteral("Sayfanın adresi ayarlanmamış (ayar: websatissayfasi).");
        // A full address with the wrong scheme is refused, and the message repeats it after the
        // name of the setting.
        QTest::newRow("WEB SATIŞLAR VE YEDEKLERİM, not https")
            << 29 << settings::key::WebSalesPage << QStringLiteral("http://ornek.com")
            << web + QStringLiteral("Sayfanın adresi https:// ile başlayan tam bir adres olmalı (ayar: websatissayfasi): "
                                    "http://ornek.com");
    }

    void aKeyWithoutItsProgramOrPageSaysWhichSetting()
    {
        QFETCH(int, button);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, said);
        setFileSetting(key, value);
        showFor(allGranted());
        testsupport::MessageCatcher catcher;
        m_menu->vkCommand(button)->click();
        // Compared without waiting: the box has to be raised and answered before click() returns.
        QCOMPARE(catcher.lastText(), said);
        QVERIFY(m_menu->isVisible());
    }

    void endingTheProgram_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("transferInUse");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QString>("started");
        QTest::newRow("no") << QMessageBox::No << "1" << false << "";
        // With "1" a Yes also starts the transfer program, whose script logs "kapan"; with "2" the
        // program ends and nothing is started. A No neither ends nor starts anything.
        QTest::newRow("yes, transfer in use") << QMessageBox::Yes << "1" << true << "kapan\n";
        QTest::newRow("yes, no transfer") << QMessageBox::Yes << "2" << true << "";
    }
    void endingTheProgram()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QString, transferInUse);
        QFETCH(bool, ends);
        QFETCH(QString, started);
        const QString log = m_folder->filePath(QStringLiteral("started.log"));
        // A logging script stands in as the transfer program, so the test can see whether it was
        // started and with what argument.
        setFileSetting(settings::key::TransferProgram,
                       testsupport::writeArgumentLogger(m_folder->filePath(QStringLiteral("transfer.sh")), log));
        setFileSetting(settings::key::PocketTillTransfer, transferInUse);
        showFor(allGranted());
        QSignalSpy endRequests(m_menu.get(), &anamenu::programEndRequested);
        testsupport::MessageCatcher catcher;
        // Queued before the click, because the box is answered while click() is still running.
        // Left to the default, the "no" row would be answered with Yes.
        catcher.queueAnswers({answer});
        m_menu->vkCommand(18)->click();
        // value(0) yields an empty Message if no box appeared, so the comparison fails instead of
        // reading past the list.
        QCOMPARE(catcher.messages.value(0).title, QStringLiteral("Program kapatma"));
        QCOMPARE(endRequests.size(), ends ? 1 : 0);
        // The script runs as a process of its own and may write its log after click() has
        // returned, hence the retry.
        QTRY_COMPARE(testsupport::readTextFile(log), started);
    }

    void screenshot()
    {
        DALVEX_SCREENSHOT_TEST();
        m_menu->resize(1280, 800);
        // Permission 10 is withheld so that the picture also shows a disabled button, number 13.
        showFor(without({10}));
        QVERIFY(testsupport::saveScreenshot(m_menu.get(), QStringLiteral("anamenu")));
    }
};

QTEST_MAIN(tst_anamenu)
#include "tst_anamenu.moc"
