/*
 * Enciphers short texts for the settings file and deciphers them again. EncryptText tries counters
 * from 0 upwards, running ApplyRC4 under the key with the counter appended until the output can be
 * stored, and puts EncodeCounter's code in front; DecryptText reads that code back and runs the
 * same cipher once. Both directions depend on the same key and offset table, so a text written
 * under one pair does not come back under another. The cipher functions work only while the shared
 * context flag is open.
 */
#include "core/sifreleme.h"

#include "core/ayarmodul.h"
#include "platform/codepage1254.h"
#include "platform/cryptoprovider.h"

#include <QtGlobal>

namespace sifreleme {

namespace {

const QString kDefaultFixedKey = QStringLiteral("vqhbmzrtkwnxdjplcfsg");
const QString kDefaultOffsetTable = QStringLiteral("KcPaGmEh");
constexpr qsizetype kCodeLength = 8;
constexpr qint64 kCounterLimit = 99999999;

// Stands for the provider handle: opened by AcquireContext, closed by ReleaseContext.
bool contextOpen = false;

// Every character a table character can become (its code plus 0 to 9) must
// be a printable single byte that is not blank.
bool isUsableTable(const QString &table)
{
    if (table.size() != kCodeLength)
        return false;
    const QByteArray bytes = cp1254::encode(table);
    for (qsizetype i = 0; i < kCodeLength; ++i) {
        // A '?' that the table itself does not hold stands for a character without a byte in code
        // page 1254.
        if (bytes[i] == '?' && table[i] != QLatin1Char('?'))
            return false;
        const int code = static_cast<unsigned char>(bytes[i]);
        // The highest usable code is 246: 246 + 9 is 255, while 247 + 9 would no longer fit a
        // byte.
        if (code + 9 > 0xFF)
            return false;
        for (int digit = 0; digit <= 9; ++digit) {
            const QChar ch = cp1254::decode(QByteArray(1, static_cast<char>(code + digit))).front();
            if (!ch.isPrint() || ch.isSpace())
                return false;
        }
    }
    return true;
}

bool isStorable(const QString &cipher)
{
    for (const QChar ch : cipher) {
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QLatin1Char('\t')
            || ch == QChar(0))
            return false;
    }
    // Blanks matter only at the end, because the counter code, itself free of blanks, stands in
    // front. An empty cipher passes, so an empty plain text is stored as the code of counter 0
    // alone.
    return cipher.isEmpty() || !cipher.back().isSpace();
}

}  // namespace

QString FixedKey()
{
    const QString key = ayarmodul::ReadProgramSetting(FixedKeySetting);
    return key.isEmpty() ? kDefaultFixedKey : key;
}

QString OffsetTable()
{
    const QString table = ayarmodul::ReadProgramSetting(OffsetTableSetting);
    if (table.isEmpty())
        return kDefaultOffsetTable;
    if (!isUsableTable(table)) {
        ReportError(QStringLiteral("Unusable offset table in setting %1; the default applies.")
                        .arg(OffsetTableSetting));
        return kDefaultOffsetTable;
    }
    return table;
}

// Opening is not counted: one ReleaseContext closes the context however often it was opened, so
// Encipher or Decipher called inside an open context leaves it closed.
bool AcquireContext()
{
    contextOpen = true;
    return true;
}

void ReleaseContext()
{
    contextOpen = false;
}

std::optional<QString> EncryptText(const QString &plain, const QString &key)
{
    // Without this check ApplyRC4 would return an empty text, which isStorable accepts, and the
    // bare counter code would pass for a cipher.
    if (!contextOpen) {
        ReportError(QStringLiteral("Not connected to CSP"));
        return std::nullopt;
    }
    if (plain.size() > kLongestPlainText) {
        ReportError(QStringLiteral("Text too long to encipher into a setting"));
        return std::nullopt;
    }
    for (qint64 counter = 0; counter < kCounterLimit; ++counter) {
        const QString cipher = ApplyRC4(plain, key + QString::number(counter));
        if (isStorable(cipher))
            return EncodeCounter(counter) + cipher;
    }
    ReportError(QStringLiteral("This data cannot be successfully encrypted"));
    return std::nullopt;
}

std::optional<QString> DecryptText(const QString &cipher, const QString &key)
{
    if (!contextOpen) {
        ReportError(QStringLiteral("Not connected to CSP"));
        return std::nullopt;
    }
    const std::optional<qint64> counter = DecodeCounter(cipher);
    if (!counter) {
        ReportError(QStringLiteral("Enciphered text shorter than its counter code."));
        return std::nullopt;
    }
    // The counter joins the key without leading zeros, as in EncryptText: the code for 00000012
    // gives the key followed by 12.
    return ApplyRC4(cipher.mid(kCodeLength), key + QString::number(*counter));
}

std::optional<QString> Encipher(const QString &plain, const QString &key)
{
    if (!AcquireContext())
        return std::nullopt;
    const auto cipher = EncryptText(plain, key);
    ReleaseContext();
    return cipher;
}

std::optional<QString> Decipher(const QString &cipher, const QString &key)
{
    if (!AcquireContext())
        return std::nullopt;
    const auto plain = DecryptText(cipher, key);
    ReleaseContext();
    return plain;
}

QString ApplyRC4(const QString &text, const QString &password)
{
    if (!contextOpen) {
        ReportError(QStringLiteral("Not connected to CSP"));
        return {};
    }
    const QByteArray key = cryptoprovider::deriveRc4Key(cp1254::encode(password));
    const QByteArray bytes = cryptoprovider::rc4(key, cp1254::encode(text));
    return BytesToText(bytes, bytes.size());
}

QString EncodeCounter(qint64 number)
{
    const QByteArray table = cp1254::encode(OffsetTable());
    // Pads to eight digits, 12 becoming 00000012; each digit then shifts the table byte at its
    // place, so 'A' with digit 7 becomes 'H'.
    const QString digits = QString::number(number).rightJustified(kCodeLength, QLatin1Char('0'));
    QByteArray code(kCodeLength, '\0');
    for (qsizetype i = 0; i < kCodeLength; ++i)
        code[i] = static_cast<char>(static_cast<unsigned char>(table[i]) + digits[i].digitValue());
    return cp1254::decode(code);
}

std::optional<qint64> DecodeCounter(const QString &code)
{
    if (code.size() < kCodeLength)
        return std::nullopt;
    const QByteArray table = cp1254::encode(OffsetTable());
    const QByteArray bytes = cp1254::encode(code.left(kCodeLength));
    // Subtracting the table byte gives each digit back, highest first: 0 0 0 0 0 0 1 2 builds up
    // to 12.
    qint64 value = 0;
    for (qsizetype i = 0; i < kCodeLength; ++i)
        value = value * 10 + static_cast<unsigned char>(bytes[i]) - static_cast<unsigned char>(table[i]);
    return value;
}

QString BytesToText(const QByteArray &bytes, qsizetype count)
{
    return cp1254::decode(bytes.left(count));
}

void ReportError(const QString &message)
{
    qWarning("sifreleme: %s", qUtf8Printable(message));
}

}  // namespace sifreleme
