/*
 * Paints a button from a Look, a State and a palette, and works out where its caption and picture
 * go. Paint() resolves the stored colours, fills the background unless it is to show through,
 * draws the border or face of the style, and then puts picture, focus rectangle and caption on
 * top. The borders and faces are layered strokes, so a later line replaces the pixels of an
 * earlier one and their order matters. LayOut() needs just a size and font metrics, and XpShape()
 * just a size. Nothing is kept between calls.
 */
#include "core/controls/xpbuttonpainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace xpbutton {

using olecolor::Colour;

namespace {

// Shared by measuring and drawing. If the two differed, the text could wrap differently from the
// rectangle LayOut() made for it.
constexpr int TextFlags = Qt::AlignHCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
const Colour ShadowGrey = olecolor::Rgb(146, 146, 146);

// Rounds halves to the even neighbour under the default rounding mode, so -12.5 becomes -12 and
// -7.5 becomes -8.
int roundHalfEven(double value)
{
    return int(std::nearbyint(value));
}

// One-pixel drawing on (left, top, right, bottom) rectangles whose right and
// bottom lie outside them.
class Canvas {
public:
    Canvas(QPainter &painter, QSize size) : W(size.width()), H(size.height()), m_painter(painter) {}

    void fill(int left, int top, int right, int bottom, Colour colour)
    {
        // An empty or reversed rectangle draws nothing, so the inset lines of the faces simply
        // drop out on very small buttons.
        if (right > left && bottom > top)
            m_painter.fillRect(QRect(left, top, right - left, bottom - top), olecolor::ToQColor(colour));
    }
    void fillAll(Colour colour) { fill(0, 0, W, H, colour); }
    // Draws four strips one pixel thick. Callers use the edges as a trick: with right = W + 1 and
    // bottom = H + 1 those two strips land at x = W and y = H, outside the button, and just the
    // top and left sides show.
    void frame(int left, int top, int right, int bottom, Colour colour)
    {
        fill(left, top, right, top + 1, colour);
        fill(left, bottom - 1, right, bottom, colour);
        fill(left, top, left + 1, bottom, colour);
        fill(right - 1, top, right, bottom, colour);
    }
    // A horizontal or vertical line without its end point.
    void line(int x1, int y1, int x2, int y2, Colour colour)
    {
        // Equal y values mean a horizontal line. The coordinates have to ascend, since fill()
        // drops reversed ones.
        if (y1 == y2)
            fill(x1, y1, x2, y1 + 1, colour);
        else
            fill(x1, y1, x1 + 1, y2, colour);
    }
    void pixel(int x, int y, Colour colour) { fill(x, y, x + 1, y + 1, colour); }
    // Colours the pixel diagonally inside each corner, which makes a one-pixel outline look
    // rounded once XpShape() has cut the corner itself.
    void corners(Colour colour)
    {
        pixel(1, 1, colour);
        pixel(1, H - 2, colour);
        pixel(W - 2, 1, colour);
        pixel(W - 2, H - 2, colour);
    }
    QPainter &painter() { return m_painter; }

