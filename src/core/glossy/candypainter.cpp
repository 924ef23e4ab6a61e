/*
 * Draws a button in two layers: a face built in an off-screen image, then caption and picture
 * straight onto the caller's painter. Paint picks the face routine by style and lays its image
 * over the target, so pixels a routine leaves untouched stay see-through. The rectangular faces
 * fill rows and put any border on last; the rounded ones test the pixels of the left half and
 * mirror the result. DrawIconWCaption works out its own layout and relies only on the face being
 * there first.
 */
#include "core/glossy/candypainter.h"

#include "core/olecolor.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace candy {

namespace {

QRgb argb(Colour plain)
{
    return olecolor::ToQColor(plain).rgb();
}

Colour rgb(int red, int green, int blue)
{
    return olecolor::Rgb(red, green, blue);
}

// Pixel painting the way the face is drawn: a line leaves out its end
// point, a box includes both corners. Straight lines are written into the
// image's rows directly: a screen paints thousands of them on its first show.
class Canvas {
public:
    // Starts fully transparent. Colours are written with full alpha, so their plain and
    // premultiplied forms are the same.
    explicit Canvas(QSize size) : m_image(size, QImage::Format_ARGB32_Premultiplied)
    {
        m_image.fill(Qt::transparent);
    }

    QImage &image() { return m_image; }

    // Drops points outside the image, so callers may mirror or overrun by a row or column without
    // checking.
    void pixel(int x, int y, Colour colour)
    {
        if (x >= 0 && y >= 0 && x < m_image.width() && y < m_image.height())
            rowAt(y)[x] = rgbOf(colour);
    }

    void line(int x1, int y1, int x2, int y2, Colour colour)
    {
        if (y1 == y2) {
            row(y1, x1, x2, colour);
            return;
        }
        if (x1 == x2) {
            column(x1, y1, y2, colour);
            return;
        }
        const int dx = x2 - x1;
        const int dy = y2 - y1;
        // One pixel per step along the longer axis, so a slanted line has no gaps. From (0,2) to
        // (2,0) there are two steps, painting (0,2) and (1,1).
        const int steps = std::max(std::abs(dx), std::abs(dy));
        for (int i = 0; i < steps; ++i)
            pixel(x1 + int(std::lround(double(dx) * i / steps)),
                  y1 + int(std::lround(double(dy) * i / steps)), colour);
    }

    // From x1 towards x2, x2 left out, in either direction.
    void row(int y, int x1, int x2, Colour colour)
    {
        if (y < 0 || y >= m_image.height())
            return;
        // Turns either direction into a clipped range: from 5 towards 2 gives from = 3 and to = 6,
        // so 5, 4 and 3 are filled and 2 is left out.
        const int from = std::max(x2 >= x1 ? x1 : x2 + 1, 0);
        const int to = std::min(x2 >= x1 ? x2 : x1 + 1, m_image.width());
        if (from < to)
            std::fill(rowAt(y) + from, rowAt(y) + to, rgbOf(colour));
    }

    void box(int x1, int y1, int x2, int y2, Colour colour)
    {
        for (int y = y1; y <= y2; ++y)
            row(y, x1, x2 + 1, colour);
    }

private:
    void column(int x, int y1, int y2, Colour colour)
    {
        if (x < 0 || x >= m_image.width())
            return;
        const int from = std::max(y2 >= y1 ? y1 : y2 + 1, 0);
        const int to = std::min(y2 >= y1 ? y2 : y1 + 1, m_image.height());
        const QRgb value = rgbOf(colour);
        for (int y = from; y < to; ++y)
            rowAt(y)[x] = value;
    }

    QRgb *rowAt(int y) { return reinterpret_cast<QRgb *>(m_image.scanLine(y)); }

    // The faces use a few colours, most of them many times in a row.
    QRgb rgbOf(Colour colour)
    {
        // The flag forces the first conversion. Black is 0, the same as the initial m_lastColour,
        // and would otherwise come out as the initial m_lastRgb, which is transparent.
        if (colour != m_lastColour || !m_converted) {
            m_lastColour = colour;
            m_lastRgb = argb(colour);
            m_converted = true;
        }
        return m_lastRgb;
    }

