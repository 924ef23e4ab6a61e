/*
 * Drives ucChartBar through its public calls and checks what it lays out and paints. A test sets a
 * look, adds axis labels and series, and shows the chart, because bar boxes and legend boxes are
 * filled by painting or by Refresh(). It then reads those boxes from series(), or paints the chart
 * a second time into a recording paint device and checks the position of the texts drawn there.
 * The recorder replaces a real surface with one that keeps texts and drops other shapes, so
 * overlaps can be checked as rectangles and not as pixels. Many tests also save a screenshot,
 * which must succeed for the test to pass.
 */
#include "core/charts/ucchartbar.h"
#include "support/screensupport.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Colours carry red in the lowest byte and blue in the highest: Red is 0x0000FF, and 0xFF8D11
// reads as blue FF, green 8D, red 11.
constexpr quint32 Blue = 0xFF8D11;   // the chart report's series colour
constexpr quint32 Red = 0x0000FF;
constexpr quint32 Green = 0x2EA02C;

const QStringList Months{QStringLiteral("OCAK"), QStringLiteral("ŞUBAT"), QStringLiteral("MART"),
                         QStringLiteral("NİSAN")};

// Four values per series, one for each entry of Months. The third month has -30 beside 20 and 30,
// and the fourth has -15 beside 60 and 45, so stacks and columns have to cope with mixed signs in
// one slot.
void addThreeSeries(ucChartBar& chart)
{
    chart.AddAxisItems(Months, false, 0, 1);
    chart.AddSerie(QStringLiteral("Nakit"), Blue, {120, 80, -30, 60});
    chart.AddSerie(QStringLiteral("Kredi kartı"), Red, {40, 95, 20, -15});
    chart.AddSerie(QStringLiteral("Veresiye"), Green, {10, 25, 30, 45});
}

// Takes a point in the chart's own coordinates. sendEvent delivers before it returns, so the
// caller can read hoveredBar() and hoveredSerie() on the next line without waiting.
void moveTo(ucChartBar& chart, const QPoint& point)
{
    QMouseEvent event(QEvent::MouseMove, point, chart.mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&chart, &event);
}

