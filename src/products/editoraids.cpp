/*
 * Computes the product editor's figures from the texts of its boxes, with no state between calls.
 * Amounts are parsed into Money and Quantity and scaled by whole-number ratios of thousandths; the
 * margin alone is worked out in floating point, as it is only displayed. Input that is no number
 * ends in an empty text, no value or a fixed fallback, not in an error.
 */
#include "products/editoraids.h"

#include "platform/money.h"
#include "platform/turkishtext.h"

namespace products::aids {

namespace {

constexpr qint64 kWholeRate = 100'000;  // 100 % in thousandths
constexpr int kMarginLength = 5;
constexpr int kMarginDecimals = 10;
const QString kCostPrefix = QStringLiteral("KAR % ");

// 1 + VAT ÷ 100, as numerator over kWholeRate; empty for no number or a
// factor of zero or below.
std::optional<qint64> vatFactor(const QString &vat)
{
    // A rate of "20" is 20,000 thousandths and gives 120,000, to be read over kWholeRate as 1.2. A
    // rate of -100 gives 0 and is refused, since costWithoutVat() divides by the factor.
    const std::optional<Quantity> rate = Quantity::parse(vat);
    if (!rate || kWholeRate + rate->thousandths() <= 0)
        return std::nullopt;
    return kWholeRate + rate->thousandths();
}

// The number's digits with a decimal comma and no trailing zeros.
QString plainDigits(double value)
{
    // The fixed ten decimals guarantee a point, so the loop cannot eat zeros of the whole part:
    // "50.0000000000" shrinks to "50." and then to "50".
    QString text = QString::number(value, 'f', kMarginDecimals);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

QString costWithoutVat(const QString &cost, const QString &vat)
{
    const std::optional<Money> amount = Money::parse(cost);
    const std::optional<qint64> factor = vatFactor(vat);
    if (!amount || !factor)
        return {};
    // 120,00 with 20 % VAT: 120 × 100,000 ÷ 120,000 gives 100,00.
    return amount->scaled(kWholeRate, *factor).text();
}

QString costWithVat(const QString &costWithoutVat, const QString &vat)
{
    const std::optional<Money> amount = Money::parse(costWithoutVat);
    const std::optional<qint64> factor = vatFactor(vat);
    if (!amount || !factor)
        return {};
    return amount->scaled(*factor, kWholeRate).text();
}

Margin margin(const QString &cost, const QString &price, bool afterCostChange)
{
    const std::optional<double> costValue = trtext::parseNumber(cost);
    const std::optional<double> priceValue = trtext::parseNumber(price);
    if (!costValue || !priceValue)
        return {false, QString()};
    if (*costValue > *priceValue)
        return {true, afterCostChange ? std::optional<QString>(QStringLiteral("ZARAR")) : std::nullopt};
    // There is no margin over a cost of zero; returning here avoids the division and leaves the
    // display as it is.
    if (*costValue == 0)
        return {false, std::nullopt};
    const double percent = (*priceValue - *costValue) / *costValue * 100;
    // Cut, not rounded: cost 3 and price 4 make 33,3333333333, shown as "33,33". Equal cost and
    // price show no digits.
    const QString digits = percent == 0 ? QString() : plainDigits(percent).left(kMarginLength);
    return {false, afterCostChange ? kCostPrefix + digits : digits};
}

QString priceFromMargin(const QString &cost, const QString &percent, const QString &price)
{
    const std::optional<Money> costAmount = Money::parse(cost);
    const std::optional<Quantity> rate = Quantity::parse(percent);
    if (costAmount && rate)
        return (*costAmount + costAmount->percent(*rate)).text();
    const std::optional<Money> typed = Money::parse(price);
    return typed ? typed->text() : price;
}

QString proposedCriticalStock(const QString &stock)
{
    const std::optional<Quantity> quantity = Quantity::parse(stock);
    if (!quantity)
        return {};
    constexpr qint64 kFifthOfWhole = 5 * 1000;
    // Thousandths over 5000 give the fifth in whole units: a stock of 12 is 12,000 ÷ 5,000 = 2.4,
    // proposed as 2. A stock of 1 rounds to 0 and proposes nothing.
    const qint64 fifth = roundedQuotient(quantity->thousandths(), kFifthOfWhole);
    return fifth == 0 ? QString() : QString::number(fifth);
}

std::optional<QString> unitPrice(const QString &size, const QString &price)
{
    const std::optional<Quantity> grams = Quantity::parse(size);
    const std::optional<Money> amount = Money::parse(price);
    if (!grams || !amount || grams->thousandths() <= 0)
        return std::nullopt;
    constexpr qint64 kThousandGramsInThousandths = 1000 * 1000;
    // 250 grams at 10,00: 10 × 1,000,000 ÷ 250,000 gives 40,00.
    return amount->scaled(kThousandGramsInThousandths, grams->thousandths()).text();
}

QString pieceWeight(const weighing::ScaleWeight &weight, const QString &count)
{
    const std::optional<Quantity> pieces = Quantity::parse(count);
    const std::optional<weighing::PieceWeight> piece =
        weight.isWeight() && pieces ? weighing::PieceWeight::ofSample(weight.kilograms, *pieces) : std::nullopt;
    return piece ? piece->text() : kNoWeight;
}

bool codeIsLookedUp(const QString &code)
{
    return code.size() == 8 || code.size() == 13;
}

}  // namespace products::aids
