// The video-analysis control set of movies and pictures: which buttons it
// shows, their pictures and places, their states as the analysis moves on,
// their clicks, and the point-series (or lane) menu.
#include "VAFixture.h"

#include "CPainterDC.h"
#include "GTextUtils.h"
#include "GVideoAnalysis.h"
#include "GXButtonControl.h"
#include "GXDrawingContext.h"
#include "GXVAController.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <vector>

namespace
{
// Expected strings are fetched by key, so the comparisons follow the string table whatever wording
// it holds.
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Adds two views of a control set to the shared fixture: the media rendered off screen, and the
// ids of its buttons in list order.
class VAController : public VAFixture
{
protected:
    // The media drawn as the page draws it, which places its buttons.
    QImage Draw(GUIQuickTime* media)
    {
        // The image has 72 pixels for each logical unit of the media's bounds, so a media 4 units
        // wide gives 288 pixels. The cast drops a fraction of a pixel.
        const GRealRect bounds = media->GetXBounds();
        QImage image(static_cast<int>(bounds.Width() * 72), static_cast<int>(bounds.Height() * 72),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CPainterDC device(&painter);
        GXDrawingContext context(true);
        // The media is mapped from the origin to the whole image, not from its place on the page.
        // The image's own size is the target, so the pixels lost by the cast above leave no
        // uncovered edge.
        context.SetTransformation(GRealRect(0.0, 0.0, bounds.Width(), bounds.Height()),
                                  GRealRect(0.0, 0.0, image.width(), image.height()));
        // The device is a local, so the context holds it for the two calls that need it and is
        // cleared again afterwards. The element areas are sized with the same context that then
        // draws them.
        context.mDeviceContext = &device;
        media->ResizeElementAreas(&context);
        media->XDrawSelf(&context);
        context.mDeviceContext = nullptr;
        // Painting ends before the return, so no painter is still active on the image while it is
        // handed to the caller.
        painter.end();
        return image;
    }

    // The ids keep the order of the control list, so comparing the result with an expected list
    // checks the order of the buttons as well as their presence.
    static std::vector<std::int32_t> IDs(const GUIQuickTime* media)
    {
        std::vector<std::int32_t> ids;
        for (const GXControl* control : media->vaController->GetControls())
            ids.push_back(control->GetControlID());
        return ids;
    }
};

// The index i in the control list ties everything together: it picks the expected id, the bitmap
// string i places after the first one, the tooltip i places after the first tooltip, and a top
// edge that moves down by a button and a gap for each step. A button inserted in the middle
// therefore shifts the expectations of those after it.
TEST_F(VAController, AMovieAPictureAndAGelEachGetTheirButtonsPicturesAndTooltipsInOneColumn)
{
    GUIQuickTimeMovie* movie = AnalysedMovie();
    GUIQuickTimePicture* picture = AnalysedPicture();
    GUIQuickTimePicture* gel = GelPicture();
    ASSERT_TRUE(movie && picture && gel);
    ASSERT_TRUE(movie->HasVAControls() && picture->HasVAControls() && gel->HasVAControls());
    picture->ShowVAControls();
    LayOut(picture);
    // For a person to look at: the three columns of buttons.
    EXPECT_TRUE(Draw(movie).save("va-controls-movie.png"));
    EXPECT_TRUE(Draw(picture).save("va-controls-picture.png"));
    EXPECT_TRUE(Draw(gel).save("va-controls-gel.png"));

    struct Case
    {
        const char* what;
        GUIQuickTime* media;
        std::vector<std::int32_t> ids;
        // Both keys name the start of a run of consecutive strings in the table. The other entries
        // are reached by index, so the order of the strings there has to match the order of the
        // buttons.
        const wchar_t* firstBitmap;
        const wchar_t* tooltipStart;
    };
    const Case cases[] = {
        {"movie",
         movie,
         {5761, 5762, 5763, 5764, 5765, 5767, 5766, 5768, 5769, 5770},
         L"ZUZI_SELECT_BITMAP",
         L"ZUZI_MOVIE_START_TOOLTIP"},
        {"picture",
         picture,
         {5761, 5762, 5763, 5764, 5765, 5767, 5766, 5769, 5770},
         L"ZUZI_SELECT_BITMAP",
         L"ZUZI_PICTURE_START_TOOLTIP"},
        {"gel",
         gel,
         {5763, 5764, 5771, 5772, 5761, 5765, 5766, 5769, 5770},
         L"ZUZI_GEL_SETORIGIN_BITMAP",
         L"ZUZI_MOVIE_GEL_START_TOOLTIP"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.ids, IDs(c.media));
        GXVAController& set = *c.media->vaController;
        const unsigned firstBitmap = GTextUtils::GetStringIndexByKey(c.firstBitmap);
        // The start key stands just before the first tooltip, hence the 1: button 0 takes the
        // string one place after the key and button 3 the one four places after it.
        const unsigned tooltips = GTextUtils::GetStringIndexByKey(c.tooltipStart) + 1;
        const GRealRect area = c.media->GetElementAreaRect(L"PictureVAControl");
        // Buttons measure 22 device units with gaps of 4. Both are converted with the page's
        // context, because the bounds they are compared with are logical.
        const double side = mPage->GetDrawingContext().DeviceToLogicalDistance(22.0);
        const double gap = mPage->GetDrawingContext().DeviceToLogicalDistance(4.0);
        // The gel's column starts one button side lower than the other two.
        double y = area.top + c.media->GetFrameMargin() + (c.media == gel ? side : 0.0);
        for (std::size_t i = 0; i < set.GetControls().size(); ++i)
        {
            SCOPED_TRACE(i);
            const auto* button = dynamic_cast<const GXButtonControl*>(set.GetControls()[i]);
            ASSERT_NE(nullptr, button);
            const std::int32_t id = button->GetControlID();
            // A picture's axis and scale buttons have pictures of their own.
            std::wstring bitmap = GTextUtils::GetStringByIndex(firstBitmap + static_cast<unsigned>(i));
            if (c.media == picture && id == 5769)
                bitmap = Text(L"ZUZI_SHOWAXISU_BITMAP");
            if (c.media == picture && id == 5770)
                bitmap = Text(L"ZUZI_SHOWSCALE_BITMAP");
            EXPECT_EQ(bitmap, button->GetBaseName());
            EXPECT_FALSE(button->GetBaseName().empty());
            // Works out to toggles for 5761 to 5765, 5767, 5771 and 5772, and to plain buttons for
            // 5766, 5768, 5769 and 5770. The plain ones can still change their state, as the show
            // buttons do in a later test.
            EXPECT_EQ((id != 5766 && id < 5768) || id > 5770, button->IsToggle());
            const GRealRect bounds = button->GetBounds();
            EXPECT_NEAR(area.right - set.GetWidth() + gap, bounds.left, 1e-9);
            EXPECT_NEAR(y, bounds.top, 1e-9);
            EXPECT_NEAR(side, bounds.Width(), 1e-9);
            y += side + gap;
            // A point just inside the top left corner belongs to this button alone, since the gap
            // keeps the neighbours away.
            const GRealPoint inside(bounds.left + 0.001, bounds.top + 0.001);
            EXPECT_EQ(GTextUtils::GetStringByIndex(tooltips + static_cast<unsigned>(i)),
                      set.GetTooltipText(inside));
        }
    }
    // The loop found this tooltip by position. Looking it up by its own key as well shows that the
    // run of strings has the scale's text at that position.
    const GRealRect scale = picture->vaController->GetControl(5770)->GetBounds();
    EXPECT_EQ(Text(L"ZUZI_PICTURE_TOOLTIP_SHOWSCALE"),
              picture->vaController->GetTooltipText(GRealPoint(scale.left + 0.001, scale.top + 0.001)));
}

// Walks the gel from its starting state through the origin tool to the scale tool, checking that a
// later tool opens when the step before it is done and that one tool is pressed at a time.
TEST_F(VAController, TheGelButtonsFollowTheStepsOfTheAnalysis)
{
    GUIQuickTimePicture* gel = GelPicture();
    ASSERT_NE(nullptr, gel);
    GVideoAnalysis& va = gel->videoAnalysis;
    ASSERT_EQ(kVAState2, va.state.mCurrentState);
    // A state of 2 is a disabled button, 1 a pressed one and 0 one that is up and can be clicked.
    EXPECT_EQ(0, State(gel, 5763));
    EXPECT_EQ(2, State(gel, 5764));
    EXPECT_EQ(2, State(gel, 5771));
    EXPECT_EQ(2, State(gel, 5772));
    EXPECT_EQ(0, State(gel, 5761));

    // A disabled tool ignores its click.
    ClickButton(gel, 5764);
    EXPECT_EQ(kVAModeNone, va.data.mode);
    EXPECT_EQ(2, State(gel, 5764));

    ClickButton(gel, 5763);
    EXPECT_EQ(kVAModeSetOrigin, va.data.mode);
    EXPECT_EQ(1, State(gel, 5763));
    EXPECT_EQ(1, State(gel, 5769)) << "the origin tool shows the axes";
    // Choosing the tool did not finish the step. The click in the content places the origin, moves
    // the analysis to kVAState3 and so enables 5764.
    ClickAt(gel, InContent(gel, 0.1, 0.2));
    EXPECT_EQ(kVAState3, va.state.mCurrentState);
    EXPECT_EQ(0, State(gel, 5764));

    // A click on the pressed tool keeps it.
    ClickButton(gel, 5763);
    EXPECT_EQ(kVAModeSetOrigin, va.data.mode);
    ClickButton(gel, 5764);
    EXPECT_EQ(kVAModeSetScale, va.data.mode);
    EXPECT_EQ(0, State(gel, 5763));
    EXPECT_EQ(1, State(gel, 5764));
    // The scale tool shows the scale just as the origin tool showed the axes.
    EXPECT_EQ(1, State(gel, 5770));
}

TEST_F(VAController, TheShowButtonsToggleAndTurningTheAxesOrScaleOffDropsTheirTool)
{
    GUIQuickTimeMovie* movie = AnalysedMovie();
    ASSERT_NE(nullptr, movie);
    // A reference, so the checks below read the live data after each click.
    SVideoAnalysisData& data = movie->videoAnalysis.data;
    // The starting value is remembered instead of assumed, so the test holds for either default.
    // Two clicks have to lead back to it.
    const bool trails = data.showTrails;
    ClickButton(movie, 5768);
    EXPECT_EQ(!trails, data.showTrails);
    EXPECT_EQ(trails ? 0 : 1, State(movie, 5768));
    ClickButton(movie, 5768);
    EXPECT_EQ(trails, data.showTrails);

    ClickButton(movie, 5763);
    ASSERT_EQ(kVAModeSetOrigin, data.mode);
    ASSERT_TRUE(data.showAxis);
    ClickButton(movie, 5769);
    EXPECT_FALSE(data.showAxis);
    EXPECT_EQ(kVAModeNone, data.mode);
    EXPECT_EQ(0, State(movie, 5763));
    // Showing the axes again does not bring the dropped origin tool back.
    ClickButton(movie, 5769);
    EXPECT_TRUE(data.showAxis);
    EXPECT_EQ(kVAModeNone, data.mode);

    // The scale off leaves another tool alone.
    ClickButton(movie, 5761);
    ASSERT_EQ(kVAModeSelectPoint, data.mode);
    // Set directly, so that the next click is sure to turn the scale off while the selection tool
    // is active.
    data.showScale = true;
    ClickButton(movie, 5770);
    EXPECT_FALSE(data.showScale);
    EXPECT_EQ(kVAModeSelectPoint, data.mode);
    // Choosing the scale tool brings the scale back into view, so the following click on 5770
    // turns it off once more, this time together with its tool.
    ClickButton(movie, 5764);
    ASSERT_EQ(kVAModeSetScale, data.mode);
    ClickButton(movie, 5770);
    EXPECT_FALSE(data.showScale);
    EXPECT_EQ(kVAModeNone, data.mode);

    // A picture has no trails button to click.
    GUIQuickTimePicture* picture = AnalysedPicture();
    picture->ShowVAControls();
    LayOut(picture);
    EXPECT_EQ(nullptr, picture->vaController->GetControl(5768));
}

// The menu holds the add item first and then the series in order. Answers count from 1, with 0 for
// cancel, while the checked item counts from 0. Answer 3 is therefore the item at index 2, which
// is series 1, and the next menu reports 2 as checked.
TEST_F(VAController, TheSeriesMenuListsAddsAndChoosesSeriesOfAMotionAnalysis)
{
    GUIQuickTimePicture* picture = AnalysedPicture();
    ASSERT_NE(nullptr, picture);
    picture->ShowVAControls();
    LayOut(picture);
    GVideoAnalysis& va = picture->videoAnalysis;
    while (va.data.pointSeries.size() < 2)
        va.AddPointSeries();
    ASSERT_EQ(2u, va.data.pointSeries.size());
    va.data.currentSeries = 0;
    // Builds the expected item from the menu's template by putting the names of the series' own X
    // and Y columns in place of its two markers.
    auto name = [&](std::size_t i)
    {
        std::wstring text = Text(L"ZUZI_VA_POINT_SERIES_MENU_NAME");
        text = GTextUtils::ReplaceAll(text, Text(L"ZUZI_VA_POINT_SERIES_MENU_SUB_X"),
                                      Column(Series(picture, i).xColumnID)->GetName());
        return GTextUtils::ReplaceAll(text, Text(L"ZUZI_VA_POINT_SERIES_MENU_SUB_Y"),
                                      Column(Series(picture, i).yColumnID)->GetName());
    };
    const std::vector<std::wstring> expected = {Text(L"ZUZI_MENU_ADD_POINT_SERIES"), name(0), name(1)};
    // If both names were equal, the comparison of the lists could not tell the order of the
    // series.
    EXPECT_NE(expected[1], expected[2]);
    {
        // Cancelled: nothing changes.
        MenuAnswer answer(0);
        ClickButton(picture, 5767);
        EXPECT_EQ(1, answer.mCalls);
        EXPECT_EQ(expected, answer.mItems);
        EXPECT_EQ(1, answer.mChecked);
        // The flag stays set after a cancelled menu. It is cleared at the end of this test, when
        // another media object opens its menu.
        EXPECT_TRUE(va.seriesMenuOpen);
        EXPECT_EQ(2u, va.data.pointSeries.size());
        EXPECT_EQ(0, va.data.currentSeries);
        EXPECT_EQ(kVAModeNone, va.data.mode);
    }
    {
        MenuAnswer answer(3);
        ClickButton(picture, 5767);
        EXPECT_EQ(1, va.data.currentSeries);
        EXPECT_EQ(kVAModeAddPoint, va.data.mode);
        EXPECT_EQ(1, State(picture, 5762));
    }
    {
        MenuAnswer answer(1);
        ClickButton(picture, 5767);
        // The checked item is the series that was current when the menu opened. The new series
        // becomes current afterwards.
        EXPECT_EQ(2, answer.mChecked);
        ASSERT_EQ(3u, va.data.pointSeries.size());
        EXPECT_EQ(2, va.data.currentSeries);
        EXPECT_EQ(kVAModeAddPoint, va.data.mode);
    }
    // Another media object's menu closes this one's.
    GUIQuickTimeMovie* movie = AnalysedMovie();
    {
        MenuAnswer answer(0);
        ClickButton(movie, 5767);
        EXPECT_TRUE(movie->videoAnalysis.seriesMenuOpen);
        EXPECT_FALSE(va.seriesMenuOpen);
    }
}

// Leaving out the standard, series 0, moves the lanes up by one place, so with the add item in
// front the index of an item equals the number of its series. Answer 3 is index 2 and chooses
// series 2.
TEST_F(VAController, TheLaneMenuLeavesTheStandardOutAndItemKChoosesSeriesK)
{
    GUIQuickTimePicture* gel = GelPicture();
    ASSERT_NE(nullptr, gel);
    GVideoAnalysis& va = gel->videoAnalysis;
    // Three series with their columns: the standard and two lanes.
    for (int i = 0; i < 3; ++i)
        va.AddMotionPointSeries();
    ASSERT_EQ(3u, va.data.pointSeries.size());
    va.data.pointSeries[0].isStandard = true;
    va.data.currentSeries = 0;
    std::vector<std::wstring> names;
    va.GetPointSeriesMenuNames(names);
    EXPECT_EQ(2u, names.size());

    // The lane tool is refused before the standard is marked: no menu.
    {
        // Answer 2 would choose series 1 if a menu opened, so both the call count and the
        // unchanged current series show that the click was refused.
        MenuAnswer answer(2);
        ClickButton(gel, 5772);
        EXPECT_EQ(0, answer.mCalls);
        EXPECT_EQ(0, va.data.currentSeries);
    }
    // The state is set directly instead of going through the earlier steps with clicks.
    va.state.mCurrentState = kVAState9;
    {
        MenuAnswer answer(3);
        ClickButton(gel, 5772);
        ASSERT_EQ(1, answer.mCalls);
        ASSERT_EQ(3u, answer.mItems.size());
        EXPECT_EQ(Text(L"ZUZI_MENU_ADD_LANE"), answer.mItems[0]);
        EXPECT_EQ(-1, answer.mChecked) << "the standard is current: nothing checked";
        EXPECT_EQ(2, va.data.currentSeries);
        EXPECT_EQ(kVAModeAddPoint, va.data.mode);
    }
    {
        MenuAnswer answer(2);
        ClickButton(gel, 5772);
        EXPECT_EQ(2, answer.mChecked);
        EXPECT_EQ(1, va.data.currentSeries);
    }
    {
        // An answer of 0 keeps lane 1 current but leaves the analysis in the lane tool's mode,
        // where the series menu's cancel left the mode at none.
        MenuAnswer answer(0);
        ClickButton(gel, 5772);
        EXPECT_EQ(1, answer.mChecked);
        EXPECT_EQ(1, va.data.currentSeries);
        EXPECT_EQ(kVAModeAddLane, va.data.mode);
    }
}
} // namespace