// A paint device that keeps where each text was drawn, turned as drawn.
class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(const QSize &size) : m_size(size) {}

    // Returns the list by value, so it outlives the recorder.
    QList<QPair<QString, QRectF>> texts() const { return m_engine.texts; }
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    // Describes a surface of m_size pixels at 96 dpi with a pixel ratio of 1, whatever screen the
    // test runs on. One logical pixel is then one recorded unit, and recorded boxes can be
    // compared with the chart's own rectangles.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        // Qt asks for the ratio as an integer multiplied by this scale; for a ratio of 1 that is
        // the scale itself.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claiming every feature leaves transforms to the engine: text arrives in the painter's
        // logical coordinates, and drawTextItem has to apply the transform itself.
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        // Nothing is stored here because drawTextItem reads the current transform from state when
        // a text arrives.
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawRects(const QRectF *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawEllipse(const QRectF &) override {}
        // The point given is the left end of the baseline, so the box reaches up by the ascent and
        // down by the descent. At (10, 50) with ascent 12, descent 3 and width 40 it spans y 38 to
        // 53 and x 10 to 50. mapRect then gives the upright rectangle around the transformed box;
        // a quarter turn swaps width and height.
        void drawTextItem(const QPointF &at, const QTextItem &item) override
        {
            const QRectF drawn = state->transform().mapRect(
                QRectF(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
            // A text cut by a clip is kept as cut.
            const bool cut = painter()->hasClipping()
                             && !state->transform().mapRect(painter()->clipBoundingRect()).contains(drawn.adjusted(1, 1, -1, -1));
            // The clip rectangle is in logical coordinates too, so it goes through the same
            // transform before the comparison. The text box is shrunk by a pixel on each side
            // first, so a loss of up to one pixel is not marked. The suffix also makes a clipped
            // text differ from the wanted label in exact comparisons.
            texts.append({cut ? item.text() + QStringLiteral(" (cut)") : item.text(), drawn});
        }
        Type type() const override { return User; }

        // Grows with each text and is not cleared by begin(), so a recorder serves for one
        // painting; drawnTexts makes a new one each time.
        QList<QPair<QString, QRectF>> texts;
    };

    QSize m_size;
    // Mutable because paintEngine() is const yet must hand out a pointer through which painting
    // adds to texts.
    mutable Engine m_engine;
};

// The look the chart reports give their bar chart.
// The texts the chart draws, each with its box.
QList<QPair<QString, QRectF>> drawnTexts(ucChartBar &chart, const QSize &size)
{
    // The size must be the chart's own, otherwise the device and the widget would disagree about
    // where the edges lie.
    TextRecorder recorder(size);
    chart.render(&recorder);
    return recorder.texts();
}

// The month labels of the chart reports' year.
QStringList yearsMonths()
{
    return {QStringLiteral("OCAK"),   QStringLiteral("ŞUBAT"),   QStringLiteral("MART"),
            QStringLiteral("NİSAN"),  QStringLiteral("MAYIS"),   QStringLiteral("HAZİRAN"),
            QStringLiteral("TEMMUZ"), QStringLiteral("AĞUSTOS"), QStringLiteral("EYLÜL"),
            QStringLiteral("EKİM"),   QStringLiteral("KASIM"),   QStringLiteral("ARALIM")};
}

// Works on a copy of the current look, so fields not named here keep their values, and the change
// takes effect through setLook. Tests that need one more setting read look() again afterwards and
// change only that field.
void setChartReportsLook(ucChartBar &chart)
{
    ChartBarLook look = chart.look();
    look.Title = QStringLiteral("SATIŞ RAPORLARI");
    look.LegendVisible = false;
    look.VerticalLines = true;
    // {V} stands for the value, so 12451 is drawn as "12.451 TL". Tests pass the same format to
    // chartbar::valueText to build the figure they search for, so a change here must be made there
    // as well.
    look.LabelsFormats = QStringLiteral("{V} TL");
    look.LabelsVisible = true;
    look.LabelsPositions = 3;
    chart.setLook(look);
}

}  // namespace

// QtTest runs the private slots; a slot ending in _data fills the table for the test of the same
// name, which then runs once per row. Each test builds its own chart, so no look, series or hover
// carries over from one to the next.
class tst_ucchartbar : public QObject {
    Q_OBJECT

private slots:
    void eachStyleAndOrientation_data();
    void eachStyleAndOrientation();
    void chartReportLook();
    void singleSeriesBarsAreCentredWithoutGap();
    void hundredPercentStacksFillThePlot();
    void hoverHighlightsBarOrSeries();
    void updateSerieAnimatesWithLabelsHidden();
    void clicks();
    void labelsStayApartOnASmallDisplay_data();
    void labelsStayApartOnASmallDisplay();
    void longNamesLeaveThePlotItsRoom_data();
    void longNamesLeaveThePlotItsRoom();
    void everySaleCarriesItsFigure_data();
    void everySaleCarriesItsFigure();
    void figuresOfElevenDigitsStayUnderTheTitle_data();
    void figuresOfElevenDigitsStayUnderTheTitle();
};

// Two orientations times three styles give six rows. The row name doubles as the screenshot name:
// orientation 1 with style 1 gives "ucchartbar-horizontal-stacked".
void tst_ucchartbar::eachStyleAndOrientation_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("style");
    for (int orientation : {0, 1}) {
        for (int style : {0, 1, 2}) {
            const QString name = QStringLiteral("ucchartbar-%1-%2")
                                     .arg(orientation ? QStringLiteral("horizontal") : QStringLiteral("vertical"))
                                     .arg(QStringList{"side-by-side", "stacked", "stacked100"}.at(style));
            QTest::newRow(qPrintable(name)) << orientation << style;
        }
    }
}

