#pragma once

#include <QColor>
#include <QRgb>
#include <QPalette>
#include <QtGlobal>

// Colours of the own controls are stored as 0x00BBGGRR (red in the low byte);
// 0x80000000 + n names the platform's system colour n. Translate before a
// colour is drawn, shifted or split.
namespace olecolor {

using Colour = quint32;

inline constexpr Colour SysHighlight = 0x8000000D;
inline constexpr Colour SysButtonFace = 0x8000000F;
inline constexpr Colour SysButtonShadow = 0x80000010;
inline constexpr Colour SysButtonText = 0x80000012;
inline constexpr Colour Sys3DHighlight = 0x80000014;
inline constexpr Colour Sys3DDarkShadow = 0x80000015;
inline constexpr Colour Sys3DLight = 0x80000016;

struct Channels {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// A plain colour; channels above 255 count as 255 and below 0 as 0.
Colour Rgb(int red, int green, int blue);
Channels Split(Colour plain);

// Values from 0x1000000 up are system colours (number in the low 24 bits).
bool IsSystemColour(Colour value);

// The plain colour for a stored value; system colours come from the palette,
// an unknown system colour number gives black.
Colour Translate(Colour value, const QPalette &palette);

// Red and green move by the amount, blue in proportion to its own value.
Colour Shift(Colour plain, int amount);

// Adds the amount to every channel of a plain colour.
Colour Lighten(Colour plain, int amount);

QColor ToQColor(Colour plain);
Colour FromQColor(const QColor &colour);

// A stored value as a colour of the application's palette, with an opacity
// in percent (alpha = |opacity| x 255 / 100, rounded half to even).
QColor ToColor(Colour value, int opacityPercent = 100);
QRgb ToArgb(Colour value, int opacityPercent);

// Dark by the weighted sum (r + 3g + b) / 2 < 382 of the plain colour.
bool IsDark(Colour value);
// Each channel (w x c1 + (255 - w) x c2) / 255, rounded.
Colour Blend(Colour first, Colour second, int weight);

}  // namespace olecolor
