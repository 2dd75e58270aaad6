#include "GXSliderControl.h"

#include "GXColor.h"
#include "GXMouseEvent.h"
#include "GXStPen.h"

#include <algorithm>
#include <cmath>

namespace
{
// The thumb's width and the track's inset from each end, device pixels.
constexpr double kThumbPixels = 16.0;
} // namespace

bool GXSliderControl::HitTest(const GRealPoint& point) const
{
    GRealRect b = mBounds;
    b.Normalize();
    return b.left < point.x && point.x < b.right && b.top < point.y && point.y < b.bottom;
}

GRealRect GXSliderControl::GetTrackRect() const
{
    const double s = PixelsToLogical(kThumbPixels);
    const double centre = (mBounds.top + mBounds.bottom) / 2.0;
    const double quarter = mBounds.Height() / 4.0;
    return GRealRect(mBounds.left + s, centre - quarter, mBounds.right - s, centre + quarter);
}

double GXSliderControl::GetTrackWidth() const
{
    // A slider narrower than its two insets has no track: count it as 1, so
    // that the value is never clamped into a reversed interval.
    const GRealRect track = GetTrackRect();
    const double width = track.right - track.left;
    return width > 0.0 ? width : 1.0;
}

GRealRect GXSliderControl::GetThumbRect() const
{
    const double s = PixelsToLogical(kThumbPixels);
    const GRealRect track = GetTrackRect();
    const double x = track.left + (track.right - track.left) * mValue / 100.0;
    return GRealRect(x - s / 2.0, track.top, x + s / 2.0, track.bottom);
}

void GXSliderControl::XMouseEvent(const GXMouseEvent& event)
{
    if (!event.buttonDown)
        return;
    const double w = GetTrackWidth();
    const double along = std::clamp(event.position.x - GetTrackRect().left, 0.0, w);
    SetValue(along / w * 100.0);
}

void GXSliderControl::XDraw(GXDrawingContext* context)
{
    const GXColor darkGrey = GXColor::GetStandardColor(44);
    {
        GXStPen track(context, darkGrey, 0.0, 1, darkGrey, 0);
        track.OSRectangle(GetTrackRect());
    }
    GXStPen thumb(context, GXColor::GetStandardColor(46), 0.0, 1, GXColor::GetStandardColor(42), 0);
    thumb.OSRectangle(GetThumbRect());
}

void GXSliderControl::SetValue(double value)
{
    // A value that is not a number puts the thumb nowhere: take it as 0.
    mValue = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 100.0);
}
