#pragma once

#include "core/db/lockpacer.h"
#include "core/db/writeowner.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QList>
#include <QVariantList>

#include <memory>
#include <optional>

namespace db {

// Makes the tables of both kinds of long write (core/bulkchange.h says
// which serves what) in a main database made before them: once per
// database and program run, and again after forgetLongWriteTables.
bool ensureLongWriteTables(QSqlDatabase &database, QString *error);
// A statement on the tables failed: the next ensureLongWriteTables looks
// for them again.
void forgetLongWriteTables(const QSqlDatabase &database);
// Whether ensureLongWriteTables found the tables of the database already.
bool longWriteTablesKnown(const QSqlDatabase &database);

// A long write or long change that nobody runs any more: the program that
// ran it ended midway (or let it go after a failed take-back).
struct LeftWrite {
    enum class Kind {
        LongWrite,    // a db::LongWrite to take back
        BulkChange,   // a db::bulk change to complete, or to drop while staged
        UndoRows,     // undo rows a finished db::LongWrite did not remove
    };
    Kind kind;
    qint64 id;      // uzunyazim.id, toplu_is.id; for UndoRows the write's
    QString type;   // tur: of a long change, the kind whose applier completes it
    QString state;  // durum of a long change
};

// What a running till has to make whole, in one statement: what every till
// asks every few seconds while nothing is left, so it costs the server one
// round trip. On the server it asks the server's list of locks which writes
// have no owner; on SQLite it looks at their lock files. Empty with *error
// when the statement failed.
std::optional<QList<LeftWrite>> leftWrites(QSqlDatabase &database, QString *error);

// A row of values as text, and back, for the rows a long write keeps to
// write later: text, numbers, nulls, days and moments.
QString encodeRow(const QVariantList &row);
QVariantList decodeRow(const QString &text);

// How every long write starts: its tables made where the database predates
// them, a pacer that leaves SQLite's write lock free between its steps, and,
// in the transaction of its first step, its journal row, owned before any
// other till can see it. A till that finds the row with its owner gone makes
// the write whole.
class WriteJournal {
public:
    WriteJournal(QSqlDatabase database, WriteOwner::Of of);
    ~WriteJournal();
    WriteJournal(const WriteJournal &) = delete;
    WriteJournal &operator=(const WriteJournal &) = delete;

    // Before the first step, outside any transaction.
    bool prepare(QString *error);
    // In the first step's transaction: the journal row (`columns` of the
    // kind's table with `values`) and its owner; the row's key, or nothing
    // with *error.
    std::optional<qint64> open(const QStringList &columns, const QVariantList &values, QString *error);
    // The write ended, or its first step was rolled back: what is left of it
    // is for a running till.
    void letGo();

    LockPacer &pacer() { return m_pacer; }

private:
    QSqlDatabase m_database;
    WriteOwner::Of m_of;
    LockPacer m_pacer;
    std::unique_ptr<WriteOwner> m_owner;
};

}  // namespace db
