/*
 * Builds a column of tool buttons for a motion or gel analysis, keeps their looks in step with the
 * analysis and turns clicks into changes of it. The constructor picks one of two button sets;
 * PositionControls then stacks the controls in the order of that set. The state lives in the
 * owner's videoAnalysis, not here: UpdateControls reads it to set the button states, and
 * ControlEvent refreshes them first, then changes the mode or a show flag and redraws the owner.
 * The series and lane buttons lead to ShowPointSeriesMenu, whose answer comes from the popup or
 * from the function a test has set.
 */
#include "GXVAController.h"

#include "GApplicationBrain.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIQuickTime.h"
#include "GUtils.h"
#include "GVideoAnalysis.h"
#include "GXButtonControl.h"
#include "GXDrawingContext.h"
#include "GXMouseEvent.h"

#include <array>

namespace
{
// The side of a button, device pixels.
constexpr double kButtonPixels = 22.0;

// The strings of the table from the first key up to (not including) the
// last.
std::vector<std::wstring> StringRun(const wchar_t* firstKey, const wchar_t* lastKey)
{
    std::vector<std::wstring> names;
    // The two keys only mark a range of indexes, so the strings between them must stay in the
    // order of the buttons that take them. A last key at or before the first gives an empty list.
    const unsigned first = GTextUtils::GetStringIndexByKey(firstKey);
    const unsigned last = GTextUtils::GetStringIndexByKey(lastKey);
    for (unsigned index = first; index < last; ++index)
        names.push_back(GTextUtils::GetStringByIndex(index));
    return names;
}
} // namespace

// Empty until a test sets it; while it is empty the real popup is shown.
GXVAController::MenuAnswer GXVAController::sMenuAnswer;

GXVAController::GXVAController(GUIQuickTime* owner, double height, double width, std::int32_t margin,
                               bool isGel)
    : GXController(owner, height, width, margin), mIsGel(isGel)
{
    // The call is qualified because virtual dispatch does not reach a derived class from a
    // constructor. It relies on mIsGel, which the initialiser list has already set.
    GXVAController::CreateControls();
}

void GXVAController::SetMenuAnswerForTesting(MenuAnswer answer)
{
    sMenuAnswer = std::move(answer);
}

// UpdateControls also uses the answer to tell tool buttons from the rest: the show buttons, the
// series button and the spacer give kVAModeNone and are handled by their IDs.
int GXVAController::ModeOfButton(std::int32_t id)
{
    switch (id)
    {
    case kSelectID:
        return kVAModeSelectPoint;
    case kAddPointID:
        return kVAModeAddPoint;
    case kSetOriginID:
        return kVAModeSetOrigin;
    case kSetScaleID:
        return kVAModeSetScale;
    case kPhotoDistanceID:
        return kVAModePhotoDistance;
    case kStandardID:
        return kVAModeStandard;
    case kLaneID:
        return kVAModeAddLane;
    default:
        return kVAModeNone;
    }
}

void GXVAController::CreateControls()
{
    if (mIsGel)
        CreateGelControls();
    else
        CreateMotionControls();
}

void GXVAController::CreateMotionControls()
{
    static constexpr std::array<std::int32_t, 10> ids = {
        kSelectID,     kAddPointID, kSetOriginID,  kSetScaleID, kPhotoDistanceID,
        kSeriesMenuID, kSpacerID,   kShowTrailsID, kShowAxisID, kShowScaleID};
    // Runs parallel to the IDs and goes to SetToggle. The still set can share it: its first seven
    // buttons are the same, and the two after them are false in both sets.
    static constexpr std::array<bool, 10> radio = {true, true,  true,  true,  true,
                                                   true, false, false, false, false};
    std::vector<std::wstring> names = StringRun(L"ZUZI_SELECT_BITMAP", L"ZUZI_VASTANDARD_LASTBITMAP");
    // Guarantees a name per button: a short run from the string table is padded with empty names,
    // a long one is cut. Without it the writes to names[7] and names[8] below could fall outside
    // the vector.
    names.resize(ids.size());
    if (mOwner && mOwner->IsStillPicture())
    {
        // A picture has no trails: its axis and scale buttons move up one.
        const std::array<std::int32_t, 9> still = {kSelectID,   kAddPointID,      kSetOriginID,
                                                   kSetScaleID, kPhotoDistanceID, kSeriesMenuID,
                                                   kSpacerID,   kShowAxisID,      kShowScaleID};
        // Slot 7 held the name of the trails button, which the still set leaves out. Both
        // remaining names are therefore looked up by key instead of by their place in the run.
        names[7] = GTextUtils::GetStringByKey(L"ZUZI_SHOWAXISU_BITMAP");
        names[8] = GTextUtils::GetStringByKey(L"ZUZI_SHOWSCALE_BITMAP");
        CreateSpecificControlSet(still.size(), still.data(), names, radio.data());
        return;
    }
    CreateSpecificControlSet(ids.size(), ids.data(), names, radio.data());
}

