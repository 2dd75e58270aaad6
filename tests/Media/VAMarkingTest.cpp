// Marking and editing video-analysis points with the mouse on pictures and
// generated movies: the rows a click makes, the frame steps of the movie,
// selecting, dragging, nudging and deleting marks.
#include "VAFixture.h"

#include "GApplicationBrain.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUIMoviePlayer.h"
#include "GXMovieController.h"
#include "GXSliderControl.h"
#include "GXTextControl.h"
#include "GXTopController.h"
#include "RecordingDC.h"

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

void ExpectNear(const GRealPoint& expected, const GRealPoint& actual, double tolerance = 1e-9)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

void ExpectTimes(const std::vector<double>& expected, const std::vector<double>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-9) << "row " << i;
}

class VAMarking : public VAFixture
{
};

TEST_F(VAMarking, OnAPictureEveryClickAppendsARowAndNoTimeIsKept)
{
    GUIQuickTimePicture* picture = AnalysedPicture();
    ASSERT_NE(nullptr, picture);
    picture->videoAnalysis.data.mode = kVAModeAddPoint;
    const GRealPoint clicks[] = {InContent(picture, 0.2, 0.3), InContent(picture, 0.2, 0.3),
                                 InContent(picture, 0.7, 0.6)};
    const int undo = UndoCount();
    for (const GRealPoint& click : clicks)
        ClickAt(picture, click);
    EXPECT_EQ(undo + 3, UndoCount());
    EXPECT_EQ(Text(L"ZUZI_VAMOVIEADDPOINT"), mBrain.mUndoLabels.back());
    ASSERT_EQ(1u, picture->videoAnalysis.data.pointSeries.size());
    EXPECT_EQ(0, Series(picture).baseColumnID);
    ASSERT_EQ(3u, Values(Series(picture).xColumnID).size());
    ASSERT_EQ(3u, Values(Series(picture).yColumnID).size());
    for (std::uint32_t row = 0; row < 3; ++row)
        ExpectNear(clicks[row], PageOfRow(picture, 0, row));
}

class MovieMarking : public VAMarking
{
protected:
    void SetUp() override
    {
        mMovie = AnalysedMovie();
        ASSERT_NE(nullptr, mMovie);
        ASSERT_NE(nullptr, mMovie->player);
        mMovie->videoAnalysis.data.mode = kVAModeAddPoint;
    }
    std::vector<double> Times() { return Values(Series(mMovie).baseColumnID); }
    std::vector<double> Xs() { return Values(Series(mMovie).xColumnID); }
    // Frame n of the 25 per second movie: 512 time units each.
    void GoToFrame(int n) { mMovie->player->SetCurrentTimeValue(512.0 * n); }

    GUIQuickTimeMovie* mMovie = nullptr;
};

TEST_F(MovieMarking, WithOneMarkPerFrameClicksMarkConsecutiveFramesAndAMarkedFrameOnlySteps)
{
    for (double fx : {0.2, 0.4, 0.6})
        ClickAt(mMovie, InContent(mMovie, fx, 0.5));
    ExpectTimes({0.0, 0.04, 0.08}, Times());
    EXPECT_EQ(3 * 512.0, mMovie->GetCurrentTimeValue());
    ExpectNear(InContent(mMovie, 0.4, 0.5), PageOfRow(mMovie, 0, 1));

    // Back on the second frame, which has its mark: the movie steps on and
    // nothing is marked or recorded.
    GoToFrame(1);
    const int undo = UndoCount();
    ClickAt(mMovie, InContent(mMovie, 0.9, 0.9));
    EXPECT_EQ(2 * 512.0, mMovie->GetCurrentTimeValue());
    EXPECT_EQ(3u, Xs().size());
    EXPECT_EQ(undo, UndoCount());
    ExpectNear(InContent(mMovie, 0.4, 0.5), PageOfRow(mMovie, 0, 1));
}

