/*
 * Gives tests and benchmarks their surroundings: temporary program folders, throwaway databases on
 * SQLite or PostgreSQL, several connections at work at once, and outside programs. A database with
 * the main schema is copied from a template made on first use, which saves running the schema's
 * statements again. PgDatabase creates its database when built and drops it when destroyed, and
 * the other server helpers rest on it. Tills run on threads through `onTills`, or in a second
 * process that gets its connection through environment variables. The environment, program folder,
 * signed-in user and file size limit are process-wide, so the order of calls matters.
 */
#include "support/testsupport.h"

#include "core/ayarmodul.h"
#include "core/currentuser.h"
#include "core/db/enginehandles.h"
#include "core/programsetup.h"
#include "core/db/schema.h"
#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <csignal>
#include <memory>
#include <utility>
#include <cstdio>
#include <sys/resource.h>

namespace testsupport {

FullDisk::FullDisk(QSqlDatabase database)
{
    // The checkpoint itself writes to the database file, so it has to run before the limit drops.
    // The query is a temporary and is gone before the next line, leaving no statement open on the
    // connection.
    QSqlQuery(database).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_limit = limit.rlim_cur;
    // A write past the limit would otherwise end the process.
    m_signal = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit goes to 0. The hard limit stays as it was, so the destructor can raise
    // the soft one again without special rights.
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limit);
}

// The limit goes back up before the old signal handling returns. The other way round, a write in
// between could still hit the limit and end the process.
FullDisk::~FullDisk()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_limit;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_signal);
}

bool underCi()
{
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

// Builds the folder in steps that depend on each other: the configuration folder is redirected and
// the program folder set before ensureProgramFolder makes the files. Both settings are
// process-wide, so the folder built last is the one in use.
TempProgramFolder::TempProgramFolder()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    // The installation's key lives outside the program folder, in the
    // user's configuration folder: here a folder of its own beside it.
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
    platform::setProgramFolder(path());
    const programsetup::Setup result = programsetup::ensureProgramFolder(path());
    m_valid = result.result.ok();
    m_error = result.result.message();
    m_password = result.firstManagerPassword;
}

// Prepares the shop in order: folder, server database if asked for, open connection, signed-in
// manager, rows. An early failure returns with m_ready still false and the reason in m_error.
ShopFolder::ShopFolder(const std::function<bool(QSqlDatabase)> &fill, bool server)
{
    if (!m_folder.isValid()) {
        m_error = m_folder.error();
        return;
    }
    if (server) {
        m_pg = std::make_unique<PgDatabase>(PgDatabase::Schema::Main);
        if (!m_pg->isAvailable()) {
            m_error = QStringLiteral("PostgreSQL (DALVEX_TEST_PGHOST) ") + m_pg->error();
            return;
        }
        // The settings have to name the server before OpenDatabase runs, as the shared connection
        // is opened from them.
        pointAtServer(m_folder, *m_pg);
    }
    connection::OpenDatabase();
    signInUser({}, signin::Role::Manager);
    // `fill` is called only when the connection opened; otherwise m_ready is false without
    // touching the database.
    m_ready = connection::IsOpen() && fill(connection::Db());
    if (!m_ready)
        m_error = QStringLiteral("the shop's rows could not be written: ") + connection::Db().lastError().text();
}

// The shared connection is closed before the server database is dropped. The temporary folder goes
// last, as a member destroyed after this body.
ShopFolder::~ShopFolder()
{
    connection::CloseDatabase();
    m_pg.reset();
}

// A subfolder and not the temporary folder itself, so that the config folder lies beside the
// program folder and not inside it.
QString TempProgramFolder::path() const
{
    return m_dir.filePath(QStringLiteral("program"));
}

QString TempProgramFolder::filePath(const QString &name) const
{
    return QDir(path()).filePath(name);
}

QString TempProgramFolder::settingsFile() const
{
    return filePath(QStringLiteral("ZELTO.dll"));
}

