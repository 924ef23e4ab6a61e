#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <functional>

struct sqlite3;

namespace db {

// SQLite's one write lock, between the steps of a long write (core/db/longwrite.h,
// core/db/bulkchange.h). A till's writer that finds it taken (a sale) tries again
// every millisecond (db::waitForWriteLockClosely). So a long write holds the
// lock for at most kHold in steps, then leaves it free for kLetIn, long enough
// for a waiting writer to be woken and take it on a busy machine: the sale is
// in after kHold and a few milliseconds at the most. On the server a step
// locks only the rows it changes, for as long as it runs, and the steps
// follow each other at once; a step that writes as many rows as its time
// allows stops at kHold there too, since a sale may need one of them.
//
// On SQLite in WAL mode a commit that leaves the log long copies it into the
// file (a checkpoint) after the lock is let go: a sale may take the lock
// meanwhile. While a pacer lives its connection's checkpoints are timed, and
// that time counts as the lock left free, not held; and a pause between
// steps checkpoints a log half that long, in time it leaves the lock free.
class LockPacer {
public:
    static constexpr std::chrono::milliseconds kHold{40};
    // On the server a recovery that changes many rows in one transaction
    // (core/db/longwritetakeback.h, core/db/bulkchange.h) waits this long at
    // most for a row a sale holds, and then gives way and is tried again.
    static constexpr std::chrono::milliseconds kGiveWay{50};
    // Rows a step of a long write writes, or its take-back removes, that
    // keep a step short on both engines.
    static constexpr int kRowsPerStep = 1000;

    explicit LockPacer(const QSqlDatabase &database);
    ~LockPacer();
    LockPacer(const LockPacer &) = delete;
    LockPacer &operator=(const LockPacer &) = delete;

    // Whether the long write on this thread is asked to stop before its next
    // step: its run was overtaken (background::Runner), as when the program
    // ends, or, for a write that holds the main thread, the system asked the
    // program to end (platform::EndRequests). A price write is then taken
    // back, a change still being staged dropped; a change bound to happen
    // goes on to its end. Either way its user is left a notice of it
    // (core/db/writenotices.h).
    static bool stopAsked();
    // Why a write stopped so.
    inline static const QString kStoppedAtEnd =
        QStringLiteral("Program kapandığı için yarıda bırakıldı; yazılanlar geri alındı.");
    // The same when what was written could not be taken back before the end.
    inline static const QString kStoppedLeft = QStringLiteral("Program kapandığı için yarıda bırakıldı.");

    // After a step that held the lock for stepMs, with more steps to come:
    // leaves the lock free before the next step would hold it past kHold.
    void stepEnded(qint64 stepMs);

    // One step in a transaction of its own, begun for writing: `work`, then
    // the commit, then the lock left free as the pace asks, unless `last`
    // (read once the step is committed) says no step comes after it. False
    // with *error when the transaction did not begin or commit, or `work`
    // failed (the step is rolled back).
    bool inStep(QSqlDatabase &database, const std::function<bool(QString *error)> &work, QString *error,
                const bool *last = nullptr);

private:
    static constexpr std::chrono::milliseconds kLetIn{10};
    // SQLite's own checkpoint after a commit, timed.
    static int checkpoint(void *pacer, sqlite3 *handle, const char *name, int frames);
    // Leaves the lock free for kLetIn, `freedMs` of which have passed.
    void letIn(qint64 freedMs);

    QSqlDatabase m_database;
    bool m_paced;
    qint64 m_heldMs = 0;
    int m_checkpointFrames = 0;  // the log's length that makes a commit checkpoint; 0: not timed
    qint64 m_freedMs = 0;        // checkpoints since the last step ended
    int m_logFrames = 0;         // the log's length after the last commit
};

}  // namespace db
