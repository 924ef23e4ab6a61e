#include "core/db/longwritetakeback.h"

#include "core/db/database.h"
#include "core/db/longwrite.h"
#include "core/db/longwriteundo.h"
#include "core/db/writejournal.h"
#include "core/db/writenotices.h"
#include "core/db/writeowner.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSet>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <optional>

namespace db::undo {

namespace {

// Undo rows taken back in one step (a step of a write leaves one for each
// number column it set), rows it added removed in one step, and undo rows
// removed in one batch after a finished write (each holds a step's values).
constexpr int kUndoRowsPerStep = 2;
constexpr int kAddedRowsPerStep = LockPacer::kRowsPerStep;
constexpr int kCleanupRows = 10;
// Rows of a table of copies looked at in one step.
constexpr int kCopiesPerStep = LockPacer::kRowsPerStep;
// Tries of a take-back at once on the server (it gives way to sales).
constexpr int kAttemptsAtOnce = 3;
// How long a take-back waits for the one running before it.
constexpr std::chrono::seconds kTurnWait{30};

// Whether a stored number is the one a change wrote.
bool sameNumber(const QVariant &stored, const QVariant &written)
{
    return !stored.isNull() && !written.isNull() && stored.toDouble() == written.toDouble();
}

// The value a key takes back from `current`, newest change first: each
// change is undone only where its value still stands, so a change made
// since by someone else stays.
QVariant takenBack(QVariant current, const QList<QPair<QVariant, QVariant>> &changes)
{
    for (auto change = changes.crbegin(); change != changes.crend(); ++change) {
        if (sameNumber(current, change->second))
            current = change->first;
    }
    return current;
}

// The undo lines "D" of the other writes for one column, parsed, by undo
// row, with the rows that hold each key. Those of a finished write stay
// while a write is unfinished (removeUndoRows). A paced take-back reads them
// once and then only the rows added since: no other take-back runs meanwhile
// (takeTurn), and only a take-back changes a row's values before.
struct TheirLines {
    qint64 seen = 0;  // the newest undo row read
    QMap<qint64, Changes> rows;
    QHash<qint64, QList<qint64>> rowsOfKey;
    QHash<qint64, qint64> writeOf;  // of each row

