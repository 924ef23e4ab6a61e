#pragma once

#include "books/statement.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/signin.h"
#include "platform/scopedconnection.h"

#include <QList>
#include <QPair>
#include <QProcess>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>

#include <memory>

namespace testsupport {

// True when running under CI, where a missing service is a failure.
bool underCi();

// A fresh program folder with its settings file and databases, made the way
// the program makes it on first start; it becomes the current program folder.
class TempProgramFolder {
public:
    TempProgramFolder();
    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }
    QString path() const;
    QString filePath(const QString &name) const;
    QString settingsFile() const;
    QString firstManagerPassword() const { return m_password; }

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
    QString m_error;
    QString m_password;
};

// While it lives, no file of this process grows or is written, as on a
// full disk: the engine's next write fails ("disk I/O error" from SQLite).
// The database's write-ahead log is emptied first, so the next COMMIT is
// what fails.
class FullDisk {
public:
    explicit FullDisk(QSqlDatabase database);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    unsigned long long m_limit = 0;
    void (*m_signal)(int) = nullptr;
};

class PgDatabase;

// A program folder whose main database is open and holds what `fill`
// writes into it, with a manager signed in: the shop a benchmark works on;
// with `server`, a fresh database on the test PostgreSQL server with the
// shipped schema. The database is closed when it goes.
class ShopFolder {
public:
    explicit ShopFolder(const std::function<bool(QSqlDatabase)> &fill, bool server = false);
    ~ShopFolder();
    ShopFolder(const ShopFolder &) = delete;
    ShopFolder &operator=(const ShopFolder &) = delete;

    bool isReady() const { return m_ready; }
    QString error() const { return m_error; }
    QString path() const { return m_folder.path(); }

private:
    TempProgramFolder m_folder;
    std::unique_ptr<PgDatabase> m_pg;
    bool m_ready = false;
    QString m_error;
};

// A database of its own on the test PostgreSQL server, dropped afterwards:
// empty, or holding the main database's shipped schema (copied from one
// made once per test program, statistics included: a copy takes a fraction
// of the time of the schema's statements). Unavailable (isAvailable()
// false) when DALVEX_TEST_PGHOST is not set.
class PgDatabase {
public:
    enum class Schema { None, Main };
    explicit PgDatabase(Schema schema = Schema::None);
    ~PgDatabase();
    PgDatabase(const PgDatabase &) = delete;
    PgDatabase &operator=(const PgDatabase &) = delete;

    bool isAvailable() const { return m_available; }
    QString error() const { return m_error; }
    QString host() const;
    int port() const;
    QString user() const;
    QString name() const { return m_name; }
    // An open connection to the new database under its own connection name,
    // kept for the rest of the test program.
    QSqlDatabase open(const QString &connectionName) const;
    // An open connection of this thread's own to the new database.
    platform::ScopedConnection connect(const QString &connectionName = QString()) const;

private:
    // The server and login of the test server, and the database `name`.
    void aim(QSqlDatabase &database, const QString &name) const;
    bool adminExec(const QString &sql);
    bool m_available = false;
    QString m_error;
    QString m_name;
};

// Points the folder's settings at the server database with a login of its
// own (the server takes any password): the shared connection opens it.
void pointAtServer(const TempProgramFolder &folder, const PgDatabase &pg);

// A fresh SQLite database file in a temporary folder.
QSqlDatabase openSqlite(const QTemporaryDir &dir, const QString &connectionName);

// Every row the query gives; a failing query warns and gives none.
QList<QVariantList> rows(const QString &sql, const QVariantList &values = {},
                         QSqlDatabase database = connection::Db());

// A ledger row as a statement lists it (number, kind and amounts), found by
// its number alone: what a correction is given as the row shown.
books::statement::Line listedRow(const QSqlDatabase &database, const books::ledger::Shape &shape, int rowNo);

// Runs a statement that gives no rows; a failure warns and gives false.
bool run(const QString &sql, const QVariantList &values = {}, QSqlDatabase database = connection::Db());

// Two tills working on one database at once, each on a thread and a
// connection of its own: the SQLite file of `local`, or (server) a fresh
// PostgreSQL database with the shipped schema.
class TwoTills {
public:
    TwoTills(bool server, const QSqlDatabase &local, const QString &name);
    TwoTills(const TwoTills &) = delete;
    TwoTills &operator=(const TwoTills &) = delete;

