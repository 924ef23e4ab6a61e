#pragma once

#include "core/db/database.h"
#include "core/db/lockpacer.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace db {

class SideReader;
class WriteBatch;
class WriteJournal;
struct SideRead;
// Rows read for a later step (LongWrite::Step::readAhead).
struct AheadRead {
    QString what;  // table and columns
    QStringList codes;
    QList<QVariantList> rows;  // place of the code (from 1), key, value
    std::shared_ptr<SideRead> side;  // where read on a connection of its own
};
struct LeftWrite;

// A write too long to hold the database's write lock at once (a price change
// over every product), done in steps. Each step is a short transaction that
// waits for the write lock, so a sale between two steps waits for one step at
// most. The write stays all or nothing: every step records in its own
// transaction how to take itself back (table `uzunyazimgeri`), a step that
// fails takes back the steps before it, and a write cut off by the end of its
// program is taken back by any running till that finds its owner gone
// (db::WriteOwner; recover(), run at once and then every few seconds). The
// rows a write asks to leave then say so in its history, and tell the user
// who started it. A take-back on the server is one transaction: the other
// tills see the write's values until it commits, then none of them. On
// SQLite it goes in paced steps as the write did.
//
// A take-back asks the write stamps (core/db/writestamp.h): the number
// columns a step sets carry stamps, which the step sets itself (no trigger
// runs for its rows). A value is put back only where its stamp is still the
// one the write left; where any other write raised it since, that write's
// value stands, the very same number too. What is put back is what the
// write replaced, with its stamp, as if the write had never been: followed
// through the writes taken back before, whose values stay in the journal
// while a write is unfinished (core/db/longwritetakeback.cpp).
//
// Which of the two kinds of long write serves what: core/bulkchange.h. A
// step writes whole sets of rows per statement rather than a row at a time.
//
//   db::LongWrite write(database, "toplu fiyat");
//   for (const Chunk &chunk : chunks)
//       if (!write.step([&](db::LongWrite::Step &step) {
//               return step.setNumbers(…) && step.insertMarkedRows(…, "sirano", number); }, &error))
//           return error;  // nothing of the write is left
//   if (!write.finish([&](db::LongWrite::Step &step) { … the last rows … }, &error))
//       return error;
//
// Writes that are not recorded through the Step are not taken back: a step
// makes its changes through it, or its changes must be harmless to keep.
//
// On the server a step before the last goes with its commit and step()
// returns before the answer: the next step is prepared while the server
// writes, and its step() (or finish(), takeBack(), the end of the write)
// reads that answer first. A step that failed so stops the write there,
// with everything before it taken back, and the step() that found it
// returns false. A step's work may run again (see readAhead, and a step the
// server rolled back to break a lock cycle): it captures what it needs by
// value and starts over each time it runs.
class LongWrite {
public:
    // Rows per step that keep a step short on both engines.
    static constexpr int kRowsPerStep = LockPacer::kRowsPerStep;

    // The transaction of one step. On the server its own statements wait
    // and go together: one round trip for those whose rows it reads, one
    // for the rest with the commit (db::WriteBatch).
    class Step {
    public:
        // A row as a step read it under its lock: its key, its value and
        // stamp before the step.
        struct ReadRow {
            qint64 key;
            QVariant before;
            QVariant beforeStamp;
        };

        // The step's connection, for statements of the caller's own: what
        // the step queued is sent first, and the step then runs its own
        // statements at once, so that all keep their order.
        QSqlDatabase &database();

