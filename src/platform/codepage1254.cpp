/*
 * Converts between UTF-16 text and single bytes through one mapping. toUnicode() holds that
 * mapping for decode(), and reverseTable() is built by running it over the upper half of the byte
 * values, so that encode() undoes decode() byte for byte. ASCII passes through unchanged both
 * ways.
 */
#include "platform/codepage1254.h"

#include <QHash>

#include <array>

namespace cp1254 {

namespace {

// 0x80..0x9F; zero marks the undefined bytes, which map to U+0080 + n.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0,      0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178};

char16_t toUnicode(unsigned char byte)
{
    switch (byte) {
    // In these six places the Turkish letters replace the Latin-1 characters, which thereby drop
    // out of the mapping: U+00D0 encodes as '?'.
    case 0xD0: return 0x011E;  // Ğ
    case 0xDD: return 0x0130;  // İ
    case 0xDE: return 0x015E;  // Ş
    case 0xF0: return 0x011F;  // ğ
    case 0xFD: return 0x0131;  // ı
    case 0xFE: return 0x015F;  // ş
    default: break;
    }
    if (byte >= 0x80 && byte <= 0x9F) {
        const char16_t mapped = kHigh[byte - 0x80];
        // 0x80 gives U+20AC, while the undefined 0x81 gives U+0081.
        return mapped ? mapped : char16_t(byte);
    }
    return char16_t(byte);
}

const QHash<char16_t, char> &reverseTable()
{
    // Built once, at the first call, and only read afterwards.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int b = 0x80; b <= 0xFF; ++b)
            t.insert(toUnicode(static_cast<unsigned char>(b)), static_cast<char>(b));
        return t;
    }();
    return table;
}

}  // namespace

QString decode(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes)
        text.append(QChar(toUnicode(static_cast<unsigned char>(c))));
    return text;
}

QByteArray encode(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    const auto &reverse = reverseTable();
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            bytes.append(static_cast<char>(u));
            continue;
        }
        const auto it = reverse.constFind(u);
        // A character beyond U+FFFF is two QChars and so becomes two '?'.
        bytes.append(it != reverse.constEnd() ? *it : '?');
    }
    return bytes;
}

}  // namespace cp1254
