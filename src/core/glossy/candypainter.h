#pragma once

#include "core/glossy/candycolours.h"
#include "core/glossy/candyshape.h"
#include "core/glossy/candystate.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QSize>
#include <QString>

class QPainter;

// Painting of the glossy button, apart from the widget so that every style
// and state can be drawn into an image.
namespace candy {

// What the button's properties say about its looks.
struct Look {
    int style = StyleLight;
    Colours colours;
    int borderBrightness = 0;
    Colour foreColor = 0;
    QString caption;  // "&" marks the access key
    QImage picture;
    int pictureAlignment = 0;
    bool captionHighLite = false;
    Colour captionHighLiteColor = DefaultHighLiteColour;
    bool iconHighLite = false;
    Colour iconHighLiteColor = DefaultHighLiteColour;
    bool enabled = true;
};

// Where the button sits: the corner radius of its last built shape (0 when
// none was built) and the back colour of its screen (invalid when none).
struct Surroundings {
    int radius = 0;
    QColor screenBack;
};

// Paints the face of one drawing state, then caption and picture, with the
// painter's font.
void Paint(QPainter &painter, QSize size, const Look &look, int state, const Surroundings &around,
           const QPalette &palette);

// Caption and picture of one drawing state over the face already painted.
void DrawIconWCaption(QPainter &painter, QSize size, const Look &look, int state, int radius,
                      const QPalette &palette);

}  // namespace candy
