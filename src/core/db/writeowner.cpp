#include "core/db/writeowner.h"

#include "core/db/database.h"
#include "core/db/enginehandles.h"
#include "core/db/writebatch.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlQuery>

namespace db {

namespace {

// The classes of the server's session locks: (class, id).
int lockClass(WriteOwner::Of of)
{
    switch (of) {
    case WriteOwner::Of::LongWrite:
        return 0x44414C56;
    case WriteOwner::Of::BulkChange:
        return 0x44414C42;
    case WriteOwner::Of::TakeBack:
        return 0x44414C54;
    case WriteOwner::Of::KitchenSend:
        break;
    }
    return 0x44414C4B;
}

QString fileTag(WriteOwner::Of of)
{
    switch (of) {
    case WriteOwner::Of::LongWrite:
        return QStringLiteral("yazim");
    case WriteOwner::Of::BulkChange:
        return QStringLiteral("toplu");
    case WriteOwner::Of::TakeBack:
        return QStringLiteral("geri");
    case WriteOwner::Of::KitchenSend:
        break;
    }
    return QStringLiteral("mutfak");
}

// The database file the lock files go beside; empty for a database held
// in memory, which has one connection: nobody else to tell.
QString databaseFile(const QSqlDatabase &database)
{
    const QString file = database.databaseName();
    if (file.isEmpty() || file == QLatin1String(":memory:"))
        return {};
    // The file itself, however it is reached (a link to it, a link to its
    // folder): every program opening it finds the same locks.
    const QFileInfo info(file);
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? info.absoluteFilePath() : real;
}

QString lockFileBeside(const QString &file, const QString &tag, qint64 id)
{
    return file.isEmpty() ? QString() : file + QStringLiteral(".%1-%2.lock").arg(tag).arg(id);
}

QString lockFileOf(const QSqlDatabase &database, WriteOwner::Of of, qint64 id)
{
    return lockFileBeside(databaseFile(database), fileTag(of), id);
}

// Only a process that is gone frees a lock file, however long the write runs.
std::unique_ptr<QLockFile> lockFile(const QString &path)
{
    auto file = std::make_unique<QLockFile>(path);
    file->setStaleLockTime(0);
    return file;
}

// Takes the lock file at once where nobody holds it, and lets it go again,
// which removes it: whether it was free.
bool freeLockFile(const QString &path)
{
    const std::unique_ptr<QLockFile> file = lockFile(path);
    if (!file->tryLock(0))
        return false;
    file->unlock();
    return true;
}

bool goneLockFile(const QString &path)
{
    return path.isEmpty() || !QFileInfo::exists(path) || freeLockFile(path);
}

// SQLite's answer to gone(): (kind's file tag, id) → 1 where the lock file
// beside the database is free, as goneLocally() tells it.
constexpr char kGoneFunction[] = "dalvex_owner_gone";

void ownerGone(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    const char *file = sqlite3_db_filename(sqlite3_context_db_handle(context), "main");
    QString path;
    if (file && *file) {
        const QFileInfo info(QString::fromUtf8(file));
        const QString real = info.canonicalFilePath();
        const auto *tag = reinterpret_cast<const char *>(sqlite3_value_text(arguments[0]));
        path = lockFileBeside(real.isEmpty() ? info.absoluteFilePath() : real, QString::fromUtf8(tag),
                              sqlite3_value_int64(arguments[1]));
    }
    sqlite3_result_int(context, goneLockFile(path) ? 1 : 0);
}

// The connection knows gone()'s function from its first use on: a probe of
// it prepares nothing the connection keeps.
void teachGoneFunction(sqlite3 *handle)
{
    if (!handle)
        return;
    const QByteArray probe = QByteArrayLiteral("SELECT ") + kGoneFunction + QByteArrayLiteral("('', 0)");
    sqlite3_stmt *statement = nullptr;
    const int prepared = sqlite3_prepare_v2(handle, probe.constData(), -1, &statement, nullptr);
    sqlite3_finalize(statement);
    if (prepared != SQLITE_OK)
        sqlite3_create_function_v2(handle, kGoneFunction, 2, SQLITE_UTF8, nullptr, ownerGone, nullptr, nullptr, nullptr);
}

bool serverLock(QSqlDatabase &database, const QString &function, int kind, qint64 id)
{
    QSqlQuery lock(database);
    return db::exec(lock, QStringLiteral("SELECT %1(?, ?)").arg(function), {kind, id}) && lock.next()
           && lock.value(0).toBool();
}

}  // namespace

WriteOwner::WriteOwner(QSqlDatabase database, Of of, qint64 id) : m_database(std::move(database)), m_of(of), m_id(id)
{
}

WriteOwner::~WriteOwner()
{
    release();
}

bool WriteOwner::take()
{
    if (m_held)
        return true;
    if (engineOf(m_database) == Engine::Postgres) {
        m_held = serverLock(m_database, QStringLiteral("pg_try_advisory_lock"), lockClass(m_of), m_id);
        return m_held;
    }
    const QString path = lockFileOf(m_database, m_of, m_id);
    if (path.isEmpty()) {
        m_held = true;
        return true;
    }
    m_file = lockFile(path);
    m_held = m_file->tryLock(0);
    if (!m_held)
        m_file.reset();
    return m_held;
}

bool WriteOwner::take(WriteBatch &batch)
{
    if (m_held)
        return true;
    if (engineOf(m_database) != Engine::Postgres)
        return take();
    // Held from here on as far as anyone can tell: a batch that fails after
    // it leaves it to release() to let go.
    m_held = batch.add(QStringLiteral("SELECT 1 / CASE WHEN pg_try_advisory_lock(?, ?) THEN 1 ELSE 0 END"),
                       {lockClass(m_of), m_id});
    return m_held;
}

bool WriteOwner::release(WriteBatch &batch)
{
    if (!m_held || engineOf(m_database) != Engine::Postgres)
        return true;
    return batch.add(QStringLiteral("SELECT pg_advisory_unlock(?, ?)"), {lockClass(m_of), m_id});
}

void WriteOwner::released()
{
    if (engineOf(m_database) == Engine::Postgres)
        m_held = false;
    else
        release();
}

void WriteOwner::release()
{
    if (!m_held)
        return;
    m_held = false;
    if (m_file) {
        m_file->unlock();
        m_file.reset();
        return;
    }
    if (engineOf(m_database) == Engine::Postgres && m_database.isOpen())
        serverLock(m_database, QStringLiteral("pg_advisory_unlock"), lockClass(m_of), m_id);
}

Bound WriteOwner::goneOnServer(Of of, const QString &idColumn)
{
    return {QStringLiteral("NOT EXISTS (SELECT 1 FROM pg_locks l WHERE l.locktype = 'advisory' AND l.objsubid = 2"
                          " AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database())"
                          " AND l.classid = CAST(? AS oid) AND l.objid = CAST(%1 AS oid))")
                .arg(idColumn),
            {lockClass(of)}};
}

bool WriteOwner::goneLocally(const QSqlDatabase &database, Of of, qint64 id)
{
    return goneLockFile(lockFileOf(database, of, id));
}

Bound WriteOwner::gone(const QSqlDatabase &database, Of of, const QString &idExpression)
{
    if (engineOf(database) == Engine::Postgres)
        return goneOnServer(of, idExpression);
    teachGoneFunction(sqliteHandle(database));
    return {QStringLiteral("%1(?, %2) = 1").arg(QLatin1String(kGoneFunction), idExpression), {fileTag(of)}};
}

void WriteOwner::removeLeftLockFiles(const QSqlDatabase &database)
{
    const QString file = databaseFile(database);
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    const QDir folder = info.absoluteDir();
    QStringList patterns;
    for (const Of of : {Of::LongWrite, Of::BulkChange, Of::TakeBack})
        patterns << info.fileName() + QStringLiteral(".%1-*.lock").arg(fileTag(of));
    for (const QString &name : folder.entryList(patterns, QDir::Files | QDir::Hidden))
        freeLockFile(folder.filePath(name));
}

}  // namespace db
