/*
 * Opens, probes and closes the one database connection that the program shares, on an SQLite file
 * or a PostgreSQL server as the settings say. OpenDatabase reads the engine setting, hands over to
 * openSqlite or openPostgres, and then brings the products' write stamps up to date on whatever
 * was opened. Callers reach the connection by its registered name through Db, while shared() holds
 * the object that keeps it registered. Failures are not returned but left as text in lastError, so
 * a caller checks IsOpen and then asks LastOpenError. Settings are read anew at each open, so
 * writing them changes nothing on a connection already open.
 */
#include "core/db/connection.h"

#include "core/ayarmodul.h"
#include "core/db/enginehandles.h"
#include "core/db/maindatabasefile.h"
#include "core/db/statements.h"
#include "core/db/writestamp.h"
#include "core/settingskeys.h"
#include "platform/programfolder.h"
#include "platform/scopedconnection.h"
#include "platform/shopfiles.h"
#include "platform/turkishtext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace connection {

namespace {

const QString kConnectionName = QStringLiteral("dalvex_shared");
constexpr int kServerEngine = 2;
constexpr int kServerConnectTimeoutS = 10;

// Cleared at the start of each OpenDatabase; a close or a failed probe leaves it as it was.
QString lastError;

// The engine number of the settings; empty when it is not a number.
std::optional<int> chosenEngine()
{
    // toInt gives 0 for text that is no number, so the flag alone tells a real "0" from an empty
    // setting.
    bool numeric = false;
    const int engine = ayarmodul::ReadProgramSetting(settings::key::Engine).toInt(&numeric);
    return numeric ? std::optional<int>(engine) : std::nullopt;
}

void dropConnection();

// The program's connection, until it is opened anew or the application
// ends: closed then (SQLite folds its log into the file), while Qt's
// register of connections is still there.
std::optional<platform::ScopedConnection> &shared()
{
    // Held through a pointer that is never deleted: a plain static would be destroyed after main,
    // when Qt's register may be gone. The initialiser runs once, so the post routine is registered
    // once however often the connection is reopened.
    static auto *connection = [] {
        qAddPostRoutine(dropConnection);
        return new std::optional<platform::ScopedConnection>;
    }();
    return *connection;
}

void dropConnection()
{
    if (!shared())
        return;
    // Statements go before the connection they were made on; after the reset there would be
    // nothing left to release them from.
    db::releaseStatements(shared()->database());
    shared().reset();
}

// Stops at the first statement that fails; those before it stay in effect, as no transaction is
// opened here.
bool runAll(QSqlDatabase &database, const QStringList &statements)
{
    QSqlQuery query(database);
    for (const QString &sql : statements) {
        if (!query.exec(sql)) {
            lastError = query.lastError().text();
            return false;
        }
    }
    return true;
}

void openSqlite()
{
    const QString path = DatabaseFilePath();
    // Dropped before the path is checked, so a missing or refused file leaves no connection to the
    // former one.
    dropConnection();
    // The driver would create an empty file for a wrong path; a missing
    // database must stay a closed connection.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        lastError = QStringLiteral("Veritabanı dosyası bulunamadı: ") + path;
        return;
    }
    // Only the shop's database is opened for writing: any other file would
    // be given the program's tables, and nobody could sign in.
    if (const QString refused = maindatabase::refusal(path); !refused.isEmpty()) {
        lastError = refused;
        return;
    }
    QSqlDatabase &database = shared().emplace(QStringLiteral("QSQLITE"), kConnectionName).database();
    database.setDatabaseName(path);
    // Connect options count only when set before open().
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(db::kTillLockWaitMs));
    if (!database.open()) {
        lastError = database.lastError().text();
        return;
    }
    db::waitForWriteLockClosely(database);
    // runAll has already put its reason in lastError; closing makes IsOpen report the failure, so
    // nobody sells on a file without these two settings.
    platform::shopfiles::setMainDatabase(path);
    // A posted sale must survive a power cut.
    if (!runAll(database, {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=FULL")}))
        database.close();
}

void openPostgres()
{
    // An open connection is kept, so new server settings take effect only after CloseDatabase;
    // openSqlite, by contrast, always reopens.
    if (IsOpen())
        return;
    bool loginKnown = false;
    const int loginKind = ayarmodul::ReadProgramSetting(settings::key::ServerLoginKind).toInt(&loginKnown);
    if (!loginKnown) {
        lastError = QStringLiteral("sql_baglanti_sekli ayarı geçersiz.");
        return;
    }
    dropConnection();
    platform::shopfiles::setMainDatabase({});
    QSqlDatabase &database = shared().emplace(QStringLiteral("QPSQL"), kConnectionName).database();
    database.setHostName(ayarmodul::ReadProgramSetting(settings::key::ServerHost));
    bool portOk = false;
    const int port = ayarmodul::ReadProgramSetting(settings::key::ServerPort).toInt(&portOk);
    if (portOk)
        database.setPort(port);
    database.setDatabaseName(ayarmodul::ReadProgramSetting(settings::key::ServerDatabase));
    // With kind 0 no user or password is passed, which leaves the login to the system's own
    // account.
    if (loginKind != 0) {
        database.setUserName(ayarmodul::ReadProgramSetting(settings::key::ServerUser));
        database.setPassword(ayarmodul::ReadSecret(settings::section::Ayar, settings::key::ServerPassword));
    }
    database.setConnectOptions(ServerConnectOptions());
    if (!database.open())
        lastError = database.lastError().text();
}

}  // namespace

// An unanswering server must not hold the till for ever, nor a lock held by
// another till any read or write of it.
QString ServerConnectOptions(int statementTimeoutMs)
{
    // The units differ: connect_timeout is in seconds, statement_timeout in milliseconds. With the
    // defaults the result is connect_timeout=10;options='-c statement_timeout=5000'. The quotes
    // keep the inner space within one option.
    return QStringLiteral("connect_timeout=%1;options='-c statement_timeout=%2'")
        .arg(kServerConnectTimeoutS)
        .arg(statementTimeoutMs);
}

QSqlDatabase Db()
{
    // The false stops Qt from opening a closed connection on its own, which would bypass the
    // checks in OpenDatabase.
    return QSqlDatabase::database(kConnectionName, false);
}

bool IsOpen()
{
    return QSqlDatabase::contains(kConnectionName) && Db().isOpen();
}

void OpenDatabase()
{
    lastError.clear();
    const std::optional<int> engine = chosenEngine();
    if (!engine) {
        lastError = QStringLiteral("veritabani ayarı boş ya da sayı değil.");
        return;
    }
    if (*engine == kServerEngine)
        openPostgres();
    else
        openSqlite();
    // A database made before the products' write stamps gets them; one the
    // login may not change still opens: sales need no stamps.
    QString why;
    // The sweep runs only once ensure has succeeded. Failure of either is logged and leaves the
    // connection open and lastError untouched.
    if (IsOpen() && !db::stamp::ensure(shared()->database(), &why))
        qWarning("Ürünlerin yazım damgaları eklenemedi: %s", qUtf8Printable(why));
    else if (IsOpen() && !db::stamp::sweepOwn(shared()->database(), &why))
        qWarning("Kendi damgalayan yazımların listesi temizlenemedi: %s", qUtf8Printable(why));
}

bool ServerEngineChosen()
{
    // An empty optional equals no number, so an unreadable setting answers false here.
    return chosenEngine() == kServerEngine;
}

void CloseDatabase()
{
    dropConnection();
}

bool EnsureOpen()
{
    if (IsOpen()) {
        // isOpen tells only what this side believes; a server that dropped the link shows itself
        // when a statement is sent.
        QSqlQuery probe(Db());
        if (probe.exec(QStringLiteral("SELECT 1")))
            return true;
        CloseDatabase();
    }
    OpenDatabase();
    return IsOpen();
}

bool IsDead()
{
    // The order matters: connectionLost is asked only about an open connection.
    return !IsOpen() || db::connectionLost(Db());
}

QString LastOpenError()
{
    return lastError;
}

QString TargetDescription()
{
    if (!ServerEngineChosen())
        return QStringLiteral("Veritabanı dosyası: %1").arg(DatabaseFilePath());
    const ServerSettings server = ReadServerSettings();
    // One arg call with three values fills the places in a single pass, so a "%2" inside a host
    // name is not replaced in turn.
    return QStringLiteral("Sunucu: %1  Port: %2\nVeritabanı: %3").arg(server.host, server.port, server.database);
}

// The password is left empty, which WriteServerSettings takes as "keep the stored one", so
// settings read, edited and written back do not erase it.
ServerSettings ReadServerSettings()
{
    ServerSettings server;
    server.host = ayarmodul::ReadProgramSetting(settings::key::ServerHost);
    server.port = ayarmodul::ReadProgramSetting(settings::key::ServerPort);
    server.database = ayarmodul::ReadProgramSetting(settings::key::ServerDatabase);
    server.ownLogin = ayarmodul::ReadProgramSetting(settings::key::ServerLoginKind).trimmed() != QLatin1String("0");
    server.user = ayarmodul::ReadProgramSetting(settings::key::ServerUser);
    return server;
}

bool WriteServerSettings(const ServerSettings &server)
{
    const QString file = ayarmodul::SettingsFile();
    const auto write = [&file](const QString &key, const QString &value) {
        ayarmodul::WriteSetting(settings::section::Ayar, key, value, file);
    };
    write(settings::key::ServerHost, server.host.trimmed());
    write(settings::key::ServerPort, server.port.trimmed());
    write(settings::key::ServerDatabase, server.database.trimmed());
    write(settings::key::ServerLoginKind, server.ownLogin ? QStringLiteral("1") : QStringLiteral("0"));
    write(settings::key::ServerUser, server.user.trimmed());
    // The password goes last and alone decides the result; an empty one is skipped and counts as
    // success.
    return server.password.isEmpty()
           || ayarmodul::WriteSecret(settings::section::Ayar, settings::key::ServerPassword, server.password);
}

void WriteDatabaseFile(const QString &path)
{
    ayarmodul::WriteSetting(settings::section::Ayar, settings::key::DatabaseFile, path, ayarmodul::SettingsFile());
}

QString ResolveDatabaseFile(const QString &ip)
{
    // An empty name must stay empty: resolved, it would give the program folder itself instead of
    // "no file chosen".
    if (ip.trimmed().isEmpty())
        return QString();
    // absoluteFilePath leaves an absolute path alone and puts the program folder before a relative
    // one; cleanPath then removes the detours, so "data/../shop.db" becomes shop.db in that
    // folder.
    return QDir::cleanPath(platform::programFolder().absoluteFilePath(ip));
}

QString DatabaseFilePath()
{
    return ResolveDatabaseFile(ayarmodul::ReadProgramSetting(settings::key::DatabaseFile));
}

QString FormatAmount(double value)
{
    return trtext::formatAmount(value);
}

}  // namespace connection
