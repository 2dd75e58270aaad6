/*
 * Lists six tick-style names and paints all but the first with a sample line built from short
 * segments. FillList and DrawItem count from the same text index, so the names must follow one
 * another in the text table. Segments turns a style into x offsets, which DrawItem shifts to the
 * entry's left edge and draws one by one.
 */
#include "CTickStyleComboBox.h"

#include "GTextUtils.h"
#include "GXColor.h"
#include "WUtils.h"
#include "stSetPen.h"
#include "stSetROP.h"

#include <utility>
#include <vector>

namespace
{
unsigned FirstName()
{
    return GTextUtils::GetStringIndexByKey(L"ZUZI_GRAPH_TICK_NONE");
}

// The segments of a style's sample, as x offsets from its start (the end
// pixel left out).
std::vector<std::pair<int, int>> Segments(int style)
{
    std::vector<std::pair<int, int>> segments;
    switch (style)
    {
    case 1:
        segments.push_back({0, 103});
        break;
    case 2:
        // Six dashes of 10 pixels with gaps of 5; the last starts at 75 and ends at 85.
        for (int f = 0; f <= 75; f += 15)
            segments.push_back({f, f + 10});
        break;
    case 3:
        // Dots of 2 pixels, one every 4; the last runs from 84 to 86.
        for (int f = 0; f < 88; f += 4)
            segments.push_back({f, f + 2});
        break;
    case 4:
        // Five groups of 15 pixels: a dash of 10, a gap of 2, a dot of 1 and a gap of 2.
        for (int f = 0; f <= 60; f += 15)
        {
            segments.push_back({f, f + 10});
            segments.push_back({f + 12, f + 13});
        }
        break;
    case 5:
        // Four groups of 15: a dash of 5 and two dots of 2, each followed by a gap of 2.
        for (int f = 0; f <= 45; f += 15)
        {
            segments.push_back({f, f + 5});
            segments.push_back({f + 7, f + 9});
            segments.push_back({f + 11, f + 13});
        }
        break;
    default:
        break;
    }
    return segments;
}
} // namespace

CTickStyleComboBox::CTickStyleComboBox(QWidget* parent) : CBaseComboBox(parent) {}

CTickStyleComboBox::~CTickStyleComboBox() = default;

void CTickStyleComboBox::FillList()
{
    const unsigned first = FirstName();
    for (unsigned i = 0; i < kEntries; ++i)
        addItem(QString::fromStdWString(GTextUtils::GetStringByIndex(first + i)));
}

void CTickStyleComboBox::DrawItem(const PlatformDrawItem& item)
{
    if (!CheckItem(item, "CTickStyleComboBox::DrawItem") || item.itemID >= static_cast<unsigned>(kEntries))
        return;
    const int i = static_cast<int>(item.itemID);
    const std::wstring text = GTextUtils::GetStringByIndex(FirstName() + item.itemID) + L" ";
    CDC* dc = item.dc;
    const int x0 = item.item.left + 2;
    const int y = item.item.top + 8;
    DrawSampleEntry(item, text, IsRightPlacement(sPlacement),
                    [&]
                    {
                        if (i == 0)
                            return;
                        CDC::Pen pen;
                        pen.color = WUtils::GXColorToCOLORREF(GXColor::GetStandardColor(46));
                        pen.width = 1;
                        pen.style = WUtils::TickStyleToPenStyle(i);
                        stSetPen line(dc, pen);
                        stSetROP invert(dc, CDC::kRopNot);
                        for (const auto& [from, to] : Segments(i))
                            WUtils::DrawLine(dc, x0 + from, y, x0 + to, y);
                    });
}
