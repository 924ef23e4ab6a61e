#pragma once

#include <QString>

// The only access to the settings file ZELTO.dll. No cache: every read goes
// to the file and every write reaches the disk at once.
namespace ayarmodul {

// Value of the key, at most 254 characters; empty when file, section or key
// is missing. Section and key names are matched case-blind after trimming.
QString ReadSetting(const QString &section, const QString &key, const QString &file);
// The same for a key of section "ayar" in the program's settings file.
QString ReadProgramSetting(const QString &key);

// Stores the value, creating key, section and file as needed. Failures are
// not reported, as callers expect.
void WriteSetting(const QString &section, const QString &key, const QString &value,
                  const QString &file);

// Secrets (server, SMS and mail passwords) are kept enciphered in the
// settings file of the program folder. A value found in the clear (an older
// installation, or typed in by hand) is read as it stands and enciphered in
// the file at once.
QString ReadSecret(const QString &section, const QString &key);
void WriteSecret(const QString &section, const QString &key, const QString &value);

// ZELTO.dll in the current program folder.
QString SettingsFile();

}  // namespace ayarmodul
