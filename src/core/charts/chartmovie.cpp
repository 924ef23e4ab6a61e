/*
 * Turns a parsed chart document into a Qt Charts chart: columns, lines, or a pie with or without a
 * hole. The build call sets title and animation, copies the document, link handler and number
 * texts into a shared context, and passes that to the builder for the kind. The builders fill the
 * series and wire clicks to links and hovering to tooltips. Columns and lines then get their axes,
 * which need a series already in the chart, and a value range, which needs the axes. Their labels
 * are fitted again whenever the plot area changes.
 */
#include "core/charts/chartmovie.h"

#include "core/charts/chartbarmodel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCursor>
#include <QFontMetricsF>
#include <QLineSeries>
#include <QLocale>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPieSlice>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <memory>

namespace chartmovie {

namespace {

// Shared by the chart's signal handlers, which outlive the build call.
struct Context {
    // A copy, since clicks and hovers read it long after the caller's document may be gone.
    ChartDocument document;
    LinkHandler onLink;
    QString suffix;
    QString prefix;
    bool showValues;

    // Plain text, not escaped: showTooltip and buildPie escape the result themselves, and escaping
    // here would do it twice.
    QString valueText(double value) const { return prefix + chartbar::numberText(value) + suffix; }

    void linkClicked(int dataset, int index) const
    {
        // The dataset index must exist, but the row may lie past the end of the links, as
        // buildColumns pads short datasets; value() then gives an empty link and nothing is
        // called.
        const QString link = document.datasets.at(dataset).links.value(index);
        if (!link.isEmpty())
            onLink(link);
    }

