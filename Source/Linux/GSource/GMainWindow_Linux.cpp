#include "GMainWindow.h"

#include "CWinTarn.h"

CWinMainFrame* GMainWindow::OSGetApplicationFrame()
{
    CWinTarn* app = CWinTarn::GetApp();
    return app ? app->GetMainFrame() : nullptr;
}
