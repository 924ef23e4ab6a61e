#pragma once

#include "core/result.h"
#include "platform/money.h"

#include <QString>

// The general discount of the sale, as an amount or a percentage, the
// 10 % of the F4 key, and cutting the amount to pay down to whole lira or
// tens of lira. Every one needs permission 5, checked here.
namespace checkout {

class SaleSession;

inline const QString kNoDiscountPermission = QStringLiteral("İSKONTO YETKİNİZ BULUNMAMAKTADIR");
inline const QString kNothingToDiscount = QStringLiteral(" LÜTFEN önce satış yapın ");
inline const QString kNothingToDiscountTitle = QStringLiteral("  ");
inline const QString kDiscountAboveTotal = QStringLiteral("iskonto miktarı Toplamdan  fazla olamaz");
inline const QString kPercentMissing = QStringLiteral(" LÜTFEN İSKONTOYU GİRİN ");
inline const QString kPercentNotNumber = QStringLiteral(" LÜTFEN İSKONTOYU  SAYI GİRİN ");
inline const QString kPercentTitle = QStringLiteral("ZELTO YAZILIM");
inline const QString kPercentAbove100 = QStringLiteral("iskonto miktarı 100 den  fazla olamaz");

// Permission flag 5 of the signed-in user.
bool mayDiscount();

// A message for the cashier; an empty title is the program's title.
struct Notice {
    QString text;
    QString title;
    bool isEmpty() const { return text.isEmpty(); }
};

// Why the discount frame may not open, or nothing.
Notice discountFrameRefusal(const SaleSession &sale);

// Done: the general discount was set (perhaps to 0, with why); refused:
// nothing changed. An empty title is the program's title.
struct DiscountAnswer {
    core::Result result;
    Money discount;            // the general discount now
};

// "ONAYLA": an amount in `amountText` is the discount; otherwise the
// percentage in `percentText` of the sum of the line totals. An amount above
// the sum of the lines, or a percentage outside 0..100, is refused with its
// message and the discount becomes 0. A new discount replaces the old one.
DiscountAnswer confirmDiscount(SaleSession &sale, const QString &amountText, const QString &percentText);

// F4 while the account key reads "İND.": 10 % of the amount to pay more
// general discount.
DiscountAnswer takeTenPercentOff(SaleSession &sale);

// "KURUŞ YUVARLA": the amount to pay cut to whole lira, unless that is 0.
// "LİRA YUVARLA": amounts of 10,00 and more, and negative ones, cut to a
// multiple of 10 lira. Both toward zero, and only until the next re-total.
Notice roundToLira(SaleSession &sale);
Notice roundToTenLira(SaleSession &sale);

// The figures themselves.
Money cutToLira(Money amount);
Money cutToTenLira(Money amount);

}  // namespace checkout