    QString tooltip(int datasetIndex, int index) const
    {
        const ChartDataset& dataset = document.datasets.at(datasetIndex);
        QStringList parts;
        if (!dataset.name.isEmpty())
            parts << dataset.name;
        if (!document.categories.value(index).isEmpty())
            parts << document.categories.value(index);
        // Reads the document, not the drawn bar, so a missing value is not reported as the zero
        // that buildColumns draws for it.
        const auto value = dataset.values.value(index);
        parts << (value ? valueText(*value) : QString());
        return parts.join(QLatin1String(", "));
    }
};
using ContextPtr = std::shared_ptr<const Context>;

// Chart texts are rich text: data must show as written, "<" and "&" included.
QString shown(const QString& text)
{
    return text.toHtmlEscaped();
}

QColor colorOf(const QString& hex)
{
    // An empty or malformed text gives an invalid colour; callers test for that and leave the
    // series or slice as the chart colours it.
    const QColor color(QLatin1Char('#') + hex.trimmed());
    return color;
}

// Takes plain text. The span makes the tooltip treat it as rich text, so the entities made by
// escaping are turned back into characters.
void showTooltip(bool visible, const QString& text)
{
    if (visible)
        QToolTip::showText(QCursor::pos(), QLatin1String("<span>") + shown(text) + QLatin1String("</span>"));
    else
        QToolTip::hideText();
}

// A category axis drops repeated labels; zero-width spaces keep equal labels apart.
const char* const kWholeLabels = "wholeLabels";

// Returns exactly `count` escaped labels, dropping extra ones and filling in empty ones. "Jan",
// "Jan" with a count of 3 gives "Jan", "Jan" plus one zero-width space, and an empty text.
QStringList distinctLabels(const QStringList& labels, int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i) {
        QString label = shown(labels.value(i));
        while (result.contains(label))
            label += QChar(0x200B);
        result << label;
    }
    return result;
}

// The longest list decides: 12 categories with 10 values make 12 places, and 10 categories with 12
// values do too.
int pointCount(const ChartDocument& document)
{
    qsizetype count = document.categories.size();
    for (const ChartDataset& dataset : document.datasets)
        count = std::max(count, dataset.values.size());
    return int(count);
}

// The series must already be in the chart, and both axes are added to the chart before they are
// attached; Qt Charts refuses to attach otherwise. The chart owns the axes from then on.
void addAxes(QChart* chart, QAbstractSeries* series, const ContextPtr& c, int count)
{
    auto* categories = new QBarCategoryAxis;
    // A day's or month's label whole, never "…": turned upright where the
    // columns are narrow (keepLabelsApart).
    categories->setTruncateLabels(false);
    categories->append(distinctLabels(c->document.categories, count));
    // The names as given: keepLabelsApart shows them by the charts' label
    // rule once the chart has its size.
    categories->setProperty(kWholeLabels, c->document.categories);
    categories->setTitleText(shown(c->document.attribute(QStringLiteral("xAxisName"))));
    auto* values = new QValueAxis;
    values->setTitleText(shown(c->document.attribute(QStringLiteral("yAxisName"))));
    // Whole up to fifteen digits: "8e+10" reads as no amount.
    values->setLabelFormat(QStringLiteral("%.15g"));
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
}

// The widest of the texts in the font, with the room Qt Charts keeps
// around a label.
double widest(const QStringList& texts, const QFont& font)
{
    constexpr double kLabelRoom = 10;
    // The texts come in escaped, so they are decoded before measuring; otherwise an ampersand
    // would count with the width of its whole entity.
    const QFontMetricsF metrics(font);
    double width = 0;
    for (const QString& text : texts)
        width = std::max(width, metrics.horizontalAdvance(QTextDocumentFragment::fromHtml(text).toPlainText()));
    return width + kLabelRoom;
}

// The labels under the columns stand upright where the columns are
// narrower than the labels are wide (31 days or 12 months on a small
// display): side by side they would be cut to "…" or drawn over each
// other. Columns or points too close for their values show them only in
// their tooltips.
void keepLabelsApart(QChart* chart, int count)
{
    // The handler below divides by the count.
    if (count <= 0)
        return;
    const auto fit = [chart, count](const QRectF& plotArea) {
        // The width one category gets: a plot 600 wide with 12 months gives 50 each.
        const double slot = plotArea.width() / count;
        for (QAbstractAxis* axis : chart->axes(Qt::Horizontal)) {
            auto* categories = qobject_cast<QBarCategoryAxis*>(axis);
            if (!categories)
                continue;
            // The names by the charts' label rule, for the chart's height.
            const QFontMetricsF metrics(categories->labelsFont());
            // Built from the stored full names rather than the axis's present categories, which
            // may hold the result of an earlier, smaller size and could not grow back.
            QStringList labels;
            for (const QString& label : categories->property(kWholeLabels).toStringList())
                labels << chartbar::categoryLabel(label, metrics, chart->size().height());
            labels = distinctLabels(labels, count);
            // New categories cause another layout, which may run this handler again; queueing them
            // only when they differ lets that come to rest.
            if (labels != categories->categories())
                QMetaObject::invokeMethod(
                    categories, [categories, labels] { categories->setCategories(labels); }, Qt::QueuedConnection);
            // Measured on the new labels, not those still on the axis. With a slot of 50, a text
            // 40 wide plus the room of 10 stays level; one of 41 is turned.
            const int angle = widest(labels, categories->labelsFont()) > slot ? -90 : 0;
            if (categories->labelsAngle() == angle)
                continue;
            // Upright labels need a taller axis: turned once this layout has
            // ended, for the next to make room for them.
            QMetaObject::invokeMethod(
                categories, [categories, angle] { categories->setLabelsAngle(angle); }, Qt::QueuedConnection);
        }
        for (QAbstractSeries* series : chart->series()) {
            if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
                QStringList values;
                // The texts are formed with the locale's number format, as the chart localizes its
                // numbers, so the measured width is close to the drawn one.
                for (const QBarSet* set : bars->barSets()) {
                    for (int i = 0; i < set->count(); ++i)
                        values << bars->labelsFormat().replace(QStringLiteral("@value"), QLocale().toString(set->at(i)));
                }
                // The sets share a slot side by side: 50 with two sets leaves 25 per bar, so a
                // value text may be 15 wide besides its room. The lower bound of 1 keeps a series
                // without sets from dividing by zero.
                const double perBar = slot / std::max<qsizetype>(1, bars->count());
                bars->setLabelsVisible(bars->property("valuesShown").toBool() && widest(values, chart->font()) <= perBar);
            } else if (auto* line = qobject_cast<QLineSeries*>(series)) {
                // Points of several lines share the same x, so each line is measured against the
                // whole slot, on its own.
                QStringList values;
                for (const QPointF& point : line->points())
                    values << line->pointLabelsFormat().replace(QStringLiteral("@yPoint"), QLocale().toString(point.y()));
                line->setPointLabelsVisible(line->property("valuesShown").toBool()
                                            && widest(values, line->pointLabelsFont()) <= slot);
            }
        }
    };
    // The chart is also the receiver, so the connection ends with it and the captured pointer is
    // not used afterwards.
    QObject::connect(chart, &QChart::plotAreaChanged, chart, fit);
}

