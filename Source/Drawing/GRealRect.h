// A rectangle of doubles in page units (inches on a page, y growing
// downwards), stored top, left, bottom, right but always given as (left, top,
// right, bottom). Nothing keeps it normalised (left <= right, top <= bottom):
// each operation says whether it normalises first.
#pragma once

#include "GRealPoint.h"

class GRealRect
{
public:
    GRealRect() = default;
    GRealRect(double l, double t, double r, double b) : top(t), left(l), bottom(b), right(r) {}
    GRealRect(const GRealPoint& topLeft, const GRealPoint& bottomRight)
        : top(topLeft.y), left(topLeft.x), bottom(bottomRight.y), right(bottomRight.x)
    {
    }

    GRealRect& Set(double l, double t, double r, double b);

    double Width() const;
    double Height() const;
    // Exactly zero width or height; an inverted rectangle is not empty.
    bool IsEmpty() const { return right == left || bottom == top; }
    void Normalize();

    void Offset(double dx, double dy);
    // Normalises, then moves every edge inwards by d.
    void Inset(double d);
    // Normalises, then moves each edge inwards by the same edge of margins.
    void InsetByMargins(const GRealRect& margins);
    // Scales about the origin.
    void Scale(double xFactor, double yFactor);
    // Scales about the centre; an inverted rectangle stays inverted.
    void ScaleAboutCenter(double xFactor, double yFactor);

    GRealPoint Center() const;
    // This rectangle's top-left corner less the other's.
    GRealPoint GetOffsetFrom(const GRealRect& other) const;

    // The rest compare normalised copies; edges count as inside.
    bool Contains(const GRealPoint& point) const;
    bool IsInside(const GRealRect& container) const;
    GRealRect Union(const GRealRect& other) const;
    // The common part; rectangles that only touch give a rectangle of zero
    // width or height there, disjoint ones the all-zero rectangle.
    GRealRect Intersect(const GRealRect& other) const;
    // A common part that is not empty: touching is not intersecting.
    bool Intersects(const GRealRect& other) const;

    // A copy moved, never resized, into bounds: left, then right, then top,
    // then bottom, so a copy larger than bounds ends flush right and bottom.
    GRealRect PinInside(const GRealRect& bounds) const;
    // The point with each coordinate clamped to the edges, left and top first.
    GRealPoint PinPoint(double x, double y) const;
    // Content scaled, keeping its aspect, to the largest size that fits this
    // rectangle less margins, centred there. Content must not be empty.
    GRealRect FitCentered(const GRealRect& content, const GRealRect& margins) const;
    // Changes the rectangle as a drag of (dx, dy) on the handle would: 0
    // bottom-right, 1 every edge about the middle, 2 bottom, 3 right, 4 top,
    // 5 left, 6 bottom-left, 7 top-right, 8 top-left. The edges opposite the
    // handle stay put; the size never falls below the minimum; with keepAspect
    // the other dimension follows.
    void ResizeByHandle(double dx, double dy, int handle, double minWidth, double minHeight, bool keepAspect);

    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
};

// All four edges exactly equal.
bool operator==(const GRealRect& a, const GRealRect& b);
bool operator!=(const GRealRect& a, const GRealRect& b);
