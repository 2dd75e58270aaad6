#include "GXColor.h"

#include "GApplicationBrain.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <ios>

namespace
{
struct SStandardColor
{
    unsigned char red, green, blue;
    // The string-table key of the colour's name.
    const wchar_t* nameKey;
};

// The standard colours as 8-bit values; each channel is stored as value x 257.
constexpr SStandardColor kStandardColors[GXColor::kStandardColorCount] = {
    {255, 204, 204, L"ZUZI_PINK"},        // 0
    {204, 102, 102, L"ZUZI_DARKPINK"},    // 1
    {255, 0, 51, L"ZUZI_RED"},            // 2
    {204, 51, 51, L"ZUZI_TOMATO"},        // 3
    {209, 0, 22, L"ZUZI_BRICKRED"},       // 4
    {153, 0, 0, L"ZUZI_DARKRED"},         // 5
    {255, 255, 224, L"ZUZI_CREAM"},       // 6
    {255, 255, 153, L"ZUZI_LEMON"},       // 7
    {255, 255, 0, L"ZUZI_YELLOW"},        // 8
    {218, 165, 32, L"ZUZI_GOLDENROD"},    // 9
    {255, 211, 150, L"ZUZI_PEACH"},       // 10
    {255, 153, 0, L"ZUZI_BUTTERSCOTCH"},  // 11
    {255, 127, 0, L"ZUZI_ORANGE"},        // 12
    {255, 102, 0, L"ZUZI_DARKORANGE"},    // 13
    {205, 102, 0, L"ZUZI_PUMPKIN"},       // 14
    {204, 255, 204, L"ZUZI_LIGHTGREEN"},  // 15
    {152, 222, 222, L"ZUZI_PALEGREEN"},   // 16
    {102, 204, 102, L"ZUZI_GREEN"},       // 17
    {0, 153, 153, L"ZUZI_TEAL"},          // 18
    {0, 139, 69, L"ZUZI_HUNTERGREEN"},    // 19
    {47, 79, 47, L"ZUZI_DARKGREEN"},      // 20
    {176, 226, 255, L"ZUZI_SKYBLUE"},     // 21
    {99, 184, 255, L"ZUZI_STEELBLUE"},    // 22
    {102, 153, 255, L"ZUZI_AZURE"},       // 23
    {65, 105, 225, L"ZUZI_ROYALBLUE"},    // 24
    {0, 0, 255, L"ZUZI_BLUE"},            // 25
    {0, 0, 153, L"ZUZI_DARKBLUE"},        // 26
    {39, 64, 139, L"ZUZI_COBALT"},        // 27
    {230, 228, 238, L"ZUZI_BLUEZIRCON"},  // 28
    {204, 204, 255, L"ZUZI_TANZANITE"},   // 29
    {132, 112, 255, L"ZUZI_CORNFLOWER"},  // 30
    {102, 51, 204, L"ZUZI_MIDNIGHTBLUE"}, // 31
    {72, 61, 139, L"ZUZI_INDIGO"},        // 32
    {255, 225, 255, L"ZUZI_THISTLE"},     // 33
    {238, 174, 238, L"ZUZI_LAVENDER"},    // 34
    {204, 0, 255, L"ZUZI_VIOLET"},        // 35
    {153, 0, 153, L"ZUZI_PANSY"},         // 36
    {139, 71, 137, L"ZUZI_PLUM"},         // 37
    {102, 0, 102, L"ZUZI_DARKPURPLE"},    // 38
    {205, 200, 177, L"ZUZI_TAUPE"},       // 39
    {255, 228, 196, L"ZUZI_BISQUE"},      // 40
    {255, 255, 255, L"ZUZI_WHITE"},       // 41
    {218, 218, 218, L"ZUZI_LIGHTGRAY"},   // 42
    {192, 192, 192, L"ZUZI_GRAY"},        // 43
    {128, 128, 128, L"ZUZI_DARKGRAY"},    // 44
    {99, 99, 99, L"ZUZI_GRAPHITE"},       // 45
    {0, 0, 0, L"ZUZI_BLACK"},             // 46
};

constexpr std::uint16_t Wide(unsigned char value)
{
    return static_cast<std::uint16_t>(value * 257);
}

// Standard-table indices of the 15 colours that new data columns take in turn.
constexpr int kPalette[15] = {2, 25, 19, 12, 35, 5, 20, 26, 14, 38, 1, 18, 23, 9, 37};

// Standard-table indices of the four colour families of five colours each.
constexpr int kTraceSets[4][5] = {
    {2, 25, 19, 12, 35}, // red, blue, hunter green, orange, violet
    {5, 26, 20, 14, 38}, // dark red, dark blue, dark green, pumpkin, dark purple
    {1, 23, 18, 9, 37},  // dark pink, azure, teal, goldenrod, plum
    {3, 21, 16, 11, 34}, // tomato, sky blue, pale green, butterscotch, lavender
};

constexpr int kBlackIndex = 46;

// The colours of the table as stored: opaque, standard index 0.
struct STables
{
    GXColor standard[GXColor::kStandardColorCount];
    GXColor palette[15];
    GXColor traceSets[4][5];
};

GXColor StoredEntry(int index)
{
    const SStandardColor& c = kStandardColors[index];
    return GXColor(Wide(c.red), Wide(c.green), Wide(c.blue), 0xFFFF, 0);
}

// The palette and the families copy the finished table entries, so they too
// carry standard index 0, not their own.
void CopyFamiliesAndPalette(STables& tables)
{
    for (int n = 0; n < 15; ++n)
        tables.palette[n] = tables.standard[kPalette[n]];
    for (int set = 0; set < 4; ++set)
        for (int position = 0; position < 5; ++position)
            tables.traceSets[set][position] = tables.standard[kTraceSets[set][position]];
}

// The channels are fixed data, ready from the program's start; the names
// and the grays wait for InitStandardColors.
STables& Tables()
{
    static STables tables = []
    {
        STables t;
        for (int index = 0; index < GXColor::kStandardColorCount; ++index)
            t.standard[index] = StoredEntry(index);
        CopyFamiliesAndPalette(t);
        return t;
    }();
    return tables;
}

// String indices of the names; filled by InitStandardColors.
unsigned sNameIndices[GXColor::kStandardColorCount];
bool sNamesKnown = false;

bool IsBlank(std::wstreambuf::int_type c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f';
}

bool IsLetterOrDigit(std::wstreambuf::int_type c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

void SkipBlanks(std::wstreambuf& buffer)
{
    while (IsBlank(buffer.sgetc()))
        buffer.sbumpc();
}

// A number word of the colour text: blanks passed over, then the word. A
// channel word runs to the next blank ("|" also ends the blue word); the
// alpha and index words hold only letters and digits after an optional sign,
// so that nothing behind the colour is taken.
std::wstring ReadWord(std::wstreambuf& buffer, bool stopAtBar, bool lettersAndDigits)
{
    SkipBlanks(buffer);
    std::wstring word;
    if (lettersAndDigits && (buffer.sgetc() == L'-' || buffer.sgetc() == L'+'))
        word.push_back(static_cast<wchar_t>(buffer.sbumpc()));
    for (std::wstreambuf::int_type c = buffer.sgetc(); c != WEOF; c = buffer.sgetc())
    {
        if (IsBlank(c) || (stopAtBar && c == L'|') || (lettersAndDigits && !IsLetterOrDigit(c)))
            break;
        word.push_back(static_cast<wchar_t>(c));
        buffer.sbumpc();
    }
    return word;
}

// Decimal, hexadecimal after "0x" or octal after a leading 0; 0 when the
// word holds no number.
long long WordValue(const std::wstring& word)
{
    return std::wcstoll(word.c_str(), nullptr, 0);
}
} // namespace

GXColor gLightDisplayGray;
GXColor gDarkDisplayGray;

GXColor GXColor::FromFiveBits(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return GXColor(static_cast<std::uint16_t>((r & 0xF8) << 8), static_cast<std::uint16_t>((g & 0xF8) << 8),
                   static_cast<std::uint16_t>((b & 0xF8) << 8));
}

void GXColor::InitStandardColors()
{
    // Down from 224 in steps of 16: the first gray the screen does not show
    // as white, then the first it shows differently from that one.
    const PlatformRGB white{255, 255, 255};
    int level = 224;
    PlatformRGB light = white;
    for (; level >= 0; level -= 16)
    {
        const auto v = static_cast<std::uint8_t>(level);
        light = OSNearestDisplayColor(PlatformRGB{v, v, v});
        if (!(light == white))
            break;
    }
    PlatformRGB dark = light;
    for (level -= 16; level >= 0; level -= 16)
    {
        const auto v = static_cast<std::uint8_t>(level);
        dark = OSNearestDisplayColor(PlatformRGB{v, v, v});
        if (!(dark == light))
            break;
    }
    gLightDisplayGray = GXColor(light);
    gDarkDisplayGray = GXColor(dark);

    STables& tables = Tables();
    for (int index = 0; index < kStandardColorCount; ++index)
    {
        tables.standard[index] = StoredEntry(index);
        sNameIndices[index] = GTextUtils::GetStringIndexByKey(kStandardColors[index].nameKey);
    }
    sNamesKnown = true;
    CopyFamiliesAndPalette(tables);
}

GXColor GXColor::GetStandardColor(int index)
{
    if (!GUtils::Assert(index >= 0 && index < kStandardColorCount, __FILE__, "GXColor::GetStandardColor",
                        __LINE__))
        return GXColor();
    GXColor color = Tables().standard[index];
    color.standardIndex = index;
    return color;
}

int GXColor::FindStandardColor(std::uint16_t r, std::uint16_t g, std::uint16_t b)
{
    for (int index = 0; index < kStandardColorCount; ++index)
    {
        const GXColor& c = Tables().standard[index];
        if (c.red == r && c.green == g && c.blue == b)
            return index;
    }
    return kCustomColor;
}

unsigned GXColor::GetStandardColorStringID(int index)
{
    if (index == kTransparentColor)
        return GTextUtils::GetStringIndexByKey(L"ZUZI_TRANSPARENT");
    if (index == kCustomColor)
        return GTextUtils::GetStringIndexByKey(L"ZUZI_CUSTOM");
    if (!GUtils::Assert(index >= 0 && index < kStandardColorCount, __FILE__,
                        "GXColor::GetStandardColorStringID", __LINE__))
        return static_cast<unsigned>(-1);
    if (sNamesKnown)
        return sNameIndices[index];
    return GTextUtils::GetStringIndexByKey(kStandardColors[index].nameKey);
}

std::wstring GXColor::GetStandardColorName(int index)
{
    // A transparent colour has a name as much as a custom one.
    if (!GUtils::Assert(index >= kTransparentColor && index < kStandardColorCount, __FILE__,
                        "GXColor::GetStandardColorName", __LINE__))
        return std::wstring();
    return GTextUtils::GetStringByIndex(GetStandardColorStringID(index));
}

GXColor GXColor::GetStandardColorOrFallback(int index, int fallback)
{
    for (const int candidate : {index, fallback})
    {
        if (candidate >= 0 && candidate < kStandardColorCount)
            return GetStandardColor(candidate);
        if (candidate == kCustomColor || candidate == kTransparentColor)
        {
            GXColor black;
            black.standardIndex = candidate;
            return black;
        }
    }
    return GetStandardColor(kBlackIndex);
}

GXColor GXColor::GetPaletteColor(unsigned n)
{
    return Tables().palette[n % 15];
}

GXColor GXColor::GetTraceColor(unsigned setOrdinal, unsigned colorOrdinal)
{
    if (colorOrdinal == 0)
        return Tables().standard[kBlackIndex];
    if (GetAppPrefs()->mColorFamilySame)
        return Tables().traceSets[setOrdinal % 4][(colorOrdinal - 1) % 5];
    return GetPaletteColor(setOrdinal);
}

std::wstring GXColor::GetHTMLColorString() const
{
    auto scale = [](std::uint16_t channel)
    { return static_cast<int>(static_cast<float>(channel) / 65535.0f * 255.0f); };
    return L"#" + GTextUtils::ConvertIntToHexString(scale(red), true) +
           GTextUtils::ConvertIntToHexString(scale(green), true) +
           GTextUtils::ConvertIntToHexString(scale(blue), true);
}

namespace
{
double Linear(std::uint16_t channel)
{
    const double c = channel / 65535.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const GXColor& color)
{
    return 0.2126 * Linear(color.red) + 0.7152 * Linear(color.green) + 0.0722 * Linear(color.blue);
}

// The colour a fraction of the way to black or white.
GXColor Towards(const GXColor& color, bool black, double fraction)
{
    const auto move = [&](std::uint16_t channel)
    {
        const double target = black ? 0.0 : 65535.0;
        return static_cast<std::uint16_t>(std::lround(channel + (target - channel) * fraction));
    };
    return GXColor(move(color.red), move(color.green), move(color.blue), color.alpha, GXColor::kCustomColor);
}
} // namespace

double GXColor::GetContrastRatio(const GXColor& a, const GXColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

GXColor GXColor::GetReadableOn(const GXColor& background) const
{
    if (GetContrastRatio(*this, background) >= kReadableContrast)
        return *this;
    // Black or white always stands out enough from one side of the middle.
    const bool black = GetContrastRatio(GXColor(0, 0, 0), background) >=
                       GetContrastRatio(GXColor(0xFFFF, 0xFFFF, 0xFFFF), background);
    double low = 0.0;
    double high = 1.0;
    for (int step = 0; step < 24; ++step)
    {
        const double middle = (low + high) / 2.0;
        if (GetContrastRatio(Towards(*this, black, middle), background) >= kReadableContrast)
            high = middle;
        else
            low = middle;
    }
    return Towards(*this, black, high);
}

bool operator==(const GXColor& a, const GXColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

bool operator!=(const GXColor& a, const GXColor& b)
{
    return !(a == b);
}

std::wostream& operator<<(std::wostream& stream, const GXColor& color)
{
    const std::wstring prefix = GTextUtils::GetStringByKey(L"ZUZI_0X");
    const std::wstring space = GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    stream << std::hex;
    stream << prefix << static_cast<unsigned>(color.red) << space << prefix
           << static_cast<unsigned>(color.green) << space << prefix << static_cast<unsigned>(color.blue)
           << L'|' << space << prefix << static_cast<unsigned>(color.alpha) << space << prefix
           << static_cast<std::uint32_t>(color.standardIndex);
    stream << std::dec;
    return stream;
}

std::wistream& operator>>(std::wistream& stream, GXColor& color)
{
    std::wstreambuf* buffer = stream.rdbuf();
    if (buffer == nullptr || !stream.good())
    {
        stream.setstate(std::ios::failbit);
        return stream;
    }
    std::wstring redWord = ReadWord(*buffer, false, false);
    std::wstring greenWord = ReadWord(*buffer, false, false);
    std::wstring blueWord = ReadWord(*buffer, true, false);
    color.red = static_cast<std::uint16_t>(WordValue(redWord));
    color.green = static_cast<std::uint16_t>(WordValue(greenWord));
    color.blue = static_cast<std::uint16_t>(WordValue(blueWord));

    SkipBlanks(*buffer);
    if (buffer->sgetc() == L'|')
    {
        buffer->sbumpc();
        color.alpha = static_cast<std::uint16_t>(WordValue(ReadWord(*buffer, false, true)));
        // Written as a signed 32-bit number in hexadecimal: ffffffff is -1.
        auto index =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(WordValue(ReadWord(*buffer, false, true))));
        // An index that names no table entry would break the name lookups:
        // such a colour is a custom one.
        if (index < GXColor::kTransparentColor || index >= GXColor::kStandardColorCount)
            index = GXColor::kCustomColor;
        color.standardIndex = index;
    }
    else
    {
        color.alpha = 0xFFFF;
        color.standardIndex = GXColor::FindStandardColor(color.red, color.green, color.blue);
    }
    if (buffer->sgetc() == WEOF)
        stream.setstate(std::ios::eofbit);
    if (redWord.empty())
        stream.setstate(std::ios::failbit);
    return stream;
}
