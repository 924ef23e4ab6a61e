/*
 * Checks the fixed-point types Money, held in whole kuruş, and Quantity, held in whole
 * thousandths: parsing, formatting, rounding, and conversion to and from stored doubles. Most
 * tests are tables, where a _data slot supplies rows to the slot of the same name; two others feed
 * in seeded random input. A large part covers the limit of both types, past which a result turns
 * into a lasting "beyond" state instead of a wrong figure. The last test examines the program's
 * source text rather than its behaviour, to keep raw units from being formatted outside the types.
 */
#include "platform/money.h"
#include "support/sourcescan.h"
#include "platform/turkishtext.h"

#include <QRandomGenerator>
#include <QtTest>

class tst_money : public QObject {
    Q_OBJECT

private slots:
    void linePrices_data();
    void linePrices();
    void randomProductsMatchExactArithmetic();
    void parses_data();
    void parses();
    void parserSurvivesAnyInput();
    void formats_data();
    void formats();
    void rowBoundary();
    void scalesAndPercentages();
    void beyondTheLimit_data();
    void beyondTheLimit();
    void storedValuesBeyondTheLimit();
    void unitsAreMadeTextOnlyByTheTypes();
};

void tst_money::linePrices_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<qint64>("kurus");
    // Products that double arithmetic rounds down by one kuruş.
    QTest::newRow("0,022 kg × 2,50") << "0,022" << "2,50" << qint64(6);
    // 100 thousandths × 115 kuruş = 11500, or 11,5 kuruş after dividing by 1000; the half goes up
    // to 12.
    QTest::newRow("0,100 × 1,15") << "0,100" << "1,15" << qint64(12);
    QTest::newRow("0,090 × 2,50") << "0,090" << "2,50" << qint64(23);
    QTest::newRow("whole pieces") << "3" << "19,99" << qint64(5997);
    // -22 × 250 = -5500, or -5,5 kuruş. Rounding away from zero gives -6, where rounding half up
    // would give -5.
    QTest::newRow("half away from zero, negative") << "-0,022" << "2,50" << qint64(-6);
    // 1 × 499 is 0,499 kuruş and falls to 0, while the next row's 1 × 500 is exactly half and
    // becomes 1.
    QTest::newRow("below half rounds down") << "0,001" << "4,99" << qint64(0);
    QTest::newRow("exact half rounds up") << "0,001" << "5,00" << qint64(1);
    // The product before division is about 10^16, beyond the range in which a double holds every
    // whole number, so the result must come from integer arithmetic.
    QTest::newRow("large") << "1000000" << "99999,99" << qint64(9999999000000);
}

void tst_money::linePrices()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(qint64, kurus);
    const Quantity q = *Quantity::parse(quantity);
    const Money p = *Money::parse(price);
    // Both operand orders are separate operators and must round alike.
    QCOMPARE((q * p).kurus(), kurus);
    QCOMPARE((p * q).kurus(), kurus);
}

// The product in kuruş is thousandths × kuruş / 1000 exactly; the rounded
// result r must lie within half a kuruş of it, and a tie must go away from
// zero.
void tst_money::randomProductsMatchExactArithmetic()
{
    // The fixed seed makes a failure repeatable.
    QRandomGenerator random(20261213);
    for (int i = 0; i < 100000; ++i) {
        // The upper bound is exclusive. Widening to qint64 before multiplying matters: the product
        // reaches about 5 × 10^13, far past a 32-bit int.
        const qint64 thousandths = random.bounded(-5'000'000, 5'000'000);
        const qint64 kurus = random.bounded(0, 10'000'000);
        const qint64 exactTimes1000 = thousandths * kurus;
        const qint64 r = (Quantity::fromThousandths(thousandths) * Money::fromKurus(kurus)).kurus();
        // For 22 thousandths at 250 kuruş the exact value is 5500 and r is 6, so diff is -500.
        // Twice that is 1000, the largest error allowed and the mark of a tie; 6000 > 5500 then
        // shows it went away from zero.
        const qint64 diff = exactTimes1000 - r * 1000;  // error × 1000
        QVERIFY2(2 * std::llabs(diff) <= 1000,
                 qPrintable(QStringLiteral("%1 × %2 gave %3").arg(thousandths).arg(kurus).arg(r)));
        if (2 * std::llabs(diff) == 1000)
            QVERIFY(std::llabs(r * 1000) > std::llabs(exactTimes1000));
    }
}

