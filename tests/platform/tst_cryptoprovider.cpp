/*
 * Checks the MD5, key derivation and RC4 functions against fixed vectors, then enciphers and
 * deciphers the same data to show that it comes back whole.
 */
#include "platform/cryptoprovider.h"

#include <QtTest>

class tst_cryptoprovider : public QObject {
    Q_OBJECT

private slots:
    void derivesFortyBitKeyWithZeroSalt();
    void rc4MatchesKnownVectors_data();
    void rc4MatchesKnownVectors();
    void rc4DecipherRestoresData();
};

// Vectors computed once with Python (hashlib.md5 and a textbook RC4).
void tst_cryptoprovider::derivesFortyBitKeyWithZeroSalt()
{
    QCOMPARE(cryptoprovider::md5("parola").toHex(), QByteArray("8287458823facb8ff918dbfabcd22ccb"));
    // The key is the first 5 bytes of the MD5, 8287458823, followed by 11 zero bytes, 16 in all.
    QCOMPARE(cryptoprovider::deriveRc4Key("parola").toHex(),
             QByteArray("82874588230000000000000000000000"));
}

void tst_cryptoprovider::rc4MatchesKnownVectors_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipherHex");
    QTest::newRow("Key") << QByteArray("Key") << QByteArray("Plaintext") << QByteArray("bbf316e8d940af0ad3");
    QTest::newRow("Wiki") << QByteArray("Wiki") << QByteArray("pedia") << QByteArray("1021bf0420");
    QTest::newRow("Secret") << QByteArray("Secret") << QByteArray("Attack at dawn")
                            << QByteArray("45a01f645fc35b383552544b9bf5");
    // The zero bytes count: RC4 repeats the key over its whole length, so the 5 bytes alone would
    // give another result.
    QTest::newRow("derived key") << QByteArray::fromHex("82874588230000000000000000000000")
                                 << QByteArray("DALVEX") << QByteArray("79a733df94a4");
    QTest::newRow("empty data") << QByteArray("Key") << QByteArray() << QByteArray();
}

void tst_cryptoprovider::rc4MatchesKnownVectors()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipherHex);
    QCOMPARE(cryptoprovider::rc4(key, plain).toHex(), cipherHex);
}

void tst_cryptoprovider::rc4DecipherRestoresData()
{
    // Holds each byte value once, so code that stops at a zero byte or mishandles values above 127
    // would fail.
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    const QByteArray key = cryptoprovider::deriveRc4Key("anahtar0");
    const QByteArray cipher = cryptoprovider::rc4(key, all);
    QVERIFY(cipher != all);
    // RC4 undoes itself, provided that each call starts afresh from the key.
    QCOMPARE(cryptoprovider::rc4(key, cipher), all);
}

QTEST_APPLESS_MAIN(tst_cryptoprovider)
#include "tst_cryptoprovider.moc"
