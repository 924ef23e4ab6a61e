/*
 * Sorts the text of the barcode box into one kind of scan by a chain of tests in which the first
 * match wins. parseScan tries a name search, then a held-sale ticket, then strips zero padding,
 * and only then looks at the two-digit prefix that marks scale and count codes. scaleCode cuts the
 * product code and quantity out of those, and what is left is an ordinary product code. The order
 * matters because a ticket and a padded code can both begin with a zero.
 */
#include "checkout/barcodescan.h"

#include "platform/turkishtext.h"

#include <algorithm>

namespace checkout {

namespace {

constexpr int kCountPrefix = 24;
constexpr int kWeighedPrefixes[] = {21, 27, 28, 29};
constexpr qsizetype kPaddedLength = 13;
const QString kPadding = QStringLiteral("0000");
constexpr qsizetype kScaleDigits = 12;  // product code, weight or count, before the check digit
// These positions count from 0, so 3 is the fourth character. The character at index 2 is not
// read.
constexpr qsizetype kProductCodeAt = 3;
constexpr qsizetype kProductCodeLength = 4;
constexpr qsizetype kGramsAt = 7;
constexpr qsizetype kGramsLength = 5;
constexpr qsizetype kPiecesAt = 9;
constexpr qsizetype kPiecesLength = 3;
constexpr qsizetype kShortestSearch = 2;

const QString kUnreadableWeighed =
    QStringLiteral("Terazi barkodu okunamadı: ürün kodu ya da ağırlık eksik veya hatalı. Ürün eklenmedi.");
const QString kUnreadableCount =
    QStringLiteral("Adetli ürün barkodu okunamadı: ürün kodu ya da adet eksik veya hatalı. Ürün eklenmedi.");

bool isDigits(QStringView text)
{
    // Only 0 to 9 pass, not the digits of other scripts. The empty check is needed because all_of
    // is true for no characters.
    return !text.isEmpty()
           && std::all_of(text.begin(), text.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
}

std::optional<int> prefixOf(const QString &text)
{
    // The length is checked as well, since a single digit such as "5" passes isDigits.
    if (!isDigits(QStringView(text).left(2)) || text.size() < 2)
        return std::nullopt;
    return QStringView(text).left(2).toInt();
}

bool isWeighedPrefix(int prefix)
{
    return std::find(std::begin(kWeighedPrefixes), std::end(kWeighedPrefixes), prefix) != std::end(kWeighedPrefixes);
}

// The number the leading digits make, as text without leading zeros; "0"
// when there are none.
QString leadingNumber(QStringView text)
{
    qsizetype digits = 0;
    while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9')
        ++digits;
    QString number = text.left(digits).toString();
    while (number.size() > 1 && number.startsWith(QLatin1Char('0')))
        number.remove(0, 1);
    return number.isEmpty() ? QStringLiteral("0") : number;
}

Scan unreadable(const QString &message)
{
    return Scan{ScanKind::Unreadable, {}, std::nullopt, message};
}

// A scale or count code with its quantity; zero grams or pieces is refused
// like missing digits, since the quantity rule would turn it into 1. With
// the weight queue on, the queue reads a count code's weight digits too.
Scan scaleCode(const QString &text, bool count, bool queued, bool readsWeight)
{
    // Only the first twelve characters must be digits; a check digit after them is not examined.
    // In "2100123015004" the product code is "0123" and the grams are 01500, which makes 1.5
    // kilograms.
    if (text.size() < kScaleDigits || !isDigits(QStringView(text).left(kScaleDigits)))
        return unreadable(count ? kUnreadableCount : kUnreadableWeighed);
    const QString code = text.mid(kProductCodeAt, kProductCodeLength);
    const Quantity quantity = readsWeight ? Quantity::fromThousandths(text.mid(kGramsAt, kGramsLength).toInt())
                                          : Quantity::units(text.mid(kPiecesAt, kPiecesLength).toInt());
    if (quantity <= Quantity())
        return unreadable(count ? kUnreadableCount : kUnreadableWeighed);
    return Scan{queued ? ScanKind::Queued : ScanKind::Product, code, quantity, {}};
}

}  // namespace

Scan parseScan(const QString &text, const ScanRules &rules)
{
    // A single character that is not a number is too short for a search and goes on to the tests
    // below.
    if (text.size() >= kShortestSearch && !trtext::parseNumber(text))
        return Scan{ScanKind::NameSearch, text, std::nullopt, {}};

    // Drops the leading zero and the last character: "0001237" is ticket 123. With tickets on, a
    // padded code ends here too.
    if (rules.heldSaleTickets && text.startsWith(QLatin1Char('0')))
        return Scan{ScanKind::HeldTicket, leadingNumber(QStringView(text).mid(1, text.size() - 2)), std::nullopt, {}};

    QString code = text;
    // "0000086912345" loses its zeros and its last digit and becomes "8691234". Thirteen zeros
    // leave an empty code, which the blank check further down turns into Nothing.
    if (code.size() == kPaddedLength && code.startsWith(kPadding) && isDigits(code)) {
        code = leadingNumber(code);
        code.chop(1);
    }

    if (const auto prefix = prefixOf(code)) {
        // A count code is queued whatever the rules say; the rule only chooses which of its digits
        // are read.
        if (*prefix == kCountPrefix)
            return scaleCode(code, true, true, rules.queueWeighedCodes);
        if (isWeighedPrefix(*prefix))
            return scaleCode(code, false, rules.queueWeighedCodes, true);
    }
    if (code.trimmed().isEmpty())
        return Scan{};
    return Scan{ScanKind::Product, code, std::nullopt, {}};
}

}  // namespace checkout
