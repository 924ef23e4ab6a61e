/*
 * Checks the screens that take in a workbook, driving each through the same test. A Road wraps one
 * screen in three callbacks, so the test can open it, hand it a file and count the rows it took
 * without knowing its class. A shell script that only sleeps first serves as the reader process,
 * which leaves time to cancel by button and by key; its number, written to a file, shows whether
 * it was ended. The same screen then reads the same workbook with the build's reader and must take
 * its one row.
 */
#include "accounts/ui/alisyeni.h"
#include "core/currentuser.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/grid/gridmodel.h"
#include "core/grid/ui/listgrid.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "products/ui/excelimports.h"
#include "support/messagecatcher.h"
#include "support/testsupport.h"

#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A screen that takes in a workbook: how a file reaches it, and how many
// rows of the sheet it took.
struct Road {
    std::function<QWidget *()> open;
    std::function<void(QWidget *, const QString &path)> read;
    std::function<int(QWidget *)> taken;
};

// Fits a screen whose static open() gives a reference and which has loadFile() and a grid() with a
// model; the rows taken are the model's row count.
template <typename Screen>
Road importScreen()
{
    return {[] { return static_cast<QWidget *>(&Screen::open()); },
            [](QWidget *screen, const QString &path) { static_cast<Screen *>(screen)->loadFile(path); },
            [](QWidget *screen) { return static_cast<Screen *>(screen)->grid()->model()->rowCount(); }};
}

// The invoice needs its own Road because open() gives a pointer, the file goes in by
// importSheetFile(), and the rows taken are counted as lines of the entry grid.
Road purchaseInvoice()
{
    return {[] { return static_cast<QWidget *>(alisyeni::open()); },
            [](QWidget *screen, const QString &path) { static_cast<alisyeni *>(screen)->importSheetFile(path); },
            [](QWidget *screen) { return static_cast<alisyeni *>(screen)->entry().grid().lineCount(); }};
}

// Null when no such window is under the screen, so the test uses it both to find the window and to
// wait until it is gone.
QProgressDialog *readingWindow(QWidget *screen)
{
    return screen->findChild<QProgressDialog *>(QStringLiteral("excelokunuyor"));
}

// Whether the process of the number in `pidFile` still runs. The file is
// there, empty, for a moment before the reader writes its number.
bool stillRuns(const QString &pidFile)
{
    QFile file(pidFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool isNumber = false;
    const qint64 pid = file.readAll().trimmed().toLongLong(&isNumber);
    if (!isNumber || pid <= 0)
        return false;
    // The state letter follows the bracketed program name in this file, as in "123 (sleep) S 1". A
    // killed process whose parent has not yet collected it shows Z there and counts as ended.
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    return status.open(QIODevice::ReadOnly) && !status.readAll().contains(") Z ");
}

}  // namespace

// Lets QTest::addColumn and QFETCH carry a Road as test data; it has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Road)

// Every screen that takes in a workbook reads it with a progress window
// over it: "İptal" ends the reader and leaves the screen as it was; a read
// that ends lands on the screen and the window goes.
class tst_sheetreading : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;

private slots:
    void init()
    {
        // The folder comes before the database is opened, and cleanup() goes the other way: sign
        // out, close the database, then remove the folder.
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        connection::OpenDatabase();
        QVERIFY(connection::IsOpen());
        QSqlDatabase database = connection::Db();
        QVERIFY(db::appendRow(database, QStringLiteral("urunler"),
                              {{QStringLiteral("barkod"), QStringLiteral("111")}, {QStringLiteral("urun"), QStringLiteral("ELMA")},
                               {QStringLiteral("gelis"), 10.0}, {QStringLiteral("satis"), 15.0}}));
        testsupport::signInUser({8}, signin::Role::Manager);
    }

    void cleanup()
    {
        signin::currentUser().signOut();
        connection::CloseDatabase();
        m_folder.reset();
    }

    void aReadCanBeCancelledOnEveryScreen_data()
    {
        QTest::addColumn<Road>("road");
        QTest::newRow("product sheet") << importScreen<excellverial2>();
        QTest::newRow("store list") << importScreen<excellverial>();
        QTest::newRow("count sheet") << importScreen<excelsayimdanal>();
        QTest::newRow("purchase invoice") << purchaseInvoice();
    }

    void aReadCanBeCancelledOnEveryScreen()
    {
        QFETCH(Road, road);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
        spreadsheet::Table table;
        // One row, whose barcode 111 is that of the product init() added, so a full read is
        // expected to take exactly one.
        table.rows = {{QStringLiteral("111"), 2.0}};
        QVERIFY(spreadsheet::writeTable(path, table).ok);
        const QString pidFile = dir.filePath(QStringLiteral("pid"));
        const QString reader = dir.filePath(QStringLiteral("okuyucu.sh"));
        {
            // The block closes the script before it is run, so its text is on disk. Its exec turns
            // the shell into sleep under the same process number, so the number written by echo
            // stays that of the running process.
            QFile script(reader);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("#!/bin/sh\necho $$ > '%1'\nexec sleep 30\n").arg(pidFile).toUtf8());
        }
        QVERIFY(QFile::setPermissions(reader, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        testsupport::MessageCatcher messages;
        QWidget *screen = road.open();

        // Its key, and Escape.
        const QList<std::function<void(QProgressDialog *)>> cancels{
            [](QProgressDialog *window) { window->findChild<QPushButton *>()->click(); },
            [](QProgressDialog *window) { QTest::keyClick(window, Qt::Key_Escape); }};
        for (const auto &cancel : cancels) {
            // The variable is set again in each round, because useTheBuildsReader() is called as
            // soon as the read has begun.
            qputenv("DALVEX_XLS_READER", QFile::encodeName(reader));
            road.read(screen, path);
            testsupport::useTheBuildsReader();
            QProgressDialog *window = readingWindow(screen);
            QVERIFY(window);
            QVERIFY(window->isVisible());
            QCOMPARE(window->windowModality(), Qt::WindowModal);
            QTRY_VERIFY(stillRuns(pidFile));
            cancel(window);
            // Checked without waiting: the reader must have ended by the time the cancel returns.
            // The window may take a few turns of the event loop to go, so that check waits.
            QVERIFY(!stillRuns(pidFile));
            QTRY_VERIFY(!readingWindow(screen));
            QCOMPARE(road.taken(screen), 0);
            QVERIFY(messages.messages.isEmpty());
            // Without this the next round could find the old number before its own reader has
            // written one.
            QFile::remove(pidFile);
        }

        // The same screen after two cancelled reads, now with the build's reader: a cancel must
        // not keep a later read from working.
        road.read(screen, path);
        QTRY_COMPARE(road.taken(screen), 1);
        QTRY_VERIFY(!readingWindow(screen));
        QVERIFY(messages.messages.isEmpty());
        screen->close();
    }
};

QTEST_MAIN(tst_sheetreading)
#include "tst_sheetreading.moc"
