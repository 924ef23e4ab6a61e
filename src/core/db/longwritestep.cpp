#include "core/db/longwrite.h"

#include "core/db/database.h"
#include "core/db/enginehandles.h"
#include "core/db/longwriteundo.h"
#include "core/db/sidereader.h"
#include "core/db/statements.h"
#include "core/db/writebatch.h"
#include "core/db/writejournal.h"
#include "core/db/writestamp.h"

#include <QSet>

#include <algorithm>
#include <charconv>

// The steps of a long write: each change made through the step and recorded
// in the write's undo rows in the same transaction.
namespace db {

namespace {

// Reads of a step's rows under their locks before the step gives up on
// codes that other tills keep moving.
constexpr int kLockedReadAttempts = 10;
const QString kCodesKeepMoving =
    QStringLiteral("Ürünlerin kodları başka bir kasada değişmeye devam ediyor; değişiklik yazılamadı.");

// The statement that sets the column of the rows with those keys to the
// values on the server, stamped with `stamp`: it locks the rows in the
// order of their keys (a sale that locks products in that order too never
// deadlocks with the step), writes them and gives each one's value and
// stamp before; a row another till changed meanwhile gives its newest.
Bound setOnServer(const QSqlDatabase &database, const QString &table, const QString &keyColumn, const QString &column,
                  const QList<qint64> &keys, const QHash<qint64, double> &values, const Bound &stamp)
{
    QList<QVariantList> newValues;
    newValues.reserve(keys.size());
    for (qint64 key : keys)
        newValues.append({key, values.value(key)});
    const RowSource source = undo::keyedNumbers(database, newValues, 2);
    return {QStringLiteral("WITH old AS (SELECT %3.%1 AS k, %3.%2 AS n, %3.%5 AS d, v.column2 AS m FROM %3 JOIN %4"
                           " ON %3.%1 = v.column1 ORDER BY %3.%1 FOR UPDATE OF %3)"
                           " UPDATE %3 SET %2 = old.m, %5 = %6, %7 = %6 FROM old WHERE %3.%1 = old.k"
                           " RETURNING old.k, old.n, old.d")
                .arg(keyColumn, column, table, source.sql, stamp::of(column), stamp.sql, stamp::kRow),
            source.values + stamp.values + stamp.values};
}

using ReadRow = LongWrite::Step::ReadRow;

// On SQLite, which holds its one write lock already and costs no round trip
// a statement: each row read by `readSql` (its key, value and stamp before,
// with the one value `bindRead` binds) through SQLite's own interface,
// cheaper than statements over the rows handed as one text, and the new
// values written many rows a statement, stamped with `stamp`. Each row is
// read once (the keys, or codes, differ), so none is read after its own
// write. `valueOf` gives each row found its new value from what was read,
// and keeps what its caller needs of it.
using LocalValue = std::function<double(qsizetype, const ReadRow &row)>;
bool setEachLocally(QSqlDatabase &database, const QString &table, const QString &keyColumn, const QString &column,
                    const QString &readSql, qsizetype rows, const std::function<void(sqlite3_stmt *, qsizetype)> &bindRead,
                    const Bound &stamp, const LocalValue &valueOf, QString *error)
{
    sqlite3 *handle = sqliteHandle(database);
    if (!handle) {
        *error = QStringLiteral("veritabanı bağlantısı kapalı");
        return false;
    }
    // The new values many rows a statement, kept prepared for the next.
    const qsizetype rowsPerWrite = sqliteRowsPerStatement(handle, 2) - 1;
    QVariantList pending;
    pending.reserve(2 * std::min(rowsPerWrite, rows));
    QString writeError;
    const auto writePending = [&]() {
        if (pending.isEmpty())
            return true;
        const QStringList pairs(pending.size() / 2, QStringLiteral("(?, ?)"));
        Statement write(database, QStringLiteral("UPDATE %1 SET %2 = v.column2, %5 = %6, %7 = %6 FROM (VALUES %4) AS v"
                                                 " WHERE %1.%3 = v.column1")
                                      .arg(table, column, keyColumn, pairs.join(QStringLiteral(", ")),
                                           stamp::of(column), stamp.sql, stamp::kRow));
        const bool written = write.run(stamp.values + stamp.values + pending);
        if (!written)
            writeError = write.error().text();
        pending.clear();
        return written;
    };
    const QByteArray readText = readSql.toUtf8();
    sqlite3_stmt *read = nullptr;
    bool ok = sqlite3_prepare_v2(handle, readText.constData(), int(readText.size()), &read, nullptr) == SQLITE_OK;
    for (qsizetype i = 0; ok && i < rows; ++i) {
        bindRead(read, i);
        const int found = sqlite3_step(read);
        ok = found == SQLITE_ROW || found == SQLITE_DONE;
        if (ok && found == SQLITE_ROW) {
            const ReadRow row{
                sqlite3_column_int64(read, 0),
                sqlite3_column_type(read, 1) == SQLITE_NULL ? QVariant() : QVariant(sqlite3_column_double(read, 1)),
                sqlite3_column_type(read, 2) == SQLITE_NULL ? QVariant() : QVariant(qint64(sqlite3_column_int64(read, 2)))};
            pending << row.key << valueOf(i, row);
        }
        sqlite3_reset(read);
        if (ok && pending.size() == 2 * rowsPerWrite)
            ok = writePending();
    }
    ok = ok && writePending();
    if (!ok)
        *error = writeError.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(handle)) : writeError;
    sqlite3_finalize(read);
    return ok;
}

// A number the server sent as text, read once: its caller and the undo row
// both want it, and Qt reads text as a number slowly.
QVariant number(const QVariant &sent)
{
    if (sent.isNull() || sent.metaType().id() != QMetaType::QString)
        return sent;
    const QByteArray text = static_cast<const QString *>(sent.constData())->toLatin1();
    double value = 0;
    const auto [end, failure] = std::from_chars(text.constData(), text.constData() + text.size(), value);
    if (failure != std::errc() || end != text.constData() + text.size())
        return sent.toDouble();
    return value;
}

// What a read ahead is of: the table and its columns.
QString aheadWhat(const QString &table, const QString &keyColumn, const QString &codeColumn, const QString &column)
{
    return QStringList{table, keyColumn, codeColumn, column}.join(QLatin1Char('.'));
}

// The row of each key, read on SQLite as setEachLocally reads.
QString rowOfKey(const QString &table, const QString &keyColumn, const QString &column)
{
    return QStringLiteral("SELECT %1, %2, %4 FROM %3 WHERE %1 = ?1").arg(keyColumn, column, table, stamp::of(column));
}

// setEachLocally over the rows of `keys`, in their order.
bool setEachOfKeysLocally(QSqlDatabase &database, const QString &table, const QString &keyColumn,
                          const QString &column, const QList<qint64> &keys, const Bound &stamp,
                          const LocalValue &valueOf, QString *error)
{
    return setEachLocally(
        database, table, keyColumn, column, rowOfKey(table, keyColumn, column), keys.size(),
        [&keys](sqlite3_stmt *read, qsizetype i) { sqlite3_bind_int64(read, 1, keys[i]); }, stamp, valueOf, error);
}

// A stamp the server sent as text, read once.
QVariant whole(const QVariant &sent)
{
    return sent.isNull() ? QVariant() : QVariant(sent.toLongLong());
}

}  // namespace


