#pragma once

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
struct Bound;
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
        // may count on. `before`, when given, gets the values read.
        using NewNumber = std::function<double(qint64 key, const QVariant &before)>;
        bool changeNumbers(const QString &table, const QString &keyColumn, const QString &column,
                           const QList<qint64> &keys, const NewNumber &newValue,
                           QHash<qint64, QVariant> *before = nullptr);
        // The same for the first row (smallest key) of each code of the
        // column `codeColumn`, each code given once: `newValue` is told the
        // code by its place in `codes`, and `found` gets, in that order,
        // the key of each code's row and the value it held, or nothing for
        // a code that no row has. Places, not texts, so that a change over
        // every product looks no code up twice.
        struct Found {
            qint64 key = 0;
            QVariant before;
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
        // runs, nor when the write takes itself back. In its texts
        // notices::kTakingTill becomes the name of the till that took the
        // write back.
        bool leaveWhenCutOff(const QString &table, const QStringList &columns, const QVariantList &row);
        // Asks that, when the write is taken back, the keeper registered
        // under `keeper` (keepCopies) hands down its copies of the values
        // the write sets in the column, going on from `place`. `mark` is
        // the keeper's mark of the copies this write makes itself (the
        // history's operation number): a take-back of another write then
        // tells by it which write made a copy.
        bool handDownCopies(const QString &table, const QString &keyColumn, const QString &column,
                            const QString &keeper, const QString &place, const QString &mark);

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
                               const std::function<double(qsizetype, qint64, const QVariant &)> &change);
        // One of the step's statements; `rows`, when given, gets its rows.
        bool run(const QString &sql, const QVariantList &values, QList<QVariantList> *rows = nullptr);
        bool insertRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows);
        // The server's SQL type of each of the columns, read once a write;
        // empty when one is not found.
        std::optional<QStringList> typesOf(const QString &table, const QStringList &columns);
        bool keepUndo(const QVariantList &row);
        // On the server: the rows read and locked by `lockingRead` (key,
        // value before, and the code where read by code) given their new
        // values by `valueOf`, then written; `current` gets the values
        // before, `written` the new ones in the order read.
        bool changeOnServer(const QString &table, const QString &keyColumn, const QString &column,
                            const Bound &lockingRead,
                            const std::function<double(const QVariantList &row)> &valueOf,
                            QHash<qint64, QVariant> *current, QList<QPair<qint64, double>> *written);
        // Records what the step set: every value each key held, in the order
        // given (a key twice replaces its own first new value), from the
        // values `current` it replaced.
        bool keepNumbers(const QString &table, const QString &keyColumn, const QString &column,
                         const QList<QPair<qint64, double>> &values, QHash<qint64, QVariant> current);
        // The same for keys each changed once: (key, value before, value written).
        struct Change {
            qint64 key;
            QVariant before;
            double written;
        };
        bool keepChanges(const QString &table, const QString &keyColumn, const QString &column,
                         const QList<Change> &changes);

        LongWrite &m_owner;
        QSqlDatabase &m_database;
        WriteBatch &m_batch;
        bool m_direct;  // statements run at once: SQLite, or after database()
        qint64 m_write;
        QString m_error;
        bool m_refused = false;  // m_error is for the user
        // Keys whose values the step set, by table; a key set twice comes twice.
        QHash<QString, QList<qint64>> m_changed;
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
    // back and every earlier step taken back.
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

    // A table that keeps copies of a number column's values (the price
    // history keeps each price a change replaced) hands them down when a
    // write is taken back, as another write's values before are: a copy of
    // a value the write wrote becomes the value the write puts back in its
    // place. Its keeper goes on from `place` (its own text, kept with the
    // write), over at most `rows` of its rows at a time (all for 0), and
    // says where it got to and whether it has seen every row.
    struct Copies {
        QSqlDatabase &database;
        QString column;
        QString place;
        int rows;
        // What a copy of `value` becomes for the key; `mark`, the mark of
        // the write that made the copy (see Step::handDownCopies).
        std::function<QVariant(qint64 key, const QVariant &value, const QString &mark)> handDown;
    };
    struct CopiesHanded {
        QString place;
        bool last = false;
    };
    using CopyKeeper = std::function<std::optional<CopiesHanded>(const Copies &copies, QString *error)>;
    // Registered once, before any write asks for it.
    static bool keepCopies(const QString &keeper, CopyKeeper handDown);

    // Numbers that a write keeping no undo rows (a price typed on a
    // product's screen, an import) wrote, by column, by key: should a long
    // write not yet finished be taken back, those it wrote after it stay, as
    // this write's, also where one is the very number the long write had
    // set. Kept only while a long write is unfinished, in one statement; in
    // the caller's transaction. Names come from the program.
    using WrittenValues = QHash<QString, QList<QPair<qint64, double>>>;
    static bool keepWrittenValues(QSqlDatabase &database, const QString &table, const QString &keyColumn,
                                  const WrittenValues &values, QString *error);
    // Whether a long write is unfinished (keepWrittenValues keeps nothing
    // otherwise); false where this program has not met their tables.
    static bool anyUnfinished(QSqlDatabase &database);

private:
    struct Sent;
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
