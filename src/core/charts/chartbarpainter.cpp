/*
 * Draws a whole bar chart in one pass, started by paint(). It first measures the texts and takes
 * room for title, axis labels and legend off the control, then computes the value scale for the
 * plot that is left, and only then draws. The measures travel in one Layout that each step reads
 * and extends, so the order of the steps matters: the grid fixes the zero line, the bars need it,
 * and the value labels and tooltip need the bar boxes. Those boxes and the legend boxes are
 * written into the caller's series, where they outlast the paint. Texts that could collide go
 * through one test against the rectangles already taken.
 */
#include "core/charts/chartbarpainter.h"

#include "core/olecolor.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest whole number, in the default rounding mode with halves going to the even
// one: 2.5 gives 2 and 3.5 gives 4.
int toInt(double value) { return int(std::lrint(value)); }

// How far a rotated text moves its box from width towards height, out of 90.
double slantFactor(double angle)
{
    // The factor rises and falls as the text turns: 45 gives 45, 135 gives 180 - 135 = 45, 225
    // gives 225 % 90 = 45 and 300 gives 60. At 90 and 270 it is the full 90, at 180 it is 0.
    if (angle <= 90)
        return angle;
    if (angle < 180)
        return 180 - angle;
    if (angle < 270)
        return toInt(angle) % 90;
    return 360 - angle;
}

