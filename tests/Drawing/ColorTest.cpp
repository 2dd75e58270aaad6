// Colours: the standard table, comparison and the text form of documents.
#include "AssertionTesting.h"
#include "GApplicationBrain.h"
#include "GFileIO.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GXColor.h"
#include "TestBrains.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
// Probes a single key and takes an empty result to mean that no string table is loaded. Tests that
// compare literal names or written colour text skip themselves in that case.
bool HasStringTable()
{
    return !GTextUtils::GetStringByKey(L"ZUZI_0X").empty();
}

// The four channels and the index a colour should have. An index from 0 to 46 names a standard
// entry, -1 is a custom colour and -2 the transparent one.
struct Expected
{
    unsigned red, green, blue, alpha;
    int index;
};

// Compares field by field, because operator== on colours ignores alpha and index and would miss a
// difference there. The text only labels a failure.
void ExpectColor(const Expected& expected, const GXColor& color, const std::wstring& text)
{
    SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(text));
    EXPECT_EQ(expected.red, color.red);
    EXPECT_EQ(expected.green, color.green);
    EXPECT_EQ(expected.blue, color.blue);
    EXPECT_EQ(expected.alpha, color.alpha);
    EXPECT_EQ(expected.index, color.standardIndex);
}
} // namespace

TEST(Color, StandardColorsCarryTheirIndex)
{
    struct Case
    {
        // Channels have sixteen bits, and in these entries each is a byte repeated: 0xCC becomes
        // 0xCCCC.
        int index;
        Expected color;
    } cases[] = {
        {0, {0xFFFF, 0xCCCC, 0xCCCC, 0xFFFF, 0}},
        {2, {0xFFFF, 0, 0x3333, 0xFFFF, 2}},
        {27, {0x2727, 0x4040, 0x8B8B, 0xFFFF, 27}},
        {41, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 41}},
        {42, {0xDADA, 0xDADA, 0xDADA, 0xFFFF, 42}},
        {44, {0x8080, 0x8080, 0x8080, 0xFFFF, 44}},
        {46, {0, 0, 0, 0xFFFF, 46}},
    };
    for (const Case& c : cases)
        ExpectColor(c.color, GXColor::GetStandardColor(c.index), std::to_wstring(c.index));

    for (int index = 0; index < GXColor::kStandardColorCount; ++index)
    {
        GXColor color = GXColor::GetStandardColor(index);
        // The lookup goes by channels alone. If two entries had the same channels, one of them
        // would get the other's index back, so this also proves that all entries differ.
        EXPECT_EQ(index, GXColor::FindStandardColor(color.red, color.green, color.blue))
            << "distinct entries";
    }
    EXPECT_EQ(-1, GXColor::FindStandardColor(0x1234, 0, 0));
    // This is standard red, 0xFFFF 0 0x3333, with the low bytes cleared. A comparison of the high
    // bytes only would wrongly find index 2.
    EXPECT_EQ(-1, GXColor::FindStandardColor(0xFF00, 0, 0x3300)) << "all sixteen bits count";
}

TEST(Color, EqualityComparesTheChannelsOnly)
{
    // Differs from standard colour 2 in alpha and index, yet has to compare equal to it.
    GXColor custom(0xFFFF, 0, 0x3333, 0x8000, -1);
    EXPECT_TRUE(custom == GXColor::GetStandardColor(2));
    EXPECT_FALSE(custom != GXColor::GetStandardColor(2));
    EXPECT_TRUE(custom != GXColor::GetStandardColor(3));
    GXColor black;
    EXPECT_EQ(0xFFFF, black.alpha);
    // A default colour is opaque black but carries index 0, while the black entry of the table is
    // 46. The index is not derived from the channels here.
    EXPECT_EQ(0, black.standardIndex);
}