        // Sets a number column of the rows with those keys, in the order
        // given, keeping the value each one replaces. A key that no row has
        // is passed over. Names come from the program, never from input.
        // `before`, when given, gets the value each key's row held before
        // the step, as the step read it under its lock.
        bool setNumbers(const QString &table, const QString &keyColumn, const QString &column,
                        const QList<QPair<qint64, double>> &values, QHash<qint64, QVariant> *before = nullptr);
        // Sets a number column of the rows with those keys to a value worked
        // out from the value each holds (a null value when it holds none),
        // as the step read it under its lock: a row another till changed
        // meanwhile gives its newest value. `newValue` is asked once for
        // each row found (a key given twice once), in no order the caller
        // may count on. `read`, when given, gets each row as read: its
        // value and the column's write stamp (db::stamp::of).
        using NewNumber = std::function<double(qint64 key, const QVariant &before)>;
        bool changeNumbers(const QString &table, const QString &keyColumn, const QString &column,
                           const QList<qint64> &keys, const NewNumber &newValue,
                           QHash<qint64, ReadRow> *read = nullptr);
        // The same for the first row (smallest key) of each code of the
        // column `codeColumn`, each code given once: `newValue` is told the
        // code by its place in `codes`, and `found` gets, in that order,
        // the key of each code's row, the value it held and the column's
        // write stamp then, or nothing for a code that no row has. Places,
        // not texts, so that a change over every product looks no code up
        // twice.
        struct Found {
            qint64 key = 0;
            QVariant before;
            QVariant beforeStamp;
        };
        using NewNumberOfCode = std::function<double(qsizetype code, const QVariant &before)>;
        bool changeNumbersByCode(const QString &table, const QString &keyColumn, const QString &codeColumn,
                                 const QString &column, const QStringList &codes, const NewNumberOfCode &newValue,
                                 QList<std::optional<Found>> *found);
        // On the server: reads, without locking them, the first rows of
        // the codes that a later step gives changeNumbersByCode (the same
        // table, columns and codes). That step then writes at once, from
        // the values read here, each row that still holds its value and
        // code when the step locks it, and no code found now has a row by
        // then; otherwise the step is rolled back and its work run again,
        // reading under its lock as without this. After the first step the
        // read goes on a connection of its own (db::SideReader), answered
        // while the steps write. Nothing on SQLite.
        bool readAhead(const QString &table, const QString &keyColumn, const QString &codeColumn,
                       const QString &column, const QStringList &codes);
        // Appends rows (values in the order of `columns`) that all hold
        // `mark` in the column `markColumn`, a value no other rows hold (an
        // operation number taken for the write): taking back removes every
        // row so marked.
        bool insertMarkedRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows,
                              const QString &markColumn, const QString &mark);
        // A row (values in the order of `columns`) that another till appends
        // once it has taken the whole write back after its program ended,
        // in the transaction that ends it: the history's note that the write
        // was taken back, the notice for the user who started it
        // (core/db/writenotices.h). Nothing of it is written while the write
        // runs, nor when the write takes itself back after a failed step;
        // a write its own program's end stops leaves it as another till
        // would, since no screen is left to tell its user. In its texts
        // notices::kTakingTill becomes the name of the till that took the
        // write back.
        bool leaveWhenCutOff(const QString &table, const QStringList &columns, const QVariantList &row);
        // Records that the step makes copies, in the table `copies`, of the
        // values its change of the column replaced (the history's price
        // before), after its change of the column and before it adds them:
        // when a write whose value one of them copies is taken back, the
        // keeper registered under `keeper` (keepCopies) mends the copy.
        // `mark` is the mark the copies carry (the write's own: the
        // operation number of its history).
        bool makesCopies(const QString &table, const QString &keyColumn, const QString &column, const QString &keeper,
                         const QString &mark, const QString &copies);

        // Ends the step as failed with the reason; returns false.
        bool fail(const QString &reason);
        // Ends the step as refused with a reason the user reads (Turkish,
        // not a driver's text); returns false.
        bool refuse(const QString &reason);
        QString error() const { return m_error; }

