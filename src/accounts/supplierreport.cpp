#include "accounts/supplierreport.h"

#include "core/db/connection.h"
#include "core/db/database.h"
#include "platform/report/richtext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace accounts::suppliers {

namespace {

const QString kTab = QStringLiteral("\\tab ");
constexpr int kBalanceTabs = 10;

}  // namespace

std::optional<QList<Supplier>> reportSuppliers(const QSqlDatabase &database, bool onlyOwed, QString *error)
{
    std::optional<QList<Supplier>> suppliers = allSuppliers(database, error);
    if (suppliers && onlyOwed)
        suppliers->removeIf([](const Supplier &supplier) { return supplier.borcun <= Money(); });
    return suppliers;
}

QString fillReport(const QString &templateText, const QList<Supplier> &suppliers)
{
    using report::richtext::valueText;
    report::richtext::BlockFill fill;
    fill.placeholders = {QStringLiteral("::no::"), QStringLiteral("::firma::"), QStringLiteral("::telefon::"),
                         QStringLiteral("::borcu::")};
    fill.totalPlaceholder = QStringLiteral("::toplam::");
    Money total;
    for (const Supplier &supplier : suppliers) {
        fill.records << QStringList{
            valueText(QStringLiteral("Firma no: ")) + kTab + valueText(supplier.code()),
            valueText(QStringLiteral("Firma adı: ")) + kTab + valueText(supplier.firma),
            valueText(QStringLiteral("Telefon: ")) + kTab + valueText(supplier.tel1),
            kTab.repeated(kBalanceTabs) + valueText(connection::FormatAmount(supplier.borcun.toDouble()))};
        total += supplier.borcun;
    }
    fill.total = valueText(connection::FormatAmount(total.toDouble()));
    return report::richtext::fillBlocks(templateText, fill);
}

}  // namespace accounts::suppliers
