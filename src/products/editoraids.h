#pragma once

#include "core/weighing.h"

#include <QString>

#include <optional>

// What the product editor works out while the user types: VAT-free cost,
// margin, a price from a margin, the critical stock proposal, the unit price
// of a package and the weight of one piece of a sampled product. Texts in,
// texts out, as the boxes hold them.
namespace products::aids {

// Cost without VAT: cost ÷ (1 + VAT ÷ 100), "#,##0.00"; empty when the cost
// or the VAT is not a number.
QString costWithoutVat(const QString &cost, const QString &vat);
// Back: cost without VAT × (1 + VAT ÷ 100), "#,##0.00"; empty when either
// is not a number.
QString costWithVat(const QString &costWithoutVat, const QString &vat);

// The profit display beside the sale price.
struct Margin {
    bool loss = false;              // cost above the price: shown in red
    std::optional<QString> text;    // the display's new text; none leaves it as it is
};
// Loss: "ZARAR" after a change of the cost, the text unchanged after a change
// of the price. Otherwise the margin over cost, at most five characters,
// with "KAR % " in front after a change of the cost. Both boxes must hold
// numbers; otherwise the display is emptied.
Margin margin(const QString &cost, const QString &price, bool afterCostChange);

// The sale price after a profit percent was typed: cost + cost ÷ 100 ×
// percent when both are numbers; otherwise the price as it stands. Either
// way "#,##0.00" when it is a number.
QString priceFromMargin(const QString &cost, const QString &percent, const QString &price);

// One fifth of the stock as a whole number; empty for 0 or no number.
QString proposedCriticalStock(const QString &stock);

// Price per kilogram or litre of a package of `size` grams or millilitres:
// 1000 ÷ size × price, "#,##0.00"; empty when it cannot be worked out.
std::optional<QString> unitPrice(const QString &size, const QString &price);

// The weight of one piece in kilograms: the weight in whole milligrams
// divided as whole numbers by the piece count (0,250 kg and "10" give
// "0,025"); "0,000" while the count is not a whole number above 0 or the
// scale shows no weight.
QString pieceWeight(const weighing::ScaleWeight &weight, const QString &count);
inline const QString kNoWeight = QStringLiteral("0,000");
// "ÖRNEKLEME BAŞLAT" while no scale is read: the weight stays 0,000.
inline const QString kNoScaleToSample =
    QStringLiteral("Terazi tanımlı değil: ağırlık okunamıyor, örnekleme yapılamaz.");

// Whether a code leaving the code box is looked up: exactly 8 or 13
// characters.
bool codeIsLookedUp(const QString &code);

}  // namespace products::aids
