// A scroll bar drawn inside a page element and driven by the element's
// mouse events (the data table's two bars). The platform's bar exists only
// between OSCreate and OSDestroy; the position lives on in between, so that
// a bar made anew comes back where it was. Main thread only.
#pragma once

#include "GRealRect.h"

#include <cstdint>
#include <utility>

class CWinSmartScrollBar;
class GXDrawingContext;
class GXMouseEvent;
class GXPageElement;

class GXScrollBar
{
public:
    GXScrollBar() = default;
    virtual ~GXScrollBar();
    GXScrollBar(const GXScrollBar&) = delete;
    GXScrollBar& operator=(const GXScrollBar&) = delete;

    // Makes the platform's bar for the owner, reporting with the ID;
    // vertical unless horizontal is set. It takes the saved position.
    void OSCreate(GXPageElement* owner, std::int32_t notificationID, bool horizontal);
    // Keeps the position and deletes the platform's bar.
    void OSDestroy();
    bool HasPlatformBar() const { return mPlatformBar != nullptr; }
    // Null while there is none.
    CWinSmartScrollBar* GetPlatformBar() const { return mPlatformBar; }

    // The platform's bar must exist.
    void OSSetBounds(GXDrawingContext* context, const GRealRect& rect);
    // The page is limited to maximum - minimum.
    void OSSetRange(std::int32_t minimum, std::int32_t maximum, std::int32_t page);
    void OSSetEnabled(bool enabled);
    // False while there is no platform bar.
    bool OSIsEnabled() const;

    // A position above the maximum raises the maximum.
    void SetPosition(std::uint32_t position);
    // The platform bar's position; 0 while there is none.
    std::uint32_t GetPosition() const;
    // Moves by delta, stopping at 0 below (not above); returns the new
    // position.
    std::uint32_t ScrollBy(std::int32_t delta);

    // When hidden, nothing is drawn.
    void SetHidden(bool hidden) { mHidden = hidden; }
    bool IsHidden() const { return mHidden; }

    // The context and its device must exist.
    void OSDraw(GXDrawingContext* context);
    // What OSDraw would draw in the context that depends on the range and
    // position: the bar's bounds and its thumb (empty rectangles for none).
    std::pair<GRealRect, GRealRect> OSGetDrawnLook(const GXDrawingContext* context) const;
    // The owner's mouse events; a release passes as a drag first.
    void OSMouseDown(const GXMouseEvent& event);
    void OSMouseDrag(const GXMouseEvent& event);
    void OSMouseUp(const GXMouseEvent& event);
    // Called while the owner draws; nothing to do on this platform.
    void OSDrawingHook(GXDrawingContext* context);

private:
    // Owned.
    CWinSmartScrollBar* mPlatformBar = nullptr;
    GXPageElement* mOwner = nullptr;
    std::uint32_t mSavedPosition = 0;
    bool mHidden = false;
};
