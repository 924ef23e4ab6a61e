#pragma once

#include "core/olecolor.h"

#include <QImage>
#include <QPalette>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

class QFontMetrics;
class QPainter;

// Painting of the XP-style button, apart from the widget so that every look
// can be drawn into an image.
namespace xpbutton {

// ButtonStyle values.
enum Style : int { Classic = 0, Toolbar = 1, FlatHover = 2, Xp = 3, Borderless = 4 };

// PicturePosition values.
enum PicturePlace : int { Above = 0, Left = 1, Right = 2, Below = 3 };

// What the button's properties say about its looks.
struct Look {
    QString caption;
    int picturePosition = Left;
    int buttonStyle = FlatHover;
    QImage picture;  // a bitmap; MaskColor pixels are transparent
    int pictureWidth = 32;
    int pictureHeight = 32;
    bool showFocusRect = true;
    olecolor::Colour xpColorPressed = olecolor::Sys3DHighlight;
    olecolor::Colour xpColorHover = olecolor::Sys3DLight;
    bool xpDefaultColors = true;
    olecolor::Colour backColor = olecolor::SysButtonFace;
    olecolor::Colour foreColor = olecolor::SysButtonText;
    bool xpShowBorderAlways = false;
    olecolor::Colour maskColor = 0;
    bool transparentBG = false;
    int bevel = 1;
    int bevelDepth = 8;
};

// The flags the button paints from.
struct State {
    bool pressed = false;
    bool hover = false;
    bool hasFocus = false;
    bool enabled = true;
    bool isDefault = false;  // the container calls it its default button
};

struct Layout {
    QRect picture;  // empty without a picture
    QRect caption;
};

// Places picture and caption inside the content rectangle (4, 4)-(W-4, H-4).
Layout LayOut(QSize size, const Look &look, const QFontMetrics &metrics);

// Paints the whole button with the painter's font. A transparent background
// is left unpainted so that the container shows through.
void Paint(QPainter &painter, QSize size, const Look &look, const State &state,
           const QPalette &palette);

// The window shape of the XP look: the rectangle without three pixels at
// each corner.
QRegion XpShape(QSize size);

}  // namespace xpbutton