    QImage m_image;
    Colour m_lastColour = 0;
    QRgb m_lastRgb = 0;
    bool m_converted = false;
};

// Share of the way along a gradient; an empty gradient stays at its start.
double along(int step, int length)
{
    return length > 0 ? double(step) / length : 0.0;
}

struct Border {
    Colour corner;
    Colour diagonal;
    Colour edge;
};

// The rim of the rectangular styles: straight edges, cut corners.
void paintBorder(Canvas &c, int w, int h, const Border &k)
{
    // The lines run clockwise and each starts on the pixel the one before left out: the first
    // diagonal stops short of (2,0), where the top edge begins. Moving one end point alone opens a
    // gap. The outermost corner pixels, such as (0,0), are not touched.
    const int b = h - 1;
    c.pixel(0, 1, k.corner);
    c.pixel(1, 0, k.corner);
    c.line(0, 2, 2, 0, k.diagonal);
    c.line(2, 0, w - 3, 0, k.edge);
    c.pixel(w - 2, 0, k.corner);
    c.pixel(w - 1, 1, k.corner);
    c.line(w - 3, 0, w - 1, 2, k.diagonal);
    c.line(w - 1, 2, w - 1, b - 2, k.edge);
    c.pixel(w - 1, b - 1, k.corner);
    c.pixel(w - 2, b, k.corner);
    c.line(w - 1, b - 2, w - 3, b, k.diagonal);
    c.line(w - 3, b, 2, b, k.edge);
    c.pixel(1, b, k.corner);
    c.pixel(0, b - 1, k.corner);
    c.line(2, b, 0, b - 2, k.diagonal);
    c.line(0, b - 2, 0, 2, k.edge);
}

// The three gradients of a pressed or lit face: top rows, body, bottom rows.
struct FaceRamp {
    Colour top;
    Colour body;
    Colour lower;
    Colour end;
    int bottomRows;  // index of the last bottom row
};

void paintRamp(Canvas &c, int w, int h, const FaceRamp &r)
{
    const int b = h - 1;
    const int rt = w - 1;
    // Rows 1 to 4 take the shares 0, 1/3, 2/3 and 1. Column w - 1 is left out here and gets its
    // colour from the border.
    for (int i = 0; i <= 3; ++i)
        c.row(i + 1, 0, rt, Mix(r.top, r.body, i / 3.0));
    // The share passes 1 near the end: with h = 40, row 34 gets 34 / 33, which Mix carries
    // slightly beyond the lower colour. Row 35 is then repainted by the next loop with the lower
    // colour itself.
    for (int j = 4; j <= b - 4; ++j)
        c.row(j, 0, rt, Mix(r.body, r.lower, along(j, b - 6)));
    // With bottomRows 3 this ends in row b - 1; with 4 it also fills row b at a share of 4/3,
    // beyond the end colour.
    for (int j = 0; j <= r.bottomRows; ++j)
        c.row(b - 4 + j, 0, rt, Mix(r.lower, r.end, j / 3.0));
}

void paintScreenBack(Canvas &c, int w, int h, const QColor &screenBack)
{
    if (screenBack.isValid())
        c.box(0, 0, w - 1, h - 1, olecolor::FromQColor(screenBack));
}

void paintRim(Canvas &c, int w, int h, Colour first, Colour second, Colour third, Colour last)
{
    const int b = h - 1;
    const int rt = w - 1;
    c.row(1, 0, rt, first);
    c.row(2, 0, rt, second);
    for (int i = 3; i <= b - 3; ++i) {
        const Colour colour = Mix(second, third, along(i, b));
        // Three columns on the left but two on the right, because a row leaves out its end. Once
        // paintBorder has covered columns 0 and w - 1, two show at each side.
        c.row(i, 0, 3, colour);
        c.row(i, w - 3, rt, colour);
    }
    c.row(b - 2, 0, rt, third);
    c.row(b - 1, 0, rt, last);
}

void paintLight(Canvas &c, int w, int h, int state, const QColor &screenBack)
{
    const int b = h - 1;
    const int rt = w - 1;
    paintScreenBack(c, w, h, screenBack);
    if (state == StatePressed) {
        paintRamp(c, w, h, {rgb(209, 204, 193), rgb(229, 228, 221), rgb(226, 226, 218),
                            rgb(242, 241, 238), 4});
    } else {
        // This gradient reaches row b - 3; the next loop repaints its last two rows as part of the
        // four darker ones at the bottom.
        const int n = b - 3;
        for (int i = 0; i <= n; ++i)
            c.row(i, 1, rt, Mix(rgb(255, 255, 255), rgb(236, 235, 230), along(i, n)));
        for (int i = 0; i <= 3; ++i)
            c.row(b - 4 + i, 0, rt, Mix(rgb(236, 235, 230), rgb(214, 208, 197), i / 3.0));
    }
    // The rim has to go over the face and under the border. Normal and checked have no rim, so
    // this style draws them alike.
    if (state == StateFocused)
        paintRim(c, w, h, rgb(206, 231, 255), rgb(188, 212, 246), rgb(137, 173, 228),
                 rgb(105, 130, 238));
    else if (state == StateHover)
        paintRim(c, w, h, rgb(255, 240, 202), rgb(253, 216, 137), rgb(248, 178, 48),
                 rgb(229, 151, 0));
    paintBorder(c, w, h, {rgb(122, 149, 168), rgb(37, 87, 131), rgb(0, 60, 116)});
}

void paintFlat(Canvas &c, int w, int h, int state, const QColor &screenBack)
{
    paintScreenBack(c, w, h, screenBack);
    switch (state) {
    case StatePressed:
        paintRamp(c, w, h, {rgb(220, 218, 209), rgb(231, 230, 224), rgb(225, 224, 216),
                            rgb(235, 234, 229), 3});
        paintBorder(c, w, h, {rgb(215, 215, 204), rgb(179, 179, 168), rgb(157, 157, 146)});
        break;
    case StateHover:
        paintRamp(c, w, h, {rgb(254, 254, 253), rgb(252, 252, 249), rgb(238, 237, 229),
                            rgb(215, 210, 198), 3});
        paintBorder(c, w, h, {rgb(232, 232, 221), rgb(216, 216, 205), rgb(206, 206, 195)});
        break;
    case StateChecked:
        c.box(1, 1, w - 2, h - 2, White);
        paintBorder(c, w, h, {rgb(203, 213, 214), rgb(152, 175, 190), rgb(122, 152, 175)});
        break;
    // Normal and focused show nothing but the screen's back colour, or stay transparent without
    // one.
    default:
        break;
    }
}

std::optional<Colour> baseColour(const Colours &colours, int state)
{
    // Focus does not change the face colour, and checked shares the colour of pressed. For an
    // unknown state the callers paint no face.
    switch (state) {
    case StateNormal:
    case StateFocused: return colours.up;
    case StatePressed:
    case StateChecked: return colours.down;
    case StateHover: return colours.hover;
    default: return std::nullopt;
    }
}

// Concentric ellipses from the face colour at the rim to the bright colour
// at the centre.
void paintGlow(QImage &image, const Gloss &g, Colour base, Colour bright)
{
    const int w = image.width();
    const int h = image.height();
    // Half-axes in pixels from percentages of the button's size. A zero must end here, because the
    // steps below divide by rx or ry.
    const int rx = int(std::nearbyint(w * g.glowWidth / 100.0));
    const int ry = int(std::nearbyint(h * g.glowHeight / 100.0));
    if (rx <= 0 || ry <= 0)
        return;
    int left = g.glowCentre.x() - rx;
    int right = g.glowCentre.x() + rx;
    int top = g.glowCentre.y() - ry;
    int bottom = g.glowCentre.y() + ry;
    const bool wide = ry < rx;
    // The longer axis shrinks faster so that both run out at about the same time: rx = 60 and ry =
    // 20 give steps of 3 and 1, hence 20 ellipses. The ratio is at least 1, so neither step is 0
    // and the loop ends.
    const int stepX = wide ? int(std::nearbyint(double(rx) / ry)) : 1;
    const int stepY = wide ? 1 : int(std::nearbyint(double(ry) / rx));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    Colour colour = base;
    for (int k = 1; right > left && bottom > top;) {
        painter.setBrush(olecolor::ToQColor(colour));
        painter.drawEllipse(QRectF(left, top, right - left, bottom - top));
        left += stepX;
        right -= stepX;
        top += stepY;
        bottom -= stepY;
        ++k;
        // k is already 2 for the second ellipse: with ry = 20 and a strength of 100 it lies 10
        // percent towards the bright colour. Blend clamps shares above 100.
        colour = Blend(base, bright, int(std::nearbyint(double(k) * g.glowStrength / ry)));
    }
}

void paintGlossy(Canvas &c, QSize size, const Look &look, int state, int radius,
                 const QPalette &palette)
{
    const std::optional<Colour> stateColour = baseColour(look.colours, state);
    // The radius is 0 until a shape was built; 1 keeps the division by r below valid.
    const int r = std::max(radius, 1);
    const std::optional<Gloss> gloss = GlossFor(look.style, r, size);
    if (!stateColour || !gloss)
        return;
    Colour base = olecolor::Translate(*stateColour, palette);
    Colour bright = olecolor::Translate(look.colours.bright, palette);
    // Has to come before the border is derived, so that the border of a disabled button follows
    // the replaced face colour.
    if (!look.enabled) {
        base = DisabledFace;
        bright = White;
    }
    // The sign picks the target and the size the share: -30 is 30 percent towards black, 30 the
    // same towards white, and 0 gives the face colour itself.
    const Colour border = look.borderBrightness < 0 ? Blend(base, Black, -look.borderBrightness)
                                                    : Blend(base, White, look.borderBrightness);
    QPainterPath band;
    // normalized() swaps edges given in reverse order, which would otherwise make a rectangle of
    // negative size.
    band.addRoundedRect(QRectF(QPointF(gloss->left, gloss->top), QPointF(gloss->right, gloss->bottom))
                            .normalized(),
                        gloss->corner, gloss->corner);

    const int w = size.width();
    const int h = size.height();
    // Back to front: face colour everywhere, the glow on it, then border and band over both.
    c.image().fill(argb(base));
    paintGlow(c.image(), *gloss, base, bright);
    // Only the left half is tested; w - x mirrors it. Column w (for x = 0) and row h lie outside
    // the image and are dropped by Canvas. Corners outside the rounded shape get the border
    // colour, so nothing stays transparent.
    for (int y = 0; y <= h; ++y) {
        for (int x = 0; x <= w / 2; ++x) {
            if (!InsideRoundRect(1, 1, w - 2, h - 2, r, x, y)) {
                c.pixel(x, y, border);
                // The band test below uses x + 0.5 and y + 0.5, the centre of the pixel.
                c.pixel(w - x, y, border);
            } else if (band.contains(QPointF(x + 0.5, y + 0.5))) {
                // The first band pixel settles the row as far as its mirror image, so the scan can
                // stop. The band fades downwards: a factor of 60 and r = 12 put row 4 at 20
                // percent from white to the face colour.
                c.row(y, x, w - x + 1, Blend(White, base, y * gloss->factor / r));
                break;
            }
        }
    }
}

void paintPearl(Canvas &c, QSize size, const Look &look, int state, int radius,
                const QPalette &palette)
{
    const std::optional<Colour> stateColour = baseColour(look.colours, state);
    // These are the last column and row, not the full size as in paintGlossy, so w - x stays
    // within the image. A button one pixel high makes h 0, which the body share divides by, hence
    // the early return.
    const int w = size.width() - 1;
    const int h = size.height() - 1;
    if (!stateColour || h < 1)
        return;
    const int r = std::max(radius, 1);
    const Colour base = olecolor::Translate(*stateColour, palette);
    const Colour bright = olecolor::Translate(look.colours.bright, palette);
    const Colour edge = Blend(Black, base, 50);
    const int highR = (2 * r) / 3;
    Colour highlight = White;
    for (int y = 0; y <= h; ++y) {
        // Pure white in row 0, then less than 30 percent towards the face colour; from row r on
        // the last value is kept.
        if (y < r)
            highlight = Blend(White, base, y * 30 / r);
        // Bright at top and bottom, face colour in the middle: with h = 40, row 0 gives 100, row
        // 10 gives 50 and row 20 gives 0.
        const Colour body = Blend(base, bright, std::abs(((2 * y - h) * 100) / h));
        for (int x = 0; x <= w / 2; ++x) {
            Colour colour;
            if (InsideRoundRect(1, 1, w - 2, h - 2, r, x, y)) {
                // The highlight is what lies in the first rounded shape but not in the second,
                // which differs only in its second argument: with r = 12 that is 6 instead of 2.
                const bool upper = InsideRoundRect(4, 2, w - r, 2 * r - 1, highR, x, y)
                                   && !InsideRoundRect(4, r / 2, w - r, 2 * r - 1, highR, x, y);
                colour = upper ? highlight : body;
            } else if (InsideRoundRect(0, 0, w, h, r, x, y)) {
                colour = edge;
            } else {
                // Pixels beyond the outer shape stay transparent, unlike in paintGlossy.
                continue;
            }
            c.pixel(x, y, colour);
            c.pixel(w - x, y, colour);
        }
    }
}

// One colour in the shape of the picture's opaque pixels.
QImage silhouette(const QImage &picture, const QColor &colour)
{
    // SourceIn keeps the alpha already there and replaces only the colour, so it needs a format
    // with alpha. Half-transparent edges stay soft; a picture without transparency becomes a plain
    // rectangle.
    QImage shape = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&shape);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shape.rect(), colour);
    return shape;
}