namespace {

// Guards both templates, so that databases built on several threads at once do not make a template
// twice.
QMutex mainTemplatesGuard;

// The server's database of the main schema that the others of this program
// copy; its name, or empty with *error. Dropped when the program ends.
QString serverMainTemplate(QString *error)
{
    // A plain pointer, deleted by a post routine while the application object is being taken down.
    // A static object would drop its database only at static destruction, when Qt's SQL drivers
    // may no longer be usable.
    static PgDatabase *made = nullptr;
    const QMutexLocker lock(&mainTemplatesGuard);
    if (!made) {
        // Built with Schema::None, which starts from template0. Asking for Schema::Main here would
        // call this function again while the mutex is held.
        auto fresh = std::make_unique<PgDatabase>();
        if (!fresh->isAvailable()) {
            *error = fresh->error();
            return {};
        }
        // Closed before it is copied: the server copies no database in use.
        if (!db::schema::create(fresh->connect().database(), db::schema::Target::Main, error))
            return {};
        // Kept only once the schema is complete. On an earlier return the unique_ptr drops the
        // half-made database, and the next call starts afresh.
        made = fresh.release();
        qAddPostRoutine([] { delete std::exchange(made, nullptr); });
    }
    return made->name();
}

// The same for SQLite: a file whose copies the engine databases open.
QString sqliteMainTemplate(QString *error)
{
    static QTemporaryDir *folder = nullptr;
    const QMutexLocker lock(&mainTemplatesGuard);
    if (!folder) {
        auto fresh = std::make_unique<QTemporaryDir>();
        const QString path = fresh->filePath(QStringLiteral("sablon.db"));
        {
            // The inner block ends the connection before the path is handed out, so the file is
            // closed by the time it is copied.
            platform::ScopedConnection made = platform::ScopedConnection::sqliteFile(path);
            if (!made.isOpen() || !db::schema::create(made.database(), db::schema::Target::Main, error))
                return {};
        }
        folder = fresh.release();
        qAddPostRoutine([] { delete std::exchange(folder, nullptr); });
    }
    return folder->filePath(QStringLiteral("sablon.db"));
}

}  // namespace

// Without a configured host the object stays unavailable with an empty error. Otherwise CREATE
// DATABASE decides m_available, and a failure leaves the server's message in m_error.
PgDatabase::PgDatabase(Schema schema)
{
    if (qEnvironmentVariable("DALVEX_TEST_PGHOST").isEmpty())
        return;
    // PostgreSQL accepts a chosen encoding with template0 whatever the server's default is. The
    // main template was itself made as UTF8, so the same ENCODING clause fits a copy of it.
    QString from = QStringLiteral("template0");
    if (schema == Schema::Main) {
        from = serverMainTemplate(&m_error);
        if (from.isEmpty())
            return;
    }
    // Sixteen hex digits of a fresh UUID keep parallel runs apart. The name has only lower-case
    // letters, digits and underscores, so it needs no quotes in SQL and compares equal to what the
    // connections report.
    m_name = QStringLiteral("dalvex_test_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    m_available = adminExec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE %2").arg(m_name, from));
}

// Does nothing when no database was created. Otherwise this program's connections to it are closed
// first and the database is dropped after.
PgDatabase::~PgDatabase()
{
    if (!m_available)
        return;
    // The `false` keeps the lookup from opening a connection that is closed. Connections are
    // matched by database name, so those to other databases stay open.
    for (const QString &connection : QSqlDatabase::connectionNames()) {
        if (QSqlDatabase::database(connection, false).databaseName() == m_name)
            QSqlDatabase::database(connection, false).close();
    }
    // The program keeps idle connections of its own to a database it read.
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
}

QString PgDatabase::host() const
{
    return qEnvironmentVariable("DALVEX_TEST_PGHOST");
}

int PgDatabase::port() const
{
    return qEnvironmentVariableIntValue("DALVEX_TEST_PGPORT");
}

