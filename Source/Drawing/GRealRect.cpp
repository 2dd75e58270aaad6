/*
 * Does the arithmetic of page rectangles: measuring, moving, scaling, fitting and resizing by a
 * dragged handle. The stored edges may be inverted, so the containment, union and intersection
 * tests normalise local copies and leave their operands as they were. Intersects rests on
 * Intersect, and the point's own test on Contains. Methods that build a new rectangle or point
 * leave this one unchanged.
 */
#include "GRealRect.h"

#include <algorithm>
#include <cmath>

GRealRect& GRealRect::Set(double l, double t, double r, double b)
{
    left = l;
    top = t;
    right = r;
    bottom = b;
    return *this;
}

double GRealRect::Width() const
{
    return std::fabs(right - left);
}

double GRealRect::Height() const
{
    return std::fabs(bottom - top);
}

void GRealRect::Normalize()
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
}

void GRealRect::Offset(double dx, double dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

// Not normalised again afterwards: with d above half the width the edges cross, so 0 to 4 inset by
// 3 becomes 3 to 1, whose Width is 2.
void GRealRect::Inset(double d)
{
    Normalize();
    left += d;
    top += d;
    right -= d;
    bottom -= d;
}

void GRealRect::InsetByMargins(const GRealRect& margins)
{
    Normalize();
    left += margins.left;
    top += margins.top;
    right -= margins.right;
    bottom -= margins.bottom;
}

void GRealRect::Scale(double xFactor, double yFactor)
{
    left *= xFactor;
    right *= xFactor;
    top *= yFactor;
    bottom *= yFactor;
}

void GRealRect::ScaleAboutCenter(double xFactor, double yFactor)
{
    const double midX = (left + right) / 2.0;
    const double halfX = (right - left) / 2.0 * xFactor;
    left = midX - halfX;
    right = midX + halfX;
    const double midY = (top + bottom) / 2.0;
    const double halfY = (bottom - top) / 2.0 * yFactor;
    top = midY - halfY;
    bottom = midY + halfY;
}

GRealPoint GRealRect::Center() const
{
    return GRealPoint((left + right) / 2.0, (top + bottom) / 2.0);
}

GRealPoint GRealRect::GetOffsetFrom(const GRealRect& other) const
{
    return GRealPoint(left - other.left, top - other.top);
}

bool GRealRect::Contains(const GRealPoint& point) const
{
    GRealRect r = *this;
    r.Normalize();
    return r.left <= point.x && point.x <= r.right && r.top <= point.y && point.y <= r.bottom;
}

bool GRealRect::IsInside(const GRealRect& container) const
{
    GRealRect inner = *this;
    inner.Normalize();
    GRealRect outer = container;
    outer.Normalize();
    return outer.top <= inner.top && outer.bottom >= inner.bottom && outer.left <= inner.left &&
           outer.right >= inner.right;
}

GRealRect GRealRect::Union(const GRealRect& other) const
{
    GRealRect a = *this;
    a.Normalize();
    GRealRect b = other;
    b.Normalize();
    return GRealRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom));
}

GRealRect GRealRect::Intersect(const GRealRect& other) const
{
    GRealRect a = *this;
    a.Normalize();
    GRealRect b = other;
    b.Normalize();
    GRealRect common(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom));
    // Only a strict crossing means disjoint. Edges 0 to 2 and 2 to 4 give 2 to 2, zero wide, which
    // Intersects then reports as no overlap.
    if (common.right < common.left || common.bottom < common.top)
        return GRealRect();
    return common;
}

bool GRealRect::Intersects(const GRealRect& other) const
{
    return !Intersect(other).IsEmpty();
}

GRealRect GRealRect::PinInside(const GRealRect& bounds) const
{
    GRealRect pinned = *this;
    // Each test reads edges the earlier ones may have moved: 0 to 10 in bounds 2 to 6 becomes 2 to
    // 12, then -4 to 6.
    if (bounds.left > pinned.left)
        pinned.Offset(bounds.left - pinned.left, 0.0);
    if (bounds.right < pinned.right)
        pinned.Offset(bounds.right - pinned.right, 0.0);
    if (bounds.top > pinned.top)
        pinned.Offset(0.0, bounds.top - pinned.top);
    if (bounds.bottom < pinned.bottom)
        pinned.Offset(0.0, bounds.bottom - pinned.bottom);
    return pinned;
}

