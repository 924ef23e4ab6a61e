/*
 * Checks how the program's one shared connection is opened, kept, replaced and repaired, for an
 * SQLite file and for a PostgreSQL server, and how the passwords in the settings file are stored.
 * Each test makes a temporary program folder, writes settings into it, calls OpenDatabase() and
 * then asks the connection about itself through SQL. Settings have to be written before the open
 * that should follow them. The server tests are skipped when no PostgreSQL is available, and they
 * tell sessions apart by the process id of the server's backend.
 */
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/db/rowreader.h"
#include "platform/scopedconnection.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

class tst_connection : public QObject {
    Q_OBJECT

private:
    // Writes the value as it stands, also for password keys, which is how the tests imitate an
    // entry typed in by hand.
    static void setSetting(const testsupport::TempProgramFolder &folder, const QString &key, const QString &value)
    {
        ayarmodul::WriteSetting("ayar", key, value, folder.settingsFile());
    }

    // Asks the program's own connection, so session settings are those the program works with. A
    // failed statement, no row and NULL all give an empty string; compare with a non-empty value
    // where that matters.
    static QString scalar(const QString &sql)
    {
        QSqlQuery query(connection::Db());
        return query.exec(sql) && query.next() ? query.value(0).toString() : QString();
    }

private slots:
    // The connection belongs to the process and outlives the test that opened it, so it is closed
    // here, also after a failed check.
    void cleanup() { connection::CloseDatabase(); }

    void engineChoiceByVeritabani_data()
    {
        QTest::addColumn<QString>("veritabani");
        QTest::addColumn<bool>("opens");
        // Both 0 and 1 mean the embedded engine. An empty or non-numeric value must not fall back
        // to it: nothing opens, and a reason is given.
        QTest::newRow("1 embedded") << "1" << true;
        QTest::newRow("0 embedded too") << "0" << true;
        QTest::newRow("empty opens nothing") << "" << false;
        QTest::newRow("not a number") << "SQL" << false;
    }

    void engineChoiceByVeritabani()
    {
        QFETCH(QString, veritabani);
        QFETCH(bool, opens);
        testsupport::TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        setSetting(folder, "veritabani", veritabani);
        connection::OpenDatabase();
        QCOMPARE(connection::IsOpen(), opens);
        if (opens)
            QCOMPARE(db::engineOf(connection::Db()), db::Engine::Sqlite);
        else
            QVERIFY(!connection::LastOpenError().isEmpty());
    }

    void embeddedDatabaseIsDurable()
    {
        testsupport::TempProgramFolder folder;
        connection::OpenDatabase();
        QVERIFY(connection::IsOpen());
        QCOMPARE(scalar("PRAGMA journal_mode"), QString("wal"));
        // Belongs to the connection and not to the file, so it has to be asked here. With a
        // write-ahead log, FULL syncs at every commit; at NORMAL a power cut could take the last
        // commits.
        QCOMPARE(scalar("PRAGMA synchronous"), QString("2"));  // FULL
    }

    void missingFileStaysClosedAndIsNotCreated()
    {
        testsupport::TempProgramFolder folder;
        const QString missing = folder.filePath("yok/veri.db");
        // For the embedded engine `ip` holds the path of the database file.
        setSetting(folder, "ip", missing);
        connection::OpenDatabase();
        QVERIFY(!connection::IsOpen());
        QVERIFY(connection::LastOpenError().contains(missing));
        QVERIFY(!QFile::exists(missing));
    }

    void closeIsHarmlessAndReopenReplaces()
    {
        testsupport::TempProgramFolder folder;
        // Closing is tried with nothing open, and then once more.
        connection::CloseDatabase();
        connection::CloseDatabase();
        connection::OpenDatabase();
        // A second open on an embedded database must leave a working connection; the server engine
        // keeps its session instead, as serverEngine() checks.
        connection::OpenDatabase();
        QVERIFY(connection::IsOpen());
        QCOMPARE(scalar("SELECT COUNT(*) FROM yetki"), QString("1"));
    }

