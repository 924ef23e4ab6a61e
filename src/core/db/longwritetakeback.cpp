#include "core/db/longwritetakeback.h"

#include "core/db/database.h"
#include "core/db/longwrite.h"
#include "core/db/longwriteundo.h"
#include "core/db/writejournal.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace db::undo {

namespace {

// Undo rows taken back in one step (a step of a write leaves one for each
// number column it set), rows it added removed in one step, and undo rows
// removed in one batch after a finished write (each holds a step's values).
constexpr int kUndoRowsPerStep = 2;
constexpr int kAddedRowsPerStep = LockPacer::kRowsPerStep;
constexpr int kCleanupRows = 10;

// Puts back the values of one undo row "D", newest change first: a value is
// put back only where the write's value still stands, so a change made since
// by someone else stays.
bool undoNumbers(QSqlDatabase &database, const QString &table, const QString &keyColumn, const QString &column,
                 const QString &packed, QString *failure, PutBack *putBack)
{
    Changes changes;
    readChanges(packed, &changes);
    // Each key from the value it held first, where the value it was written
    // last still stands.
    QList<QVariantList> rows;
    for (auto key = changes.cbegin(); key != changes.cend(); ++key)
        rows.append({key.key(), key->first().first, key->last().second});
    const RowSource source = keyedNumbers(database, rows, 3);
    if (!runKept(database,
                 QStringLiteral("UPDATE %1 SET %3 = v.column2 FROM %4 WHERE %1.%2 = v.column1 AND %1.%3 = v.column3")
                     .arg(table, keyColumn, column, source.sql),
                 source.values, failure))
        return false;
    (*putBack)[table] += changes.keys();
    return true;
}

// Appends the rows a write asked to leave when another till takes it back.
// One that cannot be written (its table changed since) is passed over: the
// take-back itself must end.
void appendLeftRows(QSqlDatabase &database, qint64 write)
{
    QList<QVariantList> left;
    QString error;
    if (!runKept(database, QStringLiteral("SELECT tablo, sutun, degerler FROM %1 WHERE yazim = ? AND tur = ? ORDER BY no")
                               .arg(kUndo),
                 {write, kLeft}, &error, &left))
        return;
    for (const QVariantList &row : std::as_const(left)) {
        const QString table = row[0].toString();
        const QStringList columns = row[1].toString().split(QLatin1Char(','));
        QVariantList values = decodeRow(row[2].toString());
        for (QVariant &value : values)
            if (value.typeId() == QMetaType::QString)
                value = value.toString().replace(LongWrite::kTakingTill, LongWrite::tillName());
        if (!plainName(table) || values.size() != columns.size()
            || std::any_of(columns.cbegin(), columns.cend(), [](const QString &name) { return !plainName(name); }))
            continue;
        execFixed(database, QStringLiteral("SAVEPOINT geriyekalan"));
        if (!insertRows(database, table, columns, {values}, &error))
            execFixed(database, QStringLiteral("ROLLBACK TO SAVEPOINT geriyekalan"));
        execFixed(database, QStringLiteral("RELEASE SAVEPOINT geriyekalan"));
    }
}

// A write's undo rows to take back (not those it asked to leave), in the
// order given: no, tur, tablo, anahtarsutun, sutun, degerler.
const QString kUndoRowsOf = QStringLiteral(
    "SELECT no, tur, tablo, anahtarsutun, sutun, degerler FROM %1 WHERE yazim = ? AND tur <> ? %2");

// Whether an undo row names its table and columns plainly; false with the
// reason when it does not: they go into statements as they stand.
bool namesAreValid(const QVariantList &undoRow, QString *error)
{
    const QString table = undoRow[2].toString();
    if (plainName(table) && plainName(undoRow[3].toString())
        && (undoRow[1] != kNumbers || plainName(undoRow[4].toString())))
        return true;
    *error = QStringLiteral("geri alma kaydında geçersiz ad: %1").arg(table);
    return false;
}

// Takes back undo rows of a write, newest first: at most `undoRows` of them,
// and of the rows it added at most a step's worth. The undo rows taken back
// are removed; *last tells that none was left. False with *error when a
// statement failed.
bool takeBackSome(QSqlDatabase &database, qint64 write, int undoRows, bool *last, PutBack *done, QString *error)
{
    const Dialect dialect = Dialect::of(database);
    QList<QVariantList> rows;
    if (!runKept(database, kUndoRowsOf.arg(kUndo, QStringLiteral("ORDER BY no DESC") + dialect.limit(undoRows)),
                 {write, kLeft}, error, &rows))
        return false;
    *last = rows.isEmpty();
    QVariantList numbers;
    for (const QVariantList &row : std::as_const(rows)) {
        if (!namesAreValid(row, error))
            return false;
        const QString table = row[2].toString();
        const QString keyColumn = row[3].toString();
        const QString column = row[4].toString();
        if (row[1] == kNumbers) {
            if (!undoNumbers(database, table, keyColumn, column, row[5].toString(), error, done))
                return false;
        } else {
            // The rows it added, a step's worth at a time: the undo row
            // stays until none is left.
            QSqlQuery remove(database);
            if (!db::exec(remove,
                          QStringLiteral("DELETE FROM %1 WHERE %3 IN (SELECT %3 FROM %1 WHERE %2 = ?%4)")
                              .arg(table, keyColumn, dialect.insertionOrder(), dialect.limit(kAddedRowsPerStep)),
                          {row[5]})) {
                *error = reason(remove);
                return false;
            }
            if (remove.numRowsAffected() >= kAddedRowsPerStep)
                break;
        }
        numbers.append(row[0]);
    }
    QSqlQuery remove(database);
    if (numbers.isEmpty()
        || db::exec(remove, QStringLiteral("DELETE FROM %1 WHERE no IN (%2)").arg(kUndo, marks(numbers.size())), numbers))
        return true;
    *error = reason(remove);
    return false;
}

// The value a key takes back from `current`, newest change first: each
// change is undone only where its value still stands, so a change made
// since by someone else stays.
QVariant takenBack(QVariant current, const QList<QPair<QVariant, QVariant>> &changes)
{
    for (auto change = changes.crbegin(); change != changes.crend(); ++change) {
        if (!current.isNull() && !change->second.isNull() && current.toDouble() == change->second.toDouble())
            current = change->first;
    }
    return current;
}

// Puts back the number columns of a table: its rows are locked in the order
// of their keys first (a sale locks products in that order too, so the two
// never wait for each other in a circle), then each column is written once.
bool putBackTable(QSqlDatabase &database, const QString &table, const QString &keyColumn,
                  const QHash<QString, Changes> &columns, PutBack *done, QString *error)
{
    QSet<qint64> keySet;
    for (const Changes &changes : columns)
        for (auto key = changes.cbegin(); key != changes.cend(); ++key)
            keySet.insert(key.key());
    QList<QVariantList> keys;
    for (const qint64 key : std::as_const(keySet))
        keys.append(QVariantList{key});
    const QStringList names = columns.keys();
    const RowSource source = rowSource(database, QStringLiteral("v"), {QStringLiteral("BIGINT")}, keys);
    QList<QVariantList> current;
    if (!runKept(database,
                 QStringLiteral("SELECT %2, %3 FROM %1 WHERE %2 IN (SELECT column1 FROM %4) ORDER BY %2 FOR UPDATE")
                     .arg(table, keyColumn, names.join(QStringLiteral(", ")), source.sql),
                 source.values, error, &current))
        return false;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const Changes &changes = columns[names[i]];
        QList<QVariantList> values;
        for (const QVariantList &row : std::as_const(current)) {
            const auto found = changes.constFind(row[0].toLongLong());
            if (found == changes.cend())
                continue;
            const QVariant back = takenBack(row[i + 1], *found);
            if (back != row[i + 1])
                values.append({row[0], back});
        }
        if (values.isEmpty())
            continue;
        const RowSource written = keyedNumbers(database, values, 2);
        if (!runKept(database,
                     QStringLiteral("UPDATE %1 SET %3 = v.column2 FROM %4 WHERE %1.%2 = v.column1")
                         .arg(table, keyColumn, names[i], written.sql),
                     written.values, error))
            return false;
    }
    (*done)[table] += keySet.values();
    return true;
}

