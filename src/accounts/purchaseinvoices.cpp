/*
 * Asks alislar for at most one row with the trimmed number, since only existence matters, and
 * turns a hit into the refusal text; the && skips query.next() when execution failed.
 */
#include "accounts/purchaseinvoices.h"

#include "core/database.h"

#include <QSqlQuery>

namespace accounts::purchases {

bool invoiceNumberUsed(const QSqlDatabase &database, const QString &number)
{
    QSqlQuery query(database);
    return db::exec(query,
                    QStringLiteral("SELECT 1 FROM alislar WHERE faturano = ?") + db::Dialect::of(database).limit(1),
                    {number.trimmed()})
           && query.next();
}

std::optional<QString> invoiceNumberRefusal(const QSqlDatabase &database, const QString &number)
{
    return invoiceNumberUsed(database, number) ? std::optional<QString>(kInvoiceNumberUsed) : std::nullopt;
}

}  // namespace accounts::purchases
