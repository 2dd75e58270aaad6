/*
 * Shows the progress of a long task in a window of its own and, if mDisableMainWindow is set,
 * keeps the main frame disabled meanwhile. OSCreateDialog makes mWindow only when the user
 * interface is enabled; the later calls skip a null mWindow, so the same sequence works without
 * one. Each OSCreateDialog needs its OSDestroyDialog, or the frame stays disabled.
 */
#include "GProgressMonitor.h"

#include "CWinProgressDlg.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GMainWindow.h"

#include <QApplication>
#include <QMainWindow>

namespace
{
// The application's main frame: its one top-level main window.
QWidget* MainFrame()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(widget) != nullptr)
            return widget;
    return nullptr;
}

// Without user interface ("/noUI") the window never appears.
bool IsUserInterfaceEnabled()
{
    CWinTarn* app = CWinTarn::GetApp();
    return app != nullptr && app->IsUIEnabled();
}
} // namespace

void GProgressMonitor::OSCreateDialog()
{
    // Done before the user interface test, so it happens even when no window is made;
    // OSDestroyDialog likewise enables the frame without looking at mWindow.
    if (mDisableMainWindow)
        if (QWidget* frame = MainFrame())
            frame->setEnabled(false);
    if (!IsUserInterfaceEnabled())
        return;
    mWindow = new CWinProgressDlg();
    GApplicationBrain* brain = GetAppBrain();
    GMainWindow* mainWindow = brain ? brain->GetMainWindow() : nullptr;
    if (mainWindow != nullptr)
    {
        GIntRect view = mainWindow->OSGetClientRect();
        // Centres the window on the view: edges at 100 and 900 and a width of 300 give 500 - 150 =
        // 350.
        int left = (view.left + view.right) / 2 - mWindow->width() / 2;
        int top = (view.top + view.bottom) / 2 - mWindow->height() / 2;
        mWindow->move(left, top);
    }
}

void GProgressMonitor::OSDestroyDialog()
{
    delete mWindow;
    mWindow = nullptr;
    // The flag must still have the value it had in OSCreateDialog; cleared in between, it would
    // leave the frame disabled.
    if (mDisableMainWindow)
        if (QWidget* frame = MainFrame())
            frame->setEnabled(true);
}

void GProgressMonitor::OSSetMaximum()
{
    if (mWindow != nullptr)
        mWindow->SetMaximum(mMaximum);
}

void GProgressMonitor::OSShowDialog()
{
    if (mWindow != nullptr)
        mWindow->show();
}

void GProgressMonitor::OSUpdateDialog(const std::wstring&)
{
    // The window makes the time line's text from the seconds itself.
    if (mWindow != nullptr)
        mWindow->Update(mHeading, mDetail, mValue, GetSecondsRemaining());
}
