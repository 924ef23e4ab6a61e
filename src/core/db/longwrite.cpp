#include "core/db/longwrite.h"

#include "core/db/database.h"
#include "core/db/enginehandles.h"
#include "core/db/statements.h"
#include "core/db/writebatch.h"
#include "core/db/writejournal.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace db {

namespace {

const QString kJournal = QStringLiteral("uzunyazim");
const QString kUndo = QStringLiteral("uzunyazimgeri");
const QStringList kUndoColumns{QStringLiteral("yazim"),        QStringLiteral("tur"),   QStringLiteral("tablo"),
                               QStringLiteral("anahtarsutun"), QStringLiteral("sutun"), QStringLiteral("degerler")};
const QString kNumbers = QStringLiteral("D");
const QString kAdded = QStringLiteral("E");
const QString kLeft = QStringLiteral("K");
const QString kNotices = QStringLiteral("uzunyazimbildirim");
// Undo rows taken back in one step (a step of a write leaves one for each
// number column it set), rows it added removed in one step, and undo rows
// removed in one batch after a finished write (each holds a step's values).
constexpr int kUndoRowsPerStep = 2;
constexpr int kAddedRowsPerStep = LongWrite::kRowsPerStep;
constexpr int kCleanupRows = 10;

bool isServer(const QSqlDatabase &database)
{
    return engineOf(database) == Engine::Postgres;
}

// Table and column names are the program's own or read from the journal,
// which the program wrote; anything else is refused before it reaches SQL.
bool plainName(const QString &name)
{
    static const QRegularExpression word(QStringLiteral("^\\w+$"), QRegularExpression::UseUnicodePropertiesOption);
    return word.match(name).hasMatch();
}

QString marks(qsizetype count)
{
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}

// Rows of a key and numbers each, as the table `v` (column1, column2…).
RowSource keyedNumbers(const QSqlDatabase &database, const QList<QVariantList> &rows, int columns)
{
    return rowSource(database, QStringLiteral("v"),
                     QStringList{QStringLiteral("BIGINT")} + QStringList(columns - 1, QStringLiteral("DOUBLE PRECISION")),
                     rows);
}

QString reason(const QSqlQuery &query)
{
    const QString text = query.lastError().text().trimmed();
    return text.isEmpty() ? QStringLiteral("veritabanı hatası") : text;
}

// A statement kept prepared: the steps of a write run the same few texts.
bool runKept(const QSqlDatabase &database, const QString &sql, const QVariantList &values, QString *error,
         QList<QVariantList> *rows = nullptr)
{
    Statement statement(database, sql);
    if (!statement.exec(values)) {
        *error = reason(statement.query());
        return false;
    }
    // The driver builds the record anew at each call: read its width once.
    const int columns = rows ? statement.query().record().count() : 0;
    while (rows && statement.query().next()) {
        QVariantList row;
        row.reserve(columns);
        for (int column = 0; column < columns; ++column)
            row.append(statement.query().value(column));
        rows->append(row);
    }
    return true;
}

// A number as text that reads back to the same double (its shortest such
// text); empty for none.
QString exactText(const QVariant &value)
{
    return value.isNull() ? QString() : QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
}

QVariant exactValue(QStringView text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? QVariant(value) : QVariant();
}

// The statement that sets the column of the rows with those keys to the
// values on the server: it locks the rows in the order of their keys (a
// sale that locks products in that order too never deadlocks with the
// step), writes them and gives each one's value before; a row another till
// changed meanwhile gives its newest value.
Bound setOnServer(const QSqlDatabase &database, const QString &table, const QString &keyColumn, const QString &column,
                  const QList<qint64> &keys, const QHash<qint64, double> &values)
{
    QList<QVariantList> newValues;
    newValues.reserve(keys.size());
    for (qint64 key : keys)
        newValues.append({key, values.value(key)});
    const RowSource source = keyedNumbers(database, newValues, 2);
    return {QStringLiteral("WITH old AS (SELECT %3.%1 AS k, %3.%2 AS n, v.column2 AS m FROM %3 JOIN %4"
                           " ON %3.%1 = v.column1 ORDER BY %3.%1 FOR UPDATE OF %3)"
                           " UPDATE %3 SET %2 = old.m FROM old WHERE %3.%1 = old.k RETURNING old.k, old.n")
                .arg(keyColumn, column, table, source.sql),
            source.values};
}

// On SQLite, which holds its one write lock already and costs no round trip
// a statement: each row read by `readSql` (its key and value before, with
// the one value `bindRead` binds) and written through SQLite's own
// interface, cheaper than statements over the rows handed as one text.
// `written` is told each row written.
bool setEachLocally(QSqlDatabase &database, const QString &table, const QString &keyColumn, const QString &column,
                    const QString &readSql, qsizetype rows, const std::function<void(sqlite3_stmt *, qsizetype)> &bindRead,
                    const std::function<double(qsizetype)> &valueOf,
                    const std::function<void(qsizetype, qint64, const QVariant &)> &written, QString *error)
{
    sqlite3 *handle = sqliteHandle(database);
    if (!handle) {
        *error = QStringLiteral("veritabanı bağlantısı kapalı");
        return false;
    }
    const QByteArray readText = readSql.toUtf8();
    const QByteArray writeText = QStringLiteral("UPDATE %2 SET %1 = ?2 WHERE %3 = ?1").arg(column, table, keyColumn).toUtf8();
    sqlite3_stmt *read = nullptr;
    sqlite3_stmt *write = nullptr;
    bool ok = sqlite3_prepare_v2(handle, readText.constData(), int(readText.size()), &read, nullptr) == SQLITE_OK
              && sqlite3_prepare_v2(handle, writeText.constData(), int(writeText.size()), &write, nullptr) == SQLITE_OK;
    for (qsizetype i = 0; ok && i < rows; ++i) {
        bindRead(read, i);
        const int found = sqlite3_step(read);
        ok = found == SQLITE_ROW || found == SQLITE_DONE;
        if (ok && found == SQLITE_ROW) {
            const qint64 key = sqlite3_column_int64(read, 0);
            const QVariant before =
                sqlite3_column_type(read, 1) == SQLITE_NULL ? QVariant() : QVariant(sqlite3_column_double(read, 1));
            sqlite3_bind_int64(write, 1, key);
            sqlite3_bind_double(write, 2, valueOf(i));
            ok = sqlite3_step(write) == SQLITE_DONE;
            sqlite3_reset(write);
            written(i, key, before);
        }
        sqlite3_reset(read);
    }
    if (!ok)
        *error = QString::fromUtf8(sqlite3_errmsg(handle));
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    return ok;
}

// setOnServer on SQLite.
bool setLocally(QSqlDatabase &database, const QString &table, const QString &keyColumn, const QString &column,
                const QList<qint64> &keys, const QHash<qint64, double> &values, QList<QVariantList> *replaced,
                QString *error)
{
    return setEachLocally(
        database, table, keyColumn, column, QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = ?1").arg(keyColumn, column, table),
        keys.size(), [&keys](sqlite3_stmt *read, qsizetype i) { sqlite3_bind_int64(read, 1, keys[i]); },
        [&](qsizetype i) { return values.value(keys[i]); },
        [replaced](qsizetype, qint64 key, const QVariant &before) { replaced->append({key, before}); }, error);
}

// The same by code: the first row of each code; each row's key, value
// before and code go to `replaced`.
bool setLocallyByCode(QSqlDatabase &database, const QString &table, const QString &keyColumn, const QString &codeColumn,
                      const QString &column, const QList<QVariantList> &values, QList<QVariantList> *replaced,
                      QString *error)
{
    QByteArray code;
    return setEachLocally(
        database, table, keyColumn, column,
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?1 ORDER BY %1 LIMIT 1").arg(keyColumn, column, table, codeColumn),
        values.size(),
        [&](sqlite3_stmt *read, qsizetype i) {
            code = values[i][0].toString().toUtf8();
            sqlite3_bind_text(read, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        },
        [&values](qsizetype i) { return values[i][1].toDouble(); },
        [&](qsizetype i, qint64 key, const QVariant &before) { replaced->append({key, before, values[i][0]}); }, error);
}

// Keys whose values a take-back put back, by table.
using PutBack = QHash<QString, QList<qint64>>;

// Puts back the values of one undo row "D", newest change first: a value is
// put back only where the write's value still stands, so a change made since
// by someone else stays.
bool undoNumbers(QSqlDatabase &database, const QString &table, const QString &keyColumn, const QString &column,
                 const QString &packed, QString *failure, PutBack *putBack)
{
    QList<qint64> keys;
    QHash<qint64, QPair<QVariant, QVariant>> change;  // key: (written last, value at first)
    const QList<QStringView> lines = QStringView(packed).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QList<QStringView> parts = line->split(QLatin1Char('\t'));
        if (parts.size() != 3)
            continue;
        const qint64 key = parts[0].toLongLong();
        if (!change.contains(key)) {
            keys.append(key);
            change.insert(key, {exactValue(parts[2]), exactValue(parts[1])});
        } else {
            change[key].second = exactValue(parts[1]);
        }
    }
    QList<QVariantList> rows;
    for (qint64 key : keys)
        rows.append({key, change[key].second, change[key].first});
    const RowSource source = keyedNumbers(database, rows, 3);
    if (!runKept(database,
                 QStringLiteral("UPDATE %1 SET %3 = v.column2 FROM %4 WHERE %1.%2 = v.column1 AND %1.%3 = v.column3")
                     .arg(table, keyColumn, column, source.sql),
                 source.values, failure))
        return false;
    (*putBack)[table] += keys;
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
        const QVariantList values = decodeRow(row[2].toString());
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

// A number column's changes by a write, per key in the order written:
// (value before, value written).
using Changes = QHash<qint64, QList<QPair<QVariant, QVariant>>>;

void readChanges(const QString &packed, Changes *changes)
{
    for (const QStringView line : QStringView(packed).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QList<QStringView> parts = line.split(QLatin1Char('\t'));
        if (parts.size() == 3)
            (*changes)[parts[0].toLongLong()].append({exactValue(parts[1]), exactValue(parts[2])});
    }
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
    if (cutOff)
        appendLeftRows(database, write);
    QSqlQuery remove(database);
    if (!db::exec(remove, QStringLiteral("DELETE FROM %1 WHERE yazim = ?").arg(kUndo), {write})
        || !db::exec(remove, QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(kJournal), {write})) {
        *error = reason(remove);
        return false;
    }
    return transaction.commit(error);
}

// Takes a write back, newest change first, then drops its journal row; a
// till that takes back a write cut off by the end of its program also
// appends the rows it asked to leave. On the server it is one transaction
// (takeBackAtOnce); on SQLite, whose one write lock would keep every sale
// waiting, it goes in paced steps. The keys whose values each committed
// transaction put back go to `putBack`.
bool takeBackWrite(QSqlDatabase &database, qint64 write, bool cutOff, LockPacer &pacer, QString *error,
                   const std::function<void(const PutBack &)> &putBack = {})
{
    if (isServer(database)) {
        PutBack done;
        if (!takeBackAtOnce(database, write, cutOff, &done, error))
            return false;
        if (putBack)
            putBack(done);
        return true;
    }
    for (;;) {
        QElapsedTimer held;
        held.start();
        Transaction transaction(database, Begin::ForWriting);
        if (!transaction.isActive()) {
            *error = transaction.error();
            return false;
        }
        PutBack done;
        bool last = false;
        bool ok = takeBackSome(database, write, kUndoRowsPerStep, &last, &done, error);
        if (ok && last) {
            if (cutOff)
                appendLeftRows(database, write);
            QSqlQuery remove(database);
            ok = db::exec(remove, QStringLiteral("DELETE FROM %1 WHERE yazim = ?").arg(kUndo), {write})
                 && db::exec(remove, QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(kJournal), {write});
            if (!ok)
                *error = reason(remove);
        }
        if (!ok)
            return false;
        if (!transaction.commit()) {
            *error = transaction.error();
            return false;
        }
        if (putBack)
            putBack(done);
        if (last)
            return true;
        pacer.stepEnded(held.elapsed());
    }
}

// The undo rows of a finished write, removed a batch at a time, paced like
// the steps, so that the write lock is never held long; what is left over
// goes at the next recover().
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

// On SQLite, a step before the last commits without waiting for the disk:
// one lost to a power cut goes with the steps after it, and the write is
// taken back from those that remain, whose undo rows came with them. The
// last step's commit waits for the disk, and so makes every step before it
// lasting too.
class UnsyncedStep {
public:
    UnsyncedStep(QSqlDatabase &database, bool last) : m_database(database)
    {
        if (last || isServer(database))
            return;
        QSqlQuery read(database);
        if (read.exec(QStringLiteral("PRAGMA synchronous")) && read.next() && read.value(0).toInt() > kNormal) {
            m_restore = read.value(0).toInt();
            read.finish();
            execFixed(database, QStringLiteral("PRAGMA synchronous = %1").arg(kNormal));
        }
    }
    ~UnsyncedStep()
    {
        if (m_restore)
            execFixed(m_database, QStringLiteral("PRAGMA synchronous = %1").arg(*m_restore));
    }
    UnsyncedStep(const UnsyncedStep &) = delete;
    UnsyncedStep &operator=(const UnsyncedStep &) = delete;

private:
    static constexpr int kNormal = 1;
    QSqlDatabase &m_database;
    std::optional<int> m_restore;
};

}  // namespace

bool LongWrite::Step::fail(const QString &reason)
{
    m_error = reason;
    return false;
}

LongWrite::Step::Step(QSqlDatabase &database, WriteBatch &batch, qint64 write)
    : m_database(database), m_batch(batch), m_direct(!isServer(database)), m_write(write)
{
}

QSqlDatabase &LongWrite::Step::database()
{
    if (!m_direct) {
        m_direct = true;
        if (!m_batch.flush())
            fail(m_batch.error().text());
    }
    return m_database;
}

bool LongWrite::Step::run(const QString &sql, const QVariantList &values, QList<QVariantList> *rows)
{
    if (m_direct) {
        QString error;
        return runKept(m_database, sql, values, &error, rows) || fail(error);
    }
    if (!rows)
        return m_batch.add(sql, values) || fail(m_batch.error().text());
    const std::optional<QList<QVariantList>> read = m_batch.rows(sql, values);
    if (!read)
        return fail(m_batch.error().text());
    *rows = *read;
    return true;
}

bool LongWrite::Step::insertRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    QString error;
    if (m_direct)
        return db::insertRows(m_database, table, columns, rows, &error) || fail(error);
    for (const Bound &statement : insertRowsStatements(Engine::Postgres, {}, {}, table, columns, rows))
        if (!run(statement.sql, statement.values))
            return false;
    return true;
}

