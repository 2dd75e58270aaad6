#include "GReplayWindow.h"

#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinReplayWindowDlg.h"
#include "CWinTarn.h"

bool GReplayWindow::OSInitialize()
{
    // The main view made the dialog at start-up; it lives as long as the
    // program runs.
    CWinTarn* app = CWinTarn::GetApp();
    CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    mPlatformWindow = frame && frame->GetActiveView() ? CWinChildView::sReplayWindow : nullptr;
    return true;
}

// A replay must stay stoppable while a collection's start disables the
// windows: the controls go, the window stays.
void GReplayWindow::OSEnable()
{
    if (auto* dialog = dynamic_cast<CWinReplayWindowDlg*>(mPlatformWindow))
        dialog->EnableControls();
}

void GReplayWindow::OSDisable()
{
    if (auto* dialog = dynamic_cast<CWinReplayWindowDlg*>(mPlatformWindow))
        dialog->DisableControls();
}

GXPlatformWindow* GReplayWindow::OSGetDialog() const
{
    return mPlatformWindow;
}
