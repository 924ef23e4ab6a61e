#include "core/db/longwritetakeback.h"

#include "core/db/database.h"
#include "core/db/longwrite.h"
#include "core/db/longwriteundo.h"
#include "core/db/writejournal.h"
#include "core/db/writenotices.h"
#include "core/db/writeowner.h"
#include "core/db/writestamp.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>

// A take-back asks the stamps (core/db/writestamp.h). Each step of a write
// kept, per key, the value and stamp it replaced and the stamp it left. A key
// is put back only where its stamp is still the one the write left last: any
// other write since raised it, and its value stands, also where it is the
// very same number. What is put back is what the write replaced, followed
// through every write taken back before (the values they kept, as rows "G",
// tell what their stamps stand for), with the stamp it had: a write taken back
// leaves the key as if it had never written it. The same journal mends the
// copies another write made of a value it replaced (the history's price
// before): where that value is one a write taken back wrote.
namespace db::undo {

namespace {

// Undo rows taken back in one step on SQLite (a step of a write leaves one
// for each number column it set), rows it added removed in one step, and
// undo rows removed in one batch after a finished write.
constexpr int kUndoRowsPerStep = 2;
constexpr int kAddedRowsPerStep = LockPacer::kRowsPerStep;
constexpr int kCleanupRows = 10;
// Tries of a take-back at once on the server (it gives way to sales).
constexpr int kAttemptsAtOnce = 3;
// How long a take-back waits for the one running before it.
constexpr std::chrono::seconds kTurnWait{30};
// Writes a stamp is followed through at most: more only in a broken journal.
constexpr int kLongestChain = 100000;

// A number column of a table.
struct Column {
    QString table;
    QString keyColumn;
    QString column;
    bool operator<(const Column &other) const
    {
        return std::tie(table, keyColumn, column) < std::tie(other.table, other.keyColumn, other.column);
    }
};

// An undo row "D" (or "G") read: its number, the write, the stamp it left
// and its changes.
struct NumbersRow {
    qint64 no;
    qint64 write;
    QVariant stamp;
    Changes changes;
};

// What each stamp left by a write taken back (or being taken back) stands
// for, by key: the value and stamp its write replaced.
class Replaced {
public:
    void add(const NumbersRow &row)
    {
        if (row.stamp.isNull())
            return;
        const qint64 stamp = row.stamp.toLongLong();
        for (auto change = row.changes.cbegin(); change != row.changes.cend(); ++change)
            m_before.insert({change.key(), stamp}, {change->before, change->beforeStamp});
    }
    bool contains(qint64 key, const QVariant &stamp) const
    {
        return !stamp.isNull() && m_before.contains({key, stamp.toLongLong()});
    }
    // The value and stamp the key takes back from a stamp a write taken
    // back left: what it replaced, followed through the writes taken back.
    QPair<QVariant, QVariant> resolve(qint64 key, QVariant value, QVariant stamp) const
    {
        for (int step = 0; step < kLongestChain && contains(key, stamp); ++step)
            std::tie(value, stamp) = m_before.value({key, stamp.toLongLong()});
        return {value, stamp};
    }

private:
    QHash<QPair<qint64, qint64>, QPair<QVariant, QVariant>> m_before;
};

// The journal of one column as a take-back reads it: the write's own
// changes, by undo row, and what every stamp of a write taken back (its own
// included) stands for.
struct ColumnJournal {
    QList<NumbersRow> own;  // in the order written
    Replaced replaced;
    // Per key, the undo row of the write's last change of it.
    QHash<qint64, qint64> lastRowOf;
};

// Table and column names are read from the journal, which the program
// wrote; anything else is refused before it reaches SQL.
bool plainColumn(const Column &column, QString *error)
{
    if (plainName(column.table) && plainName(column.keyColumn) && plainName(column.column))
        return true;
    *error = QStringLiteral("geri alma kaydında geçersiz ad: %1").arg(column.table);
    return false;
}

// The undo rows "D" and "G" of every write, or of one write (`write`, not
// 0), by column. `keys`, when given, keeps only their changes.
bool readNumbers(QSqlDatabase &database, const QString &kinds, qint64 write, std::map<Column, QList<NumbersRow>> *rows,
                 QString *error)
{
    QList<QVariantList> read;
    if (!runKept(database,
                 QStringLiteral("SELECT no, yazim, tablo, anahtarsutun, sutun, damga, degerler FROM %1 WHERE tur IN (%2)%3"
                                " ORDER BY no")
                     .arg(kUndo, kinds, write ? QStringLiteral(" AND yazim = ?") : QString()),
                 write ? QVariantList{write} : QVariantList{}, error, &read))
        return false;
    for (const QVariantList &row : std::as_const(read)) {
        const Column column{row[2].toString(), row[3].toString(), row[4].toString()};
        if (!plainColumn(column, error))
            return false;
        NumbersRow numbers{row[0].toLongLong(), row[1].toLongLong(), row[5].isNull() ? QVariant() : row[5].toLongLong(), {}};
        readChanges(row[6].toString(), &numbers.changes);
        (*rows)[column].append(std::move(numbers));
    }
    return true;
}

QString quoted(const QStringList &kinds)
{
    QStringList quotedKinds;
    for (const QString &kind : kinds)
        quotedKinds << QLatin1Char('\'') + kind + QLatin1Char('\'');
    return quotedKinds.join(QStringLiteral(", "));
}

// The write's changes not yet put back, with what the stamps of the writes
// taken back (its own ones put back already included) stand for.
bool readJournal(QSqlDatabase &database, qint64 write, std::map<Column, ColumnJournal> *journal, QString *error)
{
    std::map<Column, QList<NumbersRow>> own;
    std::map<Column, QList<NumbersRow>> takenBack;
    if (!readNumbers(database, quoted({kNumbers}), write, &own, error)
        || (!own.empty() && !readNumbers(database, quoted({kTakenBack}), 0, &takenBack, error)))
        return false;
    for (auto &[column, rows] : own) {
        ColumnJournal &lines = (*journal)[column];
        for (const NumbersRow &row : std::as_const(rows)) {
            lines.replaced.add(row);
            for (auto change = row.changes.cbegin(); change != row.changes.cend(); ++change)
                lines.lastRowOf.insert(change.key(), row.no);
        }
        lines.own = std::move(rows);
        for (const NumbersRow &row : takenBack[column])
            lines.replaced.add(row);
    }
    return true;
}

// What a take-back puts back of a key: where the column's stamp is still
// `expected`, the value and stamp.
struct PutBackValue {
    qint64 key;
    QVariant expected;
    QVariant value;
    QVariant stamp;
};

// The keys of the undo rows whose last change the write made there, each
// with what it puts back.
QList<PutBackValue> putBackValues(const ColumnJournal &journal, const QList<NumbersRow> &rows)
{
    QList<PutBackValue> values;
    for (const NumbersRow &row : rows)
        for (auto change = row.changes.cbegin(); change != row.changes.cend(); ++change) {
            if (journal.lastRowOf.value(change.key()) != row.no)
                continue;
            const auto [value, stamp] = journal.replaced.resolve(change.key(), change->written, row.stamp);
            values.append({change.key(), row.stamp, value, stamp});
        }
    return values;
}

// The undo rows "D" of the write given, now put back: kept as "G" while
// another write is unfinished, to tell what its stamps stand for.
bool markTakenBack(QSqlDatabase &database, const QVariantList &numbers, QString *error)
{
    return numbers.isEmpty()
           || runKept(database, QStringLiteral("UPDATE %1 SET tur = ? WHERE no IN (%2)").arg(kUndo, marks(numbers.size())),
                      QVariantList{kTakenBack} + numbers, error);
}

QHash<QString, LongWrite::CopyKeeper> &copyKeepers()
{
    static QHash<QString, LongWrite::CopyKeeper> keepers;
    return keepers;
}

// Mends the copies other writes made of values a write taken back wrote:
// each change of another write, kept in its undo rows, whose stamp before
// is one a write taken back left, has its copy made the value that write
// put back in its place (followed through every write taken back). Its
// copies are told by the undo row "C" of its step: same column, same stamp.
bool mendCopies(QSqlDatabase &database, qint64 write, QString *error)
{
    std::map<Column, QList<NumbersRow>> takenBack;
    if (!readNumbers(database, quoted({kTakenBack}), 0, &takenBack, error))
        return false;
    std::map<Column, QSet<qint64>> keysOf;
    for (const auto &[column, rows] : takenBack)
        for (const NumbersRow &row : rows)
            if (row.write == write)
                for (auto change = row.changes.cbegin(); change != row.changes.cend(); ++change)
                    keysOf[column].insert(change.key());
    if (keysOf.empty())
        return true;
    std::map<Column, QList<NumbersRow>> others;
    QList<QVariantList> copies;
    if (!readNumbers(database, quoted({kNumbers}), 0, &others, error)
        || !runKept(database,
                    QStringLiteral("SELECT yazim, tablo, anahtarsutun, sutun, damga, degerler FROM %1 WHERE tur = ?").arg(kUndo),
                    {kCopies}, error, &copies))
        return false;
    // The copies of each step: by write, column and stamp.
    std::map<std::tuple<qint64, Column, qint64>, CopiesMade> copiesOf;
    for (const QVariantList &row : std::as_const(copies))
        copiesOf[{row[0].toLongLong(), {row[1].toString(), row[2].toString(), row[3].toString()}, row[4].toLongLong()}] =
            readCopies(row[5].toString());
    for (const auto &[column, keys] : keysOf) {
        Replaced replaced;
        for (const NumbersRow &row : takenBack[column])
            replaced.add(row);
        QHash<QString, QList<LongWrite::CopyToMend>> toMend;
        for (const NumbersRow &row : others[column]) {
            const auto made = row.stamp.isNull() ? copiesOf.end()
                                                 : copiesOf.find({row.write, column, row.stamp.toLongLong()});
            if (made == copiesOf.end())
                continue;
            for (auto change = row.changes.cbegin(); change != row.changes.cend(); ++change)
                if (keys.contains(change.key()) && replaced.contains(change.key(), change->beforeStamp))
                    toMend[made->second.keeper].append(
                        {made->second.mark, made->second.after, change.key(),
                         replaced.resolve(change.key(), change->before, change->beforeStamp).first});
        }
        for (auto keeper = toMend.cbegin(); keeper != toMend.cend(); ++keeper) {
            const auto mend = copyKeepers().constFind(keeper.key());
            if (mend != copyKeepers().cend() && !mend.value()(database, column.column, keeper.value(), error))
                return false;
        }
    }
    return true;
}

// Appends the rows a write asked to leave when it is taken back cut off,
// saying why. One that cannot be written (its table changed since) is
// passed over: the take-back itself must end.
void appendLeftRows(QSqlDatabase &database, qint64 write, notices::Cause cause)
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
                value = notices::byThisTill(value.toString(), cause);
        if (!plainName(table) || values.size() != columns.size()
            || std::any_of(columns.cbegin(), columns.cend(), [](const QString &name) { return !plainName(name); }))
            continue;
        execFixed(database, QStringLiteral("SAVEPOINT geriyekalan"));
        if (!insertRows(database, table, columns, {values}, &error))
            execFixed(database, QStringLiteral("ROLLBACK TO SAVEPOINT geriyekalan"));
        execFixed(database, QStringLiteral("RELEASE SAVEPOINT geriyekalan"));
    }
}

