/*
 * Draws a scroll bar with two arrow pieces and a thumb, and turns presses and drags into position
 * changes reported to its owner. Draw stores the arrow and thumb rectangles that MouseDown and
 * MouseDrag later work from, so the bar has to be drawn with its current range and size before the
 * mouse is handled. A held arrow or track steps through AutoRepeat, with the timer and repeat
 * target kept by CWinChildView; the thumb follows MouseDrag instead. Positions are unsigned 32-bit
 * values, but the sums are done in 64 bits or in doubles so that they cannot wrap.
 */
#include "CWinSmartScrollBar.h"

#include "CWinChildView.h"
#include "GUIObject.h"
#include "GUtils.h"
#include "GXColor.h"
#include "GXDrawing.h"
#include "GXDrawingContext.h"
#include "GXMouseEvent.h"
#include "GXStPen.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Standard colours.
constexpr int kLightGray = 42;
constexpr int kGray = 43;
constexpr int kDarkGray = 44;
constexpr int kBlack = 46;

// The repeat's period on the main view.
constexpr int kRepeatIntervalMs = 100;
// Ticks from the first step to the second: a held arrow waits a little
// before it runs.
constexpr int kFirstRepeatDelay = 4;
// The thumb stays big enough to grab.
constexpr double kMinimumThumbPixels = 6.0;

std::uint32_t ToPosition(std::int64_t value)
{
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, UINT32_MAX));
}
} // namespace

CWinSmartScrollBar::~CWinSmartScrollBar()
{
    // StopTracking kills the shared timer whoever is using it, so it runs here only while this bar
    // is the target. Without it the static pointer would outlive the bar.
    if (CWinChildView::sScrollRepeatTarget == this)
        StopTracking();
}

// Negative arguments count as 0, the maximum is raised to at least the minimum, and the page is
// cut to the distance between them: 0, 99 and a page of 200 give a page of 99. The position is
// left as it was.
void CWinSmartScrollBar::SetRange(std::int32_t minimum, std::int32_t maximum, std::int32_t page)
{
    mMinimum = static_cast<std::uint32_t>(std::max(minimum, 0));
    mMaximum = std::max(mMinimum, static_cast<std::uint32_t>(std::max(maximum, 0)));
    mPageSize = std::min(static_cast<std::uint32_t>(std::max(page, 0)), mMaximum - mMinimum);
}

void CWinSmartScrollBar::SetPosition(std::uint32_t position)
{
    mPosition = position;
    // A position past the end widens the range instead of being cut. The owner is not notified
    // from here; callers that need that do it themselves.
    if (position > mMaximum)
        mMaximum = position;
}

std::uint32_t CWinSmartScrollBar::GetLastPosition() const
{
    // The position at which the last page is in view: a range of 0 to 99 with a page of 10 gives
    // 90.
    return ToPosition(static_cast<std::int64_t>(mMaximum) - mPageSize + 1);
}

void CWinSmartScrollBar::Draw(GXDrawingContext* context)
{
    {
        GXStPen pen(context, GXColor::GetStandardColor(kDarkGray), 0.0, 1,
                    GXColor::GetStandardColor(kLightGray), 0);
        pen.OSRectangle(mBounds);
    }
    // The size of one device pixel in logical units, so insets and the smallest thumb look the
    // same at any zoom.
    const double p = context->DeviceToLogicalDistance(1.0);
    GRealRect first;
    GRealRect second;
    bool room = false;
    const GRealRect track = Track(p, room, &first, &second);
    mFirstArrowRect = first;
    DrawEndPiece(context, first, mHorizontal ? kLeftArrow : kUpArrow);
    mSecondArrowRect = second;
    DrawEndPiece(context, second, mHorizontal ? kRightArrow : kDownArrow);
    if (mEnabled && room)
        DrawThumb(context, track);
}

// The arrow pieces are squares as wide as the bar is thick, inside a one-pixel frame. A horizontal
// bar of 200 by 16 with a pixel of 1 leaves 198 by 14, two arrows of 14 and a track of 170. When
// the arrows meet or overlap, room is false and the returned track is not usable.
GRealRect CWinSmartScrollBar::Track(double pixel, bool& room, GRealRect* firstArrow, GRealRect* secondArrow) const
{
    GRealRect inner = mBounds;
    inner.Inset(pixel);
    GRealRect first = inner;
    GRealRect second = inner;
    GRealRect track;
    if (mHorizontal)
    {
        first.right = first.left + inner.Height();
        second.left = second.right - inner.Height();
        room = second.left > first.right;
        track = GRealRect(first.right, inner.top, second.left, inner.bottom);
    }
    else
    {
        first.bottom = first.top + inner.Width();
        second.top = second.bottom - inner.Width();
        room = second.top > first.bottom;
        track = GRealRect(inner.left, first.bottom, inner.right, second.top);
    }
    if (firstArrow)
        *firstArrow = first;
    if (secondArrow)
        *secondArrow = second;
    return track;
}