QString PgDatabase::user() const
{
    const QString user = qEnvironmentVariable("DALVEX_TEST_PGUSER");
    return user.isEmpty() ? QStringLiteral("postgres") : user;
}

// The name is a parameter because adminExec aims at the server's own "postgres" database while the
// other callers aim at m_name.
void PgDatabase::aim(QSqlDatabase &database, const QString &name) const
{
    database.setHostName(host());
    database.setPort(port());
    database.setUserName(user());
    database.setDatabaseName(name);
}

// The connection is registered with Qt under the given name and stays so; the destructor only
// closes it. A failed open is not reported here, so the caller asks isOpen().
QSqlDatabase PgDatabase::open(const QString &connectionName) const
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    aim(database, m_name);
    database.open();
    return database;
}

platform::ScopedConnection PgDatabase::connect(const QString &connectionName) const
{
    platform::ScopedConnection connection(QStringLiteral("QPSQL"), connectionName);
    aim(connection.database(), m_name);
    connection.open();
    return connection;
}

// Runs on a connection to "postgres", since PostgreSQL cannot drop the database a session is
// connected to. A new connection is made for each call, and m_error changes only on failure.
bool PgDatabase::adminExec(const QString &sql)
{
    platform::ScopedConnection admin(QStringLiteral("QPSQL"));
    aim(admin.database(), QStringLiteral("postgres"));
    if (!admin.open()) {
        m_error = admin.error();
        return false;
    }
    QSqlQuery query(admin.database());
    if (query.exec(sql))
        return true;
    m_error = query.lastError().text();
    return false;
}

// Call this before the shared connection is opened. The settings go into the given folder's file,
// but WriteSecret is passed no path, so the folder argument does not decide where the password
// goes.
void pointAtServer(const TempProgramFolder &folder, const PgDatabase &pg)
{
    const QString section = QStringLiteral("ayar");
    ayarmodul::WriteSetting(section, QStringLiteral("veritabani"), QStringLiteral("2"), folder.settingsFile());
    ayarmodul::WriteSetting(section, QStringLiteral("sqladi"), pg.host(), folder.settingsFile());
    ayarmodul::WriteSetting(section, QStringLiteral("port"), QString::number(pg.port()), folder.settingsFile());
    ayarmodul::WriteSetting(section, QStringLiteral("sqldata"), pg.name(), folder.settingsFile());
    ayarmodul::WriteSetting(section, QStringLiteral("sqlkullanici"), pg.user(), folder.settingsFile());
    ayarmodul::WriteSetting(section, QStringLiteral("sql_baglanti_sekli"), QStringLiteral("1"), folder.settingsFile());
    ayarmodul::WriteSecret(section, QStringLiteral("sqlsifre"), QStringLiteral("gizli"));
}

// The file is named after the connection, so two names in one folder give two databases. `dir` has
// to outlive the connection, because its destructor removes the file.
QSqlDatabase openSqlite(const QTemporaryDir &dir, const QString &connectionName)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    database.setDatabaseName(dir.filePath(connectionName + QStringLiteral(".db")));
    database.open();
    return database;
}

// For SQLite the caller's connection is used as it is and must already be open. For the server a
// database is made and connected to under `name`.
TwoTills::TwoTills(bool server, const QSqlDatabase &local, const QString &name)
    : m_server(server), m_database(local)
{
    if (!server) {
        m_available = local.isOpen();
        return;
    }
    m_pg = std::make_unique<PgDatabase>(PgDatabase::Schema::Main);
    if (!m_pg->isAvailable()) {
        m_error = m_pg->error();
        return;
    }
    // Declared after m_pg in the class, so the connection is destroyed before the database is
    // dropped.
    m_serverConnection = m_pg->connect(name);
    m_database = m_serverConnection->database();
    m_available = m_database.isOpen();
    if (!m_available)
        m_error = m_serverConnection->error();
}