bool LongWrite::Step::keepUndo(const QVariantList &row)
{
    return run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(kUndo, kUndoColumns.join(QStringLiteral(", ")), marks(kUndoColumns.size())),
               QVariantList{m_write} + row);
}

bool LongWrite::Step::setNumbers(const QString &table, const QString &keyColumn, const QString &column,
                                 const QList<QPair<qint64, double>> &values, QHash<qint64, QVariant> *before)
{
    if (!plainName(table) || !plainName(keyColumn) || !plainName(column))
        return fail(QStringLiteral("geçersiz ad: %1.%2").arg(table, column));
    // Each key once, with the last value given for it.
    QList<qint64> order;
    QHash<qint64, double> last;
    for (const auto &[key, value] : values) {
        if (!last.contains(key))
            order.append(key);
        last.insert(key, value);
    }
    if (order.isEmpty())
        return true;
    QList<QVariantList> replaced;
    QString error;
    if (isServer(m_database)) {
        const Bound set = setOnServer(m_database, table, keyColumn, column, order, last);
        if (!run(set.sql, set.values, &replaced))
            return false;
    } else if (!setLocally(m_database, table, keyColumn, column, order, last, &replaced, &error)) {
        return fail(error);
    }
    QHash<qint64, QVariant> current;
    for (const QVariantList &row : std::as_const(replaced))
        current.insert(row[0].toLongLong(), row[1]);
    if (before)
        *before = current;
    return keepNumbers(table, keyColumn, column, values, std::move(current));
}

