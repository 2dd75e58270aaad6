// GPage: the page's window, repainting, right-mouse menu, graph printing,
// clipboard forms, bitmap copy and tooltips on this platform.
#include "GPage.h"

#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "CWinToolTipWnd.h"
#include "CWinXOffscreenBitmap.h"
#include "CWinXPage.h"
#include "GApplicationBrain.h"
#include "GCheckedNumbers.h"
#include "GDocument.h"
#include "GDrawing.h"
#include "GMainWindow.h"
#include "GTextUtils.h"
#include "GUIObject.h"
#include "GUTF16InStreambuf.h"
#include "GUTF16OutStreambuf.h"
#include "GUtils.h"
#include "PlatformClipboard.h"
#include "PlatformMainView.h"
#include "PlatformPrinter.h"
#include "WUtils.h"
#include "WinXPage.h"

#include <QByteArray>
#include <QImage>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
// The bitmap copy gives up on an image above this many bytes of rows: the
// bounds come from documents and can be anything.
constexpr std::int64_t kLargestBitmapBytes = std::int64_t{512} * 1024 * 1024;

// Fresh pages of the clipboard's array are made ready a few megabytes at a
// time, ahead of the bytes written into them, in one call each: touched one
// by one, hundreds of megabytes of text cost a page fault every 4 KB, which
// dominates the copy of a large data set. Returns how far the array is
// ready; kernels that cannot do it leave the pages to fault as usual.
qsizetype PrepareClipboardPages(QByteArray& units, qsizetype prepared)
{
    constexpr qsizetype kAhead = qsizetype{4} << 20;
    const qsizetype ready = std::min(units.capacity(), units.size() + kAhead);
#ifdef MADV_POPULATE_WRITE
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Making a page ready changes none of its bytes; the call takes whole
    // pages.
    const auto from = (reinterpret_cast<std::uintptr_t>(units.data() + prepared) + page - 1) / page * page;
    const auto to = reinterpret_cast<std::uintptr_t>(units.data() + ready) / page * page;
    if (from < to)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#endif
    return ready;
}

std::vector<GUIObject*> VectorOf(const std::list<GUIObject*>& objects)
{
    return std::vector<GUIObject*>(objects.begin(), objects.end());
}
} // namespace

// --- The window ---

// A page made while there is no main view (tests of the data model, tools)
// has no window; everything else of the page works without one.
void GPage::OS_XInitOSUIObject()
{
    CWinTarn* app = CWinTarn::GetApp();
    CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    CWinChildView* view = frame ? frame->GetActiveView() : nullptr;
    if (!view)
        return;
    mPlatformWindow = new CWinXPage(this, view);
    mPageBitmap = new CWinXOffscreenBitmap;
}

void GPage::OS_XDisposeOSUIObject()
{
    delete mPlatformWindow;
    mPlatformWindow = nullptr;
    delete mPageBitmap;
    mPageBitmap = nullptr;
}

void GPage::OS_XShow()
{
    if (mPlatformWindow)
        mPlatformWindow->Show();
    mRepaintTimer.Start();
}

void GPage::OS_XHide()
{
    if (mPageBitmap)
        mPageBitmap->Free();
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* object = dynamic_cast<GUIObject*>(GetChildPtrFromIndex(i)); object && object->IsVisible())
            object->OS_XFreeOffscreenBitmaps();
    mRepaintTimer.Stop();
    if (mPlatformWindow)
        mPlatformWindow->Hide();
}

void GPage::OS_XFlushInvalidation()
{
    if (!mPlatformWindow || !mRedrawPending)
        return;
    mRedrawPending = false;
    mPlatformWindow->InvalidateAll();
}

GIntPoint GPage::OS_XPageToWindowPoint(const GRealPoint& point)
{
    return mDrawingContext.LogicalToDevice(point);
}

// --- Right-mouse menu ---

void GPage::OS_XShowContextualMenu(const GXMouseEvent& event)
{
    // The object under the mouse shows its own menu; the page's shows on
    // the empty page or for an object without one.
    auto* object = dynamic_cast<GUIObject*>(event.target);
    std::unique_ptr<QMenu> menu(object ? object->OS_XGetContextualMenuPtr() : nullptr);
    if (!menu)
        menu.reset(OS_XGetContextualMenuPtr());
    if (!menu)
        return;
    QPoint screen(event.screenX, event.screenY);
    if (event.screenX < 0 || event.screenY < 0)
    {
        // An event made without a window: the point from the page (the
        // object's events are in its own units).
        const GIntPoint device = OS_XPageToWindowPoint(object ? object->LocalToPage(event.position) : event.position);
        CWinChildView* view = PlatformMainView::Get();
        QWidget* window = mPlatformWindow && mPlatformWindow->GetWindow() ? mPlatformWindow->GetWindow()
                                                                          : static_cast<QWidget*>(view);
        screen = window ? window->mapToGlobal(QPoint(device.x, device.y)) : QPoint(device.x, device.y);
    }
    WUtils::TrackPopupMenu(menu.get(), screen.x(), screen.y(), 2);
}

