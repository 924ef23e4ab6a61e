/*
 * Exercises the backup code against real files: SQLite copies made while others write, whole
 * backups into a folder on a volume, the refusals that protect a folder already there, and a dump
 * of a PostgreSQL database. init() gives each test a new program folder, and the tests steer the
 * code under test through that folder's settings, its database and the process-wide program
 * folder. Results are judged from outside: rows counted through a second connection, file
 * permissions, the bytes of the settings copy, and listings of a folder taken before and after a
 * run. A test that redirects the program folder or the engine setting relies on the next init() to
 * start afresh.
 */
#include "core/ayarmodul.h"
#include "core/backup.h"
#include "core/db/connection.h"
#include "core/db/schema.h"
#include "core/programsetup.h"
#include "platform/programfolder.h"
#include "core/settingskeys.h"
#include "platform/codepage1254.h"
#include "platform/singleinstance.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <memory>

namespace key = settings::key;
namespace section = settings::section;

namespace {

// Compared for equality, not as a mask: a copy that has lost the owner's write bit fails just as
// one that others can read.
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A connection of the test's own to a database file.
class Connection {
public:
    // Two objects on one path are two separate SQLite clients with their own locks and
    // transactions, which the live-copy test needs for its writer and its open transaction.
    explicit Connection(const QString &path) : m_file(platform::ScopedConnection::sqliteFile(path)) {}
    const QSqlDatabase &db() const { return m_file.database(); }
    bool run(const QString &sql) const
    {
        QSqlQuery query(db());
        return query.exec(sql);
    }
    // A failed query gives -1, so a missing table is told apart from an empty one, which gives 0.
    // The table name is pasted into the SQL because a name can't be bound as a value.
    int count(const QString &table) const
    {
        QSqlQuery query(db());
        return query.exec("SELECT COUNT(*) FROM " + table) && query.next() ? query.value(0).toInt() : -1;
    }

private:
    platform::ScopedConnection m_file;
};

// The connection ends with the call, so counting leaves no handle open on a file that a later step
// copies over or compares.
int rowsIn(const QString &file, const QString &table)
{
    const Connection copy(file);
    return copy.count(table);
}

// Qt reports the current user's rights (the User bits) beside the owner's, so they are taken out
// before comparing. Mode 0600 leaves ReadOwner and WriteOwner and passes; 0644 leaves ReadGroup
// and ReadOther as well and fails.
bool isOwnerOnly(const QString &file)
{
    return (QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser))
           == kOwnerOnly;
}

}  // namespace

class tst_backup : public QObject {
    Q_OBJECT

private:
    // Replaced in init(), not released in cleanup(): a test's folder lives on until the next test
    // has built its own, or until the test object goes.
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;

    static QString mainDatabase() { return connection::DatabaseFilePath(); }

private slots:
    // The connection is closed before the folder with its database is replaced. A failed check
    // here makes Qt Test skip the test function, so no test runs on a broken folder.
    void init()
    {
        connection::CloseDatabase();
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        QVERIFY2(m_folder->isValid(), qPrintable(m_folder->error()));
    }

    // Runs also after a test that returned early at a failed check, so an open connection isn't
    // carried on.
    void cleanup() { connection::CloseDatabase(); }