// Codes other than 1 and 2 fall back to left and top. The value labels rely on this: they pass
// LabelsPositions as vAlign, where 3 (outside) ends up as top.
int textFlags(int hAlign, int vAlign, bool wrap)
{
    int flags = hAlign == 1 ? Qt::AlignHCenter : hAlign == 2 ? Qt::AlignRight : Qt::AlignLeft;
    flags |= vAlign == 1 ? Qt::AlignVCenter : vAlign == 2 ? Qt::AlignBottom : Qt::AlignTop;
    if (wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

constexpr quint32 White = 0xFFFFFF;
// Stands for "unbounded" in boxes and limits. It is finite because it also goes into sums, as in
// placeValueLabels.
constexpr double NoLimit = 1e6;
// Pixels kept between two labels.
constexpr double LabelGap = 4;

// A text's box widened for its slant, and the turn about the box's centre.
struct Turned {
    QRectF box;
    // The identity when the angle is 0.
    QTransform turn;
};

// A font sized in pixels reports a point size of -1, so its pixel size is scaled instead. That is
// kept at 1 or more, since Qt refuses a pixel size of 0.
QFont scaledFont(const QFont& type, double factor)
{
    QFont scaled = type;
    if (type.pointSizeF() > 0)
        scaled.setPointSizeF(type.pointSizeF() * factor);
    else
        scaled.setPixelSize(std::max(1, toInt(type.pixelSize() * factor)));
    return scaled;
}

// The width moves towards the height by the slant: a box of 100 by 20 becomes 100 + 45 * (20 -
// 100) / 90 = 60 wide at 45 degrees and 20 wide at 90. Height and centre stay as they were.
Turned turned(QRectF box, double angle)
{
    if (angle == 0)
        return {box, {}};
    const double width = box.width() + slantFactor(angle) * (box.height() - box.width()) / 90;
    // setLeft leaves the right edge where it is and so changes the width; the width has to be set
    // after it. Half the difference on the left keeps the centre.
    box.setLeft(box.left() - (width - box.width()) / 2);
    box.setWidth(width);
    const QPointF centre = box.center();
    // Moves the centre to the origin, turns there and moves back. Qt's y axis points down, so a
    // positive angle turns clockwise.
    return {box, QTransform::fromTranslate(centre.x(), centre.y()).rotate(angle).translate(-centre.x(), -centre.y())};
}

}  // namespace

// The measures of one paint. paint() and its measuring helpers fill them, paintGrid adds zero and
// the two extents, and paintLegendItem uses the legend members as a cursor that moves from series
// to series.
struct ChartBarPainter::Layout {
    int n = 0;   // series
    int s = 0;   // bar slots: values of the first series
    int c = 0;   // category labels
    QStringList labels;     // as shown: a long one ends with "…"
    // The value range asked of the scale; the scale may end higher, at valueTop.
    double top0 = 0;
    double bottom0 = 0;
    double titleH = 0;
    QFont catFont;          // the category labels' type, turn and rows
    double catAngle = 0;
    int catRows = 1;
    double catW = 0;
    double catH = 0;
    double valueBand = 0;   // horizontal bars: height of the value labels' band
    // Room one value label needs along the value axis, handed to the scale as the least distance
    // between ticks.
    double minStep = 0;
    double plotTop = 0;
    double plotLeft = 0;
    double plotW = 0;
    double plotH = 0;
    double rightReserve = 0;
    // Category labels and bars have separate slot sizes, as the number of labels may differ from
    // the number of values.
    double catSlot = 0;
    double slot = 0;
    double barW = 0;
    chartscale::Scale scale;
    double valueTop = 1;
    int zero = 0;               // zeroY of vertical bars, zeroX of horizontal ones
    double positiveExtent = 0;  // pixels from zero to the plot's end, each side
    double negativeExtent = 0;

    bool legendShown = false;
    // For a legend at the side, the width of its columns together; for one above or below, the
    // width of all items laid end to end.
    double legendW = 0;
    // Heights of all items added up over every column. It is used to centre a legend that has just
    // one.
    double legendH = 0;
    double legendBand = 0;      // top or bottom legend
    int legendLines = 1;
    // Where the next legend item goes.
    bool legendStarted = false;
    double legendX = 0;
    double legendY = 0;
    double columnH = 0;
    double columnW = 0;
    double lastColumnLeft = 0;

    double plotBottom() const { return plotTop + plotH; }
};

// The dpi argument is a factor for pixel sizes, not dots per inch. The margin is 2.5 % of width
// plus height: 400 by 300 gives 17.5. The metrics are taken for the painter's device, so that
// measured and drawn texts agree.
ChartBarPainter::ChartBarPainter(QPainter& painter, const QSize& size, double dpi,
                                 const QFont& labelFont, const ChartBarLook& look,
                                 const ChartAxisItems& axis, QList<ChartSerie>& series, Hover hover)
    : p(painter),
      W(size.width()),
      H(size.height()),
      d(dpi),
      t(dpi),
      bw(toInt(look.LinesWidth * dpi)),
      margin((W + H) * 2.5 / 100),
      font(labelFont),
      metrics(labelFont, painter.device()),
      look(look),
      axis(axis),
      series(series),
      hover(hover),
      vertical(look.ChartOrientation == 0)
{
}

void ChartBarPainter::paint()
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    Layout l;
    l.n = int(series.size());
    // The first series sets the number of slots for the whole chart; what a longer series has
    // beyond them is not drawn.
    l.s = l.n ? int(series.first().values.size()) : 0;
    l.c = int(axis.labels.size());
    l.labels = shownCategoryLabels();
    // A fixed end counts only on its own side of zero; 0 leaves that end to the data.
    l.top0 = look.AxisMax > 0 ? look.AxisMax : chartbar::maxValue(series, look.ChartStyle);
    l.bottom0 = look.AxisMin < 0 ? look.AxisMin : chartbar::minValue(series, look.ChartStyle);

    l.catFont = font;
    l.catAngle = axis.AxisAngle;
    // Has to come before the plot is laid out: horizontal bars take plotLeft from catW, vertical
    // ones plotH from catH.
    measureCategories(l);
    double valW = 0;
    // Bars along: the last figure of the value axis stands centred on the
    // plot's right edge, half of it past the plot.
    double lastFigureHalf = 0;
    // The value axis is the Y axis of upright bars and the X axis of horizontal ones. When it is
    // hidden, its band and minStep stay 0.
    if (vertical ? look.AxisYVisible : look.AxisXVisible) {
        QString text = boundText(l.top0, l.bottom0);
        // A bound of one character, such as "1", would reserve too narrow a band for ticks between
        // that carry a decimal.
        if (vertical && text.size() == 1)
            text = QStringLiteral("0.9");
        const QSizeF size = textSize(text);
        if (vertical) {
            valW = size.width() * 1.5;
            l.minStep = size.height() * 1.5;
        } else {
            l.minStep = size.width() * 1.5;
            l.valueBand = size.height() * 1.5;
            lastFigureHalf = size.width() / 2;
        }
    }
    // An unknown LegendAlign hides the legend, so no room is reserved and nothing is drawn for it.
    l.legendShown = look.LegendVisible && look.LegendAlign >= 0 && look.LegendAlign <= 3;
    if (look.LegendVisible) {
        for (ChartSerie& serie : series) {
            const QSizeF size = textSize(serie.name);
            const int ih = toInt(size.height() * 1.5);
            // One item height is added to the width for the colour square: a name of 40 by 12
            // gives an item 60 + 18 = 78 wide and 18 high.
            serie.legendItem = QSize(toInt(size.width() * 1.5 + ih), ih);
        }
    }
    l.titleH = titleHeight();

    l.plotTop = margin + l.titleH;
    l.plotLeft = margin + (vertical ? valW : l.catW);
    l.plotW = W - l.plotLeft - std::max(margin, lastFigureHalf);
    l.plotH = H - l.plotTop - (margin + (vertical ? l.catH : l.valueBand));
    l.rightReserve = margin;
    // Needs the plot size from above and the item sizes, and takes its own room off the plot. The
    // slots below must therefore be computed after it.
    reserveLegend(l);

    const double along = vertical ? l.plotW : l.plotH;
    // One line width is kept off the axis length; without labels the slot is 0 rather than a
    // division by zero.
    l.catSlot = l.c ? (along - t) / l.c : 0;
    // Only vertical bars refit their labels. The band measured first is already off plotH, so just
    // the difference is taken: a band growing from 20 to 60 costs 40 more.
    if (vertical) {
        const double band = l.catH;
        if (fitCategories(l))
            l.plotH -= l.catH - band;
    }
    l.slot = l.n && l.s ? (along - t) / l.s : 0;
    // Side by side, the n bars share the slot with half a bar of free space: a slot of 100 with
    // two series gives bars of 40, with 10 left at each end. A stack takes half of its slot.
    l.barW = stacked() ? l.slot / 2 : l.slot / (l.n + 0.5);
    // Kept as a function because the scale depends on the plot's height, which may shrink once
    // more below.
    const auto computeScale = [this, &l] {
        l.scale = chartscale::compute({l.top0, l.bottom0, look.AxisMax, look.AxisMin, look.ChartStyle,
                                       vertical ? l.plotH : l.plotW, l.minStep, vertical});
        l.valueTop = l.scale.valueTop();
    };
    computeScale();
    // Figures standing over their columns: where the axis leaves the tallest
    // column too little room under the title for its figure (upright where
    // the columns are narrower than it), the columns give up that room, that
    // no figure is cut or drawn over the title.
    const bool figuresOver = vertical && look.LabelsVisible && look.ChartStyle == 0 && look.LabelsPositions == 3;
    double figureRow = 0;
    if (figuresOver) {
        const QSizeF widest = textSize(valueText(l.top0));
        // Across its column while it fits there in the smallest type the
        // figures take, else upright.
        constexpr double kSmallestType = 0.7;
        // In the test the text is measured at 0.7 of its width plus the gap, since
        // paintValueLabels can shrink it that far. An upright figure needs its whole width as
        // height.
        figureRow = widest.width() * kSmallestType + LabelGap <= l.catSlot ? widest.height() * 1.3
                                                                          : widest.width() + widest.height() * 0.3;
    }
    const double extent = l.valueTop - l.scale.axisBottom;
    // Pixels between the tallest value and the plot's top: with an axis from 0 to 100, a top value
    // of 90 and 200 pixels, (100 - 90) / 100 * 200 = 20.
    const double headroom = extent > 0 ? (l.valueTop - l.top0) / extent * l.plotH : 0;
    if (figuresOver && figureRow > headroom) {
        // The top moves down by just what is missing, and the height shrinks by the same, so that
        // the bottom stays in place. The scale is computed anew for the lower plot.
        l.plotTop += figureRow - headroom;
        l.plotH -= figureRow - headroom;
        computeScale();
    }

    // From here on, later parts cover earlier ones. paintGrid must run before paintBars, which
    // needs l.zero and the extents; labels and tooltip read the boxes paintBars writes; the zero
    // line is drawn over the bars' ends.
    paintBackground();
    paintGrid(l);
    paintBars(l);
    // The room begins under the title even if the plot was moved further down, since the figures
    // use that strip. Downwards it is open.
    if (look.LabelsVisible)
        paintValueLabels(QRectF(l.plotLeft, margin + l.titleH, W - l.rightReserve - l.plotLeft, NoLimit));
    if (vertical)
        line(l.plotLeft, l.zero, W - l.rightReserve - t, l.zero, bw);
    else
        line(l.zero, l.plotTop, l.zero, l.plotTop + l.plotH - t, bw);
    paintCategoryLabels(l);
    paintTitle(l);
    paintTooltip(l);
}