bool LongWrite::Step::setNumbersByCode(const QString &table, const QString &keyColumn, const QString &codeColumn,
                                       const QString &column, const QList<QPair<QString, double>> &values,
                                       QHash<QString, qint64> *keys, QHash<qint64, QVariant> *before)
{
    if (!plainName(table) || !plainName(keyColumn) || !plainName(codeColumn) || !plainName(column))
        return fail(QStringLiteral("geçersiz ad: %1.%2").arg(table, column));
    // Each code once, with the last value given for it.
    QList<QVariantList> wanted;
    QHash<QString, qsizetype> at;
    for (const auto &[code, value] : values) {
        const auto found = at.constFind(code);
        if (found == at.cend()) {
            at.insert(code, wanted.size());
            wanted.append({code, value});
        } else {
            wanted[*found][1] = value;
        }
    }
    if (wanted.isEmpty())
        return true;
    QList<QVariantList> replaced;  // key, value before, code
    QString error;
    if (isServer(m_database)) {
        const RowSource source = rowSource(m_database, QStringLiteral("v"),
                                           {QStringLiteral("TEXT"), QStringLiteral("DOUBLE PRECISION")}, wanted);
        // The first row of each code, its rows locked in the order of their
        // keys as setOnServer locks them, written, and each one's value
        // before given back with its code.
        if (!run(QStringLiteral("WITH f AS (SELECT DISTINCT ON (%1.%3) %1.%2 AS k, %1.%3 AS c, v.column2 AS m"
                                " FROM %1 JOIN %5 ON %1.%3 = v.column1 ORDER BY %1.%3, %1.%2),"
                                " old AS (SELECT %1.%2 AS k, %1.%4 AS n, f.m, f.c FROM %1 JOIN f ON %1.%2 = f.k"
                                " ORDER BY %1.%2 FOR UPDATE OF %1)"
                                " UPDATE %1 SET %4 = old.m FROM old WHERE %1.%2 = old.k RETURNING old.k, old.n, old.c")
                     .arg(table, keyColumn, codeColumn, column, source.sql),
                 source.values, &replaced))
            return false;
    } else if (!setLocallyByCode(m_database, table, keyColumn, codeColumn, column, wanted, &replaced, &error)) {
        return fail(error);
    }
    QHash<qint64, QVariant> current;
    for (const QVariantList &row : std::as_const(replaced)) {
        current.insert(row[0].toLongLong(), row[1]);
        keys->insert(row[2].toString(), row[0].toLongLong());
    }
    *before = current;
    QList<QPair<qint64, double>> byKey;
    for (const auto &[code, value] : values)
        if (const auto key = keys->constFind(code); key != keys->cend())
            byKey.append({*key, value});
    return keepNumbers(table, keyColumn, column, byKey, std::move(current));
}