void GXVAController::CreateGelControls()
{
    // The order is that of the gel strings in the table and also the order on screen, so an ID
    // moved here needs its string and its radio flag moved with it.
    static constexpr std::array<std::int32_t, 9> ids = {kSetOriginID, kSetScaleID, kStandardID,
                                                        kLaneID,      kSelectID,   kPhotoDistanceID,
                                                        kSpacerID,    kShowAxisID, kShowScaleID};
    static constexpr std::array<bool, 9> radio = {true, true, true, true, true, true, false, false, false};
    std::vector<std::wstring> names = StringRun(L"ZUZI_GEL_SETORIGIN_BITMAP", L"ZUZI_GEL_LASTBITMAP");
    names.resize(ids.size());
    CreateSpecificControlSet(ids.size(), ids.data(), names, radio.data());
}

void GXVAController::CreateSpecificControlSet(std::size_t count, const std::int32_t* ids,
                                              const std::vector<std::wstring>& names, const bool* radio)
{
    // The size in page units below depends on the current page. Without a page the set stays
    // empty, and the loops over mControls then have nothing to do.
    GPage* page = GetCurrentPage(false);
    if (!GUtils::Assert(page != nullptr, __FILE__, "GXVAController::CreateSpecificControlSet", __LINE__))
        return;
    const double side = GXControl::PixelsToLogical(kButtonPixels);
    const GRealRect size(0.0, 0.0, side, side);
    // All three lists are read by the same index. IDs and flags must hold at least count entries,
    // while a missing name becomes an empty one.
    for (std::size_t i = 0; i < count; ++i)
    {
        auto* button = new GXButtonControl(i < names.size() ? names[i] : std::wstring(), ids[i]);
        button->SetBounds(size);
        button->SetPreferredSize(size);
        button->SetToggle(radio[i]);
        AddControl(button);
    }
}

void GXVAController::PositionControls()
{
    GRealRect area;
    GetBounds(area);
    const double gap = GXControl::PixelsToLogical(mMargin);
    // The left edge of the column: with a right edge of 500, a bar width of 30 and a gap of 4 the
    // buttons start at 474.
    const double x = area.right - mWidth + gap;
    double y = area.top + (mOwner ? mOwner->GetFrameMargin() : 0.0);
    // The empty slot of a gel analysis is as high as the first button, so an empty set has to be
    // ruled out before front() is called.
    if (mIsGel && !mControls.empty())
        y += mControls.front()->GetPreferredSize().Height();
    for (GXControl* control : mControls)
    {
        const GRealRect& size = control->GetPreferredSize();
        control->SetBounds(GRealRect(x, y, x + size.Width(), y + size.Height()));
        // The buttons are made square, so their width serves as the vertical step. With a side of
        // 22 and a gap of 4 the tops lie at 0, 26 and 52 from the start.
        y += size.Width() + gap;
    }
}

void GXVAController::GetBounds(GRealRect& bounds)
{
    bounds = mOwner ? mOwner->GetElementAreaRect(L"PictureVAControl") : GRealRect();
}

void GXVAController::UpdateControls()
{
    if (!mOwner)
        return;
    const GVideoAnalysis& va = mOwner->videoAnalysis;
    for (GXControl* control : mControls)
    {
        auto* button = dynamic_cast<GXButtonControl*>(control);
        if (!button)
            continue;
        // Each button starts from up, so a tool or show flag that has gone off since the last call
        // needs no case of its own.
        button->SetState(0);
        const std::int32_t id = button->GetControlID();
        if (const int mode = ModeOfButton(id); mode != kVAModeNone)
        {
            // The current mode is tested before CanSetVAMode, so the active tool stays pressed
            // even when the analysis would not let it be chosen now.
            if (va.data.mode == mode)
                button->SetState(1);
            else if (!va.CanSetVAMode(mode))
                button->SetState(2);
        }
        else if ((id == kShowTrailsID && va.data.showTrails) || (id == kShowAxisID && va.data.showAxis) ||
                 (id == kShowScaleID && va.data.showScale))
            button->SetState(1);
    }
}

