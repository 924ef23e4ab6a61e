/*
 * Turns typed text, stored doubles and products into whole kuruş or thousandths, and turns them
 * back into text. Typed text passes through typedfigure::read, which checks the form step by step
 * before it converts; the parse, percent and count functions wrap its units, and the refusal
 * functions run it again for its sentence. Multiplication and scaling go through 128-bit integers,
 * are rounded once by roundedWide and narrowed by heldOrPast, so a result too large arrives as
 * beyond the limit instead of wrapping. Conversions to double and to text test for that state
 * first, because its sentinel is an ordinary integer that would otherwise print as an amount.
 */
#include "platform/money.h"

#include "platform/turkishtext.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

using Wide = __int128;

// Rounds numerator / denominator half away from zero; denominator > 0.
Wide roundedWide(Wide numerator, Wide denominator)
{
    const Wide magnitude = numerator < 0 ? -numerator : numerator;
    // Adding half the denominator before a truncating division rounds halves up; doubling both
    // sides keeps that half whole for odd denominators. For 49500 / 1000 this is (99000 + 1000) /
    // 2000 = 50. Working on the magnitude makes -49500 give -50, not -49.
    const Wide rounded = (magnitude * 2 + denominator) / (denominator * 2);
    return numerator < 0 ? -rounded : rounded;
}

// The value if it fits the limit, else a value past it (which the types'
// fromKurus/fromThousandths read as beyond the limit).
qint64 heldOrPast(Wide value, qint64 limit)
{
    // The comparison must come before the cast, since a wide value cut to 64 bits could land back
    // inside the limit. A value too far below zero also becomes limit + 1: beyond the limit has no
    // sign.
    return value > limit || value < -limit ? limit + 1 : static_cast<qint64>(value);
}

const QString kBeyondText = QStringLiteral("HESAPLANAMADI");

