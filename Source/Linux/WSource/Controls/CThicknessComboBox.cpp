/*
 * Lists seven thickness names and paints each with a sample line whose pen width is the entry
 * number. FillList and DrawItem both count up from the text index that FirstName looks up, so the
 * seven names must follow one another in the text table. DrawSampleEntry gets the sample as a
 * callback, along with the text and a placement that the lists of this class share.
 */
#include "CThicknessComboBox.h"

#include "GTextUtils.h"
#include "GXColor.h"
#include "WUtils.h"
#include "stSetPen.h"
#include "stSetROP.h"

namespace
{
unsigned FirstName()
{
    return GTextUtils::GetStringIndexByKey(L"ZUZI_HAIRLINE_THICKNESS");
}
} // namespace

CThicknessComboBox::CThicknessComboBox(QWidget* parent) : CBaseComboBox(parent) {}

CThicknessComboBox::~CThicknessComboBox() = default;

void CThicknessComboBox::FillList()
{
    const unsigned first = FirstName();
    for (unsigned i = 0; i < kEntries; ++i)
        addItem(QString::fromStdWString(GTextUtils::GetStringByIndex(first + i)));
}

void CThicknessComboBox::DrawItem(const PlatformDrawItem& item)
{
    // The bound keeps an ID of 7 or more, or a -1 turned unsigned, from fetching a text beyond the
    // seven names.
    if (!CheckItem(item, "CThicknessComboBox::DrawItem") || item.itemID >= static_cast<unsigned>(kEntries))
        return;
    const int i = static_cast<int>(item.itemID);
    const std::wstring text = GTextUtils::GetStringByIndex(FirstName() + item.itemID) + L" ";
    CDC* dc = item.dc;
    const int L = item.item.left;
    const int T = item.item.top;
    DrawSampleEntry(item, text, IsRightPlacement(sPlacement),
                    [&]
                    {
                        CDC::Pen pen;
                        pen.color = WUtils::GXColorToCOLORREF(GXColor::GetStandardColor(46));
                        pen.width = i;
                        stSetPen line(dc, pen);
                        // Inverts what lies under it, so that it shows on any ground.
                        stSetROP invert(dc, CDC::kRopNot);
                        WUtils::DrawLine(dc, L + 2, T + 8, L + 60, T + 8);
                    });
}
