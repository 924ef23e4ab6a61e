/*
 * Turns numbers, dates and text into Turkish written form and back, and folds, orders and cuts
 * text by Turkish letters. Number output goes from a parsed pattern through a digit string rounded
 * in decimal to layOut; typed input goes through splitTyped into a double or a scaled integer.
 * Searching and sorting rest on one folding of case, and compareFolded and alphabeticalKey expect
 * text that has already been through it. The last part keeps direction marks and right-to-left
 * letters in a field from turning the text around it. The only state that changes between calls is
 * a per-thread table of parsed patterns.
 */
#include "platform/turkishtext.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <cmath>
#include <cstdlib>
#include <string>

namespace trtext {

namespace {

// Case matters in both formats: MM is the month and mm the minute, and HH counts from 00 to 23.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

// Digits of |value| × 10^places rounded half away from zero, without leading
// zeros ("0" for zero).
std::string scaledDigits(double value, int places)
{
    // Infinities and NaN have no digits; they come out as zero, and layOut then drops the minus of
    // a negative infinity.
    if (!std::isfinite(value))
        return "0";
    char buffer[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same double.
    // Rounding those, not the binary value, is what makes 1.005 round up to 1.01, though the
    // double itself lies slightly below 1.005.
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
        // The number of leading digits that survive. For 1.005 to two places the digits are 1005,
        // the shift is -1 and keep is 3, so 100 stays and the 5 after it decides the rounding.
        const int keep = static_cast<int>(digits.size()) + shift;
        // Below zero even the first digit lies beyond the rounding place: 0.0005 to two places has
        // keep -1. At exactly zero, as for 0.005, that digit can still round up to 1.
        if (keep < 0)
            return "0";
        // The extra leading zero takes a carry that runs through every digit: 9.995 to two places
        // goes from 0999 to 1000.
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

// A number pattern taken apart: the literal text on both sides and what the placeholders between
// them ask for. "#,##0.0#" gives one integer digit at least, grouping, and one to two decimals.
struct Pattern {
    QString prefix;
    QString suffix;
    // With 0 here a value below one shows no integer digit: 0.5 under "#.0" becomes ",5".
    int minIntegerDigits = 0;
    bool grouping = false;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// Only the first run of placeholders counts; whatever follows it, further placeholders included,
// goes into the suffix as plain text. In the pattern the comma groups and the point separates
// decimals, the reverse of what layOut writes.
Pattern parsePattern(const QString &text)
{
    static const QRegularExpression numeric(QStringLiteral("[#0][#0,]*(\\.[#0]*)?|\\.[#0]+"));
    Pattern pattern;
    const QRegularExpressionMatch match = numeric.match(text);
    if (!match.hasMatch()) {
        // Without placeholders the number still appears, whole and ungrouped, after the text; a
        // zero leaves the text alone.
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

// A pattern as parsed the first time this thread used it: lists format
// thousands of amounts by the same few patterns.
const Pattern &patternOf(const QString &text)
{
    // Each thread has its own table, so no lock is needed. The returned reference holds only until
    // the same thread's next call, since an insertion may move the entries and clear() destroys
    // them.
    thread_local QHash<QString, Pattern> parsed;
    const auto found = parsed.constFind(text);
    if (found != parsed.cend())
        return *found;
    // Patterns come from the program and its templates: a few dozen.
    constexpr qsizetype kMostKept = 256;
    // Clearing comes before the insertion, so the entry about to be returned is not among those
    // dropped.
    if (parsed.size() >= kMostKept)
        parsed.clear();
    return *parsed.insert(text, parsePattern(text));
}

}  // namespace

namespace {

// Lays out the digits of |value| × 10^maxDecimals (already rounded) by the
// pattern. Built in one pass: lists lay out thousands of amounts.
QString layOut(std::string_view digits, bool negative, const Pattern &p)
{
    // A value that rounded to zero loses its sign: -0.001 with two decimals shows as "0,00", not
    // "-0,00".
    negative = negative && digits != "0";
    const qsizetype places = p.maxDecimals;
    std::string padded;
    // Pads so that at least one integer digit stands before the decimals: "5" with two places
    // becomes "005", split below into "0" and "05". The view then points into padded, which must
    // outlive it.
    if (qsizetype(digits.size()) <= places) {
        padded.assign(size_t(places + 1 - qsizetype(digits.size())), '0');
        padded.append(digits);
        digits = padded;
    }
    std::string_view integer = digits.substr(0, digits.size() - size_t(places));
    std::string_view decimals = digits.substr(digits.size() - size_t(places));
    while (integer.size() > 1 && integer.front() == '0')
        integer.remove_prefix(1);
    // A lone zero is no integer digit of its own; whether one is shown is left to
    // minIntegerDigits.
    if (integer == "0")
        integer = {};
    // Trailing zeros go only down to the required decimals: 2.50 under "0.0#" becomes "2,5", while
    // "0.00" keeps "2,50".
    while (qsizetype(decimals.size()) > p.minDecimals && decimals.back() == '0')
        decimals.remove_suffix(1);
    const qsizetype leadingZeros = std::max<qsizetype>(0, p.minIntegerDigits - qsizetype(integer.size()));
    const qsizetype integerDigits = leadingZeros + qsizetype(integer.size());

    QString out;
    out.reserve(p.prefix.size() + p.suffix.size() + integerDigits * 4 / 3 + qsizetype(decimals.size()) + 3);
    if (negative)
        out += QLatin1Char('-');
    out += p.prefix;
    for (qsizetype at = 0; at < integerDigits; ++at) {
        // Groups are counted from the right: with seven digits a point goes before positions 1 and
        // 4, giving "1.234.567". Zeros added for the minimum width are grouped as well.
        if (p.grouping && at > 0 && (integerDigits - at) % 3 == 0)
            out += QLatin1Char('.');
        out += at < leadingZeros ? QLatin1Char('0') : QLatin1Char(integer[size_t(at - leadingZeros)]);
    }
    if (!decimals.empty()) {
        out += QLatin1Char(',');
        out += QLatin1StringView(decimals.data(), qsizetype(decimals.size()));
    }
    out += p.suffix;
    return out;
}

// Digits of |value| / 10^places × 10^wanted, rounded by the rule.
std::string rescaledDigits(qint64 value, int places, int wanted)
{
    // Negating after the cast to unsigned also holds for the smallest qint64, whose magnitude does
    // not fit in a qint64.
    const quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    std::string digits = std::to_string(magnitude);
    if (wanted >= places)
        return digits + std::string(size_t(wanted - places), '0');
    const size_t drop = size_t(places - wanted);
    // Makes sure there are enough digits to drop: 5 at three places, wanted with none, becomes
    // "005", whose first dropped digit is 0, so the result is "0".
    if (digits.size() < drop)
        digits.insert(0, drop - digits.size(), '0');
    std::string kept(1, '0');
    kept.append(digits, 0, digits.size() - drop);
    // The first dropped digit alone decides, which rounds halves away from zero: 12345 at three
    // places, wanted with two, keeps 01234 and becomes 1235. The zero in front takes the last
    // carry.
    if (digits[digits.size() - drop] >= '5') {
        size_t i = kept.size();
        while (i-- > 0) {
            if (kept[i] == '9') {
                kept[i] = '0';
            } else {
                ++kept[i];
                break;
            }
        }
    }
    // When all digits are zero the search gives npos, and the minimum falls back to the last one,
    // so "0" is returned rather than an empty string.
    const size_t first = std::min(kept.find_first_not_of('0'), kept.size() - 1);
    return kept.substr(first);
}

}  // namespace

// Rounds to the most decimals the pattern allows before laying out: 1234.5 under "#,##0.00" gives
// "1.234,50".
QString formatNumber(double value, const QString &pattern)
{
    const Pattern &p = patternOf(pattern);
    return layOut(scaledDigits(value, p.maxDecimals), value < 0, p);
}

// The value is an integer holding `places` decimals, so no double is involved: 12345 with three
// places under "#,##0.00" gives "12,35".
QString formatScaled(qint64 value, int places, const QString &pattern)
{
    const Pattern &p = patternOf(pattern);
    return layOut(rescaledDigits(value, places, p.maxDecimals), value < 0, p);
}

QString formatAmount(double value)
{
    return formatNumber(value, QStringLiteral("#,##0.00"));
}

namespace {

// The parts of a typed number, or empty when it is not one.
struct TypedNumber {
    bool negative = false;
    QString integer;   // digits without grouping, may be empty
    QString decimals;  // may be empty
};

// Points are accepted only as complete groups of three: "1.234" is 1234, while "12.5" is refused.
// Either side of the comma may be missing, as in ",5" or "5,", but not both.
std::optional<TypedNumber> splitTyped(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^([+-]?)([0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]*)(?:,([0-9]*))?$"));
    const QRegularExpressionMatch match = number.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    TypedNumber typed;
    typed.negative = match.captured(1) == QLatin1String("-");
    typed.integer = match.captured(2);
    typed.decimals = match.captured(3);
    if (typed.integer.isEmpty() && typed.decimals.isEmpty())
        return std::nullopt;
    typed.integer.remove(QLatin1Char('.'));
    return typed;
}

// Scaled results stay below 10^18 in magnitude, well within a qint64.
constexpr qint64 kScaledLimit = 1'000'000'000'000'000'000LL;

}  // namespace

std::optional<double> parseNumber(const QString &text)
{
    const std::optional<TypedNumber> typed = splitTyped(text);
    if (!typed)
        return std::nullopt;
    // Rewrites the number with a decimal point for from_chars, which ignores the locale and takes
    // no leading plus. The added zeros complete an empty side: ",5" becomes "0.50" and "5,"
    // becomes "5.0".
    const std::string plain = ((typed->negative ? QStringLiteral("-") : QString())
                               + (typed->integer.isEmpty() ? QStringLiteral("0") : typed->integer)
                               + QLatin1Char('.') + typed->decimals + QLatin1Char('0'))
                                  .toStdString();
    double value = 0;
    const auto result = std::from_chars(plain.c_str(), plain.c_str() + plain.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Works on the typed digits without going through a double, so "1,005" to two places is exactly
// 101. `places` must not be negative.
std::optional<qint64> parseScaled(const QString &text, int places)
{
    const std::optional<TypedNumber> typed = splitTyped(text);
    if (!typed)
        return std::nullopt;
    QString integer = typed->integer;
    // Leading zeros are removed first so that they do not count against the eighteen digits
    // allowed.
    while (integer.size() > 1 && integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    // Eighteen digits and more cannot be held; refuse before converting.
    if (integer.size() + places > 18)
        return std::nullopt;
    QString decimals = typed->decimals;
    const bool roundUp = decimals.size() > places && decimals.at(places) >= QLatin1Char('5');
    decimals = decimals.left(places).leftJustified(places, QLatin1Char('0'));
    qint64 magnitude = (integer + decimals).toLongLong();
    if (roundUp)
        ++magnitude;
    // Eighteen nines that round up reach 10^18, which the digit count above cannot foresee.
    if (magnitude >= kScaledLimit)
        return std::nullopt;
    return typed->negative ? -magnitude : magnitude;
}

// Gives value × 10^places as a whole number, halves away from zero, or nothing when it is not
// finite or takes more than eighteen digits.
std::optional<qint64> scaledInteger(double value, int places)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Most stored amounts have no more decimals than asked for: then the
    // nearest whole number of the scaled value, divided back, is the value
    // itself, and it is the answer. Below 10^11 two such decimals are
    // further apart than a double's step, so no shorter decimal differs.
    if (places >= 0 && places <= 3 && std::fabs(value) < 1e11) {
        static constexpr double kScales[] = {1, 10, 100, 1000};
        const double scale = kScales[places];
        // 0.29 × 100 is slightly under 29 as a double; rounding gives 29, and 29 / 100 is 0.29
        // again, so 29 is returned. 1.005 gives 100, which divides back to 1, not 1.005, and so
        // goes on to the decimal rounding below, which gives 101.
        const double whole = std::nearbyint(value * scale);
        if (whole / scale == value)
            return static_cast<qint64>(whole);
    }
    const std::string digits = scaledDigits(value, places);
    if (digits.size() > 18)
        return std::nullopt;
    const qint64 magnitude = std::strtoll(digits.c_str(), nullptr, 10);
    if (magnitude >= kScaledLimit)
        return std::nullopt;
    return value < 0 ? -magnitude : magnitude;
}

// An amount that scaledInteger refuses becomes 0; a caller that must tell it from a real zero has
// to call scaledInteger itself. roundMoney and roundQuantity behave the same way.
qint64 toKurus(double amount)
{
    return scaledInteger(amount, 2).value_or(0);
}

double roundMoney(double amount)
{
    return static_cast<double>(toKurus(amount)) / 100.0;
}

double roundQuantity(double quantity)
{
    return static_cast<double>(scaledInteger(quantity, 3).value_or(0)) / 1000.0;
}

// The length counts UTF-16 units. The result may be shorter than asked, since a surrogate pair or
// a letter with its combining marks is kept whole or left out; if the first one does not fit,
// nothing is left.
QString cutToLength(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    if (length <= 0)
        return {};
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
    letters.setPosition(length);
    if (!letters.isAtBoundary())
        letters.toPreviousBoundary();
    return text.left(std::max<qsizetype>(letters.position(), 0));
}

// QString::toUpper follows no locale and would turn i into a plain I, so the dotted capital is put
// in beforehand: "şişe" becomes "ŞİŞE".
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

namespace {

// The folded form of one character of the Basic Multilingual Plane that is
// not a surrogate.
inline char16_t foldChar(char16_t ch)
{
    if (ch < 0x80) {
        if (ch >= u'A' && ch <= u'Z')
            return ch == u'I' ? char16_t(0x0131) : char16_t(ch + 32);
        return ch;
    }
    // Handled apart because Unicode's full lower case of İ is two characters, i and a combining
    // dot. Here one unit must give exactly one unit, as appendFolded sizes its output by that.
    if (ch == 0x0130)
        return u'i';
    return char16_t(QChar::toLower(char32_t(ch)));
}

// Letters outside the Basic Multilingual Plane fold through the whole-text
// lower-casing.
bool hasSurrogates(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.isSurrogate(); });
}

QString foldSlowly(QStringView text)
{
    QString out = text.toString();
    for (QChar &ch : out) {
        if (ch == QLatin1Char('I'))
            ch = QChar(0x0131);
        else if (ch == QChar(0x0130))
            ch = QLatin1Char('i');
    }
    return out.toLower();
}

// Makes room for `more` characters at the end, growing the capacity by
// halves at least: QString::resize alone grows to the exact size, and a
// text appended to many times would be copied at each append.
void makeRoom(QString &out, qsizetype more)
{
    const qsizetype wanted = out.size() + more;
    if (wanted > out.capacity())
        out.reserve(std::max(wanted, out.capacity() + out.capacity() / 2));
}

}  // namespace

// The form that equality, search and ordering here work on: "İZMİR" becomes "izmir" and "IŞIK"
// becomes "ışık".
QString fold(const QString &text)
{
    QString out;
    appendFolded(out, text);
    return out;
}

// `text` must not view characters of `out` itself, because making room can move them.
void appendFolded(QString &out, QStringView text)
{
    if (hasSurrogates(text)) {
        out += foldSlowly(text);
        return;
    }
    const qsizetype start = out.size();
    makeRoom(out, text.size());
    out.resize(start + text.size());
    // Taken only after the resize, which may have moved the buffer.
    char16_t *to = reinterpret_cast<char16_t *>(out.data()) + start;
    for (QChar ch : text)
        *to++ = foldChar(ch.unicode());
}

// Folds while decoding, without a QString in between. The output is first sized for the worst
// case, one unit per byte, and cut to what was written at the end; `bytes` is expected to be
// UTF-8.
void appendFoldedUtf8(QString &out, std::string_view bytes)
{
    const qsizetype start = out.size();
    // No more UTF-16 units than bytes.
    makeRoom(out, qsizetype(bytes.size()));
    out.resize(start + qsizetype(bytes.size()));
    char16_t *const begin = reinterpret_cast<char16_t *>(out.data()) + start;
    char16_t *to = begin;
    const auto *from = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = from + bytes.size();
    while (from < end) {
        // Runs of ASCII, the most of most names, byte by byte.
        if (*from < 0x80) {
            *to++ = foldChar(*from++);
            continue;
        }
        // Two- and three-byte sequences hold every letter of the plane;
        // anything longer or broken goes through the decoder.
        if ((*from & 0xE0) == 0xC0 && from + 1 < end && (from[1] & 0xC0) == 0x80) {
            *to++ = foldChar(char16_t(((from[0] & 0x1F) << 6) | (from[1] & 0x3F)));
            from += 2;
            continue;
        }
        if ((*from & 0xF0) == 0xE0 && from + 2 < end && (from[1] & 0xC0) == 0x80 && (from[2] & 0xC0) == 0x80) {
            const auto ch = char16_t(((from[0] & 0x0F) << 12) | ((from[1] & 0x3F) << 6) | (from[2] & 0x3F));
            // Values below 0x800 here are overlong forms, and surrogates are not valid in UTF-8;
            // both are left to the decoder.
            if (ch >= 0x800 && !QChar::isSurrogate(ch)) {
                *to++ = foldChar(ch);
                from += 3;
                continue;
            }
        }
        const qsizetype done = to - begin;
        // The unused tail must go before anything is appended, or it would stay between the two
        // parts. The decoder then takes all the remaining bytes at once, and `begin` and `to` are
        // not used again, as the append may move the buffer.
        out.resize(start + done);
        out += foldSlowly(QString::fromUtf8(reinterpret_cast<const char *>(from), end - from));
        return;
    }
    out.resize(start + (to - begin));
}

namespace {

// Takes one unit of the plane that is not a surrogate; the callers filter those out. ı, 0x0131,
// becomes the bytes C4 B1.
void appendUtf8Char(std::string &out, char16_t ch)
{
    if (ch < 0x80) {
        out += char(ch);
    } else if (ch < 0x800) {
        out += char(0xC0 | (ch >> 6));
        out += char(0x80 | (ch & 0x3F));
    } else {
        out += char(0xE0 | (ch >> 12));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    }
}

}  // namespace

void appendFoldedUtf8Bytes(std::string &out, std::string_view bytes)
{
    const auto *from = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = from + bytes.size();
    while (from < end) {
        if (*from < 0x80) {
            const unsigned char ch = *from++;
            if (ch >= 'A' && ch <= 'Z' && ch != 'I')
                out += char(ch + 32);
            else if (ch == 'I')
                out += "\xC4\xB1";  // ı
            else
                out += char(ch);
            continue;
        }
        // As appendFoldedUtf8 reads them.
        if ((*from & 0xE0) == 0xC0 && from + 1 < end && (from[1] & 0xC0) == 0x80) {
            appendUtf8Char(out, foldChar(char16_t(((from[0] & 0x1F) << 6) | (from[1] & 0x3F))));
            from += 2;
            continue;
        }
        if ((*from & 0xF0) == 0xE0 && from + 2 < end && (from[1] & 0xC0) == 0x80 && (from[2] & 0xC0) == 0x80) {
            const auto ch = char16_t(((from[0] & 0x0F) << 12) | ((from[1] & 0x3F) << 6) | (from[2] & 0x3F));
            if (ch >= 0x800 && !QChar::isSurrogate(ch)) {
                appendUtf8Char(out, foldChar(ch));
                from += 3;
                continue;
            }
        }
        const QByteArray rest =
            foldSlowly(QString::fromUtf8(reinterpret_cast<const char *>(from), end - from)).toUtf8();
        out.append(rest.constData(), size_t(rest.size()));
        return;
    }
}

// Stricter than compareAlphabetical: "kâr" and "kar" are different here, yet rank alike there.
bool equalsFolded(const QString &a, const QString &b)
{
    return fold(a) == fold(b);
}

bool containsFolded(const QString &text, const QString &part)
{
    return fold(text).contains(fold(part));
}

namespace {

// Weights of folded characters, in 16 bits: ASCII below the letters keeps
// its code, the letters follow in the Turkish alphabet, everything else after
// them in code order (the last 64 codes of the plane alike).
char16_t alphabetWeight(char16_t ch)
{
    // Built once, on first use. The 32 letters take the weights 97 to 159 in steps of two, so c is
    // 101, ç 103 and d 105. Adding 0x40 to the other codes from 'a' up lifts them clear of that
    // range: '{' lands on 187.
    static const std::array<char16_t, 0x180> table = [] {
        std::array<char16_t, 0x180> weights{};
        for (char16_t c = 0; c < weights.size(); ++c)
            weights[c] = c < u'a' ? c : char16_t(c + 0x40);
        const std::u16string_view alphabet = u"abcçdefgğhıijklmnoöpqrsştuüvwxyz";
        for (size_t i = 0; i < alphabet.size(); ++i)
            weights[alphabet[i]] = char16_t(u'a' + 2 * i);
        // The circumflex letters share the weight of their plain ones, so they do not affect the
        // order.
        weights[u'â'] = weights[u'a'];
        weights[u'î'] = weights[u'i'];
        weights[u'û'] = weights[u'u'];
        return weights;
    }();
    if (ch < table.size())
        return table[ch];
    return ch >= 0xFFBF ? char16_t(0xFFFF) : char16_t(ch + 0x40);
}

}  // namespace

// Both texts must be folded already, since capitals keep their codes and would come before all
// letters. Only the sign of the result has meaning, and 0 means the same rank, not the same text.
int compareFolded(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y) {
            const int difference = int(alphabetWeight(x)) - int(alphabetWeight(y));
            if (difference != 0)
                return difference;
        }
    }
    // When one text is the beginning of the other, the shorter comes first.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Replaces each character by its weight, so that comparing two keys unit by unit gives the order
// of compareFolded. This spares weighing the letters again at each comparison of a sort; the key
// is not for display.
QString alphabeticalKey(QStringView folded)
{
    QString key(folded.size(), Qt::Uninitialized);
    QChar *out = key.data();
    for (QChar ch : folded)
        *out++ = QChar(alphabetWeight(ch.unicode()));
    return key;
}

// Folds both texts on each call; for long lists, keys from alphabeticalKey made once per entry
// cost less.
int compareAlphabetical(const QString &a, const QString &b)
{
    return compareFolded(fold(a), fold(b));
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
    // Without this check an invalid value would come out as a lone space between two empty parts.
    if (!dateTime.isValid())
        return {};
    return formatDate(dateTime.date()) + QLatin1Char(' ') + formatTime(dateTime.time());
}

// Accepts days and months with one digit or two, so what formatDate writes reads back. A day the
// month does not have, such as 31.02, gives nothing.
std::optional<QDate> parseDate(const QString &text)
{
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

namespace {

// The marks that open a direction (embeddings, overrides, isolates) and
// those that close one.
bool opensEmbedding(QChar ch)
{
    return ch == QChar(0x202A) || ch == QChar(0x202B) || ch == QChar(0x202D) || ch == QChar(0x202E);
}
bool opensIsolate(QChar ch)
{
    return ch == QChar(0x2066) || ch == QChar(0x2067) || ch == QChar(0x2068);
}
// An embedding or override is closed by U+202C and an isolate by U+2069; neither closes the
// other's kind directly, which is why the code below tracks which kind each open mark is.
constexpr char16_t kClosesEmbedding = 0x202C;
constexpr char16_t kClosesIsolate = 0x2069;
constexpr char16_t kFirstStrongIsolate = 0x2068;

bool isDirectionMark(QChar ch)
{
    return opensEmbedding(ch) || opensIsolate(ch) || ch == kClosesEmbedding || ch == kClosesIsolate;
}

// A line end of the text's layout: what the line opened ends there.
bool endsLine(QChar ch)
{
    return ch.direction() == QChar::DirB;
}

// Whether the text holds a direction mark or a letter written right to left
// (a right-to-left mark among them).
bool turnsAnything(QStringView text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar ch = text.at(at);
        if (isDirectionMark(ch))
            return true;
        // Right-to-left scripts also exist outside the Basic Multilingual Plane, and half of a
        // surrogate pair does not tell its direction, so a pair is joined and its second half
        // skipped.
        char32_t point = ch.unicode();
        if (ch.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
            point = QChar::surrogateToUcs4(ch, text.at(++at));
        const QChar::Direction direction = QChar::direction(point);
        if (direction == QChar::DirR || direction == QChar::DirAL)
            return true;
    }
    return false;
}

// One line of a field, isolated where it turns anything.
QString isolatedLine(QStringView line)
{
    if (!turnsAnything(line))
        return line.toString();
    QString body;
    body.reserve(line.size() + 4);
    QList<bool> open;  // each direction still open, innermost last: an isolate or not
    for (const QChar ch : line) {
        if (opensEmbedding(ch) || opensIsolate(ch)) {
            open << opensIsolate(ch);
        } else if (ch == kClosesEmbedding) {
            // An embedding's end within an isolate ends nothing.
            if (open.isEmpty() || open.last())
                continue;
            open.removeLast();
        } else if (ch == kClosesIsolate) {
            // Closing an isolate also ends the embeddings opened inside it: with an embedding, an
            // isolate and an embedding open, the innermost isolate is at 1 and only the first
            // embedding stays open.
            const qsizetype isolate = open.lastIndexOf(true);
            if (isolate < 0)
                continue;  // it would end the isolate the field stands in
            open.resize(isolate);
        }
        body += ch;
    }
    // Closes what the line left open, innermost first, so that the mark added at the very end
    // matches the isolate that wraps the line.
    for (auto mark = open.crbegin(); mark != open.crend(); ++mark)
        body += QChar(*mark ? kClosesIsolate : kClosesEmbedding);
    // A first-strong isolate takes its direction from the first strongly directed letter inside it
    // and does not affect the text on either side.
    return QChar(kFirstStrongIsolate) + body + QChar(kClosesIsolate);
}

}  // namespace

// Removes the opening marks that nothing closes before their line ends. Closed pairs stay, and so
// do closing marks without an opening one.
QString withoutOpenDirections(const QString &text)
{
    // Where each direction still open was opened, innermost last.
    struct Open {
        qsizetype at;
        bool isolate;
    };
    QList<Open> open;
    QList<qsizetype> dropped;
    const auto dropOpen = [&] {
        for (const Open &mark : std::as_const(open))
            dropped << mark.at;
        open.clear();
    };
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar ch = text.at(at);
        if (opensEmbedding(ch) || opensIsolate(ch)) {
            open << Open{at, opensIsolate(ch)};
        } else if (ch == kClosesEmbedding) {
            if (!open.isEmpty() && !open.last().isolate)
                open.removeLast();
        } else if (ch == kClosesIsolate) {
            // An isolate's end closes what was opened within it too.
            const auto isolate = std::find_if(open.crbegin(), open.crend(), [](const Open &mark) { return mark.isolate; });
            // Turns the reverse distance into a forward index: with three open and the isolate in
            // the middle, 3 - 1 - 1 keeps one, the mark before the isolate.
            if (isolate != open.crend())
                open.resize(open.size() - 1 - std::distance(open.crbegin(), isolate));
        } else if (ch == u'\n' || ch == QChar::ParagraphSeparator) {
            dropOpen();
        }
    }
    dropOpen();
    QString kept = text;
    std::sort(dropped.begin(), dropped.end());
    // Removing from the back keeps the earlier positions valid; with 2 and 7 to drop, taking 2
    // first would move the other mark to 6.
    for (auto mark = dropped.crbegin(); mark != dropped.crend(); ++mark)
        kept.remove(*mark, 1);
    return kept;
}

// Isolates line by line, because a paragraph end closes all open directions and an isolate could
// not reach across it. The line ends themselves stay outside the isolates, and lines that turn
// nothing are copied as they are.
QString isolated(const QString &field)
{
    if (!turnsAnything(field))
        return field;
    QString joined;
    joined.reserve(field.size() + 8);
    qsizetype start = 0;
    // Runs one step past the last character so that the final line, which has no line end of its
    // own, is handled too.
    for (qsizetype at = 0; at <= field.size(); ++at) {
        if (at < field.size() && !endsLine(field.at(at)))
            continue;
        joined += isolatedLine(QStringView(field).mid(start, at - start));
        if (at < field.size())
            joined += field.at(at);
        start = at + 1;
    }
    return joined;
}

}  // namespace trtext
