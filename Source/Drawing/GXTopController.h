// The strip above a movie or picture: the movie time, the position under
// the pointer and the frame counter, right-aligned; in status mode (a gel
// analysis) the analysis' next step across the whole strip instead.
#pragma once

#include "GXController.h"

class GXTopController : public GXController
{
public:
    static constexpr std::int32_t kTimeID = 5773;
    static constexpr std::int32_t kExaminedPointID = 5774;
    static constexpr std::int32_t kFrameID = 5775;
    static constexpr std::int32_t kStatusID = 5776;

    GXTopController(GUIQuickTime* owner, double height, double width, std::int32_t margin);

    // The four text fields, 90 x 15 pixels each; the main page window's
    // drawing context must exist.
    void CreateControls() override;
    // The status field across the strip inside the margin; the others from
    // the right margin leftwards, a margin apart, the read-out as wide as its
    // text last drawn needs where the strip has room (a picture's clock and
    // frame counter take none).
    void PositionControls() override;
    void ControlEvent(GXControl* control, const GXMouseEvent& event) override;
    // The owner's area "PictureTopControl".
    void GetBounds(GRealRect& bounds) override;
    void UpdateControls() override;
    void XDraw(GXDrawingContext* context) override;
    std::int32_t GetTooltipBaseIndex() override;

    bool IsStatusMode() const { return mStatusMode; }
    void SetStatusMode(bool statusMode);

private:
    // Only the fields the strip shows have tooltips: the status field spans
    // the strip but shows only in status mode, and the clock and the frame
    // counter mean nothing on a picture.
    void EnableTooltips();

    bool mStatusMode = false;
    // The width the read-out's whole text took when last drawn, logical.
    double mReadOutWidth = 0.0;
};
