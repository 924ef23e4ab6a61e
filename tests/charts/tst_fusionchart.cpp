#include "core/charts/chartxml.h"
#include "core/charts/fusionchart.h"
#include "platform/report/plaintext.h"
#include "platform/report/ui/previewwindow.h"
#include "platform/report/ui/rtfreportwindow.h"
#include "support/messagecatcher.h"
#include "support/paperprinter.h"
#include "support/screensupport.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPieSeries>
#include <QTextDocument>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using chartxml::emptyTag;
using chartxml::endTag;
using chartxml::startTag;

namespace {

const QString DrillLink = QStringLiteral("J-Drill3-Some Paramerer");

// The chart XML of the staff performance report, built the system's way.
QString staffChartXml()
{
    // The labels hold an apostrophe, angle brackets and an ampersand and two amounts have decimal
    // commas, so each chart drawn from this text also passes through the escaping and the number
    // parsing.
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

// A chart of the chart reports: one column per day or month, a sale on
// one of them, the others at 0; or that sale on every one.
QString periodChartXml(const QStringList &labels, const QString &value = QStringLiteral("1813"), bool everyOne = false)
{
    // Animation is set to 0 because the label tests read positions shortly after the window
    // appears, and growing columns could still move them.
    QString xml = startTag(QStringLiteral("chart"), {{QStringLiteral("caption"), QStringLiteral("SATIŞ RAPORLARI")},
                                                     {QStringLiteral("numberSuffix"), QStringLiteral(" TL")},
                                                     {QStringLiteral("animation"), QStringLiteral("0")}});
    // Index 14 is the fifteenth label, so in a month of days the sale falls on day 15. It takes at
    // least fifteen labels for the single sale to appear.
    for (int i = 0; i < labels.size(); ++i)
        xml += emptyTag(QStringLiteral("set"), {{QStringLiteral("label"), labels.at(i)},
                                                {QStringLiteral("value"), everyOne || i == 14 ? value : QStringLiteral("0")}});
    return xml + endTag(QStringLiteral("chart"));
}

// Where the texts of a chart's labels are drawn, in the scene, without the
// margin around each text.
QList<QPair<QString, QRectF>> labelTexts(QChartView* view)
{
    QList<QPair<QString, QRectF>> texts;
    // Goes through the items of the scene, child items included, so titles and axis labels are
    // found wherever they hang.
    for (const QGraphicsItem* item : view->scene()->items()) {
        const auto* label = dynamic_cast<const QGraphicsTextItem*>(item);
        // Texts that are hidden, blank or fully transparent are passed over: nobody sees them, but
        // they would count as lying over others.
        if (!label || !label->isVisible() || label->toPlainText().trimmed().isEmpty() || label->opacity() == 0)
            continue;
        // The bounding box of a text item includes the margin of its document. Left in, two labels
        // that only stand close together would be reported as overlapping.
        const qreal margin = label->document()->documentMargin();
        const QRectF text = label->boundingRect().adjusted(margin, margin, -margin, -margin);
        // Mapping comes last, as the margin is in the label's own coordinates. For a rotated label
        // the result is the upright box around it.
        texts.append({label->toPlainText(), label->mapRectToScene(text)});
    }
    return texts;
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
    void printsThroughTheProgramsPrinter();
    void rightClickOffersPrint_data();
    void rightClickOffersPrint();
    void dialogWithoutQueueNorDefaultSaysSo_data();
    void dialogWithoutQueueNorDefaultSaysSo();
    void labelsStayApartOnASmallDisplay_data();
    void labelsStayApartOnASmallDisplay();
    void longNamesStayInsideTheChart_data();
    void longNamesStayInsideTheChart();
    void amountsOfElevenDigitsReadWholeInTheChart();
};

void tst_fusionchart::eachMovieKind_data()
{
    QTest::addColumn<QString>("movie");
    QTest::addColumn<ChartKind>("kind");
    // The row names double as file names of the screenshots.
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
    // The folder mixes slashes and backslashes, so the kind must come from the file name alone.
    chart.SetChartFile(QStringLiteral("/home/kasa/DALVEXPOS\\grafik\\") + movie);
    chart.SetDataXML(staffChartXml());
    QTEST(chart.kind(), "kind");
    QVERIFY(chart.chartView());
    // A chart that was drawn shows no message; the message is for the cases in which no chart can
    // be built.
    QCOMPARE(chart.message(), QString());
    QVERIFY(testsupport::saveScreenshot(&chart, QString::fromLatin1(QTest::currentDataTag())));
}

void tst_fusionchart::multiSeriesFromArray()
{
    FusionChart chart;
    chart.resize(640, 420);
    chart.show();
    chart.SetChartFile(QStringLiteral("grafik/a4.swf"));
    // A row is the series name, its parameters, then one value for each of the three months.
    chart.SetDataFromArray({{QStringLiteral("2023"), QStringLiteral("color=1F77B4"), "120", "90", "150"},
                            {QStringLiteral("Ali'nin 2024"), QStringLiteral("color=FF7F0E"), "130", "110", "95"}},
                           {QStringLiteral("OCAK"), QStringLiteral("ŞUBAT"), QStringLiteral("MART")},
                           QStringLiteral("caption=Aylık;yAxisName=Tutar;xAxisName=Aylar"));
    QVERIFY(chart.chartView());
    // value(0) gives a null pointer on an empty list where at(0) would assert, so a missing series
    // ends in the failed check below and not in a crash.
    auto* bars = qobject_cast<QBarSeries*>(chart.chartView()->chart()->series().value(0));
    QVERIFY(bars);
    // Both rows become bar sets of one series, in the order given, which puts their columns side
    // by side in each month.
    QCOMPARE(bars->count(), 2);
    QCOMPARE(bars->barSets().at(1)->label(), QStringLiteral("Ali'nin 2024"));
    if (testsupport::screenshotsWanted())
        QTest::qWait(1500);   // no animation attribute: the columns grow first
    QVERIFY(testsupport::saveScreenshot(&chart, QStringLiteral("fusionchart-a4-two-series")));
}

// The widget does not keep early data for later: setting the movie afterwards draws nothing, and
// shows no message either. A caller has to send the data again after each SetChartFile().
void tst_fusionchart::dataBeforeTheMovieIsDropped()
{
    FusionChart chart;
    chart.SetDataXML(staffChartXml());
    QVERIFY(!chart.chartView());
    chart.SetChartFile(QStringLiteral("a1.swf"));
    QVERIFY(!chart.chartView());
    QCOMPARE(chart.message(), QString());

    // A name that stands for no chart kind behaves like no movie at all.
    chart.SetChartFile(QStringLiteral("missing.swf"));
    chart.SetDataXML(staffChartXml());
    QVERIFY(!chart.chartView());
}

void tst_fusionchart::messagesForNoDataAndBadXml()
{
    FusionChart chart;
    chart.SetChartFile(QStringLiteral("a1.swf"));
    // Valid XML without a single set tag: there is no chart, but a message says so. Its wording is
    // left open here.
    chart.SetDataXML(QStringLiteral("<chart caption='RAPOR' ></chart>"));
    QVERIFY(!chart.chartView());
    QVERIFY(!chart.message().isEmpty());

    // The text for bad XML can be replaced by the caller; it is set before the data, since the
    // message is chosen while the data is read.
    chart.SetChartMessage_InvalidXMLText(QStringLiteral("Bozuk veri"));
    chart.SetDataXML(QStringLiteral("<chart><set label='Ali'nin' value='1'/></chart>"));
    QCOMPARE(chart.message(), QStringLiteral("Bozuk veri"));
}

void tst_fusionchart::clickingALinkedElementDrillsDown()
{
    FusionChart chart;
    chart.SetChartFile(QStringLiteral("a4.swf"));
    chart.SetDataXML(staffChartXml());
    // The spy has to be connected before the first click and goes on counting across the change of
    // movie below.
    QSignalSpy drills(&chart, &FusionChart::DrillDown);
    auto* bars = qobject_cast<QBarSeries*>(chart.chartView()->chart()->series().value(0));
    QVERIFY(bars);
    // The signal of the bar set is emitted directly, so no mouse position has to be worked out.
    // Index 2 is the third staff row; the rows share one link, so the expected arguments do not
    // depend on it.
    emit bars->barSets().first()->clicked(2);
    QCOMPARE(drills.size(), 1);
    QCOMPARE(drills.first(), (QVariantList{QStringLiteral("Drill3"), QStringLiteral("Some Paramerer")}));

    // The same widget changes from columns to a pie. The data is handed over again, and the slices
    // must be connected to the drill-down just as the columns were.
    chart.SetChartFile(QStringLiteral("a3.swf"));
    chart.SetDataXML(staffChartXml());
    auto* pie = qobject_cast<QPieSeries*>(chart.chartView()->chart()->series().value(0));
    QVERIFY(pie);
    emit pie->slices().first()->clicked();
    QCOMPARE(drills.size(), 2);
}

// The chart prints as every report does: the print dialog titled with the
// chart's caption offers the receipt printer first, one page carries the
// chart; a refusing printer or a print server away is said in Turkish.
void tst_fusionchart::printsThroughTheProgramsPrinter()
{
    testsupport::InstalledPaperPrinter paper;
    testsupport::MessageCatcher messages;
    FusionChart chart;
    chart.resize(640, 420);
    chart.PrintChart();   // no movie yet: nothing printed, nothing asked
    QVERIFY(paper->dialogs.isEmpty());

    chart.SetChartFile(QStringLiteral("a1.swf"));
    chart.SetDataXML(staffChartXml());
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.PrintChart();
    QCOMPARE(paper->dialogs.size(), 1);
    QCOMPARE(paper->dialogs[0].title, QStringLiteral("EN ÇOK SATIŞ YAPAN PERSONEL"));
    QCOMPARE(paper->dialogs[0].offered, report::kReceiptQueue);
    QCOMPARE(paper->printersUsed(), QStringList{report::kReceiptQueue});
    QCOMPARE(paper->jobs[0].pages, 1);
    QVERIFY(messages.messages.isEmpty());
    // The recorded job is checked for its page count only, so the same report is built here once
    // more to look at what lies on the page.
    const report::PreparedReport printed = report::pictureReport(chart.picture());
    const report::Element &picture = printed.pages[0].elements.value(0);
    QCOMPARE(picture.kind, report::Element::Kind::Picture);
    // The picture has three times the pixels of the widget in each direction, 1920 x 1260 for 640
    // x 420, which keeps it sharp on paper.
    QCOMPARE(picture.picture.size(), chart.size() * 3);
    QVERIFY(QRectF(QPointF(0, 0), printed.pages[0].size).contains(picture.rect));

    // The dialog still offers the printer, but the job is refused, so a message appears and no job
    // is added.
    paper->refusing = QStringList{report::kReceiptQueue};
    chart.PrintChart();
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].title, QStringLiteral("EN ÇOK SATIŞ YAPAN PERSONEL"));
    QCOMPARE(messages.lastText(), report::notPrinted(QStringLiteral("EN ÇOK SATIŞ YAPAN PERSONEL"),
                                                     report::why::refused(report::kReceiptQueue,
                                                                          QStringLiteral("yazıcı iş kabul etmiyor"))));
    // The printer is still set to refuse; a server that cannot be reached is reported in place of
    // the refusal.
    paper->serverDown = true;
    chart.PrintChart();
    QCOMPARE(messages.lastText(),
             report::notPrinted(QStringLiteral("EN ÇOK SATIŞ YAPAN PERSONEL"), report::why::serverUnreachable()));
    paper->serverDown = false;
    paper->dialogAnswer = std::optional<QString>();   // cancelled: nothing said
    chart.PrintChart();
    // Two messages, from the refusal and from the missing server, and one job, from the first
    // print. The cancelled dialog adds neither, although the printer would still refuse.
    QCOMPARE(messages.messages.size(), 2);
    QCOMPARE(paper->jobs.size(), 1);
}

