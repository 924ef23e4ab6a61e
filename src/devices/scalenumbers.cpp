#include "devices/scalenumbers.h"

#include <QRegularExpression>

namespace devices::scalenumbers {

double leadingNumber(const QString &text)
{
    QString digits;
    bool signSeen = false;
    bool pointSeen = false;
    for (const QChar ch : text) {
        // Blanks are skipped inside the number too: "- 1 2.5kg" gathers "-12.5".
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            continue;
        if ((ch == QLatin1Char('-') || ch == QLatin1Char('+')) && !signSeen && digits.isEmpty() && !pointSeen) {
            signSeen = true;
            if (ch == QLatin1Char('-'))
                digits += ch;
            continue;
        }
        if (ch == QLatin1Char('.') && !pointSeen) {
            pointSeen = true;
            digits += ch;
            continue;
        }
        // isDigit is also true for digits of other scripts; the bound at '9' keeps the ASCII ones.
        if (!ch.isDigit() || ch.unicode() > '9')
            break;
        digits += ch;
    }
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? value : 0;
}

std::optional<double> scaleNumber(const QString &text)
{
    static const QRegularExpression bare(QStringLiteral("^\\s*([+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+))\\s*$"));
    const QRegularExpressionMatch match = bare.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    // The pattern sets no length limit, so digits too many for a double end here.
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> regionalNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    QString plain;
    bool commaSeen = false;
    bool digitSeen = false;
    for (int i = 0; i < trimmed.size(); ++i) {
        const QChar ch = trimmed.at(i);
        if (i == 0 && (ch == QLatin1Char('-') || ch == QLatin1Char('+'))) {
            if (ch == QLatin1Char('-'))
                plain += ch;
            continue;
        }
        // "1.234,5" becomes "1234.5" in plain.
        if (ch == QLatin1Char('.'))
            continue;
        if (ch == QLatin1Char(',')) {
            if (commaSeen)
                return std::nullopt;
            commaSeen = true;
            plain += QLatin1Char('.');
            continue;
        }
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
        digitSeen = true;
        plain += ch;
    }
    // A lone sign, comma or point leaves no digit to read.
    if (!digitSeen)
        return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

}  // namespace devices::scalenumbers
