#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The content of the chart XML handed to the chart host: chart attributes,
// category labels and one or more datasets. Both forms are read: <set> rows
// straight under <chart> (one dataset, labels on the rows) and
// <categories> + <dataset> blocks.
struct ChartDataset {
    QString name;
    QString color;                         // RRGGBB, empty = the chart's own
    QList<std::optional<double>> values;   // empty or non-numeric = no value
    QStringList links;
    QStringList colors;
};

struct ChartDocument {
    QHash<QString, QString> attributes;    // names in lower case
    QStringList categories;
    QList<ChartDataset> datasets;

    QString attribute(const QString& name, const QString& fallback = {}) const;
    bool hasData() const;
};

// nullopt when the text is not well-formed XML.
std::optional<ChartDocument> parseChartDocument(const QString& xml);

// Chart values are written with a decimal comma or a decimal point.
std::optional<double> chartNumber(const QString& text);

// What each chart movie draws; chosen by the movie's file name.
enum class ChartKind { None, Column3D, Line, Pie3D, Column2D, Doughnut };
ChartKind chartKindForMovie(const QString& moviePath);
