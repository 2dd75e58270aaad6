// The movie bar on generated movies: its controls, their places, and what
// each does to the movie's player.
#include "MovieFixture.h"

#include "CPainterDC.h"
#include "GApplicationBrain.h"
#include "GMainWindow.h"
#include "GPage.h"
#include "GQZTThread.h"
#include "GTextUtils.h"
#include "GUIMoviePlayer.h"
#include "GUtils.h"
#include "GVideoSyncWindow.h"
#include "GXButtonControl.h"
#include "GXMouseEvent.h"
#include "GXMovieController.h"
#include "GXSliderControl.h"
#include "GXTopController.h"
#include "GXVAController.h"
#include "SMoviePlayback.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Fixture with one generated movie on the page, 320 by 240, and its movie bar. The tests reach the
// controls by ID, either straight through Press or with mouse events sent to the movie, and then
// look at the movie, its playback state, the messages the application received or the drawn image.
// The positions asserted depend on the page scale fixed in SetUp and are up to date only after
// PositionControls has run.
class MovieBar : public MovieFixture
{
protected:
    // The assertions here end the set-up, and the framework then skips the test body, so no test
    // runs with a null movie or bar.
    void SetUp() override
    {
        // The page at 72 pixels per inch, as the screen shows it.
        mPage->GetDrawingContext().SetTransformation(GRealRect(0.0, 0.0, 10.0, 7.5),
                                                     GRealRect(0.0, 0.0, 720.0, 540.0));
        MovieSpec spec;
        spec.width = 320;
        spec.height = 240;
        spec.container = "mp4";
        mMovie = Insert(Movie("bar.mp4", spec));
        ASSERT_NE(nullptr, mMovie);
        ASSERT_NE(nullptr, mMovie->movieController);
        mBar = mMovie->movieController;
    }

    // Gives the IDs in the order the bar holds its controls, which the tests compare as well as
    // the set of IDs.
    static std::vector<int> IDs(const GXController& bar)
    {
        std::vector<int> ids;
        for (const GXControl* control : bar.GetControls())
            ids.push_back(control->GetControlID());
        return ids;
    }
    // Turns screen pixels into page units at the current scale. At 72 pixels per inch, 16 pixels
    // are 16 / 72 of an inch.
    double Pixels(double n) { return mPage->GetDrawingContext().DeviceToLogicalDistance(n); }
    // Calls the bar's handler directly with an empty mouse event, so neither hit testing nor the
    // control's place matters.
    void Press(int id) { mBar->ControlEvent(mBar->GetControl(id), GXMouseEvent()); }
    // The playback state is shared with the player, so it is read under the same mutex, copied,
    // and the lock given back before the copy is returned.
    std::int32_t State()
    {
        GQZTThread::OSLockMutex(mMovie->playback->mutex);
        const std::int32_t state = mMovie->playback->playState;
        GQZTThread::OSReleaseMutex(mMovie->playback->mutex);
        return state;
    }

    // Neither pointer is owned by the fixture. The bar belongs to the movie and must not be used
    // once the movie is gone.
    GUIQuickTimeMovie* mMovie = nullptr;
    GXMovieController* mBar = nullptr;
};

TEST_F(MovieBar, TheControlsStandInOrderAtTheirSizesWithTheRightGroupAgainstTheRightEnd)
{
    EXPECT_EQ((std::vector<int>{5750, 5751, 5752, 5753, 5754, 5755, 5757, 5758, 5759}), IDs(*mBar));
    const double side = Pixels(16);
    const double wide = Pixels(37);
    const double gap = GXControl::PixelsToLogical(6);
    // The controls have no useful bounds until this has run, so it comes before the first
    // GetBounds.
    mBar->PositionControls();
    GRealRect bar;
    mBar->GetBounds(bar);
    EXPECT_EQ(mMovie->GetElementAreaRect(L"PictureMovieControl"), bar);

    const GRealRect slider = mBar->GetControl(5759)->GetBounds();
    // The slider takes the whole width in a row of its own, and the buttons stand in the row
    // below, starting at its bottom edge.
    EXPECT_EQ(GRealRect(bar.left, bar.top, bar.right, bar.top + side), slider);
    // Each button starts one width and one gap after the last, so the third begins at bar.left +
    // gap + 2 * (side + gap).
    double x = bar.left + gap;
    for (int id : {5750, 5751, 5752, 5753, 5754})
    {
        EXPECT_EQ(GRealRect(x, slider.bottom, x + side, slider.bottom + side), mBar->GetControl(id)->GetBounds())
            << id;
        x += side + gap;
    }
    // Each of the two wide buttons counts with the gap to its right. Placed back from the right
    // end by this width, the second button stops one gap short of the edge.
    EXPECT_DOUBLE_EQ(2 * (wide + gap), mBar->GetRightGroupWidth());
    x = bar.right - 2 * (wide + gap);
    for (int id : {5757, 5758})
    {
        EXPECT_EQ(GRealRect(x, slider.bottom, x + wide, slider.bottom + side), mBar->GetControl(id)->GetBounds())
            << id;
        x += wide + gap;
    }
    // The marker keeps its place at the origin, outside the bar.
    EXPECT_EQ(GRealRect(0.0, 0.0, side, side), mBar->GetControl(5755)->GetBounds());
    EXPECT_FALSE(mBar->GetControl(5755)->IsTooltipEnabled());

    // Pictures and tool tips from the string tables, in the controls' order.
    EXPECT_EQ(GTextUtils::GetStringIndexByKey(L"ZUZI_MOVIE_PLAY"),
              static_cast<unsigned>(mBar->GetTooltipBaseIndex()));
    // The point lies 0.001 inside the control's corner, so it hits this control and not its
    // neighbour or the edge.
    EXPECT_EQ(L"One frame forward",
              mBar->GetTooltipText(GRealPoint(mBar->GetControl(5754)->GetBounds().left + 0.001,
                                              mBar->GetControl(5754)->GetBounds().top + 0.001)));
    // Last index minus first plus one: nine pictures in an unbroken run, as many as the bar has
    // controls.
    EXPECT_EQ(9u, GTextUtils::GetStringIndexByKey(L"ZUZI_MOVIE_LAST_BITMAP") -
                      GTextUtils::GetStringIndexByKey(L"ZUZI_MOVIE_PLAY_BITMAP") + 1);
}

