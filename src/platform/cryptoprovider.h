#pragma once

#include <QByteArray>

// Stand-in for the platform's base crypto provider: the MD5 hash, RC4, and
// the provider's default key derivation, so that values enciphered by the
// platform's provider read back the same here.
namespace cryptoprovider {

QByteArray md5(const QByteArray &data);

// The provider's default RC4 key from an MD5 hash of the password: the first
// 5 digest bytes (40 bits) followed by its 11-byte zero salt, 16 bytes in all.
QByteArray deriveRc4Key(const QByteArray &password);

// RC4 keystream applied to data; enciphering and deciphering are the same.
// An empty key leaves the data unchanged.
QByteArray rc4(const QByteArray &key, const QByteArray &data);

}  // namespace cryptoprovider
