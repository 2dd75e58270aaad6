// The scroll bar that page elements draw inside themselves: the owner, the
// orientation, the ID it reports with, its bounds, range, page and position,
// drawn as a plain track with a thumb through the owner's drawing context.
#pragma once

#include "GRealRect.h"

#include <cstdint>

class GUIObject;
class GXDrawingContext;
class GXMouseEvent;

class CWinSmartScrollBar
{
public:
    CWinSmartScrollBar() = default;
    virtual ~CWinSmartScrollBar() = default;

    void SetOwner(GUIObject* owner) { mOwner = owner; }
    GUIObject* GetOwner() const { return mOwner; }
    void SetVertical(bool vertical) { mVertical = vertical; }
    bool IsVertical() const { return mVertical; }
    void SetNotificationID(std::int32_t id) { mNotificationID = id; }
    std::int32_t GetNotificationID() const { return mNotificationID; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }

    // Logical units, the owner's.
    void SetBounds(const GRealRect& bounds) { mBounds = bounds; }
    const GRealRect& GetBounds() const { return mBounds; }

    // A maximum below the minimum is taken as the minimum.
    void SetRange(std::int32_t minimum, std::int32_t maximum, std::int32_t page);
    std::int32_t GetMinimum() const { return mMinimum; }
    std::int32_t GetMaximum() const { return mMaximum; }
    std::int32_t GetPage() const { return mPage; }

    // A position above the maximum raises the maximum to it.
    void SetPosition(std::uint32_t position);
    std::uint32_t GetPosition() const { return mPosition; }

    // The track, and the thumb where the position puts it.
    void Draw(GXDrawingContext* context);

    // The mouse; a disabled bar ignores it.
    void MouseDown(const GXMouseEvent& event);
    void MouseDrag(const GXMouseEvent& event);
    void MouseUp(const GXMouseEvent& event);
    // One repeat step while an arrow or the track is held (the main view's
    // timer 100); the held-down repeat comes with the owner-drawn bar.
    virtual void AutoRepeat() {}

private:
    GUIObject* mOwner = nullptr;
    bool mEnabled = true;
    bool mVertical = true;
    std::int32_t mNotificationID = 0;
    GRealRect mBounds;
    std::int32_t mMinimum = 0;
    std::int32_t mMaximum = 0;
    std::int32_t mPage = 0;
    std::uint32_t mPosition = 0;
};