TEST_F(MovieBar, AMovieWithoutPictureHasNoAnalysisToggleAndItsSliderIsSeventh)
{
    ASSERT_TRUE(MovieFixtures::WriteSoundOnly(mFolder.Narrow("sound.wav"), 1.0));
    GUIQuickTimeMovie* sound = Insert(mFolder.Wide("sound.wav"));
    ASSERT_NE(nullptr, sound);
    ASSERT_NE(nullptr, sound->movieController);
    // ID 5758 is missing here. The slider keeps its ID 5759 but moves up one place, so code must
    // find it by ID and not by a fixed position.
    EXPECT_EQ((std::vector<int>{5750, 5751, 5752, 5753, 5754, 5755, 5757, 5759}), IDs(*sound->movieController));
    EXPECT_EQ(7u, sound->movieController->GetControls().size() - 1);
}

TEST_F(MovieBar, TheButtonsAndTheSliderDriveThePlayer)
{
    auto& brain = static_cast<DocumentBrain&>(*GetAppBrain());
    Press(5754);
    // One frame of this movie is 512 time units. Two steps forward and one back below also end on
    // 512.
    EXPECT_EQ(512.0, mMovie->GetCurrentTimeValue());
    Press(5754);
    Press(5753);
    EXPECT_EQ(512.0, mMovie->GetCurrentTimeValue());
    Press(5752);
    EXPECT_EQ(0.0, mMovie->GetCurrentTimeValue());

    mBar->GetSlider()->SetValue(99.9);
    Press(5759);
    // 99 % of the 29 frames' span lies in frame 28, whose start it lands on.
    EXPECT_EQ(28 * 512.0, mMovie->GetCurrentTimeValue());

    // The presses above may have sent messages too. Clearing the list leaves just those of playing
    // and stopping.
    brain.mMessages.clear();
    mMovie->SetCurrentTimeValue(mMovie->GetDurationTimeValue());
    Press(5750);
    EXPECT_EQ(kMoviePlayStart, State());
    // From the end the movie plays from the beginning again.
    EXPECT_EQ(0.0, mMovie->GetCurrentTimeValue());
    // Received picks the given numbers out of the messages in the order they came, so 180 belongs
    // to the start and 178, added below, to the stop.
    EXPECT_EQ(std::vector<int>{180}, brain.Received({178, 180}));
    Press(5751);
    EXPECT_EQ(kMoviePlayStopped, State());
    EXPECT_EQ((std::vector<int>{180, 178}), brain.Received({178, 180}));
}

TEST_F(MovieBar, TheAnalysisToggleShowsAndHidesTheColumnAndIsDownWhileItIsShown)
{
    // The cast is needed to ask for the pressed state, and it also fails the test if the toggle is
    // ever made another kind of control.
    auto* toggle = dynamic_cast<GXButtonControl*>(mBar->GetControl(5758));
    ASSERT_NE(nullptr, toggle);
    ASSERT_FALSE(mMovie->HasVAControls());
    Press(5758);
    EXPECT_TRUE(mMovie->HasVAControls());
    EXPECT_TRUE(toggle->IsPressed());
    // Updating sets the button from whether the column is shown. Doing it after each press shows
    // that the two agree and that an update does not flip the button back.
    mBar->UpdateControls();
    EXPECT_TRUE(toggle->IsPressed());
    Press(5758);
    EXPECT_FALSE(mMovie->HasVAControls());
    mBar->UpdateControls();
    EXPECT_FALSE(toggle->IsPressed());
}