// The end of a take-back, in its last transaction: the rows a write cut off
// asked to leave appended, its undo rows and its journal row removed.
bool dropWrite(QSqlDatabase &database, qint64 write, bool cutOff, QString *error)
{
    if (cutOff)
        appendLeftRows(database, write);
    QSqlQuery remove(database);
    if (db::exec(remove, QStringLiteral("DELETE FROM %1 WHERE yazim = ?").arg(kUndo), {write})
        && db::exec(remove, QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(kJournal), {write}))
        return true;
    *error = reason(remove);
    return false;
}

// Takes a whole write back in one transaction, on the server: the other
// tills read the rows as they stood until it commits, then as they were
// before the write. The rows the write added go first (no sale waits for
// them), the products' values last, so that their locks are held briefly.
bool takeBackAtOnce(QSqlDatabase &database, qint64 write, bool cutOff, PutBack *done, QString *error)
{
    Transaction transaction(database, Begin::ForWriting);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    QList<QVariantList> rows;
    if (!runKept(database, kUndoRowsOf.arg(kUndo, QStringLiteral("ORDER BY no")), {write, kLeft}, error, &rows))
        return false;
    // (table, key column): column: changes
    QHash<QPair<QString, QString>, QHash<QString, Changes>> numbers;
    for (const QVariantList &row : std::as_const(rows)) {
        if (!namesAreValid(row, error))
            return false;
        const QString table = row[2].toString();
        const QString keyColumn = row[3].toString();
        if (row[1] == kNumbers) {
            readChanges(row[5].toString(), &numbers[{table, keyColumn}][row[4].toString()]);
            continue;
        }
        QSqlQuery remove(database);
        if (!db::exec(remove, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, keyColumn), {row[5]})) {
            *error = reason(remove);
            return false;
        }
    }
    for (auto table = numbers.cbegin(); table != numbers.cend(); ++table)
        if (!putBackTable(database, table.key().first, table.key().second, table.value(), done, error))
            return false;
    return dropWrite(database, write, cutOff, error) && transaction.commit(error);
}

}  // namespace

