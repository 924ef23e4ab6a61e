/*
 * Drives the servis screen and the pages reached from it by clicking their buttons, then checks
 * what landed in the settings file, the slayt folder, the shown windows and the caught messages.
 * Each test starts with a new program folder, an open database and a shown screen, all set up by
 * init and taken down by cleanup in reverse order. The file dialog is replaced by a function that
 * answers with m_chosen, so a test picks a file by setting that member before it clicks. An upload
 * goes on after the click returns, so its results are awaited with the QTRY macros.
 */
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/settingskeys.h"
#include "core/ui/frmabout.h"
#include "core/notes.h"
#include "core/ui/nerdenbaslamaliyim.h"
#include "core/ui/notyaz.h"
#include "core/ui/screenopeners.h"
#include "core/ui/screens.h"
#include "core/ui/servis.h"
#include "platform/report/ui/systemprinter.h"
#include "platform/report/ui/templateeditor.h"
#include "support/messagecatcher.h"
#include "support/paperprinter.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A file that cannot be opened reads as an empty array, just like an empty file. A comparison of
// two files therefore proves a copy only when the source is known to have content.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Searches the whole child tree for an object with both this name and this type, and gives null
// when there is none. Callers click the result directly, so the warning names the button before
// that happens.
template <typename Button = CandyButton>
Button *buttonOf(QWidget *screen, const QString &name)
{
    auto *found = screen->findChild<Button *>(name);
    if (!found)
        qWarning("no button %s", qPrintable(name));
    return found;
}

}  // namespace

