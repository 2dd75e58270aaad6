// The owner-drawn sample lists: colours with their swatches, thicknesses,
// tick styles, point symbols, special characters and texts of their own.
#include "AssertionTesting.h"
#include "BrainFixture.h"
#include "CColorComboBox.h"
#include "CInsertSymbolComboBox.h"
#include "CPPComboBox.h"
#include "CPainterDC.h"
#include "CThicknessComboBox.h"
#include "CTickStyleComboBox.h"
#include "CUnicodeStringsComboBox.h"
#include "GTextUtils.h"
#include "GXColor.h"
#include "PlainDialog.h"
#include "RecordingDC.h"
#include "WUtils.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Spells a colour the way RecordingDC writes brushes and pens, so that results can be compared as
// plain strings, for example "rgb(1,2,3)".
std::string RGB(const PlatformRGB& c)
{
    return "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + ")";
}

std::string StandardRGB(int index)
{
    return RGB(WUtils::GXColorToCOLORREF(GXColor::GetStandardColor(index)));
}

// Takes left, top, right and bottom in the order of the recorded fill, so the third and fourth
// numbers are edges, not a width and height.
std::string Rect(int l, int t, int r, int b)
{
    return "(" + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," + std::to_string(b) +
           ")";
}

// What an entry drew: its fills as brush colour and rectangle, its lines,
// the pens set and the texts.
struct Drawn
{
    // The brush is the one last set before the fill, or an empty string when none had been set.
    std::vector<std::pair<std::string, std::string>> fills;
    std::vector<std::string> lines;
    std::vector<std::string> pens;
    std::vector<std::string> texts;
    // Pens are left out on purpose: an entry that sets a pen but draws nothing with it still
    // counts as empty.
    bool Empty() const { return fills.empty() && lines.empty() && texts.empty(); }
};

// Entries are 100 x 20 at (10, 40).
constexpr int L = 10;
constexpr int T = 40;
constexpr int R = 110;
constexpr int B = 60;

// Sends one entry to the list's DrawItem with a fresh recorder, then sorts the recorded calls by
// kind. The list need not be shown, and nothing carries over in the recorder from one call to the
// next.
Drawn Draw(CComboBox& combo, int entry, unsigned state = 0)
{
    RecordingDC dc;
    CDC::Font font;
    font.family = L"DejaVu Sans";
    font.pixelSize = 11;
    dc.SelectFont(font);
    PlatformDrawItem item;
    item.dc = &dc;
    item.item = PlatformRect{L, T, R, B};
    item.ctlType = PlatformDrawItem::ODT_COMBOBOX;
    // The record's id is unsigned, so entry -1 arrives as the largest unsigned value. Tests use it
    // to check that such an id draws nothing.
    item.itemID = static_cast<unsigned>(entry);
    item.state = state;
    combo.DrawItem(item);
    Drawn drawn;
    std::string brush;
    // The calls are read in drawing order because a fill's record does not name its brush: the
    // brush text is remembered until the next one replaces it, and several fills may share it.
    for (const std::string& call : dc.mCalls)
    {
        // rfind with position 0 is a starts-with test. The substr offsets equal the prefix
        // lengths, except for "polyline", where 9 also drops the space after its eight letters.
        if (call.rfind("brush ", 0) == 0)
            brush = call.substr(6);
        else if (call.rfind("fill ", 0) == 0)
            drawn.fills.push_back({brush, call.substr(5)});
        else if (call.rfind("polyline", 0) == 0)
            drawn.lines.push_back(call.substr(9));
        else if (call.rfind("pen ", 0) == 0)
            drawn.pens.push_back(call.substr(4));
        else if (call.rfind("draw text ", 0) == 0)
            drawn.texts.push_back(call.substr(10));
    }
    return drawn;
}