bool takeBackWrite(QSqlDatabase &database, qint64 write, bool cutOff, LockPacer &pacer, QString *error,
                   const std::function<void(const PutBack &)> &putBack)
{
    if (Dialect::of(database).isServer()) {
        PutBack done;
        if (!takeBackAtOnce(database, write, cutOff, &done, error))
            return false;
        if (putBack)
            putBack(done);
        return true;
    }
    for (;;) {
        PutBack done;
        bool last = false;
        const bool taken = pacer.inStep(
            database,
            [&](QString *why) {
                return takeBackSome(database, write, kUndoRowsPerStep, &last, &done, why)
                       && (!last || dropWrite(database, write, cutOff, why));
            },
            error, &last);
        if (!taken)
            return false;
        if (putBack)
            putBack(done);
        if (last)
            return true;
    }
}

void removeUndoRows(QSqlDatabase &database, qint64 write, LockPacer &pacer)
{
    QSqlQuery cleanup(database);
    for (;;) {
        QElapsedTimer held;
        held.start();
        if (!db::exec(cleanup,
                      QStringLiteral("DELETE FROM %1 WHERE no IN (SELECT no FROM %1 WHERE yazim = ?%2)")
                          .arg(kUndo, Dialect::of(database).limit(kCleanupRows)),
                      {write})
            || cleanup.numRowsAffected() < kCleanupRows)
            return;
        pacer.stepEnded(held.elapsed());
    }
}

}  // namespace db::undo
