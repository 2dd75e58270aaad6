// A pen and brush selected on a drawing context's device for one drawing
// step: lines, pixels, rectangles, ovals and polygons in logical units. The
// device's previous pen and brush come back when it ends. Lines are gathered
// and drawn as poly-lines; anything else drawn first draws the lines pending.
#pragma once

#include "GRealPoint.h"
#include "GRealRect.h"
#include "GXColor.h"

#include <vector>

class CDC;
class GXDrawingContext;

class GXStPen
{
public:
    // lineWidth: logical (callers give points / 72); 0 or less than a device
    // pixel is the thinnest line. lineStyle: 1 solid, 2 dashed, 3 dotted,
    // 4 dash-dot, 5 dash-dot-dot, any other solid. fillMode 1: no fill; any
    // other value fills with the fill colour.
    GXStPen(GXDrawingContext* context, const GXColor& lineColor, double lineWidth, int lineStyle,
            const GXColor& fillColor, int fillMode);
    ~GXStPen();
    GXStPen(const GXStPen&) = delete;
    GXStPen& operator=(const GXStPen&) = delete;

    // Draws the lines pending and starts new ones at the point.
    void MoveTo(const GRealPoint& point);
    // Extends the pending lines; nothing is drawn yet.
    void LineTo(const GRealPoint& point);

    // Draws the pending lines.
    void OSCommitLines();
    void OSSetPixel(const GRealPoint& point);
    // Filled unless the fill mode is 1; framed unless filled in the line
    // colour.
    void OSRectangle(const GRealRect& rect);
    void OSOval(const GRealRect& rect);
    // Fill mode 1 draws the points as an open line, any other a closed,
    // filled polygon.
    void OSPolygon(const std::vector<GRealPoint>& points);
    // Anti-aliased and in opaque black, whatever the pen's colours.
    void OSPolygonSpecial(const std::vector<GRealPoint>& points);
    void OSOvalSpecial(const GRealRect& rect);
    // Angles in radians, counter-clockwise.
    void OSArcSpecial(const GRealRect& rect, double startAngle, double sweepAngle);
    // A feature of the platform's line drawing; none on this platform.
    void OSSetSpecialFeature(int feature, void* data);

private:
    struct SSavedState;

    void OSCreate(const GXColor& lineColor, double lineWidth, int lineStyle, const GXColor& fillColor,
                  int fillMode);
    void OSRestore();
    // Turns the pending points into device lines kept with the saved state
    // (each column to its extremes), so that a line of a million points
    // never holds them all.
    void OSConvertPendingPoints();
    // The context's device when there is one, asserting it for the operation.
    CDC* Device(const char* function, int line) const;

    GXDrawingContext* mContext;
    // The device chosen on, with what it had selected; owned.
    SSavedState* mSaved = nullptr;
    std::vector<GRealPoint> mPendingPoints;
};
