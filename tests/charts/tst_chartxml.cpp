/*
 * Checks the way of chart data as text: the tag builders and fromArray() write chart XML, and
 * parseChartDocument() reads it back into attributes, categories and datasets. Several tests run
 * both halves in a row, so a name must come out as it went in. A second group follows a click:
 * callRequest() turns a link into an XML call, ParseXML() takes that apart into lists, and
 * drillDownOf() picks the action name and its parameter from them. The last test maps movie file
 * names to chart kinds.
 */
#include "core/charts/chartdocument.h"
#include "core/charts/chartxml.h"

#include <QtTest>

using chartxml::emptyTag;
using chartxml::endTag;
using chartxml::startTag;

class tst_chartxml : public QObject {
    Q_OBJECT

private slots:
    void namesWithQuotesAndMarkupSurviveTheRoundTrip();
    void charactersXmlForbidsAreLeftOut();
    void readsReportRowsWithDecimalCommasAndEmptyValues();
    void fromArrayBuildsCategoriesAndDatasets();
    void fromArraySplitsParametersAtSemicolons();
    void malformedTextIsRejectedAndEmptyTextHasNoData();
    void parseXmlListsTagsAttributesValuesAndPairs();
    void linksCallTheHost_data();
    void linksCallTheHost();
    void otherLinksCallNothing();
    void movieNameChoosesTheKind_data();
    void movieNameChoosesTheKind();
};

void tst_chartxml::namesWithQuotesAndMarkupSurviveTheRoundTrip()
{
    // Holds both kinds of quote, angle brackets and an ampersand. Attribute values are written
    // between single quotes, so a raw apostrophe would end the value early.
    const QString name = QStringLiteral("Ali'nin \"Büfe\" <1> & Co");
    QCOMPARE(startTag(QStringLiteral("chart"), {{QStringLiteral("caption"), QStringLiteral("Ali'nin & Co")}}),
             QStringLiteral("<chart caption='Ali&apos;nin &amp; Co'>"));

    const QString xml = startTag(QStringLiteral("chart"), {{QStringLiteral("caption"), name}})
                        + emptyTag(QStringLiteral("set"), {{QStringLiteral("label"), name},
                                                           {QStringLiteral("value"), QStringLiteral("5")}})
                        + endTag(QStringLiteral("chart"));
    const auto document = parseChartDocument(xml);
    QVERIFY(document);
    QCOMPARE(document->attribute(QStringLiteral("caption")), name);
    // With no categories or dataset tags, the set tags directly under the chart form one dataset
    // and their labels become the categories.
    QCOMPARE(document->categories, QStringList{name});
    QCOMPARE(document->datasets.first().values.first(), std::optional<double>(5));
}

// A product name with a control character or a non-character cannot empty
// the whole chart: those characters are left out, the rest stays.
void tst_chartxml::charactersXmlForbidsAreLeftOut()
{
    // Two control characters, a non-character and half a surrogate pair must go. The emoji at the
    // end is a whole pair and must stay, so a filter that drops surrogates one by one would fail
    // here.
    const QString name = QStringLiteral("ÇAY") + QChar(0x0001) + QStringLiteral("SİMİT") + QChar(0x000B) + QChar(0xFFFE)
                         + QChar(0xD800) + QStringLiteral("AYRAN ") + QString::fromUcs4(U"\U0001F600");
    const QString xml = startTag(QStringLiteral("chart"), {{QStringLiteral("caption"), name}})
                        + emptyTag(QStringLiteral("set"), {{QStringLiteral("label"), name},
                                                           {QStringLiteral("value"), QStringLiteral("7")}})
                        + endTag(QStringLiteral("chart"));
    const auto document = parseChartDocument(xml);
    QVERIFY(document);
    const QString kept = QStringLiteral("ÇAYSİMİTAYRAN ") + QString::fromUcs4(U"\U0001F600");
    QCOMPARE(document->attribute(QStringLiteral("caption")), kept);
    QCOMPARE(document->categories, QStringList{kept});
    QCOMPARE(document->datasets.first().values.first(), std::optional<double>(7));
}

