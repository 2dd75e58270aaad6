// The movie bar under a movie, in its owner's area "PictureMovieControl": a
// position slider across its top and a row of picture buttons below it
// (play, stop, rewind, a frame back, a frame forward; aligned right, the
// synchronisation button and, for a movie with a picture, the video-analysis
// toggle). The buttons and the slider act on the movie's player.
#pragma once

#include "GXController.h"

class GXMovieController : public GXController
{
public:
    static constexpr std::int32_t kPlayID = 5750;
    static constexpr std::int32_t kStopID = 5751;
    static constexpr std::int32_t kRewindID = 5752;
    static constexpr std::int32_t kStepBackID = 5753;
    static constexpr std::int32_t kStepForwardID = 5754;
    // Not shown: the controls after it are aligned right.
    static constexpr std::int32_t kRightGroupID = 5755;
    static constexpr std::int32_t kSyncID = 5757;
    static constexpr std::int32_t kAnalysisID = 5758;
    static constexpr std::int32_t kSliderID = 5759;

    // Margin in device pixels; makes the controls.
    GXMovieController(GUIQuickTime* owner, double height, double width, std::int32_t margin);

    // The controls in their order, each at its size at the origin; the
    // current page must exist.
    void CreateControls() override;
    // The slider across the top of the bar, the buttons a margin apart
    // below it from the left, the right group against the right end.
    void PositionControls() override;
    // The control's action on the movie's player; nothing without one.
    void ControlEvent(GXControl* control, const GXMouseEvent& event) override;
    // The owner's area "PictureMovieControl".
    void GetBounds(GRealRect& bounds) override;
    // Every button up; the video-analysis toggle down while the owner shows
    // its analysis column.
    void UpdateControls() override;
    std::int32_t GetTooltipBaseIndex() override;

    // The widths of the right group's controls, each with its gap.
    double GetRightGroupWidth() const;
    // Stops the movie and shows the synchronisation window with the movie's
    // record, unless that window is shown already.
    void OpenSyncWindow();

private:
    // The margin in page units.
    double Gap() const;
};
