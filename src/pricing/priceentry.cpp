/*
 * Turns what was typed in a price frame into a rule for the new price, and maps the price mode to
 * its texts and product column. newPriceFor goes through repricingOf, which has checkEntry refuse
 * bad input before it builds a Repricing; Repricing::of then applies that rule to a base price. A
 * typed amount goes before a percentage in both the check and the build, and refusals travel back
 * as message texts.
 */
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

std::optional<QString> checkPercent(const QString &percent)
{
    if (percent.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Quantity> rate = typedfigure::percent(percent, typedfigure::Sign::NotBelowZero);
    if (!rate)
        return typedfigure::refusal(typedfigure::Kind::Percent, percent, kNotANumber, typedfigure::Sign::NotBelowZero);
    // The bound itself passes: lowering by exactly 100 % gives a price of zero, which
    // Repricing::of accepts because zero is not negative.
    if (*rate > Quantity::units(kMostChanged))
        return kPercentTooMuch;
    return std::nullopt;
}

std::optional<QString> checkEntry(const PriceEntry &entry)
{
    if (!entry.newPrice.trimmed().isEmpty()) {
        if (!Money::parse(entry.newPrice, typedfigure::Sign::NotBelowZero))
            return Money::refusal(entry.newPrice, kNotANumber, typedfigure::Sign::NotBelowZero);
        // A readable new price settles the entry, so the percentage is not even checked.
        return std::nullopt;
    }
    // checkPercent finds no fault with a blank text, so the empty frame has to be caught before it
    // is called.
    if (entry.percent.trimmed().isEmpty())
        return kNoEntry;
    return checkPercent(entry.percent);
}

Repricing Repricing::to(Money amount)
{
    Repricing repricing;
    repricing.m_amount = amount;
    return repricing;
}

Repricing Repricing::by(Quantity percent, bool raise)
{
    Repricing repricing;
    repricing.m_percent = percent;
    repricing.m_raise = raise;
    return repricing;
}

std::optional<Money> Repricing::of(Money base) const
{
    // A set m_amount marks the fixed form, where base plays no part; by() leaves it empty.
    if (m_amount)
        return m_amount->isNegative() ? std::nullopt : m_amount;
    // With a base of 50,00 and 20 %, share is 10,00: 60,00 when raised, 40,00 when lowered.
    const Money share = base.percent(m_percent);
    const Money price = m_raise ? base + share : base - share;
    if (price.isNegative())
        return std::nullopt;
    return price;
}

std::optional<Repricing> repricingOf(const PriceEntry &entry, QString *message)
{
    if (const std::optional<QString> problem = checkEntry(entry)) {
        *message = *problem;
        return std::nullopt;
    }
    if (!entry.newPrice.trimmed().isEmpty())
        return Repricing::to(*Money::parse(entry.newPrice));
    return Repricing::by(*typedfigure::percent(entry.percent), entry.raise);
}

NewPrice newPriceFor(Money base, const PriceEntry &entry)
{
    QString message;
    const std::optional<Repricing> repricing = repricingOf(entry, &message);
    if (!repricing)
        return {std::nullopt, message};
    if (const std::optional<Money> price = repricing->of(base))
        return {price, {}};
    return {std::nullopt, kNegativePrice};
}

}  // namespace pricing
