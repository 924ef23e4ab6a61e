#pragma once

#include "platform/report/reporttemplate.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A report laid out into pages: every element placed in millimetres on its
// page, its fields filled. Printing, preview and the exports draw these.
namespace report {

struct Element {
    enum class Kind { Text, Line, Rect, Bars, Picture };
    Kind kind = Kind::Text;
    QRectF rect;
    QLineF line;
    QString text;
    Font font;
    Qt::Alignment align = Qt::AlignLeft;
    bool wrap = false;
    double penWidth = 0.2;
    QColor fill;
    QList<QRectF> bars;  // Bars: the dark modules, in millimetres on the page
    QImage picture;      // Picture: drawn over the rectangle
};

struct Page {
    QSizeF size;  // millimetres
    QList<Element> elements;
};

struct PreparedReport {
    QList<Page> pages;
};

// The Qt font of a template font.
QFont toQFont(const Font &font);

}  // namespace report
