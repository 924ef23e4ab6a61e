#pragma once

#include "core/olecolor.h"

#include <QPalette>

#include <optional>

// Colours of the glossy button: the four face colours, their presets and the
// channel arithmetic its painting uses. Values are stored colours
// (0x00BBGGRR, or 0x80000000 + n for system colour n).
namespace candy {

using Colour = olecolor::Colour;

inline constexpr Colour White = 0xFFFFFF;
inline constexpr Colour Black = 0;
inline constexpr Colour DefaultHighLiteColour = 65280;  // green
inline constexpr Colour DisabledFace = 11583680;        // RGB(192,192,176)

// The face colours and the preset they came from (0: chosen by hand).
struct Colours {
    Colour up = 15309136;      // RGB(80,153,233)
    Colour hover = 16760976;   // RGB(144,192,255)
    Colour down = 15309136;    // RGB(80,153,233)
    Colour bright = 16772528;  // RGB(176,237,255)
    int scheme = 0;

    friend bool operator==(const Colours &, const Colours &) = default;
};

// Presets 1 to 6; any other number has none.
std::optional<Colours> Preset(int scheme);

// A preset number loads its colours; any number is kept as the scheme.
void ChooseScheme(Colours &colours, int scheme);

// A colour set by hand leaves the preset behind.
void SetColour(Colours &colours, Colour Colours::*which, Colour value);

int ClampBorderBrightness(int value);

// Each channel moves from the first colour towards the second by the
// percentage (clamped to 0..100, and the clamped value written back), the
// division truncating. System colours are translated first.
Colour BlendColors(Colour first, Colour second, int &percentage, const QPalette &palette);

// The same for two plain colours, when nobody needs the clamped percentage.
Colour Blend(Colour first, Colour second, int percentage);

// The colour e of the way from one plain colour to another, each channel
// rounded half to even; e above 1 goes beyond the second colour.
Colour Mix(Colour from, Colour to, double e);

}  // namespace candy
