// The video-analysis model: coordinates, modes and states, scale and content
// fitting, the time window of marks, and the recomputation of marked points.
#include "MediaFixture.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GVideoAnalysis.h"
#include "MessageRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;

class VideoAnalysis : public MediaFixture
{
protected:
    VideoAnalysis()
    {
        mMedia = AddMedia(GRealRect(1, 1, 5, 4));
        // The content area is 3 wide and 2.5 high, with its corner at (0.5, 0.25). The conversions
        // measure from that corner, which is why the page points in the tests start with 0.5 and
        // 0.25.
        GXElementArea content;
        content.rect = GRealRect(0.5, 0.25, 3.5, 2.75);
        mMedia->SetElementArea(L"GXE_PictureContent", content);
    }
    GVideoAnalysis& VA() { return mMedia->videoAnalysis; }
    TestMedia* mMedia;
};

// Sines and cosines leave rounding errors, cos(kPi / 2) for instance is not exactly 0, so points
// are compared within 1e-9 and not for equality.
void ExpectNear(const GRealPoint& expected, const GRealPoint& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-9);
    EXPECT_NEAR(expected.y, actual.y, 1e-9);
}

TEST_F(VideoAnalysis, UncalibratedCoordinatesAreScreenPixels)
{
    // The default scale makes 1/72 of a page unit count as 1.0, so the offset of 1/72 used below
    // becomes (1/72) * 1.0 / (1/72) = 1 pixel.
    EXPECT_EQ(1.0 / 72, VA().data.pixelDistance);
    EXPECT_EQ(1.0, VA().data.actualDistance);
    EXPECT_TRUE(VA().pixelUnits);
    EXPECT_EQ(-1, VA().vaType);
    // One pixel right of the content's top-left corner, where the origin is.
    ExpectNear(GRealPoint(1.0, 0.0), VA().PageToMovie(GRealPoint(0.5 + 1.0 / 72, 0.25)));
}

TEST_F(VideoAnalysis, RotationAndFlipRoundTripToThePagePoint)
{
    const GRealPoint origin(1.0, 2.0);
    // One page unit right of and one above the origin.
    const GRealPoint page(0.5 + 2.0, 0.25 + 1.0);
    for (bool flip : {false, true})
    {
        VA().flipY = flip;
        // Less the content corner the page point is (2, 1), and less the origin it is one right
        // and one up. The scale 3.0 / 2.0 makes that (1.5, 1.5), and the quarter turn makes it
        // (-1.5, 1.5). With flipY set, y comes out negated.
        const GRealPoint real = VA().ConvertVAPointPageToMovie(origin, 2.0, 3.0, kPi / 2, page);
        ExpectNear(GRealPoint(-1.5, flip ? -1.5 : 1.5), real);
        ExpectNear(page, VA().ConvertVAPointMovieToPage(origin, 2.0, 3.0, kPi / 2, real));
    }
    // No scale: every coordinate is 0.
    ExpectNear(GRealPoint(0, 0), VA().ConvertVAPointPageToMovie(origin, 0.0, 3.0, 0.0, page));
    // NaN is unequal to every number, itself included, so a plain comparison with 0 would not
    // catch it. An unusable pixel distance has to give 0 in this form too.
    ExpectNear(GRealPoint(0, 0), VA().ConvertVAPointPageToMovie(origin, NAN, 3.0, 0.0, page));
}

// One row of the table of permitted modes. The order of the flags must match the modes array in
// the test below, as they are paired by index.
struct ModeCase
{
    int state;
    // Whether modes 1, 3, 4, 7 and 9 are allowed.
    bool allowed[5];
};