void tst_ucchartbar::eachStyleAndOrientation()
{
    QFETCH(int, orientation);
    QFETCH(int, style);
    ucChartBar chart;
    chart.resize(640, 400);
    ChartBarLook look = chart.look();
    look.Title = QStringLiteral("SATIŞ RAPORLARI");
    look.ChartOrientation = orientation;
    look.ChartStyle = style;
    look.LabelsVisible = true;
    look.VerticalLines = true;
    // Gradient and legend place follow the style instead of having columns of their own, which
    // varies them without adding rows: style 1 gets the gradient, and style 2 gets legend place 3
    // where the others get 2.
    look.FillGradient = style == 1;
    look.Border = true;
    look.BorderRound = 8;
    look.LegendAlign = style == 2 ? 3 : 2;
    chart.setLook(look);
    addThreeSeries(chart);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QTRY_VERIFY(!chart.series().first().barBoxes.isEmpty());  // laid out when painted
    QVERIFY(testsupport::saveScreenshot(&chart, QString::fromLatin1(QTest::currentDataTag())));

    // Every bar lies inside the control, and each series has its legend box.
    for (const ChartSerie& serie : chart.series()) {
        // Negative values must get a box as well, so the count is the number of months whatever
        // the signs.
        QCOMPARE(serie.barBoxes.size(), 4);
        // The right and bottom edges may be passed by one pixel: a chart of 640 by 400 accepts
        // boxes up to column 640 and row 400. A null rectangle is contained in nothing, so a bar
        // without a box fails here too.
        for (const QRect& box : serie.barBoxes)
            QVERIFY2(chart.rect().adjusted(0, 0, 1, 1).contains(box), qPrintable(QDebug::toString(box)));
        QVERIFY(!serie.legendBox.isEmpty());
    }
}

void tst_ucchartbar::chartReportLook()
{
    ucChartBar chart;
    chart.resize(640, 360);
    setChartReportsLook(chart);
    chart.AddAxisItems({QStringLiteral("Ali'nin çayı"), QStringLiteral("Simit"), QStringLiteral("Ayran")}, false, 0, 1);
    chart.AddSerie(QStringLiteral("TOP"), Blue, {1250, 12.5, 430});
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QTRY_VERIFY(!chart.series().first().barBoxes.isEmpty());  // laid out when painted
    QVERIFY(testsupport::saveScreenshot(&chart, QStringLiteral("ucchartbar-report")));

    // Hovering the middle bar shows its tooltip.
    moveTo(chart, chart.series().first().barBoxes.at(1).center());
    // The bar under the pointer is the smallest, 12.5 beside 1250, so this also shows that a very
    // small bar can still be hovered.
    QCOMPARE(chart.hoveredBar(), 1);
    QVERIFY(testsupport::saveScreenshot(&chart, QStringLiteral("ucchartbar-report-tooltip")));
}

// Measures bar widths with one series and then with two in the same chart. The lists are copied,
// so the first layout is still there to compare after the second series has changed it.
void tst_ucchartbar::singleSeriesBarsAreCentredWithoutGap()
{
    ucChartBar chart;
    chart.resize(400, 300);
    ChartBarLook look = chart.look();
    look.LegendVisible = false;
    look.AxisYVisible = false;
    chart.setLook(look);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.AddSerie(QStringLiteral("A"), Blue, {5, 10});
    // Refresh() lays the bars out at once, so the boxes can be read on the next line without
    // waiting for a paint.
    chart.Refresh();
    const QList<QRect> one = chart.series().first().barBoxes;

    chart.AddSerie(QStringLiteral("B"), Red, {5, 10});
    chart.Refresh();
    const QList<QRect> two = chart.series().first().barBoxes;

    // slot / 1.5 wide, a quarter bar on each side.
    const int slotWidth = one.at(1).left() - one.at(0).left();
    // One bar and its two quarter-bar margins make 1.5 bar widths per slot: a slot of 150 gives a
    // bar of 100 with 25 on each side. The pixel of tolerance takes up rounding.
    QVERIFY(qAbs(one.at(0).width() - slotWidth / 1.5) <= 1);
    // Two bars and the margins share the slot as 2.5 widths, less 4 pixels: a slot of 150 gives 60
    // - 4 = 56. The slot width comes from the single-series layout, so this holds only while the
    // second series leaves the plot width unchanged.
    QVERIFY(qAbs(two.at(0).width() - (slotWidth / 2.5 - 4)) <= 1);
    // y grows downwards, so the bar of 10 has the smaller top than the bar of 5, while both stand
    // on the same base line.
    QVERIFY(one.at(1).top() < one.at(0).top());
    QCOMPARE(one.at(0).bottom(), one.at(1).bottom());
}

