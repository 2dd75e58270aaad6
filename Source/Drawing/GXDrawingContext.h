// The drawing context: maps a logical rectangle (inches) onto a device and
// carries what the drawers of pages and page elements need. Drawing goes
// through its virtual primitives, which the platform's context carries out
// on its device; the base keeps the pen and draws nothing.
#pragma once

#include "GRealPoint.h"
#include "GRealRect.h"
#include "GXColor.h"

// What GXStPen selects: the line and the fill of what is drawn next.
struct GXPenState
{
    GXColor lineColor;
    // In points; 0 is a hairline (one device pixel).
    double lineWidth = 0.0;
    GXColor fillColor;
    bool noFill = true;
};

class GXDrawingContext
{
public:
    // drawBackgrounds: true for the screen, false while a page is printed or
    // copied.
    explicit GXDrawingContext(bool drawBackgrounds) : mDrawBackgrounds(drawBackgrounds) {}
    virtual ~GXDrawingContext() = default;

    // The page length of d device units in x (the scale is device units per
    // inch); d itself while no scale is known.
    double DeviceToLogicalDistance(double d) const { return mXScale > 0.0 ? d / mXScale : d; }
    double DeviceToLogicalDistanceY(double d) const { return mYScale > 0.0 ? d / mYScale : d; }

    // --- Primitives, in page units ---
    virtual void OSSetPen(const GXPenState& pen) { mPen = pen; }
    GXPenState GetPen() const { return mPen; }
    // Fills (unless the pen has no fill) and frames the rectangle.
    virtual void OSRectangle(const GRealRect& rect);
    // Starts a poly-line at the point; LineTo extends it.
    virtual void OSMoveTo(const GRealPoint& point);
    virtual void OSLineTo(const GRealPoint& point);

    GRealRect mLogicalRect;
    GRealRect mDeviceRect;
    double mXScale = 1.0;
    double mYScale = 1.0;
    // The platform device context drawn on; borrowed.
    void* mDeviceContext = nullptr;
    bool mDrawBackgrounds;
    GRealPoint mOriginOffset;
    int mResolution = 0;
    // The logical rectangle being repainted; all zero means everything.
    GRealRect mUpdateRect;

protected:
    GXPenState mPen;
};

// A pen and brush selected on a drawing context for a scope; the previous
// ones come back when it ends.
class GXStPen
{
public:
    GXStPen(GXDrawingContext& context, const GXColor& lineColor, double lineWidth, const GXColor& fillColor,
            bool noFill);
    ~GXStPen();
    GXStPen(const GXStPen&) = delete;
    GXStPen& operator=(const GXStPen&) = delete;

    void OSRectangle(const GRealRect& rect) { mContext.OSRectangle(rect); }
    void MoveTo(const GRealPoint& point) { mContext.OSMoveTo(point); }
    void LineTo(const GRealPoint& point) { mContext.OSLineTo(point); }

private:
    GXDrawingContext& mContext;
    GXPenState mPrevious;
};

// The bounds new pages take (page units): the usable screen rectangle from
// the brain's start-up on, until the document fills the window anew.
extern GRealRect gWindowPageRect;
