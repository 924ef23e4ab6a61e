/*
 * Fingerprints the stored lines of an open order and lets a write go ahead only while that
 * fingerprint matches the one taken at loading. The same hash is built in two places, by Version
 * from rows read here and by serverVersion() in SQL, so a change to the columns, separators, NULL
 * text or sorting has to be made in both. LoadedRows is used in a fixed order inside a write
 * batch: read(), guard(), then the writes, remove() among them. Kitchen marks are looked up apart
 * from the version, as a marked line hashes as sent.
 */
#include "checkout/tablerows.h"

#include "checkout/kitchenmark.h"
#include "checkout/saleline.h"
#include "core/db/database.h"
#include "core/db/writebatch.h"
#include "core/db/writeowner.h"

#include <QCryptographicHash>
#include <QSqlError>

#include <algorithm>
#include <iterator>

namespace checkout::tablerows {

Rows tableRows(const QString &table)
{
    return {kTableRows, table.trimmed()};
}

std::optional<Rows> loadedRows(const OrderContext &order)
{
    if (order.tableFromMap())
        return tableRows(order.ActiveTable);
    // An order number alone is not enough: without OrderReopened or OrderLoaded the sale is not
    // tied to stored rows.
    if (!(order.OrderReopened || order.OrderLoaded) || order.ActiveOrder.trimmed().isEmpty())
        return std::nullopt;
    if (order.SaleKind == kDeliverySaleKind)
        return Rows{QStringLiteral("paket"), order.ActiveOrder.trimmed()};
    if (order.SaleKind == kTakeawaySaleKind)
        return Rows{QStringLiteral("gelal"), order.ActiveOrder.trimmed()};
    return std::nullopt;
}

const QString &changedElsewhere(const Rows &rows)
{
    return rows.isTable() ? kChangedElsewhere : kOrderChangedElsewhere;
}

namespace {

// Positions matter: index 7 has to stay saat (kOpenedAtColumn) and index 12 durum
// (kKitchenStateColumn). The assert below catches a changed count, not a changed order.
const char *const kVersionColumnNames[] = {"tarih", "barkod", "urun",     "miktar",     "fiyat", "toplam", "urunno",
                                           "saat",  "garson", "fisno", "hazirlanis", "\"Not\"", "durum"};
static_assert(std::size(kVersionColumnNames) == kVersionColumns);

// What stands for NULL in a row's version, and what parts rows and columns.
constexpr char kNull = '\x01';
constexpr char kColumnBreak = '\x1f';
constexpr char kRowBreak = '\x1e';

// The version the server computes from the order's stored rows, as
// Version::text() computes it from the rows read: the same text of each
// row, the rows in the order of their bytes, the same hash.
db::Bound serverVersion(const Rows &rows)
{
    QStringList columns;
    QVariantList values;
    for (const char *column : kVersionColumnNames) {
        // concat_ws() skips a NULL argument together with its separator, so NULL is turned into
        // chr(1) first; otherwise the columns after it would move up and the text would differ
        // from what Version::add() builds.
        const QString text = QStringLiteral("COALESCE(CAST(%1 AS TEXT), chr(%2))").arg(QLatin1String(column)).arg(int(kNull));
        if (column != kVersionColumnNames[kKitchenStateColumn]) {
            columns << text;
            continue;
        }
        const db::Bound marked = KitchenMark::heldIn(QLatin1String(column));
        columns << QStringLiteral("CASE WHEN %1 THEN ? ELSE %2 END").arg(marked.sql, text);
        values << marked.values << kSent;
    }
    // Values are bound by position, so the key comes last: its placeholder stands in the WHERE
    // clause, after those of the columns.
    values << rows.key;
    // The table comes from the program (kTableRows, paket, gelal), never from input.
    return {QStringLiteral("COALESCE((SELECT encode(sha256(convert_to(string_agg(r, chr(%1) ORDER BY r COLLATE \"C\"),"
                           " 'UTF8')), 'hex') FROM (SELECT concat_ws(chr(%2), %3) AS r FROM %4 WHERE masa = ?) AS v), '')")
                .arg(int(kRowBreak))
                .arg(int(kColumnBreak))
                .arg(columns.join(QStringLiteral(", ")), rows.table),
            values};
}

}  // namespace

QString versionColumns()
{
    static const QString columns = [] {
        QStringList read;
        for (const char *column : kVersionColumnNames)
            read << QStringLiteral("CAST(%1 AS TEXT)").arg(QLatin1String(column));
        return read.join(QStringLiteral(", "));
    }();
    return columns;
}

void Version::add(const QSqlQuery &query)
{
    QVariantList row;
    for (int column = 0; column < kVersionColumns; ++column)
        row << query.value(column);
    add(row);
}

void Version::add(const QVariantList &row)
{
    QByteArray text;
    for (int column = 0; column < kVersionColumns; ++column) {
        if (column > 0)
            text += kColumnBreak;
        const QVariant value = row.value(column);
        if (value.isNull())
            text += kNull;
        else if (column == kKitchenStateColumn && KitchenMark::isMark(value.toString()))
            text += kSent.toUtf8();
        else
            text += value.toString().toUtf8();
    }
    m_rows << text;
}

QString Version::text() const
{
    if (m_rows.isEmpty())
        return {};
    // Sorting a copy makes the version independent of the order the rows came in. Equal rows are
    // all kept, so taking away one of two identical lines still changes the hash.
    QList<QByteArray> rows = m_rows;
    std::sort(rows.begin(), rows.end());
    return QString::fromLatin1(QCryptographicHash::hash(rows.join(kRowBreak), QCryptographicHash::Sha256).toHex());
}

db::Bound versionRead(const db::Dialect &dialect, const Rows &rows)
{
    // The table comes from the program (kTableRows, paket, gelal), never from input.
    return {QStringLiteral("SELECT ") + versionColumns() + QStringLiteral(" FROM ") + rows.table
                + QStringLiteral(" WHERE masa = ? ORDER BY ") + dialect.insertionOrder(),
            {rows.key}};
}

Check checkOf(const QList<QVariantList> &rows, const QString &loaded)
{
    // No rows against an empty loaded version is not Gone: both texts are empty below, which gives
    // Unchanged. Rows against an empty loaded version give Changed.
    if (rows.isEmpty() && !loaded.isEmpty())
        return Check::Gone;
    Version stored;
    for (const QVariantList &row : rows)
        stored.add(row);
    return stored.text() == loaded ? Check::Unchanged : Check::Changed;
}

std::optional<QString> storedVersion(const QSqlDatabase &database, const Rows &rows, QString *error,
                                     QString *openedAt)
{
    const db::Bound read = versionRead(db::Dialect::of(database), rows);
    QSqlQuery query(database);
    if (!db::exec(query, read.sql, read.values)) {
        *error = query.lastError().text();
        return std::nullopt;
    }
    Version stored;
    while (query.next()) {
        stored.add(query);
        // Each row overwrites the one before, so the insertion order in versionRead() decides
        // which time remains; with no rows *openedAt is left as it was.
        if (openedAt)
            *openedAt = query.value(kOpenedAtColumn).toString().trimmed();
    }
    return stored.text();
}

db::Bound marksRead(const QSqlDatabase &database, const Rows &rows)
{
    const db::Bound gone =
        db::WriteOwner::gone(database, db::WriteOwner::Of::KitchenSend, KitchenMark::sendIn(QStringLiteral("durum")));
    const db::Bound marked = KitchenMark::heldIn(QStringLiteral("durum"));
    // The gone test stands in the SELECT list, ahead of the WHERE clause, so its values are bound
    // first; leftSendsCount() has the two tests the other way round.
    return {QStringLiteral("SELECT DISTINCT durum, CASE WHEN %1 THEN 1 ELSE 0 END FROM masalar WHERE masa = ? AND %2")
                .arg(gone.sql, marked.sql),
            gone.values + QVariantList{rows.key} + marked.values};
}

QString inTheWay(const QList<QVariantList> &marks)
{
    if (marks.isEmpty())
        return {};
    // The second column is 0 while the program of the send is not gone. One such mark outweighs
    // those left over: flags 1 and 0 together give kSendPrinting.
    const bool printing =
        std::any_of(marks.cbegin(), marks.cend(), [](const QVariantList &mark) { return mark.value(1).toInt() == 0; });
    return printing ? kSendPrinting : kSendLeft;
}

std::optional<QString> sendsInTheWay(const QSqlDatabase &database, const Rows &rows, QString *error)
{
    // An empty text means nothing is in the way, while nullopt is kept for a failed read, so a
    // caller has to tell the two apart.
    if (!rows.isTable())
        return QString();
    const db::Bound read = marksRead(database, rows);
    QSqlQuery query(database);
    if (!db::exec(query, read.sql, read.values, error))
        return std::nullopt;
    QList<QVariantList> marks;
    while (query.next())
        marks.append({query.value(0), query.value(1)});
    return inTheWay(marks);
}

db::Bound leftSendsCount(const QSqlDatabase &database)
{
    const db::Bound gone =
        db::WriteOwner::gone(database, db::WriteOwner::Of::KitchenSend, KitchenMark::sendIn(QStringLiteral("durum")));
    const db::Bound marked = KitchenMark::heldIn(QStringLiteral("durum"));
    return {QStringLiteral("SELECT COUNT(*) FROM masalar WHERE %1 AND %2").arg(marked.sql, gone.sql),
            marked.values + gone.values};
}

bool stoppedByGuard(const db::WriteBatch &batch)
{
    // The guards fail by dividing by zero.
    static const QString kDivisionByZero = QStringLiteral("22012");
    // On SQLite a guard only returns false, so a batch stopped without an error was stopped by
    // one. On the server any division by zero counts, so the other statements of a batch must not
    // cause one.
    return batch.dialect().isServer() ? batch.error().nativeErrorCode() == kDivisionByZero
                                      : batch.error().type() == QSqlError::NoError;
}

LoadedRows::LoadedRows(Rows rows, QString loaded) : m_rows(std::move(rows)), m_loaded(std::move(loaded))
{
}

bool LoadedRows::read(db::WriteBatch &batch)
{
    // The lock comes first so that no other till changes the rows between this read and the writes
    // that follow. The results land in m_stored and m_marks once the batch sends the reads, so
    // this object has to stay in place until then.
    return batch.lock(m_rows.table) && batch.read(versionRead(batch.dialect(), m_rows), &m_stored)
           && (!m_rows.isTable() || batch.read(marksRead(batch.database(), m_rows), &m_marks));
}

bool LoadedRows::guard(db::WriteBatch &batch)
{
    if (!batch.dialect().isServer())
        return check() == Check::Unchanged && sendsInTheWay().isEmpty();
    const db::Bound version = serverVersion(m_rows);
    QString unmarked;
    QVariantList values = version.values + QVariantList{m_loaded};
    if (m_rows.isTable()) {
        const db::Bound marked = KitchenMark::heldIn(QStringLiteral("durum"));
        unmarked = QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM masalar WHERE masa = ? AND %1)").arg(marked.sql);
        values << m_rows.key << marked.values;
    }
    // Dividing by zero fails the statement, and with it the transaction.
    // A version of no rows is bound as NULL.
    return batch.add(QStringLiteral("SELECT 1 / CASE WHEN %1 = COALESCE(CAST(? AS TEXT), '')%2 THEN 1 ELSE 0 END")
                         .arg(version.sql, unmarked),
                     values);
}

Check LoadedRows::check() const
{
    return checkOf(m_stored, m_loaded);
}

QString LoadedRows::sendsInTheWay() const
{
    return inTheWay(m_marks);
}

QString LoadedRows::openedAt() const
{
    return m_stored.isEmpty() ? QString() : m_stored.last().value(kOpenedAtColumn).toString().trimmed();
}

bool LoadedRows::remove(db::WriteBatch &batch) const
{
    // Deletes whatever stands under the key, not just the rows that were read, so it belongs after
    // guard() in the same batch.
    return batch.add(QStringLiteral("DELETE FROM %1 WHERE masa = ?").arg(m_rows.table), {m_rows.key});
}

}  // namespace checkout::tablerows