bool LongWrite::Step::fail(const QString &reason)
{
    m_error = reason;
    return false;
}

bool LongWrite::Step::refuse(const QString &reason)
{
    m_refused = true;
    return fail(reason);
}

LongWrite::Step::Step(LongWrite &write, WriteBatch &batch)
    : m_owner(write),
      m_database(write.m_database),
      m_batch(batch),
      m_direct(!Dialect::of(write.m_database).isServer()),
      m_write(write.m_write),
      m_columnTypes(write.m_columnTypes)
{
}

bool LongWrite::Step::settleBefore()
{
    QString error;
    if (m_owner.settle(&error))
        return true;
    m_unsettled = true;
    return fail(error);
}

QSqlDatabase &LongWrite::Step::database()
{
    if (!m_direct) {
        m_direct = true;
        if (settleBefore() && !m_batch.flush())
            fail(m_batch.error().text());
    }
    return m_database;
}

bool LongWrite::Step::run(const QString &sql, const QVariantList &values, QList<QVariantList> *rows)
{
    // Its transaction never began.
    if (m_unsettled)
        return false;
    if (m_direct) {
        Statement statement(m_database, sql);
        if (statement.run(values, rows))
            return true;
        m_directFailure = statement.error();
        return fail(undo::reason(m_directFailure));
    }
    if (!rows)
        return m_batch.add(sql, values) || fail(m_batch.error().text());
    if (!settleBefore())
        return false;
    const std::optional<QList<QVariantList>> read = m_batch.rows(sql, values);
    if (!read)
        return fail(m_batch.error().text());
    *rows = *read;
    return true;
}