void tst_money::parses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");  // parseRounded reads it
    QTest::addColumn<qint64>("kurus");
    QTest::addColumn<bool>("exact");  // parse, the typed amounts' reader, takes it as well
    QTest::newRow("plain") << "12,50" << true << qint64(1250) << true;
    QTest::newRow("grouped") << "1.234,5" << true << qint64(123450) << true;
    QTest::newRow("negative") << "-3" << true << qint64(-300) << true;
    QTest::newRow("leading comma") << ",5" << true << qint64(50) << true;
    // Zeros at the end do not count as extra decimals, so the strict reader accepts this too.
    QTest::newRow("trailing zeros") << "12,5000" << true << qint64(1250) << true;
    QTest::newRow("three decimals round") << "0,125" << true << qint64(13) << false;
    // Rounding must look at all the digits at once. Going by way of 0,125 would give 13 instead of
    // 12.
    QTest::newRow("many decimals round once") << "0,1249999" << true << qint64(12) << false;
    QTest::newRow("blanks") << "  7 " << true << qint64(700) << true;
    // The dot only groups thousands, so a dot followed by one digit is refused rather than guessed
    // to be 1,5 or 15.
    QTest::newRow("ambiguous dot") << "1.5" << false << qint64(0) << false;
    QTest::newRow("letters") << "12a" << false << qint64(0) << false;
    QTest::newRow("empty") << "" << false << qint64(0) << false;
    QTest::newRow("two commas") << "1,2,3" << false << qint64(0) << false;
    QTest::newRow("eighteen digits") << "123456789012345678" << false << qint64(0) << false;
    // 10^13 lira is 10^15 kuruş, the last amount held; one kuruş more, in the next row, is refused
    // by both readers.
    QTest::newRow("largest held") << "10000000000000" << true << Money::kMaxKurus << true;
    QTest::newRow("beyond largest") << "10000000000000,01" << false << qint64(0) << false;
}

void tst_money::parses()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, kurus);
    QFETCH(bool, exact);
    const std::optional<Money> money = Money::parseRounded(text);
    QCOMPARE(money.has_value(), ok);
    if (ok)
        QCOMPARE(money->kurus(), kurus);
    const std::optional<Money> typed = Money::parse(text);
    QCOMPARE(typed.has_value(), exact);
    if (exact)
        QCOMPARE(typed->kurus(), kurus);
    // A refusal names too many decimals only where they are the fault.
    if (!exact)
        QCOMPARE(Money::refusal(text, "RAKAM").contains("iki basamak"), ok);
}

// Random text must neither crash the parsers nor yield a value that changes when its own text is
// parsed again.
void tst_money::parserSurvivesAnyInput()
{
    QRandomGenerator random(7);
    // Limited to characters that occur in numbers, plus a blank and one letter, so that some
    // strings come close to being valid and a few are.
    const QString alphabet = QStringLiteral("0123456789,.-+ a");
    for (int i = 0; i < 20000; ++i) {
        QString text;
        // One string in ten may run to 399 characters, far more digits than a qint64 holds; the
        // rest stay below 30.
        const int length = random.bounded(0, i % 10 == 0 ? 400 : 30);
        for (int c = 0; c < length; ++c)
            text += alphabet.at(random.bounded(alphabet.size()));
        const std::optional<Money> money = Money::parse(text);
        const std::optional<Quantity> quantity = Quantity::parse(text);
        // The result is dropped, as this parser only has to return.
        trtext::parseNumber(text);
        if (money)
            QCOMPARE(Money::parse(money->text())->kurus(), money->kurus());
        if (quantity)
            QCOMPARE(Quantity::parse(quantity->text())->thousandths(), quantity->thousandths());
    }
    // Doubles with no matching amount give an empty optional here, whereas toKurus below has no
    // way to refuse and answers 0.
    QVERIFY(!Money::fromDouble(1e300).has_value());
    QVERIFY(!Money::fromDouble(std::numeric_limits<double>::quiet_NaN()).has_value());
    QCOMPARE(trtext::toKurus(1e30), 0);
}

