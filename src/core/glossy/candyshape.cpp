/*
 * Works out the glossy button's geometry from sizes and a style number alone; it keeps no state
 * and draws nothing. ShapeRadius picks a corner radius, which the functions for region, gloss and
 * placement take as an argument. RoundShape asks InsideRoundRect pixel by pixel and gathers the
 * answers into a region. Style 6 has a radius but no gloss, so the two optional results do not go
 * together.
 */
#include "core/glossy/candyshape.h"

#include <cmath>
#include <cstdlib>

namespace candy {

namespace {

// Unlike std::clamp this allows hi < lo: hi wins then.
int clampRadius(int value, int lo, int hi)
{
    if (value < lo)
        return lo;
    return value > hi ? hi : value;
}

int roundHalfEven(double value)
{
    return int(std::nearbyint(value));
}

bool circleTest(int r, int a, int b)
{
    // Half the circle's height at horizontal distance a from its centre, by Pythagoras. With r 5
    // and a 3 it is the root of 16, so the rows b with |b - 5| < 4 pass: 2 to 8.
    const int square = r * r - a * a;
    if (square < 0)
        return false;
    const int s = roundHalfEven(std::sqrt(double(square)));
    return std::abs(b - r) < s;
}

}  // namespace

bool IsGlossyStyle(int style)
{
    return style >= 2 && style <= 7 && style != StylePearl;
}

bool InsideRoundRect(int x, int y, int w, int h, int r, int px, int py)
{
    const int dx = px - x;
    const int dy = py - y;
    if (r < dy && dy + r < h && r < dx && dx + r < w)
        return true;
    if (dx < r && dy <= r)
        return circleTest(r, dx - r, dy);
    if (dx + r > w && dy <= r)
        return circleTest(r, dx + r - w, dy);
    // Adding 2r - h moves the row into a circle that touches the bottom edge: dy = h becomes 2r,
    // the circle's lowest row.
    if (dx < r && dy + r >= h)
        return circleTest(r, dx - r, dy + 2 * r - h);
    if (dx + r > w && dy + r >= h)
        return circleTest(r, dx + r - w, dy + 2 * r - h);
    return dx > 0 && dx < w && dy > 0 && dy < h;
}

std::optional<int> ShapeRadius(int style, QSize size)
{
    const int w = size.width();
    const int h = size.height();
    int r = 0;
    switch (style) {
    case 2:
    case 4:
    case 5: r = clampRadius(h / 2 + 1, 1, w / 2); break;
    case 3: r = 12; break;
    case 6: r = clampRadius(h / 3, 1, w / 3); break;
    case 7: r = clampRadius(h / 4 + 1, 1, w / 4); break;
    default: return std::nullopt;
    }
    // A button 1 pixel wide caps style 2 at 1 / 2 = 0, which is lifted to 1 here.
    return r > 0 ? r : 1;
}

QRegion RoundShape(QSize size, int r)
{
    QRegion shape;
    for (int y = 0; y <= size.height(); ++y) {
        int runStart = -1;
        // The step past the width counts as outside, so a run still open at the right edge is
        // closed and added.
        for (int x = 0; x <= size.width() + 1; ++x) {
            const bool inside = x <= size.width()
                                && InsideRoundRect(0, 0, size.width(), size.height(), r, x, y);
            if (inside && runStart < 0) {
                runStart = x;
            } else if (!inside && runStart >= 0) {
                shape += QRect(runStart, y, x - runStart, 1);
                runStart = -1;
            }
        }
    }
    return shape;
}

std::optional<Gloss> GlossFor(int style, int r, QSize size)
{
    const int w = size.width();
    const int h = size.height();
    const QPoint bottomCentre(roundHalfEven(w / 2.0), h);
    Gloss g;
    switch (style) {
    case 2:
        g = {50, r / 2, 1, w + 2 * r, roundHalfEven(1.1 * r), r / 2, 300, 60, bottomCentre, 120};
        break;
    case 3: {
        // At height 25, 700 / 25 = 28 gives a glow height of 100 - 28 = 72; at height 40 the
        // quotient is 17, under 20, and 80 is used.
        const int tall = h > 0 ? 700 / h : 0;
        g = {70, r / 3, 0, w + 2 * r, 12, 10, 200, tall < 20 ? 80 : 100 - tall, bottomCentre, 130};
        break;
    }
    case 4:
        g = {70, r / 3 - 1, 0, w + 2 * r, r, r / 2, 200, 70, bottomCentre, 130};
        break;
    case 5:
        g = {40, (-r) / 2 - 1, -r, w + 2 * r, r + 1, r, 60, 60, bottomCentre, 130};
        break;
    case 7:
        g = {50, roundHalfEven(r / 2.0), 2, roundHalfEven(w - r), r + 1, roundHalfEven(r / 2.0),
             60, 60, QPoint(roundHalfEven(w / 2.0), roundHalfEven(h / 2.0)), 100};
        break;
    default:
        return std::nullopt;
    }
    return g;
}

Placement Place(int alignment, QSize button, QSize picture, QSize caption, int r)
{
    const int w = button.width();
    const int h = button.height();
    const int pw = picture.width();
    const int ph = picture.height();
    const int tw = caption.width();
    const int th = caption.height();
    const int tx = std::abs(w / 2 - tw / 2);
    const int beside = std::abs(h / 2 - th / 2);
    const int besideTop = (h - ph) / 2 + 1;
    switch (alignment) {
    case 0:
        // Height 60, picture 20 and caption 10 put the picture at row (60 - 30) / 2 + 1 = 16 and
        // the caption at 30 + 10 - 5 = 35.
        return {{(w - pw) / 2 + 1, (h - ph - th) / 2 + 1}, {tx, std::abs(h / 2 + ph / 2 - th / 2)}};
    case 1:
        return {{(w - pw) / 2, (h - (ph - th)) / 2 + 1}, {tx, std::abs(h / 2 - (ph + th) / 2)}};
    case 2:
        return {{r == 0 ? 8 : r, besideTop}, {tx, beside}};
    case 3:
        return {{w - (r == 0 ? 8 : r) - pw, besideTop}, {tx, beside}};
    default:
        return {};
    }
}

}  // namespace candy
