#pragma once

#include "core/charts/chartbarmodel.h"
#include "core/charts/chartscale.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPainter>

// Draws one paint of the bar chart control, vertical or horizontal, and
// writes back the bar and legend boxes that its hover test reads.
class ChartBarPainter {
public:
    struct Hover {
        int serie = -1;
        int bar = -1;   // -1 with a serie: its legend entry is hovered
    };

    ChartBarPainter(QPainter& painter, const QSize& size, double dpi, const QFont& labelFont,
                    const ChartBarLook& look, const ChartAxisItems& axis, QList<ChartSerie>& series,
                    Hover hover);

    void paint();

private:
    struct Layout;

    QStringList shownCategoryLabels() const;
    void measureCategories(Layout& l) const;
    bool fitCategories(Layout& l) const;
    void reserveLegend(Layout& l) const;
    double titleHeight() const;
    QString boundText(double top0, double bottom0) const;

    // In the order of a paint.
    void paintBackground();
    void paintGrid(Layout& l);
    void paintBars(Layout& l);
    QRect barBox(const Layout& l, int k, int j, QList<int>& positiveStack,
                 QList<int>& negativeStack) const;
    void paintBar(const ChartSerie& serie, int k, int j, const Layout& l);
    void paintLegendItem(ChartSerie& serie, Layout& l);
    // A bar's figure, where it would stand.
    struct ValueLabel {
        double value;
        QString text;
        QRectF box;
        quint32 color;
        int hAlign;
        int vAlign;
        QRectF bar;  // the label's own bar; none for a label inside it
        double angle;
    };
    // The figures over or in their columns, none past `room`.
    void paintValueLabels(const QRectF& room);
    // The figures in that type, the largest values first; upright, those
    // over their columns stand turned.
    QList<ValueLabel> valueLabels(const QFont& type, bool upright) const;
    // How many stand apart, added to `taken`; painted with `paint`.
    int placeValueLabels(const QList<ValueLabel>& labels, const QFont& type, QList<QRectF>& taken, bool paint,
                         const QRectF& room);
    void paintCategoryLabels(const Layout& l);
    void paintTitle(const Layout& l);
    void paintTooltip(const Layout& l);

    // Text in a box: alignments 0 near, 1 centre, 2 far; height 0 = no limit;
    // angle in degrees, clockwise, about the box's centre.
    void paintText(const QString& text, QRectF box, const QFont& textFont, const QColor& color,
                   int hAlign, int vAlign, bool wrap, double angle = 0);
    // The same, left out where it would lie over a box in `taken`, to
    // which it is added when painted (true).
    bool paintTextApart(const QString& text, QRectF box, const QFont& textFont, const QColor& color,
                        int hAlign, int vAlign, bool wrap, double angle, QList<QRectF>& taken);
    QRectF wholeTextBox(const QString& text, QRectF box, const QFont& textFont, int hAlign, int vAlign,
                        bool wrap) const;
    // Whether it would stand apart; its box then added to `taken`.
    bool textApart(const QString& text, QRectF box, const QFont& textFont, int hAlign, int vAlign, bool wrap,
                   double angle, QList<QRectF>& taken) const;
    // Limits are scaled by the DPI factor; 0 = no limit.
    QSizeF measureText(const QString& text, const QFont& textFont, double limitW, double limitH,
                       bool wrap) const;
    void drawPanel(const QRectF& box, const QColor& fill, const QColor& outline, double radius,
                   bool withOutline);
    // A grid or zero line in the lines colour.
    void line(double x1, double y1, double x2, double y2, double width);
    QString valueText(double value) const;
    QSizeF textSize(const QString& text) const;
    bool stacked() const;

    QPainter& p;
    const double W;
    const double H;
    const double d;
    const double t;
    const int bw;
    const double margin;
    const QFont& font;
    const QFontMetricsF metrics;
    const ChartBarLook& look;
    const ChartAxisItems& axis;
    QList<ChartSerie>& series;
    const Hover hover;
    const bool vertical;
};
