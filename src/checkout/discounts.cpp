#include "checkout/discounts.h"

#include "checkout/salesession.h"
#include "core/currentuser.h"
#include "platform/turkishtext.h"

#include <optional>

namespace checkout {

namespace {

constexpr int kDiscountPermission = 5;
constexpr int kTenPercent = 10;
constexpr qint64 kLira = 100;
constexpr qint64 kTenLira = 1000;

DiscountResult setGeneralDiscount(SaleSession &sale, qint64 discountKurus, const Notice &notice = {})
{
    SaleHeader header = sale.header();
    header.generalDiscountKurus = discountKurus;
    sale.setHeader(header);
    sale.RecalculateTotals();
    return {true, notice, discountKurus};
}

DiscountResult notApplied(const Notice &notice)
{
    return {false, notice, 0};
}

Notice roundAmountToPay(SaleSession &sale, qint64 (*cut)(qint64))
{
    if (!mayDiscount())
        return {kNoDiscountPermission, {}};
    sale.setAmountToPay(cut(sale.totals().netKurus));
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
    if (sale.totals().netKurus <= 0)
        return {kNothingToDiscount, kNothingToDiscountTitle};
    return {};
}

DiscountResult confirmDiscount(SaleSession &sale, const QString &amountText, const QString &percentText)
{
    if (!mayDiscount())
        return notApplied({kNoDiscountPermission, {}});
    const qint64 lineSum = sale.totals().lineSumKurus;
    if (const std::optional<double> amount = trtext::parseNumber(amountText)) {
        const qint64 discount = trtext::toKurus(*amount);
        if (discount > lineSum || discount < 0)
            return setGeneralDiscount(sale, 0, {kDiscountAboveTotal, {}});
        return setGeneralDiscount(sale, discount);
    }
    if (percentText.trimmed().isEmpty())
        return notApplied({kPercentMissing, kPercentTitle});
    const std::optional<double> percent = trtext::parseNumber(percentText);
    if (!percent)
        return notApplied({kPercentNotNumber, kPercentTitle});
    if (*percent < 0 || *percent > 100)
        return setGeneralDiscount(sale, 0, {kPercentAbove100, {}});
    return setGeneralDiscount(sale, trtext::toKurus(kurusToAmount(lineSum) / 100 * *percent));
}

DiscountResult takeTenPercentOff(SaleSession &sale)
{
    if (!mayDiscount())
        return notApplied({kNoDiscountPermission, {}});
    const qint64 more = trtext::toKurus(kurusToAmount(sale.totals().netKurus) / 100 * kTenPercent);
    return setGeneralDiscount(sale, sale.header().generalDiscountKurus + more);
}

Notice roundToLira(SaleSession &sale)
{
    return roundAmountToPay(sale, cutToLira);
}

Notice roundToTenLira(SaleSession &sale)
{
    return roundAmountToPay(sale, cutToTenLira);
}

qint64 cutToLira(qint64 kurus)
{
    const qint64 whole = kurus / kLira * kLira;
    return whole != 0 ? whole : kurus;
}

qint64 cutToTenLira(qint64 kurus)
{
    if (kurus < kTenLira && kurus >= 0)
        return kurus;
    return kurus / kTenLira * kTenLira;
}

}  // namespace checkout