TEST_F(MovieMarking, WithSeveralMarksPerFrameASecondMarkGetsItsOwnRowAndTheRowsStaySortedByTime)
{
    mMovie->videoAnalysis.data.multiplePointsPerFrame = true;
    ClickAt(mMovie, InContent(mMovie, 0.2, 0.5));
    ClickAt(mMovie, InContent(mMovie, 0.3, 0.5));
    // The movie stays on its frame.
    EXPECT_EQ(0.0, mMovie->GetCurrentTimeValue());
    ExpectTimes({0.0, 0.0}, Times());
    GoToFrame(2);
    ClickAt(mMovie, InContent(mMovie, 0.6, 0.5));
    GoToFrame(0);
    ClickAt(mMovie, InContent(mMovie, 0.4, 0.5));
    ExpectTimes({0.0, 0.0, 0.0, 0.08}, Times());
    // The frame's three marks came with their rows.
    std::vector<double> first;
    const std::vector<double> xs = Xs();
    ASSERT_EQ(4u, xs.size());
    const double x08 = mMovie->videoAnalysis.PageToMovie(InContent(mMovie, 0.6, 0.5)).x;
    EXPECT_NEAR(x08, xs[3], 1e-9);
    for (double fx : {0.2, 0.3, 0.4})
    {
        const double x = mMovie->videoAnalysis.PageToMovie(InContent(mMovie, fx, 0.5)).x;
        EXPECT_EQ(
            1, std::count_if(xs.begin(), xs.begin() + 3, [x](double v) { return std::fabs(v - x) < 1e-9; }));
    }
}

TEST_F(MovieMarking, NothingIsMarkedAfterTheEndAndAMarkGoesToTheLastSeriesLeft)
{
    // The clock of a movie beyond its end (a frame rate changed under it).
    class Late : public TestMedia
    {
    public:
        using TestMedia::TestMedia;
        double GetCurrentTime() const override { return 2.0; }
    };
    auto* late = AddMedia<Late>(GRealRect(1, 1, 4, 3));
    late->mDuration = 1.0;
    late->videoAnalysis.SetVAType(0);
    late->videoAnalysis.AddPointSeries();
    late->videoAnalysis.TryAddVAPoint(GRealPoint(0.5, 0.5));
    EXPECT_TRUE(Values(Series(late).xColumnID).empty());
    EXPECT_TRUE(Values(Series(late).baseColumnID).empty());

    // A second series whose X column the user deleted.
    mMovie->videoAnalysis.AddPointSeries();
    ASSERT_EQ(2u, mMovie->videoAnalysis.data.pointSeries.size());
    ASSERT_EQ(1, mMovie->videoAnalysis.data.currentSeries);
    GColumn* gone = Column(Series(mMovie, 1).xColumnID);
    mBrain.GetDataWorld()->GetDataSet(Series(mMovie).dataSetID)->DeleteDataObject(gone->GetName());
    ClickAt(mMovie, InContent(mMovie, 0.5, 0.5));
    ASSERT_EQ(1u, mMovie->videoAnalysis.data.pointSeries.size());
    EXPECT_EQ(0, mMovie->videoAnalysis.data.currentSeries);
    EXPECT_EQ(1u, Xs().size());
}

TEST_F(MovieMarking, AClickSelectsTheFirstNearMarkAndTrailsDecideWhichFramesCount)
{
    // Marks on frames 0, 1 and 2; the movie then shows frame 3.
    const GRealPoint at[] = {InContent(mMovie, 0.3, 0.5), InContent(mMovie, 0.32, 0.5),
                             InContent(mMovie, 0.7, 0.5)};
    for (const GRealPoint& p : at)
        ClickAt(mMovie, p);
    GVideoAnalysis& va = mMovie->videoAnalysis;
    ASSERT_TRUE(va.SetVAMode(kVAModeSelectPoint));
    const int undo = UndoCount();
    // Between the first two marks, within 0.05 of both: the first.
    ClickAt(mMovie, GRealPoint((at[0].x + at[1].x) / 2, at[0].y + 0.04));
    EXPECT_TRUE(va.data.pointSelected);
    EXPECT_EQ(0, va.data.selectedRow);
    EXPECT_EQ(Series(mMovie).xColumnID, va.data.selectedXColumnID);
    // Selected without moving: no undo step is left.
    EXPECT_EQ(undo, UndoCount());
    ClickAt(mMovie, GRealPoint(at[0].x, at[0].y + 0.06));
    EXPECT_FALSE(va.data.pointSelected);

    // Without trails only the frame shown counts.
    va.data.showTrails = false;
    GoToFrame(2);
    ClickAt(mMovie, at[0]);
    EXPECT_FALSE(va.data.pointSelected);
    ClickAt(mMovie, at[2]);
    EXPECT_TRUE(va.data.pointSelected);
    EXPECT_EQ(2, va.data.selectedRow);
}

TEST_F(MovieMarking, DraggingASelectedMarkMovesItInOneUndoStep)
{
    ClickAt(mMovie, InContent(mMovie, 0.3, 0.3));
    ClickAt(mMovie, InContent(mMovie, 0.6, 0.6));
    GVideoAnalysis& va = mMovie->videoAnalysis;
    ASSERT_TRUE(va.SetVAMode(kVAModeSelectPoint));
    const int undo = UndoCount();
    const GRealPoint to = InContent(mMovie, 0.5, 0.2);
    DragFromTo(mMovie, InContent(mMovie, 0.6, 0.6), to);
    EXPECT_EQ(undo + 1, UndoCount());
    EXPECT_TRUE(va.data.selectedPointMoved);
    ExpectNear(to, PageOfRow(mMovie, 0, 1));
    ExpectNear(InContent(mMovie, 0.3, 0.3), PageOfRow(mMovie, 0, 0));
    ExpectTimes({0.0, 0.04}, Times());
}