bool LongWrite::Step::keepNumbers(const QString &table, const QString &keyColumn, const QString &column,
                                  const QList<QPair<qint64, double>> &values, QHash<qint64, QVariant> current)
{
    QString undo;
    undo.reserve(values.size() * 40);
    QSet<qint64> changed;
    for (const auto &[key, value] : values) {
        const auto found = current.find(key);
        if (found == current.end())
            continue;
        undo += QString::number(key) + QLatin1Char('\t') + exactText(found.value()) + QLatin1Char('\t')
                + exactText(value) + QLatin1Char('\n');
        changed.insert(key);
        found.value() = value;
    }
    m_changed[table].unite(changed);
    return undo.isEmpty() || keepUndo({kNumbers, table, keyColumn, column, undo});
}

bool LongWrite::Step::insertMarkedRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows,
                                       const QString &markColumn, const QString &mark)
{
    if (!plainName(table) || !plainName(markColumn) || !columns.contains(markColumn)
        || std::any_of(columns.cbegin(), columns.cend(), [](const QString &name) { return !plainName(name); }))
        return fail(QStringLiteral("geçersiz ad: %1").arg(table));
    return keepUndo({kAdded, table, markColumn, QVariant(), mark}) && insertRows(table, columns, rows);
}

bool LongWrite::Step::leaveWhenCutOff(const QString &table, const QStringList &columns, const QVariantList &row)
{
    if (!plainName(table) || columns.size() != row.size()
        || std::any_of(columns.cbegin(), columns.cend(), [](const QString &name) { return !plainName(name); }))
        return fail(QStringLiteral("geçersiz ad: %1").arg(table));
    return keepUndo({kLeft, table, QVariant(), columns.join(QLatin1Char(',')), encodeRow(row)});
}

