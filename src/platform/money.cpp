#include "platform/money.h"

#include "platform/turkishtext.h"

#include <charconv>

namespace {

using Wide = __int128;

// Rounds numerator / denominator half away from zero; denominator > 0.
Wide roundedWide(Wide numerator, Wide denominator)
{
    const Wide magnitude = numerator < 0 ? -numerator : numerator;
    const Wide rounded = (magnitude * 2 + denominator) / (denominator * 2);
    return numerator < 0 ? -rounded : rounded;
}

qint64 clamped(Wide value, qint64 limit)
{
    if (value > limit)
        return limit;
    if (value < -limit)
        return -limit;
    return static_cast<qint64>(value);
}

// The decimals after the comma that count: trailing zeros add nothing.
qsizetype significantDecimals(const QString &trimmed)
{
    const qsizetype comma = trimmed.indexOf(QLatin1Char(','));
    if (comma < 0)
        return 0;
    QStringView decimals = QStringView(trimmed).mid(comma + 1);
    while (decimals.endsWith(u'0'))
        decimals.chop(1);
    return decimals.size();
}

}  // namespace

qint64 roundedQuotient(qint64 numerator, qint64 denominator)
{
    return static_cast<qint64>(roundedWide(numerator, denominator));
}

std::optional<Money> Money::fromDouble(double amount)
{
    const std::optional<qint64> kurus = trtext::scaledInteger(amount, 2);
    if (!kurus || *kurus > kMaxKurus || *kurus < -kMaxKurus)
        return std::nullopt;
    return Money(*kurus);
}

Money Money::fromStored(double amount)
{
    return fromDouble(amount).value_or(Money());
}

std::optional<Money> Money::parseRounded(const QString &text)
{
    const std::optional<qint64> kurus = trtext::parseScaled(text, 2);
    if (!kurus || *kurus > kMaxKurus || *kurus < -kMaxKurus)
        return std::nullopt;
    return Money(*kurus);
}

std::optional<Money> Money::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (significantDecimals(trimmed) > 2)
        return std::nullopt;
    return parseRounded(trimmed);
}

QString Money::refusal(const QString &text, const QString &notANumber)
{
    if (parse(text) || !parseRounded(text))
        return notANumber;
    return QStringLiteral("%1: virgülden sonra en çok iki basamak (kuruş) yazılır; tutar yuvarlanmaz."
                          " Binlikler nokta ile ayrılır: 1.234,50")
        .arg(text.trimmed());
}

QString Money::text() const
{
    // "#,##0.00" laid out at once: a history of a price change over every
    // product writes two amounts a product.
    const quint64 magnitude = m_kurus < 0 ? 0 - static_cast<quint64>(m_kurus) : static_cast<quint64>(m_kurus);
    char integer[24];
    const char *const end = std::to_chars(integer, integer + sizeof integer, magnitude / 100).ptr;
    const qsizetype digits = end - integer;
    const unsigned cents = unsigned(magnitude % 100);
    QString out;
    out.reserve(digits + digits / 3 + 4);
    if (m_kurus < 0)
        out += QLatin1Char('-');
    for (qsizetype at = 0; at < digits; ++at) {
        if (at > 0 && (digits - at) % 3 == 0)
            out += QLatin1Char('.');
        out += QLatin1Char(integer[at]);
    }
    out += QLatin1Char(',');
    out += QLatin1Char(char('0' + cents / 10));
    out += QLatin1Char(char('0' + cents % 10));
    return out;
}

QString Money::plainText() const
{
    return trtext::formatScaled(m_kurus, 2, QStringLiteral("0.00"));
}

Money Money::scaled(qint64 numerator, qint64 denominator) const
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    if (denominator == 0)
        return Money();
    return Money(clamped(roundedWide(Wide(m_kurus) * numerator, denominator), kMaxKurus));
}

Money Money::percent(const Quantity &rate) const
{
    return scaled(rate.thousandths(), 100'000);
}

std::optional<Quantity> Quantity::fromDouble(double value)
{
    const std::optional<qint64> thousandths = trtext::scaledInteger(value, 3);
    if (!thousandths || *thousandths > kMaxThousandths || *thousandths < -kMaxThousandths)
        return std::nullopt;
    return Quantity(*thousandths);
}

Quantity Quantity::fromStored(double value)
{
    return fromDouble(value).value_or(Quantity());
}

std::optional<Quantity> Quantity::parse(const QString &text)
{
    const std::optional<qint64> thousandths = trtext::parseScaled(text, 3);
    if (!thousandths || *thousandths > kMaxThousandths || *thousandths < -kMaxThousandths)
        return std::nullopt;
    return Quantity(*thousandths);
}

std::optional<Quantity> Quantity::parseExact(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (significantDecimals(trimmed) > 3)
        return std::nullopt;
    return parse(trimmed);
}

QString Quantity::refusal(const QString &text, const QString &notANumber)
{
    if (parseExact(text) || !parse(text))
        return notANumber;
    return QStringLiteral("%1: virgülden sonra en çok üç basamak yazılır; miktar yuvarlanmaz.").arg(text.trimmed());
}

QString Quantity::text() const
{
    return trtext::formatScaled(m_thousandths, 3, QStringLiteral("0.###"));
}

Quantity Quantity::times(Quantity other) const
{
    return Quantity(clamped(roundedWide(Wide(m_thousandths) * other.m_thousandths, 1000), kMaxThousandths));
}

Money operator*(const Quantity &quantity, const Money &unitPrice)
{
    return Money::fromKurus(
        clamped(roundedWide(Wide(quantity.thousandths()) * unitPrice.kurus(), 1000), Money::kMaxKurus));
}