double notANumber()
{
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

qint64 roundedQuotient(qint64 numerator, qint64 denominator)
{
    // With a denominator of at least 1 the result is no larger in magnitude than the numerator, so
    // the cast loses nothing.
    return static_cast<qint64>(roundedWide(numerator, denominator));
}

namespace typedfigure {

namespace {

const QString kHowWritten = QStringLiteral("Rakamla yazın; ondalık için virgül, binlikler için nokta (1.234,50).");

// The places of the unit a kind is held in: kuruş, thousandths, wholes.
int placesOf(Kind kind)
{
    switch (kind) {
    case Kind::Money:
        return 2;
    case Kind::Count:
        return 0;
    case Kind::Percent:
    case Kind::Quantity:
        break;
    }
    // Percent shares the three places of Quantity, because its units become a Quantity: "12,5" is
    // held as 12500. The two-decimal rule for what may be typed is in decimals().
    return 3;
}

qint64 limitOf(Kind kind)
{
    switch (kind) {
    case Kind::Money:
        return Money::kMaxKurus;
    case Kind::Count:
        // Counts are held in wholes, so the quantity limit is divided by 1000; a count that reads
        // still fits when turned into thousandths.
        return Quantity::kMaxThousandths / 1000;
    case Kind::Percent:
    case Kind::Quantity:
        break;
    }
    return Quantity::kMaxThousandths;
}

bool isDigit(QChar c)
{
    // Compares with ASCII digits, as QChar::isDigit would also accept the digits of other scripts.
    return c >= u'0' && c <= u'9';
}

bool isFigureCharacter(QChar c)
{
    return isDigit(c) || c == u',' || c == u'.' || c == u'-' || c == u'+';
}

// The characters of `text` that no figure holds, each named once.
QStringList strangers(QStringView text)
{
    QStringList named;
    for (const QChar c : text) {
        if (isFigureCharacter(c))
            continue;
        // A blank is named by a word, since it would be hard to see between quotes.
        const QString name = c.isSpace() ? QStringLiteral("boşluk") : QStringLiteral("\"%1\"").arg(c);
        if (!named.contains(name))
            named << name;
    }
    return named;
}

// Points that stand between groups of three digits, as a thousands mark.
bool grouped(QStringView whole)
{
    // "1.234" and "12.345.678" match; "1234.567" and "1.23" do not. Static, so the pattern is
    // compiled once.
    static const QRegularExpression groups(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+$"));
    return groups.match(whole).hasMatch();
}

// The decimals that count: trailing zeros add nothing.
qsizetype significantDecimals(QStringView fraction)
{
    // "50" counts as one decimal and "00" as none, so "3,00" passes even as a Count.
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    return fraction.size();
}

QString tooManyDecimals(Kind kind)
{
    switch (kind) {
    case Kind::Money:
        return QStringLiteral("virgülden sonra en çok iki basamak (kuruş) yazılır; tutar yuvarlanmaz.");
    case Kind::Percent:
        return QStringLiteral("yüzde, virgülden sonra en çok iki basamak alır; yuvarlanmaz.");
    case Kind::Quantity:
        return QStringLiteral("virgülden sonra en çok üç basamak yazılır; miktar yuvarlanmaz.");
    case Kind::Count:
        break;
    }
    return QStringLiteral("burada tam sayı yazılır; virgülden sonra basamak olmaz.");
}

Reading refused(const QString &typed, const QString &why)
{
    // Both texts go in with one arg() call, so a "%2" inside the typed text is not taken for a
    // placeholder.
    return {std::nullopt, QStringLiteral("\"%1\": %2").arg(typed, why)};
}

// A point where a decimal comma belongs: the figure with the comma is
// offered where it reads.
QString misplacedPoint(Kind kind, const QString &typed, Sign sign)
{
    if (typed.count(u'.') == 1 && !typed.contains(u',')) {
        const QString withComma = QString(typed).replace(u'.', u',');
        // Calls back into read() to offer only a correction that would be accepted: "12.5" as
        // Money suggests "12,5", but as Count gets the general sentence. The replaced text holds
        // no point, so the inner read() cannot come back here and the recursion ends after one
        // step.
        if (read(kind, withComma, sign).units)
            return QStringLiteral("ondalık için virgül kullanın: \"%1\". Nokta yalnız binlikleri ayırır (1.234,50).")
                .arg(withComma);
    }
    return QStringLiteral("nokta yalnız binlikleri üçer basamak ayırır (1.234,50); ondalık için virgül kullanın.");
}

}  // namespace

int decimals(Kind kind)
{
    return kind == Kind::Percent ? 2 : placesOf(kind);
}

Reading read(Kind kind, const QString &text, Sign sign)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return {std::nullopt, QStringLiteral("Bir rakam yazın. ") + kHowWritten};
    if (const QStringList others = strangers(typed); !others.isEmpty())
        return refused(typed, QStringLiteral("bir rakamda %1 olmaz. ").arg(others.join(QStringLiteral(", "))) + kHowWritten);
    // A view into `typed`, which must stay alive and unchanged while body, whole and fraction are
    // in use.
    QStringView body(typed);
    const bool negative = body.startsWith(u'-');
    if (negative || body.startsWith(u'+'))
        body = body.mid(1);
    // The leading sign is already cut off, so a sign found here is a second or a misplaced one, as
    // in "--5" or "5-".
    if (body.contains(u'-') || body.contains(u'+'))
        return refused(typed, QStringLiteral("eksi (-) yalnız rakamın başına yazılır."));
    // Judged by the written sign, not the value: "-0" is refused too.
    if (negative && sign == Sign::NotBelowZero)
        return refused(typed, QStringLiteral("burada eksi (-) yazılmaz; sıfırın altında bir rakam olmaz."));
    if (std::none_of(body.begin(), body.end(), isDigit))
        return refused(typed, QStringLiteral("içinde rakam yok. ") + kHowWritten);
    if (body.count(u',') > 1)
        return refused(typed, QStringLiteral("tek virgül yazılır; ondalık virgülden sonra gelir."));
    const qsizetype comma = body.indexOf(u',');
    const QStringView whole = comma < 0 ? body : body.left(comma);
    const QStringView fraction = comma < 0 ? QStringView() : body.mid(comma + 1);
    // "1,234.56" fails on the point after the comma, "12.5" on its grouping. This comes before the
    // decimals check so that a wrong point gets its own sentence.
    if (fraction.contains(u'.') || (whole.contains(u'.') && !grouped(whole)))
        return refused(typed, misplacedPoint(kind, typed, sign));
    // Has to precede the conversion, so that surplus decimals are refused and never reach
    // rounding.
    if (significantDecimals(fraction) > decimals(kind))
        return refused(typed, tooManyDecimals(kind));
    const std::optional<qint64> units = trtext::parseScaled(typed, placesOf(kind));
    if (!units || *units > limitOf(kind) || *units < -limitOf(kind))
        return refused(typed, QStringLiteral("bu kadar büyük bir rakam tutulamaz."));
    return {units, {}};
}

QString refusal(Kind kind, const QString &text, const QString &notANumber, Sign sign)
{
    // Reads the text afresh, so kind and sign must be those given to the parse that failed;
    // otherwise the answer may be empty or name another reason.
    const Reading reading = read(kind, text, sign);
    if (reading.units)
        return {};
    if (notANumber.isEmpty())
        return reading.refusal;
    if (text.trimmed().isEmpty())
        return notANumber;
    return notANumber + QLatin1Char('\n') + reading.refusal;
}

std::optional<Quantity> percent(const QString &text, Sign sign)
{
    const std::optional<qint64> units = read(Kind::Percent, text, sign).units;
    return units ? std::optional(Quantity::fromThousandths(*units)) : std::nullopt;
}

std::optional<qint64> count(const QString &text, Sign sign)
{
    return read(Kind::Count, text, sign).units;
}

}  // namespace typedfigure

std::optional<Money> Money::fromDouble(double amount)
{
    const std::optional<qint64> kurus = trtext::scaledInteger(amount, 2);
    if (!kurus || *kurus > kMaxKurus || *kurus < -kMaxKurus)
        return std::nullopt;
    // The private constructor does not apply held(), so the limit has to be tested before this
    // point.
    return Money(*kurus);
}

Money Money::fromStored(double amount)
{
    // Whatever fromDouble refuses ends up beyond the limit, not just values that are too large.
    return fromDouble(amount).value_or(beyondLimit());
}

double Money::toDouble() const
{
    // Held amounts stay below 2^53, so the conversion to double is exact and only the division
    // rounds.
    return isBeyondLimit() ? notANumber() : static_cast<double>(m_kurus) / 100.0;
}

QString Money::beyondText()
{
    return kBeyondText;
}

std::optional<Money> Money::parseRounded(const QString &text)
{
    const std::optional<qint64> kurus = trtext::parseScaled(text, 2);
    if (!kurus || *kurus > kMaxKurus || *kurus < -kMaxKurus)
        return std::nullopt;
    return Money(*kurus);
}

std::optional<Money> Money::parse(const QString &text, typedfigure::Sign sign)
{
    const std::optional<qint64> kurus = typedfigure::read(typedfigure::Kind::Money, text, sign).units;
    return kurus ? std::optional(Money(*kurus)) : std::nullopt;
}

QString Money::refusal(const QString &text, const QString &notANumber, typedfigure::Sign sign)
{
    return typedfigure::refusal(typedfigure::Kind::Money, text, notANumber, sign);
}

QString Money::text() const
{
    if (isBeyondLimit())
        return kBeyondText;
    // "#,##0.00" laid out at once: a history of a price change over every
    // product writes two amounts a product.
    const quint64 magnitude = m_kurus < 0 ? 0 - static_cast<quint64>(m_kurus) : static_cast<quint64>(m_kurus);
    char integer[24];
    const char *const end = std::to_chars(integer, integer + sizeof integer, magnitude / 100).ptr;
    const qsizetype digits = end - integer;
    const unsigned cents = unsigned(magnitude % 100);
    QString out;
    // Room for the digits, their points, and four more characters: sign, comma and two decimals.
    out.reserve(digits + digits / 3 + 4);
    // The sign comes from the whole amount, because the integer part of -5 kuruş is 0 and could
    // not carry it: "-0,05".
    if (m_kurus < 0)
        out += QLatin1Char('-');
    for (qsizetype at = 0; at < digits; ++at) {
        // A point goes in where the digits still to come are a multiple of three: for 1234567
        // before "234" and "567", giving "1.234.567".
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
    return text(QStringLiteral("0.00"));
}

QString Money::text(const QString &pattern) const
{
    return isBeyondLimit() ? kBeyondText : trtext::formatScaled(m_kurus, 2, pattern);
}

Money Money::scaled(qint64 numerator, qint64 denominator) const
{
    // roundedWide needs a positive denominator, so the sign moves to the numerator.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    if (denominator == 0)
        return Money();
    // Without this, a small fraction could scale the sentinel back under the limit and make it
    // look like a real amount.
    if (isBeyondLimit())
        return *this;
    return fromKurus(heldOrPast(roundedWide(Wide(m_kurus) * numerator, denominator), kMaxKurus));
}

Money Money::percent(const Quantity &rate) const
{
    // A rate of 100 % is 100,000 thousandths. For 12,5 % of 200,00: 20000 × 12500 / 100000 = 2500
    // kuruş, or 25,00.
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
    return fromDouble(value).value_or(beyondLimit());
}

double Quantity::toDouble() const
{
    return isBeyondLimit() ? notANumber() : static_cast<double>(m_thousandths) / 1000.0;
}

std::optional<Quantity> Quantity::parseRounded(const QString &text)
{
    const std::optional<qint64> thousandths = trtext::parseScaled(text, 3);
    if (!thousandths || *thousandths > kMaxThousandths || *thousandths < -kMaxThousandths)
        return std::nullopt;
    return Quantity(*thousandths);
}

std::optional<Quantity> Quantity::parse(const QString &text, typedfigure::Sign sign)
{
    const std::optional<qint64> thousandths = typedfigure::read(typedfigure::Kind::Quantity, text, sign).units;
    return thousandths ? std::optional(Quantity(*thousandths)) : std::nullopt;
}

QString Quantity::refusal(const QString &text, const QString &notANumber, typedfigure::Sign sign)
{
    return typedfigure::refusal(typedfigure::Kind::Quantity, text, notANumber, sign);
}

QString Quantity::text() const
{
    return text(QStringLiteral("0.###"));
}

QString Quantity::text(const QString &pattern) const
{
    return isBeyondLimit() ? kBeyondText : trtext::formatScaled(m_thousandths, 3, pattern);
}

Quantity Quantity::times(Quantity other) const
{
    // The sentinel must not enter the product: multiplied by zero it would become a plain zero.
    if (isBeyondLimit() || other.isBeyondLimit())
        return beyondLimit();
    // Thousandths times thousandths are millionths, hence the division by 1000: 0,250 × 3 is 250 ×
    // 3000 / 1000 = 750.
    return fromThousandths(heldOrPast(roundedWide(Wide(m_thousandths) * other.m_thousandths, 1000), kMaxThousandths));
}

Money operator*(const Quantity &quantity, const Money &unitPrice)
{
    if (quantity.isBeyondLimit() || unitPrice.isBeyondLimit())
        return Money::beyondLimit();
    // The product can reach 10^30 and needs the wide type. 1,5 units at 0,33 are 1500 × 33 / 1000
    // = 49.5, rounded to 50 kuruş.
    return Money::fromKurus(
        heldOrPast(roundedWide(Wide(quantity.thousandths()) * unitPrice.kurus(), 1000), Money::kMaxKurus));
}