// The fills after the entry's ground.
std::vector<std::pair<std::string, std::string>> Samples(const Drawn& drawn)
{
    // Without this check, begin() + 1 on an empty vector would be undefined. An entry that drew
    // nothing therefore has no samples, just like one that drew its ground alone.
    if (drawn.fills.empty())
        return {};
    return {drawn.fills.begin() + 1, drawn.fills.end()};
}

// The closed path of a swatch's frame: five points, clockwise from the top left and back to it.
// Outline(15, 42, 40, 58) gives "(15,42) (40,42) (40,58) (15,58) (15,42)".
std::string Outline(int l, int t, int r, int b)
{
    auto p = [](int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; };
    return p(l, t) + " " + p(r, t) + " " + p(r, b) + " " + p(l, b) + " " + p(l, t);
}

// Gives the list a number of entries without caring for their texts. The colour tests show that
// the names drawn come from the colour table, not from these numbers.
void Fill(QComboBox& combo, int count)
{
    for (int i = 0; i < count; ++i)
        combo.addItem(QString::number(i));
}

class OwnerDrawnLists : public BrainFixture
{
protected:
    OwnerDrawnLists()
    {
        Brain();
        // The text placements belong to the class, not to one list, so they outlive a test's
        // combos. They are cleared before and after each test so that no result depends on which
        // ran earlier.
        CComboBox::ResetTextPlacementsForTesting();
    }
    ~OwnerDrawnLists() override { CComboBox::ResetTextPlacementsForTesting(); }
};
} // namespace

// With Transparent, entry 0 is the name alone, entry 1 the custom strip, and entry n from 2 on is
// standard colour n - 2. The 49 entries are thus 1 + 1 + 47 colours.
TEST_F(OwnerDrawnLists, AColourListWithTransparentShowsTheNameThenTheStripThenTheColours)
{
    CColorComboBox combo;
    combo.mTransparentEntry = true;
    Fill(combo, 49);

    const Drawn transparent = Draw(combo, 0);
    ASSERT_EQ(1u, transparent.texts.size());
    EXPECT_NE(std::string::npos, transparent.texts[0].find("\"Transparent \""));
    EXPECT_TRUE(Samples(transparent).empty());
    EXPECT_TRUE(transparent.lines.empty());

    const Drawn custom = Draw(combo, 1);
    // Indices of standard colours, in the order the strip shows them from left to right.
    const int rainbow[] = {2, 12, 8, 17, 25, 35};
    const auto strip = Samples(custom);
    // An ASSERT rather than an EXPECT, because the loop below indexes six elements and would read
    // past the end of a shorter strip.
    ASSERT_EQ(6u, strip.size());
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_EQ(StandardRGB(rainbow[k]), strip[k].first) << k;
        // Stripes are 5 wide but step by 4, so each later one covers the last column of its
        // neighbour. They run from 15-20 and 19-24 up to 35-40, which together fill the same 15 to
        // 40 as a plain swatch.
        EXPECT_EQ(Rect(L + 5 + 4 * k, T + 2, L + 10 + 4 * k, B - 2), strip[k].second) << k;
    }
    ASSERT_EQ(1u, custom.lines.size());
    EXPECT_EQ(Outline(L + 5, T + 2, L + 30, B - 2), custom.lines[0]);
    EXPECT_NE(std::string::npos, custom.texts[0].find("\"Custom \""));

    const Drawn first = Draw(combo, 2);
    ASSERT_EQ(1u, Samples(first).size());
    EXPECT_EQ(StandardRGB(0), Samples(first)[0].first);
    EXPECT_EQ(Rect(L + 5, T + 2, L + 30, B - 2), Samples(first)[0].second);
    ASSERT_EQ(1u, first.lines.size());
    EXPECT_EQ(Outline(L + 5, T + 2, L + 30, B - 2), first.lines[0]);
    // The frame is drawn with a black pen of width 1.
    EXPECT_EQ("rgb(0,0,0) 1", first.pens.at(0));
    EXPECT_NE(std::string::npos,
              first.texts[0].find("\"" + GTextUtils::ConvertWideToNarrow(GXColor::GetStandardColorName(0)) + " \""));

    // The last colour is entry 48; past the list's entries nothing.
    EXPECT_EQ(StandardRGB(46), Samples(Draw(combo, 48)).at(0).first);
    // Entry 49 is one past the end of 49 entries; -1 is what a combo box uses for no entry. Both
    // must return before even the ground is filled.
    EXPECT_TRUE(Draw(combo, 49).Empty());
    EXPECT_TRUE(Draw(combo, -1).Empty());

    // Without Transparent the custom entry comes first.
    CColorComboBox plain;
    // One entry fewer moves the colours up by one: entry n is now colour n - 1, so the 48 entries
    // are the strip and 47 colours.
    Fill(plain, 48);
    EXPECT_EQ(6u, Samples(Draw(plain, 0)).size());
    EXPECT_EQ(StandardRGB(0), Samples(Draw(plain, 1)).at(0).first);
    EXPECT_TRUE(Draw(plain, 48).Empty());
}