void tst_money::formats_data()
{
    QTest::addColumn<qint64>("kurus");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::newRow("zero") << qint64(0) << "0,00" << "0,00";
    QTest::newRow("grouped") << qint64(123456789) << "1.234.567,89" << "1234567,89";
    // The whole part is 0, which carries no sign of its own, so the minus has to be written
    // separately.
    QTest::newRow("small negative") << qint64(-5) << "-0,05" << "-0,05";
    QTest::newRow("largest") << Money::kMaxKurus << "10.000.000.000.000,00" << "10000000000000,00";
    QTest::newRow("most negative") << -Money::kMaxKurus << "-10.000.000.000.000,00" << "-10000000000000,00";
    QTest::newRow("one kurus") << qint64(1) << "0,01" << "0,01";
    QTest::newRow("ten kurus") << qint64(10) << "0,10" << "0,10";
    QTest::newRow("whole") << qint64(100) << "1,00" << "1,00";
    QTest::newRow("three digits") << qint64(99999) << "999,99" << "999,99";
    // The smallest amount with a grouping dot; the row before it, 999,99, is the largest without
    // one. The plain form never groups.
    QTest::newRow("first group") << qint64(100000) << "1.000,00" << "1000,00";
    QTest::newRow("negative grouped") << qint64(-123456700) << "-1.234.567,00" << "-1234567,00";
}

void tst_money::formats()
{
    QFETCH(qint64, kurus);
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QCOMPARE(Money::fromKurus(kurus).text(), text);
    QCOMPARE(Money::fromKurus(kurus).plainText(), plain);
}

void tst_money::rowBoundary()
{
    // 1.005 has no exact double and is stored slightly below, so simply multiplying and rounding
    // can give 100. The expected 101 means the value is rounded as the decimal it was written as;
    // -2.675 below is the same case with a minus sign.
    QCOMPARE(Money::fromStored(1.005).kurus(), 101);
    QCOMPARE(Money::fromStored(-2.675).kurus(), -268);
    QCOMPARE(Money::fromStored(0.1 + 0.2).kurus(), 30);
    QCOMPARE(Money::fromKurus(1999).toDouble(), 19.99);
    // 22,5 thousandths, a tie that goes up to 23.
    QCOMPARE(Quantity::fromStored(0.0225).thousandths(), 23);
    // Unlike money, a quantity's text drops trailing zeros, and the comma too when nothing follows
    // it.
    QCOMPARE(Quantity::fromThousandths(1500).text(), QStringLiteral("1,5"));
    QCOMPARE(Quantity::fromThousandths(25).text(), QStringLiteral("0,025"));
    QCOMPARE(Quantity::units(2).text(), QStringLiteral("2"));
}

void tst_money::scalesAndPercentages()
{
    // 10 percent of 1999 is 199,9 kuruş, rounded to 200.
    QCOMPARE(Money::fromKurus(1999).percent(*Quantity::parse("10")).kurus(), 200);
    QCOMPARE(Money::fromKurus(1000).percent(*Quantity::parse("12,5")).kurus(), 125);
    // -1005 / 10 is -100,5, and the tie goes away from zero to -101.
    QCOMPARE(Money::fromKurus(-1005).scaled(1, 10).kurus(), -101);
    // A zero divisor gives 0 rather than a division fault or the beyond state.
    QCOMPARE(Money::fromKurus(100).scaled(1, 0).kurus(), 0);
    // 250 × 3500 / 1000 = 875, since each factor already carries the scale of 1000.
    QCOMPARE(Quantity::fromThousandths(250).times(Quantity::fromThousandths(3500)).thousandths(), 875);
}

namespace {

const Money kLargest = Money::fromKurus(Money::kMaxKurus);
const Money kBeyond = Money::beyondLimit();
const Quantity kMostUnits = Quantity::fromThousandths(Quantity::kMaxThousandths);

}  // namespace

