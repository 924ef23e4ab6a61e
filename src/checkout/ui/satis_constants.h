#pragma once

#include <QString>

// Captions and figures that several of the sales screen's files share.
namespace checkout::ui {

inline const QString kZeroAmount = QStringLiteral("0,00");
inline const QString kZeroWeight = QStringLiteral("0,000");
// The two captions of `lkontor`: it prints labels, or in purchase mode it
// hands the lines to the purchase screen.
inline const QString kLabelCaption = QStringLiteral("ETİKET YAZDIR");
inline const QString kPurchaseModeCaption = QStringLiteral("ALIŞ EKRANINA AL");
// The account key reads this where F4 takes 10 % off.
inline const QString kDiscountCaption = QStringLiteral("İND.");
inline constexpr int kMealCards = 5;
// The screens the sales screen's keys open that ask for a permission
// (core/screenrights): the past sales, and the purchase invoice that the
// purchase mode fills.
inline const QString kPastSalesScreen = QStringLiteral("satisduzenleme");
inline const QString kPurchaseScreen = QStringLiteral("alisyeni");

}  // namespace checkout::ui
