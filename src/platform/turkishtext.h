#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>
#include <string>
#include <string_view>

// The Turkish regional settings of the whole program: how numbers, dates and
// letter case are written and read. Decimal comma, dot grouping.
namespace trtext {

// Rounding rule of every helper below: a value counts as its shortest decimal
// form (the digits that read back to the same double, so 1.005 is 1.005, not
// 1.00499999...), and that decimal is rounded half away from zero. So 1.005
// gives 1,01 and -2.675 gives -2,68. Values that are not finite count as 0.

// Number in a format pattern: '0' is a digit always shown, '#' a digit shown
// only when significant, ',' between integer placeholders turns on thousands
// grouping, '.' marks the decimals ('0' decimals always shown, '#' decimals
// only when not zero). Text before the first and after the last placeholder
// is copied as it stands. A minus leads when the rounded value is not zero.
// "###,###,##0.00": 1234.5 -> "1.234,50"; "###,###,###.00": 0.5 -> ",50";
// "0.000": -1.25 -> "-1,250"; "#0000000": 42 -> "0000042".
QString formatNumber(double value, const QString &pattern);

// A whole number that stands for value / 10^places (kuruş with places 2,
// thousandths with 3) in a pattern as above, exactly, without passing
// through a double.
QString formatScaled(qint64 value, int places, const QString &pattern);

// Amount shown to the user: "#,##0.00".
QString formatAmount(double value);

// Reads a number as typed: blanks around it, an optional leading '-' or '+',
// digits with a decimal comma (",5" and "5," are read too), and dots only as
// thousands grouping in their proper places ("1.234,5", "12.345.678").
// A dot anywhere else ("1.5", "12.34") is refused as ambiguous, as is any
// other character. Empty on refusal.
std::optional<double> parseNumber(const QString &text);

// Typed text as parseNumber reads it, times 10^places, exactly; further
// decimals are rounded by the rule above. Empty on refusal and when the
// result has more than 18 digits.
std::optional<qint64> parseScaled(const QString &text, int places);

// value × 10^places rounded by the rule above; empty when it is not finite
// or has more than 18 digits.
std::optional<qint64> scaledInteger(double value, int places);

// Whole kuruş of an amount, by the rounding rule above; 0 for what
// scaledInteger refuses.
qint64 toKurus(double amount);
// Amount rounded to 2 decimals, quantity to 3, by the rounding rule above.
double roundMoney(double amount);
double roundQuantity(double quantity);

// A text cut to at most `length` UTF-16 units to fit a column, on a whole
// letter: a letter made of two units (an emoji) or of a base and its marks is
// kept whole or left out, never stored in part. Shorter texts stay as they are.
QString cutToLength(const QString &text, qsizetype length);

// Product names are kept in capitals: "i" -> "İ", "ı" -> "I", the rest upper-cased.
QString upperProductName(const QString &text);

// Lower-case form for comparisons and searches that ignore case: "I" -> "ı",
// "İ" -> "i", the rest lower-cased; "IŞIK" and "ışık" fold alike.
QString fold(const QString &text);
// The same, appended to `out`; from UTF-8 bytes too (a database's own text),
// without a text of its own in between.
void appendFolded(QString &out, QStringView text);
void appendFoldedUtf8(QString &out, std::string_view bytes);
// The same folded form in UTF-8, from UTF-8 bytes: for searching many
// texts held in UTF-8, each folded as it is looked at.
void appendFoldedUtf8Bytes(std::string &out, std::string_view bytes);
bool equalsFolded(const QString &a, const QString &b);
bool containsFolded(const QString &text, const QString &part);

// Alphabetical order of the Turkish reader, letter case ignored: blanks and
// signs, then digits, then a b c ç d e f g ğ h ı i j k l m n o ö p q r s ş t
// u ü v w x y z (â î û as a i u), then other characters by code. Negative,
// zero or positive. compareFolded takes texts already passed through fold().
int compareAlphabetical(const QString &a, const QString &b);
int compareFolded(QStringView a, QStringView b);
// A folded text turned into a key of the same length whose plain character
// order is that alphabetical order: sort many texts by comparing their keys
// with QStringView::compare.
QString alphabeticalKey(QStringView folded);

// The text without the direction marks it leaves open. A name or a path
// that opens a right-to-left run and never closes it would turn every word
// of the program's after it around (a line ends what it opened): messages
// and keys show their text so. A mark closed again in the text (a name the
// program isolated) stays.
QString withoutOpenDirections(const QString &text);

// A record's field made fit to be joined with other fields or the
// program's own words: every direction mark it opens is closed within it,
// a closing mark that would end something outside it is dropped, and a
// line that holds a mark or a right-to-left letter is isolated (first
// strong isolate … pop), so that neither its marks nor its letters turn
// or draw along what stands beside it. Each line of the field is closed on
// its own. Its own mark still turns the field itself. Text without marks
// or right-to-left letters stays as it is: composed and stored texts of
// ordinary names read as they always did.
QString isolated(const QString &field);

// Short date "dd.MM.yyyy", time "HH:mm:ss", and both with a blank between;
// empty for an invalid value.
QString formatDate(const QDate &date);
QString formatTime(const QTime &time);
QString formatDateTime(const QDateTime &dateTime);
// Reads a short date; day and month may have one digit ("1.2.2024").
std::optional<QDate> parseDate(const QString &text);

}  // namespace trtext