// Expects the lowest and highest value with zero counted in. 0 and 200 give a range of 0 to 210
// before rounding; when both are 0 it becomes 0 to 1, so the axis does not collapse.
void niceValueAxis(QChart* chart, double low, double high)
{
    auto* axis = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    if (!axis)
        return;
    // Headroom above the top value for its label.
    axis->setRange(std::min(0.0, low), high > low ? high * 1.05 : low + 1);
    // Works from the range just set, moving its ends to round tick values, so it has to come
    // second.
    axis->applyNiceNumbers();
}

void buildColumns(QChart* chart, const ContextPtr& c, bool shaded)
{
    auto* series = new QBarSeries;
    double low = 0;
    double high = 0;
    const int count = pointCount(c->document);
    for (int d = 0; d < c->document.datasets.size(); ++d) {
        const ChartDataset& dataset = c->document.datasets.at(d);
        auto* set = new QBarSet(shown(dataset.name));
        for (int i = 0; i < count; ++i) {
            // A missing value still takes a bar of height zero; skipping it would shift the later
            // columns under the wrong categories.
            const double value = dataset.values.value(i).value_or(0);
            set->append(value);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        const QColor color = colorOf(dataset.color);
        if (color.isValid())
            set->setColor(color);
        set->setLabelColor(Qt::black);
        // The captured pointer keeps the context alive as long as the connection, and the dataset
        // is held by index, not by reference.
        QObject::connect(set, &QBarSet::clicked, chart, [c, d](int index) { c->linkClicked(d, index); });
        QObject::connect(set, &QBarSet::hovered, chart,
                         [c, d](bool visible, int index) { showTooltip(visible, c->tooltip(d, index)); });
        series->append(set);
    }
    // Keeps the document's wish apart from the visible flag, which keepLabelsApart overwrites.
    // Reading the flag back instead would leave labels hidden for good after one narrow layout.
    series->setProperty("valuesShown", c->showValues);
    series->setLabelsVisible(c->showValues);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(shown(c->prefix) + QStringLiteral("@value") + shown(c->suffix));
    // Has to precede addAxes, and the shading below relies on it too: a set without its own colour
    // takes one from the chart's theme when added.
    chart->addSeries(series);
    addAxes(chart, series, c, count);
    niceValueAxis(chart, low, high);
    keepLabelsApart(chart, count);
    if (!shaded)
        return;
    // The columns of the 3D movie: lit from the left, dark on the right.
    for (QBarSet* set : series->barSets()) {
        // The coordinates run from 0 to 1 across each bar's own box, so every column gets the full
        // shading whatever its width.
        QLinearGradient gradient(0, 0, 1, 0);
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setColorAt(0, set->color().lighter(150));
        gradient.setColorAt(0.45, set->color());
        gradient.setColorAt(1, set->color().darker(170));
        set->setBrush(gradient);
        set->setBorderColor(set->color().darker(200));
    }
}

void buildLines(QChart* chart, const ContextPtr& c)
{
    double low = 0;
    double high = 0;
    const int count = pointCount(c->document);
    QList<QLineSeries*> lines;
    for (int d = 0; d < c->document.datasets.size(); ++d) {
        const ChartDataset& dataset = c->document.datasets.at(d);
        auto* line = new QLineSeries;
        line->setName(shown(dataset.name));
        for (int i = 0; i < dataset.values.size(); ++i) {
            // Missing values are left out but x stays the row index, so 5, none, 7 gives points at
            // 0 and 2 and the line runs straight across the gap.
            if (const auto value = dataset.values.at(i)) {
                line->append(i, *value);
                low = std::min(low, *value);
                high = std::max(high, *value);
            }
        }
        const QColor color = colorOf(dataset.color);
        if (color.isValid())
            line->setColor(color);
        line->setPointsVisible(true);
        line->setProperty("valuesShown", c->showValues);
        line->setPointLabelsVisible(c->showValues);
        line->setPointLabelsFormat(shown(c->prefix) + QStringLiteral("@yPoint") + shown(c->suffix));
        // The reported point can lie between two data points, so x is rounded to the nearest row:
        // 2.4 means row 2.
        QObject::connect(line, &QLineSeries::clicked, chart,
                         [c, d](const QPointF& point) { c->linkClicked(d, int(std::lround(point.x()))); });
        QObject::connect(line, &QLineSeries::hovered, chart, [c, d](const QPointF& point, bool visible) {
            showTooltip(visible, c->tooltip(d, int(std::lround(point.x()))));
        });
        chart->addSeries(line);
        lines << line;
    }
    if (lines.isEmpty())
        return;
    addAxes(chart, lines.first(), c, count);
    // The first line got its axes in addAxes; the others join the same pair, so all are drawn to
    // one scale.
    for (QLineSeries* line : lines.mid(1)) {
        for (QAbstractAxis* axis : chart->axes())
            line->attachAxis(axis);
    }
    niceValueAxis(chart, low, high);
    keepLabelsApart(chart, count);
}

// Draws the first dataset only; `hole` is the inner radius as a share of the whole, 0 for a full
// pie.
void buildPie(QChart* chart, const ContextPtr& c, double hole)
{
    if (c->document.datasets.isEmpty())
        return;
    const ChartDataset& dataset = c->document.datasets.first();
    auto* pie = new QPieSeries;
    pie->setHoleSize(hole);
    pie->setPieSize(0.7);
    for (int i = 0; i < dataset.values.size(); ++i) {
        // Missing, zero and negative values get no slice, as they have no share to show.
        const double value = dataset.values.at(i).value_or(0);
        if (value <= 0)
            continue;
        const QString label = shown(c->document.categories.value(i));
        auto* slice = pie->append(c->showValues ? label + QLatin1String(", ") + shown(c->valueText(value)) : label, value);
        slice->setLabelVisible(true);
        // Slices take their colour from the row, unlike columns and lines, which use the
        // dataset's.
        const QColor color = colorOf(dataset.colors.value(i));
        if (color.isValid())
            slice->setColor(color);
        // Carries the row index, not the slice's position: with values 4, 0, 6 the second slice
        // belongs to row 2, and its link and tooltip are looked up there.
        QObject::connect(slice, &QPieSlice::clicked, chart, [c, i] { c->linkClicked(0, i); });
        QObject::connect(slice, &QPieSlice::hovered, chart, [c, i, slice](bool visible) {
            slice->setExploded(visible);
            showTooltip(visible, c->tooltip(0, i));
        });
    }
    chart->addSeries(pie);
    chart->legend()->hide();
}

// Both captions are escaped before the markup is added, so only the bold and the line break act as
// markup. A blank subcaption adds no second line.
QString titleOf(const ChartDocument& document)
{
    const QString caption = document.attribute(QStringLiteral("caption")).toHtmlEscaped();
    const QString subCaption = document.attribute(QStringLiteral("subCaption")).toHtmlEscaped();
    if (subCaption.trimmed().isEmpty())
        return QLatin1String("<b>") + caption + QLatin1String("</b>");
    return QLatin1String("<b>") + caption + QLatin1String("</b><br>") + subCaption;
}

}  // namespace

