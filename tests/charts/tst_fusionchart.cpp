#include "core/charts/chartxml.h"
#include "core/charts/fusionchart.h"
#include "support/screensupport.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QPieSeries>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using chartxml::emptyTag;
using chartxml::endTag;
using chartxml::startTag;

namespace {

const QString DrillLink = QStringLiteral("J-Drill3-Some Paramerer");

// The chart XML of the staff performance report, built the system's way.
QString staffChartXml()
{
    QString xml = startTag(QStringLiteral("chart"),
                           {{QStringLiteral("showValues"), QStringLiteral("0")},
                            {QStringLiteral("caption"), QStringLiteral("EN ÇOK SATIŞ YAPAN PERSONEL")},
                            {QStringLiteral("subCaption"), QStringLiteral("Tüm zamanlar")},
                            {QStringLiteral("pieSliceDepth"), QStringLiteral("30")},
                            {QStringLiteral("showBorder"), QStringLiteral("1")},
                            {QStringLiteral("formatNumberScale"), QStringLiteral("0")},
                            {QStringLiteral("numberSuffix"), QStringLiteral(" TOPLAM SATIŞI")},
                            {QStringLiteral("animation"), QString()}});
    const QList<std::pair<QString, QString>> rows{{QStringLiteral("Ali'nin kasası"), QStringLiteral("4250,5")},
                                                  {QStringLiteral("AYŞE"), QStringLiteral("3100")},
                                                  {QStringLiteral("<Mehmet & Co>"), QStringLiteral("1875")},
                                                  {QStringLiteral("ZEYNEP"), QStringLiteral("940,25")}};
    for (const auto& [label, value] : rows)
        xml += emptyTag(QStringLiteral("set"), {{QStringLiteral("label"), label},
                                                {QStringLiteral("value"), value},
                                                {QStringLiteral("link"), DrillLink}});
    return xml + endTag(QStringLiteral("chart"));
}

}  // namespace

class tst_fusionchart : public QObject {
    Q_OBJECT

private slots:
    void eachMovieKind_data();
    void eachMovieKind();
    void multiSeriesFromArray();
    void dataBeforeTheMovieIsDropped();
    void messagesForNoDataAndBadXml();
    void clickingALinkedElementDrillsDown();
    void printsToAPrinter();
};

void tst_fusionchart::eachMovieKind_data()
{
    QTest::addColumn<QString>("movie");
    QTest::addColumn<ChartKind>("kind");
    QTest::newRow("fusionchart-a1-column3d") << "a1.swf" << ChartKind::Column3D;
    QTest::newRow("fusionchart-a2-line") << "a2.swf" << ChartKind::Line;
    QTest::newRow("fusionchart-a3-pie") << "a3.swf" << ChartKind::Pie3D;
    QTest::newRow("fusionchart-a4-column") << "a4.swf" << ChartKind::Column2D;
    QTest::newRow("fusionchart-a5-doughnut") << "a5.swf" << ChartKind::Doughnut;
}

void tst_fusionchart::eachMovieKind()
{
    QFETCH(QString, movie);
    FusionChart chart;
    chart.resize(640, 420);
    chart.show();
    chart.SetChartFile(QStringLiteral("/home/kasa/DALVEXPOS\\grafik\\") + movie);
    chart.SetDataXML(staffChartXml());
    QTEST(chart.kind(), "kind");
    QVERIFY(chart.chartView());
    QCOMPARE(chart.message(), QString());
    QVERIFY(testsupport::saveScreenshot(&chart, QString::fromLatin1(QTest::currentDataTag())));
}

void tst_fusionchart::multiSeriesFromArray()
{
    FusionChart chart;
    chart.resize(640, 420);
    chart.show();
    chart.SetChartFile(QStringLiteral("grafik/a4.swf"));
    chart.SetDataFromArray({{QStringLiteral("2023"), QStringLiteral("color=1F77B4"), "120", "90", "150"},
                            {QStringLiteral("Ali'nin 2024"), QStringLiteral("color=FF7F0E"), "130", "110", "95"}},
                           {QStringLiteral("OCAK"), QStringLiteral("ŞUBAT"), QStringLiteral("MART")},
                           QStringLiteral("caption=Aylık;yAxisName=Tutar;xAxisName=Aylar"));
    QVERIFY(chart.chartView());
    auto* bars = qobject_cast<QBarSeries*>(chart.chartView()->chart()->series().value(0));
    QVERIFY(bars);
    QCOMPARE(bars->count(), 2);
    QCOMPARE(bars->barSets().at(1)->label(), QStringLiteral("Ali'nin 2024"));
    if (testsupport::screenshotsWanted())
        QTest::qWait(1500);   // no animation attribute: the columns grow first
    QVERIFY(testsupport::saveScreenshot(&chart, QStringLiteral("fusionchart-a4-two-series")));
}

void tst_fusionchart::dataBeforeTheMovieIsDropped()
{
    FusionChart chart;
    chart.SetDataXML(staffChartXml());
    QVERIFY(!chart.chartView());
    chart.SetChartFile(QStringLiteral("a1.swf"));
    QVERIFY(!chart.chartView());
    QCOMPARE(chart.message(), QString());

    chart.SetChartFile(QStringLiteral("missing.swf"));
    chart.SetDataXML(staffChartXml());
    QVERIFY(!chart.chartView());
}

void tst_fusionchart::messagesForNoDataAndBadXml()
{
    FusionChart chart;
    chart.SetChartFile(QStringLiteral("a1.swf"));
    chart.SetDataXML(QStringLiteral("<chart caption='RAPOR' ></chart>"));
    QVERIFY(!chart.chartView());
    QVERIFY(!chart.message().isEmpty());

    chart.SetChartMessage_InvalidXMLText(QStringLiteral("Bozuk veri"));
    chart.SetDataXML(QStringLiteral("<chart><set label='Ali'nin' value='1'/></chart>"));
    QCOMPARE(chart.message(), QStringLiteral("Bozuk veri"));
}

void tst_fusionchart::clickingALinkedElementDrillsDown()
{
    FusionChart chart;
    chart.SetChartFile(QStringLiteral("a4.swf"));
    chart.SetDataXML(staffChartXml());
    QSignalSpy drills(&chart, &FusionChart::DrillDown);
    auto* bars = qobject_cast<QBarSeries*>(chart.chartView()->chart()->series().value(0));
    QVERIFY(bars);
    emit bars->barSets().first()->clicked(2);
    QCOMPARE(drills.size(), 1);
    QCOMPARE(drills.first(), (QVariantList{QStringLiteral("Drill3"), QStringLiteral("Some Paramerer")}));

    chart.SetChartFile(QStringLiteral("a3.swf"));
    chart.SetDataXML(staffChartXml());
    auto* pie = qobject_cast<QPieSeries*>(chart.chartView()->chart()->series().value(0));
    QVERIFY(pie);
    emit pie->slices().first()->clicked();
    QCOMPARE(drills.size(), 2);
}

void tst_fusionchart::printsToAPrinter()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.pdf"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);

    FusionChart chart;
    chart.resize(640, 420);
    chart.PrintChart(printer);   // no movie yet: nothing printed
    QVERIFY(!QFile::exists(file));

    chart.SetChartFile(QStringLiteral("a1.swf"));
    chart.SetDataXML(staffChartXml());
    chart.PrintChart(printer);
    QVERIFY(QFileInfo(file).size() > 1000);
}

QTEST_MAIN(tst_fusionchart)
#include "tst_fusionchart.moc"
