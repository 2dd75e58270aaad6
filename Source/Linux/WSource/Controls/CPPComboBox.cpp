/*
 * Fills the list with the point symbols' names and draws each entry as its name and the symbol
 * itself. FillList and DrawItem both count from the index of ZUZI_PP_STYLE_NONE, so entry, name
 * and symbol type share one number: entry 3 has the fourth name and symbol type 3. The names must
 * therefore follow one another in the string table.
 */
#include "CPPComboBox.h"

#include "GDrawing.h"
#include "GTextUtils.h"
#include "GXColor.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"

namespace
{
unsigned FirstName()
{
    return GTextUtils::GetStringIndexByKey(L"ZUZI_PP_STYLE_NONE");
}
} // namespace

CPPComboBox::CPPComboBox(QWidget* parent) : CBaseComboBox(parent) {}

CPPComboBox::~CPPComboBox() = default;

void CPPComboBox::FillList()
{
    clear();
    const unsigned first = FirstName();
    for (unsigned i = 0; i < kEntries; ++i)
        addItem(QString::fromStdWString(GTextUtils::GetStringByIndex(first + i)));
}

void CPPComboBox::DrawItem(const PlatformDrawItem& item)
{
    if (!CheckItem(item, "CPPComboBox::DrawItem") || item.itemID >= static_cast<unsigned>(kEntries))
        return;
    const int i = static_cast<int>(item.itemID);
    const std::wstring text = GTextUtils::GetStringByIndex(FirstName() + item.itemID) + L" ";
    DrawSampleEntry(item, text, IsRightPlacement(sPlacement),
                    [&]
                    {
                        // Symbols come out the size they have on the pages.
                        const GIntRect& client = GDrawing::sClientRect;
                        const double w = client.right - client.left;
                        const double h = client.bottom - client.top;
                        const GRealRect screen = GDrawing::GetUsableScreenRect();
                        // Without these sizes there is no scale to draw in. The return leaves only
                        // the lambda, so the name stays and DrawSampleEntry still restores the
                        // colours.
                        if (w <= 0 || h <= 0 || screen.Width() == 0.0 || screen.Height() == 0.0)
                            return;
                        GXDrawingContext context(true);
                        context.mDeviceContext = item.dc;
                        // Only the client area's size matters here; its origin is taken as 0, 0.
                        context.SetTransformation(screen, GRealRect(0.0, 0.0, w, h));
                        // The symbol is placed in logical units, so its area is converted back
                        // from pixels. It starts 8 pixels right of and 6 below the item's corner;
                        // an item 20 high leaves a height of 14.
                        const GRealRect area = context.DeviceToLogical(PlatformRect{
                            item.item.left + 8, item.item.top + 6, item.item.right, item.item.bottom});
                        GXDrawing::XDrawPointSymbol(&context, GRealPoint(area.left, area.top), i,
                                                    GXColor::GetStandardColor(44), area.Height());
                    });
}
