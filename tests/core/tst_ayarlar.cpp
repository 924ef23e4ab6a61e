/*
 * Tests the settings screen against two places that hold its values: the store in memory, which
 * follows the controls at once, and the settings file, which the save key and some keys of a
 * code-protected panel write. Each test starts with a fresh program folder, a loaded store, a
 * signed-in manager and a shown screen. Tests then type or click, and compare settings::value()
 * for the store with fileValue() for the file. A hook counts the requests to end the program, so
 * the test run itself goes on.
 */
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/settingsstore.h"
#include "core/ui/ayarlar.h"
#include "core/ui/managerpanelframe.h"
#include "core/ui/screenfit.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace key = settings::key;
namespace section = settings::section;

namespace {
// Letter case counts: wrongCodeEndsTheProgram enters the same characters with capital letters and
// is refused.
const QString kAccessCode = QStringLiteral("802846kq");
}  // namespace

class tst_ayarlar : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
    std::unique_ptr<ayarlar> m_screen;
    // Counts calls of the quit hook. One test object serves all the tests, so init() has to set it
    // back to 0.
    int m_quits = 0;

    // Reads the file directly, past the store, so a test can tell a saved value from one that was
    // merely edited. The tests take an empty result to mean that nothing was written.
    static QString fileValue(const QString &section, const QString &name)
    {
        return ayarmodul::ReadSetting(section, name, ayarmodul::SettingsFile());
    }

    // Gives null for a control that is not a combo box. The callers use the result unchecked, so
    // they must name a setting that is shown as a list.
    QComboBox *list(const QString &name) const { return qobject_cast<QComboBox *>(m_screen->control(name)); }

    // Opens the panel with F3 from the business name box and fills in the code. Nothing is judged
    // yet: the code is checked when a key of the panel is clicked, so a test can set up its
    // MessageCatcher after this call.
    void openPanelWithCode(const QString &code)
    {
        m_screen->firmaadi->setFocus();
        QTest::keyClick(m_screen->firmaadi, Qt::Key_F3);
        QVERIFY(m_screen->Frame1->isVisible());
        m_screen->Frame1->sif->setText(code);
    }