// Columns and pie are built from different series, and the menu must open over both.
void tst_fusionchart::rightClickOffersPrint_data()
{
    QTest::addColumn<QString>("movie");
    QTest::newRow("columns") << "a1.swf";
    QTest::newRow("pie") << "a3.swf";
}

// A right click on the drawn chart, as the mouse gives it, opens the
// chart's own menu; its "YAZDIR" prints the chart.
void tst_fusionchart::rightClickOffersPrint()
{
    QFETCH(QString, movie);
    testsupport::InstalledPaperPrinter paper;
    FusionChart chart;
    chart.resize(640, 420);
    chart.SetChartFile(movie);
    chart.SetDataXML(staffChartXml());
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // A graphics view gets its mouse events through its viewport, so the click goes there and not
    // to the widget around it. The menu must hold this one entry and nothing else.
    QCOMPARE(testsupport::rightClickMenu(chart.chartView()->viewport(), QStringLiteral("YAZDIR")),
             QStringList{QStringLiteral("YAZDIR")});
    // The print may come only after the menu has closed, so the check is repeated until it holds
    // or the time runs out.
    QTRY_COMPARE(paper->printersUsed(), QStringList{report::kReceiptQueue});
}

void tst_fusionchart::dialogWithoutQueueNorDefaultSaysSo_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("chart YAZDIR") << "chart";
    QTest::newRow("report preview YAZDIR") << "preview";
    QTest::newRow("rich-text list YAZDIR") << "rtf";
}

