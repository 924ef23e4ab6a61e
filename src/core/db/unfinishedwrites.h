#pragma once

#include "core/db/bulkchange.h"

#include <QList>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <chrono>

class QThread;

namespace db {

// Makes whole, while the program runs, the long writes and long changes
// that a program left unfinished (db::LongWrite, db::bulk): on a thread and
// a connection of its own, at once and then again every few seconds, so
// that a till killed in the middle of a change leaves the other tills a
// half-written database for seconds, not until a program starts. While
// nothing is left, which is nearly always, a round is one statement
// (db::leftWrites): every till asks it all day. The program's end stops a
// change between two of its steps; the rest waits for the next round, on
// this till or another.
class UnfinishedWrites {
public:
    static constexpr std::chrono::milliseconds kInterval{3000};

    // `source` names the connection whose settings the thread's own copies;
    // `finishers` complete the long changes of their kinds.
    UnfinishedWrites(const QString &source, QList<bulk::Finisher> finishers,
                     std::chrono::milliseconds interval = kInterval);
    ~UnfinishedWrites();
    UnfinishedWrites(const UnfinishedWrites &) = delete;
    UnfinishedWrites &operator=(const UnfinishedWrites &) = delete;

    // One round on the connection: every write left taken back, every change
    // left completed, and on SQLite the lock files nobody holds removed.
    // False with the reason when something could not be made whole.
    static bool makeWhole(QSqlDatabase &database, const QList<bulk::Finisher> &finishers, QString *error,
                          const std::atomic_bool *stop = nullptr);

private:
    void runRounds(const QString &source);

    QList<bulk::Finisher> m_finishers;
    std::chrono::milliseconds m_interval;
    std::atomic_bool m_stop{false};
    QMutex m_mutex;
    QWaitCondition m_wake;
    QThread *m_thread;
};

}  // namespace db
