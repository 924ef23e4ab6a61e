#pragma once

#include "core/charts/chartdocument.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QChartView;
class QLabel;
class QStackedLayout;

// The chart host: takes a chart movie's name and the chart XML, and draws the
// chart natively, the movie's name choosing the kind ("a1.swf" ... "a5.swf").
class FusionChart : public QWidget {
    Q_OBJECT

public:
    explicit FusionChart(QWidget* parent = nullptr);

    // Starts afresh with the movie's kind: earlier data and texts are dropped.
    void SetChartFile(const QString& sFile);
    void SetDataXML(const QString& sXml);
    // Rows: series name, its attribute list ("color=FF0000"), then its values.
    // Parameters: chart attributes separated by ";".
    void SetDataFromArray(const QList<QStringList>& ArrayData, const QStringList& ArrayCategoryName,
                          const QString& sChartParams);
    void SetChartMessage_ChartNoDataText(const QString& text);
    void SetChartMessage_InvalidXMLText(const QString& text);

    // Prints the chart as it stands on the printer chosen in the print
    // dialog, titled with the chart's caption, as every report prints;
    // without a chart it does nothing.
    void PrintChart();
    // The chart as it stands, sharper than on screen.
    QImage picture();
    QString printTitle() const;

    ChartKind kind() const { return m_kind; }
    QChartView* chartView() const { return m_view; }
    QString message() const;

signals:
    void DrillDown(const QString& ActionName, const QString& ActionParameter);

private:
    void render();
    void showMessage(const QString& text);
    void FlashCall(const QString& request);

    ChartKind m_kind = ChartKind::None;
    QString m_xml;
    QString m_caption;
    QString m_noDataText;
    QString m_invalidXmlText;
    QStackedLayout* m_layout;
    QLabel* m_message;
    QChartView* m_view = nullptr;
};
