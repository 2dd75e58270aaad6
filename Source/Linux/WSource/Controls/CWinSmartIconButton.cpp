/*
 * Turns mouse moves over the button into calls that show its tip in the data browser window,
 * skipping a move that repeats the last point.
 */
#include "CWinSmartIconButton.h"

#include "CWinDataBrowserDlg.h"
#include "GApplicationBrain.h"
#include "GDataBrowser.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <QMouseEvent>

CWinSmartIconButton::CWinSmartIconButton(QWidget* parent) : CButton(false, parent)
{
    // Without tracking, Qt sends moves only while a button is held.
    setMouseTracking(true);
}

void CWinSmartIconButton::OnMouseMove(unsigned, int x, int y)
{
    if (x == mLastMouseX && y == mLastMouseY)
        return;
    GApplicationBrain* brain = GetAppBrain();
    GDataBrowser* browser = brain ? brain->GetDataBrowser() : nullptr;
    auto* window = browser ? dynamic_cast<CWinDataBrowserDlg*>(browser->GetPlatformWindow()) : nullptr;
    if (!GUtils::Assert(window != nullptr, __FILE__, "CWinSmartIconButton::OnMouseMove", __LINE__,
                        L"no data browser window"))
        return;
    // The tip is placed in the window's coordinates, so the point goes through screen coordinates.
    const QPoint point = window->mapFromGlobal(mapToGlobal(QPoint(x, y)));
    window->ShowButtonTip(GTextUtils::GetStringByIndex(static_cast<unsigned>(mToolTipStringIndex)), point.x(),
                          point.y());
    // Stored after the tip is shown: if no window was found, the same point is tried again.
    mLastMouseX = x;
    mLastMouseY = y;
}

void CWinSmartIconButton::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    OnMouseMove(0, point.x(), point.y());
    CButton::mouseMoveEvent(event);
}