void tst_chartxml::readsReportRowsWithDecimalCommasAndEmptyValues()
{
    const QString link = QStringLiteral("J-Drill3-Some Paramerer");
    QString xml = startTag(QStringLiteral("chart"), {{QStringLiteral("showValues"), QStringLiteral("0")},
                                                    {QStringLiteral("numberSuffix"), QStringLiteral(" TL.")}});
    const QStringList labels{QStringLiteral("OCAK"), QStringLiteral("ŞUBAT"), QStringLiteral("MART")};
    // The three forms a value may take: a whole number, one with a decimal comma, and none at all.
    const QStringList values{QStringLiteral("1250"), QStringLiteral("12,5"), QString()};
    for (int i = 0; i < labels.size(); ++i)
        xml += emptyTag(QStringLiteral("set"), {{QStringLiteral("label"), labels[i]},
                                                {QStringLiteral("value"), values[i]},
                                                {QStringLiteral("link"), link}});
    xml += endTag(QStringLiteral("chart"));

    const auto document = parseChartDocument(xml);
    QVERIFY(document);
    // The attribute was written as numberSuffix and is asked for in capitals, so the lookup must
    // ignore case. The leading blank of the value must survive too, as it parts the number from
    // the unit.
    QCOMPARE(document->attribute(QStringLiteral("NUMBERSUFFIX")), QStringLiteral(" TL."));
    QCOMPARE(document->categories, labels);
    QCOMPARE(document->datasets.size(), 1);
    const ChartDataset& dataset = document->datasets.first();
    // An empty value stays in the list as nullopt, not as 0, so that values, links and categories
    // keep the same index.
    QCOMPARE(dataset.values, (QList<std::optional<double>>{1250.0, 12.5, std::nullopt}));
    QCOMPARE(dataset.links, QStringList(3, link));
    QVERIFY(document->hasData());
}