LongWrite::LongWrite(QSqlDatabase database, QString kind)
    : m_database(database),
      m_kind(std::move(kind)),
      m_journal(std::make_unique<WriteJournal>(std::move(database), WriteOwner::Of::LongWrite))
{
}

LongWrite::~LongWrite()
{
    // A write whose take-back failed is left to the running tills.
    if (m_write && !m_finished && m_takeBackError.isEmpty()) {
        QString ignored;
        takeBack(&ignored);
    }
}

// The journal row, written with the first step: a program that ends before
// the write is finished leaves it for a running till to take back.
bool LongWrite::openJournal(Step &step)
{
    QString error;
    // In the step's transaction, begun first.
    step.database();
    const std::optional<qint64> write = m_journal->open(
        {QStringLiteral("tur"), QStringLiteral("baslangic")}, {m_kind, toDb(QDateTime::currentDateTime())}, &error);
    if (!write)
        return step.fail(error);
    step.m_write = *write;
    return true;
}

bool LongWrite::run(const Work &work, bool last, QString *error)
{
    if (m_finished) {
        *error = QStringLiteral("yazım zaten bitti");
        return false;
    }
    // A database made before the write's tables gets them first.
    if (m_write == 0 && !m_journal->prepare(error))
        return false;
    QElapsedTimer held;
    held.start();
    bool done = false;
    {
        const UnsyncedStep unsynced(m_database, last);
        WriteBatch batch(m_database, QString());
        Step step(m_database, batch, m_write);
        // On SQLite a step writes as it goes: never outside a transaction
        // that did not begin.
        done = (!step.m_direct || batch.flush()) && (m_write != 0 || openJournal(step)) && work(step)
               && (!last || step.run(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(kJournal), {step.m_write}));
        if (!done)
            *error = step.error().isEmpty() ? batch.error().text() : step.error();
        else if (!(done = batch.commit()))
            *error = batch.error().text();
        if (done) {
            m_write = step.m_write;
            for (auto changed = step.m_changed.cbegin(); changed != step.m_changed.cend(); ++changed)
                m_changed[changed.key()].unite(changed.value());
        }
    }
    if (!done) {
        // A first step rolled back leaves no journal row to take back.
        if (m_write == 0)
            m_journal->letGo();
        QString undone;
        takeBack(&undone);
        return false;
    }
    // The last step is followed by the removal of the undo rows.
    m_journal->pacer().stepEnded(held.elapsed());
    if (last) {
        m_finished = true;
        m_journal->letGo();
        m_changed.clear();
        removeUndoRows(m_database, m_write, m_journal->pacer());
    }
    return true;
}

