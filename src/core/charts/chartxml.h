#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// Chart XML: the one way the system writes it, and the readers of the chart
// host. Every label, name and value goes through these helpers escaped, so a
// product named "Ali'nin" cannot break a chart.
namespace chartxml {

using Attributes = QList<std::pair<QString, QString>>;

// Safe inside single or double quotes and as element text; the characters
// XML cannot carry at all (control characters, U+FFFE, U+FFFF, lone
// surrogates) are left out.
QString escaped(const QString& text);
// <name a='v' b='w'>
QString startTag(const QString& name, const Attributes& attributes = {});
// <name a='v' b='w'/>
QString emptyTag(const QString& name, const Attributes& attributes = {});
// </name>
QString endTag(const QString& name);

// "a=1;b=2" into (a, 1), (b, 2); a value keeps any further "=".
Attributes attributeList(const QString& text);

// The chart host's XML from a table: each row is series name, its attribute
// list (as attributeList reads it) and then its values.
QString fromArray(const QList<QStringList>& rows, const QStringList& categoryLabels,
                  const QString& chartParams);

// What a call from the chart asks of its host, in the four lists the host
// reads: tag names (start and end), attribute names, values (attribute
// values and element texts, in document order) and name=value pairs.
struct ParsedXml {
    QStringList tagNames;
    QStringList attributeNames;
    QStringList values;
    QStringList pairs;
};
ParsedXml ParseXML(const QString& strXml);

// The call a chart element's link "J-function-parameter" makes to its host.
QString callRequest(const QString& link);
// ActionName and ActionParameter of a call request.
std::pair<QString, QString> drillDownOf(const ParsedXml& request);

}  // namespace chartxml
