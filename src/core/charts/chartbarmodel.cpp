/*
 * Works out the figures behind a bar chart without drawing anything: value range, sums, formatted
 * texts, animation frames and a hit test. The functions keep no state. In the stacked styles the
 * first series sets how many slots are counted, and a shorter series reads as 0 in the slots it
 * lacks, so series of unequal length can be passed. Both ends of the value range start from 0, so
 * it includes zero whatever the data.
 */
#include "core/charts/chartbarmodel.h"

#include <algorithm>
#include <cmath>

quint32 ChartSerie::barColor(int position) const
{
    return position < customColors.size() ? customColors.at(position) : color;
}

namespace chartbar {

namespace {

bool stacked(int chartStyle) { return chartStyle == 1 || chartStyle == 2; }

int slotCount(const QList<ChartSerie>& series)
{
    return series.isEmpty() ? 0 : int(series.first().values.size());
}

double valueAt(const ChartSerie& serie, int position)
{
    return position < serie.values.size() ? serie.values.at(position) : 0;
}

}  // namespace

QString categoryLabel(const QString& label, const QFontMetricsF& metrics, double extent)
{
    constexpr double kMostShare = 1.0 / 3;
    return metrics.elidedText(label, Qt::ElideRight, extent * kMostShare);
}

QString numberText(double value, const QLocale& locale)
{
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

QString valueText(const QString& pattern, double value, const QLocale& locale)
{
    QString text = pattern;
    text.replace(QLatin1String("{V}"), numberText(value, locale));
    text.replace(QLatin1String("{LF}"), QLatin1String("\n"));
    return text;
}

double maxValue(const QList<ChartSerie>& series, int chartStyle)
{
    double result = 0;
    if (stacked(chartStyle)) {
        for (int p = 0; p < slotCount(series); ++p) {
            double sum = 0;
            for (const ChartSerie& serie : series)
                sum += valueAt(serie, p);
            result = std::max(result, sum);
        }
        return result;
    }
    for (const ChartSerie& serie : series)
        for (double v : serie.values)
            result = std::max(result, v);
    return result;
}

// In a stack only the negative parts count downwards: 5 and -2 in one slot give -2, not 3. Data
// without negatives give 0.
double minValue(const QList<ChartSerie>& series, int chartStyle)
{
    double result = 0;
    if (stacked(chartStyle)) {
        for (int p = 0; p < slotCount(series); ++p) {
            double sum = 0;
            for (const ChartSerie& serie : series)
                sum += std::min(0.0, valueAt(serie, p));
            result = std::min(result, sum);
        }
        return result;
    }
    for (const ChartSerie& serie : series)
        for (double v : serie.values)
            result = std::min(result, v);
    return result;
}

double sumOfMagnitudes(const QList<ChartSerie>& series, int position)
{
    double sum = 0;
    for (const ChartSerie& serie : series)
        sum += std::abs(valueAt(serie, position));
    return sum;
}

// A position the old list lacks grows from 0. From 0 to 5, step 1 is 0.5 and rounds to 0, while
// step 3 is 1.5 and rounds to 2.
QList<double> animationStep(const QList<double>& oldValues, const QList<double>& newValues, int step)
{
    QList<double> result;
    result.reserve(newValues.size());
    for (int p = 0; p < newValues.size(); ++p) {
        const double from = p < oldValues.size() ? oldValues.at(p) : 0;
        result.append(std::nearbyint(from + step * (newValues.at(p) - from) / AnimationSteps));
    }
    return result;
}

// QRect::contains stops one pixel earlier: a box at x 10 with width 5 takes in 15 here, but only
// 14 there.
bool boxContains(const QRect& box, const QPoint& point)
{
    return point.x() >= box.x() && point.x() <= box.x() + box.width()
        && point.y() >= box.y() && point.y() <= box.y() + box.height();
}

}  // namespace chartbar
