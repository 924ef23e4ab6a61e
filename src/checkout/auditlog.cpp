#include "checkout/auditlog.h"

#include "accounts/statement.h"
#include "checkout/linefigures.h"
#include "checkout/salesession.h"
#include "core/database.h"
#include "platform/turkishtext.h"

namespace checkout::audit {

namespace {

constexpr int kTextLimit = 50;

enum class Copy { WholeSale, SingleLine };

// A sale copy keeps the whole name and cuts the group; a single line does
// the reverse and is stamped with the moment.
db::Fields auditRow(const SaleLine &line, const Context &context, const QString &reason, Copy copy)
{
    const LineFigures figures = lineFigures(line, context.isReturn);
    const QDate day = context.isReturn && context.soldOn.isValid() ? context.soldOn : context.at.date();
    const bool single = copy == Copy::SingleLine;
    db::Fields fields{{QStringLiteral("musterikod"), context.customerCode},
                      {QStringLiteral("adet"), line.quantity.toDouble()},
                      {QStringLiteral("odemesi"), reason},
                      {QStringLiteral("tarih"), db::toDb(day)},
                      {QStringLiteral("fiyat"), line.unitPrice.toDouble()},
                      {QStringLiteral("toplam"), figures.amount.toDouble()},
                      {QStringLiteral("kar"), figures.profit.toDouble()},
                      {QStringLiteral("urunstok"), QStringLiteral("0")},
                      {QStringLiteral("musteriadi"), context.customerName},
                      {QStringLiteral("urun2"), single ? line.name.left(kTextLimit) : line.name},
                      {QStringLiteral("grub2"), single ? line.group : line.group.left(kTextLimit)},
                      {QStringLiteral("satisiyapan"), context.userName.trimmed().left(kTextLimit)},
                      {QStringLiteral("saat"), trtext::formatTime(context.at.time())},
                      {QStringLiteral("barkod2"), line.barcode},
                      {QStringLiteral("urunlernosu"), line.productNo},
                      {QStringLiteral("fisno"), context.receiptNumber}};
    if (single)
        fields.append({QStringLiteral("Tarih2"), db::toDb(context.at)});
    return fields;
}

}  // namespace

Context contextOf(const SaleSession &sale, const QString &userName)
{
    const SaleHeader &header = sale.header();
    Context context;
    context.customerCode = header.customerCode;
    context.customerName = header.customerName;
    context.userName = userName;
    context.receiptNumber = QString::number(sale.receiptNumber());
    context.isReturn = header.paymentTab == PaymentTab::Return;
    context.soldOn = header.soldOn;
    context.at = QDateTime::currentDateTime();
    return context;
}

bool logSale(QSqlDatabase &database, const QList<SaleLine> &lines, const Context &context, const QString &reason,
             QString *error)
{
    for (const SaleLine &line : lines) {
        if (!db::appendRow(database, QStringLiteral("suphelisatislar"),
                           auditRow(line, context, reason, Copy::WholeSale), error))
            return false;
    }
    return true;
}

bool logLine(QSqlDatabase &database, const SaleLine &line, const Context &context, const QString &reason,
             QString *error)
{
    return db::appendRow(database, QStringLiteral("suphelisatislar"),
                         auditRow(line, context, reason, Copy::SingleLine), error);
}

bool logLineEdit(QSqlDatabase &database, const SaleLine &before, const SaleLine &after, const Context &context,
                 const QString &reason, QString *error)
{
    if (before.quantity == after.quantity && before.unitPrice == after.unitPrice)
        return true;
    return logLine(database, after, context, reason, error);
}

bool logPaymentRepair(QSqlDatabase &database, const PaymentRepair &repair, const QString &userName,
                      const QDateTime &at, QString *error)
{
    return db::appendRow(database, QStringLiteral("suphelisatislar"),
                         {{QStringLiteral("adet"), 1.0},
                          {QStringLiteral("odemesi"), kPaymentRepaired},
                          {QStringLiteral("tarih"), db::toDb(at.date())},
                          {QStringLiteral("fiyat"), repair.before.toDouble()},
                          {QStringLiteral("toplam"), repair.after.toDouble()},
                          {QStringLiteral("kar"), 0.0},
                          {QStringLiteral("musteriadi"), repair.cashier.left(kTextLimit)},
                          {QStringLiteral("urun2"), repair.part},
                          {QStringLiteral("satisiyapan"), userName.trimmed().left(kTextLimit)},
                          {QStringLiteral("saat"), trtext::formatTime(at.time())},
                          {QStringLiteral("fisno"), repair.receiptNumber},
                          {QStringLiteral("Tarih2"), db::toDb(at)}},
                         error);
}

bool logLedgerCorrection(QSqlDatabase &database, const accounts::statement::Correction &correction,
                         QString *error)
{
    const Money after = correction.after.value_or(Money());
    return db::appendRow(database, QStringLiteral("suphelisatislar"),
                         {{QStringLiteral("musterikod"), correction.account},
                          {QStringLiteral("adet"), 1.0},
                          {QStringLiteral("odemesi"), correction.after ? kLedgerAmountEdited : kLedgerRowDeleted},
                          {QStringLiteral("tarih"), db::toDb(correction.at.date())},
                          {QStringLiteral("fiyat"), correction.before.toDouble()},
                          {QStringLiteral("toplam"), after.toDouble()},
                          {QStringLiteral("kar"), 0.0},
                          {QStringLiteral("urun2"), correction.kind.left(kTextLimit)},
                          {QStringLiteral("grub2"), correction.table},
                          {QStringLiteral("satisiyapan"), correction.userName.trimmed().left(kTextLimit)},
                          {QStringLiteral("saat"), trtext::formatTime(correction.at.time())},
                          {QStringLiteral("fisno"), QString::number(correction.rowNo)},
                          {QStringLiteral("Tarih2"), db::toDb(correction.at)}},
                         error);
}

}  // namespace checkout::audit
