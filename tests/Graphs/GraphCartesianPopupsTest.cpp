// The cartesian graph's axis-title popups (which columns each axis offers
// and what a choice does to the curves, the base column and the undo list)
// and its right-button menu, with the page's right-button dispatch to the
// object under the mouse. Popups are answered as a person would: the entry
// made active in the open menu and Return pressed.
#include "BrainFixture.h"
#include "COwnerDrawMenu.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "CWinXPage.h"
#include "DialogDoubles.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "GUITable.h"
#include "RecordingDC.h"
#include "STracePair.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Names = std::vector<std::wstring>;
using Pairs = std::set<std::pair<int, int>>;

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Answers the next popup menu that opens while it lives: notes its name and
// entries, then makes the entry that choose picks active and presses Return
// (a negative pick closes the menu with nothing chosen).
class PopupAnswer
{
public:
    // An open popup menu runs its own event loop and holds up the test's code, so the answer has
    // to come from a timer that fires inside that loop. Create the object before the action that
    // opens the menu.
    explicit PopupAnswer(std::function<int(const Names&)> choose) : mChoose(std::move(choose))
    {
        // A zero interval fires whenever the event loop has nothing else waiting, so the menu is
        // noticed soon after it opens.
        mTimer.setInterval(0);
        QObject::connect(&mTimer, &QTimer::timeout,
                         [this]
                         {
                             // Null when no popup is open or when the popup is not a QMenu. The
                             // timer then keeps running and looks again.
                             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                             if (!menu)
                                 return;
                             // Stopped before anything else, because mBeforeChoice may process
                             // events. A timer still running would enter this handler a second
                             // time for the same menu.
                             mTimer.stop();
                             ++mShown;
                             mName = menu->objectName().toStdWString();
                             mEntries.clear();
                             for (QAction* action : menu->actions())
                                 mEntries.push_back(action->text().toStdWString());
                             if (mBeforeChoice)
                                 mBeforeChoice(menu);
                             const int pick = mChoose(mEntries);
                             // A pick past the last entry is treated like a negative one. The menu
                             // has to be closed in either case, or its loop would never return to
                             // the test.
                             if (pick < 0 || pick >= static_cast<int>(menu->actions().size()))
                             {
                                 menu->close();
                                 return;
                             }
                             menu->setActiveAction(menu->actions().at(pick));
                             QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                             // sendEvent delivers the key before it returns, so the event can live
                             // on the stack.
                             QCoreApplication::sendEvent(menu, &enter);
                         });
        mTimer.start();
    }
    // Picks the entry of that text.
    static PopupAnswer Choosing(const std::wstring& text)
    {
        // Returned as a temporary, which C++17 builds directly in the caller's variable. That
        // matters because the timer's lambda holds this, and a QTimer cannot be copied or moved.
        return PopupAnswer(
            [text](const Names& entries)
            {
                const auto at = std::find(entries.begin(), entries.end(), text);
                // A text that is not in the menu gives -1, so the menu closes and the test fails
                // on its expectations instead of hanging.
                return at == entries.end() ? -1 : static_cast<int>(at - entries.begin());
            });
    }
    // Runs on the open menu before the entry is chosen.
    std::function<void(QMenu*)> mBeforeChoice;
    // Stays 0 when no menu opened and reaches 1 at most, since the timer is not started again.
    int mShown = 0;
    std::wstring mName;
    Names mEntries;

private:
    std::function<int(const Names&)> mChoose;
    // Dies with the object, which ends the polling when no menu ever came.
    QTimer mTimer;
};

// A cartesian graph that notes the autoscale requests it gets and runs them.
class NotingGraph : public GUIGraphCartesian
{
public:
    using GUIGraphCartesian::GUIGraphCartesian;
    // Unlike a graph that merely lists requests, this one also rescales. The kind is noted first,
    // so requests made from inside the base call come after it in the list.
    void DoAutoscale(int kind, const std::vector<GRealPoint>* extra) override
    {
        mAutoscales.push_back(kind);
        GUIGraphCartesian::DoAutoscale(kind, extra);
    }
    std::vector<int> mAutoscales;
};

