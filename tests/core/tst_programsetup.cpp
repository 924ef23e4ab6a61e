/*
 * Runs the setup of the program folder on temporary folders and databases and checks what a start
 * makes, keeps and reports. Many tests take a folder that is already set up, remove or change
 * something in it, start again and compare the files, the tables and the returned Setup. In that
 * result, created tells a first setup from a later start, and made names what a later start put
 * back. The program folder and the open connection belong to the whole process, so a test that
 * opens the database closes it again.
 */
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/passwordhash.h"
#include "core/programsetup.h"
#include "platform/programfolder.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFileInfo>
#include <QSet>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class tst_programsetup : public QObject {
    Q_OBJECT

private:
    // Replaces whatever the file held. A short write counts as failure, and the file is closed
    // when the function returns.
    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // A file that cannot be opened reads as "(yok)" and not as empty bytes, so a lost file and an
    // emptied one compare as different.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(yok)");
    }

    // Every entry of the folder, links not followed: which file it is
    // (inode), and its bytes, so that a file put in its place shows.
    static QMap<QString, QString> filesOf(const QString &folder)
    {
        QMap<QString, QString> files;
        // System also lists links whose target is missing. Without it the dangling settings link
        // would be absent from the maps taken before and after a start, and its replacement would
        // go unseen.
        for (QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDirIterator::Subdirectories);
             entries.hasNext();) {
            const QString path = entries.next();
            const QFileInfo entry(path);
            // lstat describes the link itself, where stat would follow it. A file swapped for
            // another with the same bytes still shows, because its inode differs.
            struct stat status {};
            ::lstat(QFile::encodeName(path).constData(), &status);
            QString state = QString::number(status.st_ino);
            if (entry.isSymLink())
                state += " -> " + entry.symLinkTarget();
            else if (entry.isFile())
                state += " " + QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256).toHex();
            files.insert(QDir(folder).relativeFilePath(path), state);
        }
        return files;
    }

    // Gives an empty list when the query fails, so a check that a table is absent means something
    // only beside one that finds a table in the same file. The query is declared after the
    // connection and so is destroyed before it.
    static QStringList tablesOf(const QString &file)
    {
        QStringList tables;
        const platform::ScopedConnection database = platform::ScopedConnection::sqliteFile(file);
        QSqlQuery query(database.database());
        if (query.exec("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
            while (query.next())
                tables << query.value(0).toString();
        }
        return tables;
    }

private slots:
    void firstStartCreatesTheFolder()
    {
        QTemporaryDir parent;
        // Only the parent exists at this point, so the call has to make the folder itself before
        // it can put files in it.
        const QString folder = parent.filePath("DALVEXPOS");
        const programsetup::Setup result = programsetup::ensureProgramFolder(folder);
        QVERIFY2(result.result.ok(), qPrintable(result.result.message()));
        QVERIFY(result.created);

        const QString settings = folder + "/ZELTO.dll";
        QCOMPARE(ayarmodul::ReadSetting("ayar", "veritabani", settings), QString("1"));
        // Named inside the folder, so that a copy of the folder uses its own.
        QCOMPARE(ayarmodul::ReadSetting("ayar", "ip", settings), programsetup::mainDatabaseName());
        // The setting holds a bare file name, so the folder is put in front of it here to reach
        // the file.
        const QString ip = folder + "/" + programsetup::mainDatabaseName();
        QVERIFY(tablesOf(ip).contains("urunler"));
        QVERIFY(tablesOf(folder + "/ZELTO.ocx").contains("zgecicifisbas"));
        QVERIFY(!tablesOf(folder + "/ZELTO.ocx").contains("urunler"));
        QVERIFY(tablesOf(folder + "/barcode.data").contains("urunler_hazir"));
        for (const char *media : {"slayt", "resim", "grafik", "templates"})
            QVERIFY(QDir(folder).exists(media));
        // Read and write bits of group and others; a file passes when none of them is set,
        // whatever the owner's own bits are.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                            | QFileDevice::WriteOther;
        const QString placeholder = folder + "/1bos.jpg";
        for (const QString &file : {settings, ip, folder + "/ZELTO.ocx", folder + "/barcode.data", placeholder})
            QVERIFY2((QFile::permissions(file) & others) == QFileDevice::Permissions(), qPrintable(file));
        // The staff card's photo placeholder, as shipped.
        QVERIFY(!QImage(placeholder).isNull());
    }

    // A folder set up before the placeholder shipped gets it at the next
    // start; one the user put there is kept.
    void theShippedPlaceholderIsPutInOnce()
    {
        testsupport::TempProgramFolder folder;
        const QString placeholder = folder.filePath("1bos.jpg");
        // The removal has to succeed, which shows that the folder comes with the placeholder and
        // that the next start is what puts it back.
        QVERIFY(QFile::remove(placeholder));
        QVERIFY(programsetup::ensureProgramFolder(folder.path()).result.ok());
        QVERIFY(!QImage(placeholder).isNull());

        QFile own(placeholder);
        QVERIFY(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Eleven bytes of plain text that no image reader would load. That they are kept shows
        // that a start goes by the file being there, not by its being a usable picture.
        QCOMPARE(own.write("kendi resmi"), 11);
        own.close();
        QVERIFY(programsetup::ensureProgramFolder(folder.path()).result.ok());
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), QByteArray("kendi resmi"));
    }

    void firstManagerSignsInWithTheShownPassword()
    {
        testsupport::TempProgramFolder folder;
        QVERIFY(folder.isValid());
        QCOMPARE(folder.firstManagerPassword().size(), 6);
        {
            const platform::ScopedConnection database =
                platform::ScopedConnection::sqliteFile(folder.filePath(programsetup::mainDatabaseName()));
            QVERIFY(database.isOpen());
            // This constructor runs the statement at once, so next() can follow without exec().
            QSqlQuery query("SELECT yetki, sifre, yetki1, yetki10 FROM yetki", database.database());
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), QString("Yönetici"));
            // The stored value must differ from the password shown to the user and still verify
            // against it, which means a hash is stored and not the clear text.
            QVERIFY(query.value(1).toString() != folder.firstManagerPassword());
            QVERIFY(passwordhash::verify(folder.firstManagerPassword(), query.value(1).toString()));
            QCOMPARE(query.value(2).toInt(), 1);
            QCOMPARE(query.value(3).toInt(), 1);
            // No second row: a first start makes exactly one user.
            QVERIFY(!query.next());
        }
    }

    void secondStartChangesNothing()
    {
        testsupport::TempProgramFolder folder;
        // A path unlike the name a first start writes, so a start that wrote the settings anew
        // would show in the last comparison.
        ayarmodul::WriteSetting("ayar", "ip", "/elsewhere.db", folder.settingsFile());
        const programsetup::Setup again = programsetup::ensureProgramFolder(folder.path());
        QVERIFY(again.result.ok());
        QVERIFY(!again.created);
        QCOMPARE(ayarmodul::ReadSetting("ayar", "ip", folder.settingsFile()), QString("/elsewhere.db"));
    }

    // A copy of the program folder (a backup put back, a second till set up
    // from the first) reads and writes its own database; a path a user
    // wrote is kept as written.
    void copiedFolderUsesItsOwnDatabase()
    {
        testsupport::TempProgramFolder first;
        QVERIFY2(first.isValid(), qPrintable(first.error()));
        QTemporaryDir copy;
        // Only the files at the top are copied, not the media folders. The start on the copy still
        // does not count as a first one.
        for (const QString &name : QDir(first.path()).entryList(QDir::Files))
            QVERIFY(QFile::copy(first.filePath(name), copy.filePath(name)));
        // OpenDatabase and SettingsFile are given no folder and go by this one, so it has to be
        // set before either is called.
        platform::setProgramFolder(copy.path());
        QVERIFY(!programsetup::ensureProgramFolder(copy.path()).created);

        connection::OpenDatabase();
        QVERIFY2(connection::IsOpen(), qPrintable(connection::LastOpenError()));
        QCOMPARE(connection::Db().databaseName(), copy.filePath(programsetup::mainDatabaseName()));
        QSqlQuery insert(connection::Db());
        QVERIFY(insert.exec("INSERT INTO yetki (kullanici, ad) VALUES ('KOPYA', 'KOPYA')"));
        connection::CloseDatabase();
        // A query that fails gives -1, which no count can be mistaken for.
        const auto users = [](const QString &file) {
            const platform::ScopedConnection database = platform::ScopedConnection::sqliteFile(file);
            QSqlQuery query("SELECT COUNT(*) FROM yetki", database.database());
            return query.next() ? query.value(0).toInt() : -1;
        };
        // The copy holds the manager it was copied with and KOPYA, so 2. The first folder still
        // has its manager alone, so 1; a database path kept from the first folder would turn these
        // counts around.
        QCOMPARE(users(copy.filePath(programsetup::mainDatabaseName())), 2);
        QCOMPARE(users(first.filePath(programsetup::mainDatabaseName())), 1);

        ayarmodul::WriteSetting("ayar", "ip", "/elsewhere/DALVEXPOS.db", ayarmodul::SettingsFile());
        QCOMPARE(connection::DatabaseFilePath(), QString("/elsewhere/DALVEXPOS.db"));
    }

    // A folder set up before that lost parts of it, or one made by hand
    // with its settings file alone: a start makes what is missing, as a
    // first start does, and names it once; the settings stay as they are.
    void aStartMakesWhatIsMissing_data()
    {
        // The same list drives both halves of the test: what is deleted, and what the start must
        // name in made.
        QTest::addColumn<QStringList>("removed");
        QTest::newRow("only the settings file and the database")
            << QStringList{"ZELTO.ocx", "barcode.data", "slayt", "resim", "grafik", "templates"};
        QTest::newRow("the print database removed") << QStringList{"ZELTO.ocx"};
    }

    void aStartMakesWhatIsMissing()
    {
        QFETCH(QStringList, removed);
        testsupport::TempProgramFolder folder;
        QVERIFY(folder.isValid());
        ayarmodul::WriteSetting("ayar", "ip", "/elsewhere.db", folder.settingsFile());
        for (const QString &name : removed) {
            const QString path = folder.filePath(name);
            // Folders and files need different calls to be removed, and the list mixes both.
            QVERIFY2(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path), qPrintable(path));
        }

        const programsetup::Setup started = programsetup::ensureProgramFolder(folder.path());
        QVERIFY2(started.result.ok(), qPrintable(started.result.message()));
        QVERIFY(!started.created);
        // Compared as sets, because the order in which the parts are made does not matter.
        QCOMPARE(QSet<QString>(started.made.cbegin(), started.made.cend()),
                 QSet<QString>(removed.cbegin(), removed.cend()));
        QVERIFY(tablesOf(folder.filePath("ZELTO.ocx")).contains("zgecicifisbas"));
        QVERIFY(tablesOf(folder.filePath("barcode.data")).contains("urunler_hazir"));
        for (const char *media : {"slayt", "resim", "grafik", "templates"})
            QVERIFY(QDir(folder.path()).exists(media));
        QCOMPARE(ayarmodul::ReadSetting("ayar", "ip", folder.settingsFile()), QString("/elsewhere.db"));

        // The second start finds everything in place, so made has to be empty; a part reported at
        // every start would fail here.
        const programsetup::Setup again = programsetup::ensureProgramFolder(folder.path());
        QVERIFY(again.result.ok() && again.made.isEmpty());
    }

    // A folder holding the shop's files whatever became of its settings
    // file (a copy that skipped it, settings on a stick that is not in):
    // start after start, every file stays as it was, none made anew, the
    // products are there and the owner is told.
    void aStartKeepsEveryFileOfTheShop_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::newRow("missing") << "missing";
        QTest::newRow("empty") << "empty";
        QTest::newRow("a link to nothing") << "dangling";
        QTest::newRow("a folder") << "folder";
    }

    void aStartKeepsEveryFileOfTheShop()
    {
        QFETCH(QString, settings);
        testsupport::TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        {
            // The block ends the connection before the first filesOf, so the database file is
            // compared only once the insert is finished.
            const platform::ScopedConnection database =
                platform::ScopedConnection::sqliteFile(folder.filePath(programsetup::mainDatabaseName()));
            QSqlQuery insert(database.database());
            QVERIFY(insert.exec("INSERT INTO urunler (barkod, urun) VALUES ('8690000000017', 'ÇAY')"));
        }
        QVERIFY(QDir(folder.path()).mkpath("templates"));
        QVERIFY(writeFile(folder.filePath("templates/my.fr3"), "şablon"));
        // Neither this file nor the template is something a start makes, so they mark the folder
        // as one in use.
        QVERIFY(writeFile(folder.filePath("fatura.mdb"), "bekleyen fatura"));
        QVERIFY(QFile::remove(folder.settingsFile()));
        if (settings == "empty")
            QVERIFY(writeFile(folder.settingsFile(), {}));
        else if (settings == "dangling")
            QVERIFY(QFile::link(folder.filePath("takili-olmayan-bellek/ZELTO.dll"), folder.settingsFile()));
        else if (settings == "folder")
            QVERIFY(QDir(folder.path()).mkdir("ZELTO.dll"));

        // Three rounds, because the first may write a settings file and the later ones must cope
        // with what it left. The map before is taken anew each round, so a file made in round 0
        // has to stay unchanged in rounds 1 and 2.
        for (int start = 0; start < 3; ++start) {
            const QMap<QString, QString> before = filesOf(folder.path());
            const programsetup::Setup started = programsetup::ensureProgramFolder(folder.path());
            QVERIFY2(started.result.ok(), qPrintable(started.result.message()));
            QVERIFY(!started.created);
            QVERIFY(started.firstManagerPassword.isEmpty());
            QVERIFY(started.made.isEmpty());
            QMap<QString, QString> after = filesOf(folder.path());
            // The one file a start may make: a missing settings file, anew.
            const bool madeSettings = settings == "missing" && start == 0;
            // remove() returns the number of entries taken out, so 1 proves that the settings file
            // was made. Without that entry the rest must equal the map taken before the start.
            if (madeSettings)
                QVERIFY(after.remove(QStringLiteral("ZELTO.dll")) == 1);
            QCOMPARE(after, before);
            // A missing file is noted once, since the first start replaces it. An empty file, a
            // dangling link or a folder in its place is left as it is, so the note comes back in
            // all three rounds.
            if (madeSettings || settings != "missing")
                QVERIFY2(started.settingsNote.contains("Ayar dosyası"), qPrintable(started.settingsNote));
            else
                QCOMPARE(started.settingsNote, QString());

            connection::OpenDatabase();
            QVERIFY2(connection::IsOpen(), qPrintable(connection::LastOpenError()));
            QCOMPARE(connection::Db().databaseName(), folder.filePath(programsetup::mainDatabaseName()));
            QSqlQuery products("SELECT urun FROM urunler", connection::Db());
            QVERIFY(products.next());
            QCOMPARE(products.value(0).toString(), QStringLiteral("ÇAY"));
            // Lets go of the statement, which still has a row at hand, before the connection under
            // it is closed.
            products.finish();
            connection::CloseDatabase();
        }
        ayarmodul::UseStandIn({});
    }

    // A folder that holds nothing of a shop's but what a start makes (a
    // first start cut short) is set up as a new one, keeping what is there.
    void anInterruptedFirstStartIsRepeated()
    {
        QTemporaryDir parent;
        const QString folder = parent.filePath("DALVEXPOS");
        QVERIFY(programsetup::ensureProgramFolder(folder).created);
        // What remains is the print database, barcode.data and the media folders, all things a
        // start makes itself. With the main database gone too, the next start counts as a first
        // one, unlike in aStartKeepsEveryFileOfTheShop, where that database and the shop's own
        // files are still there.
        for (const char *name : {"ZELTO.dll", "DALVEXPOS.db", "1bos.jpg"})
            QVERIFY(QFile::remove(folder + "/" + name));
        // Read before the second start, so the comparison at the end shows that the surviving
        // database was kept and not made again.
        const QByteArray printDatabase = readFile(folder + "/ZELTO.ocx");
        const programsetup::Setup again = programsetup::ensureProgramFolder(folder);
        QVERIFY2(again.result.ok(), qPrintable(again.result.message()));
        QVERIFY(again.created);
        QVERIFY(tablesOf(folder + "/DALVEXPOS.db").contains("yetki"));
        QCOMPARE(readFile(folder + "/ZELTO.ocx"), printDatabase);
    }

    // The program folder and its folders are the user's alone whatever the
    // umask; one a start before left open is closed at the next start.
    void foldersAreTheUsersAlone()
    {
        // With a umask of 0 the system takes no permission bits away, so closed folders can only
        // be the work of the setup. The umask holds for the whole process, and the guard puts it
        // back even when a failed check returns early.
        const mode_t umaskBefore = ::umask(0);
        const auto restore = qScopeGuard([umaskBefore] { ::umask(umaskBefore); });
        QTemporaryDir parent;
        const QString folder = parent.filePath("DALVEXPOS");
        QVERIFY(programsetup::ensureProgramFolder(folder).result.ok());
        const auto ownerOnly = [](const QString &path) {
            const auto ownerAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
            const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
            const QFileDevice::Permissions permissions = QFile::permissions(path);
            // Both halves are needed: nothing for group and others, and everything for the owner,
            // who cannot enter a folder without the execute bit.
            return (permissions & others) == QFileDevice::Permissions() && (permissions & ownerAll) == ownerAll;
        };
        QStringList folders{folder};
        for (const char *media : {"slayt", "resim", "grafik", "templates"})
            folders << folder + "/" + media;
        for (const QString &made : folders)
            QVERIFY2(ownerOnly(made), qPrintable(made));

        // Each hex digit is one class of Qt's flags (owner, user, group, other), and 7 is read,
        // write and execute together, so every folder is open to everyone before the next start.
        for (const QString &made : folders)
            QVERIFY(QFile::setPermissions(made, QFileDevice::Permissions(0x7777)));
        QVERIFY(programsetup::ensureProgramFolder(folder).result.ok());
        for (const QString &made : folders)
            QVERIFY2(ownerOnly(made), qPrintable(made));
    }

    void uncreatableFolderIsReportedWithItsPath()
    {
        // /dev/null is a device and not a folder, so nothing can be made below it, not even by
        // root.
        const programsetup::Setup result = programsetup::ensureProgramFolder("/dev/null/DALVEXPOS");
        QVERIFY(!result.result.ok());
        QVERIFY(result.result.message().contains("/dev/null/DALVEXPOS"));
    }

    void emptyDatabaseGetsTablesAndAManagerOnce_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgres") << true;
    }

    // Both rows run the same checks, so the tables and the first manager have to come out alike on
    // SQLite and PostgreSQL.
    void emptyDatabaseGetsTablesAndAManagerOnce()
    {
        QFETCH(bool, server);
        QTemporaryDir dir;
        testsupport::PgDatabase pg;
        QSqlDatabase database;
        if (server) {
            DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + pg.error());
            database = pg.open("empty_pg");
        } else {
            database = testsupport::openSqlite(dir, "empty_lite");
        }
        const programsetup::Setup first = programsetup::prepareEmptyDatabase(database);
        QVERIFY2(first.result.ok(), qPrintable(first.result.message()));
        QVERIFY(first.created);
        QSqlQuery query("SELECT sifre FROM yetki", database);
        QVERIFY(query.next());
        // The database keeps only the hash; the clear password is handed back in the Setup, and
        // the two have to belong together.
        QVERIFY(passwordhash::verify(first.firstManagerPassword, query.value(0).toString()));

        // The tables and the manager are there by now, so the second call reports created as false
        // and the count stays 1. A second manager would make it 2.
        const programsetup::Setup second = programsetup::prepareEmptyDatabase(database);
        QVERIFY(second.result.ok());
        QVERIFY(!second.created);
        QSqlQuery count("SELECT COUNT(*) FROM yetki", database);
        QVERIFY(count.next());
        QCOMPARE(count.value(0).toInt(), 1);
        database.close();
    }

    void passwordHashes()
    {
        // Two hashes of one password differ, so a stored hash can only be checked through verify,
        // clear password first and hash second, never by comparing strings.
        const QString first = passwordhash::hash("1234");
        QVERIFY(first != passwordhash::hash("1234"));  // salted
        QVERIFY(passwordhash::verify("1234", first));
        QVERIFY(!passwordhash::verify("1235", first));
        QVERIFY(!passwordhash::verify("1234", "1234"));  // a clear text is not a hash
    }
};

// The SQL drivers are plugins and need an application object, but QImage loads without a GUI one,
// so the tests run without a display.
QTEST_GUILESS_MAIN(tst_programsetup)
#include "tst_programsetup.moc"