// The analysis toggle has a picture and no label: the help on video analysis
// names it by the tooltip it shows, and by its place in the bar.
TEST_F(MovieBar, TheHelpOnVideoAnalysisNamesTheAnalysisToggleAsItsTooltipDoes)
{
    mBar->PositionControls();
    const GRealRect toggle = mBar->GetControl(GXMovieController::kAnalysisID)->GetBounds();
    const std::wstring tooltip = mBar->GetTooltipText(GRealPoint(toggle.left + 0.001, toggle.top + 0.001));
    ASSERT_FALSE(tooltip.empty());
    GRealRect bar;
    mBar->GetBounds(bar);
    // The toggle's right edge lies less than two of its widths from the bar's end, which is what
    // lets the help speak of the right end.
    EXPECT_GT(toggle.right, bar.right - 2 * toggle.Width()) << "the last control of the bar";
    std::wstring folder;
    ASSERT_TRUE(GTextUtils::FindStringByKey(L"ZUZI_HELP_FOLDER_NAME", &folder));
    // The help folder lies beside the folder tree of the support files, and its name comes from
    // the string table, so the page read is the one for the current language.
    const std::filesystem::path page = std::filesystem::path(GUtils::OSGetSupportFolder()).parent_path().parent_path() /
                                       folder / "VideoAnalysis.html";
    std::ifstream file(page);
    ASSERT_TRUE(file) << page;
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The tooltip must stand in the page within double quotes, letter for letter. Changing either
    // text alone makes this fail.
    EXPECT_NE(std::string::npos, text.find("\"" + GTextUtils::ConvertWideToNarrow(tooltip) + "\""));
    EXPECT_NE(std::string::npos, text.find("right end of the movie bar"));
}

// The element draws nothing of itself in the ring of its handles: every
// control of the movie bar, the top strip and the analysis column lies
// inside the part that is drawn, whole (the bar's button row was cut at the
// bottom, the strip's texts at the top).
TEST_F(MovieBar, EveryControlOfTheStripsLiesWhollyWhereTheObjectIsDrawn)
{
    // The analysis column is not there by default, and without it the third entry of the table
    // below would be null.
    mMovie->ShowVAControls();
    for (const double scale : {1.0, 0.7, 1.6})
    {
        SCOPED_TRACE(scale);
        // The page shown smaller or larger by the window.
        mPage->GetDrawingContext().SetTransformation(GRealRect(0.0, 0.0, 10.0, 7.5),
                                                     GRealRect(0.0, 0.0, 720.0 * scale, 540.0 * scale));
        // The areas depend on the page scale, so they are worked out again for each one, before
        // any rectangle is read and before the controls are placed in them.
        mMovie->ResizeElementAreas(&mPage->GetDrawingContext());
        const GRealRect drawn = mMovie->GetBackgroundAreaRect();
        ASSERT_GT(drawn.Width(), 0.0);
        const std::pair<GXController*, const wchar_t*> sets[] = {{mMovie->movieController, L"PictureMovieControl"},
                                                                 {mMovie->topController, L"PictureTopControl"},
                                                                 {mMovie->vaController, L"PictureVAControl"}};
        for (const auto& [set, area] : sets)
        {
            ASSERT_NE(nullptr, set) << std::string(area, area + std::wcslen(area));
            set->PositionControls();
            const GRealRect strip = mMovie->GetElementAreaRect(area);
            // The check has two steps: the strip lies inside the drawn part and each control
            // inside its strip, so a failure tells which of the two is off.
            EXPECT_TRUE(strip.IsInside(drawn)) << std::string(area, area + std::wcslen(area));
            for (const GXControl* control : set->GetControls())
            {
                if (control->GetControlID() == GXMovieController::kRightGroupID)
                    continue;
                EXPECT_TRUE(control->GetBounds().IsInside(strip)) << control->GetControlID();
            }
        }
    }
}

TEST_F(MovieBar, WithoutAPlayerTheControlsDoNothing)
{
    // The file does not exist, so the object has no player and no bar of its own. The bar is
    // therefore made by hand and given this object.
    GUIQuickTimeMovie* unloaded = Named(mFolder.Wide("missing.mp4"));
    GXMovieController bar(unloaded, 1.0, 2.0, 6);
    // Each control's handler has to cope with the missing player. The analysis toggle must not
    // open its column either.
    for (int id : {5750, 5751, 5752, 5753, 5754, 5757, 5758, 5759})
        bar.ControlEvent(bar.GetControl(id), GXMouseEvent());
    EXPECT_EQ(0.0, unloaded->GetCurrentTimeValue());
    EXPECT_FALSE(unloaded->HasVAControls());
}