    const int W;
    const int H;

private:
    QPainter &m_painter;
};

struct Colours {
    explicit Colours(const QPalette &palette) : palette(palette) {}
    Colour operator()(Colour stored) const { return olecolor::Translate(stored, palette); }
    // Held by reference, so the palette must outlive this object; Paint() keeps both for the
    // length of one call.
    const QPalette &palette;
};

// Draws bevel + 1 rings from the inside out, each a further step from the face colour: bevel 2 and
// depth 10 shift by -10 for ring 2, again for ring 1 and again for ring 0. The second pass
// lightens the top and left sides over that. It stops one pixel short, so the top-right and
// bottom-left corners keep the first shade.
void raisedBevel(Canvas &c, Colour colour, int bevel, int depth)
{
    Colour k = colour;
    for (int i = bevel; i >= 0; --i) {
        k = olecolor::Shift(k, -depth);
        c.frame(i, i, c.W - i, c.H - i, k);
    }
    k = colour;
    for (int i = bevel; i >= 0; --i) {
        k = olecolor::Lighten(k, depth);
        c.line(i, i, c.W - (i + 1), i, k);
        c.line(i, i, i, c.H - (i + 1), k);
    }
}

// The same rings as in raisedBevel() with the shades exchanged, so the lightened sides are right
// and bottom.
void sunkenBevel(Canvas &c, Colour colour, int bevel, int depth)
{
    Colour k = colour;
    for (int i = bevel; i >= 0; --i) {
        k = olecolor::Lighten(k, depth);
        c.frame(i, i, c.W - i, c.H - i, k);
    }
    k = colour;
    for (int i = bevel; i >= 0; --i) {
        k = olecolor::Shift(k, -depth);
        c.line(i, i, c.W - (i + 1), i, k);
        c.line(i, i, i, c.H - (i + 1), k);
    }
}

// Styles 0 and 1: a classic 3-D button, or a flat one that rises under the pointer.
void classicBorder(Canvas &c, const Look &look, const State &state, Colour surface, const Colours &T)
{
    const Colour highlight = T(olecolor::Sys3DHighlight);
    const Colour shadow = T(olecolor::SysButtonShadow);
    const bool classic = look.buttonStyle == Classic;
    if (state.pressed) {
        if (look.bevel > 1) {
            sunkenBevel(c, surface, look.bevel, look.bevelDepth);
        } else {
            // The first frame colours all four sides. The second has its right and bottom strips
            // outside the button and recolours just top and left, which leaves the highlight at
            // right and bottom and looks sunken.
            c.frame(0, 0, c.W, c.H, highlight);
            c.frame(0, 0, c.W + 1, c.H + 1, shadow);
        }
    }
    // An unpressed button is raised under the pointer in both styles. At rest Classic is raised as
    // well, while Toolbar has no border.
    if ((state.hover && !state.pressed) || (classic && !state.hover && !state.pressed)) {
        if (look.bevel > 1) {
            raisedBevel(c, surface, look.bevel, look.bevelDepth);
        } else {
            c.frame(0, 0, c.W, c.H, shadow);
            c.frame(0, 0, c.W + 1, c.H + 1, highlight);
        }
    }
    // Drawn over the border chosen above. A default button gets it in either style; focus alone
    // brings it to an unpressed Classic button.
    if (state.isDefault || (classic && state.hasFocus && !state.pressed)) {
        if (look.bevel > 1) {
            raisedBevel(c, surface, look.bevel, look.bevelDepth + 3);
        } else {
            c.frame(0, 0, c.W - 1, c.H - 1, shadow);
            c.frame(0, 0, c.W + 1, c.H + 1, highlight);
            c.frame(-1, -1, c.W + 1, c.H + 1, T(olecolor::Sys3DDarkShadow));
        }
    }
}

// Style 3: gradient face with rounded corners and coloured rims.
void xpFace(Canvas &c, const Look &look, const State &state, const Colours &T)
{
    using olecolor::Shift;
    const int W = c.W;
    const int H = c.H;
    const Colour back = T(look.backColor);
    const Colour q = Shift(back, 48);
    const Colour focusRim = look.xpDefaultColors ? olecolor::Rgb(140, 170, 230) : T(look.xpColorPressed);
    const Colour hoverRim = look.xpDefaultColors ? olecolor::Rgb(225, 153, 71) : T(look.xpColorHover);
    const Colour dark = T(olecolor::Sys3DDarkShadow);
    // Has to follow the gradient, whose rows span the full width and would wipe out the sides.
    const auto outline = [&] {
        c.frame(0, 0, W, H, dark);
        c.corners(dark);
    };

    c.fillAll(back);
    // A disabled face is flat and returns early, so pressed, focus and hover have no effect on it.
    if (!state.enabled) {
        c.fillAll(Shift(q, -24));
        c.frame(0, 0, W, H, Shift(q, -84));
        c.corners(Shift(q, -72));
        return;
    }
    if (state.pressed) {
        const Colour r = Shift(q, -32);
        // Runs from the bottom row up, so the shift grows towards the top: with H = 30 the bottom
        // row gets -0.5, rounded to 0, the middle -8 and the top row -15.
        for (int i = 1; i <= H; ++i)
            c.line(0, H - i, W, H - i, Shift(r, roundHalfEven(-15.0 * i / H)));
        outline();
        c.line(2, H - 2, W - 2, H - 2, Shift(r, 16));
        c.line(1, H - 3, W - 2, H - 3, Shift(r, 10));
        c.line(W - 2, 2, W - 2, H - 2, Shift(r, 5));
        c.line(W - 3, 3, W - 3, H - 3, r);
        c.line(2, 1, W - 2, 1, Shift(r, -32));
        c.line(1, 2, W - 2, 2, Shift(r, -24));
        c.line(1, 2, 1, H - 2, Shift(r, -32));
        c.line(2, 2, 2, H - 2, Shift(r, -22));
        return;
    }
    // Starts at row 1 because outline() paints row 0; the last pass falls just below the button.
    // With H = 50, row 25 is shifted by -12.5, rounded to -12.
    for (int i = 1; i <= H; ++i)
        c.line(0, i, W, i, Shift(q, roundHalfEven(-25.0 * i / H)));
    outline();
    if (state.hasFocus) {
        c.frame(1, 2, W - 1, H - 2, focusRim);
        c.line(2, H - 2, W - 2, H - 2, Shift(focusRim, -33));
        c.line(2, 1, W - 2, 1, Shift(focusRim, 65));
        c.line(1, 2, W - 1, 2, Shift(focusRim, 50));
        c.line(2, 3, 2, H - 3, Shift(focusRim, 31));
        c.line(W - 3, 3, W - 3, H - 3, Shift(focusRim, 31));
    } else {
        c.line(2, H - 2, W - 2, H - 2, Shift(q, -48));
        c.line(1, H - 3, W - 2, H - 3, Shift(q, -32));
        c.line(W - 2, 2, W - 2, H - 2, Shift(q, -36));
        c.line(W - 3, 3, W - 3, H - 3, Shift(q, -24));
        c.line(2, 1, W - 2, 1, Shift(q, 16));
        c.line(1, 2, W - 2, 2, Shift(q, 10));
        c.line(1, 2, 1, H - 2, Shift(q, -5));
        c.line(2, 3, 2, H - 3, Shift(q, -10));
    }
    // Uses the same coordinates as the focus rim, so under the pointer the hover rim replaces it
    // completely.
    if (state.hover) {
        c.frame(1, 2, W - 1, H - 2, hoverRim);
        c.line(2, H - 2, W - 2, H - 2, Shift(hoverRim, -40));
        c.line(2, 1, W - 2, 1, Shift(hoverRim, 90));
        c.line(1, 2, W - 1, 2, Shift(hoverRim, 35));
        c.line(2, 3, 2, H - 3, Shift(hoverRim, 20));
        c.line(W - 3, 3, W - 3, H - 3, Shift(hoverRim, 20));
    }
}

// The bitmap with its mask colour made transparent.
QImage keyed(const QImage &picture, Colour maskColour)
{
    // Gives one QRgb per pixel for the loop below and leaves the caller's picture untouched.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = olecolor::ToQColor(maskColour).rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The key has full alpha, so the pixel's alpha is forced to full before comparing. The
            // match is exact: a shade one step off the mask colour stays.
            if ((row[x] | 0xFF000000u) == key)
                row[x] = 0;
        }
    }
    return image;
}

