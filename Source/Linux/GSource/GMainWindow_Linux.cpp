/*
 * Answers questions about the main window's state and geometry, and passes on repaint, focus and
 * toolbar requests, through mFrame or the view active in it. Apart from OSGetApplicationFrame,
 * which asks the application object, the methods test mFrame first, and those that need the view
 * test that too. Without them the queries give false or a default rectangle and the commands do
 * nothing.
 */
#include "GMainWindow.h"

#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"

#include <QPoint>

CWinMainFrame* GMainWindow::OSGetApplicationFrame()
{
    CWinTarn* app = CWinTarn::GetApp();
    return app ? app->GetMainFrame() : nullptr;
}

bool GMainWindow::OSIsVisible() const
{
    return mFrame && mFrame->isVisible();
}

bool GMainWindow::OSIsIconic() const
{
    return mFrame && mFrame->isMinimized();
}

bool GMainWindow::OSIsZoomed() const
{
    return mFrame && mFrame->isMaximized();
}

GIntRect GMainWindow::OSGetClientRect()
{
    CWinChildView* view = mFrame ? mFrame->GetActiveView() : nullptr;
    if (!view)
        return GIntRect();
    const QPoint origin = view->mapToGlobal(QPoint(0, 0));
    // Screen coordinates, with right and bottom as origin plus size: an 800 by 600 view whose
    // corner is at (100, 50) gives (100, 50, 900, 650).
    return GIntRect(origin.x(), origin.y(), origin.x() + view->width(), origin.y() + view->height());
}

GRealRect GMainWindow::OSGetClientRealRect()
{
    CWinChildView* view = mFrame ? mFrame->GetActiveView() : nullptr;
    if (!view)
        return GRealRect();
    // Relative to the view itself, so unlike OSGetClientRect the result does not change when the
    // window is moved.
    return GRealRect(0, 0, view->width(), view->height());
}

void GMainWindow::OSInvalidate()
{
    if (CWinChildView* view = mFrame ? mFrame->GetActiveView() : nullptr)
        view->update();
}

void GMainWindow::OSResizePage()
{
    if (CWinChildView* view = mFrame ? mFrame->GetActiveView() : nullptr)
    {
        view->ResizePageRect();
        view->update();
    }
}

void GMainWindow::OSSetFocus()
{
    if (mFrame)
        mFrame->setFocus(Qt::OtherFocusReason);
}

void GMainWindow::OSRefreshToolbars(int)
{
    if (mFrame)
        mFrame->UpdateToolbarBands();
}

void GMainWindow::OSRebuildToolbars(int)
{
    if (mFrame)
        mFrame->RebuildToolbars();
}

// Readout slots are given only while the application brain exists.
void GMainWindow::OSAddSourceReadouts(int sourceID)
{
    if (mFrame && GetAppBrain())
        mFrame->AddLiveReadoutBar(sourceID);
}

void GMainWindow::OSRemoveSourceReadouts(int sourceID)
{
    // Removal does not ask for the brain, so a bar can still be taken down after the brain is
    // gone.
    if (mFrame)
        mFrame->RemoveLiveReadoutBar(sourceID);
}
