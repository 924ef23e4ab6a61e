/*
 * Decides which ledger movements of a supplier may be corrected and passes corrections and
 * deletions to books::statement. Both operations hand over the same rules object, so they agree on
 * the editable side and on the cash booking tied to a row. Kinds are recognised by how their text
 * begins, because rows may carry more text after it.
 */
#include "accounts/supplierstatement.h"

#include "accounts/suppliercard.h"

namespace accounts::suppliers {

namespace statement = books::statement;

std::optional<statement::Side> editableSide(const QString &kind)
{
    // The first matching start wins. "Ürün alındı" is also the start of "Ürün alındı A.F.", so
    // invoice purchases come out as Debit too. "POS KASA " needs its own entry because it does not
    // start with "KASA". The parameter `kind` does not hide the namespace in `kind::`, since
    // lookup before `::` ignores variables.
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

const statement::Rules &correctionRules()
{
    static const statement::Rules rules{editableSide, [](const statement::StoredRow &row) {
                                            // Both tests must hold: a "KASA " row with a reference
                                            // other than "-1" yields no booking, and neither does
                                            // a "POS KASA " row.
                                            return row.kind.startsWith(kind::CashPayment)
                                                           && row.reference == kPaymentMark
                                                       ? std::optional<books::Booking>(cashPaymentBooking(row.name))
                                                       : std::nullopt;
                                        }};
    return rules;
}

core::Result editMovement(QSqlDatabase &database, int no, const statement::Line &shown, const QString &amountText,
                           const QDateTime &at)
{
    const std::optional<Money> amount = Money::parse(amountText, typedfigure::Sign::NotBelowZero);
    // Text that is not an amount, or is below zero, is refused before the database is touched.
    if (!amount)
        return core::Result::refused(Money::refusal(amountText, kNotANumber, typedfigure::Sign::NotBelowZero));
    return statement::editAmount(database, books::ledger::suppliers(), no, shown, correctionRules(), *amount, at);
}

core::Result deleteMovement(QSqlDatabase &database, int no, const statement::Line &shown, const QDateTime &at)
{
    return statement::deleteRow(database, books::ledger::suppliers(), no, shown, correctionRules(), at);
}

std::optional<InvoiceLink> invoiceLink(const QString &supplierCode, const statement::Line &line)
{
    const bool purchase = line.kind.startsWith(kind::PurchaseInvoice);
    if (!purchase && !line.kind.startsWith(kind::ReturnInvoice))
        return std::nullopt;
    // Past the test above, a row that is not a purchase can only be a return, hence `!purchase`
    // for isReturn.
    return InvoiceLink{supplierCode, line.document.trimmed(), !purchase, line.day};
}

}  // namespace accounts::suppliers
