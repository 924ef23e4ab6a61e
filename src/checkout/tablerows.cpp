#include "checkout/tablerows.h"

#include "checkout/saleline.h"
#include "core/db/database.h"
#include "core/db/writebatch.h"
#include "core/db/writeowner.h"

#include <QCryptographicHash>
#include <QSqlError>

#include <algorithm>

namespace checkout::tablerows {

Rows tableRows(const QString &table)
{
    return {kTableRows, table.trimmed()};
}

std::optional<Rows> loadedRows(const OrderContext &order)
{
    if (order.tableFromMap())
        return tableRows(order.ActiveTable);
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

QString versionColumns()
{
    static const QString columns = [] {
        QStringList read;
        for (const char *column : {"tarih", "barkod", "urun", "miktar", "fiyat", "toplam", "urunno", "saat", "garson",
                                   "fisno", "hazirlanis", "\"Not\"", "durum"})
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

bool isBeingPrinted(const QString &state)
{
    return state.startsWith(kBeingPrinted + QLatin1Char(' '));
}

void Version::add(const QVariantList &row)
{
    QStringList values;
    for (int column = 0; column < kVersionColumns; ++column) {
        const QVariant value = row.value(column);
        const bool printing = column == kKitchenStateColumn && isBeingPrinted(value.toString().trimmed());
        values << (value.isNull() ? QStringLiteral("\x01") : printing ? kSent : value.toString());
    }
    m_rows << values.join(QChar(0x1f));
}

QString Version::text() const
{
    if (m_rows.isEmpty())
        return {};
    QStringList rows = m_rows;
    std::sort(rows.begin(), rows.end());
    return QString::fromLatin1(
        QCryptographicHash::hash(rows.join(QChar(0x1e)).toUtf8(), QCryptographicHash::Sha256).toHex());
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
        if (openedAt)
            *openedAt = query.value(kOpenedAtColumn).toString().trimmed();
    }
    return stored.text();
}

std::optional<QString> sendsInTheWay(const QSqlDatabase &database, const Rows &rows, QString *error)
{
    if (!rows.isTable())
        return QString();
    QSqlQuery marks(database);
    if (!db::exec(marks, QStringLiteral("SELECT DISTINCT durum FROM masalar WHERE masa = ? AND durum LIKE ?"),
                  {rows.key, kBeingPrinted + QStringLiteral(" %")}, error))
        return std::nullopt;
    QList<qint64> sends;
    while (marks.next()) {
        bool ok = false;
        const qint64 send = marks.value(0).toString().trimmed().mid(kBeingPrinted.size() + 1).toLongLong(&ok);
        if (ok)
            sends << send;
    }
    marks.finish();
    const bool server = db::Dialect::of(database).isServer();
    bool left = false;
    for (const qint64 send : sends) {
        bool gone = false;
        if (server) {
            const db::Bound goneOnServer = db::WriteOwner::goneOnServer(db::WriteOwner::Of::KitchenSend, QStringLiteral("?"));
            QSqlQuery owner(database);
            if (!db::exec(owner, QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END").arg(goneOnServer.sql),
                          goneOnServer.values + QVariantList{QString::number(send)}, error)
                || !owner.next())
                return std::nullopt;
            gone = owner.value(0).toLongLong() > 0;
        } else {
            gone = db::WriteOwner::goneLocally(database, db::WriteOwner::Of::KitchenSend, send);
        }
        if (!gone)
            return kSendPrinting;
        left = true;
    }
    return left ? kSendLeft : QString();
}

LoadedRows::LoadedRows(Rows rows, QString loaded) : m_rows(std::move(rows)), m_loaded(std::move(loaded))
{
}

bool LoadedRows::read(db::WriteBatch &batch)
{
    return batch.lock(m_rows.table) && batch.read(versionRead(batch.dialect(), m_rows), &m_stored);
}

Check LoadedRows::check() const
{
    return checkOf(m_stored, m_loaded);
}

QString LoadedRows::openedAt() const
{
    return m_stored.isEmpty() ? QString() : m_stored.last().value(kOpenedAtColumn).toString().trimmed();
}

QStringList LoadedRows::beingPrinted() const
{
    QStringList states;
    for (const QVariantList &row : m_stored) {
        const QString state = row.value(kKitchenStateColumn).toString().trimmed();
        if (isBeingPrinted(state) && !states.contains(state))
            states << state;
    }
    return states;
}

bool LoadedRows::remove(db::WriteBatch &batch) const
{
    return batch.add(QStringLiteral("DELETE FROM %1 WHERE masa = ?").arg(m_rows.table), {m_rows.key});
}

}  // namespace checkout::tablerows
