#pragma once

#include "core/db/database.h"
#include "core/result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// Two ways to write more rows than a sale may wait for. Both write in short
// steps, a transaction each, so that a sale at any till waits for one step
// at most; both are owned by the run that does them (db::WriteOwner) and
// made whole by any running till once their owner is gone; both start the
// same way, their tables, journal row and owner (core/writejournal.h).
// - db::bulk (here): a change staged first and bound to happen once staged,
//   then completed forward from the last row applied: the spreadsheet
//   imports, regrouping products, storing stock values, writing a count.
// - db::LongWrite (core/longwrite.h): a change written step by step beside
//   what takes each step back, taken back whole when a step fails or its
//   program ends: the price writes of the bulk price screen, the simple
//   price editor and the quick price change.
//
// A change of db::bulk has its rows staged first, in short steps, in tables
// no sale writes; the change is bound to happen once the last row is staged.
// It is then applied in steps that each hold the write lock for at most
// LockPacer::kHold, paced on SQLite as the steps of db::LongWrite are
// (core/lockpacer.h), so that waiting writers get the lock. The run that
// stages a change owns it until it ends; a change whose owner is gone (the
// program ended, the database failed) is completed by any running till from
// the last row applied: finishPending.
namespace db {
struct LeftWrite;
}

namespace db::bulk {

// A change as its user started it: its kind (whose finisher completes it,
// and whose screen tells the user what became of it should its program end
// midway: core/db/writenotices.h), the user, and what it does, in words
// that follow "… başlattığınız" ("2.500 satırlık Excel ürün aktarımı").
struct Change {
    QString kind;
    QString user;
    QString what;
};

// The values of one staged row: text, numbers, nulls, days and moments.
using Row = QVariantList;
// The staged rows of a change after the key `after` up to `through`: `rows`
// of them. `atOnce`: every row left, in the one transaction that completes
// a change on the server, whose joins read a table in the order of its keys
// (Dialect::joinInKeyOrder): an UPDATE joined to the staging locks the rows
// in the order a sale locks them with no read FOR UPDATE before it, and
// holds none of them while the staging is read.
struct StagedRange {
    qint64 change;
    qint64 after;
    qint64 through;
    qint64 rows;
    bool atOnce = false;
};
// Applies a range of staged rows at once in the step's transaction, by
// statements over the staging (stagedRows): a few statements for the whole
// range, never some for each row, which on the server would cost a round
// trip a row and, completing a change in one transaction, hold the rows
// written first for all of them. False and *error roll the step back.
using RangeApplier = std::function<bool(QSqlDatabase &database, const StagedRange &range, QString *error)>;
// The query of the staged rows of the range, with the column `id` (their
// order) and c1, c2…: the values of each row in order, as the SQL types
// given ("TEXT", "DOUBLE PRECISION", "INTEGER", "DATE"); a value a row
// lacks is null. Put `sql` where a query goes ("WITH s AS (…)") and bind
// `values` there.
Bound stagedRows(const QSqlDatabase &database, const StagedRange &range, const QStringList &types);
// What makes the UPDATE of a range take the rows of the table read as
// `alias` in the order of their keys, as a sale takes them: put after the
// ORDER BY of the read that the UPDATE joins. In a step its few rows are
// read FOR UPDATE first; a range written at once joins them in that order
// already and locks each only as it writes it.
QString lockedInKeyOrder(const QSqlDatabase &database, const StagedRange &range, const QString &alias);
// Told after each step whether its rows were committed (true) or rolled
// back, to be applied again (false): what an applier counts of a step holds
// only once the step is committed.
using StepEnded = std::function<void(bool committed)>;
// Called with the rows done and the rows in all, staging and applying
// counted together.
using Progress = std::function<void(qint64 done, qint64 total)>;

// What an applier counts of the rows it applies, kept for the committed
// steps only: a step rolled back and applied again is counted once.
template <typename Counts>
class Tally {
public:
    // The counts, the step under way included.
    Counts &now() { return m_now; }
    const Counts &committed() const { return m_committed; }
    StepEnded stepEnded()
    {
        return [this](bool committed) {
            if (committed)
                m_committed = m_now;
            else
                m_now = m_committed;
        };
    }

private:
    Counts m_now{};
    Counts m_committed{};
};

// Stages the rows as the change and applies it: the whole of a long
// change. NotStaged wrote nothing; Unfinished is bound to happen and is
// completed by finishPending on any running till. A run the program's end
// stopped while staging, or let go on to its end, leaves its user a notice
// of it (core/db/writenotices.h).
enum class Outcome { Done, NotStaged, Unfinished };
Outcome run(QSqlDatabase &database, const Change &change, const QList<Row> &rows, const RangeApplier &applier,
            const Progress &progress, QString *error, const StepEnded &stepEnded = {});

// A run's outcome as its screen reports it: done with `doneMessage`; failed
// under `lead` with the reason when nothing was staged; failed with
// `unfinishedLead` and the reason when it was cut short once staged, since
// the rest is written later and not now.
core::Result resultOf(Outcome outcome, const QString &reason, const QString &doneMessage, const QString &lead,
                      const QString &unfinishedLead);

// How a till completes the changes of one kind that another run staged:
// the kind's applier, made for the connection that completes a change.
struct Finisher {
    QString kind;
    std::function<RangeApplier(QSqlDatabase &database)> applierFor;
};

// The finisher whose applier is a Writer(database, arguments…) made for
// each change, called as the applier.
template <typename Writer, typename... Arguments>
Finisher finisherOf(const QString &kind, Arguments... arguments)
{
    return {kind, [arguments...](QSqlDatabase &database) -> RangeApplier {
                auto writer = std::make_shared<Writer>(database, arguments...);
                return [writer](QSqlDatabase &connection, const StagedRange &range, QString *error) {
                    return (*writer)(connection, range, error);
                };
            }};
}

// Completes a change that leftWrites found, left ready but not applied by
// a run whose owner is gone, with the applier of its kind; drops one left
// while staged. Either way its user is left a notice of it, in the
// transaction that removes it (core/db/writenotices.h). One that another
// till took meanwhile, or of a kind none of `finishers` completes, is left.
// On the server the rows left are applied in one transaction: the other
// tills see the change whole at once, and it holds the rows it changes for
// as long as the statement that changes them takes; it gives way to a sale
// that would wait for it in a circle (Dialect::giveWayToSales) and is tried
// again. The staged rows go after it in short steps. On SQLite in paced
// steps, stopping between two once *stop is set (the rest is left for the
// next time). Other left writes are not for it: true.
bool finishLeft(QSqlDatabase &database, const LeftWrite &left, const QList<Finisher> &finishers, QString *error,
                const std::atomic_bool *stop = nullptr);
// finishLeft for every change left.
bool finishPending(QSqlDatabase &database, const QList<Finisher> &finishers, QString *error,
                   const std::atomic_bool *stop = nullptr);

}  // namespace db::bulk