// The rows a write added (its undo rows "E"), a step's worth at most
// (`rows`; 0: all): false with *error when a statement failed; *none tells
// that none was left.
bool removeAdded(QSqlDatabase &database, qint64 write, int rows, bool *none, QString *error)
{
    const Dialect dialect = Dialect::of(database);
    QList<QVariantList> added;
    if (!runKept(database, QStringLiteral("SELECT no, tablo, anahtarsutun, degerler FROM %1 WHERE yazim = ? AND tur = ?"
                                          " ORDER BY no DESC")
                               .arg(kUndo),
                 {write, kAdded}, error, &added))
        return false;
    *none = added.isEmpty();
    for (const QVariantList &row : std::as_const(added)) {
        const QString table = row[1].toString();
        const QString markColumn = row[2].toString();
        if (!plainName(table) || !plainName(markColumn)) {
            *error = QStringLiteral("geri alma kaydında geçersiz ad: %1").arg(table);
            return false;
        }
        QSqlQuery remove(database);
        const bool some = rows > 0;
        if (!db::exec(remove,
                      some ? QStringLiteral("DELETE FROM %1 WHERE %3 IN (SELECT %3 FROM %1 WHERE %2 = ?%4)")
                                 .arg(table, markColumn, dialect.insertionOrder(), dialect.limit(rows))
                           : QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, markColumn),
                      {row[3]})) {
            *error = reason(remove);
            return false;
        }
        // The undo row stays until none of its rows is left.
        if (some && remove.numRowsAffected() >= rows)
            return true;
        if (!runKept(database, QStringLiteral("DELETE FROM %1 WHERE no = ?").arg(kUndo), {row[0]}, error))
            return false;
    }
    return true;
}