// The columns add up to 1 + 3 = 4 and 30 + 10 = 40, yet must be drawn equally high, since each is
// scaled to its own total. The last check multiplies the first bar's height by 4, which multiplies
// a rounding error of one pixel as well, hence its tolerance of 4.
void tst_ucchartbar::hundredPercentStacksFillThePlot()
{
    ucChartBar chart;
    chart.resize(500, 400);
    ChartBarLook look = chart.look();
    look.ChartStyle = 2;
    chart.setLook(look);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.AddSerie(QStringLiteral("A"), Blue, {1, 30});
    chart.AddSerie(QStringLiteral("B"), Red, {3, 10});
    chart.Refresh();
    const ChartSerie& a = chart.series().at(0);
    const ChartSerie& b = chart.series().at(1);
    for (int j = 0; j < 2; ++j) {
        // QRect::bottom() is the last row inside the box, so one is added to get the row where the
        // box below begins. The second series stands on the first with no gap and no overlap.
        QCOMPARE(b.barBoxes.at(j).bottom() + 1, a.barBoxes.at(j).top());   // stacked
        const int total = a.barBoxes.at(j).height() + b.barBoxes.at(j).height();
        QVERIFY(qAbs(total - (a.barBoxes.at(0).height() + b.barBoxes.at(0).height())) <= 1);
    }
    // 1 of 4 is a quarter of the stack.
    QVERIFY(qAbs(a.barBoxes.at(0).height() * 4 - (a.barBoxes.at(0).height() + b.barBoxes.at(0).height())) <= 4);
}

// The steps depend on each other: each move starts from the hover the previous one left, so
// reordering them changes what is tested.
void tst_ucchartbar::hoverHighlightsBarOrSeries()
{
    ucChartBar chart;
    chart.resize(640, 400);
    addThreeSeries(chart);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));

    moveTo(chart, chart.series().at(1).legendBox.center());
    QCOMPARE(chart.hoveredSerie(), 1);
    // Over a legend box the whole series is highlighted, which shows as a series index with a bar
    // index of -1.
    QCOMPARE(chart.hoveredBar(), -1);
    QVERIFY(testsupport::saveScreenshot(&chart, QStringLiteral("ucchartbar-hover-legend")));

    moveTo(chart, chart.series().at(2).barBoxes.at(3).center());
    QCOMPARE(chart.hoveredSerie(), 2);
    QCOMPARE(chart.hoveredBar(), 3);

    // Another bar of the same series keeps the first one highlighted.
    moveTo(chart, chart.series().at(2).barBoxes.at(0).center());
    QCOMPARE(chart.hoveredBar(), 3);

    // The corner belongs to no bar and no legend box, so the highlight is dropped and the next
    // move starts afresh.
    moveTo(chart, QPoint(1, 1));
    QCOMPARE(chart.hoveredSerie(), -1);

    moveTo(chart, chart.series().at(0).barBoxes.at(0).center());
    QCOMPARE(chart.hoveredSerie(), 0);
    // Sent while a bar is still highlighted, so the reset comes from the leave event itself and
    // not from a move to an empty spot.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&chart, &leave);
    QCOMPARE(chart.hoveredSerie(), -1);
    QCOMPARE(chart.hoveredBar(), -1);
}

