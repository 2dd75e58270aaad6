#include "GApplicationBrain.h"

#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GMainWindow.h"
#include "GUtils.h"
#include "PlatformInstanceLock.h"

#include <QCursor>
#include <QGuiApplication>

// The window layer's hold on redrawing and the current page's redraw stamp
// come with the main window and the pages; until then the answer is yes.
bool GApplicationBrain::OSCanUpdateUI()
{
    return true;
}

// Only the wait cursor and the arrow exist until the pages' own cursors do.
// The wait cursor stands over every window until the arrow is asked for.
void GApplicationBrain::OSSetCursorType(int type)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (type == 49)
    {
        if (!QGuiApplication::overrideCursor())
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    else if (type == 0)
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
}

// Nothing on this platform asks the application to quit by message 626.
void GApplicationBrain::OSPerformUserQuit()
{
    GUtils::Assert(false, __FILE__, "GApplicationBrain::OSPerformUserQuit", __LINE__);
}

bool GApplicationBrain::OSGetMainWindowPlacement(GIntRect* rect, bool* maximised)
{
    CWinTarn* app = CWinTarn::GetApp();
    CWinMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (!frame || !rect || !maximised)
        return false;
    int show = CWinMainFrame::kShowNormal;
    frame->GetWindowPlacement(rect, &show);
    // A minimised window opens maximised next time.
    *maximised = show != CWinMainFrame::kShowNormal;
    return true;
}

void GApplicationBrain::OSSetMainWindowPlacement(const GIntRect& rect, bool maximised)
{
    CWinTarn* app = CWinTarn::GetApp();
    if (!app)
        return;
    const int show = maximised || rect.IsEmpty() ? CWinMainFrame::kShowMaximized : CWinMainFrame::kShowNormal;
    app->SetInitialShowCommand(show);
    if (CWinMainFrame* frame = app->GetMainFrame())
        frame->SetWindowPlacement(rect, show);
}

void GApplicationBrain::OSPostQuitToMainWindow()
{
    GMainWindow* model = GetMainWindow();
    if (CWinMainFrame* frame = model ? model->GetFrame() : nullptr)
        frame->PostMessage(CWinMainFrame::kQuitApplicationMessage);
}

void GApplicationBrain::OSPostDDEAdvise()
{
    if (CWinTarn* app = CWinTarn::GetApp())
        app->PostDDEAdvise();
}

bool GApplicationBrain::IsMainViewActive() const
{
    GMainWindow* model = GetMainWindow();
    CWinMainFrame* frame = model ? model->GetFrame() : nullptr;
    return frame && frame->GetActiveView();
}

bool GApplicationBrain::OSIsUIBusy() const
{
    CWinTarn* app = CWinTarn::GetApp();
    return app && (app->GetDialogIDCount() > 0 || app->GetOpenMessageBoxCount() > 0);
}

bool GApplicationBrain::OSIsAnotherInstanceHoldingLock()
{
    return PlatformInstanceLock::IsHeldByAnother();
}
