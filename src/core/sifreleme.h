#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>

#include <optional>

// The string cipher of values kept in the settings file (the business name).
// Stored form: an 8-character counter code, then the RC4 output of the plain
// text's code page 1254 bytes under the key followed by the counter in
// decimal, one character per byte. The counter is the lowest one whose output
// holds no carriage return, line feed, tab or zero character and does not end
// in a blank, which the settings file would trim away.
// Use: AcquireContext, then EncryptText / DecryptText, then ReleaseContext.
namespace sifreleme {

// Settings of section "ayar" that hold the two secrets; the built-in
// defaults apply while a setting is empty.
inline constexpr QLatin1String FixedKeySetting("sifreanahtari");
inline constexpr QLatin1String OffsetTableSetting("sifretablosu");

// The longest plain text whose cipher, after its 8-character counter code,
// fits a setting of 254 characters. Longer text is refused at once: the
// counter search for a storable cipher grows steeply with the length.
inline constexpr qsizetype kLongestPlainText = 246;

// The key every caller enciphers with.
QString FixedKey();
// 8 characters that disguise the counter; the default when the setting is
// empty or unusable: each character's code plus 0 to 9 must stay a printable,
// non-blank character of code page 1254.
QString OffsetTable();

bool AcquireContext();
void ReleaseContext();

// Empty when no context is open, the text is longer than kLongestPlainText
// or no counter up to 99999999 gives a storable cipher.
std::optional<QString> EncryptText(const QString &plain, const QString &key = FixedKey());
// Empty when no context is open or the text is shorter than the counter code.
// The counter code is not checked: a damaged one deciphers to other text.
std::optional<QString> DecryptText(const QString &cipher, const QString &key = FixedKey());

// EncryptText / DecryptText inside a context of their own.
std::optional<QString> Encipher(const QString &plain, const QString &key = FixedKey());
std::optional<QString> Decipher(const QString &cipher, const QString &key = FixedKey());

// RC4 of the text's code page 1254 bytes under the password's, back to text.
// RC4 enciphers and deciphers alike. Empty when no context is open.
QString ApplyRC4(const QString &text, const QString &password);

// Counter 0 to 99999999 as its 8-character code, and back; DecodeCounter
// reads the first 8 characters and is empty for a shorter text.
QString EncodeCounter(qint64 number);
std::optional<qint64> DecodeCounter(const QString &code);

// The first count bytes as text, one character per byte (code page 1254).
QString BytesToText(const QByteArray &bytes, qsizetype count);

// Cipher failures are not shown to the user; they go to the log.
void ReportError(const QString &message);

}  // namespace sifreleme