// The rows a write cut off asked to leave appended, and its undo rows that
// tell nothing more removed: a take-back run again leaves them once.
bool leaveRows(QSqlDatabase &database, qint64 write, const CutOff &cutOff, QString *error)
{
    if (cutOff)
        appendLeftRows(database, write, *cutOff);
    return runKept(database, QStringLiteral("DELETE FROM %1 WHERE yazim = ? AND tur IN (?, ?)").arg(kUndo),
                   {write, kLeft, kCopies}, error);
}

// The end of a take-back, its values put back: the copies other writes made
// of its values mended, its journal row removed. Its values stay as rows
// "G" while another write is unfinished; once none is, those of every write
// taken back go (those of finished writes at a running till's next round).
bool endWrite(QSqlDatabase &database, qint64 write, QString *error)
{
    return mendCopies(database, write, error)
           && runKept(database, QStringLiteral("DELETE FROM %1 WHERE yazim = ? AND tur <> ?").arg(kUndo),
                      {write, kTakenBack}, error)
           && runKept(database, QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(kJournal), {write}, error)
           && runKept(database, QStringLiteral("DELETE FROM %1 WHERE tur = ? AND %2").arg(kUndo, kNoWriteUnfinished),
                      {kTakenBack}, error);
}

// Puts back, on SQLite, the values of a column of a table where each key's
// stamp is still the one expected, with their stamps and the row stamp of
// the statement.
bool putBackHere(QSqlDatabase &database, const Column &column, const QList<PutBackValue> &values, QString *error)
{
    if (values.isEmpty())
        return true;
    const std::optional<Bound> own = stamp::own(database, error);
    if (!own)
        return false;
    QList<QVariantList> rows;
    rows.reserve(values.size());
    for (const PutBackValue &value : values)
        rows.append({value.key, value.expected, value.value, value.stamp});
    const RowSource source = numberRows(database, rows, {kWhole, kWhole, kReal, kWhole});
    const QString stampColumn = stamp::of(column.column);
    return runKept(database,
                   QStringLiteral("UPDATE %1 SET %3 = v.column3, %4 = v.column4, %5 = %6 FROM %7"
                                  " WHERE %1.%2 = v.column1 AND %1.%4 = v.column2")
                       .arg(column.table, column.keyColumn, column.column, stampColumn, stamp::kRow, own->sql, source.sql),
                   own->values + source.values, error);
}

