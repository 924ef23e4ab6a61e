#include "pricing/priceentry.h"

namespace pricing {

PriceMode modeOf(const QString &text)
{
    return text == kSaleModeText ? PriceMode::Sale : PriceMode::Purchase;
}

QString modeText(PriceMode mode)
{
    return mode == PriceMode::Sale ? kSaleModeText : kPurchaseModeText;
}

QString priceColumn(PriceMode mode)
{
    return mode == PriceMode::Sale ? QStringLiteral("satis") : QStringLiteral("gelis");
}

QString priceHeading(PriceMode mode)
{
    return mode == PriceMode::Sale ? QStringLiteral("SATIŞ FİYATI") : QStringLiteral("ALIŞ FİYATI");
}

std::optional<QString> checkPercent(const QString &percent, bool raise)
{
    if (percent.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Quantity> rate = Quantity::parse(percent);
    if (!rate || rate->isNegative())
        return kNotANumber;
    const qint64 bound = (raise ? kMostRaised : kMostLowered) * qint64(1000);
    if (rate->thousandths() > bound)
        return raise ? kRaiseTooMuch : kLowerTooMuch;
    return std::nullopt;
}

std::optional<QString> checkEntry(const PriceEntry &entry)
{
    if (!entry.newPrice.trimmed().isEmpty()) {
        const std::optional<Money> price = Money::parse(entry.newPrice);
        if (!price)
            return Money::refusal(entry.newPrice, kNotANumber);
        if (price->isNegative())
            return kNegativePrice;
        return std::nullopt;
    }
    if (entry.percent.trimmed().isEmpty())
        return kNoEntry;
    return checkPercent(entry.percent, entry.raise);
}

NewPrice newPriceFor(Money base, const PriceEntry &entry)
{
    if (const std::optional<QString> problem = checkEntry(entry))
        return {std::nullopt, *problem};
    if (!entry.newPrice.trimmed().isEmpty())
        return {Money::parse(entry.newPrice), {}};
    const Money share = base.percent(*Quantity::parse(entry.percent));
    const Money price = entry.raise ? base + share : base - share;
    if (price.isNegative())
        return {std::nullopt, kNegativePrice};
    return {price, {}};
}

}  // namespace pricing