    bool read(QSqlDatabase &database, qint64 write, const QString &table, const QString &keyColumn,
              const QString &column, QString *error)
    {
        QList<QVariantList> added;
        if (!runKept(database,
                     QStringLiteral("SELECT no, degerler, yazim FROM %1 WHERE yazim <> ? AND tur = ? AND tablo = ?"
                                    " AND anahtarsutun = ? AND sutun = ? AND no > ? ORDER BY no")
                         .arg(kUndo),
                     {write, kNumbers, table, keyColumn, column, seen}, error, &added))
            return false;
        for (const QVariantList &row : std::as_const(added)) {
            const qint64 no = row[0].toLongLong();
            writeOf.insert(no, row[2].toLongLong());
            Changes &changes = rows[no];
            readChanges(row[1].toString(), &changes);
            for (auto key = changes.cbegin(); key != changes.cend(); ++key)
                rowsOfKey[key.key()].append(no);
            seen = std::max(seen, no);
        }
        return true;
    }
};

// The other writes' lines a take-back has read, by table, key column and
// column.
using TheirLinesRead = QHash<QString, TheirLines>;

TheirLines *readTheirLines(QSqlDatabase &database, qint64 write, const QString &table, const QString &keyColumn,
                           const QString &column, TheirLinesRead &read, QString *error)
{
    TheirLines &lines = read[table + QLatin1Char('.') + keyColumn + QLatin1Char('.') + column];
    return lines.read(database, write, table, keyColumn, column, error) ? &lines : nullptr;
}

// Whether another write wrote the key between two undo rows (both left out).
bool writtenBetween(const TheirLines &theirs, qint64 key, qint64 from, qint64 to)
{
    const QList<qint64> rows = theirs.rowsOfKey.value(key);
    return std::any_of(rows.cbegin(), rows.cend(), [&](qint64 row) { return row > from && row < to; });
}

// The keys of `changes` that other writes wrote too, found from the smaller
// side: a big write beside few lines, or few changes beside a big kept
// write, costs little.
QList<qint64> keysBothWrote(const TheirLines &theirs, const Changes &changes)
{
    QList<qint64> keys;
    if (changes.size() <= theirs.rowsOfKey.size()) {
        for (auto key = changes.cbegin(); key != changes.cend(); ++key)
            if (theirs.rowsOfKey.contains(key.key()))
                keys.append(key.key());
    } else {
        for (auto key = theirs.rowsOfKey.cbegin(); key != theirs.rowsOfKey.cend(); ++key)
            if (changes.contains(key.key()))
                keys.append(key.key());
    }
    return keys;
}

// Per key, the undo row of each of a write's changes, in their order.
using RowsOf = QHash<qint64, QList<qint64>>;

RowsOf rowsOf(const Changes &changes, qint64 undoRow)
{
    RowsOf rows;
    for (auto key = changes.cbegin(); key != changes.cend(); ++key)
        rows.insert(key.key(), QList<qint64>(key->size(), undoRow));
    return rows;
}

// What a write puts back, per key: the value put back and the value it
// wrote last, which must still stand.
using PutBackValues = QHash<qint64, QPair<QVariant, QVariant>>;

// What the write of `changes` puts back, newest change first: a change is
// undone where its value still stands and no other write wrote the key
// after it (an undo row after the change's): the value is then that write's,
// also where it is the same number. Told by the other writes' undo rows,
// kept until no write is unfinished, and by the rows of the writes that
// keep none (LongWrite::keepWrittenValues). Keys whose value stands as
// written are left out.
PutBackValues putBackValues(const TheirLines &theirs, const Changes &changes, const RowsOf &rows)
{
    PutBackValues values;
    for (auto key = changes.cbegin(); key != changes.cend(); ++key) {
        const QList<qint64> undoRows = rows.value(key.key());
        const QList<qint64> others = theirs.rowsOfKey.value(key.key());
        const qint64 lastOther = others.isEmpty() ? 0 : *std::max_element(others.cbegin(), others.cend());
        const QVariant written = key->last().second;
        QVariant current = written;
        for (qsizetype i = key->size() - 1; i >= 0; --i) {
            const QPair<QVariant, QVariant> &change = key->at(i);
            if (!sameNumber(current, change.second))
                continue;
            if (lastOther > undoRows.value(i))
                break;
            current = change.first;
        }
        if (!sameNumber(current, written) || current.isNull() != written.isNull())
            values.insert(key.key(), {current, written});
    }
    return values;
}

// Where another write wrote over a value of this write, its value stands
// and this write's is not put back: that write holds this write's value as
// the one before it, and would put it back if it were taken back later.
// Each such value before becomes the value this write puts back in its
// place, as if the other write had come first. On the server the other
// writes' rows are read after this write's values were put back: a
// statement of its own then sees a step of another write that wrote over
// one meanwhile.
bool handDownBefore(QSqlDatabase &database, TheirLines &theirs, const Changes &changes, const RowsOf &rows,
                    QString *error)
{
    QSet<qint64> handed;
    for (const qint64 key : keysBothWrote(theirs, changes)) {
        const auto mine = changes.constFind(key);
        const QList<qint64> mineRows = rows.value(key);
        for (const qint64 no : theirs.rowsOfKey.value(key)) {
            // Only this write's changes made before the other write's: a
            // value before is never one written after it; and only where
            // no third write wrote the key in between, whose value it is.
            QList<QPair<QVariant, QVariant>> earlier;
            qint64 lastEarlier = 0;
            for (qsizetype i = 0; i < mine->size(); ++i)
                if (mineRows.value(i) < no) {
                    earlier.append(mine->at(i));
                    lastEarlier = std::max(lastEarlier, mineRows.value(i));
                }
            if (earlier.isEmpty() || writtenBetween(theirs, key, lastEarlier, no))
                continue;
            // A value before that this write wrote becomes what this write
            // puts back in its place.
            for (QPair<QVariant, QVariant> &change : theirs.rows[no][key]) {
                const QVariant before = takenBack(change.first, earlier);
                if (before != change.first) {
                    change.first = before;
                    handed.insert(no);
                }
            }
        }
    }
    for (const qint64 no : std::as_const(handed)) {
        const Changes &row = theirs.rows[no];
        QString packed;
        for (auto key = row.cbegin(); key != row.cend(); ++key)
            for (const QPair<QVariant, QVariant> &change : key.value())
                appendChangeLine(packed, key.key(), change.first, change.second);
        if (!runKept(database, QStringLiteral("UPDATE %1 SET degerler = ? WHERE no = ?").arg(kUndo), {packed, no},
                     error))
            return false;
    }
    return true;
}

// A write's changes of one column, with the undo row of each.
struct ColumnChanges {
    Changes changes;
    RowsOf rows;

