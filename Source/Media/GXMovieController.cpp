/*
 * Builds a movie's control bar, lays it out and turns control events into calls on the movie's
 * player. The order in which CreateControls adds the controls carries meaning: it picks each
 * button's picture name, and the kRightGroupID marker splits the buttons into a left group and a
 * group aligned to the right edge. PositionControls and GetRightGroupWidth both walk the list in
 * that order. ControlEvent acts only when the owner is a movie with a player, and the sync button
 * leads on to the window that matches movie and graph times.
 */
#include "GXMovieController.h"

#include "GApplicationBrain.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIMoviePlayer.h"
#include "GUIQuickTimeMovie.h"
#include "GUtils.h"
#include "GVideoSyncWindow.h"
#include "GXButtonControl.h"
#include "GXDrawingContext.h"
#include "GXSliderControl.h"
#include "SVideoSync.h"

#include <cmath>
#include <vector>

namespace
{
// Control sizes, device pixels.
constexpr double kButtonPixels = 16.0;
constexpr double kWideButtonPixels = 37.0;
} // namespace

GXMovieController::GXMovieController(GUIQuickTime* owner, double height, double width, std::int32_t margin)
    : GXController(owner, height, width, margin)
{
    GXMovieController::CreateControls();
}

void GXMovieController::CreateControls()
{
    GPage* page = GetCurrentPage(false);
    if (!GUtils::Assert(page != nullptr, __FILE__, "GXMovieController::CreateControls", __LINE__))
        return;
    const double side = GXControl::PixelsToLogical(kButtonPixels);
    const GRealRect normal(0.0, 0.0, side, side);
    const GRealRect wide(0.0, 0.0, GXControl::PixelsToLogical(kWideButtonPixels), side);

    // The buttons' picture names: a run of the string table.
    std::vector<std::wstring> names;
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_MOVIE_PLAY_BITMAP");
    const unsigned last = GTextUtils::GetStringIndexByKey(L"ZUZI_MOVIE_LAST_BITMAP");
    // The end key marks the end of the run and is not a name itself: indices 40 and 48 would give
    // the eight names 40 to 47.
    for (unsigned index = first; index < last; ++index)
        names.push_back(GTextUtils::GetStringByIndex(index));
    auto button = [&](std::int32_t id, const GRealRect& size)
    {
        // The number of controls made so far selects the name, so buttons must be created in the
        // order of the string table. The marker uses up a name as well: play takes names[0], the
        // marker names[5] and sync names[6]. A position beyond the run gets an empty name.
        const std::size_t position = mControls.size();
        auto* made = new GXButtonControl(position < names.size() ? names[position] : std::wstring(), id);
        made->SetBounds(size);
        made->SetPreferredSize(size);
        AddControl(made);
        return made;
    };
    for (std::int32_t id : {kPlayID, kStopID, kRewindID, kStepBackID, kStepForwardID})
        button(id, normal);
    // A marker, never placed in the bar.
    button(kRightGroupID, normal)->SetTooltipEnabled(false);
    button(kSyncID, wide);
    // Being the last button, it can be left out without shifting the names of the others.
    if (mOwner && mOwner->hasPicture)
        button(kAnalysisID, wide)->SetToggle(true);
    auto* slider = new GXSliderControl();
    // The width is zero because PositionControls stretches the slider over the whole bar; only the
    // height counts.
    const GRealRect size(0.0, 0.0, 0.0, side);
    slider->SetBounds(size);
    slider->SetPreferredSize(size);
    AddControl(slider);
}

double GXMovieController::Gap() const
{
    return GXControl::PixelsToLogical(mMargin);
}

// Adds up the controls behind the marker, each with one gap. With a margin of 4 pixels, two wide
// buttons take 2 * (37 + 4) = 82 pixels; the last gap keeps the group off the right edge.
double GXMovieController::GetRightGroupWidth() const
{
    double width = 0.0;
    bool inGroup = false;
    for (const GXControl* control : mControls)
    {
        if (control->GetControlID() == kRightGroupID)
        {
            inGroup = true;
            continue;
        }
        // The slider is added last and so follows the marker, but it has its own row and must not
        // widen the group.
        if (inGroup && control->GetControlID() != kSliderID)
            width += control->GetPreferredSize().Width() + Gap();
    }
    return width;
}