// UpdateSerie switches LabelsVisible off in the look itself while the values change, and the flag
// comes back afterwards. A look copied from look() during the animation therefore holds false, not
// the setting made here.
void tst_ucchartbar::updateSerieAnimatesWithLabelsHidden()
{
    ucChartBar chart;
    chart.resize(400, 300);
    ChartBarLook look = chart.look();
    look.LabelsVisible = true;
    chart.setLook(look);
    chart.AddSerie(QStringLiteral("A"), Blue, {10, 20});
    chart.show();

    chart.UpdateSerie(0, QStringLiteral("B"), Red, {20, 0});
    // Read straight after the call, before the test waits on the event loop, since the flag is on
    // again once the animation has ended.
    QVERIFY(!chart.look().LabelsVisible);
    QCOMPARE(chart.series().first().name, QStringLiteral("B"));
    // The name has changed already, but the values reach {20, 0} step by step, so this polls until
    // they match exactly.
    QTRY_COMPARE(chart.series().first().values, (QList<double>{20, 0}));
    QTRY_VERIFY(chart.look().LabelsVisible);

    chart.UpdateSerie(5, QStringLiteral("none"), Red, {1});   // no such series: nothing happens
    QCOMPARE(chart.series().size(), 1);
}

// The chart has no series, so the signals do not depend on hitting a bar. Click is counted before
// the double click is sent, because a double click brings presses and releases of its own.
void tst_ucchartbar::clicks()
{
    ucChartBar chart;
    chart.resize(300, 200);
    chart.show();
    QSignalSpy clicks(&chart, &ucChartBar::Click);
    QSignalSpy doubleClicks(&chart, &ucChartBar::DblClick);

    QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicks.size(), 1);
    QTest::mouseDClick(&chart, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(doubleClicks.size(), 1);
}

// Four rows: 31 days and 12 months, each at both widths. The days crowd the axis with many short
// labels, the months with fewer but longer ones.
void tst_ucchartbar::labelsStayApartOnASmallDisplay_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("width");
    QStringList days;
    for (int day = 1; day <= 31; ++day)
        days << QString::number(day);
    const QStringList months = yearsMonths();
    // The chart's width on the chart screen at 1024 × 768 and 1366 × 768.
    for (const int width : {600, 945}) {
        QTest::addRow("days, %d wide", width) << days << width;
        QTest::addRow("months, %d wide", width) << months << width;
    }
}

// The chart reports' look on the chart screen: sales on three days or
// months side by side and on one more, the others at 0. Every day or month
// is named under its column; the largest sales and the lone one carry their
// figures; no figure stands over another text or over another's column, and
// a column of nothing carries no "0 TL"; no text touches another.
void tst_ucchartbar::labelsStayApartOnASmallDisplay()
{
    QFETCH(QStringList, labels);
    QFETCH(int, width);
    ucChartBar chart;
    // Used for the chart and again for the recorder, so both share one coordinate system.
    const QSize size(width, 540);
    chart.resize(size);
    setChartReportsLook(chart);
    chart.AddAxisItems(labels, false, 0, 1);
    QList<double> values(labels.size(), 0);
    values[2] = 250.5;
    values[3] = 1813;
    values[4] = 12451;
    // Lands clear of the three neighbours at 2 to 4: index 16 for 31 days, index 7 for 12 months.
    // With fewer than eight labels it would fall on one of them.
    values[labels.size() / 2 + 1] = 3797;
    chart.AddSerie(QStringLiteral("TOP"), Blue, values);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QList<QPair<QString, QRectF>> texts = drawnTexts(chart, size);
    QVERIFY(!texts.isEmpty());
    // Read after the recording, so the boxes belong to the layout whose texts are being checked.
    const QList<QRect> bars = chart.series().first().barBoxes;
    QStringList shown;
    for (auto &text : texts) {
        shown << text.first;
        for (int bar = 0; bar < bars.size(); ++bar) {
            // A text may meet a column only if it is exactly that column's own figure, such as
            // "12.451 TL" at index 4.
            QVERIFY2(!text.second.intersects(bars[bar]) || text.first == chartbar::valueText("{V} TL", values[bar]),
                     qPrintable(text.first + QStringLiteral(" over the column of ") + labels[bar]));
        }
        // Grown after the column check, which needs the true box. Texts 1.5 pixels apart now
        // overlap by half a pixel, so near misses count as touching.
        text.second.adjust(-1, -1, 1, 1);
    }
    const QStringList overlapping = testsupport::overlappingTexts(texts);
    QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping.join(QStringLiteral(", "))));
    QVERIFY2(!shown.join(QLatin1Char('|')).contains(QStringLiteral("(cut)")), qPrintable(shown.join(QLatin1Char('|'))));
    QStringList wanted = labels;
    // The figures for 250.5 and 1813 are not demanded, so the chart may leave them out where room
    // is short. The comparison is with whole strings, so a shortened or clipped label counts as
    // missing.
    wanted << QStringLiteral("12.451 TL") << QStringLiteral("3.797 TL");
    for (const QString &label : std::as_const(wanted))
        QVERIFY2(shown.contains(label), qPrintable(label + QStringLiteral(" missing: ") + shown.join(QLatin1Char('|'))));
    // The value axis's own "0 TL" alone.
    QVERIFY2(shown.count(QStringLiteral("0 TL")) <= 1, qPrintable(shown.join(QLatin1Char('|'))));
    QVERIFY(testsupport::saveScreenshot(&chart, QStringLiteral("ucchartbar-%1-%2").arg(labels.size()).arg(width)));
}

