#pragma once

#include "core/lockpacer.h"
#include "core/writeowner.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

namespace db {

// Makes the tables of both kinds of long write (core/bulkchange.h says
// which serves what) in a main database made before them.
bool ensureLongWriteTables(QSqlDatabase &database, QString *error);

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
