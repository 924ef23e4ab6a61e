#pragma once

#include <QSqlDatabase>
#include <QtGlobal>

#include <chrono>

namespace db {

// SQLite's one write lock, between the steps of a long write (core/longwrite.h,
// core/bulkchange.h). A writer that finds it taken (a sale) tries again 1, 3,
// 8, 18, 33, 53, 78 ms after its first try, then less and less often: come at
// any moment of a hold of kHold, it tries again within 20 ms of the hold's
// end. So a long write holds the lock for at most kHold in steps, then leaves
// it free for kLetIn: the sale is in after about 60 ms at the most. On the
// server a step locks only the rows it changes, for as long as it runs, and
// the steps follow each other at once; a step that writes as many rows as its
// time allows stops at kHold there too, since a sale may need one of them.
class LockPacer {
public:
    static constexpr std::chrono::milliseconds kHold{40};

    explicit LockPacer(const QSqlDatabase &database);

    // After a step that held the lock for stepMs, with more steps to come:
    // leaves the lock free before the next step would hold it past kHold.
    void stepEnded(qint64 stepMs);

private:
    static constexpr std::chrono::milliseconds kLetIn{25};
    bool m_paced;
    qint64 m_heldMs = 0;
};

}  // namespace db
