// GUITable on this platform: the print loop of the print-table command and
// the table's right-button menu.
#include "GUITable.h"

#include "CPainterDC.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GDrawing.h"
#include "GPage.h"
#include "GPreferences.h"
#include "GStyledText.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "GXDataTablePrinter.h"
#include "GXDrawingContext.h"
#include "GXStTextPen.h"
#include "PlatformPrinter.h"

#include <QImage>
#include <QMenu>

#include <algorithm>
#include <memory>

namespace
{
constexpr int kFooterPoints = 9;

GRealRect ToReal(const GIntRect& rect)
{
    return GRealRect(rect.left, rect.top, rect.right, rect.bottom);
}

// The page's drawing context set to print on the device: the printer's
// resolution, no screen drawing, the logical page onto the printable device
// page. Restores the context when it goes.
class StPrintingContext
{
public:
    StPrintingContext(GXDrawingContext& context, CDC* device) : mContext(context)
    {
        mContext.Save();
        Aim(device);
    }
    ~StPrintingContext() { mContext.Restore(); }
    StPrintingContext(const StPrintingContext&) = delete;
    StPrintingContext& operator=(const StPrintingContext&) = delete;

    void Aim(CDC* device)
    {
        mContext.mResolution = static_cast<int>(GDrawing::sPrinterPixelsPerInch);
        mContext.mDrawBackgrounds = false;
        mContext.mDeviceContext = device;
        mContext.SetTransformation(GDrawing::sPrintablePageRect, ToReal(GDrawing::sDevicePageRect));
    }

private:
    GXDrawingContext& mContext;
};

// The footer of a printed sheet: centred in the band from 9 points to four
// times 9 points below the printed area.
void DrawFooter(GXDrawingContext* context, const GFontSpec& tableFont, const std::wstring& text,
                const GRealRect& page)
{
    GFontSpec font(tableFont);
    font.size = kFooterPoints;
    font.color = GXColor::GetStandardColor(46);
    font.justification = 1;
    font.verticalJustification = 1;
    GStyledText styled;
    styled.SetTextWithSingleStyle(text, font);
    const double line = kFooterPoints / 72.0;
    const GRealRect band(page.left, page.bottom + line, page.right, page.bottom + 4 * line);
    GXStTextPen pen(context, font);
    pen.OSDrawStyledRunsInRect(styled, band, band);
}
} // namespace

std::uint32_t GUITable::OSCountPrintPages(GXDataTablePrinter* printer, GXDrawingContext* context,
                                          const GRealRect& page)
{
    if (!GUtils::Assert(printer != nullptr && context != nullptr, __FILE__, "GUITable::OSCountPrintPages",
                        __LINE__))
        return 0;
    std::unique_ptr<CDC> measuring = PlatformPrinter::Get().CreateMeasuringDC();
    // Without a printer the sheets are counted all the same; text is then
    // measured on an image when the context has no device of its own.
    QImage image;
    if (!measuring && !context->mDeviceContext)
    {
        image = QImage(8, 8, QImage::Format_RGB32);
        measuring = std::make_unique<CPainterDC>(static_cast<QPaintDevice*>(&image));
    }
    CDC* previous = context->mDeviceContext;
    if (measuring)
    {
        context->mDeviceContext = measuring.get();
        context->mDrawBackgrounds = false;
    }
    const std::uint32_t pages = printer->GetNumberOfPages(context, page);
    context->mDeviceContext = previous;
    return pages;
}

bool GUITable::OSConfirmPrintPageCount(std::uint32_t pageCount)
{
    if (pageCount < 3)
        return true;
    std::wstring question = GTextUtils::GetStringByKey(L"ZUZI_TABLE_PRINT_N_PAGES");
    const std::wstring placeholder = GTextUtils::GetStringByKey(L"ZUZI_TABLE_PRINT_N_PAGES_SUB");
    const std::wstring count = std::to_wstring(pageCount);
    if (!placeholder.empty())
        for (std::size_t at = question.find(placeholder); at != std::wstring::npos;
             at = question.find(placeholder, at + count.size()))
            question.replace(at, placeholder.size(), count);
    return GUtils::YesNo(question);
}