// The returned chart has no parent, so the caller must take it over. For ChartKind::None it has a
// title but no series.
QChart* build(ChartKind kind, const ChartDocument& document, const LinkHandler& onLink)
{
    auto* chart = new QChart;
    chart->setLocalizeNumbers(true);
    chart->setTitle(titleOf(document));
    // The two switches read differently: only "1" animates, while values are shown for anything
    // but "0". Both are on when the attribute is absent.
    const QString animation = document.attribute(QStringLiteral("animation"), QStringLiteral("1"));
    chart->setAnimationOptions(animation == QLatin1String("1") ? QChart::SeriesAnimations
                                                               : QChart::NoAnimation);
    const auto context = std::make_shared<const Context>(Context{
        document, onLink, document.attribute(QStringLiteral("numberSuffix")),
        document.attribute(QStringLiteral("numberPrefix")),
        document.attribute(QStringLiteral("showValues"), QStringLiteral("1")) != QLatin1String("0")});
    switch (kind) {
    case ChartKind::Column3D: buildColumns(chart, context, true); break;
    case ChartKind::Column2D: buildColumns(chart, context, false); break;
    case ChartKind::Line: buildLines(chart, context); break;
    case ChartKind::Pie3D: buildPie(chart, context, 0); break;
    case ChartKind::Doughnut: buildPie(chart, context, 0.45); break;
    case ChartKind::None: break;
    }
    // Set after the builders, and so the final word on the legend: a single dataset needs none,
    // and pies label their slices.
    chart->legend()->setVisible(kind != ChartKind::Pie3D && kind != ChartKind::Doughnut
                                && document.datasets.size() > 1);
    return chart;
}

}  // namespace chartmovie
