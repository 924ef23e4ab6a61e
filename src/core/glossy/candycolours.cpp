/*
 * Holds the built-in colour sets and does the channel mixing behind the painted gradients.
 * Choosing a known scheme replaces the whole set, while setting one colour keeps the others and
 * resets the scheme number. Blend clamps its share and truncates; Mix rounds and takes its share
 * unclamped.
 */
#include "core/glossy/candycolours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace candy {

namespace {

// Entry n - 1 belongs to scheme n and repeats that number as its last value, so copying an entry
// also sets the scheme.
constexpr std::array<Colours, 6> Presets{{
    {13657888, 15309136, 10512144, 16772528, 1},
    {13668448, 14704640, 11108432, 16775930, 2},
    {8388608, 10485760, 15728640, 16711680, 3},
    {128, 160, 240, 255, 4},
    {32768, 40960, 49152, 65280, 5},
    {32896, 41120, 49344, 65535, 6},
}};

}  // namespace

std::optional<Colours> Preset(int scheme)
{
    if (scheme < 1 || scheme > int(Presets.size()))
        return std::nullopt;
    return Presets[std::size_t(scheme - 1)];
}

void ChooseScheme(Colours &colours, int scheme)
{
    if (const std::optional<Colours> preset = Preset(scheme))
        colours = *preset;
    colours.scheme = scheme;
}

void SetColour(Colours &colours, Colour Colours::*which, Colour value)
{
    colours.*which = value;
    colours.scheme = 0;
}

int ClampBorderBrightness(int value)
{
    return std::clamp(value, -100, 100);
}

Colour BlendColors(Colour first, Colour second, int &percentage, const QPalette &palette)
{
    percentage = std::clamp(percentage, 0, 100);
    return Blend(olecolor::Translate(first, palette), olecolor::Translate(second, palette), percentage);
}

Colour Blend(Colour first, Colour second, int percentage)
{
    const int p = std::clamp(percentage, 0, 100);
    const olecolor::Channels a = olecolor::Split(first);
    const olecolor::Channels b = olecolor::Split(second);
    // Truncates towards zero: from 255 to 0 at 30 percent the step is -7650 / 100 = -76, giving
    // 179.
    auto channel = [p](int c1, int c2) { return c1 + (c2 - c1) * p / 100; };
    return olecolor::Rgb(channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue));
}

Colour Mix(Colour from, Colour to, double e)
{
    const olecolor::Channels a = olecolor::Split(from);
    const olecolor::Channels b = olecolor::Split(to);
    auto channel = [e](int c1, int c2) { return int(std::nearbyint(c2 * e + c1 - c1 * e)); };
    return olecolor::Rgb(channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue));
}

}  // namespace candy
