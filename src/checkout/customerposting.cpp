/*
 * Builds the ledger rows and loyalty points of a posting for one customer, without writing them.
 * customerMovement makes one row per sale line, then adds a balancing row and the payment rows
 * that the effect calls for; a split payment takes a short path with a single row. lineTarget says
 * what the line rows must add up to, and customerCache says how the balance cache is treated. Both
 * switch over CustomerEffect, as customerMovement does, so a new effect has to be placed in all
 * three.
 */
#include "checkout/customerposting.h"

#include "books/customerledger.h"
#include "checkout/linefigures.h"
#include "platform/turkishtext.h"

namespace checkout {

namespace {

namespace kind = books::customerledger::kind;
using books::ledger::Row;

constexpr int kTextLimit = 50;

// quantity, unit and name: "2 ADET ELMA", "1,5 KİLOGRAM DOMATES".
QString lineText(const SaleLine &line)
{
    // Quantity and unit stand in front, so a long text loses the end of the name and not the
    // figures.
    return trtext::cutToLength(line.quantity.text() + QLatin1Char(' ') + line.unit + QLatin1Char(' ') + trtext::isolated(line.name),
                               kTextLimit);
}

Money lineAmount(const SaleLine &line)
{
    // Worked out as for a sale even when goods come back; customerMovement puts the minus sign on.
    return lineFigures(line, false).amount;
}

bool isBuyBack(CustomerEffect effect)
{
    return effect == CustomerEffect::BuyBackForCash || effect == CustomerEffect::BuyBackOnAccount;
}

// The balance change the lines' rows add up to: the total, taken from the
// account on a return or a buy-back; nothing where no money goes on it.
std::optional<Money> lineTarget(const CustomerPostingInput &input)
{
    const Money total = input.total;
    // There is no default case, so a compiler that checks enum switches can point out an effect
    // that was not handled.
    switch (input.effect) {
    case CustomerEffect::AccountSale:
        return total;
    case CustomerEffect::AccountReturn:
    case CustomerEffect::BuyBackForCash:
    case CustomerEffect::BuyBackOnAccount:
        return -total;
    case CustomerEffect::Invoice:
    case CustomerEffect::ReturnNotOnAccount:
    case CustomerEffect::SplitAccountPart:
        break;
    }
    return std::nullopt;
}

}  // namespace

books::ledger::Cache customerCache(CustomerEffect effect)
{
    switch (effect) {
    case CustomerEffect::AccountSale:
    case CustomerEffect::AccountReturn:
    case CustomerEffect::BuyBackOnAccount:
    // Follows the ledger although the balance ends where it was: for a total of 100 the lines and
    // discount come to -100 and the cash row adds 100.
    case CustomerEffect::BuyBackForCash:
    case CustomerEffect::SplitAccountPart:
        break;
    // Rows without amounts.
    case CustomerEffect::Invoice:
    case CustomerEffect::ReturnNotOnAccount:
        return books::ledger::Cache::Keep;
    }
    return books::ledger::Cache::FollowLedger;
}

std::optional<CustomerPosting> customerMovement(int customerNo, const CustomerPostingInput &input)
{
    // Zero and negative numbers stand for no customer account, so there is no movement at all.
    if (customerNo <= 0)
        return std::nullopt;
    Row heading;
    heading.at = input.at;
    heading.reference = input.receiptNumber.trimmed();
    heading.name = input.customerName.trimmed();
    // Two headings are kept: the rows for lines, discount and split part use the shortened name,
    // the payment rows the whole one.
    Row lineHeading = heading;
    lineHeading.name = trtext::cutToLength(heading.name, kTextLimit);

    CustomerPosting posting;
    books::ledger::Movement &movement = posting.movement;
    movement.account = customerNo;
    movement.cache = customerCache(input.effect);
    // The account part of a split payment: one row, no loyalty points.
    if (input.effect == CustomerEffect::SplitAccountPart) {
        Row part = lineHeading;
        part.kind = kind::SplitPayment + heading.reference.value_or(QString());
        part.debit = input.total;
        movement.rows.append(part);
        return posting;
    }
    // Empty for effects that put no money on the account; their rows then keep both amounts unset.
    const std::optional<Money> target = lineTarget(input);
    Money lines;
    for (const SaleLine &line : input.lines) {
        Row row = lineHeading;
        switch (input.effect) {
        case CustomerEffect::Invoice:
            row.kind = kind::InvoiceIssued;
            break;
        case CustomerEffect::ReturnNotOnAccount:
        case CustomerEffect::AccountReturn:
            row.kind = trtext::cutToLength(line.name, kTextLimit) + kind::ReturnGiven;
            break;
        case CustomerEffect::AccountSale:
            row.kind = lineText(line);
            break;
        case CustomerEffect::BuyBackForCash:
        case CustomerEffect::BuyBackOnAccount:
            // The suffix is added after the cut, so this text can be longer than kTextLimit.
            row.kind = lineText(line) + kind::BoughtBack;
            break;
        // Not reached, since this effect has already returned; it keeps the switch complete.
        case CustomerEffect::SplitAccountPart:
            break;
        }
        // Goods coming back are written as a negative debit, not as a credit.
        if (target)
            row.debit = input.effect == CustomerEffect::AccountSale ? lineAmount(line) : -lineAmount(line);
        lines += row.debit.value_or(Money());
        movement.rows.append(row);
    }
    // The general discount (and any rounding of the total) in a row of its
    // own, so that the lines' rows add up to the total the balance moves by.
    if (target && *target != lines) {
        // On a sale, lines of 60 and 50 with a total of 100 leave a gap of -10, written as a
        // credit of 10. On a return the lines give -110 against -100, so the row is a debit of 10.
        Row discount = lineHeading;
        discount.kind = kind::GeneralDiscount;
        const Money gap = *target - lines;
        if (gap.isNegative())
            discount.credit = -gap;
        else
            discount.debit = gap;
        movement.rows.append(discount);
    }
    // The full sale has been debited above, so a part paid now goes against it as a credit: a
    // total of 100 with 30 paid raises the balance by 70.
    if (input.effect == CustomerEffect::AccountSale && !input.paidNow.isZero()) {
        Row paid = heading;
        paid.kind = kind::PartPayment;
        paid.credit = input.paidNow;
        movement.rows.append(paid);
    }
    // Crediting the whole total cancels the debits, so the account shows both sale and payment
    // while the balance stays. partPaymentDefault asks for no part payment in this case.
    if (input.effect == CustomerEffect::AccountSale && input.paysNow) {
        Row paid = heading;
        paid.kind = kind::PaidAtOnce;
        paid.credit = input.total;
        movement.rows.append(paid);
    }
    if (input.effect == CustomerEffect::BuyBackForCash) {
        Row paid = heading;
        paid.kind = kind::BuyBackPaidInCash;
        paid.debit = input.total;
        movement.rows.append(paid);
    }

    const bool returned = input.effect == CustomerEffect::AccountReturn
                       || input.effect == CustomerEffect::ReturnNotOnAccount;
    // Points are added for a sale, taken back for either kind of return and left alone for a
    // buy-back.
    posting.points = isBuyBack(input.effect) ? 0 : (returned ? -input.points : input.points);
    return posting;
}

}  // namespace checkout
