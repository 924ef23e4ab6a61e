/*
 * Adds points to a customer's stored loyalty points `kar`, a null there counting as 0; a negative
 * amount takes points back.
 */
#include "accounts/customerledger.h"

#include "core/database.h"

namespace accounts::ledger {

db::Bound pointsChange(int customerNo, double points)
{
    return {QStringLiteral("UPDATE musteriler SET kar = COALESCE(kar, 0) + ? WHERE no = ?"), {points, customerNo}};
}

bool addPoints(QSqlDatabase &database, int customerNo, double points, QString *error)
{
    return db::run(database, pointsChange(customerNo, points), error);
}

}  // namespace accounts::ledger
