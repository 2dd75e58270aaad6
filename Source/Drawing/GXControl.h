// A small control drawn inside a page object's controller strip: a button,
// the position slider or a text field. It knows its bounds (logical units),
// how to draw itself and whether a point hits it; the controller lays the
// controls out and routes the mouse to them.
#pragma once

#include "CObject.h"
#include "GRealPoint.h"
#include "GRealRect.h"

#include <cstdint>

class GXDrawingContext;
class GXMouseEvent;

class GXControl : public CObject
{
public:
    explicit GXControl(std::int32_t controlID) : mControlID(controlID) {}
    ~GXControl() override = default;

    // The bounds contain the point, edges included.
    virtual bool HitTest(const GRealPoint& point) const;
    virtual void XMouseEvent(const GXMouseEvent& event);
    // An event hook no control uses.
    virtual void XEventHook(void* data);
    virtual void XDraw(GXDrawingContext* context);

    std::int32_t GetControlID() const { return mControlID; }
    const GRealRect& GetBounds() const { return mBounds; }
    void SetBounds(const GRealRect& bounds) { mBounds = bounds; }
    bool HasPreferredSize() const { return mHasPreferredSize; }
    // Only its width and height count.
    const GRealRect& GetPreferredSize() const { return mPreferredSize; }
    void SetPreferredSize(const GRealRect& size)
    {
        mPreferredSize = size;
        mHasPreferredSize = true;
    }
    bool IsTooltipEnabled() const { return mTooltipEnabled; }
    void SetTooltipEnabled(bool enabled) { mTooltipEnabled = enabled; }

    // Screen pixels in logical units at the screen's resolution: the page
    // at its own size, however large the window shows it.
    static double PixelsToLogical(double pixels);

protected:
    std::int32_t mControlID;
    GRealRect mBounds;
    bool mHasPreferredSize = false;
    GRealRect mPreferredSize;
    bool mTooltipEnabled = true;
};