// The table of a take-back's values for one table on the server, for the
// transaction.
QString putBackTableOf(const QString &table)
{
    return QStringLiteral("uzunyazim_geridonus_") + table;
}
// Rows of it sent in one statement.
constexpr int kPutBackRowsPerInsert = 10000;

// Rows a take-back on the server looks up one by one through the table's
// key; more, and the table is read whole first.
constexpr int kRowsLookedUp = LockPacer::kRowsPerStep;

// For a join that writes many rows of the table: the table read whole and
// sorted by its key before the first row is written, rather than walked
// through its key's index between the writes, so that each row stays locked
// for its write and the commit alone. The sorts come before any lock.
bool readWholeBeforeLocking(QSqlDatabase &database, QString *error)
{
    return execFixed(database, QStringLiteral("SET LOCAL enable_indexscan = off"), error)
           && execFixed(database, QStringLiteral("SET LOCAL enable_bitmapscan = off"), error);
}

// Puts back the number columns of a table on the server, in one statement
// that the transaction runs last. First, with no row of the table locked,
// what each key takes back goes into a table of the transaction; then one
// UPDATE joins it to the table in the order of the keys, as a sale locks
// them, and gives way to a sale that would wait for it in a circle. The
// server looks at a row's stamp again once it holds the row: a write that
// came while the statement waited for it stands. A sale waits for that
// UPDATE and the commit at most, which does not wait for the disk.
bool putBackTable(QSqlDatabase &database, const QString &table, const QString &keyColumn,
                  const std::map<QString, QList<PutBackValue>> &columns, qint64 rowStamp, PutBack *done, QString *error)
{
    QStringList names;
    for (const auto &[name, values] : columns)
        names << name;
    // Per key: per column the stamp expected, the value and the stamp put back.
    QHash<qint64, QVariantList> values;
    for (qsizetype i = 0; i < names.size(); ++i)
        for (const PutBackValue &value : columns.at(names[i])) {
            QVariantList &row = values[value.key];
            if (row.isEmpty())
                row = QVariantList(1 + 3 * names.size());
            row[0] = value.key;
            row[1 + 3 * i] = value.expected;
            row[2 + 3 * i] = value.value;
            row[3 + 3 * i] = value.stamp;
        }
    if (values.isEmpty())
        return true;
    QStringList columnDefinitions{QStringLiteral("anahtar BIGINT")};
    QStringList types{kWhole};
    QStringList sets;
    QStringList stands;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString stampColumn = stamp::of(names[i]);
        columnDefinitions << QStringLiteral("bekle%1 BIGINT, geri%1 DOUBLE PRECISION, damga%1 BIGINT").arg(i);
        types << kWhole << kReal << kWhole;
        // One column needs no choice: the rows joined are those whose stamp stands.
        if (names.size() == 1)
            sets << QStringLiteral("%1 = g.geri%2").arg(names[i]).arg(i) << QStringLiteral("%1 = g.damga%2").arg(stampColumn).arg(i);
        else
            sets << QStringLiteral("%1 = CASE WHEN %2.%3 = g.bekle%4 THEN g.geri%4 ELSE %2.%1 END").arg(names[i], table, stampColumn).arg(i)
                 << QStringLiteral("%1 = CASE WHEN %2.%1 = g.bekle%3 THEN g.damga%3 ELSE %2.%1 END").arg(stampColumn, table).arg(i);
        stands << QStringLiteral("%1.%2 = g.bekle%3").arg(table, stampColumn).arg(i);
    }
    const QString putBack = putBackTableOf(table);
    if (!execFixed(database,
                   QStringLiteral("CREATE TEMPORARY TABLE %1 (%2) ON COMMIT DROP")
                       .arg(putBack, columnDefinitions.join(QStringLiteral(", "))),
                   error))
        return false;
    const QList<QVariantList> rows = values.values();
    for (qsizetype first = 0; first < rows.size(); first += kPutBackRowsPerInsert) {
        const RowSource source = numberRows(database, rows.mid(first, kPutBackRowsPerInsert), types);
        if (!runKept(database, QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(putBack, source.sql), source.values,
                     error))
            return false;
    }
    const Dialect dialect = Dialect::of(database);
    QSqlQuery update(database);
    if (!dialect.joinInKeyOrder(database, error) || !dialect.giveWayToSales(database, error)
        || !dialect.commitWithoutWaitingForDisk(database, error)
        || (values.size() > kRowsLookedUp && !readWholeBeforeLocking(database, error))
        || !db::exec(update,
                     QStringLiteral("UPDATE %1 SET %3, %6 = ? FROM %4 AS g WHERE %1.%2 = g.anahtar AND (%5)")
                         .arg(table, keyColumn, sets.join(QStringLiteral(", ")), putBack, stands.join(QStringLiteral(" OR ")),
                              stamp::kRow),
                     {rowStamp}, error))
        return false;
    (*done)[table] += values.keys();
    return true;
}

