// The data table's print-table command: every row and column on as many
// sheets as they need, laid out and drawn by a table printer that lives only
// while the command runs.
#include "GUITable.h"

#include "GApplicationBrain.h"
#include "GDrawing.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXDataTablePrinter.h"
#include "GXDrawingContext.h"

namespace
{
// Keeps the drawing context's state for the scope: whatever the command
// does, the page draws on the screen again afterwards.
class StKeptContext
{
public:
    explicit StKeptContext(GXDrawingContext& context) : mContext(context) { mContext.Save(); }
    ~StKeptContext() { mContext.Restore(); }
    StKeptContext(const StKeptContext&) = delete;
    StKeptContext& operator=(const StKeptContext&) = delete;

private:
    GXDrawingContext& mContext;
};

GRealRect ToReal(const GIntRect& rect)
{
    return GRealRect(rect.left, rect.top, rect.right, rect.bottom);
}
} // namespace

void GUITable::PrintTableData()
{
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!GUtils::Assert(page != nullptr, __FILE__, "GUITable::PrintTableData", __LINE__))
        return;
    mTablePrinter = std::make_unique<GXDataTablePrinter>(this);
    {
        GXDrawingContext& context = page->GetDrawingContext();
        StKeptContext kept(context);
        context.mResolution = static_cast<int>(GDrawing::sPrinterPixelsPerInch);
        context.mDrawBackgrounds = false;
        const GRealRect logical = GDrawing::sPrintablePageRect;
        context.SetTransformation(logical, ToReal(GDrawing::sDevicePageRect));
        const std::uint32_t pages = OSCountPrintPages(mTablePrinter.get(), &context, logical);
        if (pages > 0)
        {
            context.mDrawBackgrounds = true;
            if (OSConfirmPrintPageCount(pages))
                OSPrintTableData(pages);
        }
        else
            GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_NO_DATA_FOR_TABLE"));
    }
    InvalidateAndRedraw();
    mTablePrinter.reset();
}

std::uint32_t GUITable::XPrGetNumberOfPages(GXDrawingContext* context, const GRealRect& page)
{
    if (!GUtils::Assert(mTablePrinter != nullptr, __FILE__, "GUITable::XPrGetNumberOfPages", __LINE__))
        return 0;
    return mTablePrinter->GetNumberOfPages(context, page);
}

void GUITable::XPrDrawPage(std::uint32_t pageNumber, GXDrawingContext* context, const GRealRect& page)
{
    if (!GUtils::Assert(mTablePrinter != nullptr, __FILE__, "GUITable::XPrDrawPage", __LINE__))
        return;
    mTablePrinter->DrawPageInJob(pageNumber, context, page);
}

std::wstring GUITable::XPrGetFooterText(std::uint32_t pageNumber)
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetNumberedFooterString(static_cast<int>(pageNumber), false) : std::wstring();
}