// Every road of the arithmetic at and past the edge: a result that cannot be
// held is beyond the limit, never wrapped, clamped or zero, and stays so
// through what follows.
void tst_money::beyondTheLimit_data()
{
    QTest::addColumn<Money>("result");
    QTest::addColumn<QString>("text");
    const Money kurus = Money::fromKurus(1);
    QTest::newRow("largest held") << kLargest << "10.000.000.000.000,00";
    QTest::newRow("most negative held") << -kLargest << "-10.000.000.000.000,00";
    // Taking the kuruş off again does not bring the amount back, as what it was before passing the
    // limit is no longer known.
    QTest::newRow("back to the edge") << (kLargest + kurus) - kurus << "HESAPLANAMADI";
    QTest::newRow("edge minus a kuruş") << kLargest - kurus << "9.999.999.999.999,99";
    QTest::newRow("sum past") << kLargest + kurus << "HESAPLANAMADI";
    QTest::newRow("difference past") << -kLargest - kurus << "HESAPLANAMADI";
    // Two unknown amounts do not cancel out to zero.
    QTest::newRow("beyond minus beyond") << kBeyond - kBeyond << "HESAPLANAMADI";
    QTest::newRow("beyond plus its negation") << kBeyond + -kBeyond << "HESAPLANAMADI";
    QTest::newRow("beyond minus the largest") << kBeyond - kLargest << "HESAPLANAMADI";
    QTest::newRow("held minus beyond") << kurus - kBeyond << "HESAPLANAMADI";
    QTest::newRow("abs of beyond") << kBeyond.abs() << "HESAPLANAMADI";
    QTest::newRow("times a factor past") << kLargest * 2 << "HESAPLANAMADI";
    // 5 × 10^14 × 2^40 is about 5,5 × 10^26, past what a qint64 holds. Overflow has to be caught
    // before the product is compared with the limit, as a wrapped one could land inside it.
    QTest::newRow("times past qint64") << Money::fromKurus(Money::kMaxKurus / 2) * (qint64(1) << 40)
                                      << "HESAPLANAMADI";
    // Zero does not rescue it: an amount that could not be calculated stays so, and the price ×
    // beyond row holds this for a quantity of 0 as well.
    QTest::newRow("beyond times zero") << kBeyond * 0 << "HESAPLANAMADI";
    QTest::newRow("scaled past") << kLargest.scaled(3, 2) << "HESAPLANAMADI";
    QTest::newRow("scaled back in") << kLargest.scaled(1, 2) << "5.000.000.000.000,00";
    QTest::newRow("scaled beyond") << kBeyond.scaled(1, 1000) << "HESAPLANAMADI";
    QTest::newRow("percent past") << kLargest.percent(*Quantity::parse("100,01")) << "HESAPLANAMADI";
    // Here the raw product, about 7 × 10^18, still fits a qint64, but divided by 1000 it is 7 ×
    // 10^15 kuruş, seven times the limit.
    QTest::newRow("quantity × price past") << *Quantity::parse("-10000000,999") * *Money::parse("6999999,99")
                                          << "HESAPLANAMADI";
    // 10^9 thousandths × 10^9 kuruş / 1000 = 10^15, exactly the limit and therefore still held.
    QTest::newRow("quantity × price at the edge") << *Quantity::parse("1000000") * *Money::parse("10000000")
                                                 << "10.000.000.000.000,00";
    QTest::newRow("beyond quantity × price") << Quantity::beyondLimit() * Money::fromKurus(1) << "HESAPLANAMADI";
    QTest::newRow("price × beyond") << kBeyond * Quantity::units(0) << "HESAPLANAMADI";
    QTest::newRow("raw units past") << Money::fromKurus(Money::kMaxKurus + 1) << "HESAPLANAMADI";
    // The compound operators must keep the state too. Plain arithmetic would end at the largest
    // amount again, hiding that the running sum had passed the edge.
    Money summed = kLargest;
    summed += kLargest;
    summed -= kLargest;
    QTest::newRow("running sum through the edge") << summed << "HESAPLANAMADI";
}

