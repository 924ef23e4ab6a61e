#include "devices/debtlist.h"

#include "core/db/connection.h"
#include "core/db/database.h"
#include "platform/report/richtext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace devices::debtlist {

namespace {

const QString kTab = QStringLiteral("\\tab ");
constexpr int kDebtTabs = 10;

}  // namespace

std::optional<QList<Customer>> customers(const QSqlDatabase &database, bool allCustomers, QString *error)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT no, ad, soyad, telefon, toplamborcu FROM musteriler")
                        + (allCustomers ? QString() : QStringLiteral(" WHERE toplamborcu > 0"))
                        + QStringLiteral(" ORDER BY no");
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
    using report::richtext::valueText;
    report::richtext::BlockFill blocks;
    blocks.placeholders = {QStringLiteral("::no::"), QStringLiteral("::ad::"), QStringLiteral("::telefon::"),
                           QStringLiteral("::borcu::")};
    blocks.totalPlaceholder = QStringLiteral("::toplam::");
    Money total;
    for (const Customer &customer : customers) {
        blocks.records << QStringList{
            valueText(QStringLiteral("Müşteri No: ")) + kTab + valueText(QString::number(customer.no)),
            valueText(QStringLiteral("Müşteri adı: ")) + kTab + valueText(customer.ad) + kTab + valueText(customer.soyad),
            valueText(QStringLiteral("Tel: ")) + kTab + kTab + valueText(customer.telefon),
            kTab.repeated(kDebtTabs) + valueText(connection::FormatAmount(customer.toplamborcu.toDouble()))};
        total += customer.toplamborcu;
    }
    blocks.total = valueText(connection::FormatAmount(total.toDouble()));
    return report::richtext::fillBlocks(templateText, blocks);
}

}  // namespace devices::debtlist
