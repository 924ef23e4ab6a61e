/*
 * Pins down how the trtext functions format, parse, round, fold, order and cut Turkish text, and
 * how they keep direction marks in one text from reaching the text around it. Most slots are
 * driven by a table: the slot ending in _data fills the rows, and its partner runs once for each
 * row, fetching the columns by name. Column names and types must therefore agree between the two.
 * The direction tests write their invisible marks as letters through marked(), and they tie two
 * functions together: what isolated() returns must pass withoutOpenDirections() unchanged.
 */
#include "platform/turkishtext.h"

#include <QtTest>

class tst_turkishtext : public QObject {
    Q_OBJECT

private slots:
    void formatsNumbers_data();
    void formatsNumbers();
    void parsesNumbers_data();
    void parsesNumbers();
    void rounds_data();
    void rounds();
    void upperCasesProductNames();
    void cutsOnWholeLetters_data();
    void cutsOnWholeLetters();
    void foldsCase_data();
    void foldsCase();
    void searchesIgnoringCase();
    void ordersAlphabetically_data();
    void ordersAlphabetically();
    void datesAndTimes();
    void isolatesFields_data();
    void isolatesFields();
    void dropsDirectionsLeftOpen_data();
    void dropsDirectionsLeftOpen();
};

// Patterns are written the English way, with a comma for grouping and a dot for decimals, while
// the results use the Turkish signs. A 0 in the pattern forces a digit, a # lets it fall away.
void tst_turkishtext::formatsNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::newRow("grouped") << 1234.5 << "###,###,##0.00" << "1.234,50";
    QTest::newRow("millions") << 1234567.891 << "###,###,##0.00" << "1.234.567,89";
    QTest::newRow("zero") << 0.0 << "###,###,##0.00" << "0,00";
    // With no 0 before the decimal point, an integer part of zero is left out altogether.
    QTest::newRow("no leading zero") << 0.5 << "###,###,###.00" << ",50";
    QTest::newRow("negative") << -1234.5 << "#,##0.00" << "-1.234,50";
    // The sign must follow the rounded value: -0.004 rounds to zero, and a zero carries no minus.
    QTest::newRow("negative zero after rounding") << -0.004 << "0.00" << "0,00";
    // The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
    // 1,00. The expected 1,01 asks for rounding the decimal number as a person writes it.
    QTest::newRow("half away from zero") << 1.005 << "0.00" << "1,01";
    QTest::newRow("negative half") << -2.675 << "0.00" << "-2,68";
    // Rounding up runs through every nine and adds a digit, so grouping has to be worked out after
    // rounding.
    QTest::newRow("carry") << 999.995 << "#,##0.00" << "1.000,00";
    QTest::newRow("binary noise") << 0.1 + 0.2 << "0.00" << "0,30";
    QTest::newRow("three decimals") << 2.5 << "#,##0.000" << "2,500";
    QTest::newRow("four decimals") << 1.23456 << "###,###,##0.0000" << "1,2346";
    QTest::newRow("no grouping") << 1234.5 << "###0.00" << "1234,50";
    QTest::newRow("leading zeros") << 42.0 << "#0000000" << "0000042";
    QTest::newRow("empty for zero") << 0.0 << "###" << "";
    // The comma only switches grouping on: two places follow it here, yet the digits are still
    // grouped in threes.
    QTest::newRow("integer grouped") << 1234.4 << "#,##" << "1.234";
    QTest::newRow("optional decimals") << 1.5 << "#.##" << "1,5";
    QTest::newRow("suffix") << 12.5 << "#,##0.00 TL" << "12,50 TL";
    // Only the first dot is the decimal point; those in the suffix are copied as they stand.
    QTest::newRow("suffix with dots") << 1234.5 << "###,###,##0.00 T.L." << "1.234,50 T.L.";
    QTest::newRow("grams") << 1250.0 << "00000     " << "01250     ";
    QTest::newRow("large") << 1e15 << "#,##0.00" << "1.000.000.000.000.000,00";
    QTest::newRow("tiny") << 1e-9 << "0.00" << "0,00";
}

void tst_turkishtext::formatsNumbers()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(trtext::formatNumber(value, pattern), text);
}

