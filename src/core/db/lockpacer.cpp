#include "core/db/lockpacer.h"

#include "core/db/database.h"
#include "core/db/enginehandles.h"
#include "platform/endrequests.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <utility>

namespace db {

LockPacer::LockPacer(const QSqlDatabase &database)
    : m_database(database), m_paced(engineOf(database) == Engine::Sqlite)
{
    sqlite3 *handle = m_paced ? sqliteHandle(m_database) : nullptr;
    if (!handle)
        return;
    // The length SQLite checkpoints at (0 where it does not, or where
    // another pacer of the connection times its checkpoints already).
    sqlite3_stmt *read = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA wal_autocheckpoint", -1, &read, nullptr) == SQLITE_OK
        && sqlite3_step(read) == SQLITE_ROW)
        m_checkpointFrames = sqlite3_column_int(read, 0);
    sqlite3_finalize(read);
    if (m_checkpointFrames > 0)
        sqlite3_wal_hook(handle, &LockPacer::checkpoint, this);
}

LockPacer::~LockPacer()
{
    if (m_checkpointFrames <= 0)
        return;
    // SQLite's own checkpoints again.
    if (sqlite3 *handle = sqliteHandle(m_database))
        sqlite3_wal_autocheckpoint(handle, m_checkpointFrames);
}

int LockPacer::checkpoint(void *pacer, sqlite3 *handle, const char *name, int frames)
{
    auto *self = static_cast<LockPacer *>(pacer);
    self->m_logFrames = frames;
    if (frames < self->m_checkpointFrames)
        return SQLITE_OK;
    // As SQLite's own: passive, and a failure is no failure of the commit.
    QElapsedTimer freed;
    freed.start();
    sqlite3_wal_checkpoint(handle, name);
    self->m_freedMs += freed.elapsed();
    self->m_logFrames = 0;
    return SQLITE_OK;
}

void LockPacer::letIn(qint64 freedMs)
{
    QElapsedTimer pause;
    pause.start();
    // A log half as long as a commit checkpoints is checkpointed while the
    // lock is left free anyway, rather than after a later step's commit.
    if (m_checkpointFrames > 0 && m_logFrames >= m_checkpointFrames / 2)
        if (sqlite3 *handle = sqliteHandle(m_database)) {
            sqlite3_wal_checkpoint(handle, nullptr);
            m_logFrames = 0;
        }
    const qint64 leftMs = kLetIn.count() - freedMs - pause.elapsed();
    if (leftMs > 0)
        QThread::msleep(static_cast<unsigned long>(leftMs));
    m_heldMs = 0;
}

bool LockPacer::stopAsked()
{
    // A run on a thread of its own is stopped by the program's close, which
    // takes its outcome from the screen; only a write that holds the main
    // thread, where that close cannot run, looks at the request itself.
    QThread *thread = QThread::currentThread();
    const QCoreApplication *app = QCoreApplication::instance();
    return thread->isInterruptionRequested()
           || (app && thread == app->thread() && platform::EndRequests::asked());
}

void LockPacer::stepEnded(qint64 stepMs)
{
    if (!m_paced)
        return;
    // A checkpoint ends a step's commit: the lock was free while it ran.
    const qint64 freedMs = std::min(std::exchange(m_freedMs, 0), stepMs);
    if (freedMs >= kLetIn.count()) {
        m_heldMs = 0;
        return;
    }
    m_heldMs += stepMs - freedMs;
    // The next step would hold the lock past kHold.
    if (m_heldMs + stepMs > kHold.count())
        letIn(freedMs);
}

bool LockPacer::inStep(QSqlDatabase &database, const std::function<bool(QString *)> &work, QString *error,
                       const bool *last)
{
    QElapsedTimer held;
    held.start();
    Transaction transaction(database, Begin::ForWriting);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    if (!work(error))
        return false;
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    if (!last || !*last)
        stepEnded(held.elapsed());
    return true;
}

}  // namespace db
