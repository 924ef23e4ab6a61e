/*
 * Converts between 32-bit colour values with red in the low byte and Qt's colours, and derives
 * brightness and mixtures from them. Values that may name a system colour pass through translate
 * first, which leaves a plain value with an empty top byte. The channel helpers and all further
 * arithmetic work on that plain form.
 */
#include "core/charts/olecolor.h"

#include <QGuiApplication>
#include <QPalette>

#include <cmath>

namespace olecolor {

namespace {

// These read the bytes as they stand, so a system colour has to be translated before it gets here.
int red(quint32 ole) { return ole & 0xFF; }
int green(quint32 ole) { return (ole >> 8) & 0xFF; }
int blue(quint32 ole) { return (ole >> 16) & 0xFF; }

// The platform's system colour indices, mapped onto the nearest palette role.
QColor systemColor(int index)
{
    // Read at each call, so a changed application palette takes effect the next time a colour is
    // translated.
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 1: case 12: return palette.color(QPalette::Dark);           // desktop, workspace
    case 2: case 13: case 26: case 27: case 29:
        return palette.color(QPalette::Highlight);                   // captions, selection, hot track
    case 5: case 24: return palette.color(QPalette::Base);           // window, tooltip back
    case 6: case 21: return palette.color(QPalette::Shadow);         // frame, dark shadow
    case 7: case 8: case 18: case 23:
        return palette.color(QPalette::WindowText);                  // texts
    case 9: case 14: return palette.color(QPalette::HighlightedText);
    case 16: return palette.color(QPalette::Mid);                    // button shadow
    case 17: case 19:
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    case 20: return palette.color(QPalette::Light);                  // button highlight
    case 22: return palette.color(QPalette::Midlight);
    default: return palette.color(QPalette::Button);                 // faces, bars, borders
    }
}

}  // namespace

quint32 translate(quint32 ole)
{
    if ((ole & SystemColorFlag) == 0)
        return ole & 0xFFFFFF;
    // Only the low byte counts as the index: 0x80000005 is index 5, the Base role.
    return fromColor(systemColor(ole & 0xFF));
}

QColor toColor(quint32 ole, int opacityPercent)
{
    return QColor::fromRgba(toArgb(ole, opacityPercent));
}

QRgb toArgb(quint32 ole, int opacityPercent)
{
    const quint32 plain = translate(ole);
    // An opacity of 50 gives 127.5 and so alpha 128. The sign is ignored, and anything above 100
    // is capped at 255 below.
    const int alpha = static_cast<int>(std::nearbyint(std::abs(opacityPercent) * 255.0 / 100.0));
    return qRgba(red(plain), green(plain), blue(plain), std::min(alpha, 255));
}

// Alpha is lost here, so a round trip through this form gives an opaque colour.
quint32 fromColor(const QColor& color)
{
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

bool isDark(quint32 ole)
{
    const quint32 plain = translate(ole);
    // Green counts three times as much as red or blue. A grey of 153 gives 382.5 and is light, a
    // grey of 152 gives 380 and is dark.
    return (red(plain) + 3 * green(plain) + blue(plain)) / 2.0 < 382;
}

quint32 blend(quint32 first, quint32 second, int weight)
{
    const quint32 a = translate(first);
    const quint32 b = translate(second);
    // Weight 255 yields the first colour and 0 the second; 128 mixes 200 and 100 to 150. The
    // weight must lie between 0 and 255, or a channel could spill into its neighbour when shifted.
    auto mix = [weight](int c1, int c2) {
        return quint32(std::nearbyint((weight * c1 + (255 - weight) * c2) / 255.0));
    };
    return mix(red(a), red(b)) | mix(green(a), green(b)) << 8 | mix(blue(a), blue(b)) << 16;
}

}  // namespace olecolor
