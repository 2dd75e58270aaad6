// A point with real coordinates.
#pragma once

class GRealRect;

class GRealPoint
{
public:
    GRealPoint() = default;
    GRealPoint(double px, double py) : x(px), y(py) {}

    // Whether the rectangle contains the point (GRealRect::Contains).
    bool IsInRect(const GRealRect& rect) const;

    double x = 0.0;
    double y = 0.0;
};

// Both coordinates exactly equal.
inline bool operator==(const GRealPoint& a, const GRealPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

inline bool operator!=(const GRealPoint& a, const GRealPoint& b)
{
    return !(a == b);
}
