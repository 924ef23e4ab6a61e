#include "accounts/supplierstatement.h"

namespace accounts::suppliers {

const statement::LedgerShape &ledgerShape()
{
    static const statement::LedgerShape shape{QStringLiteral("toptanciislemleri"), QStringLiteral("firmano"),
                                              QStringLiteral("aldiklarin"), QStringLiteral("odemelerin"),
                                              QStringLiteral("faturano")};
    return shape;
}

std::optional<statement::Side> editableSide(const QString &kind)
{
    static const QList<QPair<QString, statement::Side>> sides{
        {QStringLiteral("Kayıt"), statement::Side::Debit},
        {kind::CreditPurchase, statement::Side::Debit},
        {QStringLiteral("KASA"), statement::Side::Credit},
        {QStringLiteral("POS"), statement::Side::Credit},
        {kind::GoodsReturned, statement::Side::Credit},
        {kind::CarriedOver, statement::Side::Debit}};
    for (const auto &[start, side] : sides) {
        if (kind.startsWith(start))
            return side;
    }
    return std::nullopt;
}

namespace {

statement::CacheWriter cacheOf(int no)
{
    return [no](QSqlDatabase &database, QString *error) { return recomputeCache(database, no, error).has_value(); };
}

}  // namespace

statement::Outcome editMovement(QSqlDatabase &database, int no, int rowNo, const QString &amountText,
                                const statement::AuditWriter &audit, const QDateTime &at)
{
    const std::optional<Money> amount = Money::parse(amountText.trimmed());
    if (!amount)
        return {statement::Outcome::Status::Refused, kNotANumber};
    return statement::editAmount(database, ledgerShape(), QString::number(no), rowNo, editableSide, *amount, audit,
                                 cacheOf(no), at);
}

statement::Outcome deleteMovement(QSqlDatabase &database, int no, int rowNo, const statement::AuditWriter &audit,
                                  const QDateTime &at)
{
    return statement::deleteRow(database, ledgerShape(), QString::number(no), rowNo, audit, cacheOf(no), at);
}

std::optional<InvoiceLink> invoiceLink(const QString &supplierCode, const statement::Line &line)
{
    const bool purchase = line.kind.startsWith(kind::PurchaseInvoice);
    if (!purchase && !line.kind.startsWith(kind::ReturnInvoice))
        return std::nullopt;
    return InvoiceLink{supplierCode, line.document.trimmed(), !purchase, line.day};
}

}  // namespace accounts::suppliers