// Sets catW and catH from the type, turn and rows now in the layout, so it can be run again after
// fitCategories changes them. A hidden axis leaves both at 0 and so takes no room.
void ChartBarPainter::measureCategories(Layout& l) const
{
    l.catW = 0;
    l.catH = 0;
    if (!(vertical ? look.AxisXVisible : look.AxisYVisible))
        return;
    const QFontMetricsF catMetrics(l.catFont, p.device());
    for (const QString& label : l.labels) {
        const QSizeF size = catMetrics.boundingRect(QRectF(0, 0, NoLimit, NoLimit), Qt::AlignLeft | Qt::AlignTop, label).size();
        l.catW = std::max(l.catW, size.width() * 1.3);
        l.catH = std::max(l.catH, size.height() * (vertical ? 1.3 : 1.5));
    }
    // Rows are counted before the turn, as catH then holds the band for all of them.
    l.catH *= l.catRows;
    if (l.catAngle != 0) {
        // An upright label swaps its sides: with catW 80 and catH 16, a factor of 90 gives 16 + 90
        // * (80 - 16) / 90 = 80 for the band's height.
        const double f = slantFactor(l.catAngle);
        if (vertical)
            l.catH += f * (l.catW - l.catH) / 90;
        else
            l.catW += f * (l.catH - l.catW) / 90;
    }
}

// The category labels as shown, by the charts' one rule (a wrapped label
// is the caller's).
QStringList ChartBarPainter::shownCategoryLabels() const
{
    const QFontMetricsF metrics(font, p.device());
    QStringList shown;
    for (const QString& label : axis.labels)
        shown << (axis.WordWrap ? label : chartbar::categoryLabel(label, metrics, vertical ? H : W));
    return shown;
}

// Under columns narrower than their labels (31 days, 12 months on a small
// display) every label is still shown, apart from the next: in smaller
// type, else on two staggered rows, else standing upright, else upright in
// smaller type. Labels the caller turned or wraps are left as they are.
// True when the band changed.
bool ChartBarPainter::fitCategories(Layout& l) const
{
    if (!look.AxisXVisible || l.c == 0 || axis.WordWrap || axis.AxisAngle != 0)
        return false;
    constexpr double kSmaller = 0.8;
    constexpr double kUpright = 270;
    const QFont smaller = scaledFont(font, kSmaller);
    struct Way {
        QFont type;
        double angle;
        int rows;
    };
    // In order of preference; the last entry doubles as the fallback, so a new way belongs before
    // it.
    const QList<Way> ways{{font, 0, 1}, {smaller, 0, 1}, {font, 0, 2}, {font, kUpright, 1}, {smaller, kUpright, 1}};
    // A label 40 wide needs 44 with its gap. In slots of 30 it fails on one row, but fits on two,
    // where neighbours in a row are 60 apart. Upright labels need only their line height per slot,
    // whatever their length.
    const auto fits = [&](const Way& way) {
        const QFontMetricsF catMetrics(way.type, p.device());
        if (way.angle != 0)
            return catMetrics.height() + LabelGap <= l.catSlot;
        // The last label, centred under the last column, stays inside the
        // frame.
        const double lastHalf = l.labels.isEmpty() ? 0 : catMetrics.horizontalAdvance(l.labels.last()) / 2;
        return lastHalf <= l.catSlot / 2 + l.rightReserve
               && std::all_of(l.labels.cbegin(), l.labels.cend(), [&](const QString& label) {
                      return catMetrics.horizontalAdvance(label) + LabelGap <= l.catSlot * way.rows;
                  });
    };
    if (fits(ways.first()))
        return false;
    // Where none fits, the last: paintTextApart leaves out what still meets.
    const auto chosen = std::find_if(ways.cbegin() + 1, ways.cend() - 1, fits);
    // On a miss find_if returns the end it was given, which here is the last way, so chosen can be
    // read in either case.
    l.catFont = chosen->type;
    l.catAngle = chosen->angle;
    l.catRows = chosen->rows;
    // The new type, turn and rows change the band; the caller takes the difference off the plot.
    measureCategories(l);
    return true;
}

