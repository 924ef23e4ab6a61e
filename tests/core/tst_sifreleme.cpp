/*
 * Checks text encryption against fixed vectors, against its own inverse and in the cases it
 * refuses. A stored text is an eight-character counter code followed by the RC4 cipher, and the
 * counter is raised until the cipher holds nothing a setting cannot keep. Most checks therefore go
 * from plain text to stored text, look at the code in front and decrypt back. The tests share the
 * crypto context, which init() acquires and cleanup() releases around each of them, and the
 * settings file, which cleanup() deletes so that a changed key or table does not reach the next
 * test.
 */
#include "core/ayarmodul.h"
#include "core/sifreleme.h"
#include "platform/codepage1254.h"
#include "platform/programfolder.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool holdsForbidden(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))
           || text.contains(QLatin1Char('\t')) || text.contains(QChar(0));
}

// Passing the size explicitly keeps NUL bytes as characters instead of letting them end the text.
QString textOfBytes(const QByteArray &bytes)
{
    return sifreleme::BytesToText(bytes, bytes.size());
}

}  // namespace

class tst_sifreleme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void bytesAndTextRoundTripEveryByte();
    void encryptMatchesVectors_data();
    void encryptMatchesVectors();
    void firstCipherWithLineFeedTakesNextCounter();
    void anyTextIsStorableAndReadsBack();
    void counterCodes_data();
    void counterCodes();
    void longestTextFitsASettingAndLongerIsRefused();
    void tooShortTextIsNotDeciphered();
    void nothingWithoutContext();
    void settingsReplaceTheSecrets();
    void unusableTableFallsBackToDefault();

private:
    // Lives as long as the test object, so the folder outlasts the last cleanup() and is then
    // deleted with its contents.
    QTemporaryDir m_folder;
};

void tst_sifreleme::initTestCase()
{
    QVERIFY(m_folder.isValid());
    platform::setProgramFolder(m_folder.path());
}

void tst_sifreleme::init()
{
    QVERIFY(sifreleme::AcquireContext());
}

void tst_sifreleme::cleanup()
{
    sifreleme::ReleaseContext();
    // A test that wrote no setting leaves nothing to remove; remove() then returns false, which is
    // ignored on purpose.
    QFile::remove(ayarmodul::SettingsFile());
}

void tst_sifreleme::bytesAndTextRoundTripEveryByte()
{
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    const QString text = textOfBytes(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(cp1254::encode(text), all);
    // The length 3 must cut off the x, which is there to show that the count is obeyed. It is no
    // hex digit, so the escape before it ends at f0.
    QCOMPARE(sifreleme::BytesToText("\xdd\xfe\xf0x", 3), QStringLiteral("İşğ"));
    // RC4 combines the text with a key stream by XOR, so a second pass under the same key restores
    // it.
    QCOMPARE(sifreleme::ApplyRC4(sifreleme::ApplyRC4(text, QStringLiteral("k1")), QStringLiteral("k1")),
             text);
}

void tst_sifreleme::encryptMatchesVectors_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QByteArray>("storedHex");
    // Computed once with Python: RC4 under md5(cp1254(key + counter))[:5] + 11 zero
    // bytes, lowest counter whose output has no CR/LF/TAB/NUL and no trailing blank.
    QTest::newRow("empty") << QString() << QByteArray("4b635061476d4568");
    // The first eight bytes spell KcPaGmEh, the code of counter 0; the other eleven are the
    // cipher, one byte per letter.
    QTest::newRow("ascii") << QStringLiteral("DALVEX GIDA")
                           << QByteArray("4b635061476d4568731c72e6534c17ba96940e");
    QTest::newRow("turkish letters, counter 1") << QStringLiteral("Şükrü Öğütçü Işık İĞNE")
        << QByteArray("4b635061476d4569a9040811365cfc64ae78dbb5049aeae34e32cfe15a90");
    QTest::newRow("line feed in first cipher") << QStringLiteral("ÇİÇEK MARKET")
        << QByteArray("4b635061476d456dd1f7b0138a749e267518c8b8");
    // The code ends in 6a, the letter j, two past the h of counter 0. The cipher was thus made
    // with counter 2.
    QTest::newRow("trailing blank at counter 0") << QStringLiteral("ŞARKÜTERİ GIDA")
        << QByteArray("4b635061476d456ad27d2642f701995ab0444914af96");
}

