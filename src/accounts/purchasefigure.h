#pragma once

#include "platform/money.h"

#include <QString>
#include <QtGlobal>

#include <compare>
#include <initializer_list>
#include <optional>

// The purchase invoice works with four decimals: every figure of its line
// grid is shown "###,###,##0.0000" and read back as such before the next
// step. A Figure holds such a value exactly, in ten-thousandths; each
// operation below computes exactly and rounds once, half away from zero, as
// Money and Quantity do. Stored values meet Money and Quantity at the row
// boundary.
namespace accounts::purchases {

class Figure {
public:
    static constexpr int kPlaces = 4;
    static constexpr qint64 kScale = 10000;
    // Largest magnitude held: 10^15 ten-thousandths (a hundred billion).
    static constexpr qint64 kMaxUnits = 1'000'000'000'000'000LL;

    constexpr Figure() = default;
    static constexpr Figure fromUnits(qint64 units) { return Figure(units); }
    static constexpr Figure whole(qint64 value) { return Figure(value * kScale); }
    static constexpr Figure fromMoney(Money amount) { return Figure(amount.kurus() * 100); }
    static constexpr Figure fromQuantity(Quantity quantity) { return Figure(quantity.thousandths() * 10); }
    // A stored number (a VAT rate) to four decimals; empty beyond kMaxUnits.
    static std::optional<Figure> fromDouble(double value);
    // A cell's or box's text as the program reads numbers ("1.234,5678",
    // "12,5", "118"); more decimals are rounded. Empty when it is no number.
    static std::optional<Figure> parse(const QString &text);

    constexpr qint64 units() const { return m_units; }
    // To whole kuruş and to thousandths, rounded once.
    Money toMoney() const;
    Quantity toQuantity() const;
    double toDouble() const { return double(m_units) / double(kScale); }

    // "###,###,##0.0000": "1.234,5000", "0,0000".
    QString text() const;
    // Only the decimals needed, no grouping: "118", "12,5", "0,0123".
    QString plainText() const;

    constexpr bool isZero() const { return m_units == 0; }
    constexpr Figure operator-() const { return Figure(-m_units); }
    constexpr Figure operator+(Figure other) const { return Figure(m_units + other.m_units); }
    constexpr Figure operator-(Figure other) const { return Figure(m_units - other.m_units); }
    constexpr auto operator<=>(const Figure &) const = default;

    // The product of `factors` divided by the product of `divisors`, plus
    // `add`, computed exactly and rounded once: ratio({q, p, d}, {100}) is
    // q × p × d / 100. Empty when a divisor is 0 or the result cannot be held.
    static std::optional<Figure> ratio(std::initializer_list<Figure> factors,
                                       std::initializer_list<Figure> divisors, Figure add);
    static std::optional<Figure> ratio(std::initializer_list<Figure> factors,
                                       std::initializer_list<Figure> divisors = {})
    {
        return ratio(factors, divisors, fromUnits(0));
    }
    // A price with VAT `rate` % taken out: this / (1 + rate / 100).
    std::optional<Figure> withoutVat(Figure rate) const;

private:
    constexpr explicit Figure(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};

}  // namespace accounts::purchases
