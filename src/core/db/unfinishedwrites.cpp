/*
 * Finishes interrupted writes from a background thread. Each round of runRounds() reopens its
 * connection if needed, calls makeWhole() and sleeps on m_wake for the interval. makeWhole() hands
 * each left write to the bulk or the long-write code by its kind, and needs no thread of its own.
 * The destructor sets m_stop, wakes the sleeper and waits for the thread to end.
 */
#include "core/db/unfinishedwrites.h"

#include "core/db/database.h"
#include "core/db/enginehandles.h"
#include "core/db/longwrite.h"
#include "core/db/statements.h"
#include "core/db/writejournal.h"
#include "core/db/writeowner.h"
#include "platform/scopedconnection.h"

#include <QDeadlineTimer>
#include <QSqlError>
#include <QThread>

namespace db {

UnfinishedWrites::UnfinishedWrites(const QString &source, QList<bulk::Finisher> finishers,
                                   std::chrono::milliseconds interval)
    : m_finishers(std::move(finishers))
    , m_interval(interval)
    , m_thread(QThread::create([this, source] { runRounds(source); }))
{
    m_thread->start();
}

UnfinishedWrites::~UnfinishedWrites()
{
    {
        // Held while m_stop is set, so that the wake cannot fall between the thread's last look at
        // m_stop and its wait.
        const QMutexLocker lock(&m_mutex);
        m_stop = true;
        // Also a take-back waiting for its turn (LockPacer::stopAsked).
        m_thread->requestInterruption();
        m_wake.wakeAll();
    }
    m_thread->wait();
    delete m_thread;
}

bool UnfinishedWrites::makeWhole(QSqlDatabase &database, const QList<bulk::Finisher> &finishers, QString *error,
                                 const std::atomic_bool *stop)
{
    const std::optional<QList<LeftWrite>> left = leftWrites(database, error);
    if (!left)
        return false;
    bool whole = true;
    for (const LeftWrite &write : *left) {
        if (stop && stop->load())
            break;
        // The work stands left of && so that it runs even after an earlier write failed; a failure
        // followed by a success still gives false.
        whole = (write.kind == LeftWrite::Kind::BulkChange ? bulk::finishLeft(database, write, finishers, error, stop)
                                                             : LongWrite::makeWhole(database, write, error))
                && whole;
    }
    if (engineOf(database) == Engine::Sqlite)
        WriteOwner::removeLeftLockFiles(database);
    return whole;
}

void UnfinishedWrites::runRounds(const QString &source)
{
    // Cloned here and not in the constructor, as a Qt connection belongs to the thread that
    // creates it.
    platform::ScopedConnection connection = platform::ScopedConnection::cloneOf(source);
    QSqlDatabase &database = connection.database();
    QString told;
    while (!m_stop) {
        // A connection the server dropped is opened again for the next round.
        if (!database.isOpen() || connectionLost(database)) {
            releaseStatements(database);
            database.close();
            if (database.open())
                waitForWriteLockClosely(database);
        }
        QString error;
        const bool whole = database.isOpen() && makeWhole(database, m_finishers, &error, &m_stop);
        if (!whole && !m_stop) {
            // When the open failed, makeWhole() never ran and error is empty; the connection holds
            // the reason.
            if (error.isEmpty())
                error = database.lastError().text();
            // Said once, not every round.
            if (error != told)
                qWarning("Yarım kalan yazım tamamlanamadı: %s", qPrintable(error));
            // The same error in five rounds running is logged once; a whole round clears it, so
            // its return is logged again.
            told = error;
        } else {
            told.clear();
        }
        const QMutexLocker lock(&m_mutex);
        if (!m_stop)
            m_wake.wait(&m_mutex, QDeadlineTimer(m_interval));
    }
}

}  // namespace db