// Two runs of Time (s), Position (m) and one more column each (Velocity in
// Run 1, Force in Run 2) on a shown page of 10 by 7.5 in a 500 by 375
// window; the program takes the mouse.
class CartesianPopups : public BrainFixture
{
protected:
    CartesianPopups()
    {
        // This switch sits on the application object, which outlives the test, so the destructor
        // has to turn it off again.
        CWinTarn::GetApp()->SetInitialised(true);
        GDocument* document = Brain().GetDocument();
        mPage = new GPage(document);
        document->InsertObject(mPage, 0, false);
        document->SetCurrentPageIndex(document->GetChildIndexFromID(mPage->GetID()), false);
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        // With this size one page unit is 50 pixels both ways (500 / 10 and 375 / 7.5), the factor
        // PressAt relies on. Change one and the other must follow.
        if (mPage->OSGetWindow())
            mPage->OSGetWindow()->GetWindow()->setGeometry(0, 0, 500, 375);
        mRun1 = Run(L"Run 1", L"Velocity");
        mRun2 = Run(L"Run 2", L"Force");
        GMessenger::ClearPendingMessages();
    }
    ~CartesianPopups() override
    {
        GMessenger::ClearPendingMessages();
        CWinTarn::GetApp()->SetInitialised(false);
        DeleteBrain();
    }

    // The third column carries no units, and its name tells the runs apart. Time and Position
    // exist in both runs, so a choice by name can match two columns.
    GDataSet* Run(const std::wstring& name, const std::wstring& third)
    {
        GDataSet* set = Brain().GetDataWorld()->CreateDataSet(name);
        Column(set, L"Time", L"s", {0, 1, 2, 3});
        Column(set, L"Position", L"m", {1, 2, 4, 8});
        Column(set, third, L"", {3, 2, 1, 0});
        return set;
    }
    static GColumn* Column(GDataSet* set, const std::wstring& name, const std::wstring& units,
                           const std::vector<double>& values)
    {
        GColumn* column = set->CreateColumn(name);
        if (!units.empty())
            column->SetUnits(units);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }
    // The name has to be one the set holds, as the result is used without a check.
    static int ID(GDataSet* set, const wchar_t* name) { return set->GetColumnByName(name)->GetID(); }

    // The graph goes into the page first, and gets its bounds before the layout that depends on
    // them. Without the layout the title and data areas that the mouse tests aim at would not be
    // worked out.
    NotingGraph* AddGraph()
    {
        auto* graph = new NotingGraph(mPage);
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        graph->OS_XInitializeOSUIObject(mPage);
        Layout(graph);
        return graph;
    }
    // Position of both runs against their times.
    NotingGraph* PositionGraph()
    {
        NotingGraph* graph = AddGraph();
        graph->AddTrace(ID(mRun1, L"Position"), ID(mRun1, L"Time"));
        graph->AddTrace(ID(mRun2, L"Position"), 0);
        // Adding traces may ask for autoscales; they are dropped so that a test counts just the
        // requests of its own choices.
        graph->mAutoscales.clear();
        return graph;
    }
    // Works out the element areas without painting a window: the drawing goes to a recording
    // device, with the page of 10 by 7.5 mapped to 1000 by 750, or 100 device units to one page
    // unit.
    static void Layout(GUIGraph2D* graph)
    {
        // Declared before the context, which keeps a pointer to it, so it is destroyed after the
        // context.
        RecordingDC device;
        GXDrawingContext context(true);
        context.SetTransformation(GRealRect(0.0, 0.0, 10.0, 7.5), GRealRect(0.0, 0.0, 1000.0, 750.0));
        context.mDeviceContext = &device;
        graph->ResizeElementAreas(&context);
    }
    // Base and trace IDs as a set, so the order of the curves does not matter in comparisons. Two
    // equal pairs would count as one; a test that cares about duplicates needs another check.
    static Pairs PairsOf(const GUIGraph2D* graph)
    {
        Pairs pairs;
        for (const STracePair& pair : graph->TracePairs())
            pairs.insert({pair.baseColumnID, pair.traceID});
        return pairs;
    }
    std::size_t UndoSteps() { return Brain().GetUndoStack().size(); }
    // A press of the button (1 left, 3 right) at the page point, through
    // the page's window.
    void PressAt(const GRealPoint& point, int button)
    {
        CWinXPage* window = mPage->OSGetWindow();
        ASSERT_NE(nullptr, window);
        // Page units to window pixels with the fraction cut off: the point (8.5, 3) becomes pixel
        // (425, 150).
        const int x = static_cast<int>(point.x * 50);
        const int y = static_cast<int>(point.y * 50);
        const bool left = button == 1;
        // For the left button just the press is sent. The title popup opens during it, and a test
        // checks that the page does not go on waiting for the release.
        window->OnMouseMessage(left ? CWinXPage::MouseMessage::LeftDown : CWinXPage::MouseMessage::RightDown,
                               left ? CWinXPage::kLeftButtonFlag : CWinXPage::kRightButtonFlag, x, y);
        // The release follows at the same pixel with no button flag, so a right press is a
        // complete click.
        if (!left)
            window->OnMouseMessage(CWinXPage::MouseMessage::RightUp, 0, x, y);
    }
    // Element areas are measured from the graph's own corner, so the graph's left and top are
    // added. An area centred at (0.2, 2) in a graph placed at (1, 1) gives the page point (1.2,
    // 3).
    static GRealPoint CentreOnPage(const GUIGraph2D* graph, const wchar_t* area)
    {
        const GRealRect local = graph->GetElementAreaRect(area);
        const GRealRect bounds = graph->GetXBounds();
        return GRealPoint(bounds.left + (local.left + local.right) / 2, bounds.top + (local.top + local.bottom) / 2);
    }

