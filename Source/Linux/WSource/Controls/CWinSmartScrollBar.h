// The scroll bar that page elements draw inside themselves (the data table's
// rows and columns). It has no window of its own: it draws into the owner's
// drawing context in the owner's logical units and takes the mouse events
// the owner passes on. Holding an arrow or the track repeats the step on the
// main view's timer 100; dragging the thumb moves the position directly.
// Every change of position reaches the owner's XScrollBarChanged with the
// bar's id. Main thread only.
#pragma once

#include "CObject.h"
#include "GRealPoint.h"
#include "GRealRect.h"

#include <cstdint>

class GUIObject;
class GXDrawingContext;
class GXMouseEvent;

class CWinSmartScrollBar : public CObject
{
public:
    // What a press hit, and so what holding it does.
    enum Part
    {
        kLeftArrow = 0,
        kRightArrow = 1,
        kUpArrow = 2,
        kDownArrow = 3,
        kThumb = 4,
        kTrackLeft = 5,
        kTrackRight = 6,
        kTrackAbove = 7,
        kTrackBelow = 8,
        kNoPart = 9
    };

    CWinSmartScrollBar() = default;
    // A bar still held down gives up the main view's repeat slot and timer,
    // so that no later tick reaches it.
    ~CWinSmartScrollBar() override;
    CWinSmartScrollBar(const CWinSmartScrollBar&) = delete;
    CWinSmartScrollBar& operator=(const CWinSmartScrollBar&) = delete;

    // Not owned; told of every change of position.
    void SetOwner(GUIObject* owner) { mOwner = owner; }
    GUIObject* GetOwner() const { return mOwner; }
    // Arrows at the left and right ends; else at the top and bottom.
    void SetHorizontal(bool horizontal) { mHorizontal = horizontal; }
    bool IsHorizontal() const { return mHorizontal; }
    // Passed back to the owner with every change.
    void SetID(int id) { mID = id; }
    int GetID() const { return mID; }
    // A disabled bar draws no thumb and ignores presses.
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }

    // Logical units, the owner's.
    void SetBounds(const GRealRect& bounds) { mBounds = bounds; }
    const GRealRect& GetBounds() const { return mBounds; }

    // The values are taken as they come, except that negative ones count as
    // 0, a maximum below the minimum as the minimum, and the page is kept
    // within 0 ... maximum - minimum.
    void SetRange(std::int32_t minimum, std::int32_t maximum, std::int32_t page);
    std::uint32_t GetMinimum() const { return mMinimum; }
    std::uint32_t GetMaximum() const { return mMaximum; }
    std::uint32_t GetPageSize() const { return mPageSize; }

    // Any value is taken; one above the maximum widens the maximum to it.
    // The owner is not told.
    void SetPosition(std::uint32_t position);
    std::uint32_t GetPosition() const { return mPosition; }

    // The frame, the two arrows and, when enabled and there is room between
    // them, the thumb. The rectangles of the pieces are kept for the mouse.
    void Draw(GXDrawingContext* context);
    // A raised arrow piece (kLeftArrow ... kDownArrow) over the rectangle.
    void DrawEndPiece(GXDrawingContext* context, const GRealRect& rect, int part);
    // The thumb inside the track, as long as the page's share of the range.
    void DrawThumb(GXDrawingContext* context, const GRealRect& track);
    // The track between the arrows; room is whether there is any.
    GRealRect Track(double pixel, bool& room, GRealRect* first = nullptr, GRealRect* second = nullptr) const;
    GRealRect ThumbInTrack(const GRealRect& track, double pixel) const;

    // Where the pieces were last drawn; all zero before the first draw.
    const GRealRect& GetThumbRect() const { return mThumbRect; }
    // Where Draw puts the thumb at a pixel of the given logical size: an
    // empty rectangle when it draws none.
    GRealRect ThumbRectFor(double pixel) const;
    const GRealRect& GetFirstArrowRect() const { return mFirstArrowRect; }
    const GRealRect& GetSecondArrowRect() const { return mSecondArrowRect; }
    int GetActivePart() const { return mActivePart; }
    bool IsTracking() const { return mTracking; }

    // A press: an arrow or the track steps at once and then repeats while
    // held; the thumb starts a drag.
    void MouseDown(const GXMouseEvent& event);
    // The thumb follows the mouse; nothing for the other parts.
    void MouseDrag(const GXMouseEvent& event);
    // The release ends the repetition.
    void MouseUp(const GXMouseEvent& event);
    // One tick of the main view's timer 100 while an arrow or the track is
    // held: after the first step three ticks pass, then a step every tick.
    void AutoRepeat();

private:
    // The largest position the arrows, the track and the thumb reach.
    std::uint32_t GetLastPosition() const;
    void NotifyOwner();
    void StopTracking();

    GUIObject* mOwner = nullptr;
    std::uint32_t mMinimum = 0;
    std::uint32_t mMaximum = 0;
    std::uint32_t mPageSize = 0;
    std::uint32_t mPosition = 0;
    GRealRect mBounds;
    bool mEnabled = true;
    bool mHorizontal = true;
    GRealRect mThumbRect;
    GRealRect mFirstArrowRect;
    GRealRect mSecondArrowRect;
    int mActivePart = kNoPart;
    bool mTracking = false;
    int mRepeatCountdown = 0;
    int mID = 0;
    GRealPoint mGrabOffset;
};
