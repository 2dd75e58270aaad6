// GDataWorld: the clipboard of this platform. Data objects travel under the
// data world's own format, which the main view registers; the main frame's
// active view owns the clipboard while the data world works with it.
#include "GDataWorld.h"

#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GMainWindow.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "PlatformClipboard.h"

namespace
{
// The active view of the main frame; null without one, and off the main
// thread, where windows must not be touched.
CWinChildView* GetClipboardOwner()
{
    if (!CWinTarn::IsMainThread())
        return nullptr;
    GApplicationBrain* brain = GetAppBrain();
    GMainWindow* mainWindow = brain ? brain->GetMainWindow() : nullptr;
    CWinMainFrame* frame = mainWindow ? mainWindow->GetFrame() : nullptr;
    return frame ? frame->GetActiveView() : nullptr;
}

// The clipboard opened by the view, or the clipboard error shown.
CWinChildView* OpenClipboard()
{
    CWinChildView* owner = GetClipboardOwner();
    if (!owner || !PlatformClipboard::Open(owner))
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_CLIPBOARD_ERROR"));
        return nullptr;
    }
    return owner;
}
} // namespace

bool GDataWorld::OSIsClipDataAvailable()
{
    return GetClipboardOwner() &&
           PlatformClipboard::IsFormatAvailable(CWinChildView::GetDataWorldClipboardFormat());
}

bool GDataWorld::OSCopyMarkupToClipboard(const std::wstring& text, bool emptyFirst)
{
    CWinChildView* owner = OpenClipboard();
    if (!owner)
        return false;
    if (emptyFirst)
        PlatformClipboard::Empty();
    owner->SetClipboardText(text, CWinChildView::GetDataWorldClipboardFormat());
    return true;
}

bool GDataWorld::OSGetMarkupFromClipboard(std::wstring& markup)
{
    if (!OpenClipboard())
        return false;
    std::wstring read;
    const bool present = PlatformClipboard::GetData(CWinChildView::GetDataWorldClipboardFormat(), &read);
    PlatformClipboard::Close();
    if (present)
        markup = read;
    return present;
}