TEST_F(MovieMarking, NudgingUpAddsOneScreenPixelOfRealDistanceAtAnyRotation)
{
    GVideoAnalysis& va = mMovie->videoAnalysis;
    va.SetScale(GRealPoint(0, 0), GRealPoint(2, 0), 5.0);
    // The origin in the middle, so that the turned mark stays on the movie.
    mMovie->SetVAOriginAt(InContent(mMovie, 0.5, 0.5));
    ClickAt(mMovie, InContent(mMovie, 0.6, 0.4));
    const double pixel = mPage->GetDrawingContext().DeviceToLogicalDistance(1.0) * 5.0 / 2.0;
    for (double angle : {0.0, 0.7, -2.0})
    {
        SCOPED_TRACE(angle);
        va.data.rotationAngle = angle;
        ASSERT_TRUE(va.SetVAMode(kVAModeSelectPoint));
        ClickAt(mMovie, PageOfRow(mMovie, 0, 0));
        ASSERT_TRUE(va.data.pointSelected);
        const double x = Xs()[0];
        const double y = Values(Series(mMovie).yColumnID)[0];
        int up = 3;
        // The arrow key as the page hands it on (595).
        EXPECT_EQ(1, mMovie->Message(595, &up));
        EXPECT_NEAR(y + pixel, Values(Series(mMovie).yColumnID)[0], 1e-12);
        EXPECT_EQ(x, Xs()[0]);
        EXPECT_TRUE(mMovie->XNudge(1));
        EXPECT_NEAR(x - pixel, Xs()[0], 1e-12);
    }
    // Nothing selected: the keys are not taken.
    va.SetVAMode(kVAModeNone);
    int left = 1;
    EXPECT_EQ(0, mMovie->Message(595, &left));
}

// The top strip's counter, as drawn, holds the time.
void ExpectCounter(GUIQuickTimeMovie* movie, const std::wstring& time)
{
    RecordedDrawing drawing;
    movie->topController->PositionControls();
    movie->topController->XDraw(&drawing.context);
    auto* counter = dynamic_cast<GXTextControl*>(movie->topController->GetControl(GXTopController::kTimeID));
    ASSERT_NE(nullptr, counter);
    EXPECT_NE(std::wstring::npos, counter->GetText().find(time))
        << std::string(counter->GetText().begin(), counter->GetText().end());
}

// 100 frames at 30 a second: frame n starts at n / 30 s. The slider takes a
// share of the movie's length (the last frame's start, 99 / 30 s) and shows
// the frame starting at or before it; a mark there gets that frame's start
// and so does the counter, in any container's time scale.
TEST_F(VAMarking, AMarkAfterASliderSeekTakesTheShownFramesStartAndTheCounterReadsIt)
{
    const struct
    {
        int percent;
        int frame;
        const wchar_t* counter;
    } seeks[] = {{27, 26, L"00.866"}, {62, 61, L"02.033"}, {93, 92, L"03.066"}};
    for (const char* container : {"mp4", "avi"})
    {
        SCOPED_TRACE(container);
        MovieSpec spec;
        spec.container = container;
        spec.width = 160;
        spec.height = 120;
        spec.rate = 30;
        spec.frames = 100;
        GUIQuickTimeMovie* movie = Insert(Movie(std::string("seek.") + container, spec));
        ASSERT_NE(nullptr, movie);
        movie->ShowVAControls();
        LayOut(movie);
        movie->videoAnalysis.data.mode = kVAModeAddPoint;
        GXMovieController* bar = movie->movieController;
        ASSERT_NE(nullptr, bar);
        std::vector<double> expected;
        for (const auto& seek : seeks)
        {
            SCOPED_TRACE(seek.frame);
            bar->GetSlider()->SetValue(seek.percent);
            bar->ControlEvent(bar->GetSlider(), GXMouseEvent());
            ASSERT_EQ(seek.frame, movie->GetCurrentFrameIndex());
            ExpectCounter(movie, seek.counter);
            ClickAt(movie, InContent(movie, 0.5, 0.5));
            expected.push_back(seek.frame / 30.0);
        }
        ExpectTimes(expected, Values(Series(movie).baseColumnID));
        // Marked where the clock stood inside a frame (a replay moves it so),
        // the mark still takes the frame's start, and a second click on the
        // frame only steps.
        const double inside = movie->timeScale * (40 + 0.6) / 30.0;
        movie->SetCurrentTimeValue(inside);
        ExpectCounter(movie, L"01.333");
        ClickAt(movie, InContent(movie, 0.4, 0.4));
        movie->SetCurrentTimeValue(inside);
        ClickAt(movie, InContent(movie, 0.6, 0.6));
        expected.insert(expected.begin() + 1, 40 / 30.0);
        ExpectTimes(expected, Values(Series(movie).baseColumnID));
        EXPECT_EQ(41, movie->GetCurrentFrameIndex());
    }
}

