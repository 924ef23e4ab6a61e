#include "core/ayarmodul.h"

#include "core/sifreleme.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"

namespace ayarmodul {

namespace {
constexpr int kMaxValueLength = 254;
const QString kSecretMark = QStringLiteral("enc:");
}

QString ReadSetting(const QString &section, const QString &key, const QString &file)
{
    return platform::IniFile(file).value(section, key).left(kMaxValueLength);
}

void WriteSetting(const QString &section, const QString &key, const QString &value,
                  const QString &file)
{
    platform::IniFile(file).setValue(section, key, value);
}

QString ReadSecret(const QString &section, const QString &key)
{
    const QString stored = ReadSetting(section, key, SettingsFile());
    if (!stored.startsWith(kSecretMark)) {
        // A secret typed into the file by hand is enciphered at its first use.
        if (!stored.isEmpty())
            WriteSecret(section, key, stored);
        return stored;
    }
    if (!sifreleme::AcquireContext())
        return {};
    const auto plain = sifreleme::DecryptText(stored.mid(kSecretMark.size()));
    sifreleme::ReleaseContext();
    return plain.value_or(QString());
}

void WriteSecret(const QString &section, const QString &key, const QString &value)
{
    if (value.isEmpty() || !sifreleme::AcquireContext()) {
        WriteSetting(section, key, QString(), SettingsFile());
        return;
    }
    const auto cipher = sifreleme::EncryptText(value);
    sifreleme::ReleaseContext();
    // Never fall back to the clear text.
    WriteSetting(section, key, cipher ? kSecretMark + *cipher : QString(), SettingsFile());
}

QString SettingsFile()
{
    return platform::programFolder().filePath(QStringLiteral("ZELTO.dll"));
}

}  // namespace ayarmodul
