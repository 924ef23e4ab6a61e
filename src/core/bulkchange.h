#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

// A long change of many rows (a spreadsheet import, a bulk price change)
// that a sale must never wait long for, yet that happens whole or not at
// all. Its rows are staged first, in short steps, in tables no sale writes;
// the change is bound to happen once the last row is staged. It is then
// applied in steps that each hold the write lock for at most kStepTime,
// with a pause between them on SQLite in which waiting writers get the
// lock. A change cut short (the program ended, the database failed) is
// completed by the next run from the last row applied: finishPending.
namespace db::bulk {

using namespace std::chrono_literals;
inline constexpr std::chrono::milliseconds kStepTime = 100ms;
// Longer than SQLite's longest wait between two tries of a busy writer.
inline constexpr std::chrono::milliseconds kSqlitePause = 110ms;
// Staging untouched this long belongs to a run that ended before its change
// was ready; it is dropped.
inline constexpr std::chrono::minutes kAbandonedAfter{10};

// The values of one staged row: text, numbers and nulls.
using Row = QVariantList;
// Applies one row in the step's transaction; false and *error roll the
// step back.
using Applier = std::function<bool(QSqlDatabase &database, const Row &row, QString *error)>;
// Called with the rows done and the rows in all, staging and applying
// counted together.
using Progress = std::function<void(qint64 done, qint64 total)>;

// Makes the tables of long changes and long writes (db::LongWrite) in a
// main database made before them.
bool ensureTables(QSqlDatabase &database, QString *error);

// Stages the rows as a change of the kind; nothing is left staged when it
// fails.
std::optional<qint64> stage(QSqlDatabase &database, const QString &kind, const QList<Row> &rows,
                            const Progress &progress, QString *error);

// Applies a staged change from the row after the last one applied, then
// removes it. False with *error when a step failed twice, or false when
// *stop was set between two steps: the change stays staged, to be
// completed later.
bool apply(QSqlDatabase &database, qint64 change, const Applier &applier, const Progress &progress,
           QString *error, const std::atomic_bool *stop = nullptr);

// Stages the rows as a change of the kind and applies it: the whole of a
// long change. NotStaged wrote nothing; Unfinished is bound to happen and
// is completed by finishPending.
enum class Outcome { Done, NotStaged, Unfinished };
Outcome run(QSqlDatabase &database, const QString &kind, const QList<Row> &rows, const Applier &applier,
            const Progress &progress, QString *error);

// Applies every change of the kind that a run before left ready but not
// applied, and drops staging that was abandoned before its change was ready.
bool finishPending(QSqlDatabase &database, const QString &kind, const Applier &applier, QString *error,
                   const std::atomic_bool *stop = nullptr);

}  // namespace db::bulk
