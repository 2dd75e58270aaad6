// The drawing context: maps a logical rectangle (inches) onto a device and
// carries what the drawers of pages and page elements need. The scoped pen,
// text pen and clip draw on its device through it.
#pragma once

#include "GIntRect.h"
#include "GRealPoint.h"
#include "GRealRect.h"
#include "GXColor.h"
#include "PlatformRect.h"

#include <vector>

class CDC;

class GXDrawingContext
{
public:
    // drawBackgrounds: true for the screen, false while a page is printed or
    // copied.
    explicit GXDrawingContext(bool drawBackgrounds) : mDrawBackgrounds(drawBackgrounds) {}
    virtual ~GXDrawingContext() = default;

    // Maps the logical rectangle onto the device rectangle (pixels); both
    // must have a width and a height.
    void SetTransformation(const GRealRect& logical, const GRealRect& device);

    // Logical to device: truncated towards zero, not rounded. A point far off
    // the device (a graph zoomed deep into its data) stops at +-2^30 pixels
    // instead of wrapping.
    GIntPoint LogicalToDevice(const GRealPoint& point) const;
    PlatformRect LogicalToDevice(const GRealRect& rect) const;
    GRealRect LogicalToDeviceRealRect(const GRealRect& rect) const;
    // The device length of a logical length in x.
    double LogicalToDeviceDistance(double d) const;

    GRealPoint DeviceToLogical(const GIntPoint& point) const;
    GRealRect DeviceToLogical(const PlatformRect& rect) const;
    GRealRect DeviceToLogical(double left, double top, double right, double bottom) const;
    // The logical length in x of a device length, taken in whole pixels.
    double DeviceToLogicalDistance(double d) const;
    double DeviceToLogicalDistanceY(double d) const;

    // Whether the two logical rectangles come out the same size in pixels.
    bool SameDeviceSize(const GRealRect& a, const GRealRect& b) const;

    // Keeps every field below; Restore brings back the last kept, the device
    // context included. A Restore without a Save is an internal error.
    void Save();
    void Restore();

    GRealRect mLogicalRect;
    GRealRect mDeviceRect;
    double mXScale = 1.0;
    double mYScale = 1.0;
    // The device context drawn on; borrowed.
    CDC* mDeviceContext = nullptr;
    bool mDrawBackgrounds;
    GRealPoint mOriginOffset;
    int mResolution = 0;
    // The logical rectangle being repainted; all zero means everything.
    GRealRect mUpdateRect;

private:
    struct SState
    {
        GRealRect logicalRect;
        GRealRect deviceRect;
        double xScale;
        double yScale;
        CDC* deviceContext;
        bool drawBackgrounds;
        GRealPoint originOffset;
        int resolution;
        GRealRect updateRect;
    };
    std::vector<SState> mSavedStates;
};

// The bounds new pages take (page units): the usable screen rectangle from
// the brain's start-up on, until the document fills the window anew.
extern GRealRect gWindowPageRect;