// Takes back what is left of a write's values on the server, in one
// transaction: the other tills read the rows as they stood until it
// commits, then as they were before the write. Everything but the products'
// values goes first (no sale waits for it); their values last, in one
// statement per table (putBackTable), so that their locks are held for that
// statement and the commit alone.
bool putBackAtOnce(QSqlDatabase &database, qint64 write, const CutOff &cutOff, PutBack *done, QString *error)
{
    Transaction transaction(database, Begin::ForWriting);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    std::map<Column, ColumnJournal> journal;
    bool none = false;
    // The row stamp of every value put back, its own.
    const std::optional<Bound> own = stamp::own(database, error);
    if (!own)
        return false;
    QList<QVariantList> stamp;
    if (!readJournal(database, write, &journal, error) || !removeAdded(database, write, 0, &none, error)
        || !leaveRows(database, write, cutOff, error)
        || !runKept(database, QStringLiteral("SELECT %1").arg(own->sql), own->values, error, &stamp))
        return false;
    // The put-back values by table and key column, by column.
    std::map<QPair<QString, QString>, std::map<QString, QList<PutBackValue>>> tables;
    QVariantList numbers;
    for (const auto &[column, lines] : journal) {
        tables[{column.table, column.keyColumn}][column.column] += putBackValues(lines, lines.own);
        for (const NumbersRow &row : lines.own)
            numbers << row.no;
    }
    if (!markTakenBack(database, numbers, error))
        return false;
    for (const auto &[table, columns] : tables)
        if (!putBackTable(database, table.first, table.second, columns, stamp.value(0).value(0).toLongLong(), done, error))
            return false;
    return transaction.commit(error);
}