void GXMovieController::PositionControls()
{
    GRealRect bar;
    GetBounds(bar);
    const double gap = Gap();
    double x = bar.left + gap;
    // This height holds only without a slider; otherwise the button row starts at the slider's
    // lower edge.
    double y = bar.bottom - mHeight + gap;
    if (GXSliderControl* slider = GetSlider())
    {
        const double height = slider->GetPreferredSize().Height();
        slider->SetBounds(GRealRect(bar.left, bar.top, bar.right, bar.top + height));
        y = bar.top + height;
    }
    for (GXControl* control : mControls)
    {
        if (!GUtils::Assert(control != nullptr, __FILE__, "GXMovieController::PositionControls", __LINE__))
            continue;
        const std::int32_t id = control->GetControlID();
        if (id == kRightGroupID)
        {
            // Jumps to the start of the right group; later buttons continue from there. For a
            // right edge at 400, a group width of 82 and a gap of 4, the two wide buttons cover
            // 318 to 355 and 359 to 396.
            x = bar.right - GetRightGroupWidth();
            continue;
        }
        if (id == kSliderID)
            continue;
        const GRealRect& size = control->GetPreferredSize();
        control->SetBounds(GRealRect(x, y, x + size.Width(), y + size.Height()));
        x += size.Width() + gap;
    }
}

void GXMovieController::ControlEvent(GXControl* control, const GXMouseEvent& /*event*/)
{
    auto* movie = dynamic_cast<GUIQuickTimeMovie*>(mOwner);
    GUIMoviePlayer* player = movie ? movie->player : nullptr;
    if (!player || !control)
        return;
    const std::int32_t id = control->GetControlID();
    switch (id)
    {
    case kPlayID:
        player->Play(0, false);
        break;
    case kStopID:
        player->Stop();
        // The stop is also announced to the application, so it reaches more than this movie's
        // player.
        if (GApplicationBrain* brain = GetAppBrain())
            brain->Message(Msg::kStopReplay, nullptr);
        break;
    case kRewindID:
        player->Rewind();
        break;
    case kStepBackID:
        player->StepBackward();
        break;
    case kStepForwardID:
        player->StepForward();
        break;
    case kSyncID:
        OpenSyncWindow();
        break;
    case kAnalysisID:
        if (auto* toggle = dynamic_cast<GXButtonControl*>(control))
        {
            // The state before the click decides: a pressed button means the controls are showing,
            // so they are hidden. The button's state is set here together with the movie's, to
            // keep the two in step.
            if (toggle->IsPressed())
            {
                toggle->SetPressed(false);
                movie->HideVAControls();
            }
            else
            {
                toggle->SetPressed(true);
                movie->ShowVAControls();
            }
        }
        break;
    case kSliderID:
        // The fraction is cut off, not rounded: a slider value of 42.9 sets 42.
        if (auto* slider = dynamic_cast<GXSliderControl*>(control))
            player->SetCurrentTimePercent(static_cast<std::int32_t>(std::trunc(slider->GetValue())));
        break;
    default:
        break;
    }
    if (id != kAnalysisID)
        movie->InvalidateAndRedraw();
}

void GXMovieController::GetBounds(GRealRect& bounds)
{
    bounds = mOwner ? mOwner->GetElementAreaRect(L"PictureMovieControl") : GRealRect();
}

void GXMovieController::UpdateControls()
{
    // Releases every button except the analysis toggle, which is set from what the owner actually
    // shows; this also corrects it when those controls were changed by other means than the
    // button.
    for (GXControl* control : mControls)
        if (auto* button = dynamic_cast<GXButtonControl*>(control))
            button->SetPressed(button->GetControlID() == kAnalysisID && mOwner && mOwner->HasVAControls());
}

std::int32_t GXMovieController::GetTooltipBaseIndex()
{
    return static_cast<std::int32_t>(GTextUtils::GetStringIndexByKey(L"ZUZI_MOVIE_PLAY"));
}

void GXMovieController::OpenSyncWindow()
{
    if (!mOwner)
        return;
    GApplicationBrain* brain = GetAppBrain();
    GVideoSyncWindow* window = brain ? brain->GetVideoSyncWindow() : nullptr;
    auto* movie = dynamic_cast<GUIQuickTimeMovie*>(mOwner);
    // A window already showing is left alone, since SetSyncData would overwrite the user's
    // unfinished entries.
    if (!window || window->OSIsVisible() || !movie || !movie->player)
        return;
    // A movie left running would keep changing its time while the user tries to match it to the
    // graph.
    movie->player->Stop();
    SVideoSync record;
    movie->CreateSVideoSync(record);
    // The window copies the record, so the local one may end with this call; filling comes before
    // showing, so that no earlier record's values appear.
    window->SetSyncData(record);
    window->Show();
}