void GXVAController::ControlEvent(GXControl* control, const GXMouseEvent& event)
{
    if (!mOwner || !control)
        return;
    GVideoAnalysis& va = mOwner->videoAnalysis;
    SVideoAnalysisData& data = va.data;
    // The states as the buttons would be drawn now.
    UpdateControls();
    auto* button = dynamic_cast<GXButtonControl*>(control);
    // A control that is not a GXButtonControl never counts as disabled.
    const bool disabled = button && button->IsDisabled();
    const std::int32_t id = control->GetControlID();
    switch (id)
    {
    case kSelectID:
    case kAddPointID:
    case kSetOriginID:
    case kSetScaleID:
    case kPhotoDistanceID:
    case kStandardID:
        // The other toggles are released only once the analysis has accepted the mode; a refused
        // one leaves the buttons as they were.
        if (!disabled && va.SetVAMode(ModeOfButton(id)))
            ReleaseToggleButtons();
        break;
    case kSeriesMenuID:
        ShowPointSeriesMenu(event);
        break;
    case kShowTrailsID:
        // Guards the flag by the kind of owner as well, since the still set has no trails button.
        if (!mOwner->IsStillPicture())
            data.showTrails = !data.showTrails;
        break;
    case kShowAxisID:
        if (data.showAxis)
        {
            data.showAxis = false;
            // The origin tool works on the axes, so hiding them also ends that tool. Other tools
            // stay active.
            if (data.mode == kVAModeSetOrigin)
                va.SetVAMode(kVAModeNone);
        }
        else
            data.showAxis = true;
        break;
    case kShowScaleID:
        if (data.showScale)
        {
            data.showScale = false;
            // The same rule for the scale line: its tool does not outlive its display.
            if (data.mode == kVAModeSetScale)
                va.SetVAMode(kVAModeNone);
        }
        else
            data.showScale = true;
        break;
    case kLaneID:
        // The mode comes first and the menu follows only if it was accepted, so a lane is not
        // offered in a step that does not allow one.
        if (!disabled && va.SetVAMode(kVAModeAddLane))
            ShowPointSeriesMenu(event);
        break;
    default:
        break;
    }
    mOwner->InvalidateAndRedraw();
}

std::int32_t GXVAController::GetTooltipBaseIndex()
{
    const wchar_t* key = L"ZUZI_MOVIE_START_TOOLTIP";
    // The gel test comes first, so a gel analysis of a still picture gets the gel tooltips.
    if (mIsGel)
        key = L"ZUZI_MOVIE_GEL_START_TOOLTIP";
    else if (mOwner && mOwner->IsStillPicture())
        key = L"ZUZI_PICTURE_START_TOOLTIP";
    // The key marks the start of a group; the base index is that of the string after it.
    return static_cast<std::int32_t>(GTextUtils::GetStringIndexByKey(key)) + 1;
}

void GXVAController::ShowPointSeriesMenu(const GXMouseEvent& event)
{
    if (!mOwner)
        return;
    GVideoAnalysis& va = mOwner->videoAnalysis;
    std::vector<std::wstring> names;
    va.GetPointSeriesMenuNames(names);
    std::vector<std::wstring> items;
    // The add item takes index 0, which shifts the listed series or lanes to 1 and up.
    items.push_back(
        GTextUtils::GetStringByKey(mIsGel ? L"ZUZI_MENU_ADD_LANE" : L"ZUZI_MENU_ADD_POINT_SERIES"));
    items.insert(items.end(), names.begin(), names.end());

    // Only one media object's menu is open at a time.
    GMessenger::SendMessage(Msg::kPointSeriesMenuClosed, nullptr);
    va.seriesMenuOpen = true;

    // Item k stands for series k - 1 of a motion analysis and for series k
    // (lane k; the standard, series 0, is not listed) of a gel analysis.
    const int current = va.data.currentSeries;
    // Examples: with three motion series, current series 0 checks item 1 and series 2 checks item
    // 3. With two gel lanes, lane 2 checks item 2, and the standard checks nothing. A series
    // outside the list also leaves -1.
    int checked = -1;
    if (!mIsGel && current >= 0 && current < static_cast<int>(names.size()))
        checked = current + 1;
    else if (mIsGel && current >= 1 && current <= static_cast<int>(names.size()))
        checked = current;

    const int command =
        sMenuAnswer ? sMenuAnswer(items, checked) : OSTrackPointSeriesMenu(items, checked, event);
    // Commands count from 1, so 0 means that nothing was chosen. Command 1 passes on item 0, the
    // add item, and command 3 passes on item 2, the second name in the list.
    if (command - 1 >= 0)
        va.SelectPointSeriesFromMenu(command - 1);
    mOwner->InvalidateAndRedraw();
}