// Every print through the print dialog: with no printer "fis" and no
// default the dialog does not open on whichever printer comes first; the
// print says what the sale's receipt says. With a default it offers that.
void tst_fusionchart::dialogWithoutQueueNorDefaultSaysSo()
{
    QFETCH(QString, road);
    testsupport::InstalledPaperPrinter paper;
    // Neither of these is the receipt printer, and no default is set until further down.
    paper->queues = {QStringLiteral("ofis"), report::kLabelQueue};
    testsupport::MessageCatcher messages;
    FusionChart chart;
    // All three windows are built for each data row, but only the one named by the row is printed.
    report::ui::PreviewWindow preview(QStringLiteral("onizleme"), QStringLiteral("SATIŞ RAPORU"),
                                      report::plainTextReport(QStringLiteral("ELMA")));
    report::ui::RtfReportWindow list(QStringLiteral("MÜŞTERİ BORÇ LİSTESİ"), QStringLiteral("kapat"),
                                     QStringLiteral("KAPAT"));
    QString what;
    // Kept as a function so that the same print can run twice, first without and then with a
    // default printer.
    std::function<void()> print;
    if (road == "chart") {
        chart.resize(640, 420);
        chart.SetChartFile(QStringLiteral("a1.swf"));
        chart.SetDataXML(staffChartXml());
        what = QStringLiteral("EN ÇOK SATIŞ YAPAN PERSONEL");
        print = [&] { chart.PrintChart(); };
    } else if (road == "preview") {
        what = QStringLiteral("SATIŞ RAPORU");
        print = [&] { preview.print(); };
    } else {
        // The second argument loads the text of the list; this one hands the text back unchanged,
        // so nothing but the list itself can cause a problem.
        list.build(QStringLiteral("musteri.rtf"), [](const QString& text, QString*) { return std::optional(text); });
        QVERIFY2(list.problem().isEmpty(), qPrintable(list.problem()));
        what = QStringLiteral("MÜŞTERİ BORÇ LİSTESİ");
        print = [&] { list.print(); };
    }
    print();
    // Neither a dialog nor a job: the print stops before the user could pick the wrong printer,
    // and says why once.
    QVERIFY(paper->dialogs.isEmpty());
    QVERIFY(paper->jobs.isEmpty());
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.lastText(), report::notPrinted(what, QStringLiteral("\"fis\" adında bir yazıcı yok, varsayılan "
                                                                          "yazıcı da tanımlı değil.")));

    paper->defaultPrinter = QStringLiteral("ofis");
    print();
    QCOMPARE(paper->dialogs.size(), 1);
    QCOMPARE(paper->dialogs[0].offered, QStringLiteral("ofis"));
    QCOMPARE(paper->printersUsed(), QStringList{QStringLiteral("ofis")});
    // Still the message of the first print; the second one went through without a word.
    QCOMPARE(messages.messages.size(), 1);
}