// Every pixel that is neither transparent nor white, in one colour.
QImage silhouette(const QImage &image, Colour colour)
{
    QImage mono(image.size(), QImage::Format_ARGB32);
    // A new QImage has undefined contents, and the loop writes nothing but the inked pixels.
    mono.fill(Qt::transparent);
    const QRgb ink = olecolor::ToQColor(colour).rgb();
    for (int y = 0; y < image.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(mono.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha below 128 counts as transparent. White is skipped whatever its alpha, so white
            // areas of a picture leave no shadow.
            if (qAlpha(from[x]) >= 128 && (from[x] | 0xFF000000u) != 0xFFFFFFFFu)
                to[x] = ink;
        }
    }
    return mono;
}

void paintPicture(Canvas &c, const Look &look, const State &state, const QRect &place, const Colours &T)
{
    const bool lifted = look.buttonStyle == FlatHover && state.hover && !state.pressed;
    // A hovered FlatHover picture moves 3 pixels up and left, over a grey shadow left at its
    // normal place. In the other styles a pressed picture moves 1 pixel down and right, together
    // with the caption.
    const int offset = lifted ? -3 : (state.pressed && look.buttonStyle != FlatHover ? 1 : 0);
    // The mask is removed before scaling, while its colour is still exact. Fast scaling copies
    // pixels without blending, so no mixed shades appear along the edges.
    const QImage image = keyed(look.picture, look.maskColor)
                             .scaled(place.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QPainter &p = c.painter();
    if (lifted && state.enabled)
        p.drawImage(place.topLeft(), silhouette(image, ShadowGrey));
    const QPoint at = place.topLeft() + QPoint(offset, offset);
    if (state.enabled) {
        p.drawImage(at, image);
    } else {
        // The light copy goes first, one pixel down and right, and the shadow copy covers most of
        // it; the rim that remains makes the disabled picture look engraved.
        p.drawImage(at + QPoint(1, 1), silhouette(image, T(olecolor::Sys3DHighlight)));
        p.drawImage(at, silhouette(image, T(olecolor::SysButtonShadow)));
    }
}

void paintFocusRect(Canvas &c, Colour colour)
{
    QPainter &p = c.painter();
    p.save();
    // Width 0 is a cosmetic pen, one pixel wide under any scaling of the painter.
    QPen pen(olecolor::ToQColor(colour), 0);
    pen.setDashPattern({1, 1});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // drawRect() with such a pen covers one pixel more than the given width, hence the -1: for W =
    // 100 the outline runs from column 4 to column 95.
    p.drawRect(QRect(4, 4, c.W - 8 - 1, c.H - 8 - 1));
    p.restore();
}

void paintCaption(Canvas &c, const Look &look, const State &state, QRect place, const Colours &T)
{
    QPainter &p = c.painter();
    // place is a copy, so the shift does not reach the caller's layout.
    if (state.pressed && look.buttonStyle != FlatHover)
        place.translate(1, 1);
    p.save();
    if (state.enabled) {
        p.setPen(olecolor::ToQColor(T(look.foreColor)));
        p.drawText(place, TextFlags, look.caption);
    } else {
        p.setPen(olecolor::ToQColor(T(olecolor::Sys3DHighlight)));
        p.drawText(place.adjusted(1, 1, 1, 0), TextFlags, look.caption);
        p.setPen(olecolor::ToQColor(T(olecolor::SysButtonShadow)));
        p.drawText(place, TextFlags, look.caption);
    }
    p.restore();
}

}  // namespace

