/*
 * Reads customers from the database and turns them into the blocks of a rich-text balance list.
 * customers() supplies the rows by number, and fill() hands each one, as three labelled texts and
 * a debt, to the balance list code.
 */
#include "devices/debtlist.h"

#include "core/db/database.h"
#include "platform/report/balancelist.h"

#include <QSqlError>
#include <QSqlQuery>

namespace devices::debtlist {

std::optional<QList<Customer>> customers(const QSqlDatabase &database, bool allCustomers, QString *error)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // Without allCustomers, a balance of exactly 0 is left out, and so is a negative one.
    const QString sql = QStringLiteral("SELECT no, ad, soyad, telefon, toplamborcu FROM musteriler")
                        + (allCustomers ? QString() : QStringLiteral(" WHERE toplamborcu > 0"))
                        + QStringLiteral(" ORDER BY no");
    // The error pointer must be valid, as it is written on failure. nullopt means the query
    // failed; an empty list means nobody matched.
    if (!db::exec(query, sql)) {
        *error = QStringLiteral("Müşteriler okunamadı: ") + query.lastError().text();
        return std::nullopt;
    }
    QList<Customer> found;
    while (query.next()) {
        found << Customer{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                          query.value(3).toString(), Money::fromStored(query.value(4).toDouble())};
    }
    return found;
}

QString fill(const QString &templateText, const QList<Customer> &customers)
{
    QList<report::balancelist::Account> accounts;
    for (const Customer &customer : customers) {
        // The three texts stand in the order of the three placeholders passed below: number, name,
        // telephone. Keep both in step.
        accounts << report::balancelist::Account{
            {QStringLiteral("Müşteri No: \t") + QString::number(customer.no),
             QStringLiteral("Müşteri adı: \t") + customer.ad + QStringLiteral("\t") + customer.soyad,
             QStringLiteral("Tel: \t\t") + customer.telefon},
            customer.toplamborcu};
    }
    return report::balancelist::fill(
        templateText, {QStringLiteral("::no::"), QStringLiteral("::ad::"), QStringLiteral("::telefon::")}, accounts);
}

}  // namespace devices::debtlist
