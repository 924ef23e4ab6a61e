#include "accounts/supplierreport.h"

#include "core/connection.h"
#include "core/database.h"
#include "platform/report/richtext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace accounts::suppliers {

namespace {

const QString kNo = QStringLiteral("::no::");
const QString kName = QStringLiteral("::firma::");
const QString kPhone = QStringLiteral("::telefon::");
const QString kBalance = QStringLiteral("::borcu::");
const QString kTotal = QStringLiteral("::toplam::");
const QString kTab = QStringLiteral("\\tab ");
const QString kPar = QStringLiteral("\\par ");
const QString kHidden = QStringLiteral("\\del ");
constexpr int kBalanceTabs = 10;

// A value in the document: escaped, and its colons written as character
// codes so that no value can form a placeholder of a later supplier.
QString valueText(const QString &value)
{
    return report::richtext::escaped(value).replace(QLatin1Char(':'), QLatin1String("\\'3a"));
}

void replaceFirst(QString &text, const QString &placeholder, const QString &value)
{
    const qsizetype at = text.indexOf(placeholder);
    if (at >= 0)
        text.replace(at, placeholder.size(), value);
}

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
    QString text = templateText;
    Money total;
    for (const Supplier &supplier : suppliers) {
        replaceFirst(text, kNo, valueText(QStringLiteral("Firma no: ")) + kTab + valueText(supplier.code()));
        replaceFirst(text, kName, valueText(QStringLiteral("Firma adı: ")) + kTab + valueText(supplier.firma));
        replaceFirst(text, kPhone, valueText(QStringLiteral("Telefon: ")) + kTab + valueText(supplier.tel1));
        // The balance, then a fresh block for the next supplier.
        replaceFirst(text, kBalance,
                     kTab.repeated(kBalanceTabs) + valueText(connection::FormatAmount(supplier.borcun.toDouble()))
                         + kPar + kPar + kNo + kPar + kName + kPar + kPhone + kPar + kBalance);
        total += supplier.borcun;
    }
    text.replace(kNo, kHidden);
    text.replace(kPar + kName, kHidden);
    text.replace(kPar + kPhone, kHidden);
    text.replace(kPar + kBalance, kHidden);
    text.replace(kTotal, valueText(connection::FormatAmount(total.toDouble())));
    return text;
}

}  // namespace accounts::suppliers