// Counts the legend's lines and takes its room off the plot. It breaks columns and rows by the
// same comparison as paintLegendItem, so a change to one belongs in the other too.
void ChartBarPainter::reserveLegend(Layout& l) const
{
    if (!l.legendShown)
        return;
    if (look.LegendAlign == 0 || look.LegendAlign == 2) {
        double columnH = 0;
        double columnW = 0;
        for (const ChartSerie& serie : series) {
            const QSize item = serie.legendItem;
            // With a plot height of 100 and items 18 high, five fill a column (90) and the sixth
            // opens the next. The finished column's widest item goes into legendW.
            if (l.plotH < columnH + item.height()) {
                l.legendW += columnW;
                columnW = 0;
                columnH = 0;
                ++l.legendLines;
            }
            l.legendH += item.height();
            columnW = std::max(columnW, double(item.width()));
            columnH += item.height();
        }
        // The loop adds a column only when the next one begins, so the last is added here.
        l.legendW += columnW;
        // On the right the reserve grows, which also ends the grid lines before the legend; on the
        // left the plot's start moves. The plot loses the same width both ways.
        if (look.LegendAlign == 2)
            l.rightReserve = margin + l.legendW;
        else
            l.plotLeft += l.legendW;
        l.plotW -= l.legendW;
        return;
    }
    // The first row brings half a margin of distance with it; each further row adds just its
    // item's height.
    l.legendBand = series.isEmpty() ? 0 : series.first().legendItem.height() + margin / 2;
    double rowW = 0;
    for (const ChartSerie& serie : series) {
        const QSize item = serie.legendItem;
        if (rowW + item.width() > l.plotW) {
            l.legendBand += item.height();
            rowW = 0;
            ++l.legendLines;
        }
        l.legendW += item.width();
        rowW += item.width();
    }
    // A legend above pushes the plot down; one below only shortens it.
    if (look.LegendAlign == 1)
        l.plotTop += l.legendBand;
    l.plotH -= l.legendBand;
}

double ChartBarPainter::titleHeight() const
{
    if (look.Title.isEmpty())
        return 0;
    // Measured with wrapping because paintTitle draws it wrapped: a title of two lines reserves
    // two.
    return measureText(look.Title, look.TitleFont, W, 0, true).height();
}

// The bound with more characters decides the room for value labels: for 50 and -100 that is -100.
// On a tie the lower bound is used.
QString ChartBarPainter::boundText(double top0, double bottom0) const
{
    const bool topLonger = chartbar::numberText(top0).size() > chartbar::numberText(bottom0).size();
    return valueText(topLonger ? top0 : bottom0);
}

void ChartBarPainter::paintBackground()
{
    // Smaller by one line width, so that the outline at the right and bottom edge stays inside the
    // control.
    drawPanel(QRectF(0, 0, W - t, H - t), olecolor::ToColor(look.BackColor, look.BackColorOpacity),
              olecolor::ToColor(look.Bordercolor), look.BorderRound * d, look.Border);
}

// Draws grid lines and value labels, and sets l.zero and the two extents that barBox needs, even
// when no line or label is visible.
void ChartBarPainter::paintGrid(Layout& l)
{
    const chartscale::Scale& scale = l.scale;
    // Steps along the whole axis. From -50 to 100 by 25 there are (100 + 50) / 25 = 6; on 300
    // pixels a tick is 50, and zero lies 50 / 25 * 50 = 100 pixels from the lower end.
    const double span = (l.valueTop + std::abs(scale.axisBottom)) / scale.step;
    const double tick = (vertical ? l.plotH : l.plotW) / span;
    const double zeroOffset = std::abs(scale.axisBottom) / scale.step * tick;
    const QColor fore = olecolor::ToColor(look.ForeColor);
    if (vertical) {
        // Rounded because bar boxes have whole pixels. The extents are taken from the rounded
        // line, so that a bar of the full axis value ends at the plot's edge.
        l.zero = toInt(l.plotBottom() - zeroOffset);
        l.positiveExtent = l.zero - l.plotTop;
        l.negativeExtent = l.plotBottom() - l.zero;
        double y = l.plotBottom();
        for (double value : scale.ticks()) {
            if (look.HorizontalLines)
                line(l.plotLeft, y, W - l.rightReserve - t, y, t);
            // The label's box is one tick high and centred on its line, with the text
            // right-aligned 8 scaled pixels before the plot.
            if (look.AxisYVisible)
                paintText(valueText(value), QRectF(0, y - tick / 2, l.plotLeft - 8 * d, tick), font,
                          fore, 2, 1, false);
            y -= tick;
        }
        if (l.n && look.VerticalLines) {
            // One line more than there are slots, to close the last one.
            for (int i = 0; i <= l.s; ++i) {
                const double x = l.plotLeft + l.slot * i;
                line(x, l.plotTop, x, l.plotBottom() + 4 * d, t);
            }
        }
        return;
    }
    l.zero = toInt(l.plotLeft + zeroOffset);
    l.positiveExtent = l.plotLeft + l.plotW - l.zero;
    l.negativeExtent = l.zero - l.plotLeft;
    double x = l.plotLeft;
    for (double value : scale.ticks()) {
        if (look.VerticalLines)
            line(x, l.plotTop, x, l.plotTop + l.plotH - t, t);
        // One tick wide and centred on its line, so neighbouring labels get equal room.
        if (look.AxisXVisible)
            paintText(valueText(value),
                      QRectF(x - tick / 2, l.plotBottom() + 8 * d, tick, margin + l.valueBand), font,
                      fore, 1, 0, false);
        x += tick;
    }
    if (look.HorizontalLines) {
        for (int i = 0; i <= l.s; ++i) {
            const double y = l.plotTop + l.slot * i;
            line(l.plotLeft, y, l.plotLeft + l.plotW, y, t);
        }
    }
}

void ChartBarPainter::paintBars(Layout& l)
{
    // Stacks grow away from zero, in pixels, one pair per slot.
    QList<int> positiveStack(l.s, 0);
    // One entry per slot of the first series. barBox indexes them by j, which the count below
    // keeps under l.s.
    QList<int> negativeStack(l.s, 0);
    for (int k = 0; k < l.n; ++k) {
        ChartSerie& serie = series[k];
        // The boxes of the paint before are dropped, or the list would grow with each paint and
        // its positions no longer match the values.
        serie.barBoxes.clear();
        // A series may be shorter than the first, and the surplus of a longer one gets no box.
        // Code that pairs boxes with values therefore has to go by the number of boxes.
        const int count = std::min(int(serie.values.size()), l.s);
        for (int j = 0; j < count; ++j)
            serie.barBoxes.append(barBox(l, k, j, positiveStack, negativeStack));
        for (int j = 0; j < count; ++j)
            paintBar(serie, k, j, l);
        // Drawn within this loop because the legend cursor moves on by one item per series, in
        // their order.
        if (l.legendShown)
            paintLegendItem(serie, l);
    }
}

