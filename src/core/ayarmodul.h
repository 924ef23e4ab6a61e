#pragma once

#include <QString>

// The only access to the settings file ZELTO.dll. No cache: every read goes
// to the file and every write reaches the disk at once.
namespace ayarmodul {

// The longest value a setting keeps.
inline constexpr int kLongestValue = 254;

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
// settings file of the program folder, under a key made for the
// installation and kept outside it (installationKeyFile), so that a copy of
// the settings file carries nothing the program's source can open. A value
// found in the clear (typed in by hand) or under the program's fixed key (an
// older installation) is read and enciphered anew at once. A secret whose
// key is gone or damaged reads as empty and stays stored as it is, to be
// typed again (UnreadableSecretsMessage says which).
QString ReadSecret(const QString &section, const QString &key);
// False, with nothing written, when the value cannot be enciphered (the
// key cannot be read or made): a stored secret is never lost to an empty one.
bool WriteSecret(const QString &section, const QString &key, const QString &value);
// A secret is stored that cannot be opened.
bool SecretUnreadable(const QString &section, const QString &key);
// Which stored passwords cannot be opened and must be typed again, in
// Turkish; empty when every one opens.
QString UnreadableSecretsMessage();
// What the user is told when WriteSecret refused.
QString SecretNotStored();

// The installation's key: a file readable by its owner only, in the user's
// configuration folder, named after the program folder.
QString installationKeyFile();

// ZELTO.dll in the current program folder, or the stand-in of the run.
QString SettingsFile();
// For the rest of the run the settings are read from and written to `file`
// in place of the program folder's ZELTO.dll, which cannot serve (empty, a
// folder, a link to nothing) and is not to be replaced; empty: ZELTO.dll again.
void UseStandIn(const QString &file);

}  // namespace ayarmodul
