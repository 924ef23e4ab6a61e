#pragma once

#include <QList>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <chrono>
#include <functional>

class QThread;

namespace db {

// Makes whole, while the program runs, the long writes and long changes
// that a program left unfinished (db::LongWrite, db::bulk): on a thread and
// a connection of its own, every job runs at once and then again every few
// seconds, so that a till killed in the middle of a change leaves the other
// tills a half-written database for seconds, not until a program starts.
// The program's end stops a job between two of its steps; the rest waits
// for the next round, on this till or another.
class UnfinishedWrites {
public:
    // One kind of unfinished work made whole; false with the reason.
    using Job = std::function<bool(QSqlDatabase &database, QString *error, const std::atomic_bool *stop)>;
    static constexpr std::chrono::milliseconds kInterval{3000};

    // `source` names the connection whose settings the thread's own copies.
    UnfinishedWrites(const QString &source, QList<Job> jobs, std::chrono::milliseconds interval = kInterval);
    ~UnfinishedWrites();
    UnfinishedWrites(const UnfinishedWrites &) = delete;
    UnfinishedWrites &operator=(const UnfinishedWrites &) = delete;

private:
    void runRounds(const QString &source);

    QList<Job> m_jobs;
    std::chrono::milliseconds m_interval;
    std::atomic_bool m_stop{false};
    QMutex m_mutex;
    QWaitCondition m_wake;
    QThread *m_thread;
};

}  // namespace db