// The short list overrides mTransparentEntry: with both set, entry 0 is still the custom strip and
// the greys start at entry 1.
TEST_F(OwnerDrawnLists, TheShortGreyListRunsFromTheCustomStripThroughTheGreys)
{
    CColorComboBox combo;
    combo.mShortList = true;
    combo.mTransparentEntry = true;
    Fill(combo, 8);
    EXPECT_EQ(6u, Samples(Draw(combo, 0)).size());
    // The greys do not follow the order of the standard colours, so an entry's colour index has to
    // be looked up, not computed from its position.
    const int greys[] = {46, 44, 42, 43, 41};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(StandardRGB(greys[i - 1]), Samples(Draw(combo, i)).at(0).first) << i;
    // The list holds 8 items, yet entry 6 draws nothing: the end of the short list is set by its
    // five greys, not by the item count.
    EXPECT_TRUE(Draw(combo, 6).Empty());
    // The custom strip has no standard colour, which is reported as -1; the last grey, entry 5,
    // gives 41.
    EXPECT_EQ(-1, combo.ColorIndexOfEntry(0));
    EXPECT_EQ(41, combo.ColorIndexOfEntry(5));
}

TEST_F(OwnerDrawnLists, ASelectedEntryIsHighlightedAndTheColoursArePutBack)
{
    CColorComboBox combo;
    Fill(combo, 48);
    const QColor highlight = combo.palette().color(QPalette::Active, QPalette::Highlight);
    QImage image(120, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    PlatformDrawItem item;
    item.item = PlatformRect{0, 0, 120, 20};
    item.ctlType = PlatformDrawItem::ODT_COMBOBOX;
    item.itemID = 3;
    item.state = PlatformDrawItem::ODS_SELECTED;
    {
        // The inner block ends the painter before the pixels are read and before a second painter
        // opens on the same image, since Qt allows one active painter per paint device.
        QPainter painter(&image);
        CPainterDC dc(&painter);
        WUtils::PrepareControlDC(&combo, &dc);
        // Unusual colours, different from each other, so that finding them afterwards shows that
        // DrawItem restored them rather than left some default behind.
        dc.SetTextColor(PlatformRGB{1, 2, 3});
        dc.SetBkColor(PlatformRGB{4, 5, 6});
        item.dc = &dc;
        combo.DrawItem(item);
        EXPECT_EQ(RGB(PlatformRGB{1, 2, 3}), RGB(dc.GetTextColor()));
        EXPECT_EQ(RGB(PlatformRGB{4, 5, 6}), RGB(dc.GetBkColor()));
    }
    // Two opposite corners, both outside the swatch that starts at x = 5, show that the highlight
    // covers the whole entry.
    EXPECT_EQ(highlight.rgb(), image.pixel(2, 2));
    EXPECT_EQ(highlight.rgb(), image.pixel(117, 17));
    // Unselected, the ground is the device context's background colour.
    item.state = 0;
    {
        // The image is not cleared first, so reading the background colour below also shows that
        // the ground painted over the old highlight.
        QPainter painter(&image);
        CPainterDC dc(&painter);
        WUtils::PrepareControlDC(&combo, &dc);
        dc.SetBkColor(PlatformRGB{4, 5, 6});
        item.dc = &dc;
        combo.DrawItem(item);
    }
    EXPECT_EQ(qRgb(4, 5, 6), image.pixel(2, 2));

    // The record still points to a device context that has gone out of scope, so it needs a new
    // one. The entry stays a valid 3, which leaves the control type as the sole reason for the
    // assertion.
    RecordingDC dc;
    item.dc = &dc;
    // Any other kind of record is an internal error.
    item.ctlType = PlatformDrawItem::ODT_BUTTON;
    EXPECT_ASSERTION(combo.DrawItem(item), "CColorComboBox::DrawItem");
}

TEST_F(OwnerDrawnLists, WithLeftAsTheDefaultJustificationTheNamesStandAtTheRightEnd)
{
    SetSetting("ZUZI_TEXT_JUSTIFICATION_DEFAULT", "left");
    // The reset must follow the setting, so that the justification is worked out anew from "left".
    // The one at the end of the test keeps it from reaching later tests.
    WUtils::ResetTextJustificationForTesting();
    CColorComboBox combo;
    Fill(combo, 48);
    QImage image(200, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CPainterDC dc(&painter);
        WUtils::PrepareControlDC(&combo, &dc);
        dc.SetBkColor(PlatformRGB{255, 255, 255});
        dc.SetTextColor(PlatformRGB{0, 0, 0});
        PlatformDrawItem item;
        item.dc = &dc;
        item.item = PlatformRect{0, 0, 200, 20};
        item.ctlType = PlatformDrawItem::ODT_COMBOBOX;
        item.itemID = 1;
        combo.DrawItem(item);
    }
    // Ink right of the swatch: the name, ending a space before the edge.
    int rightmost = -1;
    // Both limits start at values any ink improves on. With no ink at all, rightmost stays -1 and
    // the first check fails, although leftmostText would pass at 200. The scan starts at x = 35,
    // clear of the swatch that ends at 30.
    int leftmostText = 200;
    for (int y = 0; y < 20; ++y)
        for (int x = 35; x < 200; ++x)
            if (qGray(image.pixel(x, y)) < 128)
            {
                rightmost = std::max(rightmost, x);
                leftmostText = std::min(leftmostText, x);
            }
    EXPECT_GT(rightmost, 185);
    EXPECT_LT(rightmost, 199);
    EXPECT_GT(leftmostText, 100);
    WUtils::ResetTextJustificationForTesting();
}

TEST_F(OwnerDrawnLists, ThicknessSamplesAreLinesOfTheirWidth)
{
    CThicknessComboBox combo;
    // FillList adds seven entries, 0 to 6, and the entry's index is also its pen width.
    combo.FillList();
    for (int i : {0, 3, 6})
    {
        const Drawn drawn = Draw(combo, i);
        ASSERT_EQ(1u, drawn.lines.size()) << i;
        EXPECT_EQ("(12,48) (70,48)", drawn.lines[0]) << i;
        EXPECT_EQ("rgb(0,0,0) " + std::to_string(i), drawn.pens.at(0)) << i;
        EXPECT_NE(std::string::npos,
                  drawn.texts.at(0).find("\"" + GTextUtils::ConvertWideToNarrow(combo.itemText(i).toStdWString()) + " \""));
    }
    EXPECT_TRUE(Draw(combo, 7).Empty());

    // On a white ground the hairline is one pixel high, the sixth six.
    for (const auto& [entry, rows] : {std::pair{0, 1}, std::pair{6, 6}})
    {
        QImage image(120, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            CPainterDC dc(&painter);
            WUtils::PrepareControlDC(&combo, &dc);
            dc.SetBkColor(PlatformRGB{255, 255, 255});
            PlatformDrawItem item;
            item.dc = &dc;
            item.item = PlatformRect{0, 0, 120, 20};
            item.ctlType = PlatformDrawItem::ODT_COMBOBOX;
            item.itemID = static_cast<unsigned>(entry);
            combo.DrawItem(item);
        }
        // Counts the dark rows in column 30, which crosses the sample line, so the count is the
        // line's thickness. Pen width 0 still has to give one row.
        int dark = 0;
        for (int y = 0; y < 20; ++y)
            dark += qGray(image.pixel(30, y)) < 128;
        EXPECT_EQ(rows, dark) << entry;
    }
}

TEST_F(OwnerDrawnLists, TickStyleSamplesAreTheirDashes)
{
    CTickStyleComboBox combo;
    combo.FillList();
    // Entry 0 stands for no ticks: it has a name but no sample line.
    EXPECT_TRUE(Draw(combo, 0).lines.empty());
    EXPECT_EQ(1u, Draw(combo, 0).texts.size());

    const Drawn dashes = Draw(combo, 2);
    ASSERT_EQ(6u, dashes.lines.size());
    for (int k = 0; k < 6; ++k)
    {
        // Dashes are 10 long with gaps of 5, hence the step of 15: the first runs from 12 to 22,
        // the sixth from 87 to 97.
        const int x = L + 2 + 15 * k;
        EXPECT_EQ("(" + std::to_string(x) + ",48) (" + std::to_string(x + 10) + ",48)", dashes.lines[k]) << k;
    }
    EXPECT_EQ("rgb(0,0,0) 1 style 2", dashes.pens.at(0));
    // Every dash or dot is a polyline of its own, so the counts tell the styles apart: a solid
    // line is one piece, the dotted one 22.
    EXPECT_EQ(1u, Draw(combo, 1).lines.size());
    EXPECT_EQ(22u, Draw(combo, 3).lines.size());
    EXPECT_EQ(10u, Draw(combo, 4).lines.size());
    EXPECT_EQ(12u, Draw(combo, 5).lines.size());
    EXPECT_TRUE(Draw(combo, 6).Empty());

    // Style 0 maps to a solid pen although its entry draws no line, and values outside the list,
    // such as 7 and -1, fall back to solid too.
    const std::pair<int, int> styles[] = {{0, WUtils::PS_SOLID}, {1, WUtils::PS_SOLID}, {2, WUtils::PS_DASH},
                                          {3, WUtils::PS_DOT},   {4, WUtils::PS_DASHDOT}, {5, WUtils::PS_DASHDOTDOT},
                                          {7, WUtils::PS_SOLID}, {-1, WUtils::PS_SOLID}};
    for (const auto& [tick, pen] : styles)
        EXPECT_EQ(pen, WUtils::TickStyleToPenStyle(tick)) << tick;
}

TEST_F(OwnerDrawnLists, FillingAddsTheNamesAndOnlyTheSymbolListEmptiesFirst)
{
    CPPComboBox symbols;
    Fill(symbols, 3);
    symbols.FillList();
    // The three filler items are gone, leaving 17. The other two lists append: 2 + 7 makes 9 and 1
    // + 6 makes 7, so their first own names stand at index 2 and 1.
    ASSERT_EQ(17, symbols.count());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_PP_STYLE_NONE"), symbols.itemText(0).toStdWString());

    CThicknessComboBox thickness;
    Fill(thickness, 2);
    thickness.FillList();
    ASSERT_EQ(9, thickness.count());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_HAIRLINE_THICKNESS"), thickness.itemText(2).toStdWString());

    CTickStyleComboBox ticks;
    Fill(ticks, 1);
    ticks.FillList();
    ASSERT_EQ(7, ticks.count());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_GRAPH_TICK_NONE"), ticks.itemText(1).toStdWString());

    // A symbol entry draws its symbol in dark grey beside the name.
    const Drawn circle = Draw(symbols, 1);
    EXPECT_EQ(1u, circle.texts.size());
    EXPECT_FALSE(circle.Empty());
    EXPECT_TRUE(Draw(symbols, 17).Empty());
}

TEST_F(OwnerDrawnLists, TheInsertSymbolListDrawsTheTablesCharactersCentred)
{
    CInsertSymbolComboBox combo;
    Fill(combo, 3);
    // The table of characters is empty until the first DrawItem loads it, so its size can be
    // checked only after drawing.
    EXPECT_TRUE(combo.GetItemStrings().empty());
    RecordingDC dc;
    CDC::Font font;
    font.family = L"DejaVu Sans";
    font.pixelSize = 11;
    dc.SelectFont(font);
    PlatformDrawItem item;
    item.dc = &dc;
    item.item = PlatformRect{0, 0, 100, 20};
    item.ctlType = PlatformDrawItem::ODT_COMBOBOX;
    // Drawn as selected, so that the absence of a highlight below means something.
    item.state = PlatformDrawItem::ODS_SELECTED;
    combo.DrawItem(item);

    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL01");
    const unsigned end = GTextUtils::GetStringIndexByKey(L"ZUZI_INSERT_SYMBOL_LAST");
    // The LAST key marks the end and is not itself a character: the table holds the strings from
    // the first index up to, but not including, it.
    ASSERT_EQ(end - first, combo.GetItemStrings().size());
    EXPECT_EQ(L"°", combo.GetItemStrings().front());
    // Only the character: no ground, no highlight, no colour of its own.
    std::vector<std::string> texts;
    for (const std::string& call : dc.mCalls)
    {
        EXPECT_EQ(std::string::npos, call.find("fill")) << call;
        EXPECT_EQ(std::string::npos, call.find("brush")) << call;
        EXPECT_EQ(std::string::npos, call.find("text color")) << call;
        if (call.rfind("draw text", 0) == 0)
            texts.push_back(call);
    }
    ASSERT_EQ(1u, texts.size());
    EXPECT_NE(std::string::npos, texts[0].find("\"°\"")) << texts[0];
    // Centred: the character starts half its width left of the middle.
    double width = 0;
    double height = 0;
    dc.MeasureText(font, L"°", &width, &height);
    // The record ends in x and y. The inner rfind finds the space before y, the outer one the
    // space before x, and stod stops at the space after x: a record ending in "47.5 12" gives
    // 47.5.
    const double dx = std::stod(texts[0].substr(texts[0].rfind(' ', texts[0].rfind(' ') - 1) + 1));
    EXPECT_NEAR(50 - width / 2, dx, 1.0) << texts[0];

    item.itemID = static_cast<unsigned>(end - first);
    // The earlier entry's calls have to go first, or the check for an empty record would fail on
    // them.
    dc.mCalls.clear();
    combo.DrawItem(item);
    EXPECT_TRUE(dc.mCalls.empty());
}

TEST_F(OwnerDrawnLists, TheUnicodeListIsOneFontLineHighAndDrawsItsOwnStrings)
{
    CUnicodeStringsComboBox combo;
    QFont font = combo.font();
    font.setPixelSize(20);
    combo.setFont(font);
    // The expected height is taken from the font's metrics, not written as a number, because it
    // depends on the font installed. The setting, the measured item and the list's own height must
    // all agree with it.
    const int line = QFontMetrics(font).height();
    EXPECT_EQ(line, combo.GetItemHeightSetting());
    PlatformMeasureItem measure;
    combo.MeasureItem(&measure);
    EXPECT_EQ(static_cast<unsigned>(line), measure.itemHeight);
    EXPECT_EQ(line, combo.GetItemHeight());

    // Two strings for three items: index 2 can be selected but has no string, so it must give an
    // empty one, as must no selection at all.
    combo.GetItemStrings() = {L"α", L"β"};
    Fill(combo, 3);
    combo.setCurrentIndex(1);
    EXPECT_EQ(L"β", combo.GetSelectedString());
    combo.setCurrentIndex(2);
    EXPECT_EQ(L"", combo.GetSelectedString());
    combo.setCurrentIndex(-1);
    EXPECT_EQ(L"", combo.GetSelectedString());

    const Drawn beta = Draw(combo, 1);
    ASSERT_EQ(1u, beta.texts.size());
    EXPECT_NE(std::string::npos, beta.texts[0].find("\"β\""));
    // Like the symbol list, this one leaves the entry's ground alone.
    EXPECT_TRUE(beta.fills.empty());
    EXPECT_TRUE(Draw(combo, 2).Empty());
}

TEST_F(OwnerDrawnLists, TheOpenAndClosedListsAsAPersonSeesThem)
{
    SetSetting("ZUZI_TEXT_JUSTIFICATION_DEFAULT", "left");
    WUtils::ResetTextJustificationForTesting();
    CColorComboBox colors;
    colors.mTransparentEntry = true;
    colors.addItem(QStringLiteral("Transparent"));
    for (int c = -1; c < 47; ++c)
        colors.addItem(QString::fromStdWString(GXColor::GetStandardColorName(c)));
    colors.resize(170, 24);
    colors.setCurrentIndex(4);
    CThicknessComboBox thickness;
    thickness.FillList();
    thickness.resize(170, 24);
    CTickStyleComboBox ticks;
    ticks.FillList();
    ticks.resize(170, 24);
    CPPComboBox symbols;
    symbols.FillList();
    symbols.resize(170, 24);
    // The pictures are saved only when this variable is set; the checks run either way.
    const char* folder = std::getenv("DUNMAR_SHOT_DIR");
    for (auto [combo, name] : {std::pair<CComboBox*, const char*>{&colors, "colors"}, {&thickness, "thickness"},
                               {&ticks, "ticks"}, {&symbols, "symbols"}})
    {
        // The closed list is grabbed before the popup opens. For the open one, the events are
        // processed first so that the view is laid out when it is grabbed.
        const QImage closed = combo->grab().toImage();
        EXPECT_FALSE(closed.isNull()) << name;
        combo->show();
        combo->showPopup();
        QApplication::processEvents();
        const QImage open = combo->view()->grab().toImage();
        EXPECT_GT(open.height(), 3 * combo->GetItemHeight()) << name;
        if (folder)
        {
            closed.save(QString::fromStdString(std::string(folder) + "/list-" + name + "-closed.png"));
            open.save(QString::fromStdString(std::string(folder) + "/list-" + name + "-open.png"));
        }
        combo->hidePopup();
        combo->hide();
    }
    WUtils::ResetTextJustificationForTesting();
}

TEST_F(OwnerDrawnLists, AListTakesItsTemplateItemsPlaceInTheDialog)
{
    PlainDialog dialog(2975, nullptr, true);
    QWidget* item = dialog.GetDlgItem(2289);
    ASSERT_NE(nullptr, item);
    // A copy of the geometry, taken before the list replaces the template's item.
    const QRect place = item->geometry();
    // Created without a parent; SubclassDialogItem makes the dialog its parent, and Qt then
    // deletes it along with the dialog.
    auto* list = new CTickStyleComboBox;
    WUtils::SubclassDialogItem(&dialog, 2289, list);
    EXPECT_EQ(list, dialog.GetDlgItem(2289));
    EXPECT_EQ(&dialog, list->parentWidget());
    EXPECT_EQ(place, list->geometry());
    // The portable side's list functions reach it by id.
    list->FillList();
    WUtils::SetCurSel(&dialog, 2289, 3, true);
    EXPECT_EQ(3, WUtils::GetCurSel(&dialog, 2289, true));
}