// The platform's disabled look: a light copy one pixel down and right under
// a shadow-coloured one.
template <typename Draw>
void embossed(const QPalette &palette, Draw draw)
{
    // The light copy goes first so that the shadow copy covers it and only a rim shows at the
    // lower right.
    draw(QPoint(1, 1), olecolor::ToQColor(olecolor::Translate(olecolor::Sys3DHighlight, palette)));
    draw(QPoint(0, 0), olecolor::ToQColor(olecolor::Translate(olecolor::SysButtonShadow, palette)));
}

}  // namespace

void Paint(QPainter &painter, QSize size, const Look &look, int state, const Surroundings &around,
           const QPalette &palette)
{
    if (size.isEmpty())
        return;
    // A style that none of the branches takes leaves this image transparent; caption and picture
    // are still drawn.
    Canvas canvas(size);
    if (look.style == StyleLight)
        paintLight(canvas, size.width(), size.height(), state, around.screenBack);
    else if (look.style == StyleFlat)
        paintFlat(canvas, size.width(), size.height(), state, around.screenBack);
    else if (look.style == StylePearl)
        paintPearl(canvas, size, look, state, around.radius, palette);
    else if (IsGlossyStyle(look.style))
        paintGlossy(canvas, size, look, state, around.radius, palette);
    painter.drawImage(0, 0, canvas.image());
    DrawIconWCaption(painter, size, look, state, around.radius, palette);
}

