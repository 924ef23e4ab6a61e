/*
 * Derives an RC4 key from a password and runs data through RC4. deriveRc4Key() shortens an md5()
 * digest and pads it to a key for rc4(); nothing is kept between calls, so each rc4() call starts
 * its keystream afresh.
 */
#include "platform/cryptoprovider.h"

#include <QCryptographicHash>

#include <array>
#include <numeric>
#include <utility>

namespace cryptoprovider {

namespace {
constexpr qsizetype kKeyBytes = 5;
constexpr qsizetype kSaltBytes = 11;
}  // namespace

QByteArray md5(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5);
}

QByteArray deriveRc4Key(const QByteArray &password)
{
    return md5(password).left(kKeyBytes) + QByteArray(kSaltBytes, '\0');
}

QByteArray rc4(const QByteArray &key, const QByteArray &data)
{
    // This also keeps key.size() from being a zero divisor in the key schedule below.
    if (key.isEmpty())
        return data;
    std::array<unsigned char, 256> s{};
    std::iota(s.begin(), s.end(), 0);
    unsigned char j = 0;
    for (int i = 0; i < 256; ++i) {
        j = static_cast<unsigned char>(j + s[i] + static_cast<unsigned char>(key[i % key.size()]));
        std::swap(s[i], s[j]);
    }
    QByteArray out(data);
    unsigned char i = 0;
    j = 0;
    for (char &byte : out) {
        // i and j are single bytes that wrap from 255 to 0, which is RC4's modulo 256.
        ++i;
        j = static_cast<unsigned char>(j + s[i]);
        std::swap(s[i], s[j]);
        byte = static_cast<char>(static_cast<unsigned char>(byte)
                                 ^ s[static_cast<unsigned char>(s[i] + s[j])]);
    }
    return out;
}

}  // namespace cryptoprovider