GRealRect CWinSmartScrollBar::ThumbInTrack(const GRealRect& track, double pixel) const
{
    const double p = pixel;
    // Counted in 64 bits: the whole 32-bit range has one value more than
    // 32 bits hold.
    const double count = static_cast<double>(static_cast<std::int64_t>(mMaximum) - mMinimum + 1);
    const double length = mHorizontal ? track.Width() : track.Height();
    // With a range of 0 to 99, a page of 10 and a track of 170, the thumb is 17 long.
    const double thumb = std::max(length * mPageSize / count, kMinimumThumbPixels * p);
    const double offset = length * mPosition / count;
    const double trackStart = mHorizontal ? track.left : track.top;
    const double trackEnd = mHorizontal ? track.right : track.bottom;
    // The upper bound keeps the thumb a pixel short of the second arrow. In the same example
    // position 90 would start at 154 from the track's start, and is held at 152.
    const double start = std::min(trackStart + p + offset, trackEnd - p - thumb);
    return mHorizontal ? GRealRect(start, track.top, start + thumb, track.bottom)
                       : GRealRect(track.left, start, track.right, start + thumb);
}

// Works the thumb out afresh without touching the stored rectangles, and gives a default rectangle
// when Draw would paint no thumb.
GRealRect CWinSmartScrollBar::ThumbRectFor(double pixel) const
{
    bool room = false;
    const GRealRect track = Track(pixel, room);
    return mEnabled && room ? ThumbInTrack(track, pixel) : GRealRect();
}

void CWinSmartScrollBar::DrawEndPiece(GXDrawingContext* context, const GRealRect& rect, int part)
{
    if (!GUtils::Assert(mOwner != nullptr, __FILE__, "CWinSmartScrollBar::DrawEndPiece", __LINE__))
        return;
    GXDrawing::XDrawBevelledFrame(context, rect, true, GXColor::GetStandardColor(kGray), false);

    const double w = rect.Width();
    const double h = rect.Height();
    const double L = rect.left;
    const double T = rect.top;
    const GRealPoint c = rect.Center();
    // The arrow is a triangle on the thirds of the piece: in a 15 by 15 piece at the origin the
    // left arrow has its tip at (5, 7.5) and its base at x = 10, from y = 5 to 10.
    std::vector<GRealPoint> corners;
    switch (part)
    {
    case kLeftArrow:
        corners = {{L + w / 3, c.y}, {L + 2 * w / 3, T + h / 3}, {L + 2 * w / 3, T + 2 * h / 3}};
        break;
    case kRightArrow:
        corners = {{L + 2 * w / 3, c.y}, {L + w / 3, T + 2 * h / 3}, {L + w / 3, T + h / 3}};
        break;
    case kUpArrow:
        corners = {{c.x, T + h / 3}, {L + 2 * w / 3, T + 2 * h / 3}, {L + w / 3, T + 2 * h / 3}};
        break;
    case kDownArrow:
        corners = {{c.x, T + 2 * h / 3}, {L + 2 * w / 3, T + h / 3}, {L + w / 3, T + h / 3}};
        break;
    default:
        return;
    }
    const GXColor black = GXColor::GetStandardColor(kBlack);
    GXStPen pen(context, black, 0.0, 1, black, 0);
    pen.OSPolygon(corners);
}

void CWinSmartScrollBar::DrawThumb(GXDrawingContext* context, const GRealRect& track)
{
    // Stored before the owner check, because hit testing and dragging need it even if nothing is
    // painted.
    mThumbRect = ThumbInTrack(track, context->DeviceToLogicalDistance(1.0));
    if (!GUtils::Assert(mOwner != nullptr, __FILE__, "CWinSmartScrollBar::DrawThumb", __LINE__))
        return;
    GXDrawing::XDrawBevelledFrame(context, mThumbRect, true, GXColor::GetStandardColor(kGray), false);
}

