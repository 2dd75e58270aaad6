#include "GVideoSyncWindow.h"

#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "CWinVideoSyncWindowDlg.h"

bool GVideoSyncWindow::OSInitialize()
{
    // The main view made the dialog at start-up; it lives as long as the
    // program runs.
    CWinTarn* app = CWinTarn::GetApp();
    CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    // A view that has not made its floating windows yet leaves the window
    // without one, as the other utility windows.
    CWinVideoSyncWindowDlg* dialog = frame && frame->GetActiveView() ? CWinChildView::sVideoSyncWindow : nullptr;
    if (dialog)
        dialog->AttachSyncWindow(this);
    mPlatformWindow = dialog;
    return true;
}

GXPlatformWindow* GVideoSyncWindow::OSGetDialog() const
{
    return mPlatformWindow;
}