TEST(Color, HTMLTextScalesEachChannelToTwoDigits)
{
    // The scaling is value * 255 / 65535, rounded down: 32768 gives 127.5 and so 7f. Taking the
    // high byte would give 80.
    EXPECT_EQ(L"#ff007f", GXColor(65535, 0, 32768).GetHTMLColorString());
    EXPECT_EQ(L"#000000", GXColor().GetHTMLColorString());
    EXPECT_EQ(L"#ff0033", GXColor::GetStandardColor(2).GetHTMLColorString());
}

TEST(Color, ReadsTheTextFormWithAndWithoutAlphaAndIndex)
{
    // Each word follows the C prefixes, so 063 is octal for 51, or 0x33. Channels keep their low
    // sixteen bits: 0x1ffff becomes 0xFFFF and 0x10000 becomes 0. A missing or unreadable channel
    // counts as 0, which is why empty text ends up as black, index 46. Once the "|" is there, no
    // matching colour is looked up, and missing alpha and index are both 0.
    struct Case
    {
        const wchar_t* text;
        Expected color;
    } cases[] = {
        // As written: "|" directly behind blue ends the blue word.
        {L"0xffff 0x0 0x3333| 0xffff 0x2", {0xFFFF, 0, 0x3333, 0xFFFF, 2}},
        {L"0xffff 0x0 0x0| 0xffff 0x2a", {0xFFFF, 0, 0, 0xFFFF, 42}},
        {L"0xffff 0x0 0x0 | 0x8000 0x2a", {0xFFFF, 0, 0, 0x8000, 42}},
        {L"0x0 0x0 0x0| 0x0 0xfffffffe", {0, 0, 0, 0, -2}},
        // A custom colour with standard channels stays custom.
        {L"0xffff 0x0 0x3333| 0xffff 0xffffffff", {0xFFFF, 0, 0x3333, 0xFFFF, -1}},
        {L"0xffff 0x0 0x3333| 0xffff -1", {0xFFFF, 0, 0x3333, 0xFFFF, -1}},
        // Indexes that name no standard colour are custom colours.
        {L"0x1 0x2 0x3| 0xffff 0x2f", {1, 2, 3, 0xFFFF, -1}},
        {L"0x1 0x2 0x3| 0xffff 0xffff", {1, 2, 3, 0xFFFF, -1}},
        {L"0x1 0x2 0x3| 0xffff 0xfffffffd", {1, 2, 3, 0xFFFF, -1}},
        {L"0x1 0x2 0x3| 0xffff 0x123456789", {1, 2, 3, 0xFFFF, -1}},
        // Without alpha and index: opaque, and the index of a matching standard colour.
        {L"0xcccc 0x3333 0x3333", {0xCCCC, 0x3333, 0x3333, 0xFFFF, 3}},
        {L"0x1234 0x0 0x0", {0x1234, 0, 0, 0xFFFF, -1}},
        {L"  0xcccc\t0x3333\n0x3333  ", {0xCCCC, 0x3333, 0x3333, 0xFFFF, 3}},
        // Decimal, octal, channels beyond 16 bits, words that hold no number.
        {L"65535 0 063", {0xFFFF, 0, 0x33, 0xFFFF, -1}},
        {L"0x1ffff 0x10000 0x0", {0xFFFF, 0, 0, 0xFFFF, -1}},
        {L"", {0, 0, 0, 0xFFFF, 46}},
        {L"0xffff", {0xFFFF, 0, 0, 0xFFFF, -1}},
        {L"red green blue", {0, 0, 0, 0xFFFF, 46}},
        {L"0x1 0x2 0x3|", {1, 2, 3, 0, 0}},
    };
    for (const Case& c : cases)
        ExpectColor(c.color, GFileIO::StringToRGBColor(c.text), c.text);
}

