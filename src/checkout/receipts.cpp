/*
 * Answers two questions from the stored receipt headers: how many receipts fall on a day, and
 * which number comes next. An empty result means the answer could not be read, which callers must
 * keep apart from a count of 0.
 */
#include "checkout/receipts.h"

#include "core/db/database.h"
#include "core/db/statements.h"

#include <QSqlQuery>

namespace checkout::receipts {

std::optional<int> countOn(const QSqlDatabase &database, const QDate &day, QString *error)
{
    if (!database.isOpen()) {
        if (error)
            *error = QStringLiteral("connection not open");
        return std::nullopt;
    }
    // Counted after every sale: the statement stays prepared.
    const db::DayRange range(day, day);
    db::Statement count(database, QStringLiteral("SELECT COUNT(*) FROM fisno WHERE ") + range.sql(QStringLiteral("tarih")));
    if (!count.exec(range.values(db::DayRange::Column::Date), error) || !count.query().next())
        return std::nullopt;
    return count.query().value(0).toInt();
}

std::optional<int> nextNumber(const QSqlDatabase &database)
{
    if (!database.isOpen())
        return std::nullopt;
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("SELECT MAX(fisno) FROM fisno")) || !query.next())
        return std::nullopt;
    // MAX over an empty table still returns one row, holding NULL, which is why the null test and
    // not next() detects the first receipt.
    return query.value(0).isNull() ? 1 : query.value(0).toInt() + 1;
}

}  // namespace checkout::receipts
