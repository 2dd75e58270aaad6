// The video-analysis control set: the column of tool buttons at the right of
// a movie or picture, in its owner's area "PictureVAControl". Its buttons and
// the point-series menu come with the control set itself; until then it only
// holds its size.
#pragma once

#include "GXController.h"

class GXVAController : public GXController
{
public:
    // isGel: the buttons of a gel analysis.
    GXVAController(GUIQuickTime* owner, double height, double width, std::int32_t margin, bool isGel);

    void CreateControls() override {}
    void PositionControls() override {}
    void ControlEvent(GXControl*, const GXMouseEvent&) override {}
    // The owner's area "PictureVAControl".
    void GetBounds(GRealRect& bounds) override;
    void UpdateControls() override {}
    std::int32_t GetTooltipBaseIndex() override { return 0; }

    bool IsGel() const { return mIsGel; }

private:
    bool mIsGel;
};
