#pragma once

#include <QString>

#include <cmath>

// What a scale beside a till weighs. A reading of this much or more, either
// way, is no weighing: the displays do not show it, EKLE does not sell it
// and no label is printed for it.
namespace weighing {

inline constexpr double kHeaviestKg = 60;
inline constexpr qint64 kHeaviestThousandths = qint64(kHeaviestKg) * 1000;

inline bool isWeighable(double kilograms)
{
    return std::isfinite(kilograms) && std::fabs(kilograms) < kHeaviestKg;
}

inline const QString kTooHeavy = QStringLiteral("Ağırlık 60 kg'dan az olmalıdır.");

}  // namespace weighing
