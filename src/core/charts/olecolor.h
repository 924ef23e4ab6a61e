#pragma once

#include <QColor>
#include <QRgb>

// Colours of the own controls are 32-bit values with red in the low byte,
// green in the second and blue in the third; 0x80000000 + n stands for the
// platform's system colour n.
namespace olecolor {

constexpr quint32 SystemColorFlag = 0x80000000u;

// The plain 0x00BBGGRR value; a system colour is looked up in the palette.
quint32 translate(quint32 ole);
QColor toColor(quint32 ole, int opacityPercent = 100);
// ARGB with alpha = |opacity| x 255 / 100 rounded half to even.
QRgb toArgb(quint32 ole, int opacityPercent);
quint32 fromColor(const QColor& color);

bool isDark(quint32 ole);
// Each channel (w x c1 + (255 - w) x c2) / 255 rounded.
quint32 blend(quint32 first, quint32 second, int weight);

}  // namespace olecolor
