/*
 * Feeds strings to metinmodul::FoldToAscii and compares each result exactly, so letter case,
 * blanks and length all count.
 */
#include "core/metinmodul.h"

#include <QtTest>

class tst_metinmodul : public QObject {
    Q_OBJECT

private slots:
    void foldsToAscii_data();
    void foldsToAscii();
};

void tst_metinmodul::foldsToAscii_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("capital I becomes small i") << QStringLiteral("IŞIK") << QStringLiteral("iSiK");
    QTest::newRow("dotted and dotless") << QStringLiteral("İıIi") << QStringLiteral("iiii");
    QTest::newRow("letters") << QStringLiteral("ĞğÜüÖöŞşÇçé") << QStringLiteral("GgUuOoSsCce");
    QTest::newRow("marks to blanks") << QStringLiteral("a-b/c.d") << QStringLiteral("a b c d");
    QTest::newRow("symbols") << QStringLiteral("&<>*?") << QStringLiteral("     ");
    QTest::newRow("quotes and accents") << QStringLiteral("`^…ˆ‘’") << QStringLiteral("      ");
    // Five characters become one blank; folding the letter alone would leave ##S## in the text.
    QTest::newRow("##S## after Ş") << QStringLiteral("##Ş##") << QStringLiteral(" ");
    // The doubled backslashes put a backslash and a letter into the input. Both characters go and
    // no blank takes their place, unlike the real line break in the next row.
    QTest::newRow("escaped breaks removed") << QStringLiteral("a\\rb\\nc") << QStringLiteral("abc");
    QTest::newRow("real break kept") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
    QTest::newRow("empty") << QString() << QString();
}

void tst_metinmodul::foldsToAscii()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(metinmodul::FoldToAscii(text), folded);
}

QTEST_APPLESS_MAIN(tst_metinmodul)
#include "tst_metinmodul.moc"
