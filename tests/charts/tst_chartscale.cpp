/*
 * Checks the arithmetic behind the charts without drawing one: the range and step of an axis, its
 * ticks, the bounds of plain and stacked series, the steps of an animation and the text of a
 * value. The axis cases are a table: scale_data() gives the inputs with three expected results,
 * and scale() feeds them row by row to chartscale::compute(). The other tests call the functions
 * directly with small literal inputs.
 */
#include "core/charts/chartbarmodel.h"
#include "core/charts/chartscale.h"

#include <QtTest>

class tst_chartscale : public QObject {
    Q_OBJECT

private slots:
    void scale_data();
    void scale();
    void ticksOfAnEmptyAxis();
    void ticksStayFiniteWhenTheTopIsBelowTheBottom();
    void boundsOfStackedSeries();
    void animationSteps();
    void valueText();
};

void tst_chartscale::scale_data()
{
    QTest::addColumn<double>("top0");
    QTest::addColumn<double>("bottom0");
    QTest::addColumn<double>("axisMax");
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("plotLength");
    QTest::addColumn<double>("minStep");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<double>("axisTop");
    QTest::addColumn<double>("axisBottom");
    QTest::addColumn<double>("step");

    // Both axis ends stay at 0 here; the range 0 to 1 shows only in the step of 0.2 and in what
    // ticks() makes of it.
    QTest::newRow("no data: 0 to 1 by 0.2") << 0.0 << 0.0 << 0.0 << 0 << 300.0 << 20.0 << true << 0.0 << 0.0 << 0.2;
    QTest::newRow("0 to 100, tall plot: step 20, top 120")
        << 100.0 << 0.0 << 0.0 << 0 << 400.0 << 20.0 << true << 120.0 << 0.0 << 20.0;
    // Six steps of 20 on a length of 100 would be under 17 each, less than the least step of 20;
    // three steps of 50 leave 33.
    QTest::newRow("0 to 100, short plot: step 50, top 150")
        << 100.0 << 0.0 << 0.0 << 0 << 100.0 << 20.0 << true << 150.0 << 0.0 << 50.0;
    QTest::newRow("top rounds half to even: 15 gives 16")
        << 15.0 << 0.0 << 0.0 << 0 << 400.0 << 20.0 << true << 16.0 << 0.0 << 2.0;
    QTest::newRow("negative values extend the bottom")
        << 45.0 << -20.0 << 0.0 << 0 << 400.0 << 20.0 << true << 60.0 << -30.0 << 10.0;
    // With axisMax set the top stays at 200, where the data top of 100 above moves on to 120.
    QTest::newRow("fixed top is kept") << 200.0 << 0.0 << 200.0 << 0 << 400.0 << 20.0 << true << 200.0 << 0.0 << 50.0;
    // The loop ends on a step too large for the data: that step is used, the top
    // stays from the step before.
    QTest::newRow("vertical allows steps up to three times the data")
        << 1.0 << 0.0 << 0.0 << 0 << 50.0 << 30.0 << true << 4.0 << 0.0 << 5.0;
    QTest::newRow("horizontal allows steps up to the data")
        << 1.0 << 0.0 << 0.0 << 0 << 50.0 << 30.0 << false << 2.0 << 0.0 << 2.0;
    QTest::newRow("100 %: step 10 when it fits") << 150.0 << 0.0 << 0.0 << 2 << 400.0 << 20.0 << true << 100.0 << 0.0 << 10.0;
    // Steps of 10 from -100 to 100 would leave 400 / 20 = 20 each, less than the 25 asked for;
    // steps of 20 leave 40.
    QTest::newRow("100 % with negatives: -100 to 100, step 20")
        << 150.0 << -30.0 << 0.0 << 2 << 400.0 << 25.0 << true << 100.0 << -100.0 << 20.0;
    // The single step has only 10 of the 50 asked for, yet it grows no further.
    QTest::newRow("100 %: the step stops at 100") << 10.0 << 0.0 << 0.0 << 2 << 10.0 << 50.0 << true << 100.0 << 0.0 << 100.0;
}

void tst_chartscale::scale()
{
    QFETCH(double, top0);
    QFETCH(double, bottom0);
    QFETCH(double, axisMax);
    QFETCH(int, style);
    QFETCH(double, plotLength);
    QFETCH(double, minStep);
    QFETCH(bool, vertical);

    const chartscale::Scale s =
        chartscale::compute({top0, bottom0, axisMax, 0, style, plotLength, minStep, vertical});
    QTEST(s.axisTop, "axisTop");
    QTEST(s.axisBottom, "axisBottom");
    QTEST(s.step, "step");
}

void tst_chartscale::ticksOfAnEmptyAxis()
{
    const chartscale::Scale s = chartscale::compute({0, 0, 0, 0, 0, 300, 20, true});
    QCOMPARE(s.ticks(), (QList<double>{0, 0.2, 0.4, 0.6, 0.8, 1}));
}

void tst_chartscale::ticksStayFiniteWhenTheTopIsBelowTheBottom()
{
    QVERIFY((chartscale::Scale{-50, 0, 10}.ticks()).isEmpty());
    // One tick per step would make a list of about 10^12 numbers; it is cut at 1000.
    QCOMPARE((chartscale::Scale{1e12, 0, 1}.ticks()).size(), 1000);
}

void tst_chartscale::boundsOfStackedSeries()
{
    ChartSerie a;
    a.values = {10, -5, 3};
    ChartSerie b;
    b.values = {20, -7, -4};
    const QList<ChartSerie> series{a, b};

    // Style 0 looks at single values, style 1 adds up the series per category: 10 + 20 = 30 and -5
    // - 7 = -12.
    QCOMPARE(chartbar::maxValue(series, 0), 20.0);
    QCOMPARE(chartbar::minValue(series, 0), -7.0);
    QCOMPARE(chartbar::maxValue(series, 1), 30.0);   // sums, negatives included
    QCOMPARE(chartbar::minValue(series, 1), -12.0);  // sums of the negatives
    // Category 2 holds 3 and -4, so the result is 3 + 4 = 7.
    QCOMPARE(chartbar::sumOfMagnitudes(series, 2), 7.0);
    QCOMPARE(chartbar::maxValue({}, 1), 0.0);
}

void tst_chartscale::animationSteps()
{
    // Ten steps lead from the first list to the second: step 1 gives 10 + 10 / 10 = 11 and 20 - 20
    // / 10 = 18, step 10 the target itself.
    QCOMPARE(chartbar::animationStep({10, 20}, {20, 0}, 1), (QList<double>{11, 18}));
    QCOMPARE(chartbar::animationStep({10, 20}, {20, 0}, 10), (QList<double>{20, 0}));
    // 0 + 5 x 5 / 10 = 2.5 rounds half to even.
    QCOMPARE(chartbar::animationStep({0}, {5}, 5), (QList<double>{2}));
}

void tst_chartscale::valueText()
{
    // The locale is passed in, so the grouping point and the decimal comma do not depend on the
    // machine.
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QCOMPARE(chartbar::valueText(QStringLiteral("{V} TL"), 1250, turkish), QStringLiteral("1.250 TL"));
    QCOMPARE(chartbar::valueText(QStringLiteral("{V} TL"), 12.5, turkish), QStringLiteral("12,5 TL"));
    QCOMPARE(chartbar::valueText(QStringLiteral("{V}{LF}{V}"), 1000000, turkish),
             QStringLiteral("1.000.000\n1.000.000"));
}

QTEST_APPLESS_MAIN(tst_chartscale)
#include "tst_chartscale.moc"