    GPage* mPage = nullptr;
    GDataSet* mRun1 = nullptr;
    GDataSet* mRun2 = nullptr;
};
} // namespace

// --- The names offered ---

TEST_F(CartesianPopups, EachAxisOffersTheColumnsThatFitIt)
{
    // The number passed to GetPopupColumnNames picks the axis: 0 for X, 1 for the left Y and 2 for
    // the right Y.
    NotingGraph* graph = PositionGraph();
    const std::wstring all = Text(L"ZUZI_ALL");
    const std::wstring more = Text(L"ZUZI_MORE");
    // Every distinct name of both runs once.
    EXPECT_EQ((Names{L"Time", L"Position", L"Velocity", L"Force", more}), graph->GetPopupColumnNames(0));
    // Time is labelled like the base column: offered only as the base entry.
    EXPECT_EQ((Names{L"Position", L"Velocity", L"Force", all, L"Time", more}), graph->GetPopupColumnNames(1));

    // The right axis leaves out what the left one plots.
    graph->AddTraceOnRightYAxis(ID(mRun2, L"Force"));
    // Force stays in the list although it is plotted, because it is on the right axis itself.
    // Position is on the left and drops out.
    EXPECT_EQ((Names{L"Velocity", L"Force", all, L"Time", more}), graph->GetPopupColumnNames(2));

    // A base column of other units labels the other run's Time otherwise.
    mRun2->GetColumnByName(L"Time")->SetUnits(L"min");
    // Time now appears twice. The entry before Force is the other run's column, whose label no
    // longer matches the base column's; the one after All is the base entry.
    EXPECT_EQ((Names{L"Position", L"Velocity", L"Time", L"Force", all, L"Time", more}),
              graph->GetPopupColumnNames(1));

    // One name gives no All.
    NotingGraph* single = AddGraph();
    // Time is the base entry here, which leaves Angle as the one ordinary name.
    GDataSet* run3 = Brain().GetDataWorld()->CreateDataSet(L"Run 3");
    Column(run3, L"Time", L"s", {0, 1});
    Column(run3, L"Angle", L"", {5, 6});
    single->AddTrace(ID(run3, L"Angle"), 0);
    EXPECT_EQ((Names{L"Angle", L"Time", more}), single->GetPopupColumnNames(1));

    // Nothing plotted: the latest run's columns, else none.
    NotingGraph* empty = AddGraph();
    EXPECT_EQ((Names{more}), empty->GetPopupColumnNames(0));
    EXPECT_EQ((Names{more}), empty->GetPopupColumnNames(1));
    mRun2->SetLatest(true);
    EXPECT_EQ((Names{L"Time", L"Position", L"Force", more}), empty->GetPopupColumnNames(0));
    // With nothing plotted there is no base column, so Time is listed as an ordinary name and no
    // base entry follows All.
    EXPECT_EQ((Names{L"Time", L"Position", L"Force", all, more}), empty->GetPopupColumnNames(1));
}

// --- Choices ---

