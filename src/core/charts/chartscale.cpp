/*
 * Picks the bounds and step of a value axis so that neighbouring ticks stand at least minStep
 * pixels apart where the steps tried allow it. Both searches behind compute start with a fine step
 * and coarsen it while ticksFit reports too few pixels. The resulting Scale then works out its own
 * tick values.
 */
#include "core/charts/chartscale.h"

#include <algorithm>
#include <cmath>

namespace chartscale {

namespace {

// A fixed bound can put the top below the bottom; keep the tick list finite.
constexpr int MaxTicks = 1000;

// Pixels between two ticks: 0 to 100 by 10 on 150 pixels gives 15.
double ticksFit(const Scale& s, double plotLength)
{
    const double span = (s.axisTop + std::abs(s.axisBottom)) / s.step;
    return plotLength / span;
}

Scale hundredPercent(const Input& in)
{
    Scale s{in.axisMax, in.axisMin, 10};
    if (in.top0 > 0)
        s.axisTop = 100;
    if (in.bottom0 < 0)
        s.axisBottom = -100;
    // Each pass tests the step before it, so 100 is taken without a test of its own.
    for (double next : {20.0, 50.0, 100.0}) {
        if (!(in.minStep > ticksFit(s, in.plotLength)))
            break;
        s.step = next;
    }
    return s;
}

Scale automatic(const Input& in)
{
    Scale s{in.axisMax, in.axisMin, 1};
    double range = in.top0 + std::abs(in.bottom0);
    double power = 1;
    while (range > 9.5) {
        power *= 10;
        range /= 9.99;
    }
    // Steps run 0.2, 0.5, 1, 2, 5, 10 ... times power: tenths of 2, 5 and 10.
    static constexpr int tenths[] = {2, 5, 10};
    // A top of 42 gives power 10 and range 4.2, so the search starts at step 5 with top 45. On 200
    // pixels that leaves 22 per tick; if minStep is 30, step 10 follows with top 50 and 40 pixels.
    int factor = range < 2 ? 0 : range < 4.8 ? 1 : 2;
    double multiplier = 1;
    const double limit = (in.vertical ? 3 : 1) * std::max(in.top0, std::abs(in.bottom0));
    auto stepNow = [&] { return tenths[factor] * multiplier * power / 10; };

    while (stepNow() <= limit) {
        s.step = stepNow();
        if (in.top0 > 0 && in.axisMax == 0)
            s.axisTop = s.step * std::nearbyint(in.top0 / s.step + 1);
        if (in.bottom0 < 0 && in.axisMin == 0)
            s.axisBottom = s.step * std::nearbyint(in.bottom0 / s.step - 1);
        if (ticksFit(s, in.plotLength) >= in.minStep)
            break;
        if (++factor == 3) {
            factor = 0;
            multiplier *= 10;
        }
    }
    // Without data the limit is 0, the loop never runs and the step is 0.2.
    s.step = stepNow();
    return s;
}

}  // namespace

double Scale::valueTop() const
{
    return axisTop == 0 && axisBottom == 0 ? 1 : axisTop;
}

QList<double> Scale::ticks() const
{
    QList<double> result;
    const double first = axisBottom / step;
    const double last = valueTop() / step;
    // The small addend keeps a last tick that rounding puts just under a whole number; the negated
    // test below also rejects NaN.
    const double count = std::floor(last - first + 1e-9) + 1;
    if (!(count > 0))
        return result;
    // Fixed point with four decimals, as the value grows tick by tick.
    const qint64 stepUnits = std::llround(step * 10000);
    qint64 value = std::llround(axisBottom * 10000);
    for (int i = 0; i < std::min(count, double(MaxTicks)); ++i, value += stepUnits)
        result.append(value / 10000.0);
    return result;
}

Scale compute(const Input& in)
{
    return in.chartStyle == 2 ? hundredPercent(in) : automatic(in);
}

}  // namespace chartscale