QMenu* GPage::OS_XGetContextualMenuPtr()
{
    CWinTarn* app = CWinTarn::GetApp();
    CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (!frame)
        return nullptr;
    const std::wstring menuKey = GTextUtils::GetStringByKey(L"ZUZI_RMB_PAGE");
    QMenu* menu = frame->BuildPopupMenu(menuKey);
    if (!menu)
        return nullptr;
    QMenu* pages = CWinMainFrame::GetSubMenuByKey(menu, menuKey,
                                                  GTextUtils::GetStringByKey(L"ZUZI_MENU_PAGE_GOTO_PAGE"));
    if (!pages)
        return menu;
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    std::vector<std::wstring> titles;
    std::vector<bool> checks;
    if (document)
    {
        const GPage* current = document->GetCurrentPage();
        for (int i = 0; i < document->GetPageCount(); ++i)
        {
            titles.push_back(document->GetPageMenuName(static_cast<unsigned>(i)));
            checks.push_back(document->GetPagePtr(static_cast<unsigned>(i)) == current);
        }
    }
    if (!GUtils::Assert(!titles.empty(), __FILE__, "GPage::OS_XGetContextualMenuPtr", __LINE__))
        return menu;
    CWinMainFrame::SetDynamicMenuPopup(pages, titles, 5658, 5678, checks);
    return menu;
}

// --- Tooltips ---

void GPage::OS_XShowTooltip(const std::wstring& text, const GRealPoint& point)
{
    const GIntPoint device = OS_XPageToWindowPoint(point);
    GApplicationBrain* brain = GetAppBrain();
    GMainWindow* mainWindow = brain ? brain->GetMainWindow() : nullptr;
    CWinMainFrame* frame = mainWindow ? mainWindow->GetFrame() : nullptr;
    if (!GUtils::Assert(frame != nullptr, __FILE__, "GPage::OS_XShowTooltip", __LINE__))
        return;
    // The tip takes points of the frame's client area.
    CWinChildView* view = frame->GetActiveView();
    const QPoint at = view ? frame->mapFromGlobal(view->mapToGlobal(QPoint(device.x, device.y))) : QPoint(device.x, device.y);
    CWinToolTipWnd* tooltip = frame->GetToolTipWnd();
    if (!GUtils::Assert(tooltip != nullptr, __FILE__, "GPage::OS_XShowTooltip", __LINE__))
        return;
    tooltip->SetToolTipText(text, at.x(), at.y());
}

void GPage::OS_XHideTooltip()
{
    GApplicationBrain* brain = GetAppBrain();
    GMainWindow* mainWindow = brain ? brain->GetMainWindow() : nullptr;
    CWinMainFrame* frame = mainWindow ? mainWindow->GetFrame() : nullptr;
    if (!GUtils::Assert(frame != nullptr && frame->GetToolTipWnd() != nullptr, __FILE__,
                        "GPage::OS_XHideTooltip", __LINE__))
        return;
    frame->GetToolTipWnd()->HideToolTip();
}

// --- Printing graphs ---

void GPage::OS_XPrintGraphs(const std::vector<int>& graphIDs)
{
    if (graphIDs.empty())
        return;
    if (!GUtils::Assert(CWinTarn::GetApp() != nullptr, __FILE__, "GPage::OS_XPrintGraphs", __LINE__))
        return;
    PlatformPrinter& printer = PlatformPrinter::Get();
    if (!printer.ChoosePrinter())
        return;
    if (!GDrawing::UpdatePrinterConversion())
        return;
    const int resolution = printer.GetResolution();
    const GRealRect printable = printer.GetPrintableRect();
    // The painter's origin is the printable area's top-left corner.
    const GIntRect sheet(0, 0, static_cast<int>(printable.Width() * resolution),
                         static_cast<int>(printable.Height() * resolution));
    if (!printer.StartDoc(GApplicationBrain::GetApplicationName()))
        return;
    GApplicationBrain* brain = GetAppBrain();
    for (std::size_t i = 0; i < graphIDs.size(); ++i)
    {
        if (!printer.StartPage())
            break;
        std::vector<GUIObject*> objects;
        if (auto* graph = dynamic_cast<GUIObject*>(GetObjectPtrFromID(graphIDs[i])))
        {
            graph->GetDeepSubordinateObjects(objects);
            objects.insert(objects.begin(), graph);
        }
        const std::wstring footer =
            brain ? brain->GetNumberedFooterString(static_cast<int>(i) + 1, false) : std::wstring();
        WinXPage::DrawPageToDC(printer.GetPainter(), GetBoundsUnionOfObjects(objects), sheet, objects,
                               &mDrawingContext, resolution, footer, false);
        if (!printer.EndPage())
            break;
    }
    printer.EndDoc();
}

// --- Clipboard ---

bool GPage::OSIsPageObjectClipboardDataAvailable()
{
    return PlatformMainView::Get() &&
           PlatformClipboard::IsFormatAvailable(CWinChildView::GetGUIObjectsClipboardFormat());
}

bool GPage::OS_XOpenAndEmptyClipboard()
{
    CWinChildView* view = PlatformMainView::Get();
    if (!view || !PlatformClipboard::Open(view))
        return false;
    PlatformClipboard::Empty();
    return true;
}

