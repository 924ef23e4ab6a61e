/*
 * Grants one holder at a time the ownership of a piece of work, named by its kind and an id. On
 * PostgreSQL this is a session advisory lock, with a database file a lock file beside it, and in
 * memory it is granted outright. take() has to return true before the work starts; release() or
 * the destructor gives the ownership back, and m_held tells both whether there is anything to do.
 */
#include "core/writeowner.h"

#include "core/database.h"

#include <QFileInfo>
#include <QLockFile>
#include <QSqlQuery>

namespace db {

namespace {

// The classes of the server's session locks: (class, id).
int lockClass(WriteOwner::Of of)
{
    // Different classes keep the same id in the two kinds from blocking each other.
    return of == WriteOwner::Of::LongWrite ? 0x44414C56 : 0x44414C42;
}

QString fileTag(WriteOwner::Of of)
{
    return of == WriteOwner::Of::LongWrite ? QStringLiteral("yazim") : QStringLiteral("toplu");
}

// A database held in memory has one connection: nobody else to tell.
QString lockFileOf(const QSqlDatabase &database, WriteOwner::Of of, qint64 id)
{
    const QString file = database.databaseName();
    if (file.isEmpty() || file == QLatin1String(":memory:"))
        return {};
    // The absolute path gives processes with different working directories the same lock:
    // /data/shop.db with LongWrite and id 7 becomes /data/shop.db.yazim-7.lock.
    return QFileInfo(file).absoluteFilePath() + QStringLiteral(".%1-%2.lock").arg(fileTag(of)).arg(id);
}

bool serverLock(QSqlDatabase &database, const QString &function, int kind, qint64 id)
{
    QSqlQuery lock(database);
    // A failed query or a missing row counts as a lock not obtained.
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
    // PostgreSQL counts repeated locks within a session, so a second call must not lock again:
    // release() unlocks only once.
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
    m_file = std::make_unique<QLockFile>(path);
    // Only a process that is gone frees it, however long the write runs.
    m_file->setStaleLockTime(0);
    // Zero wait: a lock held elsewhere is reported at once.
    m_held = m_file->tryLock(0);
    if (!m_held)
        m_file.reset();
    return m_held;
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
    // Session locks end with their connection, so a closed one has nothing left to unlock.
    if (engineOf(m_database) == Engine::Postgres && m_database.isOpen())
        serverLock(m_database, QStringLiteral("pg_advisory_unlock"), lockClass(m_of), m_id);
}

}  // namespace db
