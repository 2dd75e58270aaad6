// GDataWorld: the clipboard of this platform. Data objects travel under the
// data world's own format, which the main view registers; the main frame's
// active view owns the clipboard while the data world works with it.
#include "GDataWorld.h"

#include "CWinChildView.h"
#include "PlatformClipboard.h"
#include "PlatformMainView.h"

bool GDataWorld::OSIsClipDataAvailable()
{
    return PlatformMainView::Get() &&
           PlatformClipboard::IsFormatAvailable(CWinChildView::GetDataWorldClipboardFormat());
}

bool GDataWorld::OSCopyMarkupToClipboard(const std::wstring& text, bool emptyFirst)
{
    CWinChildView* owner = PlatformMainView::OpenClipboard();
    if (!owner)
        return false;
    if (emptyFirst)
        PlatformClipboard::Empty();
    owner->SetClipboardText(text, CWinChildView::GetDataWorldClipboardFormat());
    return true;
}

bool GDataWorld::OSGetMarkupFromClipboard(std::wstring& markup)
{
    if (!PlatformMainView::OpenClipboard())
        return false;
    std::wstring read;
    const bool present = PlatformClipboard::GetData(CWinChildView::GetDataWorldClipboardFormat(), &read);
    PlatformClipboard::Close();
    if (present)
        markup = read;
    return present;
}