    void add(qint64 undoRow, const QString &packed)
    {
        Changes read;
        readChanges(packed, &read);
        for (auto key = read.cbegin(); key != read.cend(); ++key) {
            changes[key.key()] += key.value();
            rows[key.key()] += QList<qint64>(key->size(), undoRow);
        }
    }
};

// The changes of a write's number columns: (table, key column): column: changes.
using NumbersOf = QHash<QPair<QString, QString>, QHash<QString, ColumnChanges>>;

QHash<QString, LongWrite::CopyKeeper> &copyKeepers()
{
    static QHash<QString, LongWrite::CopyKeeper> keepers;
    return keepers;
}

// A write's ask that a keeper hand down its copies (an undo row "C").
struct CopiesAsked {
    QVariant no;
    QString table;
    QString keyColumn;
    QString column;
    QString keeper;
    QString place;
    QString mark;
    bool last = false;
};

bool readCopiesAsked(QSqlDatabase &database, qint64 write, QList<CopiesAsked> *asked, QString *error)
{
    QList<QVariantList> rows;
    if (!runKept(database,
                 QStringLiteral("SELECT no, tablo, anahtarsutun, sutun, degerler FROM %1 WHERE yazim = ? AND tur = ?"
                                " ORDER BY no")
                     .arg(kUndo),
                 {write, kCopies}, error, &rows))
        return false;
    for (const QVariantList &row : std::as_const(rows)) {
        const QVariantList keeper = decodeRow(row[4].toString());
        asked->append({row[0], row[1].toString(), row[2].toString(), row[3].toString(), keeper.value(0).toString(),
                       keeper.value(1).toString(), keeper.value(2).toString()});
    }
    return true;
}

// Every change a write's undo rows still hold, in the order written.
bool readNumbers(QSqlDatabase &database, qint64 write, NumbersOf *numbers, QString *error)
{
    QList<QVariantList> rows;
    if (!runKept(database,
                 QStringLiteral("SELECT tablo, anahtarsutun, sutun, degerler, no FROM %1 WHERE yazim = ? AND tur = ?"
                                " ORDER BY no")
                     .arg(kUndo),
                 {write, kNumbers}, error, &rows))
        return false;
    for (const QVariantList &row : std::as_const(rows))
        (*numbers)[{row[0].toString(), row[1].toString()}][row[2].toString()].add(row[4].toLongLong(),
                                                                                  row[3].toString());
    return true;
}

// The changes of a write, as each keeper asked needs them: read when first
// needed, on SQLite, where most take-backs hand down no copy at all.
using NumbersNeeded = std::function<const NumbersOf *(QString *error)>;

// Each keeper asked hands down its copies by the write's changes, from where
// it got to, over at most `rows` of its rows (all for 0); `last` then tells
// whether it has seen every row. One this program does not know has none.
bool handDownCopies(QSqlDatabase &database, qint64 write, QList<CopiesAsked> &asked, const NumbersNeeded &numbers,
                    TheirLinesRead &theirs, int rows, QString *error)
{
    for (CopiesAsked &ask : asked) {
        const auto keeper = copyKeepers().constFind(ask.keeper);
        if (keeper == copyKeepers().cend()) {
            ask.last = true;
            continue;
        }
        // The other writes by the mark of the copies they make.
        std::optional<QMultiHash<QString, qint64>> marks;
        const auto writesMarked = [&](const QString &mark, QString *why) -> std::optional<QList<qint64>> {
            if (!marks) {
                QList<QVariantList> rows;
                if (!runKept(database,
                             QStringLiteral("SELECT yazim, degerler FROM %1 WHERE tur = ? AND yazim <> ?").arg(kUndo),
                             {kCopies, write}, why, &rows))
                    return std::nullopt;
                marks.emplace();
                for (const QVariantList &row : std::as_const(rows)) {
                    const QVariantList asks = decodeRow(row[1].toString());
                    if (asks.value(0).toString() == ask.keeper && !asks.value(2).toString().isEmpty())
                        marks->insert(asks.value(2).toString(), row[0].toLongLong());
                }
            }
            return marks->values(mark);
        };
        std::optional<QString> unread;
        const auto handDown = [&](qint64 key, const QVariant &value, const QString &mark) {
            QString why;
            const NumbersOf *all = numbers(&why);
            TheirLines *lines = all ? readTheirLines(database, write, ask.table, ask.keyColumn, ask.column, theirs, &why)
                                    : nullptr;
            if (!lines) {
                unread = why;
                return value;
            }
            const ColumnChanges column = all->value({ask.table, ask.keyColumn}).value(ask.column);
            const auto mine = column.changes.constFind(key);
            if (mine == column.changes.cend())
                return value;
            // A copy made by a write whose undo line took the value before
            // this write's change of the key wrote it keeps its value.
            qsizetype change = mine->size() - 1;
            while (change >= 0 && !sameNumber(mine->at(change).second, value))
                --change;
            if (change < 0)
                return value;
            // It came right after: no third write wrote the key in between.
            const qint64 changed = column.rows.value(key).value(change);
            // The write that made the copy, where its lines tell.
            const std::optional<QList<qint64>> writers = writesMarked(mark, &why);
            if (!writers) {
                unread = why;
                return value;
            }
            bool itsLine = false;
            bool rightAfter = false;
            for (const qint64 no : lines->rowsOfKey.value(key))
                if (writers->contains(lines->writeOf.value(no))) {
                    itsLine = true;
                    rightAfter = rightAfter || (no > changed && !writtenBetween(*lines, key, changed, no));
                }
            if (itsLine)
                return rightAfter ? takenBack(value, *mine) : value;
            // Otherwise by the lines that took the value.
            bool read = false;
            bool after = false;
            for (const qint64 no : lines->rowsOfKey.value(key))
                for (const QPair<QVariant, QVariant> &their : lines->rows.value(no).value(key))
                    if (sameNumber(their.first, value)) {
                        read = true;
                        after = after || (no > changed && !writtenBetween(*lines, key, changed, no));
                    }
            return read && !after ? value : takenBack(value, *mine);
        };
        const std::optional<LongWrite::CopiesHanded> handed =
            keeper.value()({database, ask.column, ask.place, rows, handDown}, error);
        if (!handed)
            return false;
        if (unread) {
            *error = *unread;
            return false;
        }
        ask.place = handed->place;
        ask.last = handed->last;
    }
    return true;
}

bool allHanded(const QList<CopiesAsked> &asked)
{
    return std::all_of(asked.cbegin(), asked.cend(), [](const CopiesAsked &ask) { return ask.last; });
}

// Where each keeper got to, for the take-back's next step (or another
// till's, should this program end first).
bool keepPlaces(QSqlDatabase &database, const QList<CopiesAsked> &asked, QString *error)
{
    for (const CopiesAsked &ask : asked)
        if (!runKept(database, QStringLiteral("UPDATE %1 SET degerler = ? WHERE no = ?").arg(kUndo),
                     {encodeRow({ask.keeper, ask.place, ask.mark}), ask.no}, error))
            return false;
    return true;
}

// Puts back the values of one undo row "D", newest change first: a value is
// put back only where the write's value still stands, so a change made since
// by someone else stays.
bool undoNumbers(QSqlDatabase &database, qint64 write, const QString &table, const QString &keyColumn,
                 const QString &column, const QVariantList &undoRow, TheirLinesRead &read, QString *failure,
                 PutBack *putBack)
{
    const QString packed = undoRow[5].toString();
    const qint64 undoRowNo = undoRow[0].toLongLong();
    Changes changes;
    readChanges(packed, &changes);
    // SQLite holds its write lock: the other writes' rows stay as read.
    TheirLines &theirs = read[table + QLatin1Char('.') + keyColumn + QLatin1Char('.') + column];
    if (!theirs.read(database, write, table, keyColumn, column, failure))
        return false;
    const RowsOf undoRows = rowsOf(changes, undoRowNo);
    const PutBackValues values = putBackValues(theirs, changes, undoRows);
    // Each key's value put back, where the value it was written last still
    // stands.
    QList<QVariantList> rows;
    for (auto key = values.cbegin(); key != values.cend(); ++key)
        rows.append({key.key(), key->first, key->second});
    const RowSource source = keyedNumbers(database, rows, 3);
    if (!runKept(database,
                 QStringLiteral("UPDATE %1 SET %3 = v.column2 FROM %4 WHERE %1.%2 = v.column1 AND %1.%3 = v.column3")
                     .arg(table, keyColumn, column, source.sql),
                 source.values, failure))
        return false;
    (*putBack)[table] += values.keys();
    return handDownBefore(database, theirs, changes, undoRows, failure);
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
                value = notices::byThisTill(value.toString());
        if (!plainName(table) || values.size() != columns.size()
            || std::any_of(columns.cbegin(), columns.cend(), [](const QString &name) { return !plainName(name); }))
            continue;
        execFixed(database, QStringLiteral("SAVEPOINT geriyekalan"));
        if (!insertRows(database, table, columns, {values}, &error))
            execFixed(database, QStringLiteral("ROLLBACK TO SAVEPOINT geriyekalan"));
        execFixed(database, QStringLiteral("RELEASE SAVEPOINT geriyekalan"));
    }
}

// A write's undo rows to take back (its values and the rows it added), in
// the order given: no, tur, tablo, anahtarsutun, sutun, degerler.
const QString kUndoRowsOf = QStringLiteral(
    "SELECT no, tur, tablo, anahtarsutun, sutun, degerler FROM %1 WHERE yazim = ? AND tur IN (?, ?) %2");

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
bool takeBackSome(QSqlDatabase &database, qint64 write, int undoRows, TheirLinesRead &theirs, bool *last,
                  PutBack *done, QString *error)
{
    const Dialect dialect = Dialect::of(database);
    QList<QVariantList> rows;
    if (!runKept(database, kUndoRowsOf.arg(kUndo, QStringLiteral("ORDER BY no DESC") + dialect.limit(undoRows)),
                 {write, kNumbers, kAdded}, error, &rows))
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
            if (!undoNumbers(database, write, table, keyColumn, column, row, theirs, error, done))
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


// Where another write wrote a key while the statement that put `done`
// back waited for its row (it is not put back by the lines read after it,
// `now`), that write's value is the key's: the statement either left it or
// put back this write's over the very same number.
bool writeAgain(QSqlDatabase &database, const QString &table, const QString &keyColumn, const QString &column,
                const PutBackValues &done, const ColumnChanges &mine, const TheirLines &theirs, QString *error)
{
    // Only the keys the others wrote: a big write beside none costs nothing
    // while it holds the rows.
    Changes written;
    for (const qint64 key : keysBothWrote(theirs, mine.changes))
        if (done.contains(key))
            written.insert(key, mine.changes.value(key));
    const PutBackValues now = putBackValues(theirs, written, mine.rows);
    QList<QVariantList> rows;
    for (auto key = written.cbegin(); key != written.cend(); ++key) {
        if (now.contains(key.key()))
            continue;
        const QList<qint64> others = theirs.rowsOfKey.value(key.key());
        const qint64 last = *std::max_element(others.cbegin(), others.cend());
        rows.append({key.key(), theirs.rows.value(last).value(key.key()).last().second});
    }
    if (rows.isEmpty())
        return true;
    const RowSource source = keyedNumbers(database, rows, 2);
    return runKept(database,
                   QStringLiteral("UPDATE %1 SET %3 = v.column2 FROM %4 WHERE %1.%2 = v.column1")
                       .arg(table, keyColumn, column, source.sql),
                   source.values, error);
}

// The table of a take-back's values for one table on the server, for the
// transaction.
QString putBackTableOf(const QString &table)
{
    return QStringLiteral("uzunyazim_geridonus_") + table;
}
// Rows of it sent in one statement.
constexpr int kPutBackRowsPerInsert = 10000;

// Puts back the number columns of a table on the server, in one statement
// that the transaction runs last. First, with no row of the table locked,
// the value each key takes back (where the write's last value still stands)
// goes into a table of the transaction; then one UPDATE joins it to the
// table in the order of the keys, as a sale locks them, and gives way to a
// sale that would wait for it in a circle. A sale waits for that UPDATE and
// the commit at most, which does not wait for the disk.
bool putBackTable(QSqlDatabase &database, const QString &table, const QString &keyColumn,
                  const QHash<QString, PutBackValues> &columns, PutBack *done, QString *error)
{
    const QStringList names = columns.keys();
    // Per key: the value put back and the last value written, per column.
    QHash<qint64, QVariantList> values;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const PutBackValues &column = columns[names[i]];
        for (auto key = column.cbegin(); key != column.cend(); ++key) {
            QVariantList &row = values[key.key()];
            if (row.isEmpty())
                row = QVariantList(1 + 2 * names.size());
            row[0] = key.key();
            row[1 + 2 * i] = key->first;
            row[2 + 2 * i] = key->second;
        }
    }
    QStringList columnDefinitions{QStringLiteral("anahtar BIGINT")};
    QStringList types{QStringLiteral("BIGINT")};
    QStringList sets;
    QStringList stands;
    for (qsizetype i = 0; i < names.size(); ++i) {
        columnDefinitions << QStringLiteral("geri%1 DOUBLE PRECISION, yazilan%1 DOUBLE PRECISION").arg(i);
        types << QStringLiteral("DOUBLE PRECISION") << QStringLiteral("DOUBLE PRECISION");
        sets << QStringLiteral("%1 = CASE WHEN %2.%1 = g.yazilan%3 THEN g.geri%3 ELSE %2.%1 END").arg(names[i], table).arg(i);
        stands << QStringLiteral("%1.%2 = g.yazilan%3").arg(table, names[i]).arg(i);
    }
    const QString putBack = putBackTableOf(table);
    if (!execFixed(database,
                   QStringLiteral("CREATE TEMPORARY TABLE %1 (%2) ON COMMIT DROP")
                       .arg(putBack, columnDefinitions.join(QStringLiteral(", "))),
                   error))
        return false;
    const QList<QVariantList> rows = values.values();
    for (qsizetype first = 0; first < rows.size(); first += kPutBackRowsPerInsert) {
        const RowSource source = rowSource(database, QStringLiteral("v"), types, rows.mid(first, kPutBackRowsPerInsert));
        if (!runKept(database, QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(putBack, source.sql),
                     source.values, error))
            return false;
    }
    const Dialect dialect = Dialect::of(database);
    if (!dialect.joinInKeyOrder(database, error) || !dialect.giveWayToSales(database, error)
        || !dialect.commitWithoutWaitingForDisk(database, error)
        || !execFixed(database,
                      QStringLiteral("UPDATE %1 SET %3 FROM %4 AS g WHERE %1.%2 = g.anahtar AND (%5)")
                          .arg(table, keyColumn, sets.join(QStringLiteral(", ")), putBack,
                               stands.join(QStringLiteral(" OR "))),
                      error))
        return false;
    (*done)[table] += values.keys();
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
// before the write. Everything but the products' values goes first (no sale
// waits for it); their values last, in one statement (putBackTable), so
// that their locks are held for that statement and the commit alone.
bool takeBackAtOnce(QSqlDatabase &database, qint64 write, bool cutOff, PutBack *done, QString *error)
{
    Transaction transaction(database, Begin::ForWriting);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    QList<QVariantList> rows;
    QList<CopiesAsked> asked;
    if (!runKept(database, kUndoRowsOf.arg(kUndo, QStringLiteral("ORDER BY no")), {write, kNumbers, kAdded}, error, &rows)
        || !readCopiesAsked(database, write, &asked, error))
        return false;
    NumbersOf numbers;
    for (const QVariantList &row : std::as_const(rows)) {
        if (!namesAreValid(row, error))
            return false;
        if (row[1] == kNumbers)
            numbers[{row[2].toString(), row[3].toString()}][row[4].toString()].add(row[0].toLongLong(),
                                                                                   row[5].toString());
    }
    // The copies made so far handed down while no row a sale takes is
    // locked, and while the rows this write added stand: their keeper
    // passes over them the faster.
    const NumbersNeeded all = [&numbers](QString *) { return &numbers; };
    TheirLinesRead before;
    if (!handDownCopies(database, write, asked, all, before, 0, error))
        return false;
    for (const QVariantList &row : std::as_const(rows)) {
        if (row[1] == kNumbers)
            continue;
        const QString table = row[2].toString();
        const QString keyColumn = row[3].toString();
        QSqlQuery remove(database);
        if (!db::exec(remove, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, keyColumn), {row[5]})) {
            *error = reason(remove);
            return false;
        }
    }
    if (!dropWrite(database, write, cutOff, error))
        return false;
    for (auto table = numbers.cbegin(); table != numbers.cend(); ++table) {
        const auto theirRows = [&](const QString &column, TheirLines *lines) {
            return lines->read(database, write, table.key().first, table.key().second, column, error);
        };
        QHash<QString, PutBackValues> putBack;
        for (auto column = table.value().cbegin(); column != table.value().cend(); ++column) {
            TheirLines theirs;
            if (!theirRows(column.key(), &theirs))
                return false;
            putBack.insert(column.key(), putBackValues(theirs, column->changes, column->rows));
        }
        if (!putBackTable(database, table.key().first, table.key().second, putBack, done, error))
            return false;
        for (auto column = table.value().cbegin(); column != table.value().cend(); ++column) {
            // Read again, the rows now held: another write that wrote a key
            // while the statement waited for its row keeps its value.
            TheirLines theirs;
            if (!theirRows(column.key(), &theirs)
                || !writeAgain(database, table.key().first, table.key().second, column.key(), putBack[column.key()],
                               *column, theirs, error)
                || !handDownBefore(database, theirs, column->changes, column->rows, error))
                return false;
        }
    }
    // Last, as handDownBefore: it then sees the copies another write made
    // meanwhile, also while this one waited for its rows.
    TheirLinesRead after;
    return handDownCopies(database, write, asked, all, after, 0, error) && transaction.commit(error);
}

// Take-backs go one at a time over the database: each hands what it puts
// back to the undo rows of the other writes and to the copies kept of their
// values, and must read those as the one before it left them.
bool takeTurn(const QSqlDatabase &database, WriteOwner &turn, QString *error)
{
    const QDeadlineTimer deadline(kTurnWait);
    while (!turn.take()) {
        // A connection that is gone answers nothing: told by the caller.
        if (connectionLost(database))
            return false;
        // The program's end waits for no other till: a running one takes
        // the write back.
        if (LockPacer::stopAsked()) {
            *error = QStringLiteral("Program kapanıyor; geri almayı açık bir kasa yapacak.");
            return false;
        }
        if (deadline.hasExpired()) {
            *error = QStringLiteral("Önceki geri alma bitmedi; bu geri alma sonra yeniden denenecek.");
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

}  // namespace

bool registerCopyKeeper(const QString &name, LongWrite::CopyKeeper keeper)
{
    copyKeepers().insert(name, std::move(keeper));
    return true;
}

bool takeBackWrite(QSqlDatabase &database, qint64 write, bool cutOff, LockPacer &pacer, QString *error,
                   const std::function<void(const PutBack &)> &putBack)
{
    WriteOwner turn(database, WriteOwner::Of::TakeBack, 0);
    if (!takeTurn(database, turn, error))
        return false;
    if (Dialect::of(database).isServer()) {
        // Tried again after giving way to a sale.
        PutBack done;
        bool taken = false;
        for (int attempt = 0; attempt < kAttemptsAtOnce && !taken; ++attempt) {
            done.clear();
            taken = takeBackAtOnce(database, write, cutOff, &done, error);
        }
        if (taken && putBack)
            putBack(done);
        return taken;
    }
    // Copies kept elsewhere are handed down a step's worth of rows in each
    // step, by the changes the write's undo rows held when first needed: a
    // copy made after a value was put back holds that value.
    QList<CopiesAsked> asked;
    if (!readCopiesAsked(database, write, &asked, error))
        return false;
    std::optional<NumbersOf> numbers;
    const NumbersNeeded needed = [&](QString *why) -> const NumbersOf * {
        if (!numbers) {
            NumbersOf read;
            if (!readNumbers(database, write, &read, why))
                return nullptr;
            numbers = std::move(read);
        }
        return &*numbers;
    };
    TheirLinesRead theirs;
    for (;;) {
        PutBack done;
        bool last = false;
        QList<CopiesAsked> handed;
        const bool taken = pacer.inStep(
            database,
            [&](QString *why) {
                handed = asked;
                if (!handDownCopies(database, write, handed, needed, theirs, kCopiesPerStep, why))
                    return false;
                // Every copy made so far is handed down before a value is
                // put back: a take-back cut off midway and taken up again
                // knows only the values not yet put back.
                if (!allHanded(handed))
                    return keepPlaces(database, handed, why);
                if (!takeBackSome(database, write, kUndoRowsPerStep, theirs, &last, &done, why))
                    return false;
                return last ? dropWrite(database, write, cutOff, why) : keepPlaces(database, handed, why);
            },
            error, &last);
        if (!taken)
            return false;
        asked = handed;
        if (putBack)
            putBack(done);
        if (last)
            return true;
    }
}

namespace {

// Of a finished write's undo rows, the values it wrote ("D") and the marks
// of its copies ("C"): the others tell nothing to the take-back of another
// write (putBackValues, handDownCopies).
void keepValuesOnly(QSqlDatabase &database, qint64 write)
{
    QString error;
    runKept(database, QStringLiteral("DELETE FROM %1 WHERE yazim = ? AND tur NOT IN (?, ?)").arg(kUndo),
            {write, kNumbers, kCopies}, &error);
}

}  // namespace

void removeUndoRows(QSqlDatabase &database, qint64 write, LockPacer &pacer)
{
    // While another write is unfinished, the values this write wrote tell
    // its take-back which of them stand as this write's; they stay until a
    // running till's round finds none unfinished.
    if (LongWrite::anyUnfinished(database)) {
        keepValuesOnly(database, write);
        return;
    }
    QSqlQuery cleanup(database);
    for (;;) {
        QElapsedTimer held;
        held.start();
        if (!db::exec(cleanup,
                      QStringLiteral("DELETE FROM %1 WHERE no IN (SELECT no FROM %1 WHERE yazim = ?%2) AND %3")
                          .arg(kUndo, Dialect::of(database).limit(kCleanupRows), kNoWriteUnfinished),
                      {write})
            || cleanup.numRowsAffected() < kCleanupRows)
            return;
        pacer.stepEnded(held.elapsed());
    }
}

}  // namespace db::undo
