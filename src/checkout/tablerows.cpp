#include "checkout/tablerows.h"

#include "core/database.h"

#include <QCryptographicHash>
#include <QSqlError>

#include <algorithm>

namespace checkout::tablerows {

QString versionColumns()
{
    return QStringLiteral("tarih, barkod, urun, miktar, fiyat, toplam, urunno, saat, garson, fisno, hazirlanis, \"Not\"");
}

void Version::add(const QSqlQuery &query)
{
    QStringList values;
    for (int column = 0; column < kVersionColumns; ++column) {
        const QVariant value = query.value(column);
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

std::optional<QString> storedVersion(const QSqlDatabase &database, const QString &table, QString *error,
                                     QString *openedAt)
{
    QSqlQuery query(database);
    if (!db::exec(query,
                  QStringLiteral("SELECT ") + versionColumns() + QStringLiteral(" FROM masalar WHERE masa = ? ORDER BY ")
                      + db::Dialect::of(database).insertionOrder(),
                  {table.trimmed()})) {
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
