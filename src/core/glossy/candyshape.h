#pragma once

#include <QPoint>
#include <QRegion>
#include <QSize>

#include <optional>

// Geometry of the glossy button: its rounded window shape, the gloss band and
// glow of the glossy styles, and where caption and picture go.
namespace candy {

// Style values: 0 light face with a dark rim, 1 flat until touched, 2 to 5
// and 7 glossy, 6 pearl.
inline constexpr int StyleLight = 0;
inline constexpr int StyleFlat = 1;
inline constexpr int StylePearl = 6;

bool IsGlossyStyle(int style);

// Whether pixel (px, py) lies in the rounded rectangle (x, y, w, h) with
// corner radius r. Corners that overlap (2r above w or h) are cut in a fixed
// order, which makes low buttons lopsided on purpose.
bool InsideRoundRect(int x, int y, int w, int h, int r, int px, int py);

// Corner radius of a rounded style (2 to 7) at this size, at least 1; none
// for the rectangular styles.
std::optional<int> ShapeRadius(int style, QSize size);

// The pixels of (0, 0)-(W, H) inside the rounded rectangle of radius r.
QRegion RoundShape(QSize size, int r);

// Gloss band (a rounded rectangle) and glow (an ellipse growing brighter
// towards its centre) of one glossy style.
struct Gloss {
    int factor = 0;  // how fast the band fades into the face, per row
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int corner = 0;
    int glowWidth = 0;   // ellipse radii in per cent of the button's width
    int glowHeight = 0;  // and height
    QPoint glowCentre;
    int glowStrength = 0;
};

std::optional<Gloss> GlossFor(int style, int r, QSize size);

struct Placement {
    QPoint picture;
    QPoint caption;
};

// PictureAlignment: 0 picture above the caption, 1 below, 2 at the left,
// 3 at the right; anything else puts both at the origin.
Placement Place(int alignment, QSize button, QSize picture, QSize caption, int r);

}  // namespace candy