// Centres the contents in an area 4 pixels in from each side. A picture and a caption together are
// centred as one block with a gap of 4 between them.
Layout LayOut(QSize size, const Look &look, const QFontMetrics &metrics)
{
    const int L = 4;
    const int T = 4;
    const int R = size.width() - 4;
    const int B = size.height() - 4;
    const int pw = look.pictureWidth;
    const int ph = look.pictureHeight;

    // The text keeps one average character of margin on either side.
    const int margin = metrics.averageCharWidth();
    // The width is at least 1 even on a tiny button, and the great height lets the caption wrap
    // into as many lines as it needs.
    const QRect measured = metrics.boundingRect(QRect(0, 0, std::max(R - L - 2 * margin, 1), 100000),
                                                TextFlags, look.caption);
    // An empty caption counts as 0 by 0, whatever the metrics return for it.
    const int tw = look.caption.isEmpty() ? 0 : measured.width();
    const int th = look.caption.isEmpty() ? 0 : measured.height();

    Layout layout;
    // For a button 108 wide and text 40 wide, x is 4 + (100 - 40) / 2 = 34.
    layout.caption = QRect(L + ((R - L) - tw) / 2, T + ((B - T) - th) / 2, tw, th);
    if (look.picture.isNull())
        return layout;
    if (look.caption.isEmpty()) {
        layout.picture = QRect(L + ((R - L) - pw) / 2, T + ((B - T) - ph) / 2, pw, ph);
        return layout;
    }
    switch (look.picturePosition) {
    case Above:
        layout.picture = QRect(L + ((R - L) - pw) / 2, T + ((B - T) - (th + 4 + ph)) / 2, pw, ph);
        layout.caption.moveTo(L + ((R - L) - tw) / 2, layout.picture.top() + ph + 4);
        break;
    case Left:
        // With the same 108 and 40 and a picture 16 wide, the block is 60 wide: the picture starts
        // at 4 + 40 / 2 = 24 and the caption at 24 + 16 + 4 = 44.
        layout.picture = QRect(L + ((R - L) - (tw + 4 + pw)) / 2, T + ((B - T) - ph) / 2, pw, ph);
        layout.caption.moveTo(layout.picture.left() + pw + 4, T + ((B - T) - th) / 2);
        break;
    case Right:
        layout.caption.moveTo(L + ((R - L) - (tw + 4 + pw)) / 2, T + ((B - T) - th) / 2);
        layout.picture = QRect(layout.caption.left() + tw + 4, T + ((B - T) - ph) / 2, pw, ph);
        break;
    case Below:
        layout.caption.moveTo(L + ((R - L) - tw) / 2, T + ((B - T) - (th + 4 + ph)) / 2);
        layout.picture = QRect(L + ((R - L) - pw) / 2, layout.caption.top() + th + 4, pw, ph);
        break;
    }
    return layout;
}