// Computes one bar's rectangle and, when stacked, moves the slot's stack on by its length. It must
// be called once per bar in series order, since a second call would place the bar further out.
QRect ChartBarPainter::barBox(const Layout& l, int k, int j, QList<int>& positiveStack,
                              QList<int>& negativeStack) const
{
    const double v = series.at(k).values.at(j);
    double offset = l.barW / 2;
    double thickness = l.barW;
    if (!stacked()) {
        // With two or more series each bar gives up four line widths, half on each side: bars of
        // 40 with bw 1 start at 12 and 52 and are 36 thick.
        const double gap = l.n >= 2 ? 4 * bw : 0;
        offset = l.barW / 4 + l.barW * k + gap / 2;
        thickness = l.barW - gap;
    }
    double length = 0;
    if (look.ChartStyle == 2) {
        // Each value gets its share of the slot's magnitudes on its own side of zero: 30 and -10
        // with extents of 200 and 40 give 30 * 200 / 40 = 150 and 10 * 40 / 40 = 10. A slot of
        // zeros has no share to compute and keeps length 0.
        const double total = chartbar::sumOfMagnitudes(series, j);
        if (total != 0)
            length = std::abs(v) * (v >= 0 ? l.positiveExtent : l.negativeExtent) / total;
    } else if (v >= 0) {
        length = v * l.positiveExtent / l.valueTop;
    } else if (l.scale.axisBottom != 0) {
        // Value and axis bottom are both negative here, so the length is positive: -25 * 100 / -50
        // = 50.
        length = v * l.negativeExtent / l.scale.axisBottom;
    }
    // Rounded before it is stacked, so that the next piece starts on the very pixel where this one
    // ends.
    const int size = toInt(length);
    int from = 0;
    if (stacked()) {
        // A reference, so that the addition below reaches the next series. Positive and negative
        // values pile up separately, each from zero.
        int& stack = v >= 0 ? positiveStack[j] : negativeStack[j];
        from = stack;
        stack += size;
    }
    const int start = toInt((vertical ? l.plotLeft : l.plotTop) + l.slot * j + offset);
    const int across = toInt(thickness);
    // A QRect starts at its top left corner: a bar that grows upwards begins at its far end, one
    // that grows downwards at the end nearer zero.
    if (vertical)
        return v >= 0 ? QRect(start, l.zero - from - size, across, size)
                      : QRect(start, l.zero + from, across, size);
    return v >= 0 ? QRect(l.zero + from, start, size, across)
                  : QRect(l.zero - from - size, start, size, across);
}

void ChartBarPainter::paintBar(const ChartSerie& serie, int k, int j, const Layout& l)
{
    const QRect box = serie.barBoxes.at(j);
    const quint32 color = serie.barColor(j);
    // A hovered bar of -1 stands for the whole series and highlights all its bars.
    const bool highlighted = hover.serie == k && (hover.bar == j || hover.bar == -1);
    const quint32 fill = highlighted ? olecolor::Blend(color, White, 90) : color;
    const QColor fillColor = olecolor::ToColor(fill, look.FillOpacity);
    // The gradient spans the chart, not the single bar, so that bars of different length show the
    // same shade at the same height. Vertical ones start it at the plot's top, horizontal ones at
    // its right end.
    if (look.FillGradient) {
        QLinearGradient gradient = vertical
            ? QLinearGradient(0, l.plotTop, 0, l.plotTop + H)
            : QLinearGradient(W - l.rightReserve, 0, 0, 0);
        gradient.setColorAt(0, fillColor);
        // With a translucent fill the gradient ends in transparent white, with a full one in solid
        // white.
        gradient.setColorAt(1, olecolor::ToColor(White, look.FillOpacity < 100 ? 0 : 100));
        p.fillRect(box, gradient);
    } else {
        p.fillRect(box, fillColor);
    }
    const int width = highlighted ? 2 * bw : bw;
    // Qt draws a pen of width 0 as a line one pixel wide, so no outline has to mean no drawing.
    if (width > 0) {
        p.setPen(QPen(olecolor::ToColor(color), width));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
    }
}

// Places one item at the cursor, records its box in the series and moves the cursor on. The first
// call sets the starting point.
void ChartBarPainter::paintLegendItem(ChartSerie& serie, Layout& l)
{
    const int iw = serie.legendItem.width();
    const int ih = serie.legendItem.height();
    if (look.LegendAlign == 0 || look.LegendAlign == 2) {
        if (!l.legendStarted) {
            l.legendX = look.LegendAlign == 2 ? l.plotLeft + l.plotW + margin : margin;
            // A single column is centred on the plot's height; several start at its top.
            l.legendY = l.legendLines == 1 ? l.plotTop + l.plotH / 2 - l.legendH / 2 : l.plotTop;
            l.lastColumnLeft = l.legendX;
        } else if (l.plotH < l.columnH + ih) {
            // The next column starts beside the widest item of the one just filled.
            l.legendX += l.columnW;
            l.legendY = l.plotTop;
            l.columnH = 0;
            l.columnW = 0;
            l.lastColumnLeft = l.legendX;
        }
    } else if (!l.legendStarted) {
        // A single row is centred under or over the plot: from 50, with 300 of plot and 100 of
        // legend, it starts at 50 + 150 - 50 = 150.
        l.legendX = l.legendLines == 1 ? l.plotLeft + l.plotW / 2 - l.legendW / 2 : l.plotLeft;
        // A bottom legend fills the last band of the control, a quarter margin in.
        l.legendY = look.LegendAlign == 1 ? margin + l.titleH : H - l.legendBand + margin / 4;
    } else if (l.plotW < l.legendX + iw - l.plotLeft) {
        l.legendX = l.plotLeft;
        l.legendY += ih;
    }
    l.legendStarted = true;

    const double x = l.legendX;
    const double y = l.legendY;
    serie.legendBox = QRect(toInt(x), toInt(y), iw, ih);
    // The square is half the item's height and starts a quarter down, so it is centred. With 18
    // pixels it is 9 wide, and the name starts at 18 / 1.5 = 12.
    p.fillRect(QRectF(x, y + ih / 4.0, ih / 2.0, ih / 2.0), olecolor::ToColor(serie.color));
    paintText(serie.name, QRectF(x + ih / 1.5, y, iw, ih), font, olecolor::ToColor(look.ForeColor), 0,
              1, false);

    if (look.LegendAlign == 0 || look.LegendAlign == 2) {
        l.legendY += ih;
        l.columnH += ih;
        l.columnW = std::max(l.columnW, double(iw));
    } else {
        l.legendX += iw;
    }
}

