/*
 * Checks the GS1 check digit from both sides: CheckDigit, which answers any input with a number,
 * and AppendCheckDigit, which returns the full code or refuses with an error text.
 */
#include "core/modulegeneral.h"

#include <QtTest>

class tst_modulegeneral : public QObject {
    Q_OBJECT

private slots:
    void appendsGs1CheckDigit_data();
    void appendsGs1CheckDigit();
    void checkDigitOfOtherInput();
    void refusesBodyThatIsNotSevenOrTwelveDigits_data();
    void refusesBodyThatIsNotSevenOrTwelveDigits();
};

void tst_modulegeneral::appendsGs1CheckDigit_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("code");
    QTest::newRow("EAN-13") << QStringLiteral("400638133393") << QStringLiteral("4006381333931");
    QTest::newRow("EAN-13 b") << QStringLiteral("590123412345") << QStringLiteral("5901234123457");
    QTest::newRow("EAN-13 TR") << QStringLiteral("869000000000") << QStringLiteral("8690000000005");
    // Weights 3 and 1 alternate, starting with 3 at the right: 27+6+9+8+15+0+21 = 86, and 4 more
    // reach 90.
    QTest::newRow("EAN-8") << QStringLiteral("9638507") << QStringLiteral("96385074");
    QTest::newRow("EAN-8 b") << QStringLiteral("7351353") << QStringLiteral("73513537");
    // A sum already on a multiple of ten gives 0, not 10.
    QTest::newRow("EAN-8 zeros") << QStringLiteral("0000000") << QStringLiteral("00000000");
}

void tst_modulegeneral::appendsGs1CheckDigit()
{
    QFETCH(QString, body);
    QFETCH(QString, code);
    QString error;
    QCOMPARE(modulegeneral::AppendCheckDigit(body, &error), std::optional<QString>(code));
    QVERIFY(error.isEmpty());
}

// A wrong length gives 0, which is also a real check digit, so the result alone does not tell bad
// input. For 12345a7 the sum is 3+2+9+4+15+0+21 = 54, hence 6.
void tst_modulegeneral::checkDigitOfOtherInput()
{
    QCOMPARE(modulegeneral::CheckDigit(QStringLiteral("12345")), 0);
    QCOMPARE(modulegeneral::CheckDigit(QStringLiteral("96385074")), 0);
    // A character that is not a digit counts as 0.
    QCOMPARE(modulegeneral::CheckDigit(QStringLiteral("12345a7")), 6);
}

void tst_modulegeneral::refusesBodyThatIsNotSevenOrTwelveDigits_data()
{
    QTest::addColumn<QString>("body");
    QTest::newRow("empty") << QString();
    QTest::newRow("5 digits") << QStringLiteral("12345");
    QTest::newRow("8 digits") << QStringLiteral("12345678");
    QTest::newRow("13 digits") << QStringLiteral("1234567890123");
    QTest::newRow("letter") << QStringLiteral("12345a7");
    // Eleven digits and a blank are twelve characters, so counting the length alone would accept
    // this body.
    QTest::newRow("blank") << QStringLiteral("12345678901 ");
}

void tst_modulegeneral::refusesBodyThatIsNotSevenOrTwelveDigits()
{
    QFETCH(QString, body);
    QString error;
    QCOMPARE(modulegeneral::AppendCheckDigit(body, &error), std::nullopt);
    QVERIFY(error.contains(QStringLiteral("7 ya da 12 rakam")));
    // The error pointer may be left out; the refusal is the same.
    QCOMPARE(modulegeneral::AppendCheckDigit(body), std::nullopt);
}

QTEST_APPLESS_MAIN(tst_modulegeneral)
#include "tst_modulegeneral.moc"