    bool isAvailable() const { return m_available; }
    QString error() const { return m_error; }
    // Where the test prepares its rows and checks the outcome.
    QSqlDatabase database() const { return m_database; }
    // Runs work(till, connection) for tills 0 and 1 at once; false when one
    // of them did not end in time.
    bool run(const std::function<void(int, QSqlDatabase &)> &work, int timeoutMs = 120000);

private:
    platform::ScopedConnection open() const;

    bool m_server;
    std::unique_ptr<PgDatabase> m_pg;
    std::optional<platform::ScopedConnection> m_serverConnection;
    QSqlDatabase m_database;
    bool m_available = false;
    QString m_error;
};

// Tills working on one database at once: work(till, connection) runs on
// `count` threads together, each with a connection of its own that `open`
// makes on the till's thread and that goes when the work ends. False when a
// till did not end in time.
bool onTills(int count, const std::function<platform::ScopedConnection()> &open,
             const std::function<void(int, QSqlDatabase &)> &work, int timeoutMs = 120000);

// Another connection, of this thread's own, to the database `database` is
// open on: to the server database of `pg` where given, to the same SQLite
// file otherwise.
platform::ScopedConnection openAnother(const QSqlDatabase &database, const PgDatabase *pg);

// A fresh main database with the shipped schema, on the engine a test row
// names: "sqlite" (a file of its own) or "postgres" (a database of its own
// on the test server; not open when the server is not set up).
class EngineDatabase {
public:
    EngineDatabase(const QString &engine, const QString &connectionName);
    EngineDatabase(const EngineDatabase &) = delete;
    EngineDatabase &operator=(const EngineDatabase &) = delete;

    bool isOpen() const { return m_connection && m_connection->isOpen(); }
    bool isServer() const { return m_pg != nullptr; }
    QString error() const { return m_error; }
    QSqlDatabase database() const { return m_connection ? m_connection->database() : QSqlDatabase(); }
    // Another connection, of this thread's own, to the same database.
    platform::ScopedConnection openAnother() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<PgDatabase> m_pg;
    // Goes before the server's database and the folder of the file.
    std::optional<platform::ScopedConnection> m_connection;
    QString m_error;
};

// This test or benchmark program started again as another till's program
// on the database: the connection's settings go in its environment, with
// `more` beside them. Given once it wrote `word` on a line (within two
// minutes), to be killed midway through what it does; nothing when it
// ended first.
std::unique_ptr<QProcess> startAnotherProgram(const QSqlDatabase &database,
                                              const QList<QPair<QString, QString>> &more, const QByteArray &word);
// In the program so started: whether it was, and its connection.
bool isAnotherProgram();
platform::ScopedConnection openAnotherProgramsDatabase();
// Writes the word on a line for the program that started this one, and
// waits to be killed.
[[noreturn]] void sayAndWait(const QByteArray &word);
// Kills a program so started, as a till dies: false when, on the server,
// its session was still there after ten seconds. The step it sent last may
// be written after it ended, so what it left is read once it is gone.
bool kill(QProcess &program, const QSqlDatabase &database);

// A file's whole text; empty when it cannot be read.
QString readTextFile(const QString &path);

// A command-line tool that scripts/install-deps.sh installs (a PDF's text,
// a barcode decoder), run to its end: what it wrote on standard output.
struct ToolRun {
    bool installed = false;  // the program was found on the path
    int exitCode = -1;
    QString output;
    QString errors;  // what it wrote on standard error
};
ToolRun runTool(const QString &program, const QStringList &arguments);

// A stand-in outside program written at scriptPath: each run appends its
// arguments as a line to logPath. Returns scriptPath, empty when it cannot
// be written.
QString writeArgumentLogger(const QString &scriptPath, const QString &logPath);

// The program finds its sheet reader beside itself; a test program or a
// benchmark, elsewhere in the build, is pointed at the build's own reader
// (DALVEX_XLS_READER). Every test program starts so; a test that stood
// another reader in calls it again.
void useTheBuildsReader();

// Signs a user in as the program's current user, as the sign-in does: the
// permissions granted (1 to 10), the role and the display name; nothing of
// the previous user stays.
signin::User signInUser(std::initializer_list<int> permissions = {}, signin::Role role = signin::Role::Staff,
                        const QString &name = QStringLiteral("KASİYER"));

}  // namespace testsupport

// Skips locally, fails under CI, when a service the test needs is missing.
#define DALVEX_REQUIRE_SERVICE(available, what)                                   \
    do {                                                                           \
        if (!(available)) {                                                        \
            if (testsupport::underCi())                                            \
                QFAIL(qPrintable(QStringLiteral("service missing under CI: ") + (what))); \
            QSKIP(qPrintable(QStringLiteral("service not available: ") + (what))); \
        }                                                                          \
    } while (false)