TEST_F(CartesianPopups, AYChoiceReplacesTheAxisCurvesWithThatColumnOfEachRun)
{
    NotingGraph* graph = PositionGraph();
    const int time1 = ID(mRun1, L"Time");
    const int time2 = ID(mRun2, L"Time");
    const std::size_t before = UndoSteps();

    // All: every listed column of every run, each against its run's time.
    const Names names = graph->GetPopupColumnNames(1);
    // Fatal on a mismatch, because the call below chooses by position: index 3 has to be All.
    ASSERT_EQ((Names{L"Position", L"Velocity", L"Force", Text(L"ZUZI_ALL"), L"Time", Text(L"ZUZI_MORE")}), names);
    graph->DoPopupColumnSelection(names, 3, 1);
    EXPECT_EQ((Pairs{{time1, ID(mRun1, L"Position")},
                     {time2, ID(mRun2, L"Position")},
                     {time1, ID(mRun1, L"Velocity")},
                     {time2, ID(mRun2, L"Force")}}),
              PairsOf(graph));
    // One step for the whole choice, although it plots four curves.
    EXPECT_EQ(before + 1, UndoSteps());
    // Four curves were plotted and four autoscales are expected.
    EXPECT_EQ(4u, graph->mAutoscales.size());

    // One name that both runs have.
    graph->DoPopupColumnSelection(graph->GetPopupColumnNames(1), 0, 1);
    // Index 0 is Position, which brings back one curve for each run and removes Velocity and
    // Force.
    EXPECT_EQ((Pairs{{time1, ID(mRun1, L"Position")}, {time2, ID(mRun2, L"Position")}}), PairsOf(graph));

    // One that only the first run has; the second run is then no longer
    // offered.
    graph->DoPopupColumnSelection(graph->GetPopupColumnNames(1), 1, 1);
    // Index 1 is Velocity. Run 2 has no such column, so its curve goes without a replacement.
    EXPECT_EQ((Pairs{{time1, ID(mRun1, L"Velocity")}}), PairsOf(graph));
    EXPECT_EQ((Names{L"Position", L"Velocity", Text(L"ZUZI_ALL"), L"Time", Text(L"ZUZI_MORE")}),
              graph->GetPopupColumnNames(1));

    // A name no run has: the curves are gone, in one undo step.
    const std::size_t steps = UndoSteps();
    // The names come from the caller, so the test can pass a name that the popup would not offer.
    graph->DoPopupColumnSelection({L"Nothing", L"Position", Text(L"ZUZI_MORE")}, 0, 1);
    EXPECT_TRUE(graph->TracePairs().empty());
    EXPECT_EQ(steps + 1, UndoSteps());
    // The base column stays.
    EXPECT_EQ(time1, graph->GetBaseColumnID());
}

TEST_F(CartesianPopups, TheRightAxisChoiceKeepsTheLeftCurvesAndAManualAxisIsNotRescaled)
{
    NotingGraph* graph = PositionGraph();
    graph->AddTraceOnRightYAxis(ID(mRun1, L"Velocity"));
    const Pairs left{{ID(mRun1, L"Time"), ID(mRun1, L"Position")}, {ID(mRun2, L"Time"), ID(mRun2, L"Position")}};

    const Names names = graph->GetPopupColumnNames(2);
    // Index 1 is chosen below. Position is plotted on the left and missing from this list, so
    // Force follows Velocity directly.
    ASSERT_EQ(L"Force", names.at(1));
    graph->SetRightYScaleMode(3);
    graph->DoPopupColumnSelection(names, 1, 2);
    // Velocity was on the right axis and is replaced by Force; the two Position curves on the left
    // must survive.
    Pairs expected = left;
    expected.insert({ID(mRun2, L"Time"), ID(mRun2, L"Force")});
    EXPECT_EQ(expected, PairsOf(graph));
    EXPECT_EQ((std::vector<int>{ID(mRun2, L"Force")}), graph->GetRightYAxisColumnIDs());
    EXPECT_TRUE(graph->IsRightYAxisShown());
    // The kind requested equals the right axis's scale mode, 3. The left choice below runs in mode
    // 2 and must request nothing.
    EXPECT_EQ((std::vector<int>{3}), graph->mAutoscales);

    // A left choice takes a right-axis column back to the left.
    graph->mAutoscales.clear();
    graph->SetYScaleMode(2);
    graph->DoPopupColumnSelection({L"Force", L"Position", Text(L"ZUZI_MORE")}, 0, 1);
    // Force leaves the right axis and the two Position curves leave the left, so a single pair
    // remains. The right axis, now empty, is hidden as well.
    EXPECT_EQ((Pairs{{ID(mRun2, L"Time"), ID(mRun2, L"Force")}}), PairsOf(graph));
    EXPECT_TRUE(graph->GetRightYAxisColumnIDs().empty());
    EXPECT_FALSE(graph->IsRightYAxisShown());
    EXPECT_TRUE(graph->mAutoscales.empty());
}