void GUITable::OSPrintTableData(std::uint32_t pageCount)
{
    CWinTarn* app = CWinTarn::GetApp();
    if (!GUtils::Assert(app != nullptr, __FILE__, "GUITable::OSPrintTableData", __LINE__))
        return;
    GApplicationBrain* brain = GetAppBrain();
    GPage* current = brain ? brain->GetCurrentPage() : nullptr;
    if (!GUtils::Assert(current != nullptr, __FILE__, "GUITable::OSPrintTableData", __LINE__))
        return;
    const int lastPage = static_cast<int>(std::min<std::uint32_t>(pageCount, INT32_MAX));

    PlatformPrinter& printer = PlatformPrinter::Get();
    printer.SetPageRange(lastPage);
    printer.SetLandscape(app->IsLandscapeChosen());
    const bool chosen = printer.ChoosePrinter();
    printer.SetPageRange(0);
    if (!chosen)
        return;

    int fromPage = 1;
    int toPage = lastPage;
    if (int from = 0, to = 0; printer.GetChosenPageRange(from, to))
    {
        fromPage = std::max(from, 1);
        toPage = std::min(to, lastPage);
    }
    const bool landscape = printer.IsLandscape();
    if (landscape != app->IsLandscapeChosen())
        app->SetLandscapeChosen(landscape);

    // The sheet the dialog chose is already turned: the drawing layer reads
    // it as it is.
    std::unique_ptr<CDC> measuring = printer.CreateMeasuringDC();
    if (!measuring)
        return;
    app->SetLandscapeChosen(false);
    const bool measured = GDrawing::UpdatePrinterConversion(measuring.get());
    app->SetLandscapeChosen(landscape);
    if (!measured)
        return;

    GXDrawingContext& context = current->GetDrawingContext();
    StPrintingContext printing(context, measuring.get());
    const GRealRect page = GDrawing::sPrintablePageRect;
    // Laid out again for the sheet chosen: another orientation or printer
    // needs another number of sheets, and pages past it would come out blank.
    const std::uint32_t count = XPrGetNumberOfPages(&context, page);
    toPage = std::min(toPage, static_cast<int>(std::min<std::uint32_t>(count, INT32_MAX)));
    if (fromPage > toPage)
        return;

    if (!printer.StartDoc(GApplicationBrain::GetApplicationName()))
        return;
    SetStartIndex(0);
    const GPreferences* prefs = brain->GetPreferences();
    const bool footer = prefs && prefs->mPrintOptions.mShowFooter;
    for (int p = fromPage; p <= toPage; ++p)
    {
        if (!printer.StartPage() || !printer.GetPainter())
            break;
        // The painter of the sheet just started.
        CPainterDC sheet(printer.GetPainter());
        printing.Aim(&sheet);
        const auto number = static_cast<std::uint32_t>(p);
        XPrDrawPage(number, &context, page);
        if (footer)
            DrawFooter(&context, GetFontSpecForContext(nullptr), XPrGetFooterText(number), page);
        if (!printer.EndPage())
            break;
    }
    printer.EndDoc();
}

// --- Right-button menu ---

QMenu* GUITable::OS_XGetContextualMenuPtr()
{
    CWinTarn* app = CWinTarn::GetApp();
    CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (!frame)
        return nullptr;
    const std::wstring menuKey = GetContextualMenuKey();
    QMenu* menu = frame->BuildPopupMenu(menuKey);
    if (!menu)
        return nullptr;
    const std::wstring columnsKey = GTextUtils::GetStringByKey(L"ZUZI_MENU_DATA_COLUMN_OPTIONS");
    if (COwnerDrawMenu* columns = CWinMainFrame::GetSubMenuByKey(menu, menuKey, columnsKey))
    {
        // The entries name the columns by their IDs, which the frame keeps
        // for the command that opens a column's options.
        const std::vector<int> visible = GetVisibleColumnIDs();
        frame->FillColumnsMenu(columns, 3448, std::vector<std::int32_t>(visible.begin(), visible.end()), true, true,
                               3469);
        columns->menuAction()->setEnabled(true);
    }
    GApplicationBrain* brain = GetAppBrain();
    const GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (QMenu* sort = CWinMainFrame::GetSubMenuByKey(menu, menuKey,
                                                     GTextUtils::GetStringByKey(L"ZUZI_MENU_DATA_SORT_DATASET")))
    {
        const std::vector<std::wstring> names = world ? world->GetSortableDataSetNames() : std::vector<std::wstring>();
        CWinMainFrame::SetDynamicMenuPopup(sort, names, 3624, 3644, std::vector<bool>(names.size(), false));
    }
    if (QMenu* sets = CWinMainFrame::GetSubMenuByKey(
            menu, menuKey, GTextUtils::GetStringByKey(L"ZUZI_MENU_DATA_DATASET_OPTIONS")))
    {
        const std::vector<std::wstring> names = world ? world->GetExposedDataSetNames() : std::vector<std::wstring>();
        CWinMainFrame::SetDynamicMenuPopup(sets, names, 3502, 3522, std::vector<bool>(names.size(), false));
    }
    return menu;
}
