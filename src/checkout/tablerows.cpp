#include "checkout/tablerows.h"

#include "core/database.h"

#include <QCryptographicHash>
#include <QSqlError>

#include <algorithm>

namespace checkout::tablerows {

QString versionColumns()
{
    static const QString columns = [] {
        QStringList read;
        for (const char *column : {"tarih", "barkod", "urun", "miktar", "fiyat", "toplam", "urunno", "saat", "garson",
                                   "fisno", "hazirlanis", "\"Not\""})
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
    QStringList values;
    for (int column = 0; column < kVersionColumns; ++column) {
        const QVariant value = row.value(column);
        values << (value.isNull() ? QStringLiteral("\x01") : value.toString());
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

db::Bound versionRead(db::Engine engine, const QString &table)
{
    return {QStringLiteral("SELECT ") + versionColumns() + QStringLiteral(" FROM masalar WHERE masa = ? ORDER BY ")
                + db::Dialect(engine).insertionOrder(),
            {table.trimmed()}};
}

Check checkOf(const QList<QVariantList> &rows, const QString &loaded)
{
    Version stored;
    for (const QVariantList &row : rows)
        stored.add(row);
    return stored.text() == loaded ? Check::Unchanged : Check::Changed;
}

std::optional<QString> storedVersion(const QSqlDatabase &database, const QString &table, QString *error,
                                     QString *openedAt)
{
    const db::Bound read = versionRead(db::engineOf(database), table);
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

Check lockAndCheck(QSqlDatabase &database, const QString &table, const QString &loaded, QString *error,
                   QString *openedAt)
{
    if (!db::Dialect::of(database).lockTable(database, QStringLiteral("masalar"), error))
        return Check::Failed;
    const std::optional<QString> stored = storedVersion(database, table, error, openedAt);
    if (!stored)
        return Check::Failed;
    return *stored == loaded ? Check::Unchanged : Check::Changed;
}

}  // namespace checkout::tablerows