std::optional<QStringList> LongWrite::Step::typesOf(const QString &table, const QStringList &columns)
{
    const QString key = table + QLatin1Char('.') + columns.join(QLatin1Char(','));
    if (const auto known = m_columnTypes.constFind(key); known != m_columnTypes.cend())
        return *known;
    QList<QVariantList> read;
    if (!run(QStringLiteral("SELECT attname, format_type(atttypid, atttypmod) FROM pg_attribute"
                            " WHERE attrelid = CAST(? AS regclass) AND attnum > 0 AND NOT attisdropped"),
             {table}, &read))
        return std::nullopt;
    QHash<QString, QString> typeOf;
    for (const QVariantList &column : std::as_const(read))
        typeOf.insert(column[0].toString(), column[1].toString());
    QStringList types;
    for (const QString &column : columns) {
        // Names the program writes unquoted are folded to lower case.
        const QString type = typeOf.value(column, typeOf.value(column.toLower()));
        if (type.isEmpty()) {
            types.clear();
            break;
        }
        types << type;
    }
    m_columnTypes.insert(key, types);
    return types;
}

bool LongWrite::Step::insertRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    QString error;
    if (Dialect::of(m_database).isServer() && rows.size() > 1 && !columns.isEmpty()) {
        const std::optional<QStringList> types = typesOf(table, columns);
        if (!types)
            return false;
        if (!types->isEmpty()) {
            const Bound insert = insertRowsAsArrays(table, columns, *types, rows);
            return run(insert.sql, insert.values);
        }
    }
    if (m_direct)
        return db::insertRows(m_database, table, columns, rows, &error) || fail(error);
    for (const Bound &statement : insertRowsStatements(Dialect(Engine::Postgres), {}, {}, table, columns, rows))
        if (!run(statement.sql, statement.values))
            return false;
    return true;
}

bool LongWrite::Step::keepUndo(const QVariantList &row, const Bound &stamp)
{
    return run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3, %4)")
                   .arg(undo::kUndo, undo::kUndoColumns.join(QStringLiteral(", ")),
                        undo::marks(undo::kUndoColumns.size() - 1), stamp.sql.isEmpty() ? QStringLiteral("NULL") : stamp.sql),
               QVariantList{m_write} + row + stamp.values);
}

std::optional<Bound> LongWrite::Step::stampFor(const QString &column)
{
    QString error;
    const std::optional<Bound> own = stamp::own(m_database, &error);
    if (!own) {
        fail(error);
        return std::nullopt;
    }
    m_stampOf.insert(column, *own);
    return own;
}

bool LongWrite::Step::setNumbers(const QString &table, const QString &keyColumn, const QString &column,
                                 const QList<QPair<qint64, double>> &values, QHash<qint64, QVariant> *before)
{
    if (!undo::plainName(table) || !undo::plainName(keyColumn) || !undo::plainName(column))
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
    const std::optional<Bound> stamp = stampFor(column);
    if (!stamp)
        return false;
    QList<Change> changes;
    changes.reserve(order.size());
    if (Dialect::of(m_database).isServer()) {
        QList<QVariantList> replaced;
        const Bound set = setOnServer(m_database, table, keyColumn, column, order, last, *stamp);
        if (!run(set.sql, set.values, &replaced))
            return false;
        for (const QVariantList &row : std::as_const(replaced)) {
            const qint64 key = row[0].toLongLong();
            changes.append({key, number(row[1]), whole(row[2]), last.value(key)});
        }
    } else {
        QString error;
        if (!setEachOfKeysLocally(
                m_database, table, keyColumn, column, order, *stamp,
                [&](qsizetype, const ReadRow &row) {
                    changes.append({row.key, row.before, row.beforeStamp, last.value(row.key)});
                    return last.value(row.key);
                },
                &error))
            return fail(error);
    }
    if (before)
        for (const Change &change : std::as_const(changes))
            before->insert(change.key, change.before);
    return keepChanges(table, keyColumn, column, changes, *stamp);
}