TEST_F(CartesianPopups, AGraphWithoutBaseTakesTheTimeColumnOrForTimeTheLastOtherColumn)
{
    // An empty graph offers the columns of the latest run. Without this its popup would hold
    // nothing but More.
    mRun1->SetLatest(true);
    const struct
    {
        // The run's columns are Time, Position and Velocity. Position gets Time as its base; Time
        // cannot be its own base and takes Velocity, the last of the others.
        const wchar_t* chosen;
        const wchar_t* base;
    } cases[] = {{L"Position", L"Time"}, {L"Time", L"Velocity"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(GTextUtils::ConvertWideToNarrow(c.chosen));
        NotingGraph* graph = AddGraph();
        const Names names = graph->GetPopupColumnNames(1);
        const auto at = std::find(names.begin(), names.end(), std::wstring(c.chosen));
        // Stops here if the name is missing, since the distance computed next would point past the
        // end of the list.
        ASSERT_NE(names.end(), at);
        graph->DoPopupColumnSelection(names, static_cast<int>(at - names.begin()), 1);
        EXPECT_EQ(ID(mRun1, c.base), graph->GetBaseColumnID());
        EXPECT_EQ((Pairs{{ID(mRun1, c.base), ID(mRun1, c.chosen)}}), PairsOf(graph));
    }
}

TEST_F(CartesianPopups, AnXChoiceMakesTheFirstRunsColumnTheBaseAndAutoscalesByTheXMode)
{
    NotingGraph* graph = PositionGraph();
    // Mode 1 makes the choice ask for kind 1. The second half repeats the choice in mode 2, where
    // no autoscale may be requested.
    graph->SetXScaleMode(1);
    graph->DoPopupColumnSelection(graph->GetPopupColumnNames(0), 2, 0); // Velocity: Run 1 only
    EXPECT_EQ(ID(mRun1, L"Velocity"), graph->GetBaseColumnID());
    EXPECT_EQ((std::vector<int>{1}), graph->mAutoscales);

    graph->mAutoscales.clear();
    graph->SetXScaleMode(2);
    graph->DoPopupColumnSelection(graph->GetPopupColumnNames(0), 3, 0); // Force: Run 2
    EXPECT_EQ(ID(mRun2, L"Force"), graph->GetBaseColumnID());
    EXPECT_TRUE(graph->mAutoscales.empty());
}

TEST_F(CartesianPopups, MoreOpensTheAxisDialogAfterTheUndoStep)
{
    NotingGraph* graph = PositionGraph();
    int xCalls = 0;
    int yCalls = 0;
    int rightCalls = 0;
    // Each double stands in for one dialog while it is in scope. It counts the call and returns
    // false, as a cancelled dialog would.
    ScopedDialogDouble xDialog(&GDialogs::DoXOptionsDlg,
                               [&](SGUIGraphCartesianMultiDlgOptions*)
                               {
                                   ++xCalls;
                                   return false;
                               });
    ScopedDialogDouble yDialog(&GDialogs::DoYOptionsDlg,
                               [&](SGUIGraphCartesianMultiDlgOptions*)
                               {
                                   ++yCalls;
                                   return false;
                               });
    ScopedDialogDouble rightDialog(&GDialogs::DoDoubleYOptionsDlg,
                                   [&](SGUIGraphCartesianMultiDlgOptions*)
                                   {
                                       ++rightCalls;
                                       return false;
                                   });
    const Pairs pairs = PairsOf(graph);
    for (int axis : {0, 1, 2})
    {
        const std::size_t before = UndoSteps();
        const Names names = graph->GetPopupColumnNames(axis);
        // More is the last entry on each axis, so its index is the size less one.
        graph->DoPopupColumnSelection(names, static_cast<int>(names.size()) - 1, axis);
        // Cancelled: the step is there all the same, and nothing changed.
        EXPECT_EQ(before + 1, UndoSteps()) << axis;
        EXPECT_EQ(pairs, PairsOf(graph)) << axis;
    }
    // Each axis leads to its own dialog, once. A mix-up between axes would leave one counter at 0
    // and another at 2.
    EXPECT_EQ(1, xCalls);
    EXPECT_EQ(1, yCalls);
    EXPECT_EQ(1, rightCalls);
}

TEST_F(CartesianPopups, OneUndoBringsBackTheCurvesAChoiceReplaced)
{
    NotingGraph* graph = PositionGraph();
    // The graph is found again by its ID after the undo. The old pointer is not used any more,
    // since the undo may have replaced the object.
    const int graphID = graph->GetID();
    const Pairs pairs = PairsOf(graph);
    graph->DoPopupColumnSelection(graph->GetPopupColumnNames(1), 1, 1);
    // Makes sure the choice changed something; otherwise the comparison after the undo would pass
    // without proving anything.
    ASSERT_NE(pairs, PairsOf(graph));
    Brain().DoAppUndo();
    // Casts to GUIGraphCartesian and not to NotingGraph, because a restored graph need not be of
    // the test's own subclass.
    auto* restored = dynamic_cast<GUIGraphCartesian*>(GStdObject::GetObjectPtrFromID(graphID));
    ASSERT_NE(nullptr, restored);
    EXPECT_EQ(pairs, PairsOf(restored));
}

// --- Through the mouse ---

TEST_F(CartesianPopups, APressOnTheYTitlePopsUpTheNamesAndTheChoiceIsPlotted)
{
    NotingGraph* graph = PositionGraph();
    // Taken before the press, because the choice of Force changes which names are offered.
    const Names offered = graph->GetPopupColumnNames(1);
    PopupAnswer answer = PopupAnswer::Choosing(L"Force");
    PressAt(CentreOnPage(graph, L"GXE_Graph2DYAxisTitle"), 1);
    EXPECT_EQ(1, answer.mShown);
    EXPECT_EQ(offered, answer.mEntries);
    EXPECT_EQ((Pairs{{ID(mRun2, L"Time"), ID(mRun2, L"Force")}}), PairsOf(graph));
    // The menu took the release: the page is not left dragging the graph.
    EXPECT_EQ(nullptr, mPage->GetObjectCapturingMouse());

    // Closed without a choice: nothing changes and no step is recorded.
    const std::size_t before = UndoSteps();
    // A second answer is needed, as the first one stopped its timer after one menu.
    PopupAnswer none([](const Names&) { return -1; });
    PressAt(CentreOnPage(graph, L"GXE_Graph2DXAxisTitle"), 1);
    EXPECT_EQ(1, none.mShown);
    EXPECT_EQ(before, UndoSteps());
}

TEST_F(CartesianPopups, AGraphInADialogWindowShowsNoPopup)
{
    NotingGraph* graph = PositionGraph();
    QWidget dialogWindow;
    // Giving the graph a window of its own is what marks it here as part of a dialog.
    graph->SetOwnWindow(&dialogWindow);
    PopupAnswer answer = PopupAnswer::Choosing(L"Force");
    GXMouseEvent event;
    // The centre is used as it is, relative to the graph, because the handler is called directly
    // and not through the page.
    event.position = graph->GetElementAreaRect(L"GXE_Graph2DYAxisTitle").Center();
    const std::size_t before = UndoSteps();
    graph->OnAxisTitleClick(event, 1);
    // Gives the answer's timer a chance to fire, so that a menu that did open would be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(0, answer.mShown);
    EXPECT_EQ(before, UndoSteps());
    // dialogWindow is destroyed when the test ends, before the fixture takes down the graph, so
    // the graph must not keep its address.
    graph->SetOwnWindow(nullptr);
}

// --- The right-button menu ---

TEST_F(CartesianPopups, TheMenuListsEachCurvesColumnsOnceAndTheDataSets)
{
    NotingGraph* graph = AddGraph();
    const int base = ID(mRun1, L"Time");
    const int position = ID(mRun1, L"Position");
    const int velocity = ID(mRun1, L"Velocity");
    graph->AddTrace(position, base);
    graph->AddTrace(velocity, base);
    const std::wstring key = graph->GetContextualMenuKey();
    EXPECT_EQ(Text(L"ZUZI_RMB_GRAPH_CARTESIAN"), key);
    // The caller owns the menu, so it is freed at the end of the test.
    const std::unique_ptr<QMenu> menu(graph->OS_XGetContextualMenuPtr());
    ASSERT_NE(nullptr, menu);

    COwnerDrawMenu* columns = CWinMainFrame::GetSubMenuByKey(menu.get(), key, Text(L"ZUZI_MENU_DATA_COLUMN_OPTIONS"));
    ASSERT_NE(nullptr, columns);
    std::vector<int> commands;
    Names texts;
    for (QAction* action : columns->actions())
    {
        commands.push_back(action->data().toInt());
        texts.push_back(action->text().toStdWString());
    }
    // The codes run on from 3448 by one for each column, so a code says which position in the
    // remembered list is meant.
    EXPECT_EQ((std::vector<int>{3448, 3449, 3450}), commands);
    auto qualified = [](int id)
    { return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id))->GetQualifiedDisplayName(); };
    // Each curve gives its trace and then its base. Position and Time come from the first curve;
    // the second adds Velocity alone, since Time is already there.
    EXPECT_EQ((Names{qualified(position), qualified(base), qualified(velocity)}), texts);
    CWinMainFrame* frame = CWinTarn::GetApp()->GetMainFrame();
    // Same order as the codes: 3448 stands for Position, 3449 for Time and 3450 for Velocity.
    EXPECT_EQ((std::vector<std::int32_t>{position, base, velocity}), frame->GetRememberedColumnIDs());
    EXPECT_TRUE(columns->menuAction()->isEnabled());

    QMenu* sets = CWinMainFrame::GetSubMenuByKey(menu.get(), key, Text(L"ZUZI_MENU_DATA_DATASET_OPTIONS"));
    ASSERT_NE(nullptr, sets);
    Names setNames;
    for (QAction* action : sets->actions())
    {
        // Unlike the columns, these entries share one code, so here the text is what distinguishes
        // the data sets.
        EXPECT_EQ(3502, action->data().toInt());
        setNames.push_back(action->text().toStdWString());
    }
    EXPECT_EQ(Brain().GetDataWorld()->GetExposedDataSetNames(), setNames);
}