void tst_chartxml::fromArrayBuildsCategoriesAndDatasets()
{
    // A row is the series name, its parameters, then one value per category. The text is compared
    // whole, so the order of tags and attributes counts as well.
    const QString xml = chartxml::fromArray(
        {{QStringLiteral("S"), QStringLiteral("color=FF0000"), QStringLiteral("1"), QStringLiteral("2")}},
        {QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("caption=X"));
    QCOMPARE(xml, QStringLiteral("<chart caption='X'><categories><category label='A'/><category label='B'/>"
                                 "</categories><dataset seriesName='S' color='FF0000'><set value='1'/>"
                                 "<set value='2'/></dataset></chart>"));

    const auto document = parseChartDocument(xml);
    QVERIFY(document);
    QCOMPARE(document->categories, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(document->datasets.size(), 1);
    QCOMPARE(document->datasets.first().name, QStringLiteral("S"));
    QCOMPARE(document->datasets.first().color, QStringLiteral("FF0000"));
    QCOMPARE(document->datasets.first().values, (QList<std::optional<double>>{1.0, 2.0}));
}

void tst_chartxml::fromArraySplitsParametersAtSemicolons()
{
    // The series has an empty parameter text, which must add no attribute that breaks the XML. The
    // apostrophes show that fromArray() escapes names just as the tag builders do.
    const QString xml = chartxml::fromArray({{QStringLiteral("Ali'nin"), QString(), QStringLiteral("3")}},
                                            {QStringLiteral("Ali'nin")},
                                            QStringLiteral("showValues=0;yAxisName=Tutar;caption=a=b"));
    const auto document = parseChartDocument(xml);
    QVERIFY(document);
    QCOMPARE(document->attribute(QStringLiteral("showValues")), QStringLiteral("0"));
    QCOMPARE(document->attribute(QStringLiteral("yAxisName")), QStringLiteral("Tutar"));
    // Only the first equals sign parts name from value, so caption=a=b gives the value a=b.
    QCOMPARE(document->attribute(QStringLiteral("caption")), QStringLiteral("a=b"));
    QCOMPARE(document->datasets.first().name, QStringLiteral("Ali'nin"));
    QCOMPARE(document->categories.first(), QStringLiteral("Ali'nin"));
}

void tst_chartxml::malformedTextIsRejectedAndEmptyTextHasNoData()
{
    // A quote left raw in a label, as unescaped report text would have it.
    QVERIFY(!parseChartDocument(QStringLiteral("<chart><set label='Ali'nin' value='1'/></chart>")));
    // Here the blank between two attributes is missing, which XML does not allow either.
    QVERIFY(!parseChartDocument(QStringLiteral("<chart><set label='A'value='1'/></chart>")));

    // An empty text is a document without data and not an error; the caller can thus tell having
    // nothing to show from bad XML. The same holds for a chart that has a caption but no set tags.
    const auto empty = parseChartDocument(QString());
    QVERIFY(empty);
    QVERIFY(!empty->hasData());
    const auto noRows = parseChartDocument(QStringLiteral("<chart caption='RAPOR' ></chart>"));
    QVERIFY(noRows);
    QVERIFY(!noRows->hasData());
}

void tst_chartxml::parseXmlListsTagsAttributesValuesAndPairs()
{
    const chartxml::ParsedXml parsed = chartxml::ParseXML(QStringLiteral(
        "<invoke name=\"Drill3\" returntype=\"xml\"><arguments><string>ab cd</string></arguments></invoke>"));
    // A tag is listed when it opens and again when it closes, so the names read inwards to string
    // and then outwards again.
    QCOMPARE(parsed.tagNames, (QStringList{"invoke", "arguments", "string", "string", "arguments", "invoke"}));
    QCOMPARE(parsed.attributeNames, (QStringList{"name", "returntype"}));
    // Attribute values and the text between tags share this list in the order they appear; the
    // pairs below hold attributes only.
    QCOMPARE(parsed.values, (QStringList{"Drill3", "xml", "ab cd"}));
    QCOMPARE(parsed.pairs, (QStringList{"name=Drill3", "returntype=xml"}));
    QCOMPARE(chartxml::drillDownOf(parsed), std::make_pair(QStringLiteral("Drill3"), QStringLiteral("ab cd")));

    // A call without name and argument gives two empty texts, which a caller can test for.
    const chartxml::ParsedXml nothing = chartxml::ParseXML(QStringLiteral("<invoke/>"));
    QCOMPARE(chartxml::drillDownOf(nothing), std::make_pair(QString(), QString()));
}

void tst_chartxml::linksCallTheHost_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<QString>("actionParameter");

    QTest::newRow("report link") << "J-Drill3-Some Paramerer" << "Drill3" << "Some Paramerer";
    // The link is split at its first two dashes only: the letter, the action, and the rest as
    // parameter, with later dashes kept. The small j counts as well as the capital, and quotes and
    // brackets must survive the XML in between.
    QTest::newRow("parameter with dashes and quotes") << "j-Show-Ali'nin <a-b>" << "Show" << "Ali'nin <a-b>";
}

void tst_chartxml::linksCallTheHost()
{
    QFETCH(QString, link);
    // The whole way of a click in one line: link to XML call, call to lists, lists to name and
    // parameter.
    const auto [actionName, actionParameter] =
        chartxml::drillDownOf(chartxml::ParseXML(chartxml::callRequest(link)));
    QTEST(actionName, "actionName");
    QTEST(actionParameter, "actionParameter");
}

void tst_chartxml::otherLinksCallNothing()
{
    // A link that is not of the J- form gives no request, and neither does an empty one.
    QVERIFY(chartxml::callRequest(QStringLiteral("http://example.com/x")).isEmpty());
    QVERIFY(chartxml::callRequest(QString()).isEmpty());
}

void tst_chartxml::movieNameChoosesTheKind_data()
{
    QTest::addColumn<QString>("movie");
    QTest::addColumn<ChartKind>("kind");

    // Only the part after the last slash or backslash decides. Folders come with either sign, even
    // mixed in one path, so splitting at the slash alone would not find a1.swf here.
    QTest::newRow("Sütun 3D") << "/home/kasa/DALVEXPOS\\grafik\\a1.swf" << ChartKind::Column3D;
    QTest::newRow("Çizgi Grafik") << "/home/kasa/DALVEXPOS/grafik/a2.swf" << ChartKind::Line;
    // Upper case in the file name makes no difference.
    QTest::newRow("Pasta Grafik") << "C:\\DALVEXPOS\\grafik\\A3.SWF" << ChartKind::Pie3D;
    QTest::newRow("Sütun Klasik") << "a4.swf" << ChartKind::Column2D;
    QTest::newRow("Daire Grafik") << "grafik/a5.swf" << ChartKind::Doughnut;
    // A movie without a kind and a path without a file name both give None, not a default chart.
    QTest::newRow("unknown movie") << "grafik/a6.swf" << ChartKind::None;
    QTest::newRow("folder only") << "grafik/" << ChartKind::None;
}

void tst_chartxml::movieNameChoosesTheKind()
{
    QFETCH(QString, movie);
    QTEST(chartKindForMovie(movie), "kind");
}

QTEST_APPLESS_MAIN(tst_chartxml)
#include "tst_chartxml.moc"
