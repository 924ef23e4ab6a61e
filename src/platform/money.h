#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

// Exact money and quantities. An amount is held in whole kuruş, a quantity in
// thousandths (grams of a kilogram, thousandths of a piece). A product of the
// two is computed exactly and rounded once, half away from zero, which is the
// program's one rounding rule. Database columns keep their floating types:
// fromDouble/toDouble convert at the row boundary, reading a stored double as
// its shortest decimal form (so 1.005 is 1,005, not 1,00499…).

// Rounds numerator / denominator half away from zero; denominator > 0.
qint64 roundedQuotient(qint64 numerator, qint64 denominator);

class Quantity;

// Figures a person types, read one way wherever they are typed: digits, a
// decimal comma and points only between groups of three ("1.234,56",
// "12,50", "12,5"). A figure is held as typed or refused with a sentence
// that says what is wrong with it; nothing is rounded, cut or guessed.
namespace typedfigure {

enum class Kind {
    Money,     // two decimals: kuruş
    Percent,   // two decimals, held in thousandths as a Quantity
    Quantity,  // three decimals: thousandths
    Count,     // whole numbers
};

// Whether a minus may lead the figure.
enum class Sign { NotBelowZero, MayBeBelowZero };

// The figure in the kind's smallest unit (kuruş; thousandths of a percent
// or of a unit; wholes), or why the text is not one.
struct Reading {
    std::optional<qint64> units;
    QString refusal;
};

Reading read(Kind kind, const QString &text, Sign sign = Sign::MayBeBelowZero);
// Decimals a figure of the kind may carry.
int decimals(Kind kind);

// Why `text` is not a figure of the kind, for a message: the sentence of
// read(), after `notANumber` (the asking screen's own words) where given;
// `notANumber` alone for an empty text. Empty when the text reads.
QString refusal(Kind kind, const QString &text, const QString &notANumber, Sign sign = Sign::MayBeBelowZero);

// The readers of the kinds that have no type of their own.
std::optional<Quantity> percent(const QString &text, Sign sign = Sign::MayBeBelowZero);
std::optional<qint64> count(const QString &text, Sign sign = Sign::MayBeBelowZero);

}  // namespace typedfigure

// A figure too large to hold (a sum, a product or a stored value past the
// limit) is carried as "beyond the limit" through the arithmetic: it is never
// held as another figure (no zero, no clamp), its text is one word
// (beyondText()), and toDouble() gives NaN, which no write binds.
class Money {
public:
    // Largest magnitude held: 10^15 kuruş (ten trillion lira). Text or
    // doubles beyond it are refused, never wrapped or thrown on.
    static constexpr qint64 kMaxKurus = 1'000'000'000'000'000LL;

    constexpr Money() = default;
    // Beyond the limit where |kurus| > kMaxKurus.
    static constexpr Money fromKurus(qint64 kurus) { return Money(held(kurus)); }
    static constexpr Money beyondLimit() { return Money(kBeyond); }
    // A stored or computed amount rounded to whole kuruş; empty when the
    // value is not finite or too large.
    static std::optional<Money> fromDouble(double amount);
    // Like fromDouble, reading a column value back from the database: what
    // cannot be held (a SUM past the limit) is beyond the limit.
    static Money fromStored(double amount);
    // The one reader of an amount typed by hand (typedfigure::read):
    // "1.234,5", "12,50", "-3", held to the kuruş as typed; more than two
    // decimals (beyond trailing zeros) are refused, never rounded. Empty for
    // text that is not an amount or beyond kMaxKurus.
    static std::optional<Money> parse(const QString &text,
                                      typedfigure::Sign sign = typedfigure::Sign::MayBeBelowZero);
    // A figure nobody typed but a program wrote with more decimals (a
    // spreadsheet cell's computed price): read like parse, more than two
    // decimals rounded by the rule.
    static std::optional<Money> parseRounded(const QString &text);
    // Why parse refused `text`, for a message (typedfigure::refusal).
    static QString refusal(const QString &text, const QString &notANumber,
                           typedfigure::Sign sign = typedfigure::Sign::MayBeBelowZero);

    // Meaningless beyond the limit: ask isBeyondLimit() first where it may be.
    constexpr qint64 kurus() const { return m_kurus; }
    // NaN beyond the limit.
    double toDouble() const;
    // As the screens show it: "1.234,50", "-0,05".
    QString text() const;
    // Digits with a decimal comma and no grouping: "1234,50".
    QString plainText() const;
    // Laid out by a number pattern ("#,##0.00", "0.##").
    QString text(const QString &pattern) const;

    constexpr bool isBeyondLimit() const { return m_kurus == kBeyond; }
    constexpr bool isZero() const { return m_kurus == 0; }
    constexpr bool isNegative() const { return m_kurus < 0; }
    constexpr Money abs() const { return Money(m_kurus < 0 ? -m_kurus : m_kurus); }

    // amount × numerator / denominator, rounded once by the rule.
    Money scaled(qint64 numerator, qint64 denominator) const;
    // The share of a percentage given as a quantity (12,5 % is 12.500).
    Money percent(const Quantity &rate) const;