bool GPage::OS_XPutObjectsOnClipboard(const std::list<GUIObject*>& objects, bool pictureWanted)
{
    bool taken = false;
    if (CWinChildView* view = PlatformMainView::OpenClipboard())
    {
        // The text is written once, as the UTF-16LE units the clipboard holds:
        // a graph's data runs to hundreds of megabytes.
        QByteArray units;
        qsizetype prepared = 0;
        GUTF16OutStreambuf buffer(
            [&units, &prepared](const char* bytes, std::size_t n)
            {
                // Resizing grows the array in place where it can (append
                // copies it whole at every growth).
                const qsizetype at = units.size();
                units.resize(at + static_cast<qsizetype>(n));
                if (units.size() > prepared)
                    prepared = PrepareClipboardPages(units, prepared);
                std::memcpy(units.data() + at, bytes, n);
                return true;
            });
        std::wostream stream(&buffer);
        WritePageObjects(objects, stream);
        buffer.Finish();
        // A clipboard that another window holds open is not this view's to close.
        if (PlatformClipboard::GetOwner() == view)
        {
            PlatformClipboard::SetByteArray(CWinChildView::GetGUIObjectsClipboardFormat(), units);
            taken = PlatformClipboard::Close();
        }
    }
    if (pictureWanted)
        OS_XCopyObjectsAsBitmap(objects);
    return taken;
}

bool GPage::OS_XPasteFromClipboard()
{
    if (!PlatformMainView::OpenClipboard())
        return false;
    QByteArray units;
    const bool present =
        PlatformClipboard::GetByteArray(CWinChildView::GetGUIObjectsClipboardFormat(), &units);
    PlatformClipboard::Close();
    if (!present)
        return false;
    // The bytes stay held (shared with the clipboard) while they are read.
    GUTF16InStreambuf buffer(units.constData(), static_cast<std::size_t>(units.size()));
    std::wistream stream(&buffer);
    return PastePageObjects(stream, static_cast<std::size_t>(units.size()) / 2);
}

void GPage::OS_XCloseClipboard()
{
    if (CWinChildView* view = PlatformMainView::Get(); view && PlatformClipboard::GetOwner() == view)
        PlatformClipboard::Close();
}

bool GPage::OS_XPutTextOnClipboard(const std::wstring& text)
{
    CWinChildView* view = PlatformMainView::OpenClipboard();
    if (!view)
        return false;
    return view->SetClipboardText(text, CWinChildView::GetGUIObjectsClipboardFormat());
}

bool GPage::OS_XGetClipboardText(std::wstring& text)
{
    if (!PlatformMainView::OpenClipboard())
        return false;
    std::wstring read;
    const bool present = PlatformClipboard::GetData(CWinChildView::GetGUIObjectsClipboardFormat(), &read);
    PlatformClipboard::Close();
    if (present)
        text = read;
    return present;
}

bool GPage::OS_XCopyObjectsAsBitmap(const std::list<GUIObject*>& objects)
{
    int dotsPerInch = GCheckedNumbers::GetIntegerByKey(L"ZUZI_BITMAP_DPI", 120);
    if (!PlatformMainView::OpenClipboard())
        return false;
    const std::vector<GUIObject*> drawn = VectorOf(objects);
    const GRealRect bounds = GetBoundsUnionOfObjects(drawn);
    bool done = false;
    while (!done)
    {
        std::string dib;
        if (OS_XMakeObjectsBitmap(drawn, bounds, dotsPerInch, dib))
            done = PlatformClipboard::SetBytes(PlatformClipboard::kDIB, dib);
        dotsPerInch /= 2;
        if (dotsPerInch <= 10)
            break;
    }
    PlatformClipboard::Close();
    return done;
}

bool GPage::OS_XMakeObjectsBitmap(const std::vector<GUIObject*>& objects, const GRealRect& bounds,
                                  int dotsPerInch, std::string& dib)
{
    const double width = std::trunc(bounds.Width() * dotsPerInch);
    const double height = std::trunc(bounds.Height() * dotsPerInch);
    // Sizes in 64 bits: a document can give any bounds.
    if (!(width >= 1.0) || !(height >= 1.0) || width > 1e9 || height > 1e9)
        return false;
    const auto w = static_cast<std::int64_t>(width);
    const auto h = static_cast<std::int64_t>(height);
    const std::int64_t rowBytes = ((w * 24 + 31) & ~std::int64_t{31}) / 8;
    if (w > 0x7FFFFF || h > 0x7FFFFF || rowBytes * h > kLargestBitmapBytes)
        return false;
    QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    if (image.isNull())
        return false;
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        WinXPage::DrawPageToDC(&painter, bounds, GIntRect(0, 0, static_cast<int>(w), static_cast<int>(h)),
                               objects, &mDrawingContext, static_cast<int>(GDrawing::sScreenPixelsPerInch),
                               std::wstring(), false);
    }
    dib = PlatformClipboard::PackDIB24(image);
    return !dib.empty();
}
