#pragma once

#include "core/db/statements.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

// What a long write (core/db/longwrite.h) keeps to take itself back, shared
// by its steps and its take-back: its journal row in `uzunyazim`, an undo
// row per change in `uzunyazimgeri` (the values and stamps a number column
// held, the mark of the rows it added, a row to leave when it is cut off).
// For core/db only.
namespace db::undo {

inline const QString kJournal = QStringLiteral("uzunyazim");
inline const QString kUndo = QStringLiteral("uzunyazimgeri");
// Where undo rows of finished writes may go: no write is unfinished, whose
// take-back could need them (undo::removeUndoRows).
inline const QString kNoWriteUnfinished = QStringLiteral("NOT EXISTS (SELECT id FROM %1)").arg(kJournal);
inline const QStringList kUndoColumns{QStringLiteral("yazim"),        QStringLiteral("tur"),   QStringLiteral("tablo"),
                                      QStringLiteral("anahtarsutun"), QStringLiteral("sutun"), QStringLiteral("degerler"),
                                      QStringLiteral("damga")};
// The kinds (tur) of undo rows.
inline const QString kNumbers = QStringLiteral("D");
inline const QString kAdded = QStringLiteral("E");
inline const QString kLeft = QStringLiteral("K");
// The values of a write taken back ("D" rows once their values are put
// back): kept while a write is unfinished, they tell what a stamp the
// write left stands for (what it put back in its place).
inline const QString kTakenBack = QStringLiteral("G");
// Copies of a number column that another table keeps, made by a step
// (LongWrite::Step::makesCopies).
inline const QString kCopies = QStringLiteral("C");

// Table and column names are the program's own or read from the journal,
// which the program wrote; anything else is refused before it reaches SQL.
bool plainName(const QString &name);

// "?, ?, …": count bound values.
QString marks(qsizetype count);

// Rows of numbers, as the table `v` (column1, column2…) of the SQL types
// given ("BIGINT" for whole numbers: keys, stamps; "DOUBLE PRECISION").
inline const QString kWhole = QStringLiteral("BIGINT");
inline const QString kReal = QStringLiteral("DOUBLE PRECISION");
RowSource numberRows(const QSqlDatabase &database, const QList<QVariantList> &rows, const QStringList &types);
// Rows of a key and reals each.
RowSource keyedNumbers(const QSqlDatabase &database, const QList<QVariantList> &rows, int columns);

// The query's error, or a general one where the driver gave none.
QString reason(const QSqlQuery &query);
QString reason(const QSqlError &error);

// A statement kept prepared: the steps of a write run the same few texts.
bool runKept(const QSqlDatabase &database, const QString &sql, const QVariantList &values, QString *error,
             QList<QVariantList> *rows = nullptr);

// What an undo row "C" keeps of the copies a step made: their keeper, the
// mark they carry (the write's own), and the newest row of their table
// before them.
struct CopiesMade {
    QString keeper;
    QString mark;
    qint64 after = 0;
};
// The text of a "C" row before its newest row, which the statement that
// writes it appends.
QString copiesPrefix(const QString &keeper, const QString &mark);
CopiesMade readCopies(const QString &packed);

// A change of a number column by a step, of one key: the value and the
// stamp the key held before the step, and the value the step left (its
// stamp is the stamp of the step's undo row, the one it set).
struct Change {
    QVariant before;
    QVariant beforeStamp;
    QVariant written;
};
using Changes = QHash<qint64, Change>;

// One change appended to `lines` as a line of an undo row "D"; each value
// as the shortest text that reads back to the same number, empty for none.
// Written without a text of its own: a step writes a line for each row.
void appendChangeLine(QString &lines, qint64 key, const Change &change);
// The lines of an undo row "D", added to `changes`.
void readChanges(const QString &packed, Changes *changes);

}  // namespace db::undo
