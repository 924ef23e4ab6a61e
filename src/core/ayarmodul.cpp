#include "core/ayarmodul.h"

#include "core/settingskeys.h"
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
    if (!stored.startsWith(kSecretMark)) {
        // A secret typed into the file by hand is enciphered at its first use.
        if (!stored.isEmpty())
            WriteSecret(section, key, stored);
        return stored;
    }
    return sifreleme::Decipher(stored.mid(kSecretMark.size())).value_or(QString());
}

void WriteSecret(const QString &section, const QString &key, const QString &value)
{
    const auto cipher = value.isEmpty() ? std::nullopt : sifreleme::Encipher(value);
    // Never fall back to the clear text.
    WriteSetting(section, key, cipher ? kSecretMark + *cipher : QString(), SettingsFile());
}

QString SettingsFile()
{
    return platform::programFolder().filePath(platform::SettingsFileName);
}

}  // namespace ayarmodul