private slots:
    void init()
    {
        connection::CloseDatabase();
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        QVERIFY2(m_folder->isValid(), qPrintable(m_folder->error()));
        // Loaded after the new folder is in place and before the screen is built, so that the
        // controls start from this folder's settings and not from values left by the previous
        // test.
        settings::Store::instance().load();
        testsupport::signInUser({}, signin::Role::Manager);
        m_quits = 0;
        m_screen = std::make_unique<ayarlar>();
        // Set before any key can be clicked. Saving, a wrong code and some panel keys ask for the
        // program's end, which here must only be counted.
        m_screen->setQuitHook([this] { ++m_quits; });
        m_screen->resize(1280, 720);
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }

    void cleanup()
    {
        // The screen goes first, because a live screen reacts to the sign-out by closing its
        // panel.
        m_screen.reset();
        signin::currentUser().signOut();
        connection::CloseDatabase();
    }

    // Signing out forgets the unlocked panel; with nobody signed in its keys
    // and the save refuse and change nothing.
    void theManagerSignedInNowActs()
    {
        openPanelWithCode(kAccessCode);
        signin::currentUser().signOut();
        QVERIFY(!m_screen->Frame1->isVisible());
        QVERIFY(m_screen->Frame1->sif->text().isEmpty());

        testsupport::MessageCatcher catcher;
        // The right code is entered again, so the refusal can come from nothing but the missing
        // sign-in. QTest delivers the click to the button although the panel is hidden, which puts
        // the key's own check to the test.
        m_screen->Frame1->sif->setText(kAccessCode);
        QTest::mouseClick(m_screen->Frame1->Command26, Qt::LeftButton);
        QCOMPARE(catcher.lastText(), QString("Bu işlem için yönetici olarak giriş yapın."));
        QCOMPARE(fileValue(section::Ayar, key::RecipeSwitch), QString());
        QTest::mouseClick(m_screen->Command3, Qt::LeftButton);
        // The second message is the refusal of the save.
        QCOMPARE(catcher.messages.size(), 2);
        QCOMPARE(m_quits, 0);
    }

    // A long business name is cut at the length that fits the setting
    // enciphered, and changing it answers at once.
    void longBusinessNameFitsTheSetting()
    {
        m_screen->firmaadi->selectAll();
        testsupport::typeText(m_screen->firmaadi, QString(1000, QLatin1Char('A')));
        // Of the 1000 letters typed, 246 stay. The store draws the same line: below it refuses
        // 247, so the two limits have to be changed together.
        QCOMPARE(m_screen->firmaadi->text().size(), 246);
        openPanelWithCode(kAccessCode);
        testsupport::MessageCatcher catcher;
        QTest::mouseClick(m_screen->Frame1->Command17, Qt::LeftButton);
        QCOMPARE(catcher.lastText(), QString("Firma Ünvanı Değişti."));
        // Reads the settings back from the file. The box follows the store, so the next check sees
        // the name as it was stored and deciphered, not as it was typed.
        settings::Store::instance().load();
        QCOMPARE(m_screen->firmaadi->text(), QString(246, QLatin1Char('A')));
        QVERIFY(!settings::Store::instance().writeBusinessName(QString(247, QLatin1Char('A'))));
    }

    // On a 1024 × 768 display nothing is cut, a caption that wraps keeps
    // its second line, and the database box shows at least the file name.
    void fitsTheScreen()
    {
        screenfit::setAvailableSize({1024, 768});
        // Opened on that display.
        m_screen->hide();
        m_screen->show();
        const QStringList unfitted = testsupport::unfittedControls(m_screen.get(), {1024, 768});
        // Lifted before the first check, since a failing check returns at once and would leave the
        // small display to later tests.
        screenfit::setAvailableSize({});
        QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join(QLatin1Char('\n'))));
        for (const QLabel *label : m_screen->findChildren<QLabel *>()) {
            // heightForWidth() is the height the wrapped text needs at the label's present width;
            // a lower label would lose its last line. Hidden and empty labels are passed over.
            if (label->wordWrap() && label->isVisibleTo(m_screen.get()) && !label->text().isEmpty())
                QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
        }
        const auto *path = qobject_cast<QLineEdit *>(m_screen->control(key::DatabaseFile));
        const QString tail = QStringLiteral("DALVEXPOS.db");
        // The box must be as wide as the file name in its own font, plus 8 pixels.
        QVERIFY2(path->width() >= path->fontMetrics().horizontalAdvance(tail) + 8, qPrintable(QString::number(path->width())));
    }

    // The mouse wheel over a choice that has not the focus scrolls the form
    // and leaves the choice as it was ("2.EKRAN GÖSTERİMİ" stays GÖSTER);
    // a choice with the focus takes the wheel.
    void wheelScrollsTheFormOverAChoiceWithoutFocus()
    {
        // 600 pixels of height are too few for the form, which gives it something to scroll. The
        // screen takes up the size when it is shown again, so the setting can be lifted right
        // after show().
        screenfit::setAvailableSize({1024, 600});
        m_screen->hide();
        m_screen->show();
        screenfit::setAvailableSize({});
        auto *form = m_screen->findChild<QScrollArea *>(QStringLiteral("controls"));
        QVERIFY(form);
        // The scroll range may settle after show(), hence the retry. With a maximum of 0 the form
        // could not move, and the check below would fail for the wrong reason.
        QTRY_VERIFY(form->verticalScrollBar()->maximum() > 0);
        QComboBox *second = list(key::SecondScreen);
        // A widget has the focus only within the active window, and both halves of this test
        // depend on hasFocus().
        QApplication::setActiveWindow(m_screen.get());
        m_screen->firmaadi->setFocus();
        QVERIFY(m_screen->firmaadi->hasFocus());
        const int chosen = second->currentIndex();
        const int scrolled = form->verticalScrollBar()->value();
        const auto wheelDown = [second] {
            const QPointF at = QRectF(second->rect()).center();
            // An angle of -120 is one notch of the wheel towards the user. The event goes straight
            // to the list, so the form can scroll only if the list passes it on.
            QWheelEvent event(at, second->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(second, &event);
        };
        wheelDown();
        QCOMPARE(second->currentIndex(), chosen);
        QVERIFY(form->verticalScrollBar()->value() > scrolled);

        second->setFocus();
        QVERIFY(second->hasFocus());
        wheelDown();
        // One notch down selects the next entry, so the entry chosen at the start must not be the
        // last of the list.
        QVERIFY(second->currentIndex() != chosen);
    }

    // A stored password that cannot be opened is named at the top of the
    // screen each time it shows.
    void unreadablePasswordsAreNamed()
    {
        // isHidden() tells whether the label itself is hidden, whatever the state of its parents.
        QVERIFY(m_screen->sifreuyarisi->isHidden());
        QVERIFY(ayarmodul::WriteSecret(settings::section::Ayar, key::SmsPassword, QStringLiteral("sms-1")));
        // Without the installation's key file the secret just written can no longer be opened. The
        // screen looks for this when it is shown, hence the hide and show that follow.
        QVERIFY(QFile::remove(ayarmodul::installationKeyFile()));
        m_screen->hide();
        m_screen->show();
        QVERIFY(!m_screen->sifreuyarisi->isHidden());
        QVERIFY2(m_screen->sifreuyarisi->text().contains(QStringLiteral("SMS şifresi (smssifresi)")),
                 qPrintable(m_screen->sifreuyarisi->text()));
    }

    void controlsShowTheStore()
    {
        QCOMPARE(m_screen->windowTitle(), QString("SATIŞ PROGRAMI"));
        QCOMPARE(m_screen->findChild<QGroupBox *>()->title(), QString("AYARLAR"));
        // Walks the table of store keys, so a new key is covered without a change here. It needs a
        // control with the listed object name and, if that is a list, the same number of entries,
        // the same first entry and the right editability.
        for (const settings::StoreKey &storeKey : settings::storeKeys()) {
            QWidget *control = m_screen->control(storeKey.name);
            QVERIFY(control);
            QCOMPARE(control->objectName(), storeKey.control);
            if (auto *combo = qobject_cast<QComboBox *>(control)) {
                QCOMPARE(combo->count(), storeKey.items.size());
                QCOMPARE(combo->itemText(0), storeKey.items.first());
                QCOMPARE(combo->isEditable(), storeKey.kind == settings::Kind::Editable);
            }
        }
        // These settings have a control that is kept out of sight. The one for ShopMode appears
        // once a panel key switches it, as switchesWithTheRightCode checks.
        for (const QString &hidden : {key::DiscountFlag, key::AccountBookingMode, key::SaveQuestion,
                                      key::PictureFolder, key::ShopMode})
            QVERIFY2(!m_screen->control(hidden)->isVisible(), qPrintable(hidden));
        QVERIFY(!m_screen->Frame1->isVisible());
        QCOMPARE(list(key::SalesScreenMode)->currentText(), QString("WİNDOWS"));
        // An index of -1 means that no entry is chosen, so the list must not fall back to its
        // first one.
        QCOMPARE(list(key::ScalePort)->currentIndex(), -1);
        QCOMPARE(m_screen->musterilimiti->text(), QString("0"));

        // A change in the store from elsewhere shows at once.
        settings::Store::instance().setText(key::TareAfterSale, "HAYIR");
        QCOMPARE(list(key::TareAfterSale)->currentText(), QString("HAYIR"));
    }

    void editsReachTheStoreBeforeSaving()
    {
        // Picking entry 5 puts "5" into the store at once, while the file still holds nothing for
        // this key.
        list(key::PoleDisplayPort)->setCurrentIndex(5);
        QCOMPARE(settings::value(key::PoleDisplayPort), QString("5"));
        list(key::KeepSlideshow)->setEditText("EVET");
        QCOMPARE(settings::value(key::KeepSlideshow), QString("EVET"));
        testsupport::typeText(m_screen->adres1, "Çarşı Sk. 3");
        QCOMPARE(settings::value(key::Address1), QString("Çarşı Sk. 3"));
        QCOMPARE(fileValue(section::Ayar, key::PoleDisplayPort), QString());

        // Leaves the screen without saving: the edit stays in the store and the program goes on.
        QTest::mouseClick(m_screen->vkCommand1, Qt::LeftButton);
        QVERIFY(!m_screen->isVisible());
        QCOMPARE(settings::value(key::PoleDisplayPort), QString("5"));
        QCOMPARE(m_quits, 0);
    }

    void typingFilters()
    {
        // Removes the "0" that the box starts with, so that the typed text stands alone.
        QTest::keyClick(m_screen->musterilimiti, Qt::Key_Backspace);
        // A key the box does not read is kept as typed, to be mended.
        testsupport::typeText(m_screen->musterilimiti, "12a,3");
        QCOMPARE(m_screen->musterilimiti->text(), QString("12a,3"));
        m_screen->musterilimiti->clear();
        testsupport::typeText(m_screen->musterilimiti, "123");
        // Deleting reaches the store just as typing does: "123" becomes "12".
        QTest::keyClick(m_screen->musterilimiti, Qt::Key_Backspace);
        QCOMPARE(settings::value(key::CustomerCreditAllowance), QString("12"));

        testsupport::typeText(m_screen->mesaikatsai, "1,5");
        QCOMPARE(settings::value(key::OvertimeMultiplier), QString("1,5"));

        testsupport::MessageCatcher catcher;
        // 720 is the highest value accepted, and neither it nor the digits on the way to it raise
        // a message. Backspace leaves "72", and typing "1" makes 721, the first value over the
        // limit, which is reported once.
        testsupport::typeText(m_screen->aylikmesai, "720");
        QCOMPARE(settings::value(key::MonthlyWorkingHours), QString("720"));
        QVERIFY(catcher.messages.isEmpty());
        QTest::keyClick(m_screen->aylikmesai, Qt::Key_Backspace);
        testsupport::typeText(m_screen->aylikmesai, "1");
        QCOMPARE(catcher.messages.size(), 1);
        QCOMPARE(catcher.lastText(), QString("Bir ayda en fazla 720 saat çalışılabilir"));
        // Kept as typed to be mended; a save refuses it and writes nothing.
        QCOMPARE(m_screen->aylikmesai->text(), QString("721"));
        QTest::mouseClick(m_screen->Command3, Qt::LeftButton);
        QCOMPARE(m_quits, 0);
        QCOMPARE(catcher.messages.size(), 2);
        QCOMPARE(fileValue(section::Ayar, key::MonthlyWorkingHours), QString());
    }

    void aWholeCountWithItsThousandsPointIsSavedAsItReads()
    {
        m_screen->musterilimiti->clear();
        // The point is read as a thousands separator, not as a decimal sign, so "1.234" is stored
        // as 1234.
        testsupport::typeText(m_screen->musterilimiti, "1.234");
        QTest::mouseClick(m_screen->Command3, Qt::LeftButton);
        QCOMPARE(m_quits, 1);
        QCOMPARE(fileValue(section::Ayar, key::CustomerCreditAllowance), QString("1234"));
    }

    void saveWritesTheFileAndEndsTheProgram()
    {
        list(key::SalesScreenMode)->setCurrentIndex(0);
        testsupport::typeText(m_screen->firmaadi, "AD");
        QTest::mouseClick(m_screen->Command3, Qt::LeftButton);
        QCOMPARE(m_quits, 1);
        QCOMPARE(fileValue(section::Ayar, key::SalesScreenMode), QString("TAM"));
        QCOMPARE(fileValue(section::Ayar, key::RovingClerk), QString("Evet"));
        // Saving leaves the business name out of the file although "AD" was typed. The name is
        // written by Command17 in the panel, which asks for the code.
        QCOMPARE(fileValue(section::Business, key::BusinessName), QString());
    }

    void functionKeysOpenThePanel_data()
    {
        // Holds the object name of the edit box, by which the test finds it.
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("functionKey");
        QTest::newRow("F3 in firmaadi") << "firmaadi" << int(Qt::Key_F3);
        QTest::newRow("F2 in adres1") << "adres1" << int(Qt::Key_F2);
        QTest::newRow("F4 in adres1") << "adres1" << int(Qt::Key_F4);
    }

    void functionKeysOpenThePanel()
    {
        QFETCH(QString, box);
        QFETCH(int, functionKey);
        // Keyboard focus needs an active window, so the test waits for that before it sets the
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
        auto *edit = m_screen->findChild<QLineEdit *>(box);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key(functionKey));
        QVERIFY(m_screen->Frame1->isVisible());
        // The focus may reach the code box a little after the panel shows, hence the retry. The
        // deletion part must stay hidden at this point, since it has conditions of its own.
        QTRY_VERIFY(m_screen->Frame1->sif->hasFocus());
        QCOMPARE(m_screen->Frame1->sif->echoMode(), QLineEdit::Password);
        QVERIFY(!m_screen->Frame1->silmekeran->isVisible());
    }

    void wrongCodeEndsTheProgram()
    {
        openPanelWithCode("802846KQ");
        testsupport::MessageCatcher catcher;
        // With the right code this key would write "0" to the file. The wrong one gives a message,
        // ends the program and leaves the setting unwritten.
        QTest::mouseClick(m_screen->Frame1->Command20, Qt::LeftButton);
        QCOMPARE(m_quits, 1);
        QCOMPARE(catcher.messages.size(), 1);
        QVERIFY(catcher.lastText().startsWith("Yetkisiz Giriş"));
        QCOMPARE(fileValue(section::Ayar, key::ScaleOrMarketModule), QString());
    }

    void switchesWithTheRightCode_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("key");
        // storeText and fileText are the values expected after the click. The ShopMode rows change
        // the store but not the file, the recipe rows change both, and the two module rows change
        // the file alone and end the program.
        QTest::addColumn<QString>("storeText");
        QTest::addColumn<QString>("fileText");
        QTest::addColumn<int>("quits");
        QTest::newRow("SİPARİŞ AÇIK") << "Command19" << key::ShopMode << "SİPARİŞ" << "" << 0;
        QTest::newRow("SİPARİŞ KAPALI") << "Command22" << key::ShopMode << "KAPALI" << "" << 0;
        QTest::newRow("MASA AÇIK") << "Command23" << key::ShopMode << "MASA" << "" << 0;
        QTest::newRow("MASA  KAPALI") << "Command24" << key::ShopMode << "KAPALI" << "" << 0;
        QTest::newRow("REÇETE AÇIK") << "Command26" << key::RecipeSwitch << "E" << "E" << 0;
        QTest::newRow("REÇETE KAPALI") << "Command25" << key::RecipeSwitch << "H" << "H" << 0;
        QTest::newRow("TERAZİ MODULU") << "Command20" << key::ScaleOrMarketModule << "" << "0" << 1;
        QTest::newRow("MARKET MODULU") << "Command21" << key::ScaleOrMarketModule << "" << "1" << 1;
    }

    void switchesWithTheRightCode()
    {
        QFETCH(QString, button);
        QFETCH(QString, key);
        QFETCH(QString, storeText);
        QFETCH(QString, fileText);
        QFETCH(int, quits);
        openPanelWithCode(kAccessCode);
        QTest::mouseClick(m_screen->Frame1->findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(m_quits, quits);
        QCOMPARE(settings::value(key), storeText);
        QCOMPARE(fileValue(section::Ayar, key), fileText);
        // The local string named key hides the namespace alias in ordinary use. Before "::" the
        // compiler considers only namespaces and types, so key::ShopMode still means the setting.
        if (key == key::ShopMode) {
            QVERIFY(m_screen->dukkan->isVisible());
            QCOMPARE(m_screen->dukkan->currentText(), storeText);
        }
    }

    void businessNameChangeIsStoredEnciphered()
    {
        QTest::keyClick(m_screen->firmaadi, Qt::Key_Backspace);
        testsupport::typeText(m_screen->firmaadi, "KARDEŞLER GIDA ŞTİ.");
        openPanelWithCode(kAccessCode);
        testsupport::MessageCatcher catcher;
        QTest::mouseClick(m_screen->Frame1->Command17, Qt::LeftButton);
        QCOMPARE(catcher.messages.size(), 1);
        QCOMPARE(catcher.lastText(), QString("Firma Ünvanı Değişti."));
        QCOMPARE(m_quits, 1);

        const QString stored = fileValue(section::Business, key::BusinessName);
        QVERIFY(!stored.isEmpty());
        // Checks that the name does not stand in the file in readable form.
        QVERIFY(!stored.contains("KARDEŞ"));
        settings::Store::instance().load();
        QCOMPARE(m_screen->firmaadi->text(), QString("KARDEŞLER GIDA ŞTİ."));
        // A save after a load must leave the enciphered text exactly as it was.
        settings::Store::instance().save();
        QCOMPARE(fileValue(section::Business, key::BusinessName), stored);
    }

    void deletionScreenOpensOnlyAfterACheckedCopy()
    {
        const QString mainDatabase = fileValue(section::Ayar, key::DatabaseFile);
        // Points the file, not the store, at a database that does not exist, so the copy has to
        // fail. The true path was read beforehand and is put back for the second attempt.
        ayarmodul::WriteSetting(section::Ayar, key::DatabaseFile, m_folder->filePath("yok.db"), ayarmodul::SettingsFile());
        openPanelWithCode(kAccessCode);
        {
            // Each attempt has a catcher in a block of its own, so the message count starts at 0
            // and no two catchers poll at the same time.
            testsupport::MessageCatcher catcher;
            QTest::mouseClick(m_screen->Frame1->Command18, Qt::LeftButton);
            QCOMPARE(catcher.messages.size(), 1);
            QVERIFY2(catcher.lastText().contains("yok.db"), qPrintable(catcher.lastText()));
        }
        // isVisibleTo() asks whether the part would show within the panel, so a closed panel could
        // not make this check pass by itself.
        QVERIFY(!m_screen->Frame1->silmekeran->isVisibleTo(m_screen->Frame1));

        ayarmodul::WriteSetting(section::Ayar, key::DatabaseFile, mainDatabase, ayarmodul::SettingsFile());
        {
            testsupport::MessageCatcher catcher;
            QTest::mouseClick(m_screen->Frame1->Command18, Qt::LeftButton);
            QCOMPARE(catcher.messages.size(), 1);
            QVERIFY2(catcher.lastText().startsWith("VERİTABANI " + m_folder->path() + "/zelto"),
                     qPrintable(catcher.lastText()));
            QVERIFY(catcher.lastText().endsWith(".ocx DİZİNE YEDEKLENDİ "));
        }
        // Each "?" stands for one character, so the copy's name has a fixed length. Exactly one
        // match also shows that the failed attempt left no file behind.
        QCOMPARE(QDir(m_folder->path()).entryList({"zelto??????????????.ocx"}).size(), 1);
        // The deletion screen shows at once, in the panel that stays open.
        QVERIFY(m_screen->Frame1->isVisible());
        QVERIFY(m_screen->Frame1->silmekeran->isVisible());
        // Pressing the panel's function key again must not close the deletion part.
        QTest::keyClick(m_screen->firmaadi, Qt::Key_F3);
        QVERIFY(m_screen->Frame1->silmekeran->isVisible());
        testsupport::MessageCatcher catcher;
        QTest::mouseClick(m_screen->Frame1->Command9, Qt::LeftButton);
        QCOMPARE(catcher.messages.size(), 1);
        QCOMPARE(catcher.lastText(), QString("silindi"));
    }
};

QTEST_MAIN(tst_ayarlar)
#include "tst_ayarlar.moc"
