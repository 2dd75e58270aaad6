// The video-analysis control set: the column of tool buttons at the right of
// a movie or picture, in its owner's area "PictureVAControl". The mode
// buttons choose the analysis tool, the show buttons turn the trails, axes
// and scale on and off, and the series button (or the lane button of a gel
// analysis) opens the menu that adds and chooses point series or lanes.
#pragma once

#include "GXController.h"

#include <functional>
#include <string>
#include <vector>

class GXMouseEvent;

class GXVAController : public GXController
{
public:
    static constexpr std::int32_t kSelectID = 5761;
    static constexpr std::int32_t kAddPointID = 5762;
    static constexpr std::int32_t kSetOriginID = 5763;
    static constexpr std::int32_t kSetScaleID = 5764;
    static constexpr std::int32_t kPhotoDistanceID = 5765;
    // A spacer without an action.
    static constexpr std::int32_t kSpacerID = 5766;
    static constexpr std::int32_t kSeriesMenuID = 5767;
    static constexpr std::int32_t kShowTrailsID = 5768;
    static constexpr std::int32_t kShowAxisID = 5769;
    static constexpr std::int32_t kShowScaleID = 5770;
    static constexpr std::int32_t kStandardID = 5771;
    static constexpr std::int32_t kLaneID = 5772;

    // isGel: the buttons of a gel analysis. Height and width logical, margin
    // in device pixels; makes the buttons (the current page must exist).
    GXVAController(GUIQuickTime* owner, double height, double width, std::int32_t margin, bool isGel);

    void CreateControls() override;
    // One column against the right edge of the area, a margin apart; a gel
    // analysis leaves the top slot empty.
    void PositionControls() override;
    void ControlEvent(GXControl* control, const GXMouseEvent& event) override;
    // The owner's area "PictureVAControl".
    void GetBounds(GRealRect& bounds) override;
    // The buttons follow the analysis: the current tool pressed, the tools
    // its step does not allow disabled, the show buttons pressed while on.
    void UpdateControls() override;
    std::int32_t GetTooltipBaseIndex() override;

    // The add item and the series (or lanes) of the owner's analysis; the
    // chosen item is passed to GVideoAnalysis::SelectPointSeriesFromMenu.
    void ShowPointSeriesMenu(const GXMouseEvent& event);

    bool IsGel() const { return mIsGel; }
    // The tool mode a button selects, 0 for none.
    static int ModeOfButton(std::int32_t id);

    // Tests answer the menu here instead of a user: given the items and
    // the checked one (-1 for none), the chosen command (0 for none).
    using MenuAnswer = std::function<int(const std::vector<std::wstring>& items, int checked)>;
    static void SetMenuAnswerForTesting(MenuAnswer answer);

private:
    void CreateMotionControls();
    void CreateGelControls();
    void CreateSpecificControlSet(std::size_t count, const std::int32_t* ids,
                                  const std::vector<std::wstring>& names, const bool* radio);
    // The popup at the event's screen position over the current page's
    // window; the chosen command, 0 for none.
    int OSTrackPointSeriesMenu(const std::vector<std::wstring>& items, int checked,
                               const GXMouseEvent& event);

    bool mIsGel;
    static MenuAnswer sMenuAnswer;
};
