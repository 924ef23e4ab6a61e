#include "core/ayarmodul.h"
#include "core/connection.h"
#include "support/testsupport.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

class tst_connection : public QObject {
    Q_OBJECT

private:
    static void setSetting(const testsupport::TempProgramFolder &folder, const QString &key, const QString &value)
    {
        ayarmodul::WriteSetting("ayar", key, value, folder.settingsFile());
    }

    static QString scalar(const QString &sql)
    {
        QSqlQuery query(connection::Db());
        return query.exec(sql) && query.next() ? query.value(0).toString() : QString();
    }

private slots:
    void cleanup() { connection::CloseDatabase(); }

    void engineChoiceByVeritabani_data()
    {
        QTest::addColumn<QString>("veritabani");
        QTest::addColumn<bool>("opens");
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
        QCOMPARE(scalar("PRAGMA synchronous"), QString("2"));  // FULL
    }

    void missingFileStaysClosedAndIsNotCreated()
    {
        testsupport::TempProgramFolder folder;
        const QString missing = folder.filePath("yok/veri.db");
        setSetting(folder, "ip", missing);
        connection::OpenDatabase();
        QVERIFY(!connection::IsOpen());
        QVERIFY(connection::LastOpenError().contains(missing));
        QVERIFY(!QFile::exists(missing));
    }

    void closeIsHarmlessAndReopenReplaces()
    {
        testsupport::TempProgramFolder folder;
        connection::CloseDatabase();
        connection::CloseDatabase();
        connection::OpenDatabase();
        connection::OpenDatabase();
        QVERIFY(connection::IsOpen());
        QCOMPARE(scalar("SELECT COUNT(*) FROM yetki"), QString("1"));
    }

    void ensureOpenReopensALostConnection()
    {
        testsupport::TempProgramFolder folder;
        connection::OpenDatabase();
        connection::Db().close();
        QVERIFY(connection::EnsureOpen());
        QCOMPARE(scalar("SELECT 1"), QString("1"));
    }

    static void pointAtServer(const testsupport::TempProgramFolder &folder, const testsupport::PgDatabase &pg)
    {
        setSetting(folder, "veritabani", "2");
        setSetting(folder, "sqladi", pg.host());
        setSetting(folder, "port", QString::number(pg.port()));
        setSetting(folder, "sqldata", pg.name());
        setSetting(folder, "sqlkullanici", pg.user());
        ayarmodul::WriteSecret("ayar", "sqlsifre", "gizli");
    }

    void serverEngine()
    {
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + pg.error());
        testsupport::TempProgramFolder folder;
        pointAtServer(folder, pg);

        setSetting(folder, "sql_baglanti_sekli", "");
        connection::OpenDatabase();
        QVERIFY(!connection::IsOpen());

        setSetting(folder, "sql_baglanti_sekli", "1");
        connection::OpenDatabase();
        QVERIFY2(connection::IsOpen(), qPrintable(connection::LastOpenError()));
        QCOMPARE(db::engineOf(connection::Db()), db::Engine::Postgres);
        QCOMPARE(scalar("SHOW statement_timeout"), QString("5s"));
        QCOMPARE(connection::Db().password(), QString("gizli"));

        // An open server connection is kept, not replaced.
        const QString pid = scalar("SELECT pg_backend_pid()");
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
        pointAtServer(folder, pg);
        setSetting(folder, "sql_baglanti_sekli", "1");
        connection::OpenDatabase();
        QVERIFY2(connection::IsOpen(), qPrintable(connection::LastOpenError()));
        const QString pid = scalar("SELECT pg_backend_pid()");
        QVERIFY(!connection::IsDead());

        QSqlDatabase admin = pg.open(QStringLiteral("connection-killer"));
        QSqlQuery kill(admin);
        QVERIFY(db::exec(kill, QStringLiteral("SELECT pg_terminate_backend(?)"), {pid.toInt()}));
        QTRY_VERIFY(db::exec(kill, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid.toInt()})
                    && kill.next() && kill.value(0).toInt() == 0);
        int runs = 0;
        const auto run = [&runs](const QString &sql) {
            return connection::RepeatIfDead(
                [&] {
                    ++runs;
                    QSqlQuery query(connection::Db());
                    return query.exec(sql) && query.next() ? query.value(0).toString() : QString();
                },
                [](const QString &result) { return result.isEmpty(); });
        };
        const QString newPid = run(QStringLiteral("SELECT pg_backend_pid()"));
        QCOMPARE(runs, 2);
        QVERIFY(!newPid.isEmpty());
        QVERIFY(newPid != pid);

        runs = 0;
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
        QCOMPARE(ayarmodul::ReadSecret("ayar", "sqlsifre"), QString("eskiparola"));
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("eskiparola"));
        QCOMPARE(ayarmodul::ReadSecret("ayar", "sqlsifre"), QString("eskiparola"));
    }

    void formatAmountUsesTurkishNumbers()
    {
        QCOMPARE(connection::FormatAmount(-1234.5), QString("-1.234,50"));
        QCOMPARE(connection::FormatAmount(0), QString("0,00"));
    }
};

QTEST_GUILESS_MAIN(tst_connection)
#include "tst_connection.moc"