// An empty optional means that the text is refused, which keeps bad input distinct from a typed
// zero.
void tst_turkishtext::parsesNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("value");
    QTest::newRow("decimal comma") << "1,25" << std::optional<double>(1.25);
    QTest::newRow("grouped with blanks") << " 1.234,50 " << std::optional<double>(1234.5);
    QTest::newRow("grouping only") << "12.345.678" << std::optional<double>(12345678);
    // A dot is a grouping sign and not a decimal point, so this is one thousand two hundred and
    // thirty-four.
    QTest::newRow("dot as grouping") << "1.234" << std::optional<double>(1234);
    QTest::newRow("minus") << "-3" << std::optional<double>(-3);
    QTest::newRow("plus") << "+2,5" << std::optional<double>(2.5);
    QTest::newRow("no integer digits") << ",5" << std::optional<double>(0.5);
    QTest::newRow("trailing comma") << "5," << std::optional<double>(5);
    QTest::newRow("empty") << "" << std::optional<double>();
    QTest::newRow("blank") << "  " << std::optional<double>();
    QTest::newRow("comma only") << "," << std::optional<double>();
    // Refused rather than read as 15 or as one and a half: a grouping dot needs three digits after
    // it.
    QTest::newRow("decimal point") << "1.5" << std::optional<double>();
    // Three digits follow the dot, but four stand before it, where a group has at most three.
    QTest::newRow("misplaced dot") << "1234.567" << std::optional<double>();
    QTest::newRow("two commas") << "1,2,3" << std::optional<double>();
    QTest::newRow("letters") << "12a" << std::optional<double>();
    QTest::newRow("inner blank") << "1 234" << std::optional<double>();
    QTest::newRow("exponent") << "1e3" << std::optional<double>();
}

void tst_turkishtext::parsesNumbers()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, value);
    // Optionals are compared with ==, so the parsed number must match exactly, without the
    // tolerance that QCOMPARE grants to plain doubles.
    QCOMPARE(trtext::parseNumber(text), value);
}

// Each value is rounded three ways: to a whole count of hundredths, to two decimals and to three
// decimals. 1.0005 shows the difference, giving 100, 1.0 and 1.001.
void tst_turkishtext::rounds_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("kurus");
    QTest::addColumn<double>("money");
    QTest::addColumn<double>("quantity");
    QTest::newRow("1.005") << 1.005 << qint64(101) << 1.01 << 1.005;
    QTest::newRow("-2.675") << -2.675 << qint64(-268) << -2.68 << -2.675;
    QTest::newRow("1.0005") << 1.0005 << qint64(100) << 1.0 << 1.001;
    QTest::newRow("2.0004") << 2.0004 << qint64(200) << 2.0 << 2.0;
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << qint64(30) << 0.3 << 0.3;
    // In binary the product is slightly less than 3.45; the noise must not cost a kuruş.
    QTest::newRow("1.15*3") << 1.15 * 3 << qint64(345) << 3.45 << 3.45;
    QTest::newRow("zero") << 0.0 << qint64(0) << 0.0 << 0.0;
    // 0.125 is exact in binary, so this is a true tie, and it goes away from zero to 13.
    QTest::newRow("half a kuruş") << 0.125 << qint64(13) << 0.13 << 0.125;
    QTest::newRow("-0.5") << -0.5 << qint64(-50) << -0.5 << -0.5;
    // The count no longer fits in 32 bits, which is why the column is a qint64.
    QTest::newRow("large") << 123456789.25 << qint64(12345678925) << 123456789.25 << 123456789.25;
    QTest::newRow("past the short way") << 987654321012.5 << qint64(98765432101250) << 987654321012.5
                                        << 987654321012.5;
}

void tst_turkishtext::rounds()
{
    QFETCH(double, value);
    QFETCH(qint64, kurus);
    QFETCH(double, money);
    QFETCH(double, quantity);
    QCOMPARE(trtext::toKurus(value), kurus);
    // QCOMPARE on doubles allows a relative difference of about one in 10^12, whereas the count in
    // the line above must match exactly.
    QCOMPARE(trtext::roundMoney(value), money);
    QCOMPARE(trtext::roundQuantity(value), quantity);
}