void tst_sifreleme::encryptMatchesVectors()
{
    QFETCH(QString, plain);
    QFETCH(QByteArray, storedHex);
    const std::optional<QString> stored = sifreleme::EncryptText(plain);
    QVERIFY(stored);
    QCOMPARE(cp1254::encode(*stored).toHex(), storedHex);
    // No counter is passed in: decryption has to read it from the front of the stored text.
    QCOMPARE(sifreleme::DecryptText(*stored), std::optional<QString>(plain));
}

void tst_sifreleme::firstCipherWithLineFeedTakesNextCounter()
{
    const QString plain = QStringLiteral("ÇİÇEK MARKET");
    // The key for a counter is the fixed key with the decimal digits appended, here "0". This line
    // proves that the sample really hits the line feed, so the test cannot pass by accident.
    QVERIFY(sifreleme::ApplyRC4(plain, sifreleme::FixedKey() + QLatin1Char('0')).contains(QLatin1Char('\n')));
    const std::optional<QString> stored = sifreleme::EncryptText(plain);
    QVERIFY(stored);
    QCOMPARE(sifreleme::DecodeCounter(*stored), std::optional<qint64>(5));
}

void tst_sifreleme::anyTextIsStorableAndReadsBack()
{
    // The fixed seed gives the same 300 texts on each run, so a failure can be repeated.
    QRandomGenerator random(1254);
    const QString key = QStringLiteral("abcdefghijklmnopqrst");
    for (int round = 0; round < 300; ++round) {
        // The upper bound is exclusive: lengths run from 0 to 39, so empty texts can occur too.
        QByteArray bytes(random.bounded(0, 40), '\0');
        for (char &b : bytes)
            b = static_cast<char>(random.bounded(256));
        const QString plain = textOfBytes(bytes);
        const std::optional<QString> stored = sifreleme::EncryptText(plain, key);
        QVERIFY(stored);
        QVERIFY2(!holdsForbidden(*stored), qPrintable(cp1254::encode(*stored).toHex()));
        // back() needs a text that is not empty, which the counter code guarantees even for an
        // empty plain text. isSpace() also rejects the no-break space, byte a0 in this code page.
        QVERIFY(!stored->back().isSpace());
        QCOMPARE(sifreleme::EncryptText(plain, key), stored);
        QCOMPARE(sifreleme::DecryptText(*stored, key), std::optional<QString>(plain));
    }
}

// Each of the eight decimal digits is added to the table letter at its place. For 17 the digits
// are 00000017, so E + 1 gives F, h + 7 gives o and KcPaGmEh becomes KcPaGmFo. Eight nines are the
// largest number that fits.
void tst_sifreleme::counterCodes_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("code");
    QTest::newRow("0") << qint64(0) << QStringLiteral("KcPaGmEh");
    QTest::newRow("17") << qint64(17) << QStringLiteral("KcPaGmFo");
    QTest::newRow("12345678") << qint64(12345678) << QStringLiteral("LeSeLsLp");
    QTest::newRow("99999999") << qint64(99999999) << QStringLiteral("TlYjPvNq");
}

void tst_sifreleme::counterCodes()
{
    QFETCH(qint64, number);
    QFETCH(QString, code);
    QCOMPARE(sifreleme::EncodeCounter(number), code);
    QCOMPARE(sifreleme::DecodeCounter(code + QStringLiteral("tail")), std::optional<qint64>(number));
}

