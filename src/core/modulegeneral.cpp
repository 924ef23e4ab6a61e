/*
 * Computes the check digit for a barcode body and appends it. CheckDigit() tolerates odd input, so
 * AppendCheckDigit() tests length and digits before relying on it.
 */
#include "core/modulegeneral.h"

#include <algorithm>

namespace modulegeneral {

namespace {

bool isBarcodeBodyLength(qsizetype length)
{
    return length == 7 || length == 12;
}

bool isAsciiDigit(QChar ch)
{
    // Digits of other scripts must not pass, because the value is taken as the distance from '0'.
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

}  // namespace

int CheckDigit(const QString &digits)
{
    if (!isBarcodeBodyLength(digits.size()))
        return 0;
    // Weights 3, 1, 3, ... counted from the right end of the body.
    int total = 0;
    int weight = 3;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (isAsciiDigit(digits[i]))
            total += weight * (digits[i].unicode() - u'0');
        // Switches between 3 and 1.
        weight = 4 - weight;
    }
    // The outer remainder turns 10 into 0: body 1234567 totals 60, so its digit is 0.
    return (10 - total % 10) % 10;
}

std::optional<QString> AppendCheckDigit(const QString &body, QString *error)
{
    if (!isBarcodeBodyLength(body.size()) || !std::all_of(body.cbegin(), body.cend(), isAsciiDigit)) {
        if (error)
            *error = QStringLiteral("Barkod 7 ya da 12 rakamdan oluşmalı: \"%1\"").arg(body);
        return std::nullopt;
    }
    return body + QString::number(CheckDigit(body));
}

}  // namespace modulegeneral
