/*
 * Works out where a target's nine handles go and what rectangle a drag leaves, by arithmetic on
 * values alone. Right and bottom are taken as x plus width and y plus height, one past the last
 * pixel, and not from QRect::right() and bottom().
 */
#include "core/controls/movehandles.h"

#include <algorithm>
#include <cmath>

namespace movehandles {

namespace {

// Under the default rounding mode a half goes to the even neighbour: handle size 5 gives a half
// size of 2, size 7 gives 4.
int roundHalfEven(double value)
{
    return int(std::nearbyint(value));
}

}  // namespace

std::array<QPoint, 9> HandlePositions(const QRect &target, int handleSize)
{
    const int s = handleSize;
    const int h = roundHalfEven(s / 2.0);
    const double L = target.x();
    const double T = target.y();
    const double W = target.width();
    const double H = target.height();
    const auto at = [](double x, double y) { return QPoint(roundHalfEven(x), roundHalfEven(y)); };
    return {at(L - s, T - s),
            at(L + W / 2 - h, T - s),
            at(L + W, T - s),
            at(L + W, T + H / 2 - h),
            at(L + W, T + H),
            at(L + W / 2 - h, T + H),
            at(L - s, T + H),
            at(L - s, T + H / 2 - h),
            at(L + W / 2 - h, T + H / 2 - h)};
}

QRect Resized(const QRect &start, int handle, QPoint delta)
{
    if (handle == MoveHandle)
        return start.translated(delta);
    int left = start.x();
    int top = start.y();
    int right = start.x() + start.width();
    int bottom = start.y() + start.height();
    const bool movesLeft = handle == 0 || handle == 6 || handle == 7;
    const bool movesTop = handle == 0 || handle == 1 || handle == 2;
    const bool movesRight = handle == 2 || handle == 3 || handle == 4;
    const bool movesBottom = handle == 4 || handle == 5 || handle == 6;
    // A dragged edge stops one pixel short of the opposite one, which stays put. With x 10, width
    // 20 and a delta of 50, left becomes min(60, 29) = 29 and the width 1.
    if (movesLeft)
        left = std::min(left + delta.x(), right - 1);
    if (movesTop)
        top = std::min(top + delta.y(), bottom - 1);
    if (movesRight)
        right = std::max(right + delta.x(), left + 1);
    if (movesBottom)
        bottom = std::max(bottom + delta.y(), top + 1);
    return QRect(left, top, right - left, bottom - top);
}

QPoint CentredOn(QPoint pointer, QSize target)
{
    return pointer - QPoint(target.width() / 2, target.height() / 2);
}

}  // namespace movehandles