TEST(Color, ReadingStopsBehindTheColour)
{
    // The index runs straight into the closing tag. Reading has to end at the "<" without
    // consuming it, or whatever parses the document next would lose the start of the tag.
    std::wistringstream stream(L"0x1 0x2 0x3| 0xffff 0x5</Color> next");
    GXColor color;
    stream >> color;
    ExpectColor({1, 2, 3, 0xFFFF, 5}, color, L"in a stream");
    std::wstring rest;
    std::getline(stream, rest);
    EXPECT_EQ(L"</Color> next", rest);
}

TEST(Color, WrittenTextReadsBackWithAlphaAndIndex)
{
    if (!HasStringTable())
        GTEST_SKIP() << "needs the string table";
    EXPECT_EQ(L"0xffff 0x0 0x3333| 0xffff 0x2", GFileIO::RGBColorToString(GXColor::GetStandardColor(2)));
    EXPECT_EQ(L"0x0 0x0 0x0| 0xffff 0xfffffffe",
              GFileIO::RGBColorToString(GXColor(0, 0, 0, 0xFFFF, GXColor::kTransparentColor)));
    // The mix covers cases where one field could be lost: red's channels marked as custom, alpha 0
    // on a transparent colour, and a standard index with an alpha that is not opaque.
    GXColor colors[] = {
        GXColor::GetStandardColor(0),
        GXColor::GetStandardColor(46),
        GXColor(0xFFFF, 0, 0x3333, 0xFFFF, GXColor::kCustomColor),
        GXColor(0x1234, 0xABCD, 0x0001, 0x8000, GXColor::kCustomColor),
        GXColor(0, 0, 0, 0, GXColor::kTransparentColor),
        GXColor(0xCCCC, 0x3333, 0x3333, 0x7FFF, 3),
    };
    for (const GXColor& color : colors)
    {
        std::wstring text = GFileIO::RGBColorToString(color);
        // The expected values are taken from the colour itself, so alpha and index have to survive
        // the round trip as well as the channels.
        ExpectColor({color.red, color.green, color.blue, color.alpha, color.standardIndex},
                    GFileIO::StringToRGBColor(text), text);
    }
    // The stream's base is decimal again afterwards.
    std::wostringstream out;
    // The 255 behind the colour would come out as ff if the operator left the stream in
    // hexadecimal.
    out << GXColor::GetStandardColor(46) << L" " << 255;
    EXPECT_EQ(L"0x0 0x0 0x0| 0xffff 0x2e 255", out.str());
}

TEST(Color, ThePaletteOfDataColumns)
{
    // Standard indexes in palette order. The palette has 15 entries and then starts again, so n =
    // 15 gives colour 2 like n = 0. The loop goes round three times.
    const int standard[15] = {2, 25, 19, 12, 35, 5, 20, 26, 14, 38, 1, 18, 23, 9, 37};
    for (unsigned n = 0; n < 45; ++n)
    {
        const GXColor color = GXColor::GetPaletteColor(n);
        EXPECT_TRUE(color == GXColor::GetStandardColor(standard[n % 15])) << n;
        // The index is 0 even where the channels are those of entry 2, so callers cannot use it to
        // tell which standard colour they got.
        EXPECT_EQ(0, color.standardIndex) << "copies of the stored entries";
        EXPECT_EQ(0xFFFF, color.alpha);
    }
    EXPECT_TRUE(GXColor::GetPaletteColor(15) == GXColor::GetStandardColor(2));
}

