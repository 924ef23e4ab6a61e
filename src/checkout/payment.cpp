/*
 * Applies the cashier's choice of payment to the sale: it sets the tab, reprices the lines, splits
 * the total into a cash and a card part, and works out the change. choosePaymentType runs these
 * steps in a fixed order, because the tab decides the prices and the prices decide the total to
 * split. settledParts holds the rule for the split and serves both the key press and the signal
 * handlers of keepPartsSettled. The change functions never touch the sale; they work on the typed
 * text and a total.
 */
#include "checkout/payment.h"

#include "books/salelines.h"
#include "checkout/salesession.h"
#include "platform/turkishtext.h"

#include <QDate>

#include <algorithm>

namespace checkout {

namespace {

const QString kChangePattern = QStringLiteral("###,###,###.00");
const QString kPlainAmount = QStringLiteral("0.##");

// Sets every line's unit price to the chosen price; a price of 0, or a
// price the cashier typed on the line, leaves the line as it is.
template <typename PriceOf>
void repriceLines(SaleSession &sale, PriceOf priceOf)
{
    // Each line is edited as a copy and takes effect only through updateLine. Lines already at the
    // price are skipped, so they cause no update.
    for (int index = 0; index < sale.lineCount(); ++index) {
        SaleLine line = sale.line(index);
        const Money price = priceOf(line);
        if (line.priceTypedByHand || price.isZero() || price == line.unitPrice)
            continue;
        line.unitPrice = price;
        sale.updateLine(index, line);
    }
    // Runs even when no line changed, since callers read the totals right afterwards.
    sale.RecalculateTotals();
}

void settleParts(SaleSession &sale)
{
    // setHeader leads back here through the headerChanged connection. The early return ends that
    // loop: settling parts that are already settled gives the same parts again.
    const PaymentParts parts = settledParts(sale.header(), sale.totals().net);
    if (parts.cash == sale.header().cashPart && parts.card == sale.header().cardPart)
        return;
    SaleHeader header = sale.header();
    header.cashPart = parts.cash;
    header.cardPart = parts.card;
    sale.setHeader(header);
}

}  // namespace

QString paymentKindOf(PaymentTab tab)
{
    switch (tab) {
    case PaymentTab::Cash:
        return QStringLiteral("PEŞİN");
    case PaymentTab::Card:
        return QStringLiteral("POS");
    case PaymentTab::Account:
        return QStringLiteral("VERESİYE");
    case PaymentTab::Return:
        return books::salelines::kReturnKind;
    case PaymentTab::DiscountedList:
        break;
    }
    return QString();
}

void RepriceForPaymentType(SaleSession &sale)
{
    // The last three tabs have no price of their own, so lines keep what an earlier key gave them,
    // for instance price 2 after the card key.
    switch (sale.header().paymentTab) {
    case PaymentTab::Cash:
        repriceLines(sale, [](const SaleLine &line) { return line.price1; });
        return;
    case PaymentTab::Card:
        repriceLines(sale, [](const SaleLine &line) { return line.price2; });
        return;
    case PaymentTab::Account:
    case PaymentTab::Return:
    case PaymentTab::DiscountedList:
        sale.RecalculateTotals();
        return;
    }
}

void RepriceAtPrice3(SaleSession &sale)
{
    repriceLines(sale, [](const SaleLine &line) { return line.price3; });
}

std::optional<PaymentParts> partsForKey(PaymentTab tab, std::optional<Money> typed, Money total)
{
    // A typed 0 is accepted and puts the whole total on the other part; nothing typed means the
    // whole total on this one. Card key, total 100, typed 30: card 30, cash 70.
    if (typed && (*typed > total || typed->isNegative()))
        return std::nullopt;
    const Money own = typed.value_or(total);
    const Money other = total - own;
    if (tab == PaymentTab::Card)
        return PaymentParts{other, own};
    return PaymentParts{own, other};
}

PaymentParts settledParts(const SaleHeader &header, Money total)
{
    const bool card = header.paymentTab == PaymentTab::Card;
    // Must come before the clamps below, as std::clamp is undefined when its upper bound is under
    // its lower one.
    if (total <= Money())
        return card ? PaymentParts{Money(), total} : PaymentParts{total, Money()};
    if (card) {
        // The cash part is kept and the card takes the rest. With cash 70, a total falling to 80
        // gives card 10; falling to 60 clamps cash to the whole total, so cash becomes 0 and card
        // 60.
        Money cash = std::clamp(header.cashPart, Money(), total);
        // Posting books a card sale without a card part wholly on the card.
        if (cash == total)
            cash = Money();
        return {cash, total - cash};
    }
    const Money cardPart = std::clamp(header.cardPart, Money(), total);
    return {total - cardPart, cardPart};
}

void keepPartsSettled(SaleSession &sale)
{
    // The sale is also the context object, so the connections end with it and the captured
    // reference cannot outlive it. Call this once per sale, as a second call would connect the
    // handlers again.
    QObject::connect(&sale, &SaleSession::totalsChanged, &sale, [&sale] { settleParts(sale); });
    QObject::connect(&sale, &SaleSession::headerChanged, &sale, [&sale] { settleParts(sale); });
}

PaymentChoice choosePaymentType(SaleSession &sale, PaymentTab tab, const QString &typedAmount)
{
    if (tab == PaymentTab::Account && sale.isEmpty())
        return PaymentChoice::CustomerList;

    SaleHeader header = sale.header();
    header.paymentTab = tab;
    header.returnMethod = ReturnMethod::CashRefund;
    if (tab == PaymentTab::Return)
        header.soldOn = QDate::currentDate();
    // Stored before repricing, which reads the tab from the sale's header. The tab therefore stays
    // changed even when the typed amount is then kept.
    sale.setHeader(header);
    if (tab == PaymentTab::Account)
        return PaymentChoice::CustomerPicker;
    if (tab == PaymentTab::Return)
        return PaymentChoice::ReturnFrame;
    if (tab != PaymentTab::Cash && tab != PaymentTab::Card)
        return PaymentChoice::Done;

    const std::optional<Money> typed = Money::parse(typedAmount);
    // A part with more decimals than kuruş is neither rounded nor passed
    // over for the whole amount: it stays in the box, as one above the total.
    if (!typed && Money::parseRounded(typedAmount))
        return PaymentChoice::AmountKept;
    // Must precede the split: the typed part is measured against the total at the new prices.
    RepriceForPaymentType(sale);
    const std::optional<PaymentParts> parts = partsForKey(tab, typed, sale.totals().net);
    if (!parts)
        return PaymentChoice::AmountKept;
    // Read again because repricing may have changed the header through the settling handlers; the
    // older copy would undo that.
    header = sale.header();
    header.cashPart = parts->cash;
    header.cardPart = parts->card;
    // Settled before storing, so a 0 typed on the card key ends up as the whole total on the card.
    const PaymentParts settled = settledParts(header, sale.totals().net);
    header.cashPart = settled.cash;
    header.cardPart = settled.card;
    sale.setHeader(header);
    return PaymentChoice::Done;
}

QString keptAmountRefusal(const QString &typedAmount, Money total)
{
    const std::optional<Money> typed = Money::parse(typedAmount, typedfigure::Sign::NotBelowZero);
    // Whatever does parse is reported as above the total, so call this only after AmountKept.
    if (!typed)
        return Money::refusal(typedAmount, kPartNotAmount, typedfigure::Sign::NotBelowZero);
    return kPartAboveTotal.arg(typed->text(), total.text());
}

ChangeFigures changeFigures(const QString &givenText, Money total)
{
    ChangeFigures figures;
    // A blank box leaves the change at 0 rather than minus the total, so changeRefusal lets it
    // pass.
    if (givenText.trimmed().isEmpty())
        return figures;
    const std::optional<Money> given = Money::parse(givenText, typedfigure::Sign::NotBelowZero);
    if (!given) {
        // No change can be worked out of it: never shown as a change of 0,00.
        figures.givenIsNumber = false;
        figures.notAnAmount = Money::refusal(givenText, kGivenNotNumber, typedfigure::Sign::NotBelowZero);
        figures.change = Money::beyondLimit();
        return figures;
    }
    figures.given = *given;
    figures.change = *given - total;
    return figures;
}

std::optional<QString> changeRefusal(const ChangeFigures &figures)
{
    // Asked first, because the change is only a placeholder when the text was no amount.
    if (!figures.givenIsNumber)
        return figures.notAnAmount;
    if (figures.change.isNegative())
        return kTooLittleGiven;
    return std::nullopt;
}

QString changeText(Money change)
{
    return change.text(kChangePattern);
}

QString addMoney(const QString &givenText, Money value)
{
    const Money given = Money::parse(givenText).value_or(Money());
    return (given + value).text(kPlainAmount);
}

void chooseMealCard(SaleSession &sale, const QString &caption)
{
    SaleHeader header = sale.header();
    header.MealCardName = caption;
    sale.setHeader(header);
}

}  // namespace checkout