// A movie or picture whose file went missing since its marks were made shows
// the notice in place of its picture: a click there marks nothing, records
// nothing and steps no frame, whatever the tool.
TEST_F(VAMarking, NothingIsMarkedOnTheNoticeOfAMissingFile)
{
    for (const bool still : {false, true})
    {
        SCOPED_TRACE(still);
        GUIQuickTime* made = still ? static_cast<GUIQuickTime*>(AnalysedPicture())
                                   : static_cast<GUIQuickTime*>(AnalysedMovie("gone.mp4"));
        ASSERT_NE(nullptr, made);
        made->videoAnalysis.data.mode = kVAModeAddPoint;
        ClickAt(made, InContent(made, 0.5, 0.5));
        // The common elements, without the kind's block around them.
        std::wostringstream written;
        written.imbue(GFileNumberFacet::GetFileLocale());
        written.precision(12);
        GFileIO::sNestingDepth = 0;
        made->GUIQuickTime::WriteToXDUDStream(written);
        const std::wstring text = written.str();
        const std::vector<double> xs = Values(Series(made).xColumnID);
        ASSERT_EQ(1u, xs.size());
        std::filesystem::remove(std::filesystem::path(made->GetAbsolutePath()));

        // The document opened again without its file.
        GUIQuickTime* read = still ? static_cast<GUIQuickTime*>(new GUIQuickTimePicture(mPage))
                                   : static_cast<GUIQuickTime*>(new GUIQuickTimeMovie(mPage));
        ASSERT_TRUE(mPage->InsertObject(read, 0, false));
        ReadElements(*read, text);
        read->Message(147, nullptr);
        ASSERT_FALSE(read->fileFound);
        ASSERT_FALSE(read->ShowsPicture());
        RecordedDrawing drawing;
        read->XDrawSelf(&drawing.context);
        LayOut(read);
        const int undo = UndoCount();
        const double time = read->GetCurrentTimeValue();
        for (const int mode : {kVAModeAddPoint, kVAModeSetOrigin})
        {
            read->videoAnalysis.data.mode = mode;
            const GRealPoint origin = read->videoAnalysis.data.origin;
            ClickAt(read, InContent(read, 0.3, 0.3));
            DragFromTo(read, InContent(read, 0.2, 0.2), InContent(read, 0.6, 0.6));
            EXPECT_EQ(origin.x, read->videoAnalysis.data.origin.x) << mode;
            EXPECT_EQ(origin.y, read->videoAnalysis.data.origin.y) << mode;
        }
        EXPECT_EQ(xs, Values(Series(read).xColumnID));
        EXPECT_EQ(undo, UndoCount());
        EXPECT_EQ(time, read->GetCurrentTimeValue());
    }
}

TEST_F(MovieMarking, DeletingASelectedMarkBlanksItsPositionAndKeepsItsRowAndTime)
{
    ClickAt(mMovie, InContent(mMovie, 0.3, 0.3));
    ClickAt(mMovie, InContent(mMovie, 0.6, 0.6));
    GVideoAnalysis& va = mMovie->videoAnalysis;
    ASSERT_TRUE(va.SetVAMode(kVAModeSelectPoint));
    ClickAt(mMovie, InContent(mMovie, 0.3, 0.3));
    ASSERT_TRUE(va.data.pointSelected);
    EXPECT_EQ(1, mMovie->Message(21, nullptr));
    EXPECT_EQ(Text(L"ZUZI_VAMOVIEDELETEPOINT"), mBrain.mUndoLabels.back());
    EXPECT_FALSE(va.data.pointSelected);
    const std::vector<double> xs = Xs();
    ASSERT_EQ(2u, xs.size());
    EXPECT_TRUE(std::isnan(xs[0]));
    EXPECT_TRUE(std::isnan(Values(Series(mMovie).yColumnID)[0]));
    ExpectTimes({0.0, 0.04}, Times());
    // Nothing selected: the delete is not the analysis's.
    EXPECT_EQ(0, mMovie->Message(21, nullptr));
}
} // namespace
