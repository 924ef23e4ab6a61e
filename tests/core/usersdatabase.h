/*
 * Opens the program's shared connection for a temporary folder, on SQLite or a PostgreSQL test
 * database, and offers small queries on the yetki table. The constructor records how it went, so a
 * test passes the object to REQUIRE_USERS_DATABASE before using it. The static helpers work on
 * whatever connection::Db() gives, and the destructor closes that connection, so two of these
 * objects must not be alive together.
 */
#pragma once

#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/passwordhash.h"
#include "core/db/schema.h"
#include "support/testsupport.h"

#include <QSqlQuery>

#include <array>
#include <memory>

// A program folder whose shared connection is on the engine asked for
// ("sqlite" or "postgres"), with one manager in `yetki`.
class UsersDatabase {
public:
    // Any engine name but "postgres" runs on the folder's settings as they are. The manager
    // password is read before usePostgres, which hashes it for the manager it adds.
    explicit UsersDatabase(const QString &engine)
    {
        if (!m_folder.isValid()) {
            m_error = m_folder.error();
            return;
        }
        m_managerPassword = m_folder.firstManagerPassword();
        if (engine == QLatin1String("postgres") && !usePostgres())
            return;
        connection::OpenDatabase();
        m_ready = connection::IsOpen();
        if (!m_ready)
            m_error = connection::LastOpenError();
    }

    // The body runs before the members are destroyed, so the connection is closed while the folder
    // and the server database still exist.
    ~UsersDatabase() { connection::CloseDatabase(); }

    bool isReady() const { return m_ready; }
    // True only when the PostgreSQL service is unavailable; after other failures it stays false
    // and the test fails.
    bool serviceMissing() const { return m_serviceMissing; }
    QString error() const { return m_error; }
    const testsupport::TempProgramFolder &folder() const { return m_folder; }
    QString managerPassword() const { return m_managerPassword; }

    static QSqlDatabase db() { return connection::Db(); }

    // Stores `sifre` as given: a hash, or a password in the clear as an
    // imported database holds it.
    static int addUser(const QString &kullanici, const QString &ad, const QString &role, const QString &sifre,
                       const std::array<bool, 10> &flags = {})
    {
        QSqlDatabase database = db();
        db::Fields fields{{"kullanici", kullanici}, {"ad", ad},     {"soyad", QString()},
                          {"sifre", sifre},         {"gorevi", "02"}, {"yetki", role}};
        // Flags count from 0 and columns from 1: flags[2] goes to yetki3. Flags left out are
        // stored as 0.
        for (int i = 0; i < 10; ++i)
            fields.append({QStringLiteral("yetki%1").arg(i + 1), flags[i] ? 1 : 0});
        if (!db::appendRow(database, "yetki", fields))
            return 0;
        // The highest number is taken as the new row's; 0 means that storing or reading failed.
        QSqlQuery query(database);
        return db::exec(query, "SELECT MAX(no) FROM yetki") && query.next() ? query.value(0).toInt() : 0;
    }

    static QString storedPassword(int no)
    {
        QSqlQuery query(db());
        return db::exec(query, "SELECT sifre FROM yetki WHERE no = ?", {no}) && query.next()
                   ? query.value(0).toString()
                   : QString();
    }

    // Gives -1 for a failed query, to keep it apart from 0 for an empty table.
    static int userCount()
    {
        QSqlQuery query(db());
        return db::exec(query, "SELECT COUNT(*) FROM yetki") && query.next() ? query.value(0).toInt() : -1;
    }

    // Gives the lowest-numbered manager. With no manager MIN still returns one row, holding null,
    // which toInt turns into 0.
    static int managerNo()
    {
        QSqlQuery query(db());
        return db::exec(query, "SELECT MIN(no) FROM yetki WHERE yetki = ?", {QStringLiteral("Yönetici")})
                       && query.next()
                   ? query.value(0).toInt()
                   : 0;
    }

private:
    bool usePostgres()
    {
        m_pg = std::make_unique<testsupport::PgDatabase>();
        if (!m_pg->isAvailable()) {
            m_error = m_pg->error();
            m_serviceMissing = true;
            return false;
        }
        // The tables are made over a separate connection, before the settings lead the program to
        // this database.
        if (!db::schema::create(m_pg->connect().database(), db::schema::Target::Main, &m_error))
            return false;
        const QString file = m_folder.settingsFile();
        ayarmodul::WriteSetting("ayar", "veritabani", "2", file);
        ayarmodul::WriteSetting("ayar", "sqladi", m_pg->host(), file);
        ayarmodul::WriteSetting("ayar", "port", QString::number(m_pg->port()), file);
        ayarmodul::WriteSetting("ayar", "sqldata", m_pg->name(), file);
        ayarmodul::WriteSetting("ayar", "sqlkullanici", m_pg->user(), file);
        ayarmodul::WriteSetting("ayar", "sql_baglanti_sekli", "1", file);
        // Opened here because addUser writes through the shared connection; the constructor calls
        // OpenDatabase again afterwards.
        connection::OpenDatabase();
        if (!connection::IsOpen()) {
            m_error = connection::LastOpenError();
            return false;
        }
        std::array<bool, 10> all;
        all.fill(true);
        return addUser(QStringLiteral("YÖNETİCİ"), QStringLiteral("YÖNETİCİ"), QStringLiteral("Yönetici"),
                       passwordhash::hash(m_managerPassword), all)
               != 0;
    }

    testsupport::TempProgramFolder m_folder;
    std::unique_ptr<testsupport::PgDatabase> m_pg;
    QString m_managerPassword;
    QString m_error;
    bool m_ready = false;
    bool m_serviceMissing = false;
};

// Skips locally, fails under CI, when the engine's service is missing.
#define REQUIRE_USERS_DATABASE(database)                                                   \
    do {                                                                                    \
        DALVEX_REQUIRE_SERVICE(!(database).serviceMissing(), "PostgreSQL " + (database).error()); \
        QVERIFY2((database).isReady(), qPrintable((database).error()));                     \
    } while (false)