bool LongWrite::Step::changeOnServer(const QString &table, const QString &keyColumn, const QString &column,
                                     const Bound &lockingRead, const Bound &stamp,
                                     const std::function<double(const QVariantList &row)> &valueOf,
                                     QList<Change> *changes)
{
    QList<QVariantList> read;
    if (!run(lockingRead.sql, lockingRead.values, &read))
        return false;
    QList<QVariantList> newValues;
    newValues.reserve(read.size());
    for (const QVariantList &row : std::as_const(read)) {
        const qint64 key = row[0].toLongLong();
        const double value = valueOf(row);
        changes->append({key, number(row[1]), whole(row[2]), value});
        newValues.append({key, value});
    }
    if (newValues.isEmpty())
        return true;
    // The rows are locked: the new values go with the commit.
    const RowSource source = undo::keyedNumbers(m_database, newValues, 2);
    return run(QStringLiteral("UPDATE %1 SET %3 = v.column2, %5 = %6, %7 = %6 FROM %4 WHERE %1.%2 = v.column1")
                   .arg(table, keyColumn, column, source.sql, stamp::of(column), stamp.sql, stamp::kRow),
               source.values + stamp.values + stamp.values);
}

bool LongWrite::Step::changeNumbers(const QString &table, const QString &keyColumn, const QString &column,
                                    const QList<qint64> &keys, const NewNumber &newValue,
                                    QHash<qint64, ReadRow> *read)
{
    if (!undo::plainName(table) || !undo::plainName(keyColumn) || !undo::plainName(column))
        return fail(QStringLiteral("geçersiz ad: %1.%2").arg(table, column));
    QList<qint64> order;
    QSet<qint64> seen;
    for (qint64 key : keys)
        if (!seen.contains(key)) {
            seen.insert(key);
            order.append(key);
        }
    if (order.isEmpty())
        return true;
    const std::optional<Bound> stamp = stampFor(column);
    if (!stamp)
        return false;
    QList<Change> changes;
    changes.reserve(order.size());
    if (Dialect::of(m_database).isServer()) {
        QList<QVariantList> keyRows;
        keyRows.reserve(order.size());
        for (qint64 key : std::as_const(order))
            keyRows.append(QVariantList{key});
        const RowSource source = undo::keyedNumbers(m_database, keyRows, 1);
        // Locked in the order of their keys, as setOnServer locks them.
        const Bound read{QStringLiteral("SELECT %3.%1, %3.%2, %3.%5 FROM %3 JOIN %4 ON %3.%1 = v.column1"
                                        " ORDER BY %3.%1 FOR UPDATE OF %3")
                             .arg(keyColumn, column, table, source.sql, stamp::of(column)),
                         source.values};
        if (!changeOnServer(table, keyColumn, column, read, *stamp,
                            [&newValue](const QVariantList &row) { return newValue(row[0].toLongLong(), number(row[1])); },
                            &changes))
            return false;
    } else {
        QString error;
        if (!setEachOfKeysLocally(
                m_database, table, keyColumn, column, order, *stamp,
                [&](qsizetype, const ReadRow &row) {
                    const double made = newValue(row.key, row.before);
                    changes.append({row.key, row.before, row.beforeStamp, made});
                    return made;
                },
                &error))
            return fail(error);
    }
    if (read)
        for (const Change &change : std::as_const(changes))
            read->insert(change.key, {change.key, change.before, change.beforeStamp});
    return keepChanges(table, keyColumn, column, changes, *stamp);
}