    private:
        friend class LongWrite;
        // A step of the write in the batch's transaction.
        Step(LongWrite &write, WriteBatch &batch);
        // Before the step sends anything: the answer of the step sent
        // before it, read.
        bool settleBefore();
        // changeNumbersByCode from the values a step before read ahead.
        bool changeAsReadAhead(const QString &table, const QString &keyColumn, const QString &codeColumn,
                               const QString &column, const QStringList &codes, const QList<QVariantList> &read,
                               const Bound &stamp, const std::function<double(qsizetype, const ReadRow &)> &change);
        // One of the step's statements; `rows`, when given, gets its rows.
        bool run(const QString &sql, const QVariantList &values, QList<QVariantList> *rows = nullptr);
        bool insertRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows);
        // The server's SQL type of each of the columns, read once a write;
        // empty when one is not found.
        std::optional<QStringList> typesOf(const QString &table, const QStringList &columns);
        // An undo row of the step, with the stamp it set (none: empty).
        bool keepUndo(const QVariantList &row, const Bound &stamp);
        // The stamp of the step's next change of the column (db::stamp::own).
        std::optional<Bound> stampFor(const QString &column);
        // A key's change by the step: its value and stamp before, the value
        // written.
        struct Change {
            qint64 key;
            QVariant before;
            QVariant beforeStamp;
            double written;
        };
        // On the server: the rows read and locked by `lockingRead` (key,
        // value and stamp before, and the code where read by code) given
        // their new values by `valueOf`, then written with the stamp.
        bool changeOnServer(const QString &table, const QString &keyColumn, const QString &column,
                            const Bound &lockingRead, const Bound &stamp,
                            const std::function<double(const QVariantList &row)> &valueOf, QList<Change> *changes);
        // Records what the step changed of the column, with the stamp it set.
        bool keepChanges(const QString &table, const QString &keyColumn, const QString &column,
                         const QList<Change> &changes, const Bound &stamp);

        LongWrite &m_owner;
        QSqlDatabase &m_database;
        WriteBatch &m_batch;
        bool m_direct;  // statements run at once: SQLite, or after database()
        qint64 m_write;
        QString m_error;
        bool m_refused = false;  // m_error is for the user
        // Keys whose values the step set, by table; a key set twice comes twice.
        QHash<QString, QList<qint64>> m_changed;
        // The stamp of the step's last change of each column.
        QHash<QString, Bound> m_stampOf;
        QHash<QString, QStringList> &m_columnTypes;  // by "table.column1,column2…"
        // Reads ahead that the step asked for, kept for later steps once
        // it is committed.
        QList<std::shared_ptr<AheadRead>> m_readsAhead;
        bool m_wroteAsReadAhead = false;  // its rows may have moved since
        QSqlError m_directFailure;  // of a statement run at once
        bool m_unsettled = false;  // the step before it failed: it sends nothing
    };
    using Work = std::function<bool(Step &step)>;

    // `kind` names the write in the journal, for people reading it.
    LongWrite(QSqlDatabase database, QString kind);
    // Takes back a write that was neither finished nor taken back.
    ~LongWrite();
    LongWrite(const LongWrite &) = delete;
    LongWrite &operator=(const LongWrite &) = delete;

    // Runs one step. False with the reason when it failed: the step is rolled
    // back and every earlier step taken back. Once the program is ending
    // (LockPacer::stopAsked) neither runs: the write is taken back as a
    // cut-off one is, leaving its rows (Step::leaveWhenCutOff).
    bool step(const Work &work, QString *error);
    // The last step: its changes and the end of the write are committed
    // together; after it nothing is taken back. False as step().
    bool finish(const Work &work, QString *error);
    // Takes back every step done so far. Done or not, the write is let go:
    // what a failed take-back leaves is taken back by a running till.
    bool takeBack(QString *error);

    bool isFinished() const { return m_finished; }
    // After a failed step whose take-back failed too: why it failed (empty
    // when it did not), and how many rows of the table keep the values the
    // write set until a running till takes the write back.
    QString takeBackError() const { return m_takeBackError; }
    // Whether the last step that failed was refused (or stopped by the
    // program's end): its error is then a reason for the user.
    bool wasRefused() const { return m_refused; }
    int rowsLeftChanged(const QString &table) const;

    // Takes back every write whose owner is gone (the program that ran it
    // ended midway, or let it go after a failed take-back), leaving the rows
    // each asked to leave; writes that another program runs are left to it.
    // Run with a connection of its own.
    static bool recover(QSqlDatabase database, QString *error);
    // Takes back one write that leftWrites found (or removes the undo rows
    // a finished write left); one that another till took meanwhile is left
    // to it. Long changes are not for it: true.
    static bool makeWhole(QSqlDatabase &database, const LeftWrite &left, QString *error);
    // The marks of rows that writes not yet finished have added to the
    // table: lists leave those rows out until the write is done.
    static QStringList unfinishedMarks(const QSqlDatabase &database, const QString &table);
    // The server's code of the failure that a step written from values
    // read ahead gives when one of its rows had moved since.
    static inline const QString kMovedMeanwhile = QStringLiteral("22012");

    // A table that keeps copies of the values a write replaced (the price
    // history keeps the price each change replaced) mends them when a write
    // is taken back: where the copied value was written by a write taken
    // back, the copy becomes the value that write put back in its place.
    // The keeper is given each copy to mend: the mark its copies carry,
    // the newest row of its table before them (Step::makesCopies), the key
    // whose value it copied and the value it now holds.
    struct CopyToMend {
        QString mark;
        qint64 after;
        qint64 key;
        QVariant value;
    };
    using CopyKeeper =
        std::function<bool(QSqlDatabase &database, const QString &column, const QList<CopyToMend> &copies, QString *error)>;
    // Registered once, before any write asks for it.
    static bool keepCopies(const QString &keeper, CopyKeeper mend);

private:
    struct Sent;
    // Taken back as cut off when the program is ending: true with *error.
    bool stoppedAtEnd(QString *error);
    // `cutOff`: leaving the rows the write asked to leave when cut off.
    bool takeBack(QString *error, bool cutOff);
    bool run(const Work &work, bool last, QString *error);
    // One step: sent with its commit and left to settle() when `later`.
    // Whatever it sends goes after the answer of the step sent before.
    bool runStep(const Work &work, bool last, bool later, QString *error, int run = 1);
    // The answer of the step sent last, read: false with *error when it
    // failed, run again under its locks where mayRunAgain. Nothing is taken
    // back here.
    // `again`: false when the write is being taken back anyway.
    bool settle(QString *error, bool again = true);
    void keep(Step &step);
    static bool mayRunAgain(const Step &step, const WriteBatch &batch, int run);
    bool openJournal(Step &step);
    std::shared_ptr<AheadRead> takeReadAhead(const QString &what, const QStringList &codes);
    SideReader *sideReader();

    QSqlDatabase m_database;
    QString m_kind;
    qint64 m_write = 0;  // the journal row, once the first step is committed
    bool m_finished = false;
    std::unique_ptr<WriteJournal> m_journal;  // its row's owner, and the pace of its steps
    QHash<QString, QSet<qint64>> m_changed;  // keys whose new values stand, by table
    QHash<QString, QStringList> m_columnTypes;  // for its steps
    std::unique_ptr<Sent> m_sent;  // the step whose answer is not yet read
    // On the server: the reads ahead after the first step, answered while
    // the steps write; null until the first such read, or when it did not open.
    std::unique_ptr<SideReader> m_sideReader;
    bool m_sideReaderTried = false;
    QList<std::shared_ptr<AheadRead>> m_readsAhead;  // for the steps to come
    QString m_takeBackError;
    bool m_refused = false;
};

}  // namespace db
