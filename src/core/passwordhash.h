#pragma once

#include <QString>

// Salted slow hashes for user passwords. Sign-in is by password alone, so a
// typed password is checked against every user's hash: keep it affordable.
namespace passwordhash {

QString hash(const QString &password);
bool verify(const QString &password, const QString &stored);
// True when the stored text is one of our hashes, not a password in the clear.
bool isHash(const QString &stored);

}  // namespace passwordhash
