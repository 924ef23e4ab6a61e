#include "platform/turkishtext.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace trtext {

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

// Digits of |value| × 10^places rounded half away from zero, without leading
// zeros ("0" for zero).
std::string scaledDigits(double value, int places)
{
    if (!std::isfinite(value))
        return "0";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    const std::string shortest(buffer, result.ptr);  // "1.005e+00"
    const std::size_t e = shortest.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (shortest[i] != '.')
            digits += shortest[i];
    }
    const int exponent = std::atoi(shortest.c_str() + e + 1);

    // value = digits × 10^(exponent - len + 1); scaled by 10^places.
    const int shift = exponent - static_cast<int>(digits.size()) + 1 + places;
    std::string scaled;
    if (shift >= 0) {
        scaled = digits + std::string(static_cast<std::size_t>(shift), '0');
    } else {
        const int keep = static_cast<int>(digits.size()) + shift;
        if (keep < 0)
            return "0";
        scaled = "0" + digits.substr(0, static_cast<std::size_t>(keep));
        if (digits[static_cast<std::size_t>(keep)] >= '5') {
            std::size_t i = scaled.size();
            while (i-- > 0) {
                if (scaled[i] == '9') {
                    scaled[i] = '0';
                } else {
                    ++scaled[i];
                    break;
                }
            }
        }
    }
    const std::size_t first = scaled.find_first_not_of('0');
    return first == std::string::npos ? "0" : scaled.substr(first);
}

qint64 scaledInteger(double value, int places)
{
    const qint64 magnitude = std::stoll(scaledDigits(value, places));
    return value < 0 ? -magnitude : magnitude;
}

struct Pattern {
    QString prefix;
    QString suffix;
    int minIntegerDigits = 0;
    bool grouping = false;
    int minDecimals = 0;
    int maxDecimals = 0;
};

Pattern parsePattern(const QString &text)
{
    static const QRegularExpression numeric(QStringLiteral("[#0][#0,]*(\\.[#0]*)?|\\.[#0]+"));
    Pattern pattern;
    const QRegularExpressionMatch match = numeric.match(text);
    if (!match.hasMatch()) {
        pattern.prefix = text;
        return pattern;
    }
    pattern.prefix = text.left(match.capturedStart());
    pattern.suffix = text.mid(match.capturedEnd());
    const QString placeholders = match.captured();
    const qsizetype point = placeholders.indexOf(QLatin1Char('.'));
    const QString integer = point < 0 ? placeholders : placeholders.left(point);
    const QString decimals = point < 0 ? QString() : placeholders.mid(point + 1);
    pattern.minIntegerDigits = static_cast<int>(integer.count(QLatin1Char('0')));
    pattern.grouping = integer.contains(QLatin1Char(','));
    pattern.maxDecimals = static_cast<int>(decimals.size());
    pattern.minDecimals = static_cast<int>(decimals.count(QLatin1Char('0')));
    return pattern;
}

QString grouped(const QString &digits)
{
    QString out = digits;
    for (qsizetype at = out.size() - 3; at > 0; at -= 3)
        out.insert(at, QLatin1Char('.'));
    return out;
}

}  // namespace

QString formatNumber(double value, const QString &pattern)
{
    const Pattern p = parsePattern(pattern);
    QString digits = QString::fromStdString(scaledDigits(value, p.maxDecimals));
    const bool negative = value < 0 && digits != QLatin1String("0");
    if (digits.size() <= p.maxDecimals)
        digits = QString(p.maxDecimals + 1 - digits.size(), QLatin1Char('0')) + digits;

    QString integer = digits.left(digits.size() - p.maxDecimals);
    QString decimals = digits.right(p.maxDecimals);
    while (integer.size() > 1 && integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    if (integer == QLatin1String("0"))
        integer.clear();
    if (integer.size() < p.minIntegerDigits)
        integer.prepend(QString(p.minIntegerDigits - integer.size(), QLatin1Char('0')));
    while (decimals.size() > p.minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);

    QString out = negative ? QStringLiteral("-") : QString();
    out += p.prefix;
    out += p.grouping ? grouped(integer) : integer;
    if (!decimals.isEmpty())
        out += QLatin1Char(',') + decimals;
    out += p.suffix;
    return out;
}

QString formatAmount(double value)
{
    return formatNumber(value, QStringLiteral("#,##0.00"));
}

std::optional<double> parseNumber(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^([+-]?)([0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]*)(?:,([0-9]*))?$"));
    const QRegularExpressionMatch match = number.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    QString integer = match.captured(2);
    const QString decimals = match.captured(3);
    if (integer.isEmpty() && decimals.isEmpty())
        return std::nullopt;
    integer.remove(QLatin1Char('.'));
    const std::string plain = (match.captured(1) + (integer.isEmpty() ? QStringLiteral("0") : integer)
                               + QLatin1Char('.') + decimals + QLatin1Char('0'))
                                  .toStdString();
    double value = 0;
    const char *begin = plain.c_str() + (plain.front() == '+' ? 1 : 0);
    const auto result = std::from_chars(begin, plain.c_str() + plain.size(), value);
    if (result.ec != std::errc())
        return std::nullopt;
    return value;
}

qint64 toKurus(double amount)
{
    return scaledInteger(amount, 2);
}

double roundMoney(double amount)
{
    return static_cast<double>(scaledInteger(amount, 2)) / 100.0;
}

double roundQuantity(double quantity)
{
    return static_cast<double>(scaledInteger(quantity, 3)) / 1000.0;
}

QString upperProductName(const QString &text)
{
    QString out = text;
    for (QChar &ch : out) {
        if (ch == QLatin1Char('i'))
            ch = QChar(0x0130);
        else if (ch == QChar(0x0131))
            ch = QLatin1Char('I');
    }
    return out.toUpper();
}

QString fold(const QString &text)
{
    QString out = text;
    for (QChar &ch : out) {
        if (ch == QLatin1Char('I'))
            ch = QChar(0x0131);
        else if (ch == QChar(0x0130))
            ch = QLatin1Char('i');
    }
    return out.toLower();
}

bool equalsFolded(const QString &a, const QString &b)
{
    return fold(a) == fold(b);
}

bool containsFolded(const QString &text, const QString &part)
{
    return fold(text).contains(fold(part));
}

QString formatDate(const QDate &date)
{
    return date.toString(kDateFormat);
}

QString formatTime(const QTime &time)
{
    return time.toString(kTimeFormat);
}

QString formatDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    return formatDate(dateTime.date()) + QLatin1Char(' ') + formatTime(dateTime.time());
}

std::optional<QDate> parseDate(const QString &text)
{
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

}  // namespace trtext
