// The page's drawing (background, graph paper) and its mouse: the object
// hit, selection by click, dragging the selection, resize proportions, the
// close box of an analysis box, the right-mouse menu, double clicks, areas
// that drag themselves and the tooltip delay.
#include "PageFixture.h"

#include "GQZTTimer.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperPointsTangent.h"
#include "GUIQuickTimePicture.h"
#include "GUIRect.h"
#include "GUITable.h"
#include "GUITextAnnotation.h"
#include "SPageSettings.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using PageMouse = PageFixture;

// A 10 by 7.5 page with graph paper of the spacing.
void UseGraphPaper(GPage& page, double spacing)
{
    // The page keeps its size of 10 by 7.5 but starts at (2, 1), so a line placed by document
    // position rather than from the page's own corner would show up in the recorded coordinates.
    page.ChangePageBounds(GRealRect(2.0, 1.0, 12.0, 8.5));
    // The settings are fetched, changed and set back as a whole, so everything but the graph paper
    // keeps its value.
    SPageSettings settings = page.GetPageSettings();
    settings.graphPaper = true;
    settings.graphPaperSpacing = spacing;
    page.SetPageSettings(settings);
}

// Spells a colour the way the recording device does, so that whole calls can be compared as
// strings.
std::string Rgb(const GXColor& color)
{
    const PlatformRGB c = color.ToPlatformRGB();
    return "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + ")";
}

TEST_F(PageMouse, TheBackgroundFillsTheUpdateAreaOrTheWholePageInThePageColour)
{
    // The recording context maps one page unit to 100 device units and starts at the page's
    // corner: 10 by 7.5 becomes (0,0,1000,750) although the bounds begin at (2, 1).
    Page().ChangePageBounds(GRealRect(2.0, 1.0, 12.0, 8.5));
    RecordedDrawing whole;
    Page().XDraw(&whole.context);
    // Filled in the page colour; no frame, since line and fill are alike;
    // the device's pen and brush come back.
    const std::vector<std::string> expected{
        "pen " + Rgb(Page().GetPageColor()) + " 0",
        "brush " + Rgb(Page().GetPageColor()),
        "fill (0,0,1000,750)",
        "pen rgb(0,0,0) 0",
        "brush none",
    };
    EXPECT_EQ(expected, whole.device.mCalls);

    RecordedDrawing part;
    // An update area from (1, 1) to (2, 3) limits the fill to (100,100,200,300). The count is
    // asserted first because the fill is then read at index 2, after the pen and the brush.
    part.context.mUpdateRect = GRealRect(1.0, 1.0, 2.0, 3.0);
    Page().XDraw(&part.context);
    ASSERT_EQ(5u, part.device.mCalls.size());
    EXPECT_EQ("fill (100,100,200,300)", part.device.mCalls[2]);

    RecordedDrawing printing;
    // Without backgrounds not even the pen and brush may be touched, hence no calls at all.
    printing.context.mDrawBackgrounds = false;
    Page().XDraw(&printing.context);
    EXPECT_TRUE(printing.device.mCalls.empty());
}

