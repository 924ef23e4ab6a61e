/*
 * Converts between packed colour numbers, their channels and Qt colours. A plain colour keeps red
 * in the lowest byte, then green, then blue; a value of 0x1000000 or more names a system colour,
 * which Translate() looks up in a palette through roleOf(). Rgb() packs and clamps, Split()
 * unpacks, and the other functions are built around these two. ToArgb(), IsDark() and Blend()
 * accept both kinds of value and use the application's palette at the time of the call.
 */
#include "core/olecolor.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <optional>

namespace olecolor {

namespace {

int clampChannel(int value)
{
    return std::clamp(value, 0, 255);
}

// Where each numbered system colour (0 scroll bar … 30 menu bar) of a stored
// colour value lives in a Qt palette.
std::optional<QPalette::ColorRole> roleOf(int number)
{
    switch (number) {
    case 0: return QPalette::Mid;               // scroll bar
    case 1: return QPalette::Window;            // desktop
    case 2: return QPalette::Highlight;         // active caption
    case 3: return QPalette::Mid;               // inactive caption
    case 4: return QPalette::Window;            // menu
    case 5: return QPalette::Base;              // window
    case 6: return QPalette::Shadow;            // window frame
    case 7: return QPalette::WindowText;        // menu text
    case 8: return QPalette::Text;              // window text
    case 9: return QPalette::HighlightedText;   // caption text
    case 10: return QPalette::Button;           // active border
    case 11: return QPalette::Button;           // inactive border
    case 12: return QPalette::Dark;             // application workspace
    case 13: return QPalette::Highlight;        // highlight
    case 14: return QPalette::HighlightedText;  // highlight text
    case 15: return QPalette::Button;           // button face
    case 16: return QPalette::Dark;             // button shadow
    case 17: return QPalette::PlaceholderText;  // grey text
    case 18: return QPalette::ButtonText;       // button text
    case 19: return QPalette::WindowText;       // inactive caption text
    case 20: return QPalette::Light;            // 3-D highlight
    case 21: return QPalette::Shadow;           // 3-D dark shadow
    case 22: return QPalette::Midlight;         // 3-D light
    case 23: return QPalette::ToolTipText;      // info text
    case 24: return QPalette::ToolTipBase;      // info background
    case 26: return QPalette::Link;             // hot-tracked item
    case 27: return QPalette::Highlight;        // gradient active caption
    case 28: return QPalette::Mid;              // gradient inactive caption
    case 29: return QPalette::Highlight;        // menu highlight
    case 30: return QPalette::Window;           // menu bar
    // Numbers without a role, such as 25 or anything above 30, end up as 0, black, in Translate().
    default: return std::nullopt;
    }
}

}  // namespace

Colour Rgb(int red, int green, int blue)
{
    // Clamping comes before the shifts, so a channel that is too large cannot spill into its
    // neighbour. Rgb(255, 128, 0) gives 33023, or 0x0080FF.
    return Colour(clampChannel(red)) | (Colour(clampChannel(green)) << 8)
           | (Colour(clampChannel(blue)) << 16);
}

Channels Split(Colour plain)
{
    // Bits above the lowest 24 would end up in blue, so a caller that may hold such bits masks
    // them off first. For 33023, blue is 0, green is 128 and red is the remaining 255.
    const int blue = int(plain / 65536);
    const int green = int((plain - Colour(blue) * 65536) / 256);
    const int red = int(plain - Colour(blue) * 65536 - Colour(green) * 256);
    return {red, green, blue};
}

bool IsSystemColour(Colour value)
{
    return value >= 0x1000000;
}

Colour Translate(Colour value, const QPalette &palette)
{
    if (!IsSystemColour(value))
        return value;
    // The low 24 bits are the system colour's number: 0x8000000F gives 15, the button face.
    const std::optional<QPalette::ColorRole> role = roleOf(int(value & 0xFFFFFF));
    return role ? FromQColor(palette.color(QPalette::Active, *role)) : 0;
}

Colour Shift(Colour plain, int amount)
{
    const int red = std::max(int(plain & 255) + amount, 0);
    const int green = std::max(int((plain / 256) % 256) + amount, 0);
    int blue = int((plain / 65536) % 256);
    // Blue moves in proportion to its own value, while red and green move by the full amount. With
    // amount 64, a blue of 96 gains 64 * 96 / 192 = 32 and becomes 128; a blue of 0 stays 0. Rgb()
    // applies the upper limit.
    blue = std::max(blue + (amount * blue) / 192, 0);
    return Rgb(red, green, blue);
}

Colour Lighten(Colour plain, int amount)
{
    const Channels c = Split(plain);
    // A negative amount darkens. Sums outside 0 to 255 are clamped by Rgb().
    return Rgb(c.red + amount, c.green + amount, c.blue + amount);
}

QColor ToQColor(Colour plain)
{
    // The mask drops the system colour mark without looking the colour up, so such a value has to
    // go through Translate() first.
    const Channels c = Split(plain & 0xFFFFFF);
    return QColor(c.red, c.green, c.blue);
}

Colour FromQColor(const QColor &colour)
{
    // The alpha of the QColor is not carried over.
    return Rgb(colour.red(), colour.green(), colour.blue());
}

QColor ToColor(Colour value, int opacityPercent)
{
    return QColor::fromRgba(ToArgb(value, opacityPercent));
}

QRgb ToArgb(Colour value, int opacityPercent)
{
    const Channels c = Split(Translate(value, QGuiApplication::palette()) & 0xFFFFFF);
    // The sign of the percentage is ignored, and more than 100 is capped below at opaque. 50
    // percent gives 127.5, which rounds to 128.
    const int alpha = static_cast<int>(std::nearbyint(std::abs(opacityPercent) * 255.0 / 100.0));
    return qRgba(c.red, c.green, c.blue, std::min(alpha, 255));
}

bool IsDark(Colour value)
{
    const Channels c = Split(Translate(value, QGuiApplication::palette()) & 0xFFFFFF);
    // Green weighs three times as much as red or blue. Grey 152 gives 380 and is dark; grey 153
    // gives 382.5 and is not, which is why the division keeps the fraction.
    return (c.red + 3 * c.green + c.blue) / 2.0 < 382;
}

Colour Blend(Colour first, Colour second, int weight)
{
    const Channels a = Split(Translate(first, QGuiApplication::palette()) & 0xFFFFFF);
    const Channels b = Split(Translate(second, QGuiApplication::palette()) & 0xFFFFFF);
    const auto mix = [weight](int c1, int c2) {
        // The weight is the first colour's share out of 255: 255 gives the first, 0 the second.
        // Channels 200 and 100 with weight 51 give (10200 + 20400) / 255 = 120.
        return static_cast<int>(std::nearbyint((weight * c1 + (255 - weight) * c2) / 255.0));
    };
    return Rgb(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue));
}

}  // namespace olecolor