void Paint(QPainter &painter, QSize size, const Look &look, const State &state, const QPalette &palette)
{
    Canvas c(painter, size);
    const Colours T(palette);
    const int style = look.buttonStyle;
    Colour surface = T(look.backColor);

    // Xp is not in this list because its face covers the whole area, and a pressed FlatHover
    // button is filled as well.
    const bool seeThrough = look.transparentBG
                            && (style == Classic || style == Toolbar || style == Borderless
                                || (style == FlatHover && !state.pressed));
    if (!seeThrough)
        c.fillAll(surface);

    switch (style) {
    case FlatHover: {
        const olecolor::Channels h = olecolor::Split(T(olecolor::SysHighlight));
        // The default shades are the highlight colour raised by fixed amounts: a highlight red of
        // 49 gives 220 for hover and 205 for pressed.
        const Colour hoverColour = look.xpDefaultColors ? olecolor::Rgb(h.red + 171, h.green + 154, h.blue + 108)
                                                        : T(look.xpColorHover);
        const Colour pressedColour = look.xpDefaultColors
                                         ? olecolor::Rgb(h.red + 156, h.green + 139, h.blue + 108)
                                         : T(look.xpColorPressed);
        if (state.hover && !state.pressed) {
            surface = hoverColour;
            c.fillAll(surface);
        }
        if (state.pressed) {
            surface = pressedColour;
            c.fillAll(surface);
        }
        // A pressed button without the pointer over it has no border unless xpShowBorderAlways is
        // set.
        if (state.hover || look.xpShowBorderAlways)
            c.frame(0, 0, c.W, c.H, T(look.foreColor));
        break;
    }
    case Xp:
        xpFace(c, look, state, T);
        break;
    case Classic:
    case Toolbar:
        classicBorder(c, look, state, surface, T);
        break;
    default:
        break;
    }

    // Measures with the painter's current font, the one the caption is drawn in, so the caller has
    // to set it before calling Paint().
    const Layout layout = LayOut(size, look, QFontMetrics(painter.font()));
    if (!look.picture.isNull())
        paintPicture(c, look, state, layout.picture, T);
    // Xp is left out because xpFace() shows the focus by its coloured rim.
    if (state.hasFocus && style != Xp && look.showFocusRect)
        paintFocusRect(c, T(look.foreColor));
    if (!look.caption.isEmpty())
        paintCaption(c, look, state, layout.caption, T);
}

// Cuts three pixels at each corner, the corner itself and its neighbour along either side. For 80
// by 24 the top right loses (78, 0), (79, 0) and (79, 1).
QRegion XpShape(QSize size)
{
    const int W = size.width();
    const int H = size.height();
    QRegion shape(0, 0, W, H);
    const QPoint cut[] = {{0, 0},         {1, 0},         {0, 1},         {W - 2, 0},
                          {W - 1, 0},     {W - 1, 1},     {0, H - 1},     {1, H - 1},
                          {0, H - 2},     {W - 2, H - 1}, {W - 1, H - 1}, {W - 1, H - 2}};
    for (const QPoint &p : cut)
        shape -= QRegion(p.x(), p.y(), 1, 1);
    return shape;
}

}  // namespace xpbutton
