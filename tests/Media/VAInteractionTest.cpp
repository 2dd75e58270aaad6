// The mouse on movies and pictures under video analysis, as the page
// delivers it: which area takes a press, drag or double click in each tool
// mode, the cursors and tool tips, and the tools that set the origin, the
// rotation, the scale and a photo distance.
#include "VAFixture.h"

#include "DialogDoubles.h"
#include "GApplicationBrain.h"
#include "GDialogs.h"
#include "GDocument.h"
#include "GFFTSource.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperPhotoDistance.h"
#include "CPainterDC.h"
#include "GXControl.h"
#include "GXMovieController.h"
#include "GXStTextPen.h"
#include "GXTextControl.h"
#include "GXTopController.h"
#include "MessageRecords.h"
#include "SMathConstant.h"
#include "SVAScaleOptions.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <numbers>
#include <vector>

namespace
{
// Expected labels are looked up by the same key the program uses, so the tests hold when the
// wording behind a key changes.
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The tolerance applies to x and y separately, not to the distance between the points. A mismatch
// is recorded without ending the test.
void ExpectNear(const GRealPoint& expected, const GRealPoint& actual, double tolerance = 1e-9)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

// Shared base of the tests here, ScaleTool included. It adds access to the document's named
// constants, where an analysis keeps its rotation angle.
class VAInteraction : public VAFixture
{
protected:
    // The document pointer is dereferenced without a check, so a document must be open before this
    // is called.
    GDocument& Doc() { return *GetAppBrain()->GetDocument(); }
    // An unknown name records a failure and the function still returns, with whatever the fresh
    // constant holds. A wrong name can therefore show up as two failures, this one and the
    // caller's comparison.
    double ConstantValue(const std::wstring& name)
    {
        SMathConstant constant;
        EXPECT_TRUE(Doc().GetMathConstant(name, &constant)) << name;
        return constant.value;
    }
};

// Each case presses, drags and releases once, then compares the movie's bounds with those from
// before the press.
TEST_F(VAInteraction, DragsFromTheTopStripOrTheContentInModeZeroMoveTheMovieButNotInModeOne)
{
    GUIQuickTimeMovie* movie = AnalysedMovie();
    ASSERT_NE(nullptr, movie);
    // The cases aim at areas by name, so the movie must have its controls before any point is
    // worked out.
    ASSERT_TRUE(movie->HasTopControls() && movie->HasMovieControls() && movie->HasVAControls());
    // The two shifts differ, so a move that swapped x and y would be noticed.
    const GRealPoint shift(0.25, 0.125);
    struct Case
    {
        const char* what;
        GRealPoint from;
        int mode;
        bool moves;
    };
    // These points are computed once, before the first drag, so every case presses where the
    // layout stood at the start, whatever earlier cases did. The top strip is tried in mode 1,
    // where a drag from the content moves nothing, to show that there the area decides and not the
    // mode.
    const Case cases[] = {
        {"top strip", InArea(movie, L"PictureTopControl"), kVAModeAddPoint, true},
        {"content, mode 0", InContent(movie, 0.5, 0.5), kVAModeNone, true},
        {"content, mode 7", InContent(movie, 0.5, 0.5), kVAModeAddLane, true},
        {"content, mode 1", InContent(movie, 0.5, 0.5), kVAModeAddPoint, false},
        {"content, mode 2", InContent(movie, 0.5, 0.5), kVAModeSelectPoint, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The mode is written straight into the data, not through SetVAMode, so nothing else that
        // call does takes part in the case.
        movie->videoAnalysis.data.mode = c.mode;
        const GRealRect before = movie->GetXBounds();
        PressAt(movie, c.from);
        DragTo(movie, GRealPoint(c.from.x + shift.x, c.from.y + shift.y));
        // The window gives the release local to where the element is now.
        const GRealRect moved = movie->GetXBounds();
        ReleaseAt(movie, GRealPoint(c.from.x + shift.x - (moved.left - before.left),
                                    c.from.y + shift.y - (moved.top - before.top)));
        const GRealRect after = movie->GetXBounds();
        if (c.moves)
            ExpectNear(GRealPoint(before.left + shift.x, before.top + shift.y),
                       GRealPoint(after.left, after.top));
        else
            EXPECT_EQ(before, after);
        LayOut(movie);
    }
    // A drag in mode 1 marks no point (only the press does).
    movie->videoAnalysis.data.mode = kVAModeAddPoint;
    // The handler is called directly with a default event and zero points, so this checks the
    // returned code and not the effect of a real drag.
    EXPECT_EQ(9, movie->XMouseMoveWhileDown(GXMouseEvent(), GRealPoint(), GRealPoint(), true));
}

// The order of the clicks matters: strip, column and bar come first and must leave the series
// empty, so the single value at the end can only come from the click on the content.
TEST_F(VAInteraction, PressesReachTheBarOrTheContentAndNeitherTheColumnNorTheStripMarks)
{
    GUIQuickTimeMovie* movie = AnalysedMovie();
    ASSERT_NE(nullptr, movie);
    movie->videoAnalysis.data.mode = kVAModeAddPoint;
    // The column is read before anything is marked, so an analysed movie must already have a point
    // series. An analysed picture has none until a mark or AddPointSeries makes one.
    const int x = Series(movie).xColumnID;
    for (const wchar_t* area : {L"PictureVAControl", L"PictureTopControl"})
    {
        ClickAt(movie, InArea(movie, area));
        EXPECT_TRUE(Values(x).empty()) << area;
    }
    // The button's bounds are used to aim the click, so the controls are positioned first. Control
    // 5754 is the one whose tool tip reads "One frame forward".
    movie->movieController->PositionControls();
    const GRealRect step = movie->movieController->GetControl(5754)->GetBounds();
    ClickAt(movie, GRealPoint((step.left + step.right) / 2, (step.top + step.bottom) / 2));
    // One press takes the movie's time to exactly 512, and the check after it shows that the same
    // press marked nothing.
    EXPECT_EQ(512.0, movie->GetCurrentTimeValue());
    EXPECT_TRUE(Values(x).empty());
    ClickAt(movie, InContent(movie, 0.5, 0.5));
    EXPECT_EQ(1u, Values(x).size());
}

// The same point on the picture is double clicked in every mode, so differences in the result come
// from the mode alone.
TEST_F(VAInteraction, DoubleClicksMarkInModeOneOpenTheOptionsInModesZeroAndTwoAndPressTheBar)
{
    GUIQuickTimePicture* picture = AnalysedPicture();
    ASSERT_NE(nullptr, picture);
    const GRealPoint at = InContent(picture, 0.25, 0.5);
    picture->videoAnalysis.data.mode = kVAModeAddPoint;
    // The last argument makes this a double click. It must leave one mark, not two.
    PressAt(picture, at, 2);
    // The picture had no series before this press. The check has to end the test on failure
    // because the next line takes the series' column ID.
    ASSERT_FALSE(picture->videoAnalysis.data.pointSeries.empty());
    EXPECT_EQ(1u, Values(Series(picture).xColumnID).size());
    EXPECT_TRUE(Page().mEditedTypes.empty());
    for (int mode : {kVAModeNone, kVAModeSelectPoint})
    {
        picture->videoAnalysis.data.mode = mode;
        PressAt(picture, at, 2);
    }
    // The page opens the options of the selected pictures.
    EXPECT_EQ((std::vector<int>{75, 75}), Page().mEditedTypes);
    // Opening the options must not mark as well: the count is still the one from mode 1.
    EXPECT_EQ(1u, Values(Series(picture).xColumnID).size());
    // Mode 4 has nothing for a double click.
    picture->videoAnalysis.data.mode = kVAModeSetScale;
    PressAt(picture, at, 2);
    // The list keeps its two entries from the loop above, so a third would mean that mode 4 had
    // opened the options.
    EXPECT_EQ(2u, Page().mEditedTypes.size());

    GUIQuickTimeMovie* movie = AnalysedMovie();
    ASSERT_NE(nullptr, movie);
    movie->movieController->PositionControls();
    const GRealRect step = movie->movieController->GetControl(5754)->GetBounds();
    // On the bar a double click counts as a press of the button: the time reaches 512, the same as
    // after a single click.
    PressAt(movie, GRealPoint((step.left + step.right) / 2, (step.top + step.bottom) / 2), 2);
    EXPECT_EQ(512.0, movie->GetCurrentTimeValue());
}

// Two lookups are checked: the cursor, from mode and area, and the tool tip, from area and
// position.
TEST_F(VAInteraction, CursorsAndToolTipsFollowTheModeAndTheArea)
{
    GUIQuickTimeMovie* movie = AnalysedMovie();
    ASSERT_NE(nullptr, movie);
    // Only the area name is filled in, which is enough for the cursor. The tool tip checks further
    // down set a position as well.
    auto event = [](const wchar_t* area)
    {
        GXMouseEvent e;
        e.areaName = area;
        return e;
    };
    // This array and the next run in parallel: index 2 pairs mode 2 with cursor 0, and the last
    // index pairs mode -1 with 16, the same cursor as mode 0. A new mode needs an entry in both,
    // and the loop's bound of 12 must follow.
    const int content[] = {16, 48, 0, 48, 48, 0, 48, 16, 16, 48, 16, 16};
    const int modes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1};
    for (int i = 0; i < 12; ++i)
    {
        movie->videoAnalysis.data.mode = modes[i];
        EXPECT_EQ(content[i], movie->XGetCursorForEvent(event(L"GXE_PictureContent"))) << modes[i];
        // Outside the content the cursor does not depend on the mode, so these three answers stay
        // the same through the whole loop.
        EXPECT_EQ(16, movie->XGetCursorForEvent(event(L"PictureTopControl")));
        EXPECT_EQ(0, movie->XGetCursorForEvent(event(L"PictureMovieControl")));
        EXPECT_EQ(0, movie->XGetCursorForEvent(event(L"GXE_Background")));
    }
    movie->movieController->PositionControls();
    const GRealRect step = movie->movieController->GetControl(5754)->GetBounds();
    GXMouseEvent bar = event(L"PictureMovieControl");
    // A point just inside the button's upper left corner, so that it does not lie on the edge
    // itself.
    bar.position = GRealPoint(step.left + 0.001, step.top + 0.001);
    EXPECT_EQ(L"One frame forward", movie->GetToolTipText(bar));
    GXMouseEvent inContent = event(L"GXE_PictureContent");
    // The position is the one that gave a tip a moment ago; only the area name differs. The tip
    // must therefore depend on the area as well as on the position.
    inContent.position = bar.position;
    EXPECT_EQ(L"", movie->GetToolTipText(inContent));
}

// Moving the origin changes the stored values but not where the marks lie on the page.
TEST_F(VAInteraction, TheOriginToolMovesTheOriginInOneUndoStepAndMarksKeepTheirPlaces)
{
    GUIQuickTimePicture* picture = AnalysedPicture();
    ASSERT_NE(nullptr, picture);
    picture->videoAnalysis.data.mode = kVAModeAddPoint;
    ClickAt(picture, InContent(picture, 0.25, 0.25));
    ClickAt(picture, InContent(picture, 0.75, 0.5));
    const std::vector<double> xs = Values(Series(picture).xColumnID);
    // The places are worked out from the rows of the table, so comparing them later tests the
    // stored values together with the new origin.
    const GRealPoint marks[] = {PageOfRow(picture, 0, 0), PageOfRow(picture, 0, 1)};

    ASSERT_TRUE(picture->videoAnalysis.SetVAMode(kVAModeSetOrigin));
    // Counted after the tool is chosen, so the one step expected below belongs to the click alone.
    const int undo = UndoCount();
    const GRealPoint p = InContent(picture, 0.5, 0.75);
    ClickAt(picture, p);
    EXPECT_EQ(undo + 1, UndoCount());
    EXPECT_EQ(Text(L"ZUZI_VAMOVIESETORIGIN"), mBrain.mUndoLabels.back());
    // The origin is stored relative to the content's own origin, not to the page. That is why k is
    // subtracted from the clicked point before comparing.
    const GRealPoint k = picture->GetContentOrigin();
    ExpectNear(GRealPoint(p.x - k.x, p.y - k.y), picture->videoAnalysis.data.origin);
    ExpectNear(marks[0], PageOfRow(picture, 0, 0));
    ExpectNear(marks[1], PageOfRow(picture, 0, 1));
    // The new origin lies midway between the marks across, at 0.5 between 0.25 and 0.75, so the x
    // values have to change for the marks to stay put.
    EXPECT_NE(xs, Values(Series(picture).xColumnID));
    // The mark under the origin now reads 0 across.
    ExpectNear(GRealPoint(0.0, 0.0), picture->videoAnalysis.PageToMovie(p));
}

// The angle exists twice, as radians in the analysis and as degrees in a named constant. A drag of
// the handle must update both and leave the origin alone.
TEST_F(VAInteraction, TheRotationHandleTurnsTheAxesInHalfDegreesAndTheConstantFollows)
{
    GUIQuickTimeMovie* movie = AnalysedMovie();
    ASSERT_NE(nullptr, movie);
    const std::wstring name = movie->videoAnalysis.data.rotationAngleParameterName;
    ASSERT_EQ(Text(L"ZUZI_VA_ROTATION_ANGLE_NAME"), name);
    // The constant is found under the name the analysis holds, so it must exist before any turning
    // is done.
    SMathConstant constant;
    ASSERT_TRUE(Doc().GetMathConstant(name, &constant));
    EXPECT_EQ(2.0, constant.increment);
    EXPECT_EQ(Text(L"ZUZI_INSERT_SYMBOL01"), constant.units);

    ASSERT_TRUE(movie->videoAnalysis.SetVAMode(kVAModeSetOrigin));
    ClickAt(movie, InContent(movie, 0.4, 0.5));
    const GRealPoint k = movie->GetContentOrigin();
    // Adding the content origin to the stored origin gives the page point about which the axes
    // turn.
    const GRealPoint o(k.x + movie->videoAnalysis.data.origin.x, k.y + movie->videoAnalysis.data.origin.y);
    // With the axes not yet turned, the handle is hit half a unit to the right of the origin.
    const GRealPoint handle(o.x + 0.5, o.y);
    ASSERT_TRUE(movie->HitRotationHandle(handle));
    // Kept to show that a press on the handle starts a turn and does not set the origin there,
    // although the press follows a use of the origin tool.
    const GRealPoint originBefore = movie->videoAnalysis.data.origin;
    // Towards 20.3 degrees above the x axis: 40 whole half degrees.
    const double towards = 20.3 * std::numbers::pi / 180.0;
    PressAt(movie, handle);
    EXPECT_TRUE(movie->videoAnalysis.data.rotatingAxes);
    // Page y grows downwards, so the sine is subtracted to point above the axis. The pointer ends
    // one unit from the origin while the handle sits at half a unit, so the direction counts and
    // not the distance.
    DragTo(movie, GRealPoint(o.x + std::cos(towards), o.y - std::sin(towards)));
    ReleaseAt(movie, GRealPoint(o.x + std::cos(towards), o.y - std::sin(towards)));
    EXPECT_FALSE(movie->videoAnalysis.data.rotatingAxes);
    EXPECT_EQ(originBefore, movie->videoAnalysis.data.origin);
    const double angle = movie->videoAnalysis.data.rotationAngle;
    // The signs are opposite: a turn upwards by 20 degrees is stored as about -0.349 radians,
    // while the constant reads +20.
    EXPECT_NEAR(-20.0 * std::numbers::pi / 180.0, angle, 1e-12);
    EXPECT_NEAR(20.0, ConstantValue(name), 1e-9);
    // The handle now lies along the turned x axis.
    const GRealRect turned = movie->GetRotationHandleRect();
    ExpectNear(GRealPoint(o.x + 0.5 * std::cos(angle), o.y + 0.5 * std::sin(angle)),
               GRealPoint((turned.left + turned.right) / 2, (turned.top + turned.bottom) / 2));

    // A pointer exactly on the origin gives no direction: nothing changes.
    movie->DragRotation(o);
    EXPECT_EQ(angle, movie->videoAnalysis.data.rotationAngle);
    EXPECT_NEAR(20.0, ConstantValue(name), 1e-9);
}

// The link also runs the other way: a new value of the constant reaches every analysis that holds
// its name, not just the one that made it.
TEST_F(VAInteraction, EditingTheRotationConstantTurnsEveryObjectThatNamesIt)
{
    GUIQuickTimeMovie* first = AnalysedMovie("first.mp4");
    GUIQuickTimeMovie* second = AnalysedMovie("second.mp4");
    ASSERT_TRUE(first && second);
    const std::wstring name = first->videoAnalysis.data.rotationAngleParameterName;
    // Each analysis made its own constant; the second names the first's.
    EXPECT_NE(name, second->videoAnalysis.data.rotationAngleParameterName);
    // Writing the first movie's name over the second's makes both depend on one constant, which
    // the single change below must then turn together.
    second->videoAnalysis.data.rotationAngleParameterName = name;
    first->videoAnalysis.data.mode = kVAModeAddPoint;
    ClickAt(first, InContent(first, 0.5, 0.25));
    // Taken before the turn, so that the comparison at the end shows the mark staying in place
    // while the axes turn under it.
    const GRealPoint mark = PageOfRow(first, 0, 0);

    // As the constants dialog applies a new value.
    Doc().SetMathConstantValue(name, 30.0, 2.0, Text(L"ZUZI_INSERT_SYMBOL01"));
    for (GUIQuickTimeMovie* movie : {first, second})
        EXPECT_NEAR(-30.0 * std::numbers::pi / 180.0, movie->videoAnalysis.data.rotationAngle, 1e-12);
    ExpectNear(mark, PageOfRow(first, 0, 0));
}

// Starts each test with a picture that has two marks and the scale tool chosen. The marks show
// whether a change of scale moves points on the page or alters their values.
class ScaleTool : public VAInteraction
{
protected:
    void SetUp() override
    {
        mPicture = AnalysedPicture();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use mPicture
        // without checking it again.
        ASSERT_NE(nullptr, mPicture);
        mPicture->videoAnalysis.data.mode = kVAModeAddPoint;
        ClickAt(mPicture, InContent(mPicture, 0.25, 0.25));
        ClickAt(mPicture, InContent(mPicture, 0.75, 0.75));
        mMarks = {PageOfRow(mPicture, 0, 0), PageOfRow(mPicture, 0, 1)};
        // A copy of the whole analysis, taken before the tool is chosen, so it holds the scale as
        // it was before the tool could touch it.
        mScale = mPicture->videoAnalysis.data;
        ASSERT_TRUE(mPicture->videoAnalysis.SetVAMode(kVAModeSetScale));
    }
    // A line of 1.5 inches across the content.
    void DrawLine() { DragFromTo(mPicture, InContent(mPicture, 0.1, 0.5), InContent(mPicture, 0.6, 0.5)); }
    // For attempts that must leave the scale as it was. The current "last" end points are compared
    // with the copy's scale end points, so an abandoned line must not replace the remembered one.
    // Even a failed attempt ends the tool: the mode is back to none and no point is pending.
    void ExpectUnchanged()
    {
        const SVideoAnalysisData& va = mPicture->videoAnalysis.data;
        EXPECT_EQ(mScale.scaleStartPoint, va.lastScaleStartPoint);
        EXPECT_EQ(mScale.scaleEndPoint, va.lastScaleEndPoint);
        EXPECT_EQ(mScale.pixelDistance, va.pixelDistance);
        EXPECT_EQ(mScale.actualDistance, va.actualDistance);
        EXPECT_EQ(mScale.scaleUnits, va.scaleUnits);
        EXPECT_EQ(kVAModeNone, va.mode);
        EXPECT_EQ(0, va.scalePointCount);
    }

