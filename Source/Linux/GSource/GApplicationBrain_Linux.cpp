#include "GApplicationBrain.h"

#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GMainWindow.h"
#include "GPage.h"
#include "GUtils.h"
#include "PlatformCursors.h"
#include "PlatformInstanceLock.h"
#include "PlatformPower.h"

#include <QCursor>
#include <QGuiApplication>

#include <cerrno>
#include <iterator>

#include <signal.h>
#include <unistd.h>

bool GApplicationBrain::OSCanUpdateUI()
{
    GMainWindow* model = GetMainWindow();
    CWinMainFrame* frame = model ? model->GetFrame() : nullptr;
    if (!GUtils::Assert(frame != nullptr, __FILE__, "GApplicationBrain::OSCanUpdateUI", __LINE__))
        return false;
    GPage* page = GetCurrentPage();
    return frame->GetActiveView() && page && page->OSCanUpdateUI();
}

namespace
{
// The cursor resource of each cursor type; 0 where the type has none.
// Type 49 is the desktop's wait cursor.
const int kCursorResources[] = {
    1678, 1668, 1663, 1663, 1668, 1669, 1669, 1669, 1672, 1671, // 0-9
    1670, 1664, 1664, 1667, 1666, 1665, 1656, 1657, 1643, 1653, // 10-19
    1658, 1655, 1652, 1646, 1685, 1688, 0,    0,    1651, 1645, // 20-29
    1684, 1687, 1659, 1681, 1648, 1649, 1686, 1689, 1662, 1674, // 30-39
    1675, 1676, 1673, 1661, 1642, 1654, 1644, 1647, 1683, 0,    // 40-49
    1676, 1673,                                                 // 50-51
};
const int kWaitCursorType = 49;
} // namespace

// The cursor stands over every window of the program until another type is
// asked for; the arrow gives the windows their own cursors back.
void GApplicationBrain::OSSetCursorType(int type)
{
    const int count = static_cast<int>(std::size(kCursorResources));
    const bool listed = type >= 0 && type < count && (type == kWaitCursorType || kCursorResources[type] != 0);
    if (!GUtils::Assert(listed, __FILE__, "GApplicationBrain::OSSetCursorType", __LINE__))
        return;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (type == 0)
    {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    const QCursor wait(Qt::WaitCursor);
    const QCursor* cursor = type == kWaitCursorType ? &wait : PlatformCursors::Load(kCursorResources[type]);
    if (!cursor)
        return;
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(*cursor);
    else
        QGuiApplication::setOverrideCursor(*cursor);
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

void GApplicationBrain::OSPreventSleep()
{
    PlatformPower::Get().BlockSleep();
}

void GApplicationBrain::OSAllowSleep()
{
    PlatformPower::Get().UnblockSleep();
}

int GApplicationBrain::OSGetProcessID()
{
    return static_cast<int>(::getpid());
}

bool GApplicationBrain::OSIsProcessRunning(int processID)
{
    if (processID <= 0)
        return false;
    // EPERM: it runs, under another user.
    return ::kill(static_cast<pid_t>(processID), 0) == 0 || errno == EPERM;
}

bool GApplicationBrain::OSIsAnotherInstanceHoldingLock()
{
    return PlatformInstanceLock::IsHeldByAnother();
}
