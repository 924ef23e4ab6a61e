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

class Money {
public:
    // Largest magnitude held: 10^15 kuruş (ten trillion lira). Text or
    // doubles beyond it are refused, never wrapped or thrown on.
    static constexpr qint64 kMaxKurus = 1'000'000'000'000'000LL;

    constexpr Money() = default;
    static constexpr Money fromKurus(qint64 kurus) { return Money(kurus); }
    // A stored or computed amount rounded to whole kuruş; empty when the
    // value is not finite or too large.
    static std::optional<Money> fromDouble(double amount);
    // Like fromDouble, with zero for what cannot be held (a column value
    // read back from the database).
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

    constexpr qint64 kurus() const { return m_kurus; }
    double toDouble() const { return static_cast<double>(m_kurus) / 100.0; }
    // As the screens show it: "1.234,50", "-0,05".
    QString text() const;
    // Digits with a decimal comma and no grouping: "1234,50".
    QString plainText() const;

    constexpr bool isZero() const { return m_kurus == 0; }
    constexpr bool isNegative() const { return m_kurus < 0; }
    constexpr Money abs() const { return Money(m_kurus < 0 ? -m_kurus : m_kurus); }

    // amount × numerator / denominator, rounded once by the rule.
    Money scaled(qint64 numerator, qint64 denominator) const;
    // The share of a percentage given as a quantity (12,5 % is 12.500).
    Money percent(const Quantity &rate) const;

    constexpr Money operator-() const { return Money(-m_kurus); }
    constexpr Money operator+(Money other) const { return Money(m_kurus + other.m_kurus); }
    constexpr Money operator-(Money other) const { return Money(m_kurus - other.m_kurus); }
    constexpr Money operator*(qint64 factor) const { return Money(m_kurus * factor); }
    Money &operator+=(Money other) { m_kurus += other.m_kurus; return *this; }
    Money &operator-=(Money other) { m_kurus -= other.m_kurus; return *this; }
    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(qint64 kurus) : m_kurus(kurus) {}
    qint64 m_kurus = 0;
};

class Quantity {
public:
    // Largest magnitude held: 10^12 units in thousandths.
    static constexpr qint64 kMaxThousandths = 1'000'000'000'000'000LL;

    constexpr Quantity() = default;
    static constexpr Quantity fromThousandths(qint64 thousandths) { return Quantity(thousandths); }
    static constexpr Quantity units(qint64 whole) { return Quantity(whole * 1000); }
    static std::optional<Quantity> fromDouble(double value);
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

    constexpr qint64 thousandths() const { return m_thousandths; }
    double toDouble() const { return static_cast<double>(m_thousandths) / 1000.0; }
    // Without grouping, decimals only where needed: "1,5", "2", "0,025".
    QString text() const;

    constexpr bool isZero() const { return m_thousandths == 0; }
    constexpr bool isNegative() const { return m_thousandths < 0; }
    constexpr bool isWhole() const { return m_thousandths % 1000 == 0; }

    constexpr Quantity operator-() const { return Quantity(-m_thousandths); }
    constexpr Quantity operator+(Quantity other) const { return Quantity(m_thousandths + other.m_thousandths); }
    constexpr Quantity operator-(Quantity other) const { return Quantity(m_thousandths - other.m_thousandths); }
    Quantity &operator+=(Quantity other) { m_thousandths += other.m_thousandths; return *this; }
    Quantity &operator-=(Quantity other) { m_thousandths -= other.m_thousandths; return *this; }
    // quantity × quantity (a recipe's amount per unit × units sold), rounded
    // to thousandths by the rule.
    Quantity times(Quantity other) const;
    constexpr auto operator<=>(const Quantity &) const = default;

private:
    constexpr explicit Quantity(qint64 thousandths) : m_thousandths(thousandths) {}
    qint64 m_thousandths = 0;
};

// quantity × unit price, exact, rounded once to whole kuruş.
Money operator*(const Quantity &quantity, const Money &unitPrice);
inline Money operator*(const Money &unitPrice, const Quantity &quantity) { return quantity * unitPrice; }

Q_DECLARE_METATYPE(Money)
Q_DECLARE_METATYPE(Quantity)