    GUIQuickTimePicture* mPicture = nullptr;
    // Page positions of the two marks, in row order.
    std::vector<GRealPoint> mMarks;
    SVideoAnalysisData mScale;
};

// The outcomes are told apart by two counts: how often the dialog was opened and how many undo
// steps exist.
TEST_F(ScaleTool, ALineOfNoLengthACancelOrALengthOfZeroChangeNothing)
{
    struct Case
    {
        const char* what;
        bool line;
        bool ok;
        double value;
        // How often the dialog must open. A click without a drag gives a line of no length and
        // never gets as far as asking.
        int dialogs;
    };
    const Case cases[] = {
        {"no length", false, true, 2.0, 0}, {"cancelled", true, false, 2.0, 1}, {"zero", true, true, 0.0, 1},
        {"negative", true, true, -3.0, 1},  {"no number", true, true, NAN, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each attempt ends in mode none, so the tool has to be chosen again on every pass. On the
        // first pass it is already chosen from SetUp, and the call must still succeed.
        ASSERT_TRUE(mPicture->videoAnalysis.SetVAMode(kVAModeSetScale));
        // Declared inside the loop, so each case has its own answer and starts its own count of
        // calls.
        ScopedDialogDouble dialog(&GDialogs::DoVAScaleDlg,
                                  [&c](SVAScaleOptions* options)
                                  {
                                      // The value and units are filled in for the cancelled case
                                      // too, so the tool has to heed the returned false and not
                                      // just look at the options.
                                      options->value = c.value;
                                      options->units = L"m";
                                      return c.ok;
                                  });
        const int undo = UndoCount();
        if (c.line)
            DrawLine();
        else
            ClickAt(mPicture, InContent(mPicture, 0.5, 0.5));
        EXPECT_EQ(c.dialogs, dialog.Calls());
        // An attempt without effect must not leave an empty undo step behind.
        EXPECT_EQ(undo, UndoCount());
        ExpectUnchanged();
        ExpectNear(mMarks[1], PageOfRow(mPicture, 0, 1));
        // Had a length of zero or NaN been taken as the scale, the x values would have become zero
        // or not finite.
        for (double x : Values(Series(mPicture).xColumnID))
            EXPECT_TRUE(std::isfinite(x) && x != 0.0);
    }
}

TEST_F(ScaleTool, AConfirmedLengthRescalesThePointsSetsTheUnitsAndReturnsToModeZero)
{
    // Keeps a copy of what the tool proposes, taken before the double writes its own answer over
    // the options.
    SVAScaleOptions asked;
    ScopedDialogDouble dialog(&GDialogs::DoVAScaleDlg,
                              [&asked](SVAScaleOptions* options)
                              {
                                  asked = *options;
                                  options->value = 2.5;
                                  options->units = L"m";
                                  return true;
                              });
    // Registered before the line is drawn, since the message is expected while the new scale is
    // applied.
    MessageRecorder listener;
    mPicture->AddBroadcastTarget(listener.GetID());
    DrawLine();
    EXPECT_EQ(1.0, asked.value);
    EXPECT_EQ(L"", asked.units);
    const SVideoAnalysisData& va = mPicture->videoAnalysis.data;
    EXPECT_EQ(L"m", va.scaleUnits);
    EXPECT_EQ(2.5, va.actualDistance);
    // The line runs from 0.1 to 0.6 of the content's width, hence the factor 0.5. Despite the
    // field's name the length is in page units, not pixels: 1.5 inches here.
    EXPECT_NEAR(0.5 * mPicture->GetContentAreaRect().Width(), va.pixelDistance, 1e-12);
    EXPECT_EQ(kVAModeNone, va.mode);
    EXPECT_EQ(Text(L"ZUZI_VAMOVIESETSCALE"), mBrain.mUndoLabels.back());
    // Looks for 188 anywhere in the list, so other messages may come before or after it.
    EXPECT_NE(listener.mMessages.end(), std::find(listener.mMessages.begin(), listener.mMessages.end(), 188));
    // The marks stay where they are and read in metres: half the width is
    // 2.5 m.
    ExpectNear(mMarks[0], PageOfRow(mPicture, 0, 0));
    ExpectNear(mMarks[1], PageOfRow(mPicture, 0, 1));
    const std::vector<double> xs = Values(Series(mPicture).xColumnID);
    ASSERT_EQ(2u, xs.size());
    EXPECT_NEAR(2.5, xs[1] - xs[0], 1e-9);
    EXPECT_EQ(L"m", Column(Series(mPicture).xColumnID)->GetStoredUnits());
    EXPECT_EQ(L"m", Column(Series(mPicture).yColumnID)->GetStoredUnits());
}

// Changing the scale must reach the columns computed from the positions and the graph that draws
// them.
TEST_F(VAInteraction, AMovieScaleGivesTheVelocitiesUnitsAndAutoscalesTheGraph)
{
    GUIQuickTimeMovie* movie = AnalysedMovie();
    ASSERT_NE(nullptr, movie);
    movie->videoAnalysis.data.mode = kVAModeAddPoint;
    // Two marks at different times and places give the velocity columns something to be computed
    // from.
    ClickAt(movie, InContent(movie, 0.2, 0.2));
    ClickAt(movie, InContent(movie, 0.8, 0.6));
    auto* graph =
        dynamic_cast<GUIGraphCartesian*>(mPage->GetDeepChildPtrFromID(movie->videoAnalysis.data.graphID));
    ASSERT_NE(nullptr, graph);
    graph->ResizeElementAreas(&mPage->GetDrawingContext());
    // A lower limit far below the data. If the graph is not scaled again the limit stays, and the
    // last check fails.
    graph->SetYMin(-1000.0, false, true);
    ScopedDialogDouble dialog(&GDialogs::DoVAScaleDlg,
                              [](SVAScaleOptions* options)
                              {
                                  options->value = 2.5;
                                  options->units = L"m";
                                  return true;
                              });
    ASSERT_TRUE(movie->videoAnalysis.SetVAMode(kVAModeSetScale));
    DragFromTo(movie, InContent(movie, 0.1, 0.5), InContent(movie, 0.9, 0.5));
    GDataSet* dataSet = mBrain.GetDataWorld()->GetDataSet(Series(movie).dataSetID);
    // Counted so that the test cannot pass by finding no computed column at all; there must be
    // exactly two, both in m/s.
    int velocities = 0;
    for (int id : dataSet->GetColumnIDs(true))
        if (Column(id)->IsComputedColumn())
        {
            ++velocities;
            EXPECT_EQ(L"m/s", Column(id)->GetStoredUnits());
        }
    EXPECT_EQ(2, velocities);
    // The graph took its range from the new values again.
    EXPECT_GT(graph->GetYMin(), -1000.0);
}

// The first box is made by two separate clicks, the second by one press and drag.
TEST_F(VAInteraction, TwoClicksOrAPressAndDragMakeOnePhotoDistanceBoxOnTheObject)
{
    GUIQuickTimePicture* picture = AnalysedPicture();
    ASSERT_NE(nullptr, picture);
    const GRealRect content = picture->GetContentAreaRect();
    // The list is fetched anew on each call, so every check sees the boxes that exist at that
    // moment.
    auto boxes = [&] { return picture->GetSubordinateObjectIDs(91); };

    ASSERT_TRUE(picture->videoAnalysis.SetVAMode(kVAModePhotoDistance));
    ClickAt(picture, InFrame(picture, 0.25, 0.5));
    // One click only gives the first end; the box needs both.
    EXPECT_TRUE(boxes().empty());
    ClickAt(picture, InFrame(picture, 0.75, 0.25));
    ASSERT_EQ(1u, boxes().size());
    auto* box = dynamic_cast<GUIHelperPhotoDistance*>(GStdObject::GetObjectPtrFromID(boxes()[0]));
    ASSERT_NE(nullptr, box);
    // The box belongs to the picture, which is how the lookup above finds it among the picture's
    // subordinates.
    EXPECT_EQ(picture->GetID(), box->GetSubordinateToID());
    // Fractions of the picture as drawn, and so the points clicked.
    ExpectNear(GRealPoint(0.25, 0.5), box->GetRatio(0));
    ExpectNear(GRealPoint(0.75, 0.25), box->GetRatio(1));
    ExpectNear(InFrame(picture, 0.25, 0.5), box->GetPoint(0));
    ExpectNear(InFrame(picture, 0.75, 0.25), box->GetPoint(1));
    EXPECT_EQ(kVAModeNone, picture->videoAnalysis.data.mode);
    // The collected points must be gone once the box is made, or the next use of the tool would
    // start with old ends.
    EXPECT_TRUE(picture->videoAnalysis.data.photoDistancePoints.empty());
    EXPECT_EQ(Text(L"ZUZI_UNDO_ADD_PHOTO_DISTANCE"), mBrain.mUndoLabels.back());

    // Making a box ended the mode, so the tool is chosen again for the second one.
    ASSERT_TRUE(picture->videoAnalysis.SetVAMode(kVAModePhotoDistance));
    DragFromTo(picture, InContent(picture, 0.1, 0.1), InContent(picture, 0.5, 0.9));
    ASSERT_EQ(2u, boxes().size());
    EXPECT_FALSE(content.Width() == 0.0);
}

TEST_F(VAInteraction, TheTopStripShowsTooltipsOnlyOverItsFieldsAndAPictureNoClock)
{
    GUIQuickTimeMovie* movie = AnalysedMovie();
    ASSERT_NE(nullptr, movie);
    ASSERT_NE(nullptr, movie->topController);
    // The fields' bounds are read below to place the pointer, so the strip has to be laid out
    // first.
    movie->topController->PositionControls();
    const GRealRect strip = movie->GetElementAreaRect(L"PictureTopControl");
    GXMouseEvent event;
    event.areaName = L"PictureTopControl";
    // The strip's empty left part: nothing of a gel analysis.
    event.position = GRealPoint(strip.left + 0.1, (strip.top + strip.bottom) / 2);
    EXPECT_EQ(L"", movie->GetToolTipText(event));
    for (std::int32_t id : {GXTopController::kTimeID, GXTopController::kExaminedPointID, GXTopController::kFrameID})
    {
        const GRealRect field = movie->topController->GetControl(id)->GetBounds();
        event.position = GRealPoint((field.left + field.right) / 2, (field.top + field.bottom) / 2);
        EXPECT_FALSE(movie->GetToolTipText(event).empty()) << id;
    }

    // A picture has no clock and no frames: its strip shows the read-out
    // alone, and only the read-out has a tooltip.
    GUIQuickTimePicture* picture = AnalysedPicture();
    ASSERT_NE(nullptr, picture->topController);
    QImage image(720, 540, QImage::Format_RGB32);
    QPainter painter(&image);
    CPainterDC device(&painter);
    GXDrawingContext& context = mPage->GetDrawingContext();
    // The page's context outlives the device and painter, which are locals here. It borrows the
    // device for the drawing and is set back to null afterwards so that it keeps no dangling
    // pointer.
    context.mDeviceContext = &device;
    picture->topController->PositionControls();
    // Drawn before the texts are read, so that the checks see what the strip really shows.
    picture->topController->XDraw(&context);
    context.mDeviceContext = nullptr;
    for (std::int32_t id : {GXTopController::kTimeID, GXTopController::kFrameID})
    {
        auto* field = dynamic_cast<GXTextControl*>(picture->topController->GetControl(id));
        ASSERT_NE(nullptr, field);
        EXPECT_EQ(L"", field->GetText()) << id;
        const GRealRect bounds = field->GetBounds();
        // The event still carries the strip's area name from above; only the position changes.
        event.position = GRealPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
        EXPECT_EQ(L"", picture->GetToolTipText(event)) << id;
    }
}

// The read-out's field widens for its numbers where the strip has room:
// the lesson's positions at the end of the movie bar (3.80 and -0.23 m) and
// a table's (0.228 and -0.766 m) read whole, on a movie and on a picture.
TEST_F(VAInteraction, TheReadOutShowsItsNumbersWholeWhereTheStripHasRoom)
{
    // Each row gives a position, the decimal places for both columns and the exact text expected.
    // 3.8 with two places must read 3.80, so trailing zeros are kept.
    const struct
    {
        double x, y;
        int places;
        const wchar_t* shown;
    } cases[] = {{3.8, -0.23, 2, L"X: 3.80  Y: -0.23"}, {0.228, -0.766, 3, L"X: 0.228  Y: -0.766"},
                 {-12.3456, -0.0123, 4, L"X: -12.3456  Y: -0.0123"}};
    GUIQuickTimeMovie* movie = AnalysedMovie();
    GUIQuickTimePicture* picture = AnalysedPicture();
    ASSERT_NE(nullptr, movie);
    ASSERT_NE(nullptr, picture);
    // The loop uses the series' columns of both objects. The movie comes with a series, the
    // picture needs one added.
    picture->videoAnalysis.AddPointSeries();
    // Both pointers are cast to the common base because a braced list in a range loop needs
    // elements of one type.
    for (GUIQuickTime* media : {static_cast<GUIQuickTime*>(movie), static_cast<GUIQuickTime*>(picture)})
        for (const auto& c : cases)
        {
            // Copies the wide text character by character into a narrow string, which works
            // because the expected texts are plain ASCII.
            SCOPED_TRACE(std::string(c.shown, c.shown + std::wcslen(c.shown)));
            for (int id : {Series(media).xColumnID, Series(media).yColumnID})
            {
                Column(id)->SetPrecision(c.places);
                // Makes the precision count places after the point. The read-out takes its format
                // from these columns, so both are set before drawing.
                Column(id)->SetUseDecimalPlaces(true);
            }
            // Set directly instead of hovering, which gives the exact numbers without working back
            // to a page position.
            media->videoAnalysis.data.examinePoint = GRealPoint(c.x, c.y);
            QImage image(720, 540, QImage::Format_RGB32);
            QPainter painter(&image);
            CPainterDC device(&painter);
            GXDrawingContext& context = mPage->GetDrawingContext();
            context.mDeviceContext = &device;
            // Repeated for each case, since the width of the field depends on the numbers to be
            // shown.
            media->topController->PositionControls();
            media->topController->XDraw(&context);
            context.mDeviceContext = nullptr;
            auto* field =
                dynamic_cast<GXTextControl*>(media->topController->GetControl(GXTopController::kExaminedPointID));
            ASSERT_NE(nullptr, field);
            EXPECT_EQ(c.shown, field->GetText());
            // Within the strip, clear of the clock and the frame counter.
            const GRealRect strip = media->GetElementAreaRect(L"PictureTopControl");
            EXPECT_TRUE(field->GetBounds().IsInside(strip));
            for (std::int32_t other : {GXTopController::kTimeID, GXTopController::kFrameID})
                EXPECT_FALSE(field->GetBounds().Intersects(media->topController->GetControl(other)->GetBounds()))
                    << other;
        }
}

// When even the whole strip is too narrow, the numbers lose figures, but both labels and the
// leading digits stay.
TEST_F(VAInteraction, AReadOutTooLongForTheStripKeepsItsLabelsWithFewerFigures)
{
    GUIQuickTimePicture* picture = AnalysedPicture();
    ASSERT_NE(nullptr, picture);
    picture->videoAnalysis.AddPointSeries();
    for (int id : {Series(picture).xColumnID, Series(picture).yColumnID})
    {
        // Without decimal places the precision counts significant figures: 15 gives
        // -2345.67891234567, with four digits before the point and eleven after.
        Column(id)->SetPrecision(15);
        Column(id)->SetUseDecimalPlaces(false);
    }
    picture->videoAnalysis.data.examinePoint = GRealPoint(-2345.67891234567, 123456.789123456);
    // The object's own text is never shortened; the fitting shows in the field's text, read after
    // drawing.
    const std::wstring full = picture->GetExamineText();
    EXPECT_EQ(L"X: -2345.67891234567  Y: 123456.789123456", full);

    QImage image(720, 540, QImage::Format_RGB32);
    QPainter painter(&image);
    CPainterDC device(&painter);
    GXDrawingContext& context = mPage->GetDrawingContext();
    context.mDeviceContext = &device;
    picture->topController->PositionControls();
    picture->topController->XDraw(&context);
    auto* field = dynamic_cast<GXTextControl*>(picture->topController->GetControl(GXTopController::kExaminedPointID));
    ASSERT_NE(nullptr, field);
    const std::wstring shown = field->GetText();
    // Measured with the field's own font while the context still has its device, which is why the
    // device is released only at the end of this test.
    GXStTextPen pen(&context, field->GetFont());
    const double width = pen.OSGetDrawAtPointExtent(shown).x;
    // Makes sure the case is a real one: if the full text fitted the strip, the checks below would
    // say nothing about shortening.
    ASSERT_GT(pen.OSGetDrawAtPointExtent(full).x, picture->GetElementAreaRect(L"PictureTopControl").Width())
        << "the full text does not fit the strip";
    EXPECT_LE(width, field->GetBounds().Width());
    EXPECT_EQ(std::wstring::npos, shown.find(L'\u2026')) << "numbers rounded, not cut";
    // Rounded, the numbers still read the place.
    EXPECT_EQ(0u, shown.find(L"X: -23")) << std::string(shown.begin(), shown.end());
    EXPECT_NE(std::wstring::npos, shown.find(L"  Y: 12")) << std::string(shown.begin(), shown.end());
    context.mDeviceContext = nullptr;
}

// The read-out needs a series and keeps the last position the pointer had over the content.
TEST_F(VAInteraction, TheExamineReadOutFollowsThePointerOverTheContent)
{
    GUIQuickTimePicture* picture = AnalysedPicture();
    ASSERT_NE(nullptr, picture);
    // No series yet: no read-out.
    EXPECT_EQ(L"", picture->GetExamineText());
    picture->videoAnalysis.AddPointSeries();
    picture->SetVAOriginAt(InContent(picture, 0.5, 0.5));
    const GRealPoint k = picture->GetContentOrigin();
    const GRealPoint origin = picture->videoAnalysis.data.origin;
    // Ten pixels right of the origin and five above it, as the page hovers.
    Deliver(picture, GRealPoint(k.x + origin.x + 10.0 / 72, k.y + origin.y - 5.0 / 72), 0, false, 0);
    ExpectNear(GRealPoint(10.0, 5.0), picture->videoAnalysis.data.examinePoint);
    EXPECT_EQ(L"X: 10  Y: 5", picture->GetExamineText());
    // Outside the content the read-out stays.
    Deliver(picture, InArea(picture, L"PictureVAControl"), 0, false, 0);
    // The pointer is now over the column of tools, yet the examined point is still (10, 5).
    ExpectNear(GRealPoint(10.0, 5.0), picture->videoAnalysis.data.examinePoint);
}
} // namespace

namespace
{
// Covers each way a column can be related to the analysis: its own positions, an equation using
// them, a matching name, and none of these.
TEST_F(VAInteraction, TheAnalysisColumnsAndWhatIsComputedFromThemAreDependentAndFFTColumnsAreNot)
{
    GUIQuickTimeMovie* movie = AnalysedMovie();
    ASSERT_NE(nullptr, movie);
    const SVAPointSeries& series = Series(movie);
    GDataSet* dataSet = mBrain.GetDataWorld()->GetDataSet(series.dataSetID);
    ASSERT_NE(nullptr, dataSet);
    // The equation puts the x column's name in quotes, so "Doubled" depends on the analysis
    // through its equation and not through its own name.
    GColumn* fromX = dataSet->AddNewNamedColumn(L"Doubled", L"D", L"",
                                                L"2*\"" + Text(L"ZUZI_VA_DATASET_X_COLUMN") + L"\"");
    // Computed as well, but from the time alone, which does not make a column dependent.
    GColumn* fromTime = dataSet->AddNewNamedColumn(L"Later", L"L", L"", L"\"Time\"+1");
    // Created the same way as "Pressure" below, without an equation. It differs by its name, the
    // derivative's name with " 2" added, and that alone must make it dependent.
    GColumn* named = dataSet->CreateColumn(Text(L"ZUZI_VA_DATASET_Y_DERIVATIVE") + L" 2");
    GColumn* plain = dataSet->CreateColumn(L"Pressure");
    // An FFT's output is computed too, by a source that has no equation.
    GColumn* spectrum = dataSet->CreateColumn(L"Amplitude");
    // A local that has to live until the last check, because the column refers to it by ID.
    GFFTSource fft(nullptr);
    spectrum->SetDataSourceID(fft.GetID());
    ASSERT_TRUE(fromX && fromTime && named && plain);
    // Confirms that the column counts as computed, so its false in the table shows that being
    // computed is not enough.
    ASSERT_TRUE(spectrum->IsComputedColumn());
    struct Case
    {
        const GColumn* column;
        bool dependent;
    };
    const Case cases[] = {
        {Column(series.xColumnID), true},
        {Column(series.yColumnID), true},
        {fromX, true},
        {named, true},
        {Column(series.baseColumnID), false},
        {fromTime, false},
        {plain, false},
        {spectrum, false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.dependent, movie->IsVADependent(c.column)) << (c.column ? c.column->GetName() : L"none");
}
} // namespace
