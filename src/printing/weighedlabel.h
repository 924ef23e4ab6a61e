#pragma once

#include "core/db/database.h"

#include <QDate>
#include <QString>

// The weighed-goods label, as the sales screen's label key and the product
// screens print it alike.
namespace printing {

inline const QString kWeighedLabelTemplate = QStringLiteral("barkod.fr3");

// The figures of a weighed-goods label as "barkod.fr3" prints them: the
// weight under "Miktar" (adet; satis repeats it), the price of a kilogram
// under "Birim fiyat" (toplam) and weight × price under "Tutar" (kdv).
db::Fields weighedLabelFigures(const QString &weight, const QString &kilogramPrice);

// The best-before date a label prints: today plus the product's shelf life
// in days (urunler.numara; not a number counts as none).
QString bestBefore(const QString &shelfLifeDays, const QDate &today);

}  // namespace printing
