#include "core/grid/columnfit.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace grid {

namespace {

// Shares `extra` among the names, each rising from its width in `widths`
// by the same step until it reaches its cap: the narrowest share the most.
void shareAmongNames(QList<int> &widths, const QList<int> &caps, const QList<int> &names, int extra)
{
    QList<int> rising = names;
    while (extra > 0 && !rising.isEmpty()) {
        const int step = std::max(1, extra / int(rising.size()));
        QList<int> still;
        for (const int column : std::as_const(rising)) {
            const int taken = std::min({step, caps.at(column) - widths.at(column), extra});
            widths[column] += taken;
            extra -= taken;
            if (widths.at(column) < caps.at(column))
                still << column;
            if (extra == 0)
                break;
        }
        rising = still;
    }
}

}  // namespace

QList<int> fittedWidths(const QList<ColumnRoom> &columns, int room)
{
    constexpr int kWhateverIsLeft = std::numeric_limits<int>::max() / 4;
    const auto wrapped = [](const ColumnRoom &each) {
        return each.leastWrapped > 0 ? std::min(each.leastWrapped, each.least) : each.least;
    };
    // A name never narrower than its readable share, its caption on one
    // line or on two.
    const auto nameLeast = [](const ColumnRoom &each, int caption) { return std::max(caption, each.readable); };
    QList<int> widths;
    QList<int> bases;
    QList<int> caps;
    QList<int> names;
    int figures = 0;
    int leastFigures = 0;
    int wrappedFigures = 0;
    int leastOfNames = 0;
    int wrappedNames = 0;
    int baseOfNames = 0;
    for (int column = 0; column < columns.size(); ++column) {
        const ColumnRoom &each = columns.at(column);
        const bool isName = each.name || each.fills;
        const int base = std::max(each.chosen, isName ? nameLeast(each, each.least) : each.least);
        bases << base;
        caps << (each.fills ? kWhateverIsLeft : std::max(base, each.wanted));
        if (isName) {
            names << column;
            leastOfNames += nameLeast(each, each.least);
            wrappedNames += nameLeast(each, wrapped(each));
            baseOfNames += base;
        } else {
            figures += base;
            leastFigures += each.least;
            wrappedFigures += wrapped(each);
        }
        widths << base;
    }
    if (figures + baseOfNames <= room) {
        shareAmongNames(widths, caps, names, room - figures - baseOfNames);
        return widths;
    }
    if (figures + leastOfNames <= room) {
        for (const int column : std::as_const(names))
            widths[column] = nameLeast(columns.at(column), columns.at(column).least);
        shareAmongNames(widths, bases, names, room - figures - leastOfNames);
        return widths;
    }
    // The figures no wider than they need; then the names' captions on two
    // lines; then the figures' too.
    for (int column = 0; column < columns.size(); ++column)
        widths[column] = names.contains(column) ? nameLeast(columns.at(column), columns.at(column).least)
                                                : columns.at(column).least;
    if (leastFigures + leastOfNames <= room) {
        shareAmongNames(widths, bases, names, room - leastFigures - leastOfNames);
        return widths;
    }
    for (const int column : std::as_const(names))
        widths[column] = nameLeast(columns.at(column), wrapped(columns.at(column)));
    if (leastFigures + wrappedNames <= room) {
        shareAmongNames(widths, bases, names, room - leastFigures - wrappedNames);
        return widths;
    }
    for (int column = 0; column < columns.size(); ++column) {
        if (!names.contains(column))
            widths[column] = wrapped(columns.at(column));
    }
    // Where even that is too wide, the list scrolls.
    shareAmongNames(widths, bases, names, std::max(room - wrappedFigures - wrappedNames, 0));
    return widths;
}

}  // namespace grid