// Where bars stand closer than their figures are wide, the figures take
// smaller type until each has its room, down to a legible floor, and then
// stand upright over their columns; past that, the largest values keep
// theirs: no label over another, nor over another's bar.
void ChartBarPainter::paintValueLabels(const QRectF& room)
{
    constexpr double kSteps[] = {1.0, 0.85, 0.7};
    QList<ValueLabel> labels;
    QFont type = font;
    // Each type size is tried flat first, then upright. Every try is a dry run that must place all
    // labels; only the first that does is drawn. Turning upright affects just the figures that
    // stand over vertical bars.
    for (const bool upright : {false, true}) {
        for (const double step : kSteps) {
            type = scaledFont(font, step);
            labels = valueLabels(type, upright);
            QList<QRectF> taken;
            if (placeValueLabels(labels, type, taken, false, room) == labels.size()) {
                // The dry run has entered these very labels; left in, each would collide with
                // itself and none be drawn.
                taken.clear();
                placeValueLabels(labels, type, taken, true, room);
                return;
            }
        }
    }
    // No try had room for all: back to full size and flat, where a label that finds its place
    // taken is left out.
    labels = valueLabels(font, false);
    QList<QRectF> taken;
    placeValueLabels(labels, font, taken, true, room);
}

// Builds the labels with their boxes, largest magnitude first, from the boxes paintBars stored.
// placeValueLabels gives room in this order, so the order decides which figures survive.
QList<ChartBarPainter::ValueLabel> ChartBarPainter::valueLabels(const QFont& type, bool upright) const
{
    const QFontMetricsF typeMetrics(type, p.device());
    QList<ValueLabel> labels;
    for (const ChartSerie& serie : series) {
        for (int j = 0; j < serie.barBoxes.size(); ++j) {
            // A value of nothing has no column to name, as its figure box
            // stays empty: a row of "0 TL" would hide the columns' own.
            if (serie.values.at(j) == 0)
                continue;
            const QString text = valueText(serie.values.at(j));
            const QSizeF size =
                typeMetrics.boundingRect(QRectF(0, 0, NoLimit, NoLimit), Qt::AlignLeft | Qt::AlignTop, text).size();
            const double tw = size.width();
            const double th = size.height();
            QRectF box = serie.barBoxes.at(j);
            // Only the direction in which the bar grows is tested; the other side is widened below
            // if need be.
            const bool fits = vertical ? th * 1.3 <= box.height() : tw * 1.5 <= box.width();
            // In a stack a figure stays inside whatever its size, as the place beyond its bar
            // belongs to the next piece. Side by side, a bar too short for its figure sends it
            // outside.
            const bool inside = look.ChartStyle != 0 || (fits && look.LabelsPositions != 3);
            quint32 color = serie.color;
            if (inside) {
                const quint32 under = serie.customColors.isEmpty() ? look.ForeColor : serie.barColor(j);
                color = olecolor::IsDark(under) ? White : 0;
            }
            if (vertical && upright && !inside) {
                // Turned about its box's centre: it rises from just over its column.
                constexpr double kUpright = 270;
                const double gap = th * 0.3;
                // Ends at the column's top: text of 50 by 10 gets a gap of 3 and a box 53 high.
                // Centred in it, the turned text keeps 1.5 free at either end.
                box = QRectF(box.center().x() - th * 0.65, box.y() - tw - gap, th * 1.3, tw + gap);
                labels.append({serie.values.at(j), text, box, color, 1, 1, QRectF(serie.barBoxes.at(j)), kUpright});
            } else if (vertical) {
                if (!inside)
                    box = QRectF(box.x(), box.y() - th * 1.3, box.width(), th * 1.3);
                // Widened about the bar's centre: a bar 20 wide at x 100 with text 40 wide gives a
                // box of 60 starting at 80.
                if (tw * 1.5 > box.width())
                    box = QRectF(box.x() + box.width() / 2 - tw * 1.5 / 2, box.y(), tw * 1.5, box.height());
                // An empty bar rectangle marks a label that stands inside; placeValueLabels then
                // ignores the bars for it.
                labels.append({serie.values.at(j), text, box, color, 1, look.LabelsPositions,
                               inside ? QRectF() : QRectF(serie.barBoxes.at(j)), 0});
            } else {
                if (!inside)
                    box = QRectF(box.x() + box.width() + margin / 10, box.y(), tw * 1.5, box.height());
                if (th * 1.3 > box.height())
                    box = QRectF(box.x(), box.y() + box.height() / 2 - th * 1.3 / 2, box.width(), th * 1.3);
                labels.append({serie.values.at(j), text, box, color, inside ? look.LabelsPositions : 0, 1,
                               inside ? QRectF() : QRectF(serie.barBoxes.at(j)), 0});
            }
        }
    }
    // Stable, so that equal magnitudes keep the order of series and slots. The sign does not
    // count: -900 comes before 500.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const ValueLabel& a, const ValueLabel& b) { return std::abs(a.value) > std::abs(b.value); });
    return labels;
}