TEST_F(MovieBar, TheSyncButtonStopsTheMovieAndHandsTheHiddenWindowTheMoviesRecord)
{
    GVideoSyncWindow* window = GetAppBrain()->GetVideoSyncWindow();
    ASSERT_NE(nullptr, window);
    ASSERT_FALSE(window->OSIsVisible());
    // 2560 is the start of the sixth frame, 5 * 512, so the time handed over is not simply that of
    // a movie at its beginning.
    mMovie->SetCurrentTimeValue(2560.0);
    // The movie has to be running, or the stopped state found after the press would prove nothing.
    mMovie->player->Play(0, false);
    Press(5757);
    EXPECT_EQ(kMoviePlayStopped, State());
    const SVideoSync& record = window->GetSyncData();
    EXPECT_EQ(mMovie, record.movie);
    // Ends the test on an empty list, because front() on the next line needs an element.
    ASSERT_FALSE(record.dataSetNames.empty());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_NONE"), record.dataSetNames.front());
    // Compared with the movie's own time and not with 2560, since the movie may have moved on
    // between Play and the press.
    EXPECT_DOUBLE_EQ(mMovie->GetCurrentTime(), record.movieTime);
}

TEST_F(MovieBar, TheSliderFollowsTheMovieEachTimeTheBarIsDrawn)
{
    // The time is changed again just before drawing. The slider has to take the new half, not this
    // quarter, when the movie is drawn.
    mMovie->SetCurrentTimeValue(mMovie->GetDurationTimeValue() / 4);
    QImage image(720, 540, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CPainterDC device(&painter);
    GXDrawingContext& context = mPage->GetDrawingContext();
    // The context only borrows the device, which lives on this test's stack. It is taken out again
    // after drawing, before the device and the painter go away.
    context.mDeviceContext = &device;
    mMovie->SetCurrentTimeValue(mMovie->GetDurationTimeValue() / 2);
    mMovie->XDrawSelf(&context);
    context.mDeviceContext = nullptr;
    painter.end();
    EXPECT_DOUBLE_EQ(50.0, mBar->GetSlider()->GetValue());
    // For a person to look at: the movie with its strips.
    image.save("movie-bar.png");
}
} // namespace

namespace
{
TEST_F(MovieBar, PressesAndDragsInTheBarAreaReachItsControlsAndItsToolTipsShow)
{
    // The areas first and then the controls inside them, so that the points worked out from the
    // controls' bounds match what the movie uses to find what was hit.
    mMovie->ResizeElementAreas(&mPage->GetDrawingContext());
    mBar->PositionControls();
    // Builds a single press at the middle of a control. The area name is what tells the movie that
    // the press belongs to the bar.
    auto at = [this](int id)
    {
        const GRealRect bounds = mBar->GetControl(id)->GetBounds();
        GXMouseEvent event;
        event.position = GRealPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
        event.areaName = L"PictureMovieControl";
        event.buttonDown = true;
        event.clickCount = 1;
        return event;
    };
    mMovie->XMouseDown(at(5754));
    EXPECT_EQ(512.0, mMovie->GetCurrentTimeValue());
    // A double press on a button is a second press.
    GXMouseEvent twice = at(5754);
    // The movie stood at 512 after the first press. The double press must add one more frame and
    // reach 1024, since quick clicking would otherwise lose steps.
    twice.clickCount = 2;
    mMovie->HandleDoubleClick(twice);
    EXPECT_EQ(1024.0, mMovie->GetCurrentTimeValue());
    EXPECT_EQ(L"One frame forward", mMovie->GetToolTipText(at(5754)));

    // Dragging the slider's thumb moves the movie with it.
    const GRealRect track = mBar->GetSlider()->GetTrackRect();
    // The press lands just inside the left end of the track. The drag then starts from there and
    // ends at three quarters of the track's width.
    GXMouseEvent press = at(5759);
    press.position = GRealPoint(track.left + 1e-6, (track.top + track.bottom) / 2);
    mMovie->XMouseDown(press);
    GXMouseEvent drag = press;
    drag.clickCount = 0;
    drag.position.x = track.left + track.Width() * 0.75;
    EXPECT_EQ(9, mMovie->XMouseMoveWhileDown(drag, drag.position, press.position, true));
    // On the start of the frame shown there.
    const double reached = mMovie->GetCurrentTimeValue();
    EXPECT_EQ(0.0, std::fmod(reached, 512.0));
    // The slider works in steps of a percent, and the movie then goes back to the start of a
    // frame. The tolerance is the sum of both: one percent of the duration and one frame of 512.
    EXPECT_NEAR(0.75 * mMovie->GetDurationTimeValue(), reached, 0.01 * mMovie->GetDurationTimeValue() + 512.0);
}
} // namespace
