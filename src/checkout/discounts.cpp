/*
 * Sets the sale's general discount from a typed amount, a typed percentage or a fixed ten percent,
 * and cuts the amount to pay to round lira. The discount paths check the permission, then meet in
 * setGeneralDiscount(), which writes the sale header and re-totals; a refusal leaves the sale
 * untouched. The rounding paths share roundAmountToPay(), which sets the amount to pay directly
 * instead of going through the discount.
 */
#include "checkout/discounts.h"

#include "checkout/salesession.h"
#include "core/currentuser.h"

#include <optional>

namespace checkout {

namespace {

constexpr int kDiscountPermission = 5;
const Quantity kTenPercent = Quantity::units(10);
const Quantity kAll = Quantity::units(100);
constexpr qint64 kLira = 100;
constexpr qint64 kTenLira = 1000;

DiscountAnswer setGeneralDiscount(SaleSession &sale, Money discount, const Notice &notice = {})
{
    SaleHeader header = sale.header();
    header.generalDiscount = discount;
    sale.setHeader(header);
    // Runs after setHeader() so that the totals are worked out with the new discount.
    sale.RecalculateTotals();
    return {core::Result::done(notice.text, notice.title), discount};
}

DiscountAnswer notApplied(const Notice &notice)
{
    return {core::Result::refused(notice.text, notice.title), Money()};
}

Notice roundAmountToPay(SaleSession &sale, Money (*cut)(Money))
{
    if (!mayDiscount())
        return {kNoDiscountPermission, {}};
    sale.setAmountToPay(cut(sale.totals().net));
    return {};
}

}  // namespace

bool mayDiscount()
{
    return signin::currentUser().Yetki(kDiscountPermission);
}

Notice discountFrameRefusal(const SaleSession &sale)
{
    if (!mayDiscount())
        return {kNoDiscountPermission, {}};
    if (sale.totals().net <= Money())
        return {kNothingToDiscount, kNothingToDiscountTitle};
    return {};
}

DiscountAnswer confirmDiscount(SaleSession &sale, const QString &amountText, const QString &percentText)
{
    if (!mayDiscount())
        return notApplied({kNoDiscountPermission, {}});
    constexpr typedfigure::Sign kNotBelowZero = typedfigure::Sign::NotBelowZero;
    const Money lineSum = sale.totals().lineSum;
    // A typed amount that does not read is told why, not passed over for
    // the percentage.
    if (!amountText.trimmed().isEmpty()) {
        const std::optional<Money> discount = Money::parse(amountText, kNotBelowZero);
        if (!discount)
            return notApplied({Money::refusal(amountText, {}, kNotBelowZero), {}});
        // An amount equal to the line sum still passes. Above it the answer is done, not refused,
        // because the old discount has been replaced by 0.
        if (*discount > lineSum)
            return setGeneralDiscount(sale, Money(), {kDiscountAboveTotal, {}});
        return setGeneralDiscount(sale, *discount);
    }
    if (percentText.trimmed().isEmpty())
        return notApplied({kPercentMissing, kPercentTitle});
    const std::optional<Quantity> percent = typedfigure::percent(percentText, kNotBelowZero);
    if (!percent)
        return notApplied(
            {typedfigure::refusal(typedfigure::Kind::Percent, percentText, kPercentNotNumber, kNotBelowZero),
             kPercentTitle});
    if (*percent > kAll)
        return setGeneralDiscount(sale, Money(), {kPercentAbove100, {}});
    return setGeneralDiscount(sale, lineSum.percent(*percent));
}

DiscountAnswer takeTenPercentOff(SaleSession &sale)
{
    if (!mayDiscount())
        return notApplied({kNoDiscountPermission, {}});
    // Taken from the net, so repeated use compounds: with a net of 90,00 and a discount of 10,00,
    // 9,00 is added and the discount becomes 19,00.
    const Money more = sale.totals().net.percent(kTenPercent);
    return setGeneralDiscount(sale, sale.header().generalDiscount + more);
}

Notice roundToLira(SaleSession &sale)
{
    return roundAmountToPay(sale, cutToLira);
}

Notice roundToTenLira(SaleSession &sale)
{
    return roundAmountToPay(sale, cutToTenLira);
}

Money cutToLira(Money amount)
{
    // Integer division cuts toward zero: 1275 kuruş becomes 1200, -1275 becomes -1200. For 75 the
    // result would be 0, so 75 is returned as it came.
    const qint64 whole = amount.kurus() / kLira * kLira;
    return whole != 0 ? Money::fromKurus(whole) : amount;
}

Money cutToTenLira(Money amount)
{
    // 999 kuruş stays as it is and 1234 becomes 1000; a negative amount skips this exit, so -500
    // becomes 0.
    if (amount.kurus() < kTenLira && !amount.isNegative())
        return amount;
    return Money::fromKurus(amount.kurus() / kTenLira * kTenLira);
}

}  // namespace checkout
