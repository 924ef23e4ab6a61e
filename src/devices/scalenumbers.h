#pragma once

#include <QString>

#include <optional>

// How the scale link reads numbers. Scales send them with a decimal point;
// what is typed or stored reads the Turkish way. Each reading below is a
// fixed rule the displays rely on.
namespace devices::scalenumbers {

// The number a text starts with: blanks skipped, an optional sign, digits
// and at most one "." as decimal point, up to the first other character;
// 0 when there are no digits.
double leadingNumber(const QString &text);

// A number as a scale writes it: blanks around it, an optional sign, digits
// with at most one "." as decimal point. Empty for anything else: letters,
// a second point, an exponent, a control byte.
std::optional<double> scaleNumber(const QString &text);

// A text read the Turkish way: blanks around it, an optional sign, digits,
// "." marks dropped wherever they stand, at most one "," as decimal mark
// ("01.234" is 1234, "1,5" is 1.5). Empty when the text is no number.
std::optional<double> regionalNumber(const QString &text);

}  // namespace devices::scalenumbers
