/*
 * Forwards show, hide, enable and bounds requests to a Qt window. While there is no platform
 * window, requests do nothing and queries answer "not visible" or default bounds. Bounds are those
 * of the outer frame in both directions.
 */
#include "GUtilityWindow.h"

#include "CWinFloatingDlg.h"

#include <algorithm>
#include <cstdint>

bool GUtilityWindow::OSIsVisible()
{
    return mPlatformWindow && mPlatformWindow->isVisible();
}

void GUtilityWindow::OSShow()
{
    if (mPlatformWindow)
        mPlatformWindow->ShowFloatingWindow();
}

void GUtilityWindow::OSHide()
{
    if (mPlatformWindow)
        mPlatformWindow->hide();
}

void GUtilityWindow::OSEnable()
{
    if (mPlatformWindow)
        mPlatformWindow->setEnabled(true);
}

void GUtilityWindow::OSDisable()
{
    if (mPlatformWindow)
        mPlatformWindow->setEnabled(false);
}

GIntRect GUtilityWindow::OSGetBounds()
{
    GIntRect bounds;
    if (!mPlatformWindow)
        return bounds;
    // The outer rectangle, as the window is placed on the screen.
    const QRect frame = mPlatformWindow->frameGeometry();
    // Right and bottom lie one past the last pixel: left 100 and width 300 give 400, where
    // QRect::right() would give 399.
    bounds.left = frame.left();
    bounds.top = frame.top();
    bounds.right = frame.left() + frame.width();
    bounds.bottom = frame.top() + frame.height();
    return bounds;
}

void GUtilityWindow::OSSetBounds(const GIntRect& rect)
{
    if (!mPlatformWindow)
        return;
    // Qt's move() positions the frame, but resize() sets the area inside it, hence the subtraction
    // below.
    mPlatformWindow->move(rect.left, rect.top);
    // The frame's decorations take their share of the outer size.
    const QRect frame = mPlatformWindow->frameGeometry();
    const QRect client = mPlatformWindow->geometry();
    const int extraWidth = frame.width() - client.width();
    const int extraHeight = frame.height() - client.height();
    // In 64 bits: a rectangle may span more than an int holds.
    const auto size = [](std::int64_t outer, int extra)
    { return static_cast<int>(std::clamp<std::int64_t>(outer - extra, 0, QWIDGETSIZE_MAX)); };
    // An outer width of 400 with 10 pixels of decoration resizes to 390; an inverted rectangle
    // becomes size 0.
    mPlatformWindow->resize(size(std::int64_t(rect.right) - rect.left, extraWidth),
                            size(std::int64_t(rect.bottom) - rect.top, extraHeight));
    mPlatformWindow->update();
}
