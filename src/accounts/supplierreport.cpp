/*
 * Picks the suppliers for a report and turns them into filled template text; a caller checks that
 * the first step succeeded before handing its list to the second.
 */
#include "accounts/supplierreport.h"

#include "platform/report/balancelist.h"

namespace accounts::suppliers {

std::optional<QList<Supplier>> reportSuppliers(const QSqlDatabase &database, bool onlyOwed, QString *error)
{
    std::optional<QList<Supplier>> suppliers = allSuppliers(database, error);
    // A failed read passes through as empty, distinct from a list without rows. Of the balances
    // 120, 0 and -15 only 120 stays.
    if (suppliers && onlyOwed)
        suppliers->removeIf([](const Supplier &supplier) { return supplier.borcun <= Money(); });
    return suppliers;
}

QString fillReport(const QString &templateText, const QList<Supplier> &suppliers)
{
    QList<report::balancelist::Account> accounts;
    for (const Supplier &supplier : suppliers) {
        // The three texts stand in the same order as the placeholders passed to fill below.
        accounts << report::balancelist::Account{{QStringLiteral("Firma no: \t") + supplier.code(),
                                                  QStringLiteral("Firma adı: \t") + supplier.firma,
                                                  QStringLiteral("Telefon: \t") + supplier.tel1},
                                                 supplier.borcun};
    }
    return report::balancelist::fill(
        templateText, {QStringLiteral("::no::"), QStringLiteral("::firma::"), QStringLiteral("::telefon::")}, accounts);
}

}  // namespace accounts::suppliers