    void ensureOpenReopensALostConnection()
    {
        testsupport::TempProgramFolder folder;
        connection::OpenDatabase();
        // Closes the connection behind the module's back: QSqlDatabase copies share one
        // connection, so the program's own is now closed while still registered.
        connection::Db().close();
        QVERIFY(connection::EnsureOpen());
        QCOMPARE(scalar("SELECT 1"), QString("1"));
    }

    // A COMMIT that fails (a full disk, where SQLite has rolled back already)
    // says its own reason, not that of the rollback after it; the
    // connection goes on.
    void aFailedCommitSaysWhy()
    {
        testsupport::TempProgramFolder folder;
        connection::OpenDatabase();
        QSqlDatabase database = connection::Db();
        db::Transaction transaction(database, db::Begin::ForWriting);
        QVERIFY(transaction.isActive());
        QVERIFY(QSqlQuery(database).exec("INSERT INTO kasa (gelen, aciklama) VALUES (5, 'YARIM')"));
        QString error;
        {
            // The fault lasts until the end of this block, so the commit meets it and the
            // statements after it don't.
            const testsupport::FullDisk full(database);
            QVERIFY(!transaction.commit(&error));
        }
        // SQLite has ended the transaction by itself, so a ROLLBACK sent afterwards fails too,
        // with a message about the rollback. That one must not replace the reason of the COMMIT.
        QVERIFY2(error.contains("disk I/O error") && !error.contains("rollback"), qPrintable(error));
        QCOMPARE(transaction.error(), error);
        QCOMPARE(database.lastError().text(), error);
        QCOMPARE(scalar("SELECT COUNT(*) FROM kasa"), QString("0"));
        // The failed transaction object is still in scope. SQLite doesn't nest BEGIN, so this one
        // starts only if the first has really ended.
        db::Transaction next(database, db::Begin::ForWriting);
        QVERIFY(QSqlQuery(database).exec("INSERT INTO kasa (gelen, aciklama) VALUES (5, 'TAM')"));
        QVERIFY(next.commit());
        QCOMPARE(scalar("SELECT aciklama FROM kasa"), QString("TAM"));
    }

    void serverEngine()
    {
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + pg.error());
        testsupport::TempProgramFolder folder;
        testsupport::pointAtServer(folder, pg);

        // Without a login kind nothing opens, even though the rest of the server settings are
        // right.
        setSetting(folder, "sql_baglanti_sekli", "");
        connection::OpenDatabase();
        QVERIFY(!connection::IsOpen());

        setSetting(folder, "sql_baglanti_sekli", "1");
        connection::OpenDatabase();
        QVERIFY2(connection::IsOpen(), qPrintable(connection::LastOpenError()));
        QCOMPARE(db::engineOf(connection::Db()), db::Engine::Postgres);
        // PostgreSQL breaks off a statement that runs longer than this, so a stuck query can't
        // hold the program for good.
        QCOMPARE(scalar("SHOW statement_timeout"), QString("5s"));
        QCOMPARE(connection::Db().password(), QString("gizli"));
        // Every connection made like it is bounded alike: a copy on a
        // thread of its own, and a reader of a long list's parts, which
        // reads dates in the one form the readers take.
        {
            // The timeout belongs to a session, and a new session doesn't take it over from
            // another. It has to be set again on each connection, which is what is asked here.
            platform::ScopedConnection copy = platform::ScopedConnection::cloneOf(connection::Db().connectionName());
            QVERIFY(copy.open());
            QSqlQuery query(copy.database());
            QVERIFY(query.exec(QStringLiteral("SHOW statement_timeout")) && query.next());
            QCOMPARE(query.value(0).toString(), QString("5s"));
        }
        db::PartedRead::Plan whole;
        // One reader, so a single callback appends to `shown`, which has no lock.
        whole.readers = 1;
        QStringList shown;
        const QString failure = db::PartedRead::read(
            connection::Db().connectionName(),
            QStringLiteral("SELECT current_setting('statement_timeout'), current_setting('DateStyle')"), {}, whole,
            [&shown](db::RowReader &rows, const db::PartedRead::Part &) {
                if (rows.next())
                    shown << rows.cell(0).toVariant().toString() << rows.cell(1).toVariant().toString();
                return rows.error();
            },
            {});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // ISO makes the server write dates as 2024-03-05; MDY concerns how it reads ambiguous
        // input.
        QCOMPARE(shown, QStringList({QStringLiteral("5s"), QStringLiteral("ISO, MDY")}));