TEST_F(CartesianPopups, LongListsHandOutNoCodeBeyondTheirBlocks)
{
    // With Run 1, Run 2 and Wide this makes 28 data sets, more than the 21 codes from 3502 to
    // 3522.
    for (int i = 0; i < 25; ++i)
        Run(L"Extra " + std::to_wstring(i), L"Extra");
    NotingGraph* graph = AddGraph();
    GDataSet* wide = Brain().GetDataWorld()->CreateDataSet(L"Wide");
    Column(wide, L"Time", L"s", {0, 1});
    // 25 curves and their shared Time make 26 columns, more than the 22 codes from 3448 to 3469.
    for (int i = 0; i < 25; ++i)
        graph->AddTrace(Column(wide, L"C" + std::to_wstring(i), L"", {1, 2})->GetID(), 0);
    const std::wstring key = graph->GetContextualMenuKey();
    const std::unique_ptr<QMenu> menu(graph->OS_XGetContextualMenuPtr());
    ASSERT_NE(nullptr, menu);
    // A std::function and not auto, because the lambda calls itself for submenus. An entry that
    // opens a submenu is searched rather than checked, and separators are passed over.
    std::function<void(QMenu*, int, int)> within = [&](QMenu* sub, int first, int last)
    {
        for (QAction* action : sub->actions())
        {
            if (action->menu())
                within(action->menu(), first, last);
            else if (!action->isSeparator())
            {
                EXPECT_GE(action->data().toInt(), first) << action->text().toStdString();
                EXPECT_LE(action->data().toInt(), last) << action->text().toStdString();
            }
        }
    };
    QMenu* columns = CWinMainFrame::GetSubMenuByKey(menu.get(), key, Text(L"ZUZI_MENU_DATA_COLUMN_OPTIONS"));
    ASSERT_NE(nullptr, columns);
    within(columns, 3448, 3469);
    QMenu* sets = CWinMainFrame::GetSubMenuByKey(menu.get(), key, Text(L"ZUZI_MENU_DATA_DATASET_OPTIONS"));
    ASSERT_NE(nullptr, sets);
    within(sets, 3502, 3522);
}

