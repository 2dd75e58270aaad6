// The colour value of the whole system: 16-bit red, green, blue and alpha
// channels and the index of a standard colour, with the table of the 47
// standard colours and the text form in which colours are stored.
#pragma once

#include "PlatformRGB.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

class GXColor
{
public:
    enum : int
    {
        kStandardColorCount = 47,
        // standardIndex values beside 0 to 46.
        kCustomColor = -1,
        kTransparentColor = -2
    };

    // Black, opaque, standard index 0.
    GXColor() = default;
    GXColor(std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t a = 0xFFFF,
            std::int32_t index = 0)
        : red(r), green(g), blue(b), alpha(a), standardIndex(index)
    {
    }

    // From the device's 8-bit colour: each byte in both bytes of its
    // channel, opaque, standard index 0.
    explicit GXColor(const PlatformRGB& rgb)
        : red(static_cast<std::uint16_t>(rgb.red * 257)), green(static_cast<std::uint16_t>(rgb.green * 257)),
          blue(static_cast<std::uint16_t>(rgb.blue * 257))
    {
    }
    // From three 8-bit values of which only the five high bits are kept, in
    // the high byte of each channel (0xFF gives 0xF800).
    static GXColor FromFiveBits(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    // The device's 8-bit colour: the high byte of each channel.
    PlatformRGB ToPlatformRGB() const
    {
        return PlatformRGB{static_cast<std::uint8_t>(red >> 8), static_cast<std::uint8_t>(green >> 8),
                           static_cast<std::uint8_t>(blue >> 8)};
    }

    // Measures the display grays, looks up the names of the standard colours
    // and copies the colour families and the palette from the table; once,
    // while the application brain starts.
    static void InitStandardColors();

    // The standard colour of an index 0 to 46, carrying that index; any other
    // index is a fatal internal error.
    static GXColor GetStandardColor(int index);
    // The lowest standard index whose three channels are the given ones, -1 when none.
    static int FindStandardColor(std::uint16_t r, std::uint16_t g, std::uint16_t b);

    // The string index of the colour's name: a standard colour's own name,
    // or the name of a custom (-1) or transparent (-2) colour. Any other index
    // is a fatal internal error.
    static unsigned GetStandardColorStringID(int index);
    // The name of a standard colour (0 to 46), of a custom (-1) or of a
    // transparent colour (-2).
    static std::wstring GetStandardColorName(int index);
    // Standard colour index when it is one (0 to 46); black carrying index
    // when it is -1 or -2; else the same for fallback; else black (46).
    static GXColor GetStandardColorOrFallback(int index, int fallback);

    // --- The colours of new data columns ---
    // Entry n mod 15 of the palette: red, blue, hunter green, orange, violet,
    // dark red, dark green, dark blue, pumpkin, dark purple, dark pink, teal,
    // azure, goldenrod, plum. Like the table entries they are copied from,
    // palette colours carry standard index 0.
    static GXColor GetPaletteColor(unsigned n);
    // The colour of column colorOrdinal of data set (setOrdinal): black for
    // the first column; otherwise, while the preference ColorFamilySame is
    // on, colour (colorOrdinal - 1) mod 5 of colour family setOrdinal mod 4,
    // else palette colour setOrdinal. The families: red, blue, hunter green,
    // orange, violet; dark red, dark blue, dark green, pumpkin, dark purple;
    // dark pink, azure, teal, goldenrod, plum; tomato, sky blue, pale green,
    // butterscotch, lavender. Needs the application's preferences.
    static GXColor GetTraceColor(unsigned setOrdinal, unsigned colorOrdinal);

    // The gray nearest to (r, g, b) that the screen shows.
    static PlatformRGB OSNearestDisplayColor(const PlatformRGB& rgb);

    // "#rrggbb" of the channels scaled to 0..255, for HTML pages.
    std::wstring GetHTMLColorString() const;

    // For text in this colour on the background: the colour itself when it
    // stands out from it enough to be read, a contrast ratio of at least
    // kReadableContrast, else the colour moved towards black (on a light
    // background) or white, its hue kept, just until it does.
    static constexpr double kReadableContrast = 4.5;
    GXColor GetReadableOn(const GXColor& background) const;
    // The contrast ratio of two colours, 1 to 21, from their relative
    // luminances as sRGB defines them.
    static double GetContrastRatio(const GXColor& a, const GXColor& b);

    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
    std::uint16_t alpha = 0xFFFF;
    // 0 to 46: a standard colour; kCustomColor; kTransparentColor.
    std::int32_t standardIndex = 0;
};

// Grays for focus frames and the shading of tables and graphs: the lightest
// gray from (224, 224, 224) down in steps of 16 that the screen does not show
// as white, and the next one down that it shows differently. Measured by
// InitStandardColors.
extern GXColor gLightDisplayGray;
extern GXColor gDarkDisplayGray;

// Colours are equal when red, green and blue are; alpha and index do not count.
bool operator==(const GXColor& a, const GXColor& b);
bool operator!=(const GXColor& a, const GXColor& b);

// The text form of documents and preferences (with the usual key texts a
// standard red is "0xffff 0x0 0x3333| 0xffff 0x2"), and its reader, which
// also takes the form without alpha and index.
std::wostream& operator<<(std::wostream& stream, const GXColor& color);
std::wistream& operator>>(std::wistream& stream, GXColor& color);
