#include "GMainWindow.h"

#include "CWinMainFrame.h"
#include "CWinTarn.h"

CWinMainFrame* GMainWindow::OSGetApplicationFrame()
{
    CWinTarn* app = CWinTarn::GetApp();
    return app ? app->GetMainFrame() : nullptr;
}

GIntRect GMainWindow::OSGetClientRect()
{
    // The main view's window arrives with the window layer's main frame.
    return GIntRect();
}

void GMainWindow::OSSetFocus()
{
    if (mFrame)
        mFrame->setFocus(Qt::OtherFocusReason);
}