TEST_F(CartesianPopups, AKeyWithoutDefinitionGivesNoMenu)
{
    class Undefined : public NotingGraph
    {
    public:
        using NotingGraph::NotingGraph;
        std::wstring GetContextualMenuKey() const override { return L"No such menu"; }
    };
    auto* graph = new Undefined(mPage);
    ASSERT_TRUE(mPage->InsertObject(graph, 0, false));
    // The unique_ptr frees the menu should one come back after all, so a failing test does not
    // leak it.
    EXPECT_EQ(nullptr, std::unique_ptr<QMenu>(graph->OS_XGetContextualMenuPtr()));
}

TEST_F(CartesianPopups, ARightPressShowsTheMenuOfWhatIsUnderTheMouse)
{
    NotingGraph* graph = PositionGraph();
    auto* table = new GUITable(mPage);
    ASSERT_TRUE(mPage->InsertObject(table, 0, false));
    // Starts at 7.5, to the right of the graph's edge at 7, so the two do not overlap. The empty
    // point (5, 6.5) lies below both, which end at 5.
    table->SetXBounds(GRealRect(7.5, 1, 9.5, 5));
    table->OS_XInitializeOSUIObject(mPage);
    const struct
    {
        const char* what;
        GRealPoint at;
        const wchar_t* menu;
    } cases[] = {
        {"graph", CentreOnPage(graph, L"GXE_Graph2DDataArea"), L"ZUZI_RMB_GRAPH_CARTESIAN"},
        {"table", GRealPoint(8.5, 3), L"ZUZI_RMB_TABLE"},
        {"empty page", GRealPoint(5, 6.5), L"ZUZI_RMB_PAGE"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new answer for each press, because one answers a single menu. It closes the menu, so
        // no command runs in this loop.
        PopupAnswer answer([](const Names&) { return -1; });
        PressAt(c.at, 3);
        EXPECT_EQ(1, answer.mShown);
        EXPECT_EQ(Text(c.menu), answer.mName);
    }

    // A choice in the graph's menu runs its command: the graph's options.
    int optionsShown = 0;
    ScopedDialogDouble options(&GDialogs::DoGraphCartesianOptionsDlg,
                               [&](SGUIGraphCartesianMultiDlgOptions*)
                               {
                                   ++optionsShown;
                                   return false;
                               });
    PopupAnswer choose = PopupAnswer::Choosing(Text(L"ZUZI_MENU_OPTIONS_GRAPH"));
    PressAt(CentreOnPage(graph, L"GXE_Graph2DDataArea"), 3);
    EXPECT_EQ(1, choose.mShown);
    EXPECT_EQ(1, optionsShown);
}

// --- As a person sees it ---

// The Y popup open over a drawn graph in the shown main window, and the
// graph after the choice: graph-axis-popup.png and graph-axis-popup-chosen.png
// in the working folder, for a person to look at (under a virtual X server
// the screen is grabbed with the menu on it).
TEST_F(CartesianPopups, ScreenshotOfTheYPopupAndTheGraphAfterTheChoice)
{
    NotingGraph* graph = PositionGraph();
    mFrame->resize(900, 600);
    mFrame->show();
    mPage->ShowPage();
    QWidget* window = mPage->OSGetWindow()->GetWindow();
    window->setGeometry(0, 0, 800, 600);
    // Repaints and handles events for half a second, so that the resized windows are laid out and
    // drawn before a picture is taken or the mouse is pressed.
    auto settle = [&]
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 500)
        {
            mPage->OS_XFlushInvalidation();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    };
    settle();
    auto shoot = [&](const QString& name)
    {
        QImage image;
        // The screen is tried first because the menu is a window of its own and is missing from a
        // grab of the frame. That grab is the fallback when the screen gives no image or one under
        // 10 pixels wide.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            image = screen->grabWindow(0, mFrame->x(), mFrame->y(), mFrame->frameGeometry().width(),
                                       mFrame->frameGeometry().height()).toImage();
        if (image.isNull() || image.width() < 10)
            image = mFrame->grab().toImage();
        EXPECT_TRUE(image.save(name)) << name.toStdString();
    };
    PopupAnswer answer = PopupAnswer::Choosing(L"Force");
    answer.mBeforeChoice = [&](QMenu*)
    {
        // Lets the menu paint itself before the picture. The answer's timer is already stopped, so
        // handling events here cannot choose an entry early.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        shoot(QStringLiteral("graph-axis-popup.png"));
    };
    const GRealRect bounds = graph->GetXBounds();
    const GRealRect title = graph->GetElementAreaRect(L"GXE_Graph2DYAxisTitle");
    const GRealPoint at(bounds.left + (title.left + title.right) / 2, bounds.top + (title.top + title.bottom) / 2);
    const GRealRect page = mPage->GetXBounds();
    window->activateWindow();
    // PressAt does not fit here, as it assumes 50 pixels per unit. This window is 800 by 600, or
    // 80 pixels per unit, so the factor is taken from the actual sizes.
    mPage->OSGetWindow()->OnMouseMessage(CWinXPage::MouseMessage::LeftDown, CWinXPage::kLeftButtonFlag,
                                         static_cast<int>(at.x * window->width() / page.Width()),
                                         static_cast<int>(at.y * window->height() / page.Height()));
    EXPECT_EQ(1, answer.mShown);
    EXPECT_EQ((Pairs{{ID(mRun2, L"Time"), ID(mRun2, L"Force")}}), PairsOf(graph));
    settle();
    shoot(QStringLiteral("graph-axis-popup-chosen.png"));
    // Hides what the test has shown before the fixture takes the page and the brain down.
    mPage->HidePage();
    mFrame->hide();
}
