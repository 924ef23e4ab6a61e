/*
 * Runs the given jobs in rounds on one thread, in order, with a pause between rounds. A job that
 * fails ends its round, so the jobs after it wait for the next. The destructor raises the stop
 * flag, wakes the thread and waits for it to end.
 */
#include "core/unfinishedwrites.h"

#include "core/database.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QSqlError>
#include <QThread>

namespace db {

UnfinishedWrites::UnfinishedWrites(const QString &source, QList<Job> jobs, std::chrono::milliseconds interval)
    : m_jobs(std::move(jobs))
    , m_interval(interval)
    , m_thread(QThread::create([this, source] { runRounds(source); }))
{
    m_thread->start();
}

UnfinishedWrites::~UnfinishedWrites()
{
    {
        // Set under the mutex so that the flag cannot change between the thread's last look at it
        // and its wait; the wake-up would be lost and the end held up for a whole interval.
        const QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_wake.wakeAll();
    }
    m_thread->wait();
    delete m_thread;
}

void UnfinishedWrites::runRounds(const QString &source)
{
    static QAtomicInt made;
    const QString name = QStringLiteral("yarim-yazim-%1").arg(made.fetchAndAddRelaxed(1));
    {
        // Lives in this inner block because removeDatabase() needs every handle to the connection
        // gone.
        QSqlDatabase database = QSqlDatabase::cloneDatabase(source, name);
        QString told;
        while (!m_stop) {
            // A connection the server dropped is opened again for the next round.
            if (!database.isOpen() || connectionLost(database)) {
                database.close();
                database.open();
            }
            QString error;
            bool whole = database.isOpen();
            for (const Job &job : std::as_const(m_jobs)) {
                if (!whole || m_stop)
                    break;
                whole = job(database, &error, &m_stop);
            }
            if (!whole && !m_stop) {
                if (error.isEmpty())
                    error = database.lastError().text();
                // Said once, not every round.
                if (error != told)
                    qWarning("Yarım kalan yazım tamamlanamadı: %s", qPrintable(error));
                told = error;
            } else {
                // A good round forgets the last error, so the same one is logged again if it
                // returns.
                told.clear();
            }
            const QMutexLocker lock(&m_mutex);
            if (!m_stop)
                m_wake.wait(&m_mutex, QDeadlineTimer(m_interval));
        }
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace db
