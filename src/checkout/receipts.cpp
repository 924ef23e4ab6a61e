#include "checkout/receipts.h"

#include "core/database.h"

#include <QSqlQuery>

namespace checkout::receipts {

std::optional<int> countOn(const QSqlDatabase &database, const QDate &day)
{
    if (!database.isOpen())
        return std::nullopt;
    QSqlQuery query(database);
    const QVariant date = db::toDb(day);
    if (!db::exec(query, QStringLiteral("SELECT COUNT(*) FROM fisno WHERE tarih BETWEEN ? AND ?"), {date, date})
        || !query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

std::optional<int> nextNumber(const QSqlDatabase &database)
{
    if (!database.isOpen())
        return std::nullopt;
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("SELECT MAX(fisno) FROM fisno")) || !query.next())
        return std::nullopt;
    return query.value(0).isNull() ? 1 : query.value(0).toInt() + 1;
}

}  // namespace checkout::receipts
