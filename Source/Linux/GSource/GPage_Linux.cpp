#include "GPage.h"

#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "CWinXOffscreenBitmap.h"
#include "CWinXPage.h"
#include "GUIObject.h"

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

// The page-object clipboard format comes with the page clipboard: none is
// offered yet.
bool GPage::OSIsPageObjectClipboardDataAvailable()
{
    return false;
}

bool GPage::OS_XGetClipboardText(std::wstring& text)
{
    text.clear();
    return false;
}

// The right-mouse menus and the application tooltip come with the page's
// window.
void GPage::OS_XShowContextualMenu(const GXMouseEvent&) {}

void GPage::OS_XShowTooltip(const std::wstring&, const GRealPoint&) {}

void GPage::OS_XHideTooltip() {}