TEST_F(VideoAnalysis, TheGelStepsAllowTheirTools)
{
    const ModeCase cases[] = {
        {2, {false, true, false, false, false}}, {3, {false, true, true, false, true}},
        {5, {false, false, false, false, true}}, {6, {false, false, false, false, true}},
        {7, {false, false, false, true, false}}, {8, {false, true, true, true, true}},
        {9, {true, true, true, true, true}},
    };
    // Type 1 turns the y axis over and begins at kVAState2, while type 0 further down turns it
    // back and goes straight to kVAState9, where the last row of the table allows all five modes.
    VA().SetVAType(1);
    EXPECT_TRUE(VA().flipY);
    EXPECT_EQ(kVAState2, VA().state.mCurrentState);
    for (const ModeCase& c : cases)
    {
        // Written directly, past the normal steps, so that each row stands alone and does not
        // depend on how its state is reached.
        VA().state.mCurrentState = static_cast<EVideoAnalysisState>(c.state);
        const int modes[] = {1, 3, 4, 7, 9};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(c.allowed[i], VA().CanSetVAMode(modes[i])) << "state " << c.state << " mode " << modes[i];
        for (int always : {0, 2, 6})
            EXPECT_TRUE(VA().CanSetVAMode(always));
        // Refused in each listed state, even in 9, which accepts all the other modes tried here.
        EXPECT_FALSE(VA().CanSetVAMode(8));
    }
    VA().SetVAType(0);
    EXPECT_FALSE(VA().flipY);
    EXPECT_EQ(kVAState9, VA().state.mCurrentState);
    EXPECT_TRUE(VA().CanSetVAMode(1));
    for (const auto& [state, name] : VA().state.GetStates())
        EXPECT_EQ(L"UnNamed", name);
}

TEST_F(VideoAnalysis, ModesClearTheSelectionAndMarkingTheStandardStartsIt)
{
    VA().SetVAType(1);
    VA().data.pointSelected = true;
    // In kVAState2 mode 1 is refused and the mode stays 0, yet the selection is cleared all the
    // same: a false result does not mean that nothing changed.
    EXPECT_FALSE(VA().SetVAMode(1));
    EXPECT_FALSE(VA().data.pointSelected);
    EXPECT_EQ(0, VA().data.mode);

    EXPECT_TRUE(VA().SetVAMode(3));
    EXPECT_TRUE(VA().data.showAxis);
    // Accepting mode 3 does not move the state; this separate call does, from 2 to 3.
    VA().AdvanceVAState(3);
    EXPECT_EQ(kVAState3, VA().state.mCurrentState);
    // Unlike mode 3, mode 9 moves the state as soon as it is set, here from 3 to 6. AdvanceVAState
    // then leads from 6 to 7 with mode 9 and from 7 to 9 with mode 7.
    EXPECT_TRUE(VA().SetVAMode(9));
    EXPECT_EQ(kVAState6, VA().state.mCurrentState);
    EXPECT_EQ(9, VA().data.mode);
    VA().AdvanceVAState(9);
    EXPECT_EQ(kVAState7, VA().state.mCurrentState);
    VA().AdvanceVAState(7);
    EXPECT_EQ(kVAState9, VA().state.mCurrentState);
    // Steps that do not apply change nothing.
    VA().AdvanceVAState(4);
    EXPECT_EQ(kVAState9, VA().state.mCurrentState);
}

TEST_F(VideoAnalysis, ScaleLinesNeverHaveZeroLength)
{
    // Both ends are equal, which would give a pixel distance of 0 to divide by. The end moves one
    // unit right, to (3, 3), and the requested real length of 7.0 gives way to 1.0.
    VA().SetScale(GRealPoint(2, 3), GRealPoint(2, 3), 7.0);
    EXPECT_EQ(GRealPoint(3, 3), VA().GetScaleEndPoint());
    EXPECT_EQ(1.0, VA().data.actualDistance);
    EXPECT_EQ(1.0, VA().data.pixelDistance);
    // A 3-4-5 triangle: the pixel distance is the straight length of the line, sqrt(9 + 16) = 5.
    VA().SetScale(GRealPoint(0, 0), GRealPoint(3, 4), 10.0);
    EXPECT_EQ(5.0, VA().data.pixelDistance);
    EXPECT_EQ(GRealPoint(3, 4), VA().GetLastScaleEndPoint());
}