TEST(Color, TheColoursOfColumnsFollowTheFamilyPreference)
{
    // GetTraceColor is given no preferences, so the flag has to be changed in those of a live
    // application brain.
    GApplicationBrain brain{TopLevelObjects(TopLevelObjects::kNone)};
    bool& familySame = brain.GetPreferences()->mColorFamilySame;
    struct Case
    {
        bool familySame;
        unsigned set, column;
        // The standard colour expected for the data set and column. With the flag off, the column
        // no longer matters after the first: set 3 gives palette entry 3, colour 12, for columns 1
        // and 7, and set 18 wraps to the same entry. With the flag on the column counts as well:
        // set 3 gives 16, 11 and 34 for columns 3, 4 and 10.
        int standard;
    } cases[] = {
        {true, 0, 0, 46},  {false, 7, 0, 46}, {true, 3, 0, 46},   // the first column is black
        {false, 3, 1, 12}, {false, 3, 7, 12}, {false, 18, 2, 12}, // the data set's palette colour
        {true, 5, 6, 5},   {true, 0, 1, 2},   {true, 0, 5, 35},   {true, 2, 2, 23},
        {true, 3, 4, 11},  {true, 3, 3, 16},  {true, 3, 10, 34},  {true, 1, 3, 20},
    };
    for (const Case& c : cases)
    {
        // Every case sets the flag itself, so none depends on the one before.
        familySame = c.familySame;
        const GXColor color = GXColor::GetTraceColor(c.set, c.column);
        EXPECT_TRUE(color == GXColor::GetStandardColor(c.standard))
            << c.familySame << " " << c.set << " " << c.column;
        EXPECT_EQ(0, color.standardIndex);
    }
}

TEST(Color, NamesOfTheStandardColours)
{
    if (!HasStringTable())
        GTEST_SKIP() << "needs the string table";
    struct Case
    {
        int index;
        const wchar_t* key;
        const wchar_t* name;
    } cases[] = {
        {0, L"ZUZI_PINK", L"Pink"},
        {2, L"ZUZI_RED", L"Red"},
        {19, L"ZUZI_HUNTERGREEN", L"Hunter Green"},
        {46, L"ZUZI_BLACK", L"Black"},
        {-1, L"ZUZI_CUSTOM", L"Custom"},
    };
    for (const Case& c : cases)
    {
        // The ID of a colour is the position of its key in the string table, so both lookups have
        // to agree.
        EXPECT_EQ(GTextUtils::GetStringIndexByKey(c.key), GXColor::GetStandardColorStringID(c.index))
            << c.index;
        EXPECT_EQ(c.name, GXColor::GetStandardColorName(c.index));
    }
    EXPECT_EQ(GTextUtils::GetStringIndexByKey(L"ZUZI_TRANSPARENT"),
              GXColor::GetStandardColorStringID(GXColor::kTransparentColor));
    // Every entry has a name of its own.
    for (int i = 0; i < GXColor::kStandardColorCount; ++i)
        for (int j = 0; j < i; ++j)
            EXPECT_NE(GXColor::GetStandardColorName(i), GXColor::GetStandardColorName(j)) << i << " " << j;

    // 47 is one past the last entry and -3 one below the transparent colour, the nearest values
    // outside the valid range on either side.
    EXPECT_ASSERTION(GXColor::GetStandardColorStringID(47), "GXColor::GetStandardColorStringID");
    EXPECT_ASSERTION(GXColor::GetStandardColorStringID(-3), "GXColor::GetStandardColorStringID");
    EXPECT_ASSERTION(GXColor::GetStandardColorName(-3), "GXColor::GetStandardColorName");
}

TEST(Color, AfterFillingTheTablesEveryColourHasAName)
{
    if (!HasStringTable())
        GTEST_SKIP() << "needs the string table";
    // More than one test calls this, so it may run again in the same process and has to leave the
    // same tables behind.
    GXColor::InitStandardColors();
    // Starts at -2, so the transparent and the custom colour are checked along with entries 0 to
    // 46.
    for (int index = GXColor::kTransparentColor; index < GXColor::kStandardColorCount; ++index)
    {
        const std::wstring name = GXColor::GetStandardColorName(index);
        EXPECT_FALSE(name.empty()) << index;
        // A key that was never replaced by its text would still contain this prefix.
        EXPECT_EQ(name.find(L"ZUZI_"), std::wstring::npos) << index;
    }
    // A transparent colour shown by name is named, not an internal error.
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_TRANSPARENT"),
              GXColor::GetStandardColorName(GXColor::kTransparentColor));
    EXPECT_EQ(L"Hunter Green", GXColor::GetStandardColorName(19));
    // The copies of the filled table are the same colours.
    EXPECT_TRUE(GXColor::GetPaletteColor(15) == GXColor::GetStandardColor(2));
    // Filling the tables does not give the palette copies an index; it stays 0 as before.
    EXPECT_EQ(0, GXColor::GetPaletteColor(15).standardIndex);
}