void tst_ucchartbar::longNamesLeaveThePlotItsRoom_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("width");
    // The chart's width on the chart screen at 1024 × 768 and 1366 × 768.
    for (const int width : {600, 945}) {
        QTest::addRow("columns, %d wide", width) << 0 << width;
        QTest::addRow("bars, %d wide", width) << 1 << width;
    }
}

// The best sellers and the staff by name, each name of 50 characters: the
// names end with "…", every text stays inside the chart, and the bars keep
// their room: the largest at least a third of the chart.
void tst_ucchartbar::longNamesLeaveThePlotItsRoom()
{
    QFETCH(int, orientation);
    QFETCH(int, width);
    ucChartBar chart;
    const QSize size(width, 540);
    chart.resize(size);
    setChartReportsLook(chart);
    // Read back after the reports' look has been set, so only the orientation changes.
    ChartBarLook look = chart.look();
    look.ChartOrientation = orientation;
    chart.setLook(look);
    QStringList names;
    // Forty-nine wide letters and a digit: the names differ in their last character alone, and
    // none fits whole in the room a chart of this width can give it.
    for (int name = 0; name < 8; ++name)
        names << QString(QStringLiteral("W")).repeated(49) + QString::number(name);
    chart.AddAxisItems(names, false, 0, 1);
    chart.AddSerie(QStringLiteral("TOP"), Blue, {12451, 9000, 7000, 5000, 3000, 2000, 1000, 500});
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QVERIFY(testsupport::saveScreenshot(&chart, QStringLiteral("ucchartbar-long-names-%1-%2").arg(orientation).arg(width)));
    const QList<QPair<QString, QRectF>> texts = drawnTexts(chart, size);
    QStringList outside;
    for (const auto &text : texts) {
        if (!QRectF(chart.rect()).adjusted(-1, -1, 1, 1).contains(text.second))
            outside << text.first;
        QVERIFY2(!names.contains(text.first), qPrintable(text.first + QStringLiteral(" shown whole")));
    }
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QLatin1Char('|'))));
    const QRect largest = chart.series().first().barBoxes.first();
    // A bar's length is its height in columns and its width in the horizontal layout. The first
    // value is the largest, so its bar must reach 540 / 3 = 180 pixels upright, or 200 and 315
    // pixels across at the two widths.
    const int extent = orientation == 0 ? largest.height() : largest.width();
    QVERIFY2(extent >= (orientation == 0 ? size.height() : size.width()) / 3, qPrintable(QString::number(extent)));
}

void tst_ucchartbar::everySaleCarriesItsFigure_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("1024 × 768") << 600;
    QTest::newRow("1366 × 768") << 945;
}