// Returns how many labels found room. With paint false nothing is drawn, but the same test runs,
// so a dry run foretells what a painted run will place. The accepted rectangles are added to
// taken.
int ChartBarPainter::placeValueLabels(const QList<ValueLabel>& labels, const QFont& type, QList<QRectF>& taken,
                                      bool paint, const QRectF& room)
{
    // Past the room (over the title, beyond the chart's sides) a figure would
    // be cut: it is left out rather.
    const QList<QRectF> outside{QRectF(-NoLimit, -NoLimit, 3 * NoLimit, NoLimit + room.top()),
                                QRectF(-NoLimit, -NoLimit, NoLimit + room.left(), 3 * NoLimit),
                                QRectF(room.right(), -NoLimit, NoLimit, 3 * NoLimit)};
    QList<QRectF> bars;
    for (const ChartSerie& serie : std::as_const(series)) {
        for (const QRect& bar : serie.barBoxes)
            bars << QRectF(bar);
    }
    int placed = 0;
    for (const ValueLabel& label : labels) {
        // A label above its bar keeps off the others; one inside stays there.
        QList<QRectF> occupied = taken + outside;
        for (const QRectF& bar : std::as_const(bars)) {
            // The label's own bar is no obstacle, as the text stands right at its edge.
            if (!label.bar.isNull() && bar != label.bar)
                occupied << bar;
        }
        const bool apart = paint ? paintTextApart(label.text, label.box, type, olecolor::ToColor(label.color),
                                                  label.hAlign, label.vAlign, false, label.angle, occupied)
                                 : textApart(label.text, label.box, type, label.hAlign, label.vAlign, false,
                                             label.angle, occupied);
        if (apart) {
            // A successful test appends the text's rectangle last. Only that one is carried over;
            // bars and outer limits were added for this label alone.
            taken << occupied.last();
            ++placed;
        }
    }
    return placed;
}

void ChartBarPainter::paintCategoryLabels(const Layout& l)
{
    const QColor fore = olecolor::ToColor(look.ForeColor);
    if (vertical) {
        if (!look.AxisXVisible)
            return;
        // Where the slots are narrower than their labels, every second (or
        // third …) label is shown rather than all of them over each other.
        // An upright label hangs from the axis; staggered ones take turns.
        const int along = l.catAngle == 0 || l.catAngle == axis.AxisAngle ? axis.AxisAlign : 2;
        // catH covers all rows, so one row is its share. Below, i % catRows sends label 0 to the
        // first row, 1 to the second, 2 to the first again.
        const double rowH = l.catH / l.catRows;
        // Starts empty, so labels are judged only against those before them: the first is shown,
        // and one that meets it is skipped.
        QList<QRectF> taken;
        for (int i = 0; i < l.c; ++i)
            paintTextApart(l.labels.at(i),
                           QRectF(l.plotLeft + l.catSlot * i, l.plotBottom() + rowH * (i % l.catRows), l.catSlot,
                                  margin + rowH),
                           l.catFont, fore, along, 1, axis.WordWrap, l.catAngle, taken);
        return;
    }
    if (!look.AxisYVisible)
        return;
    // A legend on the left stands between margin and labels. Its position is known only after
    // paintBars has drawn it.
    double x0 = margin;
    if (look.LegendAlign == 0)
        x0 = l.legendStarted ? l.lastColumnLeft + l.legendW : 0;
    QList<QRectF> taken;
    for (int i = 0; i < l.c; ++i)
        paintTextApart(l.labels.at(i),
                       QRectF(x0, l.plotTop + l.catSlot * i, l.plotLeft - x0 - margin / 10, l.catSlot), font,
                       fore, axis.AxisAlign, 1, axis.WordWrap, axis.AxisAngle, taken);
}

void ChartBarPainter::paintTitle(const Layout& l)
{
    if (!look.Title.isEmpty())
        paintText(look.Title, QRectF(0, margin / 2, W, l.plotTop), look.TitleFont,
                  olecolor::ToColor(look.TitleForeColor), 1, 0, true);
}

void ChartBarPainter::paintTooltip(const Layout& l)
{
    // The hovered indices come from the caller and may not match the present series. A bar of -1,
    // the hover of a whole series, gets no tooltip.
    if (hover.serie < 0 || hover.serie >= series.size() || hover.bar < 0)
        return;
    const ChartSerie& serie = series.at(hover.serie);
    if (hover.bar >= serie.barBoxes.size())
        return;
    const QRect bar = serie.barBoxes.at(hover.bar);
    const double pad = textSize(QStringLiteral("Aj")).height() / 4;
    // The heading is used only when there is one label per value; this also keeps the lookup by
    // hover.bar within the labels. It shows the label in full, not shortened as on the axis.
    const bool withHead = l.c == serie.values.size();
    const QString head = withHead ? axis.labels.at(hover.bar) : QString();
    const QString value = valueText(serie.values.at(hover.bar));
    const QString nameText = serie.name + QLatin1String(": ");
    QFont bold = font;
    bold.setBold(true);
    // Measured in parts, so that the bold value fits the box too.
    const QSizeF headSize = withHead ? measureText(head, font, 0, 0, false) : QSizeF(0, 0);
    const QSizeF nameSize = measureText(nameText, font, 0, 0, false);
    const QSizeF valueSize = measureText(value, bold, 0, 0, false);
    const QSizeF size(std::max(headSize.width(), nameSize.width() + valueSize.width()),
                      headSize.height() + std::max(nameSize.height(), valueSize.height()));

    QRectF box(bar.left() + l.barW / 2 - size.width() / 2, bar.top() - size.height() - 10 * d,
               size.width() + 2 * pad, size.height() + 2 * pad);
    const double lw = look.LinesWidth * d;
    // Moved, not resized. The right and bottom edges are checked last, so a box larger than the
    // control ends up aligned to those.
    if (box.x() < 0)
        box.moveLeft(lw);
    if (box.y() < 0)
        box.moveTop(lw);
    if (box.right() >= W - lw)
        box.moveLeft(W - box.width() - lw);
    if (box.bottom() >= H - lw)
        box.moveTop(H - box.height() - lw);
    drawPanel(box, olecolor::ToColor(look.BackColor, 90), olecolor::ToColor(serie.color, 80), pad, true);

    const QColor fore = olecolor::ToColor(look.ForeColor);
    QPointF origin(box.x() + pad, box.y() + pad);
    if (withHead) {
        // A height of 0 tells paintText to leave the box open downwards.
        paintText(head, QRectF(origin, QSizeF(box.width(), 0)), font, fore, 0, 0, false);
        origin.ry() += headSize.height();
    }
    paintText(nameText, QRectF(origin, QSizeF(box.width(), 0)), font, fore, 0, 0, false);
    origin.rx() += nameSize.width();
    paintText(value, QRectF(origin, QSizeF(box.width(), 0)), bold, fore, 0, 0, false);
}