bool LongWrite::Step::changeNumbersByCode(const QString &table, const QString &keyColumn, const QString &codeColumn,
                                          const QString &column, const QStringList &codes,
                                          const NewNumberOfCode &newValue, QList<std::optional<Found>> *found)
{
    if (!undo::plainName(table) || !undo::plainName(keyColumn) || !undo::plainName(codeColumn) || !undo::plainName(column))
        return fail(QStringLiteral("geçersiz ad: %1.%2").arg(table, column));
    found->clear();
    found->resize(codes.size());
    if (codes.isEmpty())
        return true;
    const std::optional<Bound> stamp = stampFor(column);
    if (!stamp)
        return false;
    QList<Change> changes;
    changes.reserve(codes.size());
    const auto change = [&](qsizetype code, const ReadRow &row) {
        const double made = newValue(code, row.before);
        (*found)[code] = Found{row.key, row.before, row.beforeStamp};
        changes.append({row.key, row.before, row.beforeStamp, made});
        return made;
    };
    if (Dialect::of(m_database).isServer()) {
        // Its failure must reach the commit: not where statements run at once.
        if (const std::shared_ptr<AheadRead> read =
                m_direct ? nullptr : m_owner.takeReadAhead(aheadWhat(table, keyColumn, codeColumn, column), codes)) {
            if (!changeAsReadAhead(table, keyColumn, codeColumn, column, codes, read->rows, *stamp, change))
                return false;
            return keepChanges(table, keyColumn, column, changes, *stamp);
        }
        // The first row of each code, its rows locked in the order of their
        // keys as setOnServer locks them, each read with the code's place.
        const QString firstRows = QStringLiteral("WITH f AS (SELECT DISTINCT ON (v.c) %1.%2 AS k, v.i AS i"
                                                 " FROM unnest(CAST(? AS TEXT[])) WITH ORDINALITY AS v(c, i)"
                                                 " JOIN %1 ON %1.%3 = v.c ORDER BY v.c, %1.%2)"
                                                 " SELECT %1.%2, %1.%4, %1.%5, f.i FROM %1 JOIN f ON %1.%2 = f.k"
                                                 " ORDER BY %1.%2")
                                      .arg(table, keyColumn, codeColumn, column, stamp::of(column));
        const QVariantList values{serverTextArray(codes)};
        // The rows were chosen before the lock was waited for: another
        // till may have moved a code meanwhile. A second read, after the
        // locks, sees what was committed since; until it finds the rows
        // locked, they are chosen and locked again.
        QList<QVariantList> rows;
        for (int attempt = 1;; ++attempt) {
            QList<QVariantList> fresh;
            rows.clear();
            if (!run(firstRows + QStringLiteral(" FOR UPDATE OF %1").arg(table), values, &rows)
                || !run(firstRows, values, &fresh))
                return false;
            if (fresh == rows)
                break;
            if (attempt == kLockedReadAttempts)
                return fail(kCodesKeepMoving);
        }
        QList<QVariantList> newValues;
        newValues.reserve(rows.size());
        for (const QVariantList &row : std::as_const(rows)) {
            const qsizetype code = row[3].toLongLong() - 1;
            if (code < 0 || code >= codes.size() || (*found)[code])
                return fail(QStringLiteral("beklenmeyen satır: %1").arg(row[3].toString()));
            const qint64 key = row[0].toLongLong();
            newValues.append({key, change(code, {key, number(row[1]), whole(row[2])})});
        }
        if (newValues.isEmpty())
            return true;
        // The rows are locked: the new values go with the commit.
        const RowSource source = undo::keyedNumbers(m_database, newValues, 2);
        if (!run(QStringLiteral("UPDATE %1 SET %3 = v.column2, %5 = %6, %7 = %6 FROM %4 WHERE %1.%2 = v.column1")
                     .arg(table, keyColumn, column, source.sql, stamp::of(column), stamp->sql, stamp::kRow),
                 source.values + stamp->values + stamp->values))
            return false;
    } else {
        QString error;
        QByteArray code;
        if (!setEachLocally(
                m_database, table, keyColumn, column,
                QStringLiteral("SELECT %1, %2, %5 FROM %3 WHERE %4 = ?1 ORDER BY %1 LIMIT 1")
                    .arg(keyColumn, column, table, codeColumn, stamp::of(column)),
                codes.size(),
                [&](sqlite3_stmt *read, qsizetype i) {
                    code = codes[i].toUtf8();
                    sqlite3_bind_text(read, 1, code.constData(), int(code.size()), SQLITE_STATIC);
                },
                *stamp, change, &error))
            return fail(error);
    }
    return keepChanges(table, keyColumn, column, changes, *stamp);
}