// A long name once held the screen for minutes while the counter search
// looked for a storable cipher; the longest text that fits a setting
// enciphers at once, and a longer one is refused without any search.
void tst_sifreleme::longestTextFitsASettingAndLongerIsRefused()
{
    QRandomGenerator random(246);
    for (int round = 0; round < 20; ++round) {
        QByteArray bytes(sifreleme::kLongestPlainText, '\0');
        for (char &b : bytes)
            b = static_cast<char>(random.bounded(32, 256));
        const QString plain = textOfBytes(bytes);
        const std::optional<QString> stored = sifreleme::EncryptText(plain);
        QVERIFY(stored);
        QVERIFY(stored->size() <= ayarmodul::kLongestValue);
        QCOMPARE(sifreleme::DecryptText(*stored), std::optional<QString>(plain));
    }
    // Has to be announced before the call; the test also fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("too long")));
    QCOMPARE(sifreleme::EncryptText(QString(1000, QLatin1Char('A'))), std::nullopt);
}

void tst_sifreleme::tooShortTextIsNotDeciphered()
{
    // Seven characters, one short of a complete code.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("shorter than its counter code")));
    QCOMPARE(sifreleme::DecryptText(QStringLiteral("KcPaGmE")), std::nullopt);
}

void tst_sifreleme::nothingWithoutContext()
{
    // cleanup() releases once more after this test, so a second release has to be harmless.
    sifreleme::ReleaseContext();
    QTest::ignoreMessage(QtWarningMsg, "sifreleme: Not connected to CSP");
    QCOMPARE(sifreleme::EncryptText(QStringLiteral("DALVEX")), std::nullopt);
    // One announcement covers one message, so the second call needs its own.
    QTest::ignoreMessage(QtWarningMsg, "sifreleme: Not connected to CSP");
    QCOMPARE(sifreleme::DecryptText(QStringLiteral("KcPaGmEhabc")), std::nullopt);
}

void tst_sifreleme::settingsReplaceTheSecrets()
{
    const QString file = ayarmodul::SettingsFile();
    const std::optional<QString> withDefaults = sifreleme::EncryptText(QStringLiteral("DALVEX GIDA"));
    ayarmodul::WriteSetting(QStringLiteral("ayar"), sifreleme::FixedKeySetting,
                            QStringLiteral("zyxwvutsrqponmlkjihg"), file);
    ayarmodul::WriteSetting(QStringLiteral("ayar"), sifreleme::OffsetTableSetting,
                            QStringLiteral("AaBbCcDd"), file);
    QCOMPARE(sifreleme::FixedKey(), QStringLiteral("zyxwvutsrqponmlkjihg"));
    // The digits 00000123 change only the last three letters: c + 1 = d, D + 2 = F, d + 3 = g.
    QCOMPARE(sifreleme::EncodeCounter(123), QStringLiteral("AaBbCdFg"));

    const std::optional<QString> stored = sifreleme::EncryptText(QStringLiteral("DALVEX GIDA"));
    QVERIFY(stored);
    QVERIFY(stored != withDefaults);
    QCOMPARE(sifreleme::DecryptText(*stored), std::optional<QString>(QStringLiteral("DALVEX GIDA")));
}

void tst_sifreleme::unusableTableFallsBackToDefault()
{
    const QString file = ayarmodul::SettingsFile();
    // Too short; a blank; '~' + 1 is the unprintable DEL.
    for (const QString &table : {QStringLiteral("AaBb"), QStringLiteral("AaBb CcD"),
                                 QStringLiteral("AaBbCcD\u007e")}) {
        // Each round overwrites the table of the round before, so the three faults are tried one
        // at a time.
        ayarmodul::WriteSetting(QStringLiteral("ayar"), sifreleme::OffsetTableSetting, table, file);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Unusable offset table")));
        QCOMPARE(sifreleme::OffsetTable(), QStringLiteral("KcPaGmEh"));
    }
}

QTEST_APPLESS_MAIN(tst_sifreleme)
#include "tst_sifreleme.moc"