bool LongWrite::step(const Work &work, QString *error)
{
    return run(work, false, error);
}

bool LongWrite::finish(const Work &work, QString *error)
{
    return run(work, true, error);
}

bool LongWrite::takeBack(QString *error)
{
    if (m_write == 0 || m_finished)
        return true;
    const bool done = takeBackWrite(m_database, m_write, false, m_journal->pacer(), error, [this](const PutBack &putBack) {
        for (auto keys = putBack.cbegin(); keys != putBack.cend(); ++keys)
            for (const qint64 key : keys.value())
                m_changed[keys.key()].remove(key);
    });
    m_journal->letGo();
    if (!done) {
        m_takeBackError = *error;
        return false;
    }
    m_write = 0;
    m_changed.clear();
    return true;
}

int LongWrite::rowsLeftChanged(const QString &table) const
{
    return int(m_changed.value(table).size());
}

bool LongWrite::recover(QSqlDatabase database, QString *error)
{
    const std::optional<QList<LeftWrite>> left = leftWrites(database, error);
    if (!left)
        return false;
    for (const LeftWrite &write : *left)
        if (!makeWhole(database, write, error))
            return false;
    return true;
}

bool LongWrite::makeWhole(QSqlDatabase &database, const LeftWrite &left, QString *error)
{
    if (left.kind == LeftWrite::Kind::UndoRows) {
        QSqlQuery cleanup(database);
        if (db::exec(cleanup, QStringLiteral("DELETE FROM %1 WHERE yazim NOT IN (SELECT id FROM %2)").arg(kUndo, kJournal)))
            return true;
        *error = reason(cleanup);
        return false;
    }
    if (left.kind != LeftWrite::Kind::LongWrite)
        return true;
    // Another till may have taken it in the meantime.
    WriteOwner owner(database, WriteOwner::Of::LongWrite, left.id);
    LockPacer pacer(database);
    return !owner.take() || takeBackWrite(database, left.id, true, pacer, error);
}