bool LongWrite::Step::readAhead(const QString &table, const QString &keyColumn, const QString &codeColumn,
                                const QString &column, const QStringList &codes)
{
    if (!Dialect::of(m_database).isServer() || codes.isEmpty())
        return true;
    if (!undo::plainName(table) || !undo::plainName(keyColumn) || !undo::plainName(codeColumn) || !undo::plainName(column))
        return fail(QStringLiteral("geçersiz ad: %1.%2").arg(table, column));
    auto read = std::make_shared<AheadRead>(AheadRead{aheadWhat(table, keyColumn, codeColumn, column), codes, {}, nullptr});
    // The first row of each code, with the code's place; nothing locked.
    const QString sql = QStringLiteral("SELECT v.i, f.%2, f.%4, f.%5 FROM unnest(CAST(? AS TEXT[])) WITH ORDINALITY AS v(c, i)"
                                       " CROSS JOIN LATERAL (SELECT %2, %4, %5 FROM %1 WHERE %3 = v.c ORDER BY %2 LIMIT 1) AS f")
                            .arg(table, keyColumn, codeColumn, column, stamp::of(column));
    const QVariantList values{serverTextArray(codes)};
    // After the first step on a connection of its own, answered while this
    // step and the next write; kept whatever becomes of this step.
    if (m_write != 0) {
        if (SideReader *reader = m_owner.sideReader()) {
            read->side = std::make_shared<SideRead>();
            reader->send(sql, values, read->side);
            m_owner.m_readsAhead.append(read);
            return true;
        }
    }
    if (m_direct ? !run(sql, values, &read->rows) : !(m_batch.read(sql, values, &read->rows) || fail(m_batch.error().text())))
        return false;
    m_readsAhead.append(read);
    return true;
}

// Each row as read ahead, written at once with the step's other statements
// where its stamp and code are still those read (no write came between),
// then no older row may have taken its code and no code that had no row may
// have one: a failure of either statement (kMovedMeanwhile, a division by
// zero) rolls the step back to be run again under its locks. The rows are
// written in the order of their keys, as setOnServer locks them.
bool LongWrite::Step::changeAsReadAhead(const QString &table, const QString &keyColumn, const QString &codeColumn,
                                        const QString &column, const QStringList &codes,
                                        const QList<QVariantList> &read, const Bound &stamp,
                                        const std::function<double(qsizetype, const ReadRow &)> &change)
{
    struct Row {
        qsizetype code;
        ReadRow read;
    };
    std::vector<Row> rows;
    rows.reserve(read.size());
    std::vector<bool> found(codes.size(), false);
    for (const QVariantList &row : read) {
        const qsizetype code = row[0].toLongLong() - 1;
        if (code < 0 || code >= codes.size() || found[code])
            return fail(QStringLiteral("beklenmeyen satır: %1").arg(row[0].toString()));
        found[code] = true;
        rows.push_back({code, {row[1].toLongLong(), number(row[2]), whole(row[3])}});
    }
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.read.key < b.read.key; });
    QList<QVariantList> values;
    values.reserve(qsizetype(rows.size()));
    QStringList rowCodes;
    rowCodes.reserve(qsizetype(rows.size()));
    for (const Row &row : rows) {
        values.append({row.read.key, row.read.beforeStamp, change(row.code, row.read)});
        rowCodes.append(codes[row.code]);
    }
    QStringList missing;
    for (qsizetype code = 0; code < codes.size(); ++code)
        if (!found[code])
            missing.append(codes[code]);
    m_wroteAsReadAhead = true;
    const RowSource numbers = undo::numberRows(m_database, values, {undo::kWhole, undo::kWhole, undo::kReal});
    // The rows are looked up one by one in the order given (so for the rest
    // of the step): none is locked out of the order of their keys.
    const QVariant keys = numbers.values.value(0);
    const QVariant codesOfRows = serverTextArray(rowCodes);
    // The codes are looked at again by a statement of its own: it sees what
    // other tills committed while the update waited for a row's lock.
    return run(QStringLiteral("SET LOCAL enable_hashjoin = off"), {}) && run(QStringLiteral("SET LOCAL enable_mergejoin = off"), {})
           && run(QStringLiteral("WITH v AS (SELECT * FROM unnest(CAST(? AS BIGINT[]), CAST(? AS TEXT[]),"
                                 " CAST(? AS BIGINT[]), CAST(? AS DOUBLE PRECISION[])) AS v(k, c, d, n)),"
                                 " u AS (UPDATE %1 SET %4 = v.n, %5 = %6, %7 = %6 FROM v WHERE %1.%2 = v.k AND %1.%3 = v.c"
                                 " AND %1.%5 IS NOT DISTINCT FROM v.d RETURNING 1)"
                                 " SELECT 1 / CAST((SELECT COUNT(*) FROM u) = ? AS INTEGER)")
                      .arg(table, keyColumn, codeColumn, column, stamp::of(column), stamp.sql, stamp::kRow),
                  QVariantList{keys, codesOfRows, numbers.values.value(1), numbers.values.value(2)} + stamp.values
                      + stamp.values + QVariantList{qint64(rows.size())})
           && run(QStringLiteral("SELECT 1 / CAST(NOT EXISTS (SELECT 1 FROM %1 WHERE %3 = ANY(CAST(? AS TEXT[])))"
                                 " AND NOT EXISTS (SELECT 1 FROM unnest(CAST(? AS BIGINT[]), CAST(? AS TEXT[])) AS v(k, c)"
                                 " JOIN %1 ON %1.%3 = v.c AND %1.%2 < v.k) AS INTEGER)")
                      .arg(table, keyColumn, codeColumn),
                  {serverTextArray(missing), keys, codesOfRows});
}