    // Day, month, year, then the time, each zero-padded: 5 March 2024, 14:07:09 becomes 05032024
    // and 140709. The moment is passed in, so the expected name is fixed.
    void deletionCopyIsNamedByTheMoment()
    {
        const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7, 9));
        QCOMPARE(backup::deletionCopyPath(moment), m_folder->filePath("zelto05032024140709.ocx"));
    }

    // A plain file copy would miss committed rows still in the write-ahead
    // log, and could catch a write half done.
    void copyOfALiveDatabaseIsConsistent()
    {
        const QString source = mainDatabase();
        const Connection writer(source);
        QVERIFY(writer.run("PRAGMA journal_mode=WAL"));
        // Without automatic checkpoints this connection leaves its committed row in the log. The
        // writer must also stay open, because closing the last connection to the file would move
        // the log into the database.
        QVERIFY(writer.run("PRAGMA wal_autocheckpoint=0"));
        QVERIFY(writer.run("INSERT INTO grub (grubu) VALUES ('committed')"));
        const Connection other(source);
        // IMMEDIATE takes the write lock at once. The row inserted next stays uncommitted while
        // the copy is made, so it must not turn up there.
        QVERIFY(other.run("BEGIN IMMEDIATE"));
        QVERIFY(other.run("INSERT INTO grub (grubu) VALUES ('open')"));

        QTemporaryDir target;
        const QString plainCopy = target.filePath("plain.db");
        // Takes the main file without its -wal file. The table is in it but the committed row
        // isn't, hence 0 below and not -1.
        QVERIFY(QFile::copy(source, plainCopy));
        QCOMPARE(rowsIn(plainCopy, "grub"), 0);  // the fixture shows the fault

        const QString copy = target.filePath("copy.db");
        const core::Result outcome = backup::copySqlite(source, copy);
        QVERIFY2(outcome.ok(), qPrintable(outcome.message()));
        // One row: 'committed' came over from the log, 'open' did not.
        QCOMPARE(rowsIn(copy, "grub"), 1);
        QVERIFY(isOwnerOnly(copy));
        QVERIFY(!QFile::exists(copy + ".part"));
        // SQLite allows one writer at a time, so the insert of 'later' would fail as long as this
        // transaction held the lock.
        QVERIFY(other.run("ROLLBACK"));

        // Copying again replaces the older copy.
        QVERIFY(writer.run("INSERT INTO grub (grubu) VALUES ('later')"));
        QVERIFY(backup::copySqlite(source, copy).ok());
        // Two rows, 'committed' and 'later': the second copy shows the source as it is now, with
        // the rolled-back row gone for good.
        QCOMPARE(rowsIn(copy, "grub"), 2);
    }

    void failuresNameWhatFailed()
    {
        // /dev/null is no folder, so nothing can be made beneath it, not even by root, whom a
        // folder without write permission wouldn't stop.
        const core::Result unwritable = backup::copySqlite(mainDatabase(), "/dev/null/x/copy.db");
        QVERIFY(!unwritable.ok());
        QVERIFY2(unwritable.message().contains("/dev/null/x/copy.db"), qPrintable(unwritable.message()));

        QTemporaryDir target;
        // SQLite by default creates a file it is asked to open and doesn't find, so a mistyped
        // source could pass for an empty database; the copy must fail instead.
        const core::Result missing = backup::copySqlite(m_folder->filePath("yok.db"), target.filePath("c.db"));
        QVERIFY(!missing.ok());
        QVERIFY(missing.message().contains("yok.db"));
        QVERIFY(!QFile::exists(m_folder->filePath("yok.db")));  // no empty database left behind

        const core::Result folder = backup::run("/dev/null/x");
        QVERIFY(!folder.ok());
        QVERIFY2(folder.message().contains("/dev/null/x"), qPrintable(folder.message()));
    }

    // The print database, the program and its sheet reader (which the
    // program starts from beside itself: the backup runs on another
    // machine), the settings file and the main database.
    void backupCopiesEveryFile()
    {
        // An older installation left a password in the clear.
        ayarmodul::WriteSetting(section::Ayar, key::MailPassword, "açık-şifre", ayarmodul::SettingsFile());
        // One password lies in the clear and one is stored the regular way, so the checks on the
        // copied settings cover both.
        ayarmodul::WriteSecret(section::Ayar, key::SmsPassword, "sms-şifre");

        QTemporaryDir volume;
        QStringList told;
        // Whatever the umask, the backup folder is the user's alone.
        const mode_t umaskBefore = ::umask(0);
        // With umask 0 a folder made with default rights would be open to everyone, so closed
        // rights must come from the backup itself. The mask belongs to the whole process and is
        // put back before the first check that could leave the test.
        const core::Result outcome = backup::run(volume.path(), [&told](const backup::Item &item) { told << item.target; });
        ::umask(umaskBefore);
        QVERIFY2(outcome.ok(), qPrintable(outcome.message()));
        const QDir folder(volume.filePath(QString(backup::FolderName)));
        QCOMPARE(QFile::permissions(folder.path())
                     & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                        | QFileDevice::WriteOther | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
        const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // The list is compared in order: the callback names each target once, and the main
        // database comes last.
        QCOMPARE(told, QStringList({folder.filePath("ZELTO.ocx"), folder.filePath(programName),
                                    folder.filePath(spreadsheet::kReaderName), folder.filePath("ZELTO.dll"),
                                    folder.filePath("DALVEXPOS.db")}));
        for (const QString &copy : told)
            QVERIFY2(QFile::exists(copy), qPrintable(copy));
        for (const QString &program : {programName, spreadsheet::kReaderName})
            QVERIFY(QFileInfo(folder.filePath(program)).isExecutable());
        QCOMPARE(rowsIn(folder.filePath("DALVEXPOS.db"), "yetki"), 1);
        QVERIFY(isOwnerOnly(folder.filePath("ZELTO.dll")));
        QVERIFY(isOwnerOnly(folder.filePath("DALVEXPOS.db")));

        QFile settings(folder.filePath("ZELTO.dll"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        // The settings file is in code page 1254, where ş and ı are single bytes. Searching the
        // raw bytes for the UTF-8 password would find nothing even if it were there, so the text
        // is decoded first.
        const QString text = cp1254::decode(settings.readAll());
        QVERIFY(!text.contains("açık-şifre"));
        QVERIFY(!text.contains("sms-şifre"));
        // The live settings still yield the password: keeping it out of the copy must not lose it
        // for the shop.
        QCOMPARE(ayarmodul::ReadSecret(section::Ayar, key::MailPassword), QString("açık-şifre"));

        // A missing main database fails the backup by name; the rest is copied.
        ayarmodul::WriteSetting(section::Ayar, key::DatabaseFile, m_folder->filePath("kayip.db"), ayarmodul::SettingsFile());
        // Goes into the same folder as the first run, which is allowed because that folder still
        // holds what the first run wrote.
        const core::Result missing = backup::run(volume.path());
        QVERIFY(!missing.ok());
        QVERIFY2(missing.message().contains("kayip.db"), qPrintable(missing.message()));
        QVERIFY(!missing.message().contains("ZELTO.ocx"));
    }

    // A shop running from a restored backup: its program folder is the
    // backup's folder. A backup there would put its copies over the live
    // files; it is refused before anything is copied or made.
    void backupIntoTheProgramFolderIsRefused()
    {
        QTemporaryDir volume;
        // The very path that a backup to this volume would write to, so source and target are one
        // folder.
        const QString program = volume.filePath(QString(backup::FolderName));
        QVERIFY(programsetup::ensureProgramFolder(program).result.ok());
        platform::setProgramFolder(program);
        connection::OpenDatabase();
        QVERIFY2(connection::IsOpen(), qPrintable(connection::LastOpenError()));
        // Name, size and modification time to the millisecond, sorted by name: a file added,
        // removed or rewritten makes the two lists differ.
        const auto everyFile = [&program] {
            QStringList files;
            for (const QFileInfo &file : QDir(program).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
                files << file.fileName() + QLatin1Char(' ') + QString::number(file.size())
                             + QLatin1Char(' ') + file.lastModified().toString(Qt::ISODateWithMs);
            return files;
        };
        const QStringList before = everyFile();
        QStringList told;
        const core::Result outcome = backup::run(volume.path(), [&told](const backup::Item &item) { told << item.target; });
        QVERIFY(outcome.wasRefused());
        QVERIFY2(outcome.message().contains(program), qPrintable(outcome.message()));
        // No item was reported, so the refusal came before the first copy.
        QCOMPARE(told, QStringList());
        QCOMPARE(everyFile(), before);
    }

    // A backup place that holds the backup's folder name already: written
    // into only when it holds what an earlier backup wrote, as it wrote it.
    // Another program folder there (a till run from a flash disk), one a
    // program runs from, or a backup a till has since run from keeps every
    // file as it was, with the reason.
    void backupOverAFolderItDidNotWriteIsRefused_data()
    {
        // The test branches on the state strings. A new state needs a branch there too, otherwise
        // it runs as a plain earlier backup.
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("refused");
        QTest::newRow("an earlier backup") << "backup" << false;
        QTest::newRow("another program folder") << "program" << true;
        QTest::newRow("another program folder, its program running") << "running" << true;
        QTest::newRow("an earlier backup a till ran from") << "changed" << true;
        QTest::newRow("an earlier backup with a lock file beside") << "lock" << true;
        QTest::newRow("an earlier backup, a file made a link") << "link" << true;
    }

    void backupOverAFolderItDidNotWriteIsRefused()
    {
        QFETCH(QString, state);
        QFETCH(bool, refused);
        QTemporaryDir volume;
        const QString there = volume.filePath(QString(backup::FolderName));
        const QString shop = m_folder->path();
        // Built for every row but claimed in the "running" row alone. It is declared outside the
        // branch so that it is still there when the backup runs.
        platform::SingleInstance running(there);
        if (state == "program" || state == "running") {
            QVERIFY(programsetup::ensureProgramFolder(there).result.ok());
            // The process goes back to the shop's own folder, so the folder on the volume counts
            // as another one and not as the running program's.
            platform::setProgramFolder(shop);
            if (state == "running")
                QVERIFY(running.claim());
        } else {
            QVERIFY(backup::run(volume.path()).ok());
            const QString database = QDir(there).filePath("DALVEXPOS.db");
            if (state == "changed")
                QVERIFY(Connection(database).run("INSERT INTO yetki (kullanici) VALUES ('KASA 2')"));
            // Opening for writing creates the empty file; the temporary QFile closes it at the end
            // of the statement.
            if (state == "lock")
                QVERIFY(QFile(database + ".toplu-7.lock").open(QIODevice::WriteOnly));
            if (state == "link") {
                // The name stays but now leads to the database beside it, so a copy written
                // through the link would land in DALVEXPOS.db.
                QVERIFY(QFile::remove(QDir(there).filePath("ZELTO.ocx")));
                QVERIFY(QFile::link(database, QDir(there).filePath("ZELTO.ocx")));
            }
        }
        // Unlike the listing in the test above, this one takes in subfolders too, so a folder made
        // by a refused run would also show.
        const auto everyFile = [&there] {
            QStringList files;
            for (const QFileInfo &file :
                 QDir(there).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
                files << QStringLiteral("%1 %2 %3").arg(file.fileName()).arg(file.size())
                             .arg(file.lastModified().toString(Qt::ISODateWithMs));
            return files;
        };
        const QStringList before = everyFile();
        const core::Result outcome = backup::run(volume.path());
        QCOMPARE(outcome.wasRefused(), refused);
        if (!refused) {
            QVERIFY2(outcome.ok(), qPrintable(outcome.message()));
            QCOMPARE(rowsIn(QDir(there).filePath("DALVEXPOS.db"), "yetki"), 1);
            // A third run over the second: a backup that replaced an earlier one must itself be
            // recognised as a backup next time.
            QVERIFY(backup::run(volume.path()).ok());
            return;
        }
        QVERIFY2(outcome.message().contains(QDir::toNativeSeparators(there)), qPrintable(outcome.message()));
        // A folder in use is reported as running; the other refused states get the reason that it
        // isn't this program's backup.
        QVERIFY2(outcome.message().contains(state == "running" ? "çalışıyor" : "yedeği değil"),
                 qPrintable(outcome.message()));
        QCOMPARE(everyFile(), before);
    }

    void serverDatabaseIsDumped()
    {
        testsupport::PgDatabase server;
        DALVEX_REQUIRE_SERVICE(server.isAvailable(), "PostgreSQL");
        {
            // The inner block ends this connection before the program opens its own to the same
            // database.
            platform::ScopedConnection database = server.connect();
            QString error;
            QVERIFY2(db::schema::create(database.database(), db::schema::Target::Main, &error), qPrintable(error));
            QSqlQuery query(database.database());
            QVERIFY(query.exec("INSERT INTO grub (grubu) VALUES ('sunucu')"));
        }
        const QString file = ayarmodul::SettingsFile();
        ayarmodul::WriteSetting(section::Ayar, key::Engine, "2", file);
        ayarmodul::WriteSetting(section::Ayar, key::ServerHost, server.host(), file);
        ayarmodul::WriteSetting(section::Ayar, key::ServerPort, QString::number(server.port()), file);
        ayarmodul::WriteSetting(section::Ayar, key::ServerDatabase, server.name(), file);
        ayarmodul::WriteSetting(section::Ayar, key::ServerUser, server.user(), file);
        ayarmodul::WriteSetting(section::Ayar, key::ServerLoginKind, "1", file);
        connection::OpenDatabase();
        QVERIFY2(connection::IsOpen(), qPrintable(connection::LastOpenError()));

        const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7, 9));
        const QString target = backup::deletionCopyPath(moment);
        // The same moment as in the SQLite test, but with the server engine the name ends in .sql
        // instead of .ocx.
        QVERIFY(target.endsWith("zelto05032024140709.sql"));
        const core::Result outcome = backup::copyBeforeDeletion(moment);
        QVERIFY2(outcome.ok(), qPrintable(outcome.message()));
        QVERIFY(isOwnerOnly(target));
        QFile dump(target);
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QByteArray text = dump.readAll();
        // The table definition and the inserted value are looked for separately, so a dump of the
        // structure without its rows fails.
        QVERIFY(text.contains("CREATE TABLE public.urunler"));
        QVERIFY(text.contains("sunucu"));
        // Closed here and not left to cleanup(), which runs only after `server` has gone out of
        // scope.
        connection::CloseDatabase();
    }
};

// Provides a QCoreApplication without a display; the tests need one for the program's own path and
// for the SQL drivers.
QTEST_GUILESS_MAIN(tst_backup)
#include "tst_backup.moc"