void tst_turkishtext::upperCasesProductNames()
{
    // In Turkish i becomes İ and ı becomes I. The usual Unicode mapping turns both into I, which
    // would spoil "iri".
    QCOMPARE(trtext::upperProductName(QStringLiteral("şeker iri kırmızı ıspanak")),
             QStringLiteral("ŞEKER İRİ KIRMIZI ISPANAK"));
    QCOMPARE(trtext::upperProductName(QStringLiteral("çöğü ÇÖĞÜ 12 x")), QStringLiteral("ÇÖĞÜ ÇÖĞÜ 12 X"));
}

// The length is a limit in UTF-16 units, not in visible letters; a letter that would straddle the
// limit is left out whole, so the result may be shorter than allowed.
void tst_turkishtext::cutsOnWholeLetters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("cut");
    QTest::newRow("shorter") << "KASA ALİ" << 50 << "KASA ALİ";
    QTest::newRow("exactly") << "ŞEKER" << 5 << "ŞEKER";
    QTest::newRow("letters") << "ŞEKERLİ" << 5 << "ŞEKER";
    // 🍕 is two UTF-16 units: the limit falls between them.
    QTest::newRow("emoji split") << "KASA 🍕🍔" << 6 << "KASA ";
    QTest::newRow("emoji whole") << "KASA 🍕🍔" << 7 << "KASA 🍕";
    // I and a combining dot above: one letter of two units.
    QTest::newRow("combining mark") << QStringLiteral("ALI\u0307") << 3 << "AL";
    QTest::newRow("nothing") << "ŞEKER" << 0 << "";
}

void tst_turkishtext::cutsOnWholeLetters()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QString, cut);
    const QString made = trtext::cutToLength(text, length);
    QCOMPARE(made, cut);
    // A high surrogate at the end would be half a character. The empty case is tested first
    // because back() needs a character to return.
    QVERIFY(made.isEmpty() || !made.back().isHighSurrogate());
}

void tst_turkishtext::foldsCase_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("ş") << "şeker" << "ŞEKER" << true;
    QTest::newRow("dotless") << "IŞIK" << "ışık" << true;
    QTest::newRow("dotless ascii") << "ISIK" << "ısık" << true;
    QTest::newRow("dotted") << "İPEK" << "ipek" << true;
    QTest::newRow("i is not ı") << "ipek" << "ıpek" << false;
    QTest::newRow("I is not i") << "IPEK" << "ipek" << false;
    QTest::newRow("ğüöç") << "ĞÜÖÇ" << "ğüöç" << true;
    QTest::newRow("ascii") << "Kalem 0,5 MM-X" << "kALEM 0,5 mm-x" << true;
    // The emoji takes two UTF-16 units and four UTF-8 bytes, which tests that both ways of folding
    // step over it and still fold the Ş behind it.
    QTest::newRow("outside the plane") << "ÄB😀Ş" << "äb😀ş" << true;
    QTest::newRow("three bytes") << "€ AĞ" << "€ ağ" << true;
}

void tst_turkishtext::foldsCase()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, equal);
    QCOMPARE(trtext::equalsFolded(a, b), equal);
    // Folding keeps the length, so a position in the folded text is also one in the original.
    // Ordinary lower-casing would break this, as it turns İ into two units.
    QCOMPARE(trtext::fold(a).size(), a.size());
    // A database's own UTF-8 folds alike, appended to what is there.
    QString appended = QStringLiteral("x");
    trtext::appendFoldedUtf8(appended, a.toStdString());
    QCOMPARE(appended, QStringLiteral("x") + trtext::fold(a));
}

void tst_turkishtext::searchesIgnoringCase()
{
    QVERIFY(trtext::containsFolded(QStringLiteral("KIRMIZI ŞEKER"), QStringLiteral("şek")));
    QVERIFY(trtext::containsFolded(QStringLiteral("kırmızı"), QStringLiteral("IRM")));
    QVERIFY(!trtext::containsFolded(QStringLiteral("KIRMIZI"), QStringLiteral("kir")));
}