void tst_fusionchart::labelsStayApartOnASmallDisplay_data()
{
    QTest::addColumn<QString>("movie");
    QTest::addColumn<QStringList>("labels");
    QStringList days;
    // Days are many short labels, months are fewer but long ones, so the two lists crowd the axis
    // in different ways.
    for (int day = 1; day <= 31; ++day)
        days << QString::number(day);
    const QStringList months{QStringLiteral("OCAK"),  QStringLiteral("ŞUBAT"),   QStringLiteral("MART"),
                             QStringLiteral("NİSAN"), QStringLiteral("MAYIS"),   QStringLiteral("HAZİRAN"),
                             QStringLiteral("TEMMUZ"), QStringLiteral("AĞUSTOS"), QStringLiteral("EYLÜL"),
                             QStringLiteral("EKİM"),  QStringLiteral("KASIM"),   QStringLiteral("ARALIK")};
    QTest::newRow("days, columns") << "a4.swf" << days;
    QTest::newRow("days, 3D columns") << "a1.swf" << days;
    QTest::newRow("months, columns") << "a4.swf" << months;
    QTest::newRow("days, line") << "a2.swf" << days;
}

// On the chart screen at 1024 × 768 the chart is about 600 pixels wide: no
// label of a day or month, nor of a value, lies over another.
void tst_fusionchart::labelsStayApartOnASmallDisplay()
{
    QFETCH(QString, movie);
    QFETCH(QStringList, labels);
    FusionChart chart;
    chart.resize(600, 590);
    chart.show();
    chart.SetChartFile(movie);
    chart.SetDataXML(periodChartXml(labels));
    QVERIFY(chart.chartView());
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // Exposure only says that the window is on screen. The short wait lets pending events run, so
    // that the labels have their final places when they are read.
    QTest::qWait(50);
    const QList<QPair<QString, QRectF>> texts = labelTexts(chart.chartView());
    const QStringList overlapping = testsupport::overlappingTexts(texts);
    QVERIFY2(overlapping.isEmpty(), qPrintable(overlapping.join(QStringLiteral(", "))));
    // None cut short to "…" either.
    QStringList cut;
    // Both spellings of a cut text are looked for, three dots and the single character. Without
    // this check, labels shortened to nothing but dots would pass as standing apart.
    for (const auto& text : texts) {
        if (text.first.endsWith(QStringLiteral("...")) || text.first.endsWith(QChar(0x2026)))
            cut << text.first;
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    QVERIFY(testsupport::saveScreenshot(&chart, QStringLiteral("labels-") + QString::fromLatin1(QTest::currentDataTag())));
}

void tst_fusionchart::longNamesStayInsideTheChart_data()
{
    QTest::addColumn<QSize>("size");
    // The staff chart on the chart screen at 1024 × 768 and 1366 × 768.
    QTest::newRow("small display") << QSize(490, 700);
    QTest::newRow("wide display") << QSize(800, 700);
}

// The best sellers by name, each name of 50 characters: every name ends with
// "…" inside the chart, and the columns keep a third of its height.
void tst_fusionchart::longNamesStayInsideTheChart()
{
    QFETCH(QSize, size);
    QStringList names;
    for (int name = 0; name < 3; ++name)
        names << QString(QStringLiteral("W")).repeated(49) + QString::number(name);
    FusionChart chart;
    chart.resize(size);
    chart.show();
    chart.SetChartFile(QStringLiteral("a4.swf"));
    chart.SetDataXML(periodChartXml(names));
    QVERIFY(chart.chartView());
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QTest::qWait(50);
    // Taken before the checks, so a picture is there to look at when one of them fails. The width
    // in the name keeps the two sizes apart.
    QVERIFY(testsupport::saveScreenshot(&chart, QStringLiteral("long-names-%1").arg(size.width())));
    const QRectF inside = chart.chartView()->scene()->sceneRect();
    QStringList wrong;
    for (const auto& text : labelTexts(chart.chartView())) {
        // A name found in full was not shortened. The offending texts are collected first, so that
        // a failure lists them together.
        if (names.contains(text.first))
            wrong << text.first + QStringLiteral(" whole");
        else if (!inside.contains(text.second))
            wrong << text.first + QStringLiteral(" past the chart");
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    // The height is a whole number, so 700 / 3 gives 233: long names under the axis may not press
    // the columns below that.
    QVERIFY(chart.chartView()->chart()->plotArea().height() >= size.height() / 3);
}

// A month of days each of eleven digits, as the monthly analysis shows a
// busy shop: every figure on the chart reads as an amount, whole, within it.
void tst_fusionchart::amountsOfElevenDigitsReadWholeInTheChart()
{
    QStringList days;
    for (int day = 1; day <= 31; ++day)
        days << QString::number(day);
    FusionChart chart;
    chart.resize(1000, 560);
    chart.show();
    chart.SetChartFile(QStringLiteral("a4.swf"));
    // The last argument puts the amount on each of the 31 days, the most crowded case: as many
    // long figures as there are columns.
    chart.SetDataXML(periodChartXml(days, QStringLiteral("67926848610,94"), true));
    QVERIFY(chart.chartView());
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QTest::qWait(50);
    QVERIFY(testsupport::saveScreenshot(&chart, QStringLiteral("eleven-digits")));
    const QRectF inside = chart.chartView()->scene()->sceneRect();
    QStringList wrong;
    for (const auto& text : labelTexts(chart.chartView())) {
        // An e together with a plus sign marks a number such as 6.79e+10, the form a double may
        // take when it is written out with too few digits.
        if (text.first.contains(QLatin1Char('e'), Qt::CaseInsensitive) && text.first.contains(QLatin1Char('+')))
            wrong << text.first + QStringLiteral(" in powers of ten");
        else if (!inside.contains(text.second))
            wrong << text.first + QStringLiteral(" past the chart");
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
}

// This test shows widgets and needs an application object and an event loop, which this macro
// provides; the tests of pure text and arithmetic do without.
QTEST_MAIN(tst_fusionchart)
#include "tst_fusionchart.moc"
