/*
 * Keeps the numbers of a scroll bar and paints the bar from them through a drawing context passed
 * in for the call. The setters only store values and request no repaint, so a change shows at the
 * next Draw. The mouse handlers are empty.
 */
#include "CWinSmartScrollBar.h"

#include "GXColor.h"
#include "GXStPen.h"

#include <algorithm>

void CWinSmartScrollBar::SetRange(std::int32_t minimum, std::int32_t maximum, std::int32_t page)
{
    mMinimum = minimum;
    mMaximum = std::max(minimum, maximum);
    mPage = std::max(page, 0);
}

void CWinSmartScrollBar::SetPosition(std::uint32_t position)
{
    mPosition = position;
    // The position itself is stored uncapped, even beyond INT32_MAX; the comparison is made in 64
    // bits because one side is unsigned and the other signed.
    if (static_cast<std::int64_t>(position) > mMaximum)
        mMaximum = static_cast<std::int32_t>(std::min<std::uint32_t>(position, INT32_MAX));
}

void CWinSmartScrollBar::Draw(GXDrawingContext* context)
{
    if (!context)
        return;
    const GRealRect& b = mBounds;
    {
        const GXColor track = GXColor::GetStandardColor(42);
        GXStPen pen(context, GXColor::GetStandardColor(44), 0.0, 1, track, 0);
        pen.OSRectangle(b);
    }
    // The thumb's share of the track is the page's share of all there is.
    const double length = mVertical ? b.Height() : b.Width();
    const double range = static_cast<double>(mMaximum) - mMinimum;
    const double all = range + mPage;
    // Example: length 200, range 0 to 300, page 100 and position 150 give a thumb of 200 * 100 /
    // 400 = 50, starting at (200 - 50) * 0.5 = 75. A tenth of the track is the least length; with
    // neither range nor page the thumb fills the track.
    const double thumb = all > 0.0 ? std::max(length * mPage / all, length / 10.0) : length;
    const double fraction =
        range > 0.0 ? std::clamp((static_cast<double>(mPosition) - mMinimum) / range, 0.0, 1.0) : 0.0;
    const double start = (length - thumb) * fraction;
    const GRealRect thumbRect = mVertical
                                    ? GRealRect(b.left, b.top + start, b.right, b.top + start + thumb)
                                    : GRealRect(b.left + start, b.top, b.left + start + thumb, b.bottom);
    const GXColor face = mEnabled ? GXColor::GetStandardColor(44) : GXColor::GetStandardColor(42);
    GXStPen pen(context, GXColor::GetStandardColor(46), 0.0, 1, face, 0);
    pen.OSRectangle(thumbRect);
}

// The arrows, the page areas, dragging the thumb and auto-repeat come with
// the window layer's owner-drawn bars.
void CWinSmartScrollBar::MouseDown(const GXMouseEvent& /*event*/) {}

void CWinSmartScrollBar::MouseDrag(const GXMouseEvent& /*event*/) {}

void CWinSmartScrollBar::MouseUp(const GXMouseEvent& /*event*/) {}
