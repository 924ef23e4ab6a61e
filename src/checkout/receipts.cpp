#include "checkout/receipts.h"

#include "core/database.h"

#include <QSqlQuery>

namespace checkout::receipts {

std::optional<int> countOn(const QSqlDatabase &database, const QDate &day)
{
    if (!database.isOpen())
        return std::nullopt;
    QSqlQuery query(database);
    const db::DayRange range(day, day);
    if (!db::exec(query, QStringLiteral("SELECT COUNT(*) FROM fisno WHERE ") + range.sql(QStringLiteral("tarih")),
                  range.values(db::DayRange::Column::Date))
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