bool LongWrite::Step::keepChanges(const QString &table, const QString &keyColumn, const QString &column,
                                  const QList<Change> &changes, const Bound &stamp)
{
    QString lines;
    lines.reserve(changes.size() * 48);
    QList<qint64> &changed = m_changed[table];
    changed.reserve(changed.size() + changes.size());
    for (const Change &change : changes) {
        undo::appendChangeLine(lines, change.key, {change.before, change.beforeStamp, change.written});
        changed.append(change.key);
    }
    return lines.isEmpty() || keepUndo({undo::kNumbers, table, keyColumn, column, lines}, stamp);
}

bool LongWrite::Step::insertMarkedRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows,
                                       const QString &markColumn, const QString &mark)
{
    if (!undo::plainName(table) || !undo::plainName(markColumn) || !columns.contains(markColumn)
        || std::any_of(columns.cbegin(), columns.cend(), [](const QString &name) { return !undo::plainName(name); }))
        return fail(QStringLiteral("geçersiz ad: %1").arg(table));
    return keepUndo({undo::kAdded, table, markColumn, QVariant(), mark}, {}) && insertRows(table, columns, rows);
}

bool LongWrite::Step::makesCopies(const QString &table, const QString &keyColumn, const QString &column,
                                  const QString &keeper, const QString &mark, const QString &copies)
{
    if (!undo::plainName(table) || !undo::plainName(keyColumn) || !undo::plainName(column) || !undo::plainName(copies))
        return fail(QStringLiteral("geçersiz ad: %1.%2").arg(table, column));
    // A step that changed nothing of the column makes no copy of its values.
    const auto stamp = m_stampOf.constFind(column);
    if (stamp == m_stampOf.cend())
        return true;
    // Where its copies begin: after the newest row of their table now, in
    // the undo row itself, so that the step waits for no answer.
    return run(QStringLiteral("INSERT INTO %1 (%2) SELECT ?, ?, ?, ?, ?, ? || CAST(COALESCE(MAX(no), 0) AS TEXT), %3 FROM %4")
                   .arg(undo::kUndo, undo::kUndoColumns.join(QStringLiteral(", ")), stamp->sql, copies),
               QVariantList{m_write, undo::kCopies, table, keyColumn, column, undo::copiesPrefix(keeper, mark)}
                   + stamp->values);
}

bool LongWrite::Step::leaveWhenCutOff(const QString &table, const QStringList &columns, const QVariantList &row)
{
    if (!undo::plainName(table) || columns.size() != row.size()
        || std::any_of(columns.cbegin(), columns.cend(), [](const QString &name) { return !undo::plainName(name); }))
        return fail(QStringLiteral("geçersiz ad: %1").arg(table));
    return keepUndo({undo::kLeft, table, QVariant(), columns.join(QLatin1Char(',')), encodeRow(row)}, {});
}

}  // namespace db
