/*
 * Does the purchase invoice's four-decimal arithmetic on whole units of a ten-thousandth. Text and
 * stored numbers enter through range-checked conversions, and ratio carries out products and
 * divisions in 128-bit integers, so that nothing is rounded before the last step. Overflow at any
 * step gives an empty result instead of a wrong figure.
 */
#include "accounts/purchasefigure.h"

#include "platform/turkishtext.h"

namespace accounts::purchases {

namespace {

using Wide = __int128;

const QString kCellPattern = QStringLiteral("###,###,##0.0000");
const QString kPlainPattern = QStringLiteral("0.####");

bool fits(Wide units)
{
    return units <= Figure::kMaxUnits && units >= -Figure::kMaxUnits;
}

// numerator / denominator rounded half away from zero; denominator > 0.
Wide rounded(Wide numerator, Wide denominator)
{
    // Half the denominator is added before the truncating division, and negatives are mirrored.
    // 123456 units to kuruş is (123456 + 50) / 100 = 1235, so 12,3456 becomes 12,35 and -12,3456
    // becomes -12,35.
    const Wide half = denominator / 2;
    return numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
}

// After a false return the value holds a wrapped product, so the caller must drop it.
bool multiply(Wide &value, Wide factor)
{
    return !__builtin_mul_overflow(value, factor, &value);
}

}  // namespace

std::optional<Figure> Figure::fromDouble(double value)
{
    const std::optional<qint64> units = trtext::scaledInteger(value, kPlaces);
    return units && fits(*units) ? std::optional<Figure>(Figure(*units)) : std::nullopt;
}

std::optional<Figure> Figure::parse(const QString &text)
{
    const std::optional<qint64> units = trtext::parseScaled(text, kPlaces);
    return units && fits(*units) ? std::optional<Figure>(Figure(*units)) : std::nullopt;
}

Money Figure::toMoney() const
{
    return Money::fromKurus(qint64(rounded(m_units, 100)));
}

Quantity Figure::toQuantity() const
{
    return Quantity::fromThousandths(qint64(rounded(m_units, 10)));
}

QString Figure::text() const
{
    return trtext::formatScaled(m_units, kPlaces, kCellPattern);
}

QString Figure::plainText() const
{
    return trtext::formatScaled(m_units, kPlaces, kPlainPattern);
}

std::optional<Figure> Figure::ratio(std::initializer_list<Figure> factors, std::initializer_list<Figure> divisors,
                                    Figure add)
{
    // In units: (Π factors / scale^factors) / (Π divisors / scale^divisors)
    // × scale, so numerator = Π factors × scale^divisors and denominator =
    // Π divisors × scale^(factors − 1).
    Wide numerator = 1;
    Wide denominator = 1;
    for (const Figure factor : factors) {
        if (!multiply(numerator, factor.m_units))
            return std::nullopt;
    }
    for (const Figure divisor : divisors) {
        // Zero is caught here, before it can reach the final division.
        if (divisor.isZero() || !multiply(numerator, kScale) || !multiply(denominator, divisor.m_units))
            return std::nullopt;
    }
    // Starting at 1 leaves one scale in the result: 2 × 3 is 20000 × 30000 / 10000 = 60000 units,
    // which is 6.
    for (size_t i = 1; i < factors.size(); ++i) {
        if (!multiply(denominator, kScale))
            return std::nullopt;
    }
    // The sign moves to the numerator because rounded needs a positive denominator.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    // The addend is brought to the same denominator so that it joins before the single rounding.
    Wide added = add.m_units;
    if (!multiply(added, denominator) || __builtin_add_overflow(numerator, added, &numerator))
        return std::nullopt;
    const Wide units = rounded(numerator, denominator);
    return fits(units) ? std::optional<Figure>(Figure(qint64(units))) : std::nullopt;
}

// 118 at a rate of 18 is 118 × 100 / 118 = 100. A rate of -100 makes the divisor zero and gives an
// empty result.
std::optional<Figure> Figure::withoutVat(Figure rate) const
{
    return ratio({*this, whole(100)}, {whole(100) + rate});
}

}  // namespace accounts::purchases