TEST_F(PageMouse, GraphPaperDrawsLinesAtMultiplesOfTheSpacingInsideThePage)
{
    const struct
    {
        // The counts are of lines strictly inside the page. With 2.5 the line at y 7.5 would fall
        // on the bottom edge and the one at x 10 on the right edge, so 2 and 3 remain; with 0.1
        // there are 75 - 1 and 100 - 1.
        double spacing;
        size_t horizontal;
        size_t vertical;
    } cases[] = {
        {2.5, 2, 3},   // y 2.5, 5; x 2.5, 5, 7.5
        {0.0, 0, 0},   // no spacing: no grid
        {-1.0, 0, 0},  // negative
        {7.5, 0, 1},   // the page height: no horizontal line, no line on an edge
        {10.0, 0, 0},  // the page width too
        {0.1, 74, 99}, // many lines, the last still inside
        // From a damaged file: below a device pixel (0.01 in here) no grid
        // is drawn rather than billions of lines.
        {1e-12, 0, 0},
        {0.005, 0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
        {std::numeric_limits<double>::infinity(), 0, 0},
    };
    for (const auto& c : cases)
    {
        UseGraphPaper(Page(), c.spacing);
        RecordedDrawing drawing;
        // With the background off, the polylines recorded come from the graph paper alone.
        drawing.context.mDrawBackgrounds = false;
        Page().XDraw(&drawing.context);
        EXPECT_EQ(c.horizontal, drawing.device.Polylines(true).size()) << c.spacing;
        EXPECT_EQ(c.vertical, drawing.device.Polylines(false).size()) << c.spacing;
        // The stored spacing is the document's, whatever is drawn.
        EXPECT_TRUE(Page().GetGraphPaperSpacing() == c.spacing || std::isnan(c.spacing));
    }

    // Line k lies at k times the spacing, not at a sum that drifts, and
    // spans the page in the line colour without fill.
    UseGraphPaper(Page(), 0.1);
    RecordedDrawing drawing;
    drawing.context.mDrawBackgrounds = false;
    Page().XDraw(&drawing.context);
    EXPECT_EQ("pen " + Rgb(Page().GetGraphPaperLineColor()) + " 0", drawing.device.mCalls.at(0));
    EXPECT_EQ("brush none", drawing.device.mCalls.at(1));
    const auto horizontal = drawing.device.Polylines(true);
    ASSERT_EQ(74u, horizontal.size());
    for (size_t k = 0; k < horizontal.size(); ++k)
    {
        ASSERT_EQ(2u, horizontal[k].size());
        EXPECT_EQ(static_cast<int>(static_cast<double>(k + 1) * 0.1 * 100.0), horizontal[k][0].y) << k;
    }
    EXPECT_EQ(0, horizontal[0][0].x);
    EXPECT_EQ(1000, horizontal[0][1].x);
    const auto vertical = drawing.device.Polylines(false);
    EXPECT_EQ(0, vertical[0][0].y);
    EXPECT_EQ(750, vertical[0][1].y);

    // Graph paper off: none.
    SPageSettings settings = Page().GetPageSettings();
    settings.graphPaper = false;
    Page().SetPageSettings(settings);
    RecordedDrawing off;
    Page().XDraw(&off.context);
    EXPECT_TRUE(off.device.Polylines(true).empty());
    EXPECT_TRUE(off.device.Polylines(false).empty());
}

TEST_F(PageMouse, TheObjectHitIsTheFrontMostVisibleOneEdgesIncluded)
{
    // The object added later lies in front. (2.5, 2.5) is inside both rectangles, (1.5, 1.5) only
    // inside the first, and (4, 4) is exactly the corner of the second.
    auto* back = Add<GUIRect>(GRealRect(1, 1, 3, 3));
    auto* front = Add<GUIRect>(GRealRect(2, 2, 4, 4));
    EXPECT_EQ(front, Page().GetTopObjectAtPoint(GRealPoint(2.5, 2.5)));
    EXPECT_EQ(back, Page().GetTopObjectAtPoint(GRealPoint(1.5, 1.5)));
    EXPECT_EQ(front, Page().GetTopObjectAtPoint(GRealPoint(4.0, 4.0)));
    EXPECT_EQ(nullptr, Page().GetTopObjectAtPoint(GRealPoint(5.0, 5.0)));
    // A hidden object does not block the point: the search goes on to the one behind it.
    front->SetVisible(false);
    EXPECT_EQ(back, Page().GetTopObjectAtPoint(GRealPoint(2.5, 2.5)));
}

TEST_F(PageMouse, AClickSelectsTheObjectHitAndBringsItToTheFront)
{
    auto* back = Add<GUIRect>(GRealRect(1, 1, 3, 3));
    auto* front = Add<GUIRect>(GRealRect(2, 2, 4, 4));
    const GRealPoint overlap(2.5, 2.5);
    // The event carries its target, so the test does the hit lookup itself and hands the page the
    // result, here the front one of the two.
    Send(Press(Page().GetTopObjectAtPoint(overlap), overlap));
    EXPECT_TRUE(front->IsSelected());
    EXPECT_FALSE(back->IsSelected());
    // Each entry pairs a layering command with its undo flag; 433 moves the selection to the
    // front.
    ASSERT_EQ(1u, Page().mLayering.size());
    EXPECT_EQ(433, Page().mLayering[0].first);
    EXPECT_FALSE(Page().mLayering[0].second) << "no undo step for a click";
    Send(Release(front, overlap));

    // Shift adds the other; a plain click on a selected object leaves only
    // it selected and does not reorder.
    GXMouseEvent shifted = Press(back, GRealPoint(1.5, 1.5));
    // Shift keeps the earlier selection. The object pressed was not selected before, so this press
    // does ask for a second reordering.
    shifted.shift = true;
    Send(shifted);
    Send(Release(back, GRealPoint(1.5, 1.5)));
    EXPECT_TRUE(front->IsSelected());
    EXPECT_TRUE(back->IsSelected());
    EXPECT_EQ(2u, Page().mLayering.size());

    // This object is already selected when pressed, so the count of layering requests stays at 2.
    // The selection is checked only after the release, which leaves open which of the two events
    // drops the other object.
    Send(Press(front, overlap));
    Send(Release(front, overlap));
    EXPECT_TRUE(front->IsSelected());
    EXPECT_FALSE(back->IsSelected());
    EXPECT_EQ(2u, Page().mLayering.size());
    EXPECT_EQ(0, UndoSteps()) << "clicks without a move record nothing";
}

TEST_F(PageMouse, EmptySpaceDeselectsAllAndItsDoubleClickOpensThePageOptions)
{
    auto* a = Add<GUIRect>(GRealRect(1, 1, 2, 2));
    auto* b = Add<GUIRect>(GRealRect(3, 3, 4, 4));
    a->SetSelected(true);
    b->SetSelected(true);
    // A null target is how a press on empty space arrives.
    Send(Press(nullptr, GRealPoint(6, 6)));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_EQ(0, Page().mPageOptions);
    EXPECT_FALSE(Page().IsMouseTracking()) << "no drag starts on empty space";

    // The last two arguments are the button and the click count: button 1, clicked twice. The
    // single press before left the count of page option calls at 0.
    Send(Press(nullptr, GRealPoint(6, 6), 1, 2));
    EXPECT_EQ(1, Page().mPageOptions);

    // A double click on an object is the object's.
    Send(Press(a, GRealPoint(1.5, 1.5), 1, 2));
    EXPECT_EQ(1, a->mDoubleClicks);
    EXPECT_EQ(1, Page().mPageOptions);
}

TEST_F(PageMouse, ADragMovesTheSelectionButALockedGraphInOneUndoStep)
{
    // Moves and resizes stay on the page: one of letter size.
    Page().SetXBounds(GRealRect(0, 0, 10, 7.5));
    // Three cases in one selection: a locked graph that must stay, a locked annotation that hangs
    // on it and must move, and an unlocked box that is the one dragged.
    auto* graph = Add<GUIGraphCartesian>(GRealRect(1, 1, 5, 4));
    auto* note = Add<GUITextAnnotation>(GRealRect(2, 2, 3, 2.5));
    auto* box = Add<GUIRect>(GRealRect(6, 1, 7, 2));
    graph->SetLocked(true);
    note->SetLocked(true);
    note->SetSubordinateToID(graph->GetID());
    graph->SetSelected(true);
    note->SetSelected(true);

    // Shift keeps the others selected while the box is pressed.
    GXMouseEvent press = Press(box, GRealPoint(6.5, 1.5));
    press.shift = true;
    Send(press);
    EXPECT_TRUE(Page().IsMouseTracking());
    EXPECT_EQ(box, Page().GetObjectCapturingMouse());
    EXPECT_EQ(0, UndoSteps());
    // The whole drag goes from (6.5, 1.5) to (7.5, 2.5), in two steps of 0.5 each way. Every
    // object that moves must end up shifted by exactly (1, 1), so the repeated point in between
    // may not count a second time.
    Send(Move(box, GRealPoint(7.0, 2.0)));
    Send(Move(box, GRealPoint(7.0, 2.0))); // the same point again: nothing
    Send(Move(box, GRealPoint(7.5, 2.5)));
    Send(Release(box, GRealPoint(7.5, 2.5)));

    EXPECT_FALSE(Page().IsMouseTracking());
    EXPECT_EQ(nullptr, Page().GetObjectCapturingMouse());
    EXPECT_EQ(GRealRect(7, 2, 8, 3), box->GetXBounds());
    EXPECT_EQ(GRealRect(3, 3, 4, 3.5), note->GetXBounds()) << "a locked annotation on a graph moves along";
    EXPECT_EQ(GRealRect(1, 1, 5, 4), graph->GetXBounds());
    // An empty list shows that the graph was never asked to move, which its unchanged bounds alone
    // would not prove.
    EXPECT_TRUE(graph->mMoves.empty());
    // Two effective moves of two objects still make one step, so a single undo takes back the
    // whole drag.
    EXPECT_EQ(1, UndoSteps());
    ASSERT_FALSE(mBrain.mUndoLabels.empty());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_MOVEORRESIZE"), mBrain.mUndoLabels.back());

    // A locked subordinate is never resized.
    note->mMoves.clear();
    // All three objects are still selected from the first drag. Area kind 4 turns the same gesture
    // into a resize, and the annotation's earlier moves were cleared so that only this gesture can
    // fill the list.
    GXMouseEvent handle = Press(box, GRealPoint(7.5, 2.5));
    handle.areaKind = 4;
    handle.shift = true;
    Send(handle);
    GXMouseEvent drag = Move(box, GRealPoint(8.0, 3.0));
    Send(drag);
    Send(Release(box, GRealPoint(8.0, 3.0)));
    EXPECT_TRUE(note->mMoves.empty());
    ASSERT_FALSE(box->mMoves.empty());
    EXPECT_EQ(4, box->mMoves.back().kind);
    EXPECT_EQ(2, UndoSteps());
}

TEST_F(PageMouse, AReleaseAwayFromThePressWithoutAMoveStillTakesAnUndoStep)
{
    // Moves and resizes stay on the page: one of letter size.
    Page().SetXBounds(GRealRect(0, 0, 10, 7.5));
    auto* box = Add<GUIRect>(GRealRect(1, 1, 2, 2));
    Send(Press(box, GRealPoint(1.5, 1.5)));
    // The release itself applies what is left of the drag, here 1.0 to the right. A page that
    // acted on move events alone would lose the last stretch whenever the button goes up at a new
    // point.
    Send(Release(box, GRealPoint(2.5, 1.5)));
    EXPECT_EQ(GRealRect(2, 1, 3, 2), box->GetXBounds());
    EXPECT_EQ(1, UndoSteps());
}

TEST_F(PageMouse, ResizingKeepsProportionsForPicturesUnlessControlAndForOthersWithControl)
{
    const struct
    {
        // The outcome is true exactly when the first two columns differ: Control reverses the
        // default of either kind.
        bool picture;
        bool control;
        bool keeps;
    } cases[] = {
        {true, false, true},
        {true, true, false},
        {false, false, false},
        {false, true, true},
    };
    for (const auto& c : cases)
    {
        GUIObject* object = nullptr;
        // The recorded moves belong to the concrete element types and cannot be reached through
        // GUIObject, so a pointer to the list is kept. It points into the object and is valid only
        // until the page's children are deleted.
        const std::vector<ElementMove>* moves = nullptr;
        if (c.picture)
        {
            auto* picture = Add<GUIQuickTimePicture>(GRealRect(1, 1, 3, 3));
            object = picture;
            moves = &picture->mMoves;
        }
        else
        {
            auto* table = Add<GUITable>(GRealRect(1, 1, 3, 3));
            object = table;
            moves = &table->mMoves;
        }
        // The press is on the bottom right corner and the drag goes to (3.5, 3.25). The deltas 0.5
        // and 0.25 are exact in binary, which is why they are compared without a tolerance.
        GXMouseEvent press = Press(object, GRealPoint(3, 3));
        press.areaKind = 7;
        Send(press);
        GXMouseEvent move = Move(object, GRealPoint(3.5, 3.25));
        move.control = c.control;
        Send(move);
        Send(Release(object, GRealPoint(3.5, 3.25)));
        ASSERT_FALSE(moves->empty());
        EXPECT_EQ(7, moves->front().kind);
        EXPECT_EQ(c.keeps, moves->front().keepProportions) << c.picture << c.control;
        EXPECT_EQ(0.5, moves->front().delta.x);
        EXPECT_EQ(0.25, moves->front().delta.y);
        // Empties the page so that the next case does not start with this object still selected.
        Page().DeleteAllChildren();
    }
}

TEST_F(PageMouse, TheCloseBoxRemovesAnAnalysisBoxInOneStepAndTheRightButtonShowsItsMenu)
{
    auto* graph = Add<GUIGraphCartesian>(GRealRect(1, 1, 5, 4));
    auto* helper = Add<GUIHelperPointsTangent>(GRealRect(2, 2, 3, 3));
    helper->SetSubordinateToID(graph->GetID());
    // Taken now because the helper is deleted by the left click; from then on only its ID may be
    // used, not the pointer.
    const int helperID = helper->GetID();

    // Button 3 on area kind 8, the close box. The menu has to win over the area, or asking for the
    // menu would delete the box.
    GXMouseEvent right = Press(helper, GRealPoint(2.9, 2.1), 3);
    right.areaKind = 8;
    Send(right);
    ASSERT_NE(nullptr, Page().GetDeepChildPtrFromID(helperID)) << "a right click does not close";
    ASSERT_EQ(1u, Page().mMenus.size());
    // The menu list holds responder pointers, so the helper is converted to that base before the
    // comparison.
    EXPECT_EQ(static_cast<GXMouseResponder*>(helper), Page().mMenus[0]);
    EXPECT_EQ(0, UndoSteps());

    std::vector<int> closedIDs;
    mBrain.mOnMessage = [&](int message, void* data)
    {
        // The data is read as an ID only for these two messages, since other messages may carry
        // something else. Closing is expected to announce the helper's ID twice.
        if ((message == 252 || message == 23) && data)
            closedIDs.push_back(*static_cast<int*>(data));
    };
    GXMouseEvent left = Press(helper, GRealPoint(2.9, 2.1));
    left.areaKind = 8;
    Send(left);
    // The callback refers to the local list, so it is taken off as soon as the click is done.
    mBrain.mOnMessage = nullptr;
    EXPECT_EQ(nullptr, Page().GetDeepChildPtrFromID(helperID));
    EXPECT_EQ((std::vector<int>{helperID, helperID}), closedIDs);
    EXPECT_EQ(1, UndoSteps());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_HELPEROBJECTCLOSED"), mBrain.mUndoLabels.back());
    // The object pressed no longer exists, so no drag may be left waiting for it.
    EXPECT_FALSE(Page().IsMouseTracking());

    // The page's own menu on empty space.
    Send(Press(nullptr, GRealPoint(8, 6), 3));
    ASSERT_EQ(2u, Page().mMenus.size());
    EXPECT_EQ(nullptr, Page().mMenus[1]);
}

TEST_F(PageMouse, AnAreaThatDragsItselfGetsTheDragUntilItHandsItBack)
{
    // Moves and resizes stay on the page: one of letter size.
    Page().SetXBounds(GRealRect(0, 0, 10, 7.5));
    auto* box = Add<GUIRect>(GRealRect(1, 1, 2, 2));
    GXMouseEvent press = Press(box, GRealPoint(1.5, 1.5));
    // Area kind 9 hands the drag to the element, whose answer decides who goes on: 9 keeps it, -1
    // gives it back to the page.
    press.areaKind = 9;
    Send(press);
    Send(Move(box, GRealPoint(1.6, 1.5)));
    EXPECT_EQ(GRealRect(1, 1, 2, 2), box->GetXBounds());
    EXPECT_EQ(0, UndoSteps());
    box->mDragAnswer = -1;
    Send(Move(box, GRealPoint(1.7, 1.5)));
    // The page takes over from the last point, not from the press: 1.7 - 1.6 moves the left edge
    // from 1.0 to 1.1, where counting from 1.5 would give 1.2. The list below has no "up", because
    // the release then belongs to the page.
    EXPECT_NEAR(1.1, box->GetXBounds().left, 1e-12) << "handed back: the page moves it";
    Send(Release(box, GRealPoint(1.7, 1.5)));
    EXPECT_EQ((std::vector<std::wstring>{L"down", L"first drag", L"drag"}), box->mAreaEvents);

    // The same press without any move: the element still owns it at the release and hears "up",
    // with no drag event in between.
    box->mAreaEvents.clear();
    box->mDragAnswer = 9;
    press = Press(box, GRealPoint(1.5, 1.5));
    press.areaKind = 9;
    Send(press);
    Send(Release(box, GRealPoint(1.5, 1.5)));
    EXPECT_EQ((std::vector<std::wstring>{L"down", L"up"}), box->mAreaEvents);
}

TEST_F(PageMouse, ATooltipShowsAfterTheDelayAtRestAndGoesAtTheNextPoint)
{
    auto* box = Add<GUIRect>(GRealRect(1, 1, 3, 3));
    box->mTooltip = L"Drag to move";
    GXMouseEvent over = Move(box, GRealPoint(2, 2));
    over.areaName = L"tip";
    Send(over);
    // A reference to the page's own timer, so each later check sees its current state.
    const GQZTTimer& timer = Page().GetTooltipTimer();
    EXPECT_EQ(GQZTTimer::kRunning, timer.GetState());
    EXPECT_EQ(500, timer.GetInterval());
    EXPECT_TRUE(Page().mTooltipsShown.empty());

    // The timer's message shows it at the page point.
    Page().Message(56, nullptr);
    ASSERT_EQ(1u, Page().mTooltipsShown.size());
    EXPECT_EQ(L"Drag to move", Page().mTooltipsShown[0].first);
    EXPECT_EQ(GRealPoint(2, 2), Page().mTooltipsShown[0].second);
    EXPECT_NE(GQZTTimer::kRunning, timer.GetState());

    // At the same point it stays; at another it goes, and without a tooltip
    // nothing waits.
    const int hidden = Page().mTooltipsHidden;
    Send(over);
    EXPECT_EQ(hidden, Page().mTooltipsHidden);
    GXMouseEvent away = Move(box, GRealPoint(2.01, 2));
    Send(away);
    EXPECT_EQ(hidden + 1, Page().mTooltipsHidden);
    EXPECT_NE(GQZTTimer::kRunning, timer.GetState());
}

TEST_F(PageMouse, TheElementsOwnCursorStandsForCursor53)
{
    auto* box = Add<GUIRect>(GRealRect(1, 1, 3, 3));
    // 49 is the element's answer and shows as the wait cursor; 53 in the event only asks for the
    // element's own.
    box->mCursor = 49;
    GXMouseEvent over = Move(box, GRealPoint(2, 2));
    over.cursor = 53;
    Send(over);
    ASSERT_NE(nullptr, QGuiApplication::overrideCursor());
    EXPECT_EQ(Qt::WaitCursor, QGuiApplication::overrideCursor()->shape());
    // Without a target the arrow.
    GXMouseEvent empty = Move(nullptr, GRealPoint(6, 6));
    empty.cursor = 53;
    Send(empty);
    // Null means that no override is left, which gives the normal arrow. Qt keeps override cursors
    // for the whole application, so one left behind would carry over into later tests.
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
}

TEST_F(PageMouse, DeselectingAllButOneCommitsTheOthersEdits)
{
    auto* kept = Add<GUIRect>(GRealRect(1, 1, 2, 2));
    auto* other = Add<GUITextAnnotation>(GRealRect(3, 3, 4, 4));
    kept->SetSelected(true);
    other->SetSelected(true);
    // The edit starts on the object that is about to lose its selection, so deselecting it has to
    // end the edit too.
    other->ActivateLocalEditInArea(std::wstring());
    Page().DeselectAllButOneObject(kept->GetID());
    EXPECT_TRUE(kept->IsSelected());
    EXPECT_FALSE(other->IsSelected());
    EXPECT_FALSE(other->IsLocalEditActive());
    // An ID of no object deselects all.
    Page().DeselectAllButOneObject(-5);
    EXPECT_FALSE(kept->IsSelected());
}
} // namespace
