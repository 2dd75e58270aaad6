#include "GXColor.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <cwchar>
#include <cwctype>
#include <ios>

namespace
{
struct SStandardColor
{
    unsigned char red, green, blue;
};

// The standard colours as 8-bit values; each channel is stored as value x 257.
constexpr SStandardColor kStandardColors[GXColor::kStandardColorCount] = {
    {255, 204, 204}, // 0 pink
    {204, 102, 102}, // 1 dark pink
    {255, 0, 51},    // 2 red
    {204, 51, 51},   // 3 tomato
    {209, 0, 22},    // 4 brick red
    {153, 0, 0},     // 5 dark red
    {255, 255, 224}, // 6 cream
    {255, 255, 153}, // 7 lemon
    {255, 255, 0},   // 8 yellow
    {218, 165, 32},  // 9 goldenrod
    {255, 211, 150}, // 10 peach
    {255, 153, 0},   // 11 butterscotch
    {255, 127, 0},   // 12 orange
    {255, 102, 0},   // 13 dark orange
    {205, 102, 0},   // 14 pumpkin
    {204, 255, 204}, // 15 light green
    {152, 222, 222}, // 16 pale green
    {102, 204, 102}, // 17 green
    {0, 153, 153},   // 18 teal
    {0, 139, 69},    // 19 hunter green
    {47, 79, 47},    // 20 dark green
    {176, 226, 255}, // 21 sky blue
    {99, 184, 255},  // 22 steel blue
    {102, 153, 255}, // 23 azure
    {65, 105, 225},  // 24 royal blue
    {0, 0, 255},     // 25 blue
    {0, 0, 153},     // 26 dark blue
    {39, 64, 139},   // 27 cobalt
    {230, 228, 238}, // 28 blue zircon
    {204, 204, 255}, // 29 tanzanite
    {132, 112, 255}, // 30 cornflower
    {102, 51, 204},  // 31 midnight blue
    {72, 61, 139},   // 32 indigo
    {255, 225, 255}, // 33 thistle
    {238, 174, 238}, // 34 lavender
    {204, 0, 255},   // 35 violet
    {153, 0, 153},   // 36 pansy
    {139, 71, 137},  // 37 plum
    {102, 0, 102},   // 38 dark purple
    {205, 200, 177}, // 39 taupe
    {255, 228, 196}, // 40 bisque
    {255, 255, 255}, // 41 white
    {218, 218, 218}, // 42 light gray
    {192, 192, 192}, // 43 gray
    {128, 128, 128}, // 44 dark gray
    {99, 99, 99},    // 45 graphite
    {0, 0, 0},       // 46 black
};

constexpr std::uint16_t Wide(unsigned char value)
{
    return static_cast<std::uint16_t>(value * 257);
}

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

// The table is complete from the program's start: the channels are fixed and
// a screen of this platform shows every gray of the table as it is.
void GXColor::InitStandardColors() {}

GXColor GXColor::GetStandardColor(int index)
{
    if (!GUtils::Assert(index >= 0 && index < kStandardColorCount, __FILE__, "GXColor::GetStandardColor",
                        __LINE__))
        return GXColor();
    const SStandardColor& c = kStandardColors[index];
    return GXColor(Wide(c.red), Wide(c.green), Wide(c.blue), 0xFFFF, index);
}

int GXColor::FindStandardColor(std::uint16_t r, std::uint16_t g, std::uint16_t b)
{
    for (int index = 0; index < kStandardColorCount; ++index)
    {
        const SStandardColor& c = kStandardColors[index];
        if (Wide(c.red) == r && Wide(c.green) == g && Wide(c.blue) == b)
            return index;
    }
    return kCustomColor;
}

std::wstring GXColor::GetHTMLColorString() const
{
    auto scale = [](std::uint16_t channel)
    { return static_cast<int>(static_cast<float>(channel) / 65535.0f * 255.0f); };
    return L"#" + GTextUtils::ConvertIntToHexString(scale(red), true) +
           GTextUtils::ConvertIntToHexString(scale(green), true) +
           GTextUtils::ConvertIntToHexString(scale(blue), true);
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