void DrawIconWCaption(QPainter &painter, QSize size, const Look &look, int state, int radius,
                      const QPalette &palette)
{
    // Measured with the same flag it is drawn with, so "&Save" counts as "Save". An empty caption
    // gives an invalid size, which Place receives as 0 by 0.
    const QSize captionSize = look.caption.isEmpty()
                                  ? QSize()
                                  : painter.fontMetrics().size(Qt::TextShowMnemonic, look.caption);
    const QSize pictureSize = look.picture.isNull() ? QSize(0, 0) : look.picture.size();
    const Placement at = Place(look.pictureAlignment, size, pictureSize,
                               captionSize.isValid() ? captionSize : QSize(0, 0), radius);
    // Only caption and picture move when pressed; the face stays where it is.
    const QPoint offset = state == StatePressed ? QPoint(1, 1) : QPoint(0, 0);

    if (!look.caption.isEmpty()) {
        const QRect box(at.caption + offset, captionSize);
        // Each line centred on its own: where a line stands depends neither
        // on the length of the others nor on its writing direction.
        auto drawCaption = [&](QPoint shift, const QColor &colour) {
            painter.setPen(colour);
            painter.drawText(box.translated(shift), Qt::TextShowMnemonic | Qt::AlignHCenter, look.caption);
        };
        // Disabled is tested first, so neither the text colour nor the highlight colour applies
        // then.
        if (!look.enabled) {
            embossed(palette, drawCaption);
        } else {
            // A checked button shows no highlight even under the pointer, because
            // Interaction::state reports StateChecked instead of StateHover.
            const bool lit = state == StateHover && look.captionHighLite;
            const Colour text = lit ? look.captionHighLiteColor : look.foreColor;
            drawCaption(QPoint(0, 0), olecolor::ToQColor(olecolor::Translate(text, palette)));
        }
    }

    if (!look.picture.isNull()) {
        const QPoint topLeft = at.picture + offset;
        if (!look.enabled) {
            embossed(palette, [&](QPoint shift, const QColor &colour) {
                painter.drawImage(topLeft + shift, silhouette(look.picture, colour));
            });
        } else if (state == StateHover && look.iconHighLite) {
            const QColor lit = olecolor::ToQColor(olecolor::Translate(look.iconHighLiteColor, palette));
            // The highlight replaces all of the picture's own colours with one, leaving only its
            // shape.
            painter.drawImage(topLeft, silhouette(look.picture, lit));
        } else {
            painter.drawImage(topLeft, look.picture);
        }
    }
}

}  // namespace candy