// Most pairs mix upper and lower case, so that an order by code points, in which ASCII capitals
// precede small letters and ç, ğ, ş and ü come after z, would fail.
void tst_turkishtext::ordersAlphabetically_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("c before ç") << QStringLiteral("CAN") << QStringLiteral("çay");
    QTest::newRow("ç before d") << QStringLiteral("ÇAY") << QStringLiteral("dal");
    QTest::newRow("g before ğ before h") << QStringLiteral("gaz") << QStringLiteral("ĞA");
    QTest::newRow("ğ before h") << QStringLiteral("ğa") << QStringLiteral("HAL");
    QTest::newRow("ı before i") << QStringLiteral("IŞIK") << QStringLiteral("incir");
    QTest::newRow("İ with i, after ı") << QStringLiteral("ılık") << QStringLiteral("İLAÇ");
    QTest::newRow("o before ö before p") << QStringLiteral("ÖRDEK") << QStringLiteral("pamuk");
    QTest::newRow("s before ş before t") << QStringLiteral("SU") << QStringLiteral("şeker");
    QTest::newRow("ş before t") << QStringLiteral("ŞEKER") << QStringLiteral("tuz");
    QTest::newRow("u before ü before v") << QStringLiteral("üzüm") << QStringLiteral("VİŞNE");
    QTest::newRow("z after every Turkish letter") << QStringLiteral("üzüm") << QStringLiteral("zeytin");
    QTest::newRow("digits before letters") << QStringLiteral("5 KG") << QStringLiteral("a");
    QTest::newRow("blank before letters") << QStringLiteral("ÇAY 1") << QStringLiteral("ÇAYCI");
    QTest::newRow("shorter first") << QStringLiteral("şek") << QStringLiteral("ŞEKER");
}

void tst_turkishtext::ordersAlphabetically()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QVERIFY(trtext::compareAlphabetical(before, after) < 0);
    // The swapped call makes sure that the order is consistent both ways, as sorting requires.
    QVERIFY(trtext::compareAlphabetical(after, before) > 0);
    QCOMPARE(trtext::compareAlphabetical(QStringLiteral("İĞNE"), QStringLiteral("iğne")), 0);
    // The circumflex does not count in the order: â ranks equal to a.
    QCOMPARE(trtext::compareAlphabetical(QStringLiteral("kâğıt"), QStringLiteral("KAĞIT")), 0);
}

void tst_turkishtext::datesAndTimes()
{
    QCOMPARE(trtext::formatDate(QDate(2024, 3, 5)), QStringLiteral("05.03.2024"));
    QCOMPARE(trtext::formatTime(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
    QCOMPARE(trtext::formatDateTime(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 0))),
             QStringLiteral("31.12.2024 23:59:00"));
    // An invalid date gives empty text and not an error.
    QCOMPARE(trtext::formatDate(QDate()), QString());
    QCOMPARE(trtext::formatDateTime(QDateTime()), QString());

    QCOMPARE(trtext::parseDate(QStringLiteral("05.03.2024")), std::optional<QDate>(QDate(2024, 3, 5)));
    // Reading is more lenient than writing: outer blanks and one-digit days and months are
    // accepted.
    QCOMPARE(trtext::parseDate(QStringLiteral(" 5.3.2024 ")), std::optional<QDate>(QDate(2024, 3, 5)));
    // A day that the month lacks is refused, not carried over into March.
    QCOMPARE(trtext::parseDate(QStringLiteral("31.02.2024")), std::nullopt);
    QCOMPARE(trtext::parseDate(QStringLiteral("2024-03-05")), std::nullopt);
    QCOMPARE(trtext::parseDate(QString()), std::nullopt);
}

namespace {
// Direction marks written as letters: o override right to left, e ends an
// embedding, r right-to-left isolate, f first strong isolate, p ends an
// isolate, m right-to-left mark; the rest as it stands.
QString marked(const char *text)
{
    QString out;
    for (const QChar ch : QString::fromUtf8(text)) {
        // These six small letters can never stand for themselves, so the rows that use marked()
        // write their names in capitals.
        switch (ch.unicode()) {
        case 'o': out += QChar(0x202E); break;
        case 'e': out += QChar(0x202C); break;
        case 'r': out += QChar(0x2067); break;
        case 'f': out += QChar(0x2068); break;
        case 'p': out += QChar(0x2069); break;
        case 'm': out += QChar(0x200F); break;
        default: out += ch;
        }
    }
    return out;
}
}  // namespace