    // The sentinel is positive and far past the limit, so a sum with it
    // stays past the limit without overflowing; only a difference of two
    // needs a look.
    constexpr Money operator-() const { return Money(isBeyondLimit() ? kBeyond : -m_kurus); }
    constexpr Money operator+(Money other) const { return Money(held(m_kurus + other.m_kurus)); }
    constexpr Money operator-(Money other) const
    {
        return Money(other.isBeyondLimit() ? kBeyond : held(m_kurus - other.m_kurus));
    }
    constexpr Money operator*(qint64 factor) const
    {
        qint64 product = 0;
        return Money(isBeyondLimit() || __builtin_mul_overflow(m_kurus, factor, &product) ? kBeyond : held(product));
    }
    Money &operator+=(Money other) { return *this = *this + other; }
    Money &operator-=(Money other) { return *this = *this - other; }
    // Beyond the limit orders above every held amount.
    constexpr auto operator<=>(const Money &) const = default;

    // The word shown for a figure beyond the limit.
    static QString beyondText();

private:
    static constexpr qint64 kBeyond = 4'000'000'000'000'000'000LL;
    static constexpr qint64 held(qint64 kurus) { return kurus > kMaxKurus || kurus < -kMaxKurus ? kBeyond : kurus; }
    constexpr explicit Money(qint64 kurus) : m_kurus(kurus) {}
    qint64 m_kurus = 0;
};

// Like Money, a quantity too large to hold is beyond the limit.
class Quantity {
public:
    // Largest magnitude held: 10^12 units in thousandths.
    static constexpr qint64 kMaxThousandths = 1'000'000'000'000'000LL;

    constexpr Quantity() = default;
    // Beyond the limit where |thousandths| > kMaxThousandths.
    static constexpr Quantity fromThousandths(qint64 thousandths) { return Quantity(held(thousandths)); }
    static constexpr Quantity units(qint64 whole)
    {
        qint64 thousandths = 0;
        return Quantity(__builtin_mul_overflow(whole, qint64(1000), &thousandths) ? kBeyond : held(thousandths));
    }
    static constexpr Quantity beyondLimit() { return Quantity(kBeyond); }
    static std::optional<Quantity> fromDouble(double value);
    // A column value: what cannot be held is beyond the limit.
    static Quantity fromStored(double value);
    // The one reader of a quantity typed by hand (typedfigure::read): held
    // to the thousandth as typed, more than three decimals (beyond trailing
    // zeros) refused, never rounded.
    static std::optional<Quantity> parse(const QString &text,
                                         typedfigure::Sign sign = typedfigure::Sign::MayBeBelowZero);
    // A figure nobody typed but a program wrote (a spreadsheet's computed
    // cell, a device's reading): read like parse, further decimals rounded
    // by the rule.
    static std::optional<Quantity> parseRounded(const QString &text);
    // Why parse refused `text`, for a message (typedfigure::refusal).
    static QString refusal(const QString &text, const QString &notANumber,
                           typedfigure::Sign sign = typedfigure::Sign::MayBeBelowZero);

    // Meaningless beyond the limit: ask isBeyondLimit() first where it may be.
    constexpr qint64 thousandths() const { return m_thousandths; }
    // NaN beyond the limit.
    double toDouble() const;
    // Without grouping, decimals only where needed: "1,5", "2", "0,025".
    QString text() const;
    // Laid out by a number pattern ("#,##0.###").
    QString text(const QString &pattern) const;

    constexpr bool isBeyondLimit() const { return m_thousandths == kBeyond; }
    constexpr bool isZero() const { return m_thousandths == 0; }
    constexpr bool isNegative() const { return m_thousandths < 0; }
    constexpr bool isWhole() const { return m_thousandths % 1000 == 0; }

    constexpr Quantity operator-() const { return Quantity(isBeyondLimit() ? kBeyond : -m_thousandths); }
    constexpr Quantity operator+(Quantity other) const { return Quantity(held(m_thousandths + other.m_thousandths)); }
    constexpr Quantity operator-(Quantity other) const
    {
        return Quantity(other.isBeyondLimit() ? kBeyond : held(m_thousandths - other.m_thousandths));
    }
    Quantity &operator+=(Quantity other) { return *this = *this + other; }
    Quantity &operator-=(Quantity other) { return *this = *this - other; }
    // quantity × quantity (a recipe's amount per unit × units sold), rounded
    // to thousandths by the rule.
    Quantity times(Quantity other) const;
    // Beyond the limit orders above every held quantity.
    constexpr auto operator<=>(const Quantity &) const = default;

private:
    static constexpr qint64 kBeyond = 4'000'000'000'000'000'000LL;
    static constexpr qint64 held(qint64 thousandths)
    {
        return thousandths > kMaxThousandths || thousandths < -kMaxThousandths ? kBeyond : thousandths;
    }
    constexpr explicit Quantity(qint64 thousandths) : m_thousandths(thousandths) {}
    qint64 m_thousandths = 0;
};

// quantity × unit price, exact, rounded once to whole kuruş; beyond the
// limit where either is or the product is.
Money operator*(const Quantity &quantity, const Money &unitPrice);
inline Money operator*(const Money &unitPrice, const Quantity &quantity) { return quantity * unitPrice; }

Q_DECLARE_METATYPE(Money)
Q_DECLARE_METATYPE(Quantity)