TEST_F(VideoAnalysis, FittingToTheContentScalesTheLineAndOriginButNotTheRealLength)
{
    VA().SetScale(GRealPoint(0, 0), GRealPoint(1, 0), 10.0);
    VA().data.origin = GRealPoint(0.5, 2.0);
    VA().FitToContentRect(GRealRect(0, 0, 3, 2));
    // Fitting twice to the same size changes neither line nor origin; 3 by 2 is then the size
    // against which the next fit is measured.
    VA().FitToContentRect(GRealRect(0, 0, 3, 2));
    EXPECT_EQ(1.0, VA().data.pixelDistance);
    EXPECT_EQ(GRealPoint(0.5, 2.0), VA().data.origin);

    // The width doubles from 3 to 6 and the height stays, so the horizontal line grows from 1 to 2
    // and the origin's x from 0.5 to 1.0, while its y stays 2.0. The real length remains 10, as
    // the picture is larger but the object is not.
    VA().FitToContentRect(GRealRect(0, 0, 6, 2));
    EXPECT_EQ(2.0, VA().data.pixelDistance);
    EXPECT_EQ(10.0, VA().data.actualDistance);
    EXPECT_EQ(GRealPoint(1.0, 2.0), VA().data.origin);
}

TEST_F(VideoAnalysis, TheOriginStartsAtTheContentsBottomLeftCorner)
{
    mMedia->controlMargins = GRealRect(0, 0.25, 0, 0.5);
    VA().InitVAOriginAndOldRectSize();
    // The element is 4 - 1 = 3 high, and the margins above and below take 0.25 + 0.5 = 0.75, which
    // leaves y = 2.25. The 2.5 high content area of the fixture does not enter into it.
    EXPECT_EQ(GRealPoint(0.0, 3.0 - 0.75), VA().data.origin);
    EXPECT_EQ(1.0 / 72, VA().data.pixelDistance);
}

// Adds one series of three marks. Time, X and Y are parallel columns, so a row number stands for
// one mark in all of them.
class AnalysisWithMarks : public VideoAnalysis
{
protected:
    AnalysisWithMarks()
    {
        GDataSet* run = mBrain.GetDataWorld()->CreateDataSet(L"Video");
        mTime = run->CreateColumn(L"Time");
        mX = run->CreateColumn(L"X");
        mY = run->CreateColumn(L"Y");
        // Chosen around a window that ends at 2.0: a mark 0.0009 past the end still counts, one
        // 0.002 past it does not.
        const double times[] = {1.0, 2.0009, 2.002};
        for (int i = 0; i < 3; ++i)
        {
            mTime->AppendValue(times[i]);
            mX->AppendValue(0.5 + i);
            mY->AppendValue(-1.0 + i);
        }
        // A series refers to its data set and columns by ID and not by pointer, so it can outlast
        // them; the Verify methods tested below drop such series.
        VA().data.pointSeries = {SVAPointSeries{run->GetID(), mTime->GetID(), mX->GetID(), mY->GetID(), 0, false}};
        mMedia->mDuration = 10.0;
    }
    GColumn* mTime;
    GColumn* mX;
    GColumn* mY;
};

TEST_F(AnalysisWithMarks, TheTimeWindowTakesMarksJustPastItsEnd)
{
    VA().UpdateFramePoints(1.0, 2.0, -1);
    ASSERT_EQ(1u, VA().data.framePoints.size());
    EXPECT_EQ((std::vector<int>{0, 1}), VA().data.framePoints[0].rows);
    // A picture takes every mark.
    mMedia->mStill = true;
    // The window from 0 to 0 holds none of the three times, so getting every row shows that time
    // is ignored for a still picture.
    VA().UpdateFramePoints(0.0, 0.0, -1);
    ASSERT_EQ(1u, VA().data.framePoints.size());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), VA().data.framePoints[0].rows);
}