TEST(Color, TheDisplayGraysOfATrueColourScreen)
{
    GXColor::InitStandardColors();
    // Each byte is widened by repeating it, so 224 becomes 0xE0E0 and 208 becomes 0xD0D0. The
    // grays have to match in all sixteen bits.
    const GXColor light(PlatformRGB{224, 224, 224});
    const GXColor dark(PlatformRGB{208, 208, 208});
    EXPECT_TRUE(light == gLightDisplayGray);
    EXPECT_TRUE(dark == gDarkDisplayGray);
    EXPECT_EQ(0, gLightDisplayGray.standardIndex);
    EXPECT_EQ(0xFFFF, gDarkDisplayGray.alpha);
}

TEST(Color, AStandardColourOrTheFallback)
{
    const struct
    {
        // An index from -2 to 46 is used as it is, so -1 and -2 do not trigger the fallback and
        // give black channels with their own index. Outside that range the fallback is tried under
        // the same rule, and -2 is allowed there too. If both are out of range, as with 47 and
        // 100, the result is black, index 46.
        int index, fallback;
        Expected color;
    } cases[] = {
        {-3, 42, {0xDADA, 0xDADA, 0xDADA, 0xFFFF, 42}}, // the data table's light gray
        {-3, -3, {0, 0, 0, 0xFFFF, 46}},
        {47, 100, {0, 0, 0, 0xFFFF, 46}},
        {-1, 5, {0, 0, 0, 0xFFFF, -1}},
        {-2, 5, {0, 0, 0, 0xFFFF, -2}},
        {5, 42, {0x9999, 0, 0, 0xFFFF, 5}},
        {-7, -2, {0, 0, 0, 0xFFFF, -2}},
    };
    for (const auto& c : cases)
        ExpectColor(c.color, GXColor::GetStandardColorOrFallback(c.index, c.fallback),
                    std::to_wstring(c.index) + L" " + std::to_wstring(c.fallback));
}

TEST(Color, EightAndFiveBitColours)
{
    const struct
    {
        // A byte is widened by repeating it: 128 becomes 0x8080 and 254 becomes 0xFEFE. The first
        // case has the channels of standard red, but the index stays 0 because no lookup takes
        // place.
        PlatformRGB rgb;
        Expected color;
    } cases[] = {
        {{255, 0, 51}, {0xFFFF, 0, 0x3333, 0xFFFF, 0}},
        {{1, 128, 254}, {0x0101, 0x8080, 0xFEFE, 0xFFFF, 0}},
    };
    for (const auto& c : cases)
    {
        const GXColor color(c.rgb);
        ExpectColor(c.color, color, L"8-bit");
        // Widening loses nothing, so converting back gives the same bytes.
        EXPECT_EQ(c.rgb, color.ToPlatformRGB());
    }
    // Towards the device only the high byte counts.
    EXPECT_EQ((PlatformRGB{0x12, 0xFF, 0}), GXColor(0x12FF, 0xFF00, 0x00FF).ToPlatformRGB());

    // Only the top five bits of each byte are kept, and the low byte stays zero: 0xFF becomes
    // 0xF800, 0x0F becomes 0x0800, and 0x07 has none of those bits and becomes 0.
    ExpectColor({0xF800, 0x0800, 0x0000, 0xFFFF, 0}, GXColor::FromFiveBits(0xFF, 0x0F, 0x07), L"5-bit");
}
