#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QLocale>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// Data and look of the bar chart control, apart from its drawing.

// The look of the chart; colours are OLE colours (see olecolor.h).
struct ChartBarLook {
    QString Title;
    quint32 BackColor = 0xFFFFFF;
    int BackColorOpacity = 100;
    quint32 ForeColor = 0;
    quint32 LinesColor = 0xF4F4F4;
    int FillOpacity = 50;
    bool Border = false;
    int LinesWidth = 1;
    bool VerticalLines = false;
    bool FillGradient = false;
    bool LabelsVisible = false;
    bool HorizontalLines = true;
    int ChartStyle = 0;        // 0 side by side, 1 stacked, 2 stacked to 100 %
    int ChartOrientation = 0;  // 0 vertical bars, else horizontal
    int LegendAlign = 2;       // 0 left, 1 top, 2 right, 3 bottom
    bool LegendVisible = true;
    bool AxisXVisible = true;
    bool AxisYVisible = true;
    QFont TitleFont;
    quint32 TitleForeColor = 0;
    float AxisMax = 0;
    float AxisMin = 0;
    int LabelsPositions = 1;   // 0 top/left, 1 middle, 2 bottom/right, 3 outside
    QString LabelsFormats = QStringLiteral("{V}");
    int BorderRound = 0;
    quint32 Bordercolor = 0xF4F4F4;
};

struct ChartAxisItems {
    QStringList labels;
    bool WordWrap = false;
    float AxisAngle = 0;   // degrees, clockwise
    int AxisAlign = 0;     // 0 near, 1 centre, 2 far
};

struct ChartSerie {
    QString name;
    quint32 color = 0;
    QList<double> values;
    QList<quint32> customColors;  // empty, or one per value

    // Written by every paint, read by the hover hit test.
    QList<QRect> barBoxes;
    QSize legendItem;
    QRect legendBox;

    quint32 barColor(int position) const;
};

namespace chartbar {

// The whole pattern with "{V}" as the value and "{LF}" as a line feed.
QString valueText(const QString& pattern, double value, const QLocale& locale = QLocale());
// The number alone, shortest form, thousands grouped ("1.250,5").
QString numberText(double value, const QLocale& locale = QLocale());

double maxValue(const QList<ChartSerie>& series, int chartStyle);
double minValue(const QList<ChartSerie>& series, int chartStyle);
double sumOfMagnitudes(const QList<ChartSerie>& series, int position);

// Values of one of the ten animation steps from old to new, rounded half to even.
QList<double> animationStep(const QList<double>& oldValues, const QList<double>& newValues, int step);
constexpr int AnimationSteps = 10;

// A category label (a product's, a person's name) as a chart shows it: at
// most a third of the chart's `extent` across its axis, a longer one ending
// with "…", so that the plot keeps its room whatever the names.
QString categoryLabel(const QString& label, const QFontMetricsF& metrics, double extent);

// Edges count as inside.
bool boxContains(const QRect& box, const QPoint& point);

}  // namespace chartbar