// A year's chart with sales in ten months: every column of sales carries
// its figure, in smaller type where the columns stand close, none over
// another text.
void tst_ucchartbar::everySaleCarriesItsFigure()
{
    QFETCH(int, width);
    const QStringList months = yearsMonths();
    // A shop's year: quiet winter, busy summer, the year's last months to come.
    const QList<double> values{12451.5, 9813, 15250.75, 18797, 21110, 26456.25, 29981, 27012.5, 19310, 14890, 0, 0};
    ucChartBar chart;
    const QSize size(width, 540);
    chart.resize(size);
    setChartReportsLook(chart);
    chart.AddAxisItems(months, false, 0, 1);
    chart.AddSerie(QStringLiteral("TOP"), Blue, values);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QList<QPair<QString, QRectF>> texts = drawnTexts(chart, size);
    QStringList shown;
    for (auto &text : texts) {
        shown << text.first;
        // Padded by a pixel on each side, so figures that merely touch are reported as
        // overlapping.
        text.second.adjust(-1, -1, 1, 1);
    }
    const QStringList overlapping = testsupport::overlappingTexts(texts);
    QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping.join(QStringLiteral(", "))));
    // The wanted text comes from the chart's own formatting function, so this checks that each
    // figure is drawn whole, not how it is formatted.
    for (const double value : values) {
        if (value != 0)
            QVERIFY2(shown.contains(chartbar::valueText("{V} TL", value)),
                     qPrintable(chartbar::valueText("{V} TL", value) + QStringLiteral(" missing: ")
                                + shown.join(QLatin1Char('|'))));
    }
    QVERIFY(testsupport::saveScreenshot(&chart, QStringLiteral("ucchartbar-ten-months-%1").arg(width)));
}

void tst_ucchartbar::figuresOfElevenDigitsStayUnderTheTitle_data()
{
    // The rows go into the table of the test being prepared, so the call gives this test the same
    // two widths; a change there changes both tests.
    everySaleCarriesItsFigure_data();
}

// A month of days of eleven digits each, as a busy shop's monthly analysis:
// no figure over the title, another text or past the chart's edge, each
// drawn whole.
void tst_ucchartbar::figuresOfElevenDigitsStayUnderTheTitle()
{
    QFETCH(int, width);
    QStringList days;
    QList<double> values;
    for (int day = 1; day <= 17; ++day) {
        days << QString::number(day);
        // Values run from 67926847610.94 down to 67926831610.94: all have eleven digits and
        // differ, so each figure is a distinct text. They are nearly equal, so the columns end at
        // almost the same height and their figures compete for the same strip under the title.
        values << 67926848610.94 - day * 1000;
    }
    ucChartBar chart;
    const QSize size(width, 540);
    chart.resize(size);
    setChartReportsLook(chart);
    chart.AddAxisItems(days, false, 0, 1);
    chart.AddSerie(QStringLiteral("TOP"), Blue, values);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QVERIFY(testsupport::saveScreenshot(&chart, QStringLiteral("ucchartbar-eleven-digits-%1").arg(width)));
    const QList<QPair<QString, QRectF>> texts = drawnTexts(chart, size);
    QRectF title;
    QStringList drawn;
    for (const auto &text : texts) {
        drawn << text.first;
        // Matches part of the title, so it is found even when it carries the "(cut)" suffix.
        if (text.first.contains(QLatin1String("RAPORLARI")))
            title = text.second;
    }
    // Must come before the position checks: a null box has its bottom at 0, and no text inside the
    // chart would then count as over the title.
    QVERIFY2(!title.isNull(), qPrintable(drawn.join(QLatin1Char('|'))));
    QStringList wrong;
    const QRectF inside(QPointF(0, 0), QSizeF(size));
    // A second pass, because the title's box has to be known before any text is compared with it,
    // whatever order the chart draws them in.
    for (const auto &text : texts) {
        if (text.second == title)
            continue;
        // Being clipped and reaching past the chart's edge are reported alike. The edge is taken
        // exactly here, without the pixel of tolerance the long-names test allows.
        if (text.first.endsWith(QLatin1String("(cut)")) || !inside.contains(text.second))
            wrong << text.first + QStringLiteral(" cut");
        else if (text.second.top() < title.bottom())
            wrong << text.first + QStringLiteral(" over the title");
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    // The boxes go in as drawn, without the padding the two tests above add, so figures may stand
    // closer together here.
    const QStringList overlapping = testsupport::overlappingTexts(texts);
    QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping.join(QStringLiteral(", "))));
}

// Supplies main(), which creates the application the widgets need. The .moc include after it is
// required because a Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_ucchartbar)
#include "tst_ucchartbar.moc"