        // An open server connection is kept, not replaced.
        const QString pid = scalar("SELECT pg_backend_pid()");
        // Each PostgreSQL session has a backend process of its own, so an equal process id before
        // and after means the same session.
        connection::OpenDatabase();
        QCOMPARE(scalar("SELECT pg_backend_pid()"), pid);
    }

    // The connection is used with no probe before; a statement that meets
    // a connection the server dropped runs once more on a new one, and a
    // statement that fails for itself does not.
    void repeatsOnceWhenTheConnectionProvesDead()
    {
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + pg.error());
        testsupport::TempProgramFolder folder;
        testsupport::pointAtServer(folder, pg);
        connection::OpenDatabase();
        QVERIFY2(connection::IsOpen(), qPrintable(connection::LastOpenError()));
        const QString pid = scalar("SELECT pg_backend_pid()");
        QVERIFY(!connection::IsDead());

        // A separate session does the killing, because it must live on to see that the other one
        // has gone.
        QSqlDatabase admin = pg.open(QStringLiteral("connection-killer"));
        QSqlQuery kill(admin);
        QVERIFY(db::exec(kill, QStringLiteral("SELECT pg_terminate_backend(?)"), {pid.toInt()}));
        // pg_terminate_backend only sends a signal and returns. Without waiting for the process to
        // vanish, the next statement could still reach the old session and the count of runs would
        // vary.
        QTRY_VERIFY(db::exec(kill, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid.toInt()})
                    && kill.next() && kill.value(0).toInt() == 0);
        int runs = 0;
        const auto run = [&runs](const QString &sql) {
            // The first function does the work, the second says whether its result looks failed. A
            // failed result alone doesn't bring a repeat; the connection must be dead as well.
            return connection::RepeatIfDead(
                [&] {
                    ++runs;
                    // The query is made inside the repeated function so that the second run takes
                    // the new connection; one made outside would stay bound to the dropped one.
                    QSqlQuery query(connection::Db());
                    return query.exec(sql) && query.next() ? query.value(0).toString() : QString();
                },
                [](const QString &result) { return result.isEmpty(); });
        };
        const QString newPid = run(QStringLiteral("SELECT pg_backend_pid()"));
        // One run on the dead session and one on its replacement, whose process id differs from
        // the old one.
        QCOMPARE(runs, 2);
        QVERIFY(!newPid.isEmpty());
        QVERIFY(newPid != pid);

        runs = 0;
        // The table doesn't exist, so the result is empty while the connection lives: one run, and
        // the session below is still the same.
        QCOMPARE(run(QStringLiteral("SELECT * FROM yok")), QString());
        QCOMPARE(runs, 1);
        QCOMPARE(scalar("SELECT pg_backend_pid()"), newPid);
        admin.close();
    }

    void secretsAreNotStoredInTheClear()
    {
        testsupport::TempProgramFolder folder;
        ayarmodul::WriteSecret("ayar", "sqlsifre", "Parola123");
        QFile file(folder.settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("Parola123"));
        QCOMPARE(ayarmodul::ReadSecret("ayar", "sqlsifre"), QString("Parola123"));
        // A clear value of an older installation still reads, and is enciphered at once.
        setSetting(folder, "sqlsifre", "eskiparola");
        // The read also rewrites the stored value, so a getter changes the settings file here.
        QCOMPARE(ayarmodul::ReadSecret("ayar", "sqlsifre"), QString("eskiparola"));
        file.close();
        // Opened anew to read from the start what the file holds after ReadSecret(). The read that
        // follows then has to decipher the value instead of finding it in the clear.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("eskiparola"));
        QCOMPARE(ayarmodul::ReadSecret("ayar", "sqlsifre"), QString("eskiparola"));
    }

    // A key file that is damaged, unreadable or gone (the program folder
    // moved): every stored secret is kept as it is, never overwritten with an
    // empty value, and the passwords to type again are named.
    void anUnreadableSecretIsKeptAndNamed_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("damaged key file") << "damaged";
        QTest::newRow("unreadable key file") << "unreadable";
        // The test has no branch of its own for "gone": removing the key file is the first step of
        // every row, and this row stops there.
        QTest::newRow("program folder moved") << "gone";
    }

    void anUnreadableSecretIsKeptAndNamed()
    {
        QFETCH(QString, fault);
        testsupport::TempProgramFolder folder;
        QVERIFY(ayarmodul::WriteSecret("ayar", "sqlsifre", "Parola123"));
        QVERIFY(ayarmodul::WriteSecret("ayar", "gmailsifre", "posta-1"));
        QVERIFY(ayarmodul::UnreadableSecretsMessage().isEmpty());
        const QString keyFile = ayarmodul::installationKeyFile();
        QVERIFY(QFile::remove(keyFile));
        if (fault == "damaged") {
            QFile damaged(keyFile);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write("bozuk");
        } else if (fault == "unreadable") {
            // A folder in the key file's place exists but can't be read as a file, even by root,
            // whom missing permissions wouldn't stop.
            QVERIFY(QDir().mkpath(keyFile));  // there, but no file to read
        }
        // The enciphered text, noted before any read, to show later that reading without the key
        // left it alone.
        const QString stored = ayarmodul::ReadSetting("ayar", "sqlsifre", folder.settingsFile());
        setSetting(folder, "smssifresi", "elle-yazilan");  // typed in by hand

        QCOMPARE(ayarmodul::ReadSecret("ayar", "sqlsifre"), QString());
        QCOMPARE(ayarmodul::ReadSecret("ayar", "smssifresi"), QString("elle-yazilan"));
        // Read twice on purpose: the first read of a clear value tries to encipher it, and the
        // second shows that it still reads afterwards.
        QCOMPARE(ayarmodul::ReadSecret("ayar", "smssifresi"), QString("elle-yazilan"));
        QCOMPARE(ayarmodul::ReadSetting("ayar", "sqlsifre", folder.settingsFile()), stored);
        // An empty result from ReadSecret() doesn't tell a lost key from an unset password; this
        // call does.
        QVERIFY(ayarmodul::SecretUnreadable("ayar", "sqlsifre"));
        QVERIFY(!ayarmodul::SecretUnreadable("ayar", "smssifresi"));
        const QString message = ayarmodul::UnreadableSecretsMessage();
        QVERIFY2(message.contains("veritabanı sunucusunun şifresi (sqlsifre)")
                     && message.contains("e-posta şifresi (gmailsifre)") && !message.contains("smssifresi"),
                 qPrintable(message));

        // With no key file in the way a new key can be made. A damaged or unreadable one is not
        // replaced, so storing fails and the old text stays.
        if (fault == "gone") {
            // A password typed again is stored under a new key.
            QVERIFY(ayarmodul::WriteSecret("ayar", "sqlsifre", "Yeni456"));
            QCOMPARE(ayarmodul::ReadSecret("ayar", "sqlsifre"), QString("Yeni456"));
            QVERIFY(!ayarmodul::UnreadableSecretsMessage().contains("sqlsifre"));
        } else {
            // The key stays as it is: nothing can be stored, nothing is lost.
            QVERIFY(!ayarmodul::WriteSecret("ayar", "sqlsifre", "Yeni456"));
            QCOMPARE(ayarmodul::ReadSetting("ayar", "sqlsifre", folder.settingsFile()), stored);
            QVERIFY(QFileInfo::exists(keyFile));
        }
        // The path holds a file or, in the unreadable case, a folder. Each call removes one kind
        // and does nothing to the other.
        QFile::remove(keyFile);
        QDir().rmdir(keyFile);
    }

    void formatAmountUsesTurkishNumbers()
    {
        // A dot groups the thousands and a comma starts the decimals, filled up to two: -1234.5
        // gives -1.234,50. Zero is written out and not left blank.
        QCOMPARE(connection::FormatAmount(-1234.5), QString("-1.234,50"));
        QCOMPARE(connection::FormatAmount(0), QString("0,00"));
    }
};

QTEST_GUILESS_MAIN(tst_connection)
#include "tst_connection.moc"