// A SQLite till waits for the other's write lock, as the program's connection does.
platform::ScopedConnection TwoTills::open() const
{
    if (m_server)
        return m_pg->connect();
    platform::ScopedConnection till =
        platform::ScopedConnection::sqliteFile(m_database.databaseName(), QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    // SQLite keeps this setting per connection, so it has to be set again on each one opened here.
    if (till.isOpen())
        QSqlQuery(till.database()).exec(QStringLiteral("PRAGMA synchronous=FULL"));
    return till;
}

bool TwoTills::run(const std::function<void(int, QSqlDatabase &)> &work, int timeoutMs)
{
    return onTills(2, [this] { return open(); }, work, timeoutMs);
}

// Creates the threads first and starts them afterwards, so that the tills begin close together.
// The timeout applies to each wait in turn: with two tills and 120000 ms the call can last up to
// 240 seconds.
bool onTills(int count, const std::function<platform::ScopedConnection()> &open,
             const std::function<void(int, QSqlDatabase &)> &work, int timeoutMs)
{
    QList<QThread *> tills;
    for (int till = 0; till < count; ++till) {
        // The connection is made inside the thread because Qt ties a SQL connection to the thread
        // that created it. `work` is called even when the connection did not open, so it has to
        // check if that matters.
        tills << QThread::create([&open, &work, till] {
            platform::ScopedConnection connection = open();
            work(till, connection.database());
        });
    }
    for (QThread *till : tills)
        till->start();
    bool ended = true;
    for (QThread *till : tills) {
        // A till still running is left alone: deleting it would end the program.
        if (till->wait(timeoutMs))
            delete till;
        else
            ended = false;
    }
    return ended;
}

// "postgres" selects the server, and any other engine name gives a SQLite file. Each path leaves
// m_connection empty when its database could not be made, which isOpen() and database() allow for.
EngineDatabase::EngineDatabase(const QString &engine, const QString &connectionName)
{
    if (engine == QLatin1String("postgres")) {
        m_pg = std::make_unique<PgDatabase>(PgDatabase::Schema::Main);
        if (!m_pg->isAvailable()) {
            m_error = QStringLiteral("PostgreSQL (DALVEX_TEST_PGHOST) ") + m_pg->error();
            return;
        }
        m_connection = m_pg->connect(connectionName);
    } else {
        const QString made = sqliteMainTemplate(&m_error);
        const QString path = m_dir.filePath(connectionName + QStringLiteral(".db"));
        // Copies the finished template in place of running the schema, then makes the copy
        // readable and writable for its owner. A reason already given by the template is kept in
        // m_error.
        if (made.isEmpty() || !QFile::copy(made, path)
            || !QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            if (m_error.isEmpty())
                m_error = QStringLiteral("no copy of the schema: ") + path;
            return;
        }
        m_connection.emplace(QStringLiteral("QSQLITE"), connectionName);
        m_connection->database().setDatabaseName(path);
        m_connection->open();
    }
    if (!m_connection->isOpen())
        m_error = m_connection->error();
}

// A given `pg` decides alone, and `database` is then not looked at. Otherwise the SQLite file name
// is taken from `database`, which therefore has to be a file and not an in-memory database.
platform::ScopedConnection openAnother(const QSqlDatabase &database, const PgDatabase *pg)
{
    if (pg)
        return pg->connect();
    platform::ScopedConnection another =
        platform::ScopedConnection::sqliteFile(database.databaseName(), QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    // It waits for the write lock as a till's connection does.
    if (another.isOpen())
        db::waitForWriteLockClosely(another.database(), 10000);
    return another;
}

platform::ScopedConnection EngineDatabase::openAnother() const
{
    // The namespace is spelled out because the member of the same name would hide the free
    // function.
    return testsupport::openAnother(database(), m_pg.get());
}

namespace {
// The parent writes these variables and the child reads them back, so both sides must use the same
// names. The driver's variable also marks a process as the started one.
const QString kAnotherDriver = QStringLiteral("DALVEX_TEST_KESILEN_SURUCU");
const QString kAnotherDatabase = QStringLiteral("DALVEX_TEST_KESILEN_VERITABANI");
const QString kAnotherHost = QStringLiteral("DALVEX_TEST_KESILEN_SUNUCU");
const QString kAnotherPort = QStringLiteral("DALVEX_TEST_KESILEN_PORT");
const QString kAnotherUser = QStringLiteral("DALVEX_TEST_KESILEN_KULLANICI");
const QString kAnotherPassword = QStringLiteral("DALVEX_TEST_KESILEN_SIFRE");
}  // namespace

// Starts this same executable without arguments; only the environment tells the child what it is.
// A null result covers a failed start, an early end, a missed deadline and a wrong first line.
std::unique_ptr<QProcess> startAnotherProgram(const QSqlDatabase &database,
                                              const QList<QPair<QString, QString>> &more, const QByteArray &word)
{
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kAnotherDriver, database.driverName());
    environment.insert(kAnotherDatabase, database.databaseName());
    environment.insert(kAnotherHost, database.hostName());
    environment.insert(kAnotherPort, QString::number(database.port()));
    environment.insert(kAnotherUser, database.userName());
    environment.insert(kAnotherPassword, database.password());
    // Inserted last, so an entry in `more` replaces a variable of the same name.
    for (const auto &[name, value] : more)
        environment.insert(name, value);
    program->setProcessEnvironment(environment);
    program->start(QCoreApplication::applicationFilePath(), {});
    if (!program->waitForStarted())
        return nullptr;
    // Waits in steps of 100 ms until a whole line is there, the child has ended or the deadline
    // has passed.
    QDeadlineTimer deadline(120000);
    while (!program->canReadLine() && program->state() == QProcess::Running && !deadline.hasExpired())
        program->waitForReadyRead(100);
    // Only the first line is compared, so the child must print nothing on standard output before
    // `word`. On a mismatch the QProcess destructor kills a child that is still running.
    if (program->readLine().trimmed() != word)
        return nullptr;
    return program;
}

bool isAnotherProgram()
{
    return qEnvironmentVariableIsSet(qPrintable(kAnotherDriver));
}

// Reads back what startAnotherProgram put in the environment. The driver comes first, as the
// connection is built with it; the caller checks whether the open succeeded.
platform::ScopedConnection openAnotherProgramsDatabase()
{
    platform::ScopedConnection connection(qEnvironmentVariable(qPrintable(kAnotherDriver)));
    QSqlDatabase &database = connection.database();
    database.setDatabaseName(qEnvironmentVariable(qPrintable(kAnotherDatabase)));
    database.setHostName(qEnvironmentVariable(qPrintable(kAnotherHost)));
    database.setPort(qEnvironmentVariableIntValue(qPrintable(kAnotherPort)));
    database.setUserName(qEnvironmentVariable(qPrintable(kAnotherUser)));
    database.setPassword(qEnvironmentVariable(qPrintable(kAnotherPassword)));
    connection.open();
    return connection;
}

void sayAndWait(const QByteArray &word)
{
    std::fputs((word + '\n').constData(), stdout);
    // Standard output is a pipe here and is buffered, so without the flush the word could stay in
    // this process while the parent waits for it.
    std::fflush(stdout);
    for (;;)
        QThread::sleep(60);
}

// The child gets no chance to roll back or close anything. With SQLite its end is enough, as the
// system releases a dead process's file locks; a server session can outlast its client, so it is
// waited for.
bool kill(QProcess &program, const QSqlDatabase &database)
{
    program.kill();
    program.waitForFinished();
    if (database.driverName() != QLatin1String("QPSQL"))
        return true;
    const QDeadlineTimer deadline(10000);
    for (;;) {
        // Counts the client sessions on this database other than the asking one. A second
        // connection the test itself holds there counts too, and would keep the result from
        // reaching 0.
        const QList<QVariantList> others =
            rows(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()"
                                " AND backend_type = 'client backend' AND pid <> pg_backend_pid()"),
                 {}, database);
        if (others.value(0).value(0).toInt() == 0)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

QString readTextFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A tool not on the path returns at once with installed false and exitCode -1, so a test can tell
// a missing tool from a failing one.
ToolRun runTool(const QString &program, const QStringList &arguments)
{
    ToolRun run;
    const QString path = QStandardPaths::findExecutable(program);
    run.installed = !path.isEmpty();
    if (!run.installed)
        return run;
    QProcess process;
    process.start(path, arguments);
    // After 60 seconds the tool is killed and waited for, so that no process is left behind.
    // exitCode then stays -1 and the output is not read.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.errors = program + QStringLiteral(" did not end");
        return run;
    }
    // A crashed tool has no meaningful exit code, so it is given -1 as well.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString writeArgumentLogger(const QString &scriptPath, const QString &logPath)
{
    QFile script(scriptPath);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    // The log path stands between single quotes in the script, so it must not contain one itself.
    // echo joins the arguments with spaces, so an argument with a space cannot be told from two.
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(logPath).toUtf8());
    // Closing writes out the text and must come before the script is run, since Linux refuses to
    // execute a file still open for writing.
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return scriptPath;
}

signin::User signInUser(std::initializer_list<int> permissions, signin::Role role, const QString &name)
{
    static const QHash<signin::Role, QString> roleTexts{
        {signin::Role::Manager, QStringLiteral("Yönetici")},  {signin::Role::Staff, QStringLiteral("Personel")},
        {signin::Role::StaffNoSale, QStringLiteral("Personel-SatisYok")},
        {signin::Role::Courier, QStringLiteral("Paketci")}, {signin::Role::Waiter, QStringLiteral("Garson")}};
    signin::User user;
    user.kullanici = name.toLower();
    user.ad = name;
    user.role = role;
    user.roleText = roleTexts.value(role);
    // Permissions count from 1 and flags from 0: permission 1 sets flags[0] and permission 10 sets
    // flags[9]. The user is built anew, so flags not named keep their defaults.
    for (const int permission : permissions)
        user.flags.at(permission - 1) = true;
    signin::currentUser().signIn(user);
    return user;
}

// Values come back by column position, in the order of the SELECT. An empty list can mean no rows
// or a failed query; only the warning tells them apart.
QList<QVariantList> rows(const QString &sql, const QVariantList &values, QSqlDatabase database)
{
    QSqlQuery query(database);
    QList<QVariantList> result;
    if (!db::exec(query, sql, values)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return result;
    }
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        result << row;
    }
    return result;
}

// Table and column names cannot be bound as values, so they are put into the text from `shape`,
// while the row number is bound. When no row is found, the line returned has only its number set.
books::statement::Line listedRow(const QSqlDatabase &database, const books::ledger::Shape &shape, int rowNo)
{
    books::statement::Line line;
    line.no = rowNo;
    const QList<QVariantList> found =
        rows(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE no = ?")
                 .arg(shape.kindColumn, shape.debitColumn, shape.creditColumn, shape.table),
             {rowNo}, database);
    if (found.isEmpty())
        return line;
    line.kind = found[0][0].toString();
    line.debit = Money::fromStored(found[0][1].toDouble());
    line.credit = Money::fromStored(found[0][2].toDouble());
    return line;
}

bool run(const QString &sql, const QVariantList &values, QSqlDatabase database)
{
    QSqlQuery query(database);
    if (db::exec(query, sql, values))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return false;
}

void useTheBuildsReader()
{
    // Replaces whatever value the variable had. The path is a literal fixed when the test program
    // is built.
    qputenv("DALVEX_XLS_READER", QByteArrayLiteral(DALVEX_TEST_XLS_READER));
}

}  // namespace testsupport