GRealPoint GRealRect::PinPoint(double x, double y) const
{
    // The negated comparison also catches a NaN, for which every ordering test is false, and turns
    // it into the left edge.
    if (!(left < x))
        x = left;
    if (!(right > x))
        x = right;
    if (!(top < y))
        y = top;
    if (!(bottom > y))
        y = bottom;
    return GRealPoint(x, y);
}

GRealRect GRealRect::FitCentered(const GRealRect& content, const GRealRect& margins) const
{
    GRealRect space = *this;
    space.InsetByMargins(margins);
    // Starts from the scale that fills the width and takes the height's when that would be too
    // tall. Content 4 by 2 in a space of 10 by 3: 2.5 needs a height of 5, so 1.5 is used, giving
    // 6 by 3 with 2 free on either side.
    double ratio = space.Width() / content.Width();
    if (space.Height() < content.Height() * ratio)
        ratio = space.Height() / content.Height();
    const double w = content.Width() * ratio;
    const double h = content.Height() * ratio;
    const double l = space.left + (space.Width() - w) / 2.0;
    const double t = space.top + (space.Height() - h) / 2.0;
    return GRealRect(l, t, l + w, t + h);
}

void GRealRect::ResizeByHandle(double dx, double dy, int handle, double minWidth, double minHeight,
                               bool keepAspect)
{
    // From here on a positive delta always makes the rectangle larger.
    if (handle == 5 || handle == 6 || handle == 8)
        dx = -dx;
    if (handle == 4 || handle == 7 || handle == 8)
        dy = -dy;
    if (!keepAspect)
    {
        if (handle == 3 || handle == 5)
            dy = 0.0;
        if (handle == 2 || handle == 4)
            dx = 0.0;
    }
    const double w = Width();
    const double h = Height();
    // A 4 by 2 rectangle dragged down by 1 at handle 0 gets dx = 4 * 1 / 2 = 2, whatever dx came
    // in, and ends 6 by 3.
    if (keepAspect && (w != 0.0 || h != 0.0))
    {
        // The vertical movement drives the corners.
        if (handle == 3 || handle == 5)
        {
            if (w != 0.0)
                dy = h * dx / w;
        }
        else if (h != 0.0)
            dx = w * dy / h;
    }

    GRealRect p(left, top, right + dx, bottom + dy);
    // Width is absolute, so a drag far past the left edge would pass as wide enough without the
    // second test. Each dimension is raised to its minimum separately, which can alter the aspect.
    if (p.Width() < minWidth || p.left > p.right)
        p.right = p.left + minWidth;
    if (p.Height() < minHeight || p.top > p.bottom)
        p.bottom = p.top + minHeight;

    // Put back the edges that the handle does not move.
    const double dw = w - p.Width();
    const double dh = h - p.Height();
    // So far the growth went to the right and bottom; shifting by the size difference hands it to
    // the dragged side. Handle 5 moved by -1 on 0 to 4: dx becomes 1, p is 0 to 5, dw is -1, and
    // the result is -1 to 4.
    switch (handle)
    {
    case 1:
        p.left -= dx / 2.0;
        p.top -= dy / 2.0;
        p.right += dx / 2.0;
        p.bottom += dy / 2.0;
        break;
    case 2:
        p.Offset(dw / 2.0, 0.0);
        break;
    case 3:
        p.Offset(0.0, dh / 2.0);
        break;
    case 4:
        p.Offset(dw / 2.0, dh);
        break;
    case 5:
        p.Offset(dw, dh / 2.0);
        break;
    case 6:
        p.Offset(dw, 0.0);
        break;
    case 7:
        p.Offset(0.0, dh);
        break;
    case 8:
        p.Offset(dw, dh);
        break;
    default:
        break;
    }
    *this = p;
}

// Stored edges are compared, so an inverted rectangle differs from its normalised twin.
bool operator==(const GRealRect& a, const GRealRect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

bool operator!=(const GRealRect& a, const GRealRect& b)
{
    return !(a == b);
}

bool GRealPoint::IsInRect(const GRealRect& rect) const
{
    return rect.Contains(*this);
}
