#pragma once

#include <QSqlDatabase>
#include <QtGlobal>

#include <chrono>

namespace db {

// SQLite's one write lock, between the steps of a long write (core/longwrite.h,
// core/bulkchange.h). A till's writer that finds it taken (a sale) tries again
// every millisecond (db::waitForWriteLockClosely). So a long write holds the
// lock for at most kHold in steps, then leaves it free for kLetIn, long enough
// for a waiting writer to be woken and take it on a busy machine: the sale is
// in after kHold and a few milliseconds at the most. On the server a step
// locks only the rows it changes, for as long as it runs, and the steps
// follow each other at once; a step that writes as many rows as its time
// allows stops at kHold there too, since a sale may need one of them.
class LockPacer {
public:
    static constexpr std::chrono::milliseconds kHold{40};

    explicit LockPacer(const QSqlDatabase &database);

    // After a step that held the lock for stepMs, with more steps to come:
    // leaves the lock free before the next step would hold it past kHold.
    void stepEnded(qint64 stepMs);

private:
    static constexpr std::chrono::milliseconds kLetIn{10};
    bool m_paced;
    qint64 m_heldMs = 0;
};

}  // namespace db