// On SQLite, a step's worth: the rows the write added, a step's worth, or
// else its newest undo rows "D" left put back; *last when none of either
// was left. The journal is read once: no other take-back
// runs meanwhile (takeTurn), and only a take-back changes what it holds.
bool putBackSome(QSqlDatabase &database, qint64 write, const std::map<Column, ColumnJournal> &journal,
                 const std::vector<std::pair<qint64, Column>> &left, size_t *taken, bool *last, PutBack *done,
                 QString *error)
{
    // The rows it added go first: nothing else of it is seen meanwhile.
    bool noneAdded = false;
    if (!removeAdded(database, write, kAddedRowsPerStep, &noneAdded, error))
        return false;
    *last = noneAdded && left.empty();
    if (!noneAdded || left.empty())
        return true;
    QVariantList numbers;
    for (*taken = 0; *taken < size_t(kUndoRowsPerStep) && *taken < left.size(); ++*taken) {
        const auto &[no, column] = left[left.size() - 1 - *taken];
        const ColumnJournal &lines = journal.at(column);
        const auto row = std::find_if(lines.own.cbegin(), lines.own.cend(), [no = no](const NumbersRow &r) { return r.no == no; });
        const QList<PutBackValue> values = putBackValues(lines, {*row});
        if (!putBackHere(database, column, values, error))
            return false;
        for (const PutBackValue &value : values)
            (*done)[column.table].append(value.key);
        numbers << no;
    }
    return markTakenBack(database, numbers, error);
}

// Take-backs go one at a time over the database: each reads what the ones
// before it put back, and mends the copies by it.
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

bool takeBackWrite(QSqlDatabase &database, qint64 write, const CutOff &cutOff, LockPacer &pacer, QString *error,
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
            taken = putBackAtOnce(database, write, cutOff, &done, error);
        }
        if (!taken)
            return false;
        if (putBack)
            putBack(done);
        // The values are back: a failure to end is for a running till.
        Transaction transaction(database, Begin::ForWriting);
        QString unended;
        if (!transaction.isActive() || !endWrite(database, write, &unended) || !transaction.commit(&unended))
            qWarning("Geri alınan yazım kapatılamadı: %s", qPrintable(unended));
        return true;
    }
    std::map<Column, ColumnJournal> journal;
    if (!readJournal(database, write, &journal, error))
        return false;
    // The undo rows left, oldest first: taken from the end.
    std::vector<std::pair<qint64, Column>> left;
    for (const auto &[column, lines] : journal)
        for (const NumbersRow &row : lines.own)
            left.push_back({row.no, column});
    std::sort(left.begin(), left.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (;;) {
        PutBack done;
        bool last = false;
        // Taken off the list read once only when the step commits.
        size_t taken = 0;
        const bool stepped = pacer.inStep(
            database,
            [&](QString *why) {
                return putBackSome(database, write, journal, left, &taken, &last, &done, why)
                       && (!last || (leaveRows(database, write, cutOff, why) && endWrite(database, write, why)));
            },
            error, &last);
        if (!stepped)
            return false;
        left.resize(left.size() - taken);
        if (putBack)
            putBack(done);
        if (last)
            return true;
    }
}

namespace {

// Whether a long write is unfinished.
bool anyUnfinished(QSqlDatabase &database)
{
    QList<QVariantList> rows;
    QString error;
    return !runKept(database, QStringLiteral("SELECT id FROM %1%2").arg(kJournal, Dialect::of(database).limit(1)), {},
                    &error, &rows)
           || !rows.isEmpty();
}

// Of a finished write's undo rows, the values it wrote ("D") and the copies
// it made ("C"): the others tell nothing to the take-back of another write.
void keepValuesOnly(QSqlDatabase &database, qint64 write)
{
    QString error;
    runKept(database, QStringLiteral("DELETE FROM %1 WHERE yazim = ? AND tur NOT IN (?, ?)").arg(kUndo),
            {write, kNumbers, kCopies}, &error);
}

}  // namespace

void removeUndoRows(QSqlDatabase &database, qint64 write, LockPacer &pacer)
{
    // While another write is unfinished, the values this write replaced tell
    // its take-back which copies this write made of them.
    if (anyUnfinished(database)) {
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