// Draws text aligned in its box and turned about the box's centre. Font, pen and transform are
// restored afterwards, so callers need not reset the painter.
void ChartBarPainter::paintText(const QString& text, QRectF box, const QFont& textFont,
                                const QColor& color, int hAlign, int vAlign, bool wrap, double angle)
{
    if (box.height() <= 0)
        box.setHeight(NoLimit);
    const Turned at = turned(box, angle);
    p.save();
    p.setFont(textFont);
    p.setPen(color);
    // Combined with the transform already set on the painter, not put in its place.
    p.setTransform(at.turn, true);
    p.drawText(at.box, textFlags(hAlign, vAlign, wrap), text);
    p.restore();
}

// Draws the text only if its place is free, and then enters it in taken; otherwise it changes
// nothing and returns false.
bool ChartBarPainter::paintTextApart(const QString& text, QRectF box, const QFont& textFont, const QColor& color,
                                     int hAlign, int vAlign, bool wrap, double angle, QList<QRectF>& taken)
{
    if (!textApart(text, box, textFont, hAlign, vAlign, wrap, angle, taken))
        return false;
    paintText(text, wholeTextBox(text, box, textFont, hAlign, vAlign, wrap), textFont, color, hAlign, vAlign, wrap,
              angle);
    return true;
}

// Shown whole, not cut to its box: wider than the box, it spreads to both
// sides of it.
QRectF ChartBarPainter::wholeTextBox(const QString& text, QRectF box, const QFont& textFont, int hAlign, int vAlign,
                                     bool wrap) const
{
    if (box.height() <= 0)
        box.setHeight(NoLimit);
    const double width = QFontMetricsF(textFont, p.device()).size(textFlags(hAlign, vAlign, wrap), text).width();
    // A text of 60 in a box of 40 gets 10 more on each side, whatever its alignment. Wrapped text
    // keeps its box, whose width decides the line breaks.
    if (!wrap && width > box.width())
        box.adjust(-(width - box.width()) / 2, 0, (width - box.width()) / 2, 0);
    return box;
}

// Tests the text as it will be drawn, widened and turned, against the rectangles in taken, and
// adds its own only on success. Callers rely on it being the last entry.
bool ChartBarPainter::textApart(const QString& text, QRectF box, const QFont& textFont, int hAlign, int vAlign,
                                bool wrap, double angle, QList<QRectF>& taken) const
{
    const QFontMetricsF metrics(textFont, p.device());
    const Turned at = turned(wholeTextBox(text, box, textFont, hAlign, vAlign, wrap), angle);
    // mapRect gives the upright rectangle around the turned text; for a slanted one it is larger
    // than the letters themselves.
    const QRectF drawn = at.turn.mapRect(metrics.boundingRect(at.box, textFlags(hAlign, vAlign, wrap), text));
    // Texts that touch read as one ("0 TL0 TL"): each keeps a gap.
    const QRectF spaced = drawn.adjusted(-LabelGap / 2, -LabelGap / 2, LabelGap / 2, LabelGap / 2);
    if (std::any_of(taken.cbegin(), taken.cend(), [&spaced](const QRectF& other) { return other.intersects(spaced); }))
        return false;
    // Stored without the gap, as the next text brings its own to the comparison.
    taken << drawn;
    return true;
}

// A limit of 0 means none; others are multiplied by the dpi factor. The width limit matters only
// with wrapping.
QSizeF ChartBarPainter::measureText(const QString& text, const QFont& textFont, double limitW,
                                    double limitH, bool wrap) const
{
    const QFontMetricsF fm(textFont, p.device());
    const QRectF limit(0, 0, limitW > 0 ? limitW * d : NoLimit, limitH > 0 ? limitH * d : NoLimit);
    return fm.boundingRect(limit, textFlags(0, 0, wrap), text).size();
}

void ChartBarPainter::drawPanel(const QRectF& box, const QColor& fill, const QColor& outline,
                                double radius, bool withOutline)
{
    QPainterPath path;
    if (radius != 0) {
        // The corner circle's diameter. Each arcTo below runs clockwise by a quarter and first
        // draws a straight line from the end of the last arc, which forms the sides; closing the
        // path adds the left one.
        const int e = toInt(2 * radius);
        const double x = box.x();
        const double y = box.y();
        const double w = box.width();
        const double h = box.height();
        path.arcMoveTo(QRectF(x, y, e, e), 180);
        path.arcTo(QRectF(x, y, e, e), 180, -90);
        path.arcTo(QRectF(x + w - e, y, e, e), 90, -90);
        path.arcTo(QRectF(x + w - e, y + h - e, e, e), 0, -90);
        path.arcTo(QRectF(x, y + h - e, e, e), 270, -90);
        path.closeSubpath();
    } else {
        // Without round corners the box is set to whole pixels, which keeps its edges sharp under
        // antialiasing.
        path.addRect(box.toRect());
    }
    p.fillPath(path, fill);
    if (withOutline)
        p.strokePath(path, QPen(outline, t));
}

void ChartBarPainter::line(double x1, double y1, double x2, double y2, double width)
{
    // A pen of width 0 would still draw one pixel, so a LinesWidth of 0 has to stop here.
    if (width <= 0)
        return;
    p.setPen(QPen(olecolor::ToColor(look.LinesColor), width));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

QString ChartBarPainter::valueText(double value) const
{
    return chartbar::valueText(look.LabelsFormats, value);
}

// Size in the label font without wrapping; line feeds from a "{LF}" pattern still count as lines.
QSizeF ChartBarPainter::textSize(const QString& text) const
{
    return metrics.boundingRect(QRectF(0, 0, NoLimit, NoLimit), Qt::AlignLeft | Qt::AlignTop, text).size();
}

bool ChartBarPainter::stacked() const
{
    return look.ChartStyle == 1 || look.ChartStyle == 2;
}