// Qt Test runs init before and cleanup after each test slot, so a test may delete or replace the
// screen without harm to the next one.
class tst_servis : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that each test gets a folder of its own and cleanup decides when it goes,
    // which is after the database is closed.
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
    // Source files for uploads, kept apart from the program folder. It lives as long as the test
    // object, so files written here stay from one test to the next.
    QTemporaryDir m_outside;
    // Some buttons make the screen delete itself. The guarded pointer then turns null, which tests
    // wait for and which makes the delete in cleanup harmless.
    QPointer<servis> m_screen;
    // Answer of the replaced file dialog; empty stands for a cancelled one. It is not reset
    // between tests, so a test that uploads sets it first.
    QString m_chosen;

    QString slayt(const QString &name) const { return QDir(m_folder->filePath(QStringLiteral("slayt"))).filePath(name); }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        QVERIFY2(m_folder->isValid(), qPrintable(m_folder->error()));
        connection::OpenDatabase();
        // Reads m_chosen at the time of the call, so a test can change the answer after the screen
        // is made.
        servis::setFileChooser([this](QWidget *, const QString &) { return m_chosen; });
        m_screen = new servis;
        m_screen->show();
    }

    void cleanup()
    {
        // Pages fetched through screens::get are not owned by the test, so they are closed here
        // rather than deleted. Otherwise one left open could still count as shown in a later test.
        for (QWidget *window : QApplication::topLevelWidgets())
            window->close();
        delete m_screen;
        // Empty functions drop the lambdas of the finished test. The customer screen's pair
        // captures locals of its test by reference, and these are gone by now.
        servis::setFileChooser({});
        servis::setCustomerScreen({});
        connection::CloseDatabase();
        m_folder.reset();
    }

    // The printers of the print system fill every kitchen list; a kitchen
    // without a stored printer shows empty text; KAYDET writes all five.
    void kitchenPrintersChosenAndSaved()
    {
        DALVEX_REQUIRE_SERVICE(!qEnvironmentVariableIsEmpty("CUPS_SERVER"), QStringLiteral("CUPS (CUPS_SERVER)"));
        // The screen from init was built before the setting and the printer were in place. A new
        // one is made after both, since its lists are checked straight after construction.
        delete m_screen;
        ayarmodul::WriteSetting(settings::section::Ayar, QStringLiteral("MUTFAK1"), QStringLiteral("mutfak1"),
                                m_folder->settingsFile());
        report::installPrinter(std::make_unique<report::ui::SystemPrinter>());
        m_screen = new servis;
        const QStringList installed = QPrinterInfo::availablePrinterNames();
        QVERIFY(installed.contains(QStringLiteral("mutfak3")));
        // This screen is not shown, so isVisible would be false whatever the label's state.
        // isVisibleTo asks whether the label would appear if the screen did.
        QVERIFY(!m_screen->mutfakyazicidurumu->isVisibleTo(m_screen));
        // The equal count means that no blank entry is added to a list. Kitchen 1 shows its stored
        // name and kitchens 2 to 5 show empty text.
        for (int kitchen = 1; kitchen <= 5; ++kitchen) {
            QComboBox *list = m_screen->kitchenPrinterList(kitchen);
            QCOMPARE(list->count(), installed.size());
            QCOMPARE(list->currentText(), kitchen == 1 ? QStringLiteral("mutfak1") : QString());
        }
        // Kitchen 2 takes an installed printer from the list, while kitchen 4 gets a typed name,
        // which is saved as it stands.
        m_screen->kitchenPrinterList(2)->setCurrentIndex(m_screen->kitchenPrinterList(2)->findText(QStringLiteral("mutfak3")));
        m_screen->kitchenPrinterList(4)->setEditText(QStringLiteral("Bar Yazıcısı"));
        testsupport::MessageCatcher catcher;
        buttonOf(m_screen, QStringLiteral("vkCommand28"))->click();
        QCOMPARE(catcher.lastText(), QStringLiteral("KAYIT EDİLDİ"));
        QCOMPARE(ayarmodul::ReadProgramSetting(QStringLiteral("MUTFAK2")), QStringLiteral("mutfak3"));
        QCOMPARE(ayarmodul::ReadProgramSetting(QStringLiteral("MUTFAK4")), QStringLiteral("Bar Yazıcısı"));
        // Kitchen 5 was left alone and still gets its line in the file.
        QVERIFY(testsupport::readTextFile(m_folder->settingsFile()).contains(QStringLiteral("MUTFAK5=")));
        report::installPrinter(nullptr);
    }

    // With the print server away, or no printer installed, the kitchen
    // lists say why they are empty and keep the stored names.
    void kitchenPrintersSayWhyNoneIsListed()
    {
        ayarmodul::WriteSetting(settings::section::Ayar, QStringLiteral("MUTFAK1"), QStringLiteral("mutfak1"),
                                m_folder->settingsFile());
        testsupport::InstalledPaperPrinter paper;
        // The queues are empty in both rounds, so just the stated reason differs: the server
        // first, then the lack of printers. The screen is made anew after each change of state.
        for (const bool down : {true, false}) {
            paper->serverDown = down;
            paper->queues.clear();
            delete m_screen;
            m_screen = new servis;
            m_screen->show();
            // With no items, the stored name can stand only as the edit text of the list.
            QCOMPARE(m_screen->kitchenPrinterList(1)->count(), 0);
            QCOMPARE(m_screen->kitchenPrinterList(1)->currentText(), QStringLiteral("mutfak1"));
            QVERIFY(m_screen->mutfakyazicidurumu->isVisible());
            QCOMPARE(m_screen->mutfakyazicidurumu->text(),
                     QStringLiteral("Yazıcılar listelenemedi: ")
                         + (down ? report::why::serverUnreachable() : report::why::noPrinters()));
        }
    }

    void designButtonsOpenTheirTemplates()
    {
        buttonOf(m_screen, QStringLiteral("vkCommand21"))->click();
        // The index counts from zero, so 2 is the third kitchen and the button opens mutfak3.fr3.
        m_screen->mutfak->setCurrentIndex(2);
        buttonOf(m_screen, QStringLiteral("vkCommand24"))->click();
        QStringList opened;
        for (report::ui::TemplateEditor *editor : testsupport::shownWindowsOf<report::ui::TemplateEditor>())
            opened << editor->fileName();
        // Sorted so that the check does not depend on the order in which the windows are found.
        opened.sort();
        QCOMPARE(opened, (QStringList{QStringLiteral("adisyon.fr3"), QStringLiteral("mutfak3.fr3")}));
    }

    // Uploads go into slayt; a cancelled dialog changes nothing; the
    // customer screen is closed while its video is replaced.
    void uploadsAndTheCustomerScreenMode()
    {
        m_chosen = m_outside.filePath(QStringLiteral("kampanya.jpg"));
        QFile file(m_chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given because the bytes start with a zero, which would end a plain C
        // string. The 400 bytes also hold line ends, so a copy that treated them as text would
        // differ.
        file.write(QByteArray("\x00\xFF\r\n", 4).repeated(100));
        file.close();
        buttonOf(m_screen, QStringLiteral("resim3"))->click();
        // The screen becomes usable again when the copy is over, so the copied file can be read
        // after this wait.
        QTRY_VERIFY(m_screen->isEnabled());
        // The file number is one above the button's: resim3 fills 4.jpg, and resim0 further down
        // would fill 1.jpg.
        QCOMPARE(readBytes(slayt(QStringLiteral("4.jpg"))), readBytes(m_chosen));

        QStringList calls;
        const auto videoThere = [this] { return QFile::exists(slayt(QStringLiteral("a.mp4"))); };
        // The first function closes the customer screen and the second shows it again. Each notes
        // whether a.mp4 exists at that moment: closing must come before the file appears and
        // showing after it, so a wrong order leaves "closed late" or "shown early" in the list.
        servis::setCustomerScreen({[&] { calls << (videoThere() ? QStringLiteral("closed late") : QStringLiteral("closed")); },
                                   [&] { calls << (videoThere() ? QStringLiteral("shown") : QStringLiteral("shown early")); }});
        buttonOf(m_screen, QStringLiteral("resim10"))->click();
        QTRY_COMPARE(calls, (QStringList{QStringLiteral("closed"), QStringLiteral("shown")}));

        // Made only now, so its count starts with the logo's message: one here, two after the
        // failed copy, and still two after the cancelled dialog.
        testsupport::MessageCatcher catcher;
        buttonOf(m_screen, QStringLiteral("terazilogo"))->click();
        QTRY_COMPARE(catcher.lastText(), QStringLiteral("YAZILIMI İLK AÇTIĞINIZDA AKTİF OLACAKTIR"));
        QCOMPARE(readBytes(slayt(QStringLiteral("0.jpg"))), readBytes(m_chosen));

        // A failed copy is said, and the screen is usable again.
        m_chosen = m_outside.filePath(QStringLiteral("silinmiş.jpg"));
        // The chosen file was never written, so the copy has no source.
        buttonOf(m_screen, QStringLiteral("resim1"))->click();
        QTRY_COMPARE(catcher.messages.size(), 2);
        QVERIFY(catcher.lastText().contains(QStringLiteral("bulunamadı")));
        QVERIFY(m_screen->isEnabled());

        m_chosen.clear();
        buttonOf(m_screen, QStringLiteral("resim0"))->click();
        QVERIFY(m_screen->isEnabled());
        QVERIFY(!QFile::exists(slayt(QStringLiteral("1.jpg"))));
        QCOMPARE(catcher.messages.size(), 2);

        QCOMPARE(m_screen->resimividemo->currentIndex(), -1);
        // Setting the index from code does not emit activated, which Qt keeps for a user's choice.
        // The signal is emitted by hand because the setting is expected to be written on it.
        m_screen->resimividemo->setCurrentIndex(1);
        emit m_screen->resimividemo->activated(1);
        QCOMPARE(ayarmodul::ReadProgramSetting(settings::key::CustomerScreenMedia), QStringLiteral("VİDEO"));
    }

    // The copy is the screen's: closing the screen, or the program's end,
    // stops it and waits for it, and no part of the file stays behind.
    void aCopyCutShortLeavesNoPart()
    {
        m_chosen = m_outside.filePath(QStringLiteral("uzun.mp4"));
        QFile video(m_chosen);
        // Grows the file to 268435456 bytes without writing any data. The size is meant to keep
        // the copy running long enough to be cut short.
        QVERIFY(video.open(QIODevice::WriteOnly) && video.resize(qint64(256) << 20));
        video.close();
        const QString copied = slayt(QStringLiteral("a.mp4"));
        // The copy is written as a new file of a hidden name beside it.
        const auto partWritten = [this] {
            // Names with a leading dot are left out of a listing on Unix unless Hidden is asked
            // for.
            return !QDir(slayt(QString())).entryList({QStringLiteral(".a.mp4.*")}, QDir::Files | QDir::Hidden).isEmpty();
        };
        // Spins, without the event loop, until the copy has begun writing.
        const auto underWay = [&partWritten] {
            // Gives up after ten seconds. Staying out of the event loop keeps the screen from
            // handling the end of the copy before the test cuts it off. The last look decides the
            // result, not the deadline.
            const QDeadlineTimer deadline(10000);
            while (!partWritten() && !deadline.hasExpired())
                QThread::yieldCurrentThread();
            return partWritten();
        };
        // A copy may still finish before it is stopped, so a target of full size passes as well as
        // none. A hidden part or a shorter target does not.
        const auto nothingHalfway = [&] {
            return !partWritten() && (!QFile::exists(copied) || QFileInfo(copied).size() == video.size());
        };

        buttonOf(m_screen, QStringLiteral("resim10"))->click();
        QVERIFY(underWay());
        // The next check follows without a wait, so the destructor itself must have stopped the
        // copy and cleaned up.
        delete m_screen.data();
        QVERIFY(nothingHalfway());

        m_screen = new servis;
        m_screen->show();
        buttonOf(m_screen, QStringLiteral("resim10"))->click();
        QVERIFY(underWay());
        // As the program ends: its windows stay as they are.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        QVERIFY(nothingHalfway());
    }

    void exportsAskFirstAndSayWhatHappened()
    {
        testsupport::MessageCatcher catcher;
        // Answers are queued before the click because the question is asked while the click is
        // being handled. After a No, the question stays the one message.
        catcher.queueAnswers({QMessageBox::No});
        buttonOf(m_screen, QStringLiteral("Command3"))->click();
        QCOMPARE(catcher.messages.size(), 1);
        QCOMPARE(catcher.messages.at(0).title, QStringLiteral("Sil"));
        QCOMPARE(catcher.messages.at(0).icon, QMessageBox::Warning);

        // After a Yes the export goes on and finds no records in the new database.
        catcher.queueAnswers({QMessageBox::Yes});
        buttonOf(m_screen, QStringLiteral("Command1"))->click();
        QCOMPARE(catcher.lastText(), QStringLiteral("KAYIT YOK"));
    }

    void otherScreensAreReachedFromHere()
    {
        testsupport::MessageCatcher catcher;
        buttonOf(m_screen, QStringLiteral("vkCommand5"))->click();
        QCOMPARE(catcher.lastText(), QStringLiteral("Bu ekran henüz hazır değil."));
        int opened = 0;
        // An opener is filed under the screen's name and the button's name, and replaces the "not
        // ready" message.
        screenopeners::set(QStringLiteral("servis/vkCommand5"), [&opened] { ++opened; });
        buttonOf(m_screen, QStringLiteral("vkCommand5"))->click();
        // Taken out again at once, since it refers to a local of this test.
        screenopeners::set(QStringLiteral("servis/vkCommand5"), {});
        QCOMPARE(opened, 1);

        buttonOf(m_screen, QStringLiteral("Command7"))->click();
        // The screen goes away through the event loop, not within the click, so its end is
        // awaited.
        QTRY_VERIFY(!m_screen);
        frmAbout &about = screens::get<frmAbout>();
        QVERIFY(about.isVisible());
        QCOMPARE(about.firmaadi->title(), QStringLiteral("DALVEXPOS TERAZİ"));
        QVERIFY(!about.site1->isVisible());

        m_screen = new servis;
        m_screen->show();
        buttonOf(m_screen, QStringLiteral("Command2"))->click();
        QTRY_VERIFY(!m_screen);
        nerdenbaslamaliyim &start = screens::get<nerdenbaslamaliyim>();
        QVERIFY(start.isVisible());
    }

    // A lead opens its screen and closes the page; one not built yet says
    // so and the page stays; "AZ KALAN ÜRÜNLERİNİZE BAKIN" does nothing.
    void gettingStartedLeads()
    {
        nerdenbaslamaliyim &start = *screens::show<nerdenbaslamaliyim>();
        testsupport::MessageCatcher catcher;
        buttonOf(&start, QStringLiteral("Command4"))->click();
        QVERIFY(start.isVisible());
        buttonOf(&start, QStringLiteral("Command10"))->click();
        QCOMPARE(catcher.lastText(), QStringLiteral("Bu ekran henüz hazır değil."));
        QVERIFY(start.isVisible());

        int opened = 0;
        screenopeners::set(QStringLiteral("nerdenbaslamaliyim/Command7"), [&opened] { ++opened; });
        buttonOf(&start, QStringLiteral("Command7"))->click();
        screenopeners::set(QStringLiteral("nerdenbaslamaliyim/Command7"), {});
        QCOMPARE(opened, 1);
        QVERIFY(!start.isVisible());
        // The one message came from Command10, so neither Command4 nor Command7 said anything.
        QCOMPARE(catcher.messages.size(), 1);
    }

    // Each showing types one blank at the end, so every save adds one; the
    // design screen opens it.
    void theNoteScreen()
    {
        buttonOf(m_screen, QStringLiteral("notyazac"))->click();
        notyaz &note = screens::get<notyaz>();
        QVERIFY(note.isVisible());
        QCOMPARE(note.notlar->toPlainText(), QStringLiteral(" "));
        // Replaces the whole text, the blank included, so the first save stores the note without
        // one.
        note.notlar->setPlainText(QStringLiteral("Kasa fişi rulosu al"));
        note.vkCommand2->click();
        QVERIFY(!note.isVisible());
        // This showing adds the blank and the second save stores it, which gives the single blank
        // expected at the end.
        screens::show<notyaz>();
        note.vkCommand2->click();
        QCOMPARE(notes::read(), QStringLiteral("Kasa fişi rulosu al "));
        screens::show<notyaz>();
        testsupport::typeText(note.notlar, QStringLiteral("ğ"));
        // Closes without saving: neither the typed letter nor the blank of this showing reaches
        // the stored note.
        note.vkCommand1->click();
        QVERIFY(!note.isVisible());
        QCOMPARE(notes::read(), QStringLiteral("Kasa fişi rulosu al "));
    }

    void screenshots()
    {
        DALVEX_SCREENSHOT_TEST();
        // The file name carries the width alone, so two sizes of equal width would overwrite each
        // other.
        for (const QSize size : {QSize(1366, 740), QSize(1024, 740)}) {
            m_screen->resize(size);
            QVERIFY(testsupport::saveScreenshot(m_screen, QStringLiteral("servis-%1").arg(size.width())));
        }
        QVERIFY(testsupport::saveScreenshot(screens::show<nerdenbaslamaliyim>(), QStringLiteral("nerdenbaslamaliyim")));
        QVERIFY(testsupport::saveScreenshot(screens::show<frmAbout>(), QStringLiteral("frmabout")));
        QVERIFY(testsupport::saveScreenshot(screens::show<notyaz>(), QStringLiteral("notyaz")));
    }
};

QTEST_MAIN(tst_servis)
#include "tst_servis.moc"
