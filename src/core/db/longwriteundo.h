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
// row per change in `uzunyazimgeri` (the values a number column held, the
// mark of the rows it added, a row to leave when it is cut off). For
// core/db only.
namespace db::undo {

inline const QString kJournal = QStringLiteral("uzunyazim");
inline const QString kUndo = QStringLiteral("uzunyazimgeri");
// Where undo rows of finished writes may go: no write is unfinished, whose
// take-back could need them (undo::removeUndoRows).
inline const QString kNoWriteUnfinished = QStringLiteral("NOT EXISTS (SELECT id FROM %1)").arg(kJournal);
inline const QStringList kUndoColumns{QStringLiteral("yazim"),        QStringLiteral("tur"),   QStringLiteral("tablo"),
                                      QStringLiteral("anahtarsutun"), QStringLiteral("sutun"), QStringLiteral("degerler")};
// The kinds (tur) of undo rows.
inline const QString kNumbers = QStringLiteral("D");
inline const QString kAdded = QStringLiteral("E");
inline const QString kLeft = QStringLiteral("K");
// Copies of a number column that another table keeps, handed down when the
// write is taken back (LongWrite::Step::handDownCopies).
inline const QString kCopies = QStringLiteral("C");

// Table and column names are the program's own or read from the journal,
// which the program wrote; anything else is refused before it reaches SQL.
bool plainName(const QString &name);

// "?, ?, …": count bound values.
QString marks(qsizetype count);

// Rows of a key and numbers each, as the table `v` (column1, column2…).
RowSource keyedNumbers(const QSqlDatabase &database, const QList<QVariantList> &rows, int columns);

// The query's error, or a general one where the driver gave none.
QString reason(const QSqlQuery &query);
QString reason(const QSqlError &error);

// A statement kept prepared: the steps of a write run the same few texts.
bool runKept(const QSqlDatabase &database, const QString &sql, const QVariantList &values, QString *error,
             QList<QVariantList> *rows = nullptr);

// A number column's changes by a write, per key in the order written:
// (value before, value written).
using Changes = QHash<qint64, QList<QPair<QVariant, QVariant>>>;

// One change appended to `lines` as a line of an undo row "D"; each value
// as the shortest text that reads back to the same double, empty for none.
// Written without a text of its own: a step writes a line for each row.
void appendChangeLine(QString &lines, qint64 key, const QVariant &before, const QVariant &written);
// The lines of an undo row "D", added to `changes`.
void readChanges(const QString &packed, Changes *changes);

}  // namespace db::undo
