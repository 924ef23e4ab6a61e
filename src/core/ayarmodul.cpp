#include "core/ayarmodul.h"

#include "core/settingskeys.h"
#include "core/sifreleme.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

namespace ayarmodul {

namespace {

// Secrets under the installation's key, with the key's mark so that a
// secret under another key is known for one; under the installation's key
// without a mark, and under the program's fixed key, as older versions
// wrote them.
const QString kKeyedMark = QStringLiteral("anh2:");
const QString kInstallationMark = QStringLiteral("anh:");
const QString kFixedKeyMark = QStringLiteral("enc:");
constexpr int kKeyBytes = 32;
constexpr int kKeyIdLength = 8;
// The key mark of a secret whose key was lost before it had a mark.
const QString kLostKeyId(kKeyIdLength, QLatin1Char('-'));
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

const QList<QPair<QString, QString>> &secretNames()
{
    static const QList<QPair<QString, QString>> names{
        {settings::key::ServerPassword, QStringLiteral("veritabanı sunucusunun şifresi")},
        {settings::key::SmsPassword, QStringLiteral("SMS şifresi")},
        {settings::key::MailPassword, QStringLiteral("e-posta şifresi")}};
    return names;
}

QString keyIdOf(const QString &key)
{
    return QString::fromLatin1(QCryptographicHash::hash(key.toLatin1(), QCryptographicHash::Sha256).toHex())
        .left(kKeyIdLength);
}

// A new key is about to be made: secrets stored under a key without a mark
// were made under another one, and get the mark of a lost key, so that they
// are never read as the new key would decipher them.
void markUnmarkedSecretsLost()
{
    for (const auto &[key, name] : secretNames()) {
        const QString stored = ReadSetting(settings::section::Ayar, key, SettingsFile());
        if (stored.startsWith(kInstallationMark))
            WriteSetting(settings::section::Ayar, key, kKeyedMark + kLostKeyId + stored.mid(kInstallationMark.size()),
                         SettingsFile());
    }
}

// The key as hexadecimal text; made when asked to and there is no file.
// Empty when there is none, or it cannot be made or read. A key file that
// is there but damaged or unreadable is never replaced: the secrets
// enciphered under it would be lost for good.
std::optional<QString> installationKey(bool create)
{
    const QString path = installationKeyFile();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray key = file.readAll().trimmed();
        if (key.size() == 2 * kKeyBytes)
            return QString::fromLatin1(key);
        return std::nullopt;
    }
    if (!create || QFileInfo::exists(path))
        return std::nullopt;
    markUnmarkedSecretsLost();
    const QString folder = QFileInfo(path).absolutePath();
    if (!platform::makePrivateFolder(folder))
        return std::nullopt;
    QByteArray bytes(kKeyBytes, '\0');
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    const QByteArray key = bytes.toHex();
    QSaveFile saved(path);
    if (!saved.open(QIODevice::WriteOnly) || !saved.setPermissions(kOwnerOnly) || saved.write(key) != key.size()
        || !saved.commit())
        return std::nullopt;
    return QString::fromLatin1(key);
}

// The secret as stored and, when it can be had, in the clear.
struct StoredSecret {
    QString stored;
    std::optional<QString> plain;
};

StoredSecret readStored(const QString &section, const QString &key)
{
    StoredSecret secret{ReadSetting(section, key, SettingsFile()), std::nullopt};
    if (secret.stored.startsWith(kKeyedMark)) {
        const QString marked = secret.stored.mid(kKeyedMark.size());
        const std::optional<QString> secretKey = installationKey(false);
        if (secretKey && marked.left(kKeyIdLength) == keyIdOf(*secretKey))
            secret.plain = sifreleme::Decipher(marked.mid(kKeyIdLength), *secretKey);
    } else if (secret.stored.startsWith(kInstallationMark)) {
        if (const std::optional<QString> secretKey = installationKey(false))
            secret.plain = sifreleme::Decipher(secret.stored.mid(kInstallationMark.size()), *secretKey);
    } else if (secret.stored.startsWith(kFixedKeyMark)) {
        secret.plain = sifreleme::Decipher(secret.stored.mid(kFixedKeyMark.size()));
    } else {
        secret.plain = secret.stored;
    }
    return secret;
}

}  // namespace

QString ReadSetting(const QString &section, const QString &key, const QString &file)
{
    return platform::IniFile(file).value(section, key).left(kLongestValue);
}

QString ReadProgramSetting(const QString &key)
{
    return ReadSetting(settings::section::Ayar, key, SettingsFile());
}

void WriteSetting(const QString &section, const QString &key, const QString &value,
                  const QString &file)
{
    platform::IniFile(file).setValue(section, key, value);
}

QString ReadSecret(const QString &section, const QString &key)
{
    const StoredSecret secret = readStored(section, key);
    if (!secret.plain)
        return {};
    // Clear text, under the old fixed key or under the key without its
    // mark: enciphered anew, when it can be.
    if (!secret.stored.startsWith(kKeyedMark) && !secret.plain->isEmpty())
        WriteSecret(section, key, *secret.plain);
    return *secret.plain;
}

bool WriteSecret(const QString &section, const QString &key, const QString &value)
{
    if (value.isEmpty()) {
        WriteSetting(section, key, QString(), SettingsFile());
        return true;
    }
    const std::optional<QString> secretKey = installationKey(true);
    const std::optional<QString> cipher = secretKey ? sifreleme::Encipher(value, *secretKey) : std::nullopt;
    // Never the clear text, and never an empty value over what is stored.
    if (!cipher)
        return false;
    WriteSetting(section, key, kKeyedMark + keyIdOf(*secretKey) + *cipher, SettingsFile());
    return true;
}

bool SecretUnreadable(const QString &section, const QString &key)
{
    return !readStored(section, key).plain.has_value();
}

QString UnreadableSecretsMessage()
{
    QStringList lost;
    for (const auto &[key, name] : secretNames()) {
        if (SecretUnreadable(settings::section::Ayar, key))
            lost << QStringLiteral("%1 (%2)").arg(name, key);
    }
    if (lost.isEmpty())
        return {};
    return QStringLiteral("Kayıtlı şifre açılamadı: %1. Şifre anahtarı (%2) okunamıyor ya da program klasörü "
                          "başka bir yere taşınmış. Bu şifreyi yeniden yazın; yazılana dek kullanılamaz.")
        .arg(lost.join(QStringLiteral(", ")), QDir::toNativeSeparators(installationKeyFile()));
}

QString SecretNotStored()
{
    return QStringLiteral("Şifre saklanamadı: şifre anahtarı (%1) okunamıyor. Kayıtlı şifre olduğu gibi duruyor.")
        .arg(QDir::toNativeSeparators(installationKeyFile()));
}

QString installationKeyFile()
{
    const QByteArray folder = QDir(platform::programFolder().absolutePath()).canonicalPath().toUtf8();
    const QString name = QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(24));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("dalvexpos/anahtar-%1").arg(name));
}

namespace {
QString &standIn()
{
    static QString file;
    return file;
}
}  // namespace

QString SettingsFile()
{
    if (!standIn().isEmpty())
        return standIn();
    return platform::programFolder().filePath(platform::SettingsFileName);
}

void UseStandIn(const QString &file)
{
    standIn() = file;
}

}  // namespace ayarmodul
