// The movie bar under a movie: play, stop, frame steps and the position
// slider, in its owner's area "PictureMovieControl". Its controls come with
// the bar itself; until then it only holds its size.
#pragma once

#include "GXController.h"

class GXMovieController : public GXController
{
public:
    GXMovieController(GUIQuickTime* owner, double height, double width, std::int32_t margin);

    void CreateControls() override {}
    void PositionControls() override {}
    void ControlEvent(GXControl*, const GXMouseEvent&) override {}
    // The owner's area "PictureMovieControl".
    void GetBounds(GRealRect& bounds) override;
    void UpdateControls() override {}
    std::int32_t GetTooltipBaseIndex() override { return 0; }
};
