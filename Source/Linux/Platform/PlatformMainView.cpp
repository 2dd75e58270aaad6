/*
 * Walks from the brain to its main window, frame and active view, giving null at the first missing
 * link.
 */
#include "PlatformMainView.h"

#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GMainWindow.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "PlatformClipboard.h"

CWinChildView* PlatformMainView::Get()
{
    // Tested before the brain is fetched, so another thread touches none of these objects.
    if (!CWinTarn::IsMainThread())
        return nullptr;
    GApplicationBrain* brain = GetAppBrain();
    GMainWindow* mainWindow = brain ? brain->GetMainWindow() : nullptr;
    CWinMainFrame* frame = mainWindow ? mainWindow->GetFrame() : nullptr;
    return frame ? frame->GetActiveView() : nullptr;
}

CWinChildView* PlatformMainView::OpenClipboard()
{
    CWinChildView* view = Get();
    // A missing view and a refused clipboard end in the same message.
    if (!view || !PlatformClipboard::Open(view))
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_CLIPBOARD_ERROR"));
        return nullptr;
    }
    return view;
}
