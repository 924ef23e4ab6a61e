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

#include <optional>

namespace ayarmodul {

namespace {

// Secrets under the installation's key, and under the program's fixed key
// as older installations wrote them.
const QString kInstallationMark = QStringLiteral("anh:");
const QString kFixedKeyMark = QStringLiteral("enc:");
constexpr int kKeyBytes = 32;
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The key as hexadecimal text; made when asked to and missing. Empty when
// there is none, or it cannot be made or read.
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
    if (!create)
        return std::nullopt;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return std::nullopt;
    QFile::setPermissions(folder, kOwnerOnly | QFileDevice::ExeOwner);
    QByteArray bytes(kKeyBytes, '\0');
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    const QByteArray key = bytes.toHex();
    QSaveFile saved(path);
    if (!saved.open(QIODevice::WriteOnly) || !saved.setPermissions(kOwnerOnly) || saved.write(key) != key.size()
        || !saved.commit())
        return std::nullopt;
    return QString::fromLatin1(key);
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
    const QString stored = ReadSetting(section, key, SettingsFile());
    if (stored.startsWith(kInstallationMark)) {
        const std::optional<QString> secretKey = installationKey(false);
        if (!secretKey)
            return {};
        return sifreleme::Decipher(stored.mid(kInstallationMark.size()), *secretKey).value_or(QString());
    }
    const QString plain = stored.startsWith(kFixedKeyMark)
                              ? sifreleme::Decipher(stored.mid(kFixedKeyMark.size())).value_or(QString())
                              : stored;
    if (!plain.isEmpty())
        WriteSecret(section, key, plain);
    return plain;
}

void WriteSecret(const QString &section, const QString &key, const QString &value)
{
    const std::optional<QString> secretKey = value.isEmpty() ? std::nullopt : installationKey(true);
    const std::optional<QString> cipher = secretKey ? sifreleme::Encipher(value, *secretKey) : std::nullopt;
    // Never fall back to the clear text.
    WriteSetting(section, key, cipher ? kInstallationMark + *cipher : QString(), SettingsFile());
}

QString installationKeyFile()
{
    const QByteArray folder = QDir(platform::programFolder().absolutePath()).canonicalPath().toUtf8();
    const QString name = QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(24));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("dalvexpos/anahtar-%1").arg(name));
}

QString SettingsFile()
{
    return platform::programFolder().filePath(platform::SettingsFileName);
}

}  // namespace ayarmodul
