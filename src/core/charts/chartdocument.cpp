/*
 * Reads chart XML in one pass into a ChartDocument, matching element and attribute names in any
 * letter case, and picks a chart kind from a movie's file name. Rows inside a dataset block go to
 * that block; rows outside one go to the first dataset and bring their own category labels.
 * Numbers pass through chartNumber, so an unreadable value stays distinct from zero.
 */
#include "core/charts/chartdocument.h"

#include <QXmlStreamReader>

namespace {

QString attributeOf(const QXmlStreamAttributes& attributes, QLatin1String name)
{
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (attribute.name().compare(name, Qt::CaseInsensitive) == 0)
            return attribute.value().toString();
    }
    return {};
}

// Appends to all three lists even when an attribute is absent, so one index means the same row in
// each.
void appendSet(ChartDataset& dataset, const QXmlStreamAttributes& attributes)
{
    dataset.values.append(chartNumber(attributeOf(attributes, QLatin1String("value"))));
    dataset.links.append(attributeOf(attributes, QLatin1String("link")));
    dataset.colors.append(attributeOf(attributes, QLatin1String("color")));
}

}  // namespace

QString ChartDocument::attribute(const QString& name, const QString& fallback) const
{
    // Keys were lowered on parsing, so the lookup lowers too. The fallback serves absent
    // attributes only; an empty one comes back empty.
    return attributes.value(name.toLower(), fallback);
}

bool ChartDocument::hasData() const
{
    for (const ChartDataset& dataset : datasets) {
        for (const auto& value : dataset.values) {
            // Tests presence, not size: a lone zero counts as data.
            if (value)
                return true;
        }
    }
    return false;
}

std::optional<double> chartNumber(const QString& text)
{
    QString plain = text.trimmed();
    // "1,5" becomes 1.5; "1.234,5" becomes "1.234.5" and is no number.
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<ChartDocument> parseChartDocument(const QString& xml)
{
    ChartDocument document;
    // Blank text is an empty document, not an error.
    if (xml.trimmed().isEmpty())
        return document;
    ChartDataset* dataset = nullptr;
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (reader.name().compare(QLatin1String("dataset"), Qt::CaseInsensitive) == 0)
                dataset = nullptr;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QStringView name = reader.name();
        const QXmlStreamAttributes attributes = reader.attributes();
        // Depth 1 is the root, whatever its name; its attributes are the chart's.
        if (depth == 1) {
            for (const QXmlStreamAttribute& attribute : attributes)
                document.attributes.insert(attribute.name().toString().toLower(),
                                           attribute.value().toString());
        } else if (name.compare(QLatin1String("category"), Qt::CaseInsensitive) == 0) {
            document.categories.append(attributeOf(attributes, QLatin1String("label")));
        } else if (name.compare(QLatin1String("dataset"), Qt::CaseInsensitive) == 0) {
            ChartDataset added;
            added.name = attributeOf(attributes, QLatin1String("seriesName"));
            added.color = attributeOf(attributes, QLatin1String("color"));
            document.datasets.append(added);
            // Points into the list, so it is taken after the append and renewed at each block, as
            // growth may move the elements.
            dataset = &document.datasets.last();
        } else if (name.compare(QLatin1String("set"), Qt::CaseInsensitive) == 0) {
            if (dataset) {
                appendSet(*dataset, attributes);
            } else {
                // A row straight under the chart: one dataset, labelled rows.
                if (document.datasets.isEmpty())
                    document.datasets.append(ChartDataset());
                appendSet(document.datasets.first(), attributes);
                document.categories.append(attributeOf(attributes, QLatin1String("label")));
            }
        }
    }
    // Malformed text also ends the loop, so the error is checked here and the half-read document
    // dropped.
    if (reader.hasError())
        return std::nullopt;
    return document;
}

ChartKind chartKindForMovie(const QString& moviePath)
{
    QString file = moviePath;
    // "Charts\A1.swf" is reduced to "a1.swf" and gives Column3D; an unlisted name gives None.
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    file = file.section(QLatin1Char('/'), -1).toLower();
    static const QHash<QString, ChartKind> kinds{
        {QStringLiteral("a1.swf"), ChartKind::Column3D},
        {QStringLiteral("a2.swf"), ChartKind::Line},
        {QStringLiteral("a3.swf"), ChartKind::Pie3D},
        {QStringLiteral("a4.swf"), ChartKind::Column2D},
        {QStringLiteral("a5.swf"), ChartKind::Doughnut},
    };
    return kinds.value(file, ChartKind::None);
}