void tst_money::beyondTheLimit()
{
    QFETCH(Money, result);
    QFETCH(QString, text);
    QCOMPARE(result.text(), text);
    // The expected text also decides which state the row must be in, so the checks below hold in
    // both directions: held amounts must not look beyond, nor the reverse.
    const bool beyond = text == Money::beyondText();
    QCOMPARE(result.isBeyondLimit(), beyond);
    QCOMPARE(result.plainText() == Money::beyondText(), beyond);
    QCOMPARE(result.text(QStringLiteral("0.##")) == Money::beyondText(), beyond);
    // No write binds it: SQLite would store NULL.
    QCOMPARE(std::isnan(result.toDouble()), beyond);
    // Beyond sorts above the largest held amount whichever edge was crossed, so even -kLargest -
    // kurus is not negative.
    if (beyond)
        QVERIFY(result > kLargest && !result.isZero() && !result.isNegative());
}

// A column read back: a SUM past the limit is beyond it; NULL (0) and the
// largest held stay figures. Quantities alike.
void tst_money::storedValuesBeyondTheLimit()
{
    // Doubles near 10^13 lie about 0.002 apart, so the extra kuruş survives and is noticed.
    QVERIFY(Money::fromStored(1e13 + 0.01).isBeyondLimit());
    QVERIFY(Money::fromStored(-2e13).isBeyondLimit());
    QVERIFY(Money::fromStored(std::numeric_limits<double>::infinity()).isBeyondLimit());
    QCOMPARE(Money::fromStored(1e13), kLargest);
    QCOMPARE(Money::fromStored(QVariant().toDouble()), Money());
    // fromDouble reports the same excess as an empty optional, where fromStored returns the beyond
    // state.
    QVERIFY(!Money::fromDouble(1e14));

    QVERIFY(Quantity::fromStored(1e13).isBeyondLimit());
    // The quantity limit is 10^12 units, or 10^15 thousandths, so the 10^13 above lies past it
    // although the same figure is a valid amount of money.
    QCOMPARE(Quantity::fromStored(1e12), kMostUnits);
    QCOMPARE((kMostUnits + Quantity::fromThousandths(1)).text(), Money::beyondText());
    QCOMPARE((kMostUnits + Quantity::fromThousandths(1) - kMostUnits).text(QStringLiteral("#,##0.###")),
             Money::beyondText());
    QCOMPARE(kMostUnits.times(Quantity::units(2)).text(), Money::beyondText());
    // The argument counts whole units, so it is multiplied by 1000 on the way in and passes the
    // limit there.
    QCOMPARE(Quantity::units(Quantity::kMaxThousandths).text(), Money::beyondText());
    QVERIFY(std::isnan(Quantity::beyondLimit().toDouble()));
}

// A figure's raw units (kuruş, thousandths) are made into text only by the
// types themselves, so every shown figure says when it is beyond the limit.
void tst_money::unitsAreMadeTextOnlyByTheTypes()
{
    // Finds a formatting call with .kurus() or .thousandths() somewhere after its opening bracket.
    // Since [^;] also matches line breaks, calls spread over several lines are caught, while the
    // search stops at the end of the statement.
    static const QRegularExpression rawUnitsAsText(
        QStringLiteral(R"((formatScaled|formatNumber|formatAmount|QString::number|\.arg)\s*\([^;]*\.(kurus|thousandths)\(\))"));
    // Whole kilograms' digits of a weighed barcode, bounded by the scale's
    // limit just before.
    const QString barcodeDigits = QStringLiteral("src/products/owncodes.cpp");
    const QStringList found = testsupport::foundInSources(
        QStringLiteral(DALVEX_SOURCE_DIR), [&](const QString &path, const QString &text) {
            QStringList lines;
            // The prefix ends in a dot, so it exempts the header and source of the types
            // themselves but not other files whose names merely begin with money.
            if (path.startsWith(QStringLiteral("src/platform/money.")) || path == barcodeDigits)
                return lines;
            // Each hit keeps its path and matched text, so the failure message shows where every
            // offending call is.
            for (auto match = rawUnitsAsText.globalMatch(text); match.hasNext();)
                lines << path + QStringLiteral(": ") + match.next().captured(0);
            return lines;
        });
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(tst_money)
#include "tst_money.moc"
