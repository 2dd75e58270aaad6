// The position slider of the movie strips: a track with a thumb, the value
// a percentage of the track from its left end.
#pragma once

#include "GXControl.h"

class GXSliderControl : public GXControl
{
public:
    static constexpr std::int32_t kControlID = 5759;

    GXSliderControl() : GXControl(kControlID) {}

    // Strictly inside the bounds.
    bool HitTest(const GRealPoint& point) const override;
    // With the button down, the value follows the mouse along the track.
    void XMouseEvent(const GXMouseEvent& event) override;
    void XDraw(GXDrawingContext* context) override;

    double GetValue() const { return mValue; }
    // Kept within 0 to 100.
    void SetValue(double value);

    // The track: 16 pixels in from each end, half as high as the bounds,
    // centred; the thumb 16 pixels wide on the value's place.
    GRealRect GetTrackRect() const;
    GRealRect GetThumbRect() const;
    // The track's width, 1 when it has none.
    double GetTrackWidth() const;

private:
    double mValue = 0.0;
};
