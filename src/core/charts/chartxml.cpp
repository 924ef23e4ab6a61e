/*
 * Builds chart XML from tables and reads back the small call requests that chart links turn into.
 * The writers share tagBody, which sends attribute values through escaped, so callers pass raw
 * text. On the way back, callRequest wraps a link as an invoke element, ParseXML flattens that
 * into four lists, and drillDownOf picks the action and its parameter out of them. Nothing here
 * keeps state between calls.
 */
#include "core/charts/chartxml.h"

#include <QXmlStreamReader>

namespace chartxml {

namespace {

// Leaves the tag open so that the caller can close it with ">" or "/>". Only values are escaped;
// element and attribute names go in as they are and must already be valid XML names.
QString tagBody(const QString& name, const Attributes& attributes)
{
    QString tag = QLatin1Char('<') + name;
    for (const auto& [key, value] : attributes)
        tag += QLatin1Char(' ') + key + QLatin1String("='") + escaped(value) + QLatin1Char('\'');
    return tag;
}

// XML 1.0 carries tab, line feed, carriage return and the characters from
// U+0020 on, but no other control character, no lone surrogate and neither
// U+FFFE nor U+FFFF: one of them would make the whole document unreadable.
bool allowedInXml(char16_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
}

}  // namespace

QString escaped(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A complete surrogate pair is copied whole and the index moves past its second half. A
        // lone half falls through to the switch, where allowedInXml drops it.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result += c;
            result += text.at(++i);
            continue;
        }
        switch (c.unicode()) {
        case '&': result += QLatin1String("&amp;"); break;
        case '<': result += QLatin1String("&lt;"); break;
        case '>': result += QLatin1String("&gt;"); break;
        case '\'': result += QLatin1String("&apos;"); break;
        case '"': result += QLatin1String("&quot;"); break;
        // Line breaks and tabs go out as character references, because an XML reader turns the raw
        // characters into spaces inside an attribute value.
        case '\n': result += QLatin1String("&#10;"); break;
        case '\r': result += QLatin1String("&#13;"); break;
        case '\t': result += QLatin1String("&#9;"); break;
        default:
            if (allowedInXml(c.unicode()))
                result += c;
        }
    }
    return result;
}

QString startTag(const QString& name, const Attributes& attributes)
{
    return tagBody(name, attributes) + QLatin1Char('>');
}

QString emptyTag(const QString& name, const Attributes& attributes)
{
    return tagBody(name, attributes) + QLatin1String("/>");
}

QString endTag(const QString& name)
{
    return QLatin1String("</") + name + QLatin1Char('>');
}

Attributes attributeList(const QString& text)
{
    Attributes result;
    for (const QString& entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        // An entry without "=" or with nothing before it is dropped. Only the name is trimmed, a
        // repeated name is kept twice, and a value cannot hold ";" because the split comes first.
        if (equals > 0)
            result.append({entry.left(equals).trimmed(), entry.mid(equals + 1)});
    }
    return result;
}

QString fromArray(const QList<QStringList>& rows, const QStringList& categoryLabels,
                  const QString& chartParams)
{
    QString xml = startTag(QStringLiteral("chart"), attributeList(chartParams));
    xml += startTag(QStringLiteral("categories"));
    for (const QString& label : categoryLabels)
        xml += emptyTag(QStringLiteral("category"), {{QStringLiteral("label"), label}});
    xml += endTag(QStringLiteral("categories"));
    for (const QStringList& row : rows) {
        // value() yields an empty string for a missing column, so a short row still makes a
        // dataset. The row A, color=FF0000, 3, 5 becomes a dataset with seriesName A, that color
        // and two set elements.
        Attributes dataset{{QStringLiteral("seriesName"), row.value(0)}};
        dataset += attributeList(row.value(1));
        xml += startTag(QStringLiteral("dataset"), dataset);
        for (qsizetype j = 2; j < row.size(); ++j)
            xml += emptyTag(QStringLiteral("set"), {{QStringLiteral("value"), row.at(j)}});
        xml += endTag(QStringLiteral("dataset"));
    }
    return xml + endTag(QStringLiteral("chart"));
}

// Malformed input raises no error here: the reader reports its end at the first fault, and
// whatever was collected up to then is returned.
ParsedXml ParseXML(const QString& strXml)
{
    ParsedXml result;
    QXmlStreamReader reader(strXml);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // An element adds its name at the start and again at the end, also when it is written
            // as an empty tag.
            result.tagNames.append(reader.name().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                const QString name = attribute.qualifiedName().toString();
                const QString value = attribute.value().toString();
                result.attributeNames.append(name);
                result.values.append(value);
                result.pairs.append(name + QLatin1Char('=') + value);
            }
            break;
        case QXmlStreamReader::EndElement:
            result.tagNames.append(reader.name().toString());
            break;
        case QXmlStreamReader::Characters:
            // Whitespace between elements, such as indentation, must not count as a value, since
            // drillDownOf relies on the last one.
            if (!reader.isWhitespace())
                result.values.append(reader.text().toString());
            break;
        default:
            break;
        }
    }
    return result;
}

QString callRequest(const QString& link)
{
    // "J-" links call a function of the host: J-function-parameter.
    if (!link.startsWith(QLatin1String("J-"), Qt::CaseInsensitive))
        return {};
    // Only the first dash after the prefix separates: "J-show-12-3" calls show with the parameter
    // "12-3", and "J-show" calls it with an empty one. Any other link has already returned an
    // empty string, which the caller takes as no call.
    const QString call = link.mid(2);
    const qsizetype dash = call.indexOf(QLatin1Char('-'));
    const QString function = dash < 0 ? call : call.left(dash);
    const QString parameter = dash < 0 ? QString() : call.mid(dash + 1);
    return QLatin1String("<invoke name=\"") + escaped(function)
           + QLatin1String("\" returntype=\"xml\"><arguments><string>") + escaped(parameter)
           + QLatin1String("</string></arguments></invoke>");
}

std::pair<QString, QString> drillDownOf(const ParsedXml& request)
{
    QString actionName;
    // If several pairs contain "name=", the last one wins. The action is the text between the
    // first and second "=".
    for (const QString& pair : request.pairs) {
        if (pair.toLower().contains(QLatin1String("name=")))
            actionName = pair.section(QLatin1Char('='), 1, 1);
    }
    // The argument text follows the attributes in document order: for "J-show-12" the values are
    // show, xml and 12.
    const QString actionParameter = request.values.isEmpty() ? QString() : request.values.last();
    return {actionName, actionParameter};
}

}  // namespace chartxml
