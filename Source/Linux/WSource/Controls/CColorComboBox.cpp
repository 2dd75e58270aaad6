/*
 * Turns an entry's number into a colour index and draws the colour's name with a swatch, using the
 * shared scheme of CComboBox. The two layout flags decide the conversion, so the same entry can
 * stand for different colours in different lists.
 */
#include "CColorComboBox.h"

#include "GTextUtils.h"
#include "GXColor.h"
#include "WUtils.h"
#include "stSetPen.h"

namespace
{
// Must stay equal to the table in CColorButton.cpp, which fills the list in this order.
constexpr int kShortList[] = {-1, 46, 44, 42, 43, 41};
constexpr int kBlack = 46;
// The custom entry's strip: red, orange, yellow, green, blue, violet.
constexpr int kRainbow[] = {2, 12, 8, 17, 25, 35};

// Five points, the last repeating the first, so that the line comes back to its start and closes
// the frame.
std::vector<GIntPoint> Outline(int left, int top, int right, int bottom)
{
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
}
} // namespace

CColorComboBox::CColorComboBox(QWidget* parent) : CComboBox(parent) {}

CColorComboBox::~CColorComboBox() = default;

int CColorComboBox::ColorIndexOfEntry(int entry) const
{
    // Outside the short list the entry is not range-checked: -1 without a Transparent entry would
    // give -2, the same as kTransparent, so callers rule out a missing selection first.
    if (mShortList)
        return entry >= 0 && entry < 6 ? kShortList[entry] : kStandardColors;
    return mTransparentEntry ? entry - 2 : entry - 1;
}

void CColorComboBox::DrawItem(const PlatformDrawItem& item)
{
    if (!CheckItem(item, "CColorComboBox::DrawItem"))
        return;
    if (item.itemID >= static_cast<unsigned>(count()))
        return;
    const int c = ColorIndexOfEntry(static_cast<int>(item.itemID));
    // kTransparent passes this test: its name is drawn, but it matches neither branch below and
    // gets no swatch.
    if (c >= kStandardColors || c < kTransparent)
        return;
    const std::wstring text = GTextUtils::GetStringByIndex(GXColor::GetStandardColorStringID(c)) + L" ";
    CDC* dc = item.dc;
    const int L = item.item.left;
    const int T = item.item.top;
    const int B = item.item.bottom;
    DrawSampleEntry(item, text, IsRightPlacement(sPlacement),
                    [&]
                    {
                        if (c == kCustom)
                        {
                            // Six bands, 5 pixels wide at steps of 4, so each overlaps the one
                            // before by a pixel. With L = 0 they run from 5 to 10, 9 to 14 and so
                            // on up to 25 to 30, which fills the outline exactly.
                            for (int k = 0; k < 6; ++k)
                                WUtils::FillSolidRect(dc, PlatformRect{L + 5 + 4 * k, T + 2, L + 10 + 4 * k, B - 2},
                                                      WUtils::GXColorToCOLORREF(GXColor::GetStandardColor(kRainbow[k])));
                            dc->Polyline(Outline(L + 5, T + 2, L + 30, B - 2));
                        }
                        else if (c >= 0)
                        {
                            WUtils::FillSolidRect(dc, PlatformRect{L + 5, T + 2, L + 30, B - 2},
                                                  WUtils::GXColorToCOLORREF(GXColor::GetStandardColor(c)));
                            CDC::Pen pen;
                            pen.color = WUtils::GXColorToCOLORREF(GXColor::GetStandardColor(kBlack));
                            pen.width = 1;
                            stSetPen black(dc, pen);
                            dc->Polyline(Outline(L + 5, T + 2, L + 30, B - 2));
                        }
                    });
}