void CWinSmartScrollBar::MouseDown(const GXMouseEvent& event)
{
    if (!mEnabled)
        return;
    mActivePart = kNoPart;
    bool repeating = true;
    const GRealPoint& at = event.position;
    if (at.IsInRect(mFirstArrowRect))
        mActivePart = mHorizontal ? kLeftArrow : kUpArrow;
    else if (at.IsInRect(mSecondArrowRect))
        mActivePart = mHorizontal ? kRightArrow : kDownArrow;
    else if (at.IsInRect(mThumbRect))
    {
        mActivePart = kThumb;
        // Where in the thumb it was grabbed, so that it does not jump to the pointer on the first
        // drag.
        mGrabOffset = GRealPoint(at.x - mThumbRect.left, at.y - mThumbRect.top);
        repeating = false;
    }
    else if (mHorizontal)
    {
        if (at.x < mThumbRect.left)
            mActivePart = kTrackLeft;
        else if (at.x > mThumbRect.right)
            mActivePart = kTrackRight;
    }
    else
    {
        if (at.y < mThumbRect.top)
            mActivePart = kTrackAbove;
        else if (at.y > mThumbRect.bottom)
            mActivePart = kTrackBelow;
    }

    if (repeating && mActivePart != kNoPart)
    {
        // A zero countdown makes this call step at once, so even a short click moves the bar. The
        // delay is set afterwards, or it would swallow that first step.
        mRepeatCountdown = 0;
        AutoRepeat();
        mRepeatCountdown = kFirstRepeatDelay;
        mTracking = true;
        CWinChildView::SetScrollRepeatTarget(this);
        CWinChildView::SetTimer(CWinChildView::kScrollRepeatTimerID, kRepeatIntervalMs);
    }
    else
        mTracking = false;
}

void CWinSmartScrollBar::AutoRepeat()
{
    // From a countdown of 4, three ticks return here and the fourth steps, about 400 ms after the
    // press. The countdown then stays at 0 and each tick steps.
    if (mRepeatCountdown > 0 && --mRepeatCountdown > 0)
        return;
    // Signed 64-bit values let the steps below go under 0 or past 32 bits before they are limited.
    const std::int64_t position = mPosition;
    const std::int64_t last = GetLastPosition();
    std::int64_t next = position;
    switch (mActivePart)
    {
    case kLeftArrow:
    case kUpArrow:
        next = position > mMinimum ? position - 1 : mMinimum;
        break;
    case kRightArrow:
    case kDownArrow:
        next = std::min(position + 1, last);
        break;
    case kTrackLeft:
    case kTrackAbove:
        // With a minimum of 0 and a page of 10, position 25 goes to 15 and position 7 to 0.
        next = position > static_cast<std::int64_t>(mMinimum) + mPageSize ? position - mPageSize : mMinimum;
        break;
    case kTrackRight:
    case kTrackBelow:
        next = std::min(position + mPageSize, last);
        break;
    default:
        return;
    }
    SetPosition(ToPosition(next));
    // Also at the limit: the owner hears every step.
    NotifyOwner();
}

void CWinSmartScrollBar::MouseDrag(const GXMouseEvent& event)
{
    if (mActivePart != kThumb)
        return;
    // The distance the thumb's leading edge can move between the arrows. It must be positive for
    // the division and the clamp below.
    const double travel = mHorizontal ? (mSecondArrowRect.left - mFirstArrowRect.right) - mThumbRect.Width()
                                      : (mSecondArrowRect.top - mFirstArrowRect.bottom) - mThumbRect.Height();
    // A thumb that fills its track has nowhere to go.
    if (!(travel > 0.0))
        return;
    const double moved = mHorizontal ? event.position.x - mGrabOffset.x - mFirstArrowRect.right
                                     : event.position.y - mGrabOffset.y - mFirstArrowRect.bottom;
    const double offset = std::clamp(moved, 0.0, travel);
    const double count = static_cast<double>(static_cast<std::int64_t>(mMaximum) - mMinimum + 1);
    // Adding 0.5 rounds to the nearest position. With a range of 0 to 99, a page of 10 and a
    // travel of 153, an offset of 76.5 gives 50.5 and so 50; the full travel gives 100.5, which is
    // cut to 90.
    const double exact = mMinimum + count * offset / travel + 0.5;
    const std::uint32_t last = GetLastPosition();
    // Compared as doubles first, since converting a double too large for 32 bits is undefined.
    const std::uint32_t next = exact >= static_cast<double>(last) ? last : static_cast<std::uint32_t>(exact);
    // Unlike AutoRepeat, a drag reports only real changes.
    if (next == mPosition)
        return;
    SetPosition(next);
    NotifyOwner();
}

void CWinSmartScrollBar::MouseUp(const GXMouseEvent& /*event*/)
{
    // A thumb drag or an idle release never started the timer, so there is nothing to stop.
    if (mTracking)
        StopTracking();
}

void CWinSmartScrollBar::StopTracking()
{
    CWinChildView::KillTimer(CWinChildView::kScrollRepeatTimerID);
    if (CWinChildView::sScrollRepeatTarget == this)
        CWinChildView::SetScrollRepeatTarget(nullptr);
    mTracking = false;
}

// Passes only the bar's id, so the new position has to be set before this call.
void CWinSmartScrollBar::NotifyOwner()
{
    if (mOwner)
        mOwner->XScrollBarChanged(mID);
}