const QString &LongWrite::noticeTable()
{
    return kNotices;
}

const QStringList &LongWrite::noticeColumns()
{
    static const QStringList columns{QStringLiteral("kullanici"), QStringLiteral("metin")};
    return columns;
}

QStringList LongWrite::takeNotices(QSqlDatabase database, const QString &user)
{
    QStringList notices;
    QList<QVariantList> rows;
    QString error;
    if (user.isEmpty() || !ensureLongWriteTables(database, &error)
        || !runKept(database, QStringLiteral("SELECT no, metin FROM %1 WHERE kullanici = ? ORDER BY no").arg(kNotices),
                    {user}, &error, &rows)
        || rows.isEmpty())
        return notices;
    QVariantList numbers;
    for (const QVariantList &row : std::as_const(rows)) {
        numbers.append(row[0]);
        notices.append(row[1].toString());
    }
    // Told once: the notices go as they are read.
    QSqlQuery remove(database);
    if (!db::exec(remove, QStringLiteral("DELETE FROM %1 WHERE no IN (%2)").arg(kNotices, marks(numbers.size())), numbers))
        return {};
    return notices;
}

QStringList LongWrite::unfinishedMarks(const QSqlDatabase &database, const QString &table)
{
    QSqlQuery query(database);
    QStringList found;
    if (!db::exec(query,
                  QStringLiteral("SELECT degerler FROM %1 WHERE tur = ? AND tablo = ? AND yazim IN (SELECT id FROM %2)")
                      .arg(kUndo, kJournal),
                  {kAdded, table}))
        return found;
    while (query.next())
        found.append(query.value(0).toString());
    return found;
}

}  // namespace db
