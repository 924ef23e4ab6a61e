#pragma once

#include <QString>

#include <optional>

// How the scale link reads and writes the numbers of the scale displays.
// Scales send numbers with a decimal point; the displays show them the
// Turkish way. Each reading below is a fixed rule the displays rely on.
namespace devices::scalenumbers {

// Part of a text by 1-based position, as the scale reply layouts are
// given: empty when the start lies past the end; nothing when it lies
// before the first character (such a field is never taken).
std::optional<QString> mid(const QString &text, int start, int length);
// A field of a scale frame: all `length` characters from `start`, or
// nothing when any of them lies outside the frame (a field cut short is no
// field).
std::optional<QString> wholeField(const QString &frame, int start, int length);

// The number a text starts with: blanks skipped, an optional sign, digits
// and at most one "." as decimal point, up to the first other character;
// 0 when there are no digits.
double leadingNumber(const QString &text);

// A number as a scale writes it: blanks around it, an optional sign, digits
// with at most one "." as decimal point and, where `unitAllowed`, a weight
// unit after it ("12.5 kg", "12.5 k" cut by its field, "125 g"). Empty for
// anything else: other letters, a letter or a second point inside the
// number, an exponent, a control byte.
std::optional<double> scaleNumber(const QString &text, bool unitAllowed = false);
// The reading of the first 9 characters of a field: the leading number of
// the rules above, taken only when those characters are a scale's number.
std::optional<double> leadingNumber9(const QString &field);

// A text read the Turkish way: blanks around it, an optional sign, digits,
// "." marks dropped wherever they stand, at most one "," as decimal mark
// ("01.234" is 1234, "1,5" is 1.5). Empty when the text is no number.
std::optional<double> regionalNumber(const QString &text);

// 1.5 -> "1,500", 1234.5 -> "1.234,500".
QString f3(double value);
// 1234.5 -> "1234,500".
QString f3Plain(double value);
// 1234.5 -> "1.234,50".
QString f2(double value);
// A gram count as kilograms: rounded to whole grams, at least four digits,
// grouped by "." (1234 -> "1.234", 45 -> "0.045").
QString gramText(double grams);
// Every "." replaced by ",".
QString dotToComma(const QString &text);

}  // namespace devices::scalenumbers