TEST_F(AnalysisWithMarks, ChangingScaleOriginOrRotationKeepsEveryMarkOnItsPagePosition)
{
    VA().SetScale(GRealPoint(0, 0), GRealPoint(1, 0), 2.0);
    VA().data.origin = GRealPoint(1.0, 2.0);
    VA().data.rotationAngle = 0.3;
    struct Change
    {
        const char* name;
        std::function<void(GVideoAnalysis&)> apply;
    };
    // Each entry calls the method first and stores the new setting afterwards. The method receives
    // just the new value, so data must still hold the old one while the marks are converted. The
    // entries build on each other: the rotation runs with the scale and origin left by the two
    // before it.
    const Change changes[] = {
        {"rescale",
         [](GVideoAnalysis& va)
         {
             // The scale goes from 2 / 1 to 4 / 1.5, so every mark is multiplied by 4/3: the first
             // one, (0.5, -1), becomes about (0.667, -1.333) and stays at its place on the page.
             va.RescaleVAPoints(1.5, 4.0);
             va.data.pixelDistance = 1.5;
             va.data.actualDistance = 4.0;
         }},
        {"origin",
         [](GVideoAnalysis& va)
         {
             va.MoveVAOrigin(GRealPoint(0.2, 0.7));
             va.data.origin = GRealPoint(0.2, 0.7);
         }},
        {"rotation",
         [](GVideoAnalysis& va)
         {
             va.RotateVAPoints(-1.1);
             va.data.rotationAngle = -1.1;
         }},
    };
    MessageRecorder listener;
    mX->AddBroadcastTarget(listener.GetID());
    mY->AddBroadcastTarget(listener.GetID());
    for (const Change& change : changes)
    {
        std::vector<GRealPoint> before;
        for (std::uint32_t r = 0; r < 3; ++r)
            before.push_back(VA().ConvertVAPointMovieToPage(VA().data.origin, VA().data.pixelDistance,
                                                           VA().data.actualDistance, VA().data.rotationAngle,
                                                           GRealPoint(mX->GetValueAt(r), mY->GetValueAt(r))));
        // Emptied just before the change, so that the count below covers this change alone.
        listener.mMessages.clear();
        change.apply(VA());
        for (std::uint32_t r = 0; r < 3; ++r)
        {
            SCOPED_TRACE(change.name);
            ExpectNear(before[r], VA().ConvertVAPointMovieToPage(VA().data.origin, VA().data.pixelDistance,
                                                                VA().data.actualDistance, VA().data.rotationAngle,
                                                                GRealPoint(mX->GetValueAt(r), mY->GetValueAt(r))));
        }
        // Two messages for the two watched columns, although three rows are rewritten: the columns
        // announce the change once and not value by value.
        EXPECT_EQ(2, std::count(listener.mMessages.begin(), listener.mMessages.end(), 94)) << change.name;
    }
    EXPECT_FALSE(VA().pixelUnits);
}

TEST_F(AnalysisWithMarks, SeriesWhoseColumnsOrDataSetAreGoneAreDropped)
{
    // Column 0 does not exist, so this series lacks its time column but has a valid data set. The
    // next one has valid columns but a data set ID that the test did not create.
    VA().data.pointSeries.push_back(SVAPointSeries{VA().data.pointSeries[0].dataSetID, 0, mX->GetID(),
                                                   mY->GetID(), 0, false});
    VA().data.pointSeries.push_back(SVAPointSeries{424242, mTime->GetID(), mX->GetID(), mY->GetID(), 0, false});
    // Looks at the data sets alone: the series without a time column survives this call and goes
    // in the column check for a movie.
    VA().VerifyVADataSets();
    EXPECT_EQ(2u, VA().data.pointSeries.size());
    // A movie needs the time column, a picture does not.
    mMedia->mStill = true;
    VA().VerifyVAColumns();
    EXPECT_EQ(2u, VA().data.pointSeries.size());
    mMedia->mStill = false;
    VA().VerifyVAColumns();
    EXPECT_EQ(1u, VA().data.pointSeries.size());
    // For a movie the base column is the time column of the series that is left.
    EXPECT_EQ(mTime->GetID(), VA().GetVABaseColumnID());
}
} // namespace
