/*
 * Turns a password into one text of four parts joined by "$": scheme, iteration count, salt and
 * key, the last two in base64. verify() takes the count and salt back out of that text, derives a
 * key from the typed password and compares the two keys.
 */
#include "core/passwordhash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace passwordhash {

namespace {
const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kIterations = 20000;
constexpr int kSaltBytes = 16;
// verify() derives this many bytes too, so changing it makes every hash stored before fail on
// length.
constexpr int kKeyBytes = 32;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kKeyBytes);
}

// Constant-time comparison, so timing tells nothing about the hash.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Collects the differing bits of all bytes; leaving at the first mismatch would show in the
    // time taken.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}
}  // namespace

QString hash(const QString &password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Fills whole 32-bit numbers: 16 / 4 = 4 of them, so kSaltBytes must stay a multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), kSaltBytes / 4);
    return QStringList{kScheme, QString::number(kIterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(password, salt, kIterations).toBase64())}
        .join(QLatin1Char('$'));
}

bool isHash(const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    return parts.size() == 4 && parts[0] == kScheme;
}

bool verify(const QString &password, const QString &stored)
{
    if (!isHash(stored))
        return false;
    const QStringList parts = stored.split(QLatin1Char('$'));
    bool ok = false;
    // The count comes from the stored text, so raising kIterations leaves older hashes usable.
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    return sameBytes(derive(password, salt, iterations), expected);
}

}  // namespace passwordhash