void tst_turkishtext::isolatesFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("isolated");
    // Text without direction marks or right-to-left letters comes back unwrapped, so ordinary
    // names gain no invisible characters.
    QTest::newRow("plain name stays") << marked("AYŞE Ç.") << marked("AYŞE Ç.");
    QTest::newRow("emoji stays") << QStringLiteral("ÇAY ☕ 😀") << QStringLiteral("ÇAY ☕ 😀");
    // The field is wrapped in f and p, and the override still open is closed with e before the
    // closing p.
    QTest::newRow("override left open") << marked("oAYŞE") << marked("foAYŞEep");
    QTest::newRow("override closed") << marked("oAYŞEe KAYA") << marked("foAYŞEe KAYAp");
    // Closing marks come in the reverse order of opening: p for the isolate, e for the override,
    // then p for the wrapper.
    QTest::newRow("nested, innermost closed first") << marked("oA rB") << marked("foA rBpep");
    // The p in the field closes r and with it the override opened inside, so no e is added, only
    // the wrapper.
    QTest::newRow("isolate ends what opened in it") << marked("roApB") << marked("froApBp");
    // Nothing is open at this p; if it were kept, it would close the wrapper early and leave B
    // outside.
    QTest::newRow("stray isolate end dropped") << marked("ApoB") << marked("fAoBep");
    QTest::newRow("stray embedding end dropped") << marked("eA") << marked("fAp");
    QTest::newRow("embedding end inside an isolate dropped") << marked("rAeB") << marked("frABpp");
    QTest::newRow("right-to-left letters") << QStringLiteral("AHMET שלום 10") << marked("f") + QStringLiteral("AHMET שלום 10") + marked("p");
    QTest::newRow("right-to-left mark") << marked("Am") << marked("fAmp");
    // This right-to-left letter takes two UTF-16 units, so it is recognised only when whole code
    // points are examined.
    QTest::newRow("letter beyond the first plane") << QString::fromUcs4(U"A\U0001E922") << marked("f") + QString::fromUcs4(U"A\U0001E922") + marked("p");
    // A line end also ends the directions opened before it, so each line is wrapped by itself, and
    // the harmless B stays bare.
    QTest::newRow("each line closed on its own") << marked("oA\nB\noC") << marked("foAep\nB\nfoCep");
    QTest::newRow("line end of another kind") << marked("oA") + QChar(0x2029) + marked("B") << marked("foAep") + QChar(0x2029) + marked("B");
    QTest::newRow("empty") << QString() << QString();
}

void tst_turkishtext::isolatesFields()
{
    QFETCH(QString, field);
    QFETCH(QString, isolated);
    QCOMPARE(trtext::isolated(field), isolated);
    // Isolated once, the field is closed: nothing left to drop, nothing more to do.
    QCOMPARE(trtext::withoutOpenDirections(isolated), isolated);
    // A second pass may add another wrapper, so f and p are removed from both sides; any other
    // mark added or lost would still show.
    QCOMPARE(trtext::isolated(isolated).remove(QChar(0x2068)).remove(QChar(0x2069)),
             QString(isolated).remove(QChar(0x2068)).remove(QChar(0x2069)));
}

// Unlike isolated(), this function adds nothing: an opening mark without its end is removed, and
// the rest stays.
void tst_turkishtext::dropsDirectionsLeftOpen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::newRow("plain") << marked("AYŞE") << marked("AYŞE");
    QTest::newRow("override left open") << marked("A oB C") << marked("A B C");
    QTest::newRow("closed override kept") << marked("A oBe C") << marked("A oBe C");
    QTest::newRow("isolated name kept") << marked("A foBep C") << marked("A foBep C");
    QTest::newRow("open inside a closed isolate: the isolate ends it") << marked("roBp C") << marked("roBp C");
    // The single p belongs to the nearest open isolate, which is r; f is left without an end and
    // is dropped.
    QTest::newRow("an isolate left open around a closed one") << marked("froBp C") << marked("roBp C");
    QTest::newRow("nested, both open") << marked("oA rB") << marked("A B");
    QTest::newRow("a line ends what it opened") << marked("oA\nB") << marked("A\nB");
}

void tst_turkishtext::dropsDirectionsLeftOpen()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QCOMPARE(trtext::withoutOpenDirections(text), kept);
}

// No application object is made, and nothing here sets up a locale for the functions under test.
QTEST_APPLESS_MAIN(tst_turkishtext)
#include "tst_turkishtext.moc"
