// The two-dimensional graph's model as linked graphs and documents see it:
// axis setters and their broadcasts, links, traces, autoscale and zoom.
#include "BrainFixture.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GFunctionModel.h"
#include "GUIGraphCartesian.h"
#include "SDependencyIDList.h"
#include "GUtils.h"
#include "GXDrawingContext.h"
#include "RecordingDC.h"
#include "ScopedCommaUser.h"
#include "GPreferences.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// Keeps every axis record a graph broadcasts to it, in order, as
// (message, axis, value, graph ID); a log flag or mode is the value.
class AxisListener : public GStdObject
{
public:
    // The listener is a broadcast object of its own, since a graph finds its targets by ID.
    // AddGraph makes the same SetBroadcastCount call on its graphs.
    AxisListener() : GStdObject(20, nullptr) { SetBroadcastCount(1); }
    // The message number alone decides which record type data is cast to, so a new record type
    // needs its own branch here. Other messages leave data untouched and are kept by number in
    // mOther.
    int Message(int message, void* data) override
    {
        if (message == 254)
        {
            // The fields are copied out during the call, so the listener keeps no pointer into the
            // sender's record.
            const auto* r = static_cast<const SGraphRangeChange*>(data);
            mHeard.emplace_back(message, r->axis, r->value, r->graphID);
        }
        else if (message == 255)
        {
            const auto* r = static_cast<const SGraphLogChange*>(data);
            // The flag is stored as 1.0 or 0.0 so that the three record types fit one tuple type
            // and a test can compare a whole sequence with one EXPECT_EQ.
            mHeard.emplace_back(message, r->axis, r->logarithmic ? 1.0 : 0.0, r->graphID);
        }
        else if (message == 256)
        {
            const auto* r = static_cast<const SGraphAutoscaleChange*>(data);
            mHeard.emplace_back(message, r->axis, r->scaleMode, r->graphID);
        }
        else
            mOther.push_back(message);
        return 0;
    }
    // Looks at mHeard alone. For a message other than 254, 255 or 256 it gives 0; count those in
    // mOther instead.
    int Count(int message) const
    {
        return static_cast<int>(
            std::count_if(mHeard.begin(), mHeard.end(), [&](const auto& r) { return std::get<0>(r) == message; }));
    }
    // The axis number means different things by message. In a 254 it names an end: 0 and 1 are X
    // minimum and maximum, 2 and 3 those of Y, 4 and 5 those of the right Y axis. In a 255 or 256
    // it names a whole axis: 0 is X, 1 is Y and 2 is right Y.
    std::vector<std::tuple<int, int, double, int>> mHeard;
    std::vector<int> mOther;
};

// Gives each test a fresh brain with one current page and one data set. Graphs come from AddGraph
// without a layout; a test that needs axes with a size calls Layout as well.
class GraphScale : public BrainFixture
{
protected:
    GraphScale()
    {
        GDocument* document = Brain().GetDocument();
        mPage = new GPage(document);
        // The page must be in the document before the next line, which looks up its child index by
        // ID.
        document->InsertObject(mPage, 0, false);
        document->SetCurrentPageIndex(document->GetChildIndexFromID(mPage->GetID()), false);
        // The same 10 by 7.5 rectangle is the source area of the transformations used below, which
        // map it to 1000 by 750 device units, 100 for each page unit.
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        mRun = Brain().GetDataWorld()->CreateDataSet(L"Run");
        // Messages queued while the page and data set were made are dropped, so that they do not
        // arrive in the middle of a test.
        GMessenger::ClearPendingMessages();
    }
    ~GraphScale() override
    {
        // The queue is emptied while the brain still exists, so that no message is left over for
        // objects that DeleteBrain removes.
        GMessenger::ClearPendingMessages();
        DeleteBrain();
    }

    // Inserts the graph into the page and returns a plain pointer that the tests use but do not
    // delete. It has bounds but has not been laid out, so an autoscale request made now has to
    // wait.
    GUIGraphCartesian* AddGraph()
    {
        auto* graph = new GUIGraphCartesian(mPage);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // stand in a function that returns a pointer.
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetBroadcastCount(1);
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        return graph;
    }
    // Lays the graph out so that its axes have a size.
    static void Layout(GUIGraph2D* graph)
    {
        // The device is declared before the context that points to it. Locals are destroyed in
        // reverse order, so the pointer stays valid for as long as the context lives.
        RecordingDC device;
        GXDrawingContext context(true);
        context.SetTransformation(GRealRect(0.0, 0.0, 10.0, 7.5), GRealRect(0.0, 0.0, 1000.0, 750.0));
        context.mDeviceContext = &device;
        // Besides sizing the axes this runs an autoscale request that was waiting for a size, so a
        // call can change the graph's ranges.
        graph->ResizeElementAreas(&context);
    }
    static void Listen(GUIGraph2D* graph, AxisListener& listener) { graph->AddBroadcastTarget(listener.GetID()); }
    // Enters the link on both graphs, so a change made on either one reaches the other. The flag y
    // selects the list of Y links, otherwise the X links are used.
    static void Link(GUIGraph2D* a, GUIGraph2D* b, bool y)
    {
        y ? a->AddYLinkID(b->GetID()) : a->AddXLinkID(b->GetID());
        y ? b->AddYLinkID(a->GetID()) : b->AddXLinkID(a->GetID());
    }
    // Appends the values in order, so columns built from lists of equal length pair up row by row.
    GColumn* Column(GDataSet* set, const std::wstring& name, const std::vector<double>& values)
    {
        GColumn* column = set->CreateColumn(name);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }
    GColumn* Column(const std::wstring& name, const std::vector<double>& values) { return Column(mRun, name, values); }

    GPage* mPage = nullptr;
    GDataSet* mRun = nullptr;
};
} // namespace

// The setters' second argument differs by axis. For SetXMin and SetXMax it says whether the
// default is set too; for SetYMin, SetYMax and the right Y setters it says whether to broadcast.
TEST_F(GraphScale, SettersCompareFirstLimitTheMagnitudeAndBroadcastOnlyAChange)
{
    GUIGraphCartesian* graph = AddGraph();
    AxisListener listener;
    Listen(graph, listener);
    // A new graph runs from 0 to 100 on linear axes, so these three calls repeat what it already
    // has.
    graph->SetXMin(0.0);
    graph->SetYMin(0.0, true, false);
    graph->SetXLog(false);
    EXPECT_TRUE(listener.mHeard.empty()) << "values the graph has send nothing";

    // The first call moves the minimum from 0 to -20 and sends one 254. The second finds -20
    // already there, so the count stays at 1.
    graph->SetXMin(-20.0, true);
    graph->SetXMin(-20.0, true);
    EXPECT_EQ(1, listener.Count(254));
    graph->SetXMax(100.0, true);
    EXPECT_EQ(100.0, graph->GetXAxis().defaultMaximum);
    graph->SetXMax(7.0, false);
    graph->SetXMax(100.0, true);
    EXPECT_EQ(100.0, graph->GetXAxis().defaultMaximum) << "the default is set even when the end did not change";
    // The first call moves the end to 5 and leaves the default alone. The second changes nothing
    // on the axis but must still store 5 as the default, so the default cannot be set behind the
    // check for an unchanged value.
    graph->SetXMin(5.0, false);
    graph->SetXMin(5.0, true);
    EXPECT_EQ(5.0, graph->GetXAxis().defaultMinimum);

    listener.mHeard.clear();
    // Magnitudes are cut to 1e99 and keep their sign: 1e200 becomes 1e99 and -1e300 becomes -1e99.
    // The record sent for X carries the limited value, not the one passed in.
    graph->SetXMax(1e200);
    graph->SetYMax(-1e300, false, false);
    graph->SetRightYMin(1e150, false);
    EXPECT_EQ(1e99, graph->GetXMax());
    EXPECT_EQ(-1e99, graph->GetYMax());
    EXPECT_EQ(1e99, graph->GetRightYMin());
    ASSERT_EQ(1u, listener.mHeard.size()) << "Y and right Y without broadcast send no 254";
    EXPECT_EQ(std::make_tuple(254, 1, 1e99, graph->GetID()), listener.mHeard[0]);

    listener.mHeard.clear();
    graph->SetYMin(3.0, true, false);
    graph->SetRightYMax(4.0, true);
    graph->SetYLog(true);
    graph->SetRightYLog(true);
    // The repeated call adds no record, which is why the expected list ends with a single 255 for
    // the right axis.
    graph->SetRightYLog(true);
    const std::vector<std::tuple<int, int, double, int>> expected{
        {254, 2, 3.0, graph->GetID()}, {254, 5, 4.0, graph->GetID()},
        {255, 1, 1.0, graph->GetID()}, {255, 2, 1.0, graph->GetID()}};
    // Comparing the whole vector checks the order of the records and that nothing else was sent,
    // not just that these four are present.
    EXPECT_EQ(expected, listener.mHeard);
}

TEST_F(GraphScale, BroadcastAxisSettingsAnnouncesTwelveRecordsWithTheRightAxisOff)
{
    GUIGraphCartesian* graph = AddGraph();
    // The values are set before the listener is attached, so the list later holds nothing but what
    // BroadcastAxisSettings sends. Every value differs from its neighbours' so that swapped ends
    // or axes would show.
    graph->SetXMin(-1);
    graph->SetXMax(9);
    graph->SetXLog(true);
    graph->SetXScaleMode(3);
    graph->SetYMin(2, false, false);
    graph->SetYMax(8, false, false);
    graph->SetRightYMin(-5, false);
    graph->SetRightYMax(5, false);
    // The precondition that gives the test its point: the right axis is hidden, yet its four
    // records are expected along with the others.
    ASSERT_FALSE(graph->IsRightYAxisShown());
    AxisListener listener;
    Listen(graph, listener);
    graph->BroadcastAxisSettings();
    const int id = graph->GetID();
    // The test does not set these two modes, so it asks the graph for them and does not rely on
    // the starting values.
    const int y = graph->GetYScaleMode();
    const int r = graph->GetRightYScaleMode();
    // Four records for each axis, in the order minimum, maximum, log flag, scale mode, with X
    // first, then Y, then right Y.
    const std::vector<std::tuple<int, int, double, int>> expected{
        {254, 0, -1.0, id}, {254, 1, 9.0, id}, {255, 0, 1.0, id}, {256, 0, 3.0, id},
        {254, 2, 2.0, id},  {254, 3, 8.0, id}, {255, 1, 0.0, id}, {256, 1, y, id},
        {254, 4, -5.0, id}, {254, 5, 5.0, id}, {255, 2, 0.0, id}, {256, 2, r, id}};
    EXPECT_EQ(expected, listener.mHeard);
}

TEST_F(GraphScale, LinkedGraphsFollowOnlyTheAxesTheyAreLinkedAlong)
{
    GUIGraphCartesian* sender = AddGraph();
    GUIGraphCartesian* xLinked = AddGraph();
    GUIGraphCartesian* yLinked = AddGraph();
    // The two receivers are linked to the sender but not to each other, so what one of them
    // follows cannot reach the other by a detour.
    Link(sender, xLinked, false);
    Link(sender, yLinked, true);

    sender->SetXMin(-7);
    sender->SetXMax(70);
    sender->SetXLog(true);
    // The second argument must be true here: a Y change made without broadcast would not reach the
    // linked graph.
    sender->SetYMin(-3, true, false);
    sender->SetYMax(30, true, false);
    sender->SetYLog(true);
    sender->SetRightYAxis(true);
    sender->SetRightYMin(-9, true);
    sender->SetRightYMax(90, true);
    sender->SetRightYLog(true);
    sender->SetXScaleMode(1);

    EXPECT_EQ(-7, xLinked->GetXMin());
    EXPECT_EQ(70, xLinked->GetXMax());
    EXPECT_TRUE(xLinked->GetXLog());
    EXPECT_EQ(1, xLinked->GetXScaleMode());
    // 0 is the minimum a new graph starts with, so this shows that the sender's -3 never arrived.
    EXPECT_EQ(0, xLinked->GetYMin()) << "X links do not carry Y";
    EXPECT_FALSE(xLinked->GetYLog());

    EXPECT_EQ(-3, yLinked->GetYMin());
    EXPECT_EQ(30, yLinked->GetYMax());
    EXPECT_TRUE(yLinked->GetYLog());
    EXPECT_EQ(0, yLinked->GetXMin()) << "Y links do not carry X";
    // 3 is the X scale mode of a new graph; the sender's change to mode 1 must not show up here.
    EXPECT_EQ(3, yLinked->GetXScaleMode());
    for (GUIGraph2D* graph : {static_cast<GUIGraph2D*>(xLinked), static_cast<GUIGraph2D*>(yLinked)})
    {
        EXPECT_EQ(0, graph->GetRightYMin()) << "nobody follows the right axis";
        // Both graphs keep the starting range of 0 to 100, although the sender has shown its right
        // axis and broadcast -9 and 90 for it.
        EXPECT_EQ(100, graph->GetRightYMax());
        EXPECT_FALSE(graph->GetRightYLog());
    }

    // A graph that is not linked to the sender ignores the records.
    GUIGraphCartesian* stranger = AddGraph();
    // Makes the stranger a target without linking it. The records reach it, so it is the receiver
    // that must check the sender's ID against its links.
    sender->AddBroadcastTarget(stranger->GetID());
    sender->SetXMin(-8);
    sender->SetYMax(40, true, false);
    EXPECT_EQ(0, stranger->GetXMin());
    EXPECT_EQ(100, stranger->GetYMax());
}

// What ends the circle is that a setter compares before it broadcasts. When -42 comes back to a
// graph that already has it, nothing changes and nothing more is sent. Without that check the
// records would go round without end.
TEST_F(GraphScale, ARingOfThreeLinkedGraphsSettlesAfterOnePass)
{
    GUIGraphCartesian* a = AddGraph();
    GUIGraphCartesian* b = AddGraph();
    GUIGraphCartesian* c = AddGraph();
    Link(a, b, false);
    Link(b, c, false);
    Link(c, a, false);
    AxisListener listener;
    for (GUIGraph2D* graph : {a, b, c})
        Listen(graph, listener);
    a->SetXMin(-42);
    EXPECT_EQ(-42, b->GetXMin());
    EXPECT_EQ(-42, c->GetXMin());
    // Three graphs each change once from 0 to -42, so there are three records in all, even though
    // each graph is linked to both others.
    EXPECT_EQ(3, listener.Count(254)) << "each graph announces its change once";
}

TEST_F(GraphScale, AddTracePairsEachRunWithItsOwnBaseAndDrawsTheLatestRunLast)
{
    GColumn* other = Column(L"Temperature", {20, 21, 22});
    // Created after the temperature column, so the base cannot be found simply by taking the first
    // column of the set. The name has to match the string that AddTrace looks for when the base ID
    // is 0.
    GColumn* time = Column(GTextUtils::GetStringByKey(L"ZUZI_TIME"), {0, 1, 2});
    GUIGraphCartesian* graph = AddGraph();
    EXPECT_TRUE(graph->AddTrace(other->GetID(), 0));
    EXPECT_EQ(time->GetID(), graph->GetBaseColumnID()) << "the data set's time column becomes the base";
    std::vector<STracePair> pairs;
    graph->GetTracePairs(pairs);
    EXPECT_EQ((std::vector<STracePair>{{time->GetID(), other->GetID()}}), pairs);

    // Plotted already: true, nothing changes, nothing is announced.
    AxisListener listener;
    // The listener is attached after the first trace, so messages from that call are not in its
    // lists.
    Listen(graph, listener);
    EXPECT_TRUE(graph->AddTrace(other->GetID(), 0));
    graph->GetTracePairs(pairs);
    EXPECT_EQ(1u, pairs.size());
    EXPECT_TRUE(listener.mOther.empty());

    // A second run with the same base label pairs against its own time; a
    // run without that label is refused.
    GDataSet* second = Brain().GetDataWorld()->CreateDataSet(L"Second");
    GColumn* secondTime = Column(second, GTextUtils::GetStringByKey(L"ZUZI_TIME"), {0, 1});
    GColumn* secondY = Column(second, L"Temperature", {5, 6});
    // This set has a column to plot but none named like the graph's base, so AddTrace has nothing
    // to pair it with and returns false.
    GDataSet* third = Brain().GetDataWorld()->CreateDataSet(L"Third");
    GColumn* thirdY = Column(third, L"Pressure", {5, 6});
    EXPECT_TRUE(graph->AddTrace(secondY->GetID(), 0));
    EXPECT_FALSE(graph->AddTrace(thirdY->GetID(), 0));
    graph->GetTracePairs(pairs);
    EXPECT_EQ((std::vector<STracePair>{{time->GetID(), other->GetID()}, {secondTime->GetID(), secondY->GetID()}}),
              pairs);
    // Other messages may be in the list too, so 552 is counted on its own. The refused trace must
    // not add a second one.
    EXPECT_EQ(1, std::count(listener.mOther.begin(), listener.mOther.end(), 552)) << "one change, one 552";
    // The graph is registered with both columns of the new pair, base and trace, so that messages
    // from either one reach it.
    EXPECT_TRUE(secondTime->IsBroadcastTarget(graph->GetID()) && secondY->IsBroadcastTarget(graph->GetID()));

    // The latest run's traces go to the end, in their order, whatever is
    // added after them.
    GDataSet* latest = Brain().GetDataWorld()->CreateDataSet(GTextUtils::GetStringByKey(L"ZUZI_LATEST"));
    // The ordering checked below depends on the set having kept this name, so the test stops here
    // if it was altered.
    ASSERT_EQ(GTextUtils::GetStringByKey(L"ZUZI_LATEST"), latest->GetName());
    GColumn* latestTime = Column(latest, GTextUtils::GetStringByKey(L"ZUZI_TIME"), {0});
    GColumn* latestA = Column(latest, L"Temperature", {1});
    GColumn* latestB = Column(latest, L"Light", {1});
    // Belongs to the first run and is added last, after both traces of the latest run. It must
    // therefore be inserted before them and not at the end.
    GColumn* light = Column(L"Light", {3, 3, 3});
    EXPECT_TRUE(graph->AddTrace(latestA->GetID(), 0));
    EXPECT_TRUE(graph->AddTrace(latestB->GetID(), 0));
    EXPECT_TRUE(graph->AddTrace(light->GetID(), 0));
    graph->GetTracePairs(pairs);
    const std::vector<STracePair> expected{{time->GetID(), other->GetID()},
                                           {secondTime->GetID(), secondY->GetID()},
                                           {time->GetID(), light->GetID()},
                                           {latestTime->GetID(), latestA->GetID()},
                                           {latestTime->GetID(), latestB->GetID()}};
    EXPECT_EQ(expected, pairs);
    // A column shared by several pairs is listed once, at its first place. The five pairs hold ten
    // IDs, but time and latestTime occur twice each, which leaves eight.
    EXPECT_EQ((std::vector<int>{time->GetID(), other->GetID(), secondTime->GetID(), secondY->GetID(),
                                light->GetID(), latestTime->GetID(), latestA->GetID(), latestB->GetID()}),
              graph->GetTracedColumnIDs());
    // The base of any pair counts, not just the graph's own base column, which here belongs to the
    // first run.
    EXPECT_TRUE(graph->UsesAsBaseColumn(secondTime->GetID()));
    EXPECT_FALSE(graph->UsesAsBaseColumn(secondY->GetID()));
}

TEST_F(GraphScale, TraceListsBySideAndIDsReplacedOnce)
{
    GColumn* x = Column(L"X", {1, 2, 3});
    GColumn* a = Column(L"A", {1, 2, 3});
    GColumn* b = Column(L"B", {4, 5, 6});
    GColumn* c = Column(L"C", {4, 5, 6});
    GUIGraphCartesian* graph = AddGraph();
    graph->AddTrace(a->GetID(), x->GetID());
    // No base is passed, so the trace is paired with the graph's current base X. That is why the
    // expected right pair starts with the ID of x.
    graph->AddTraceOnRightYAxis(b->GetID());
    const STracePair left{x->GetID(), a->GetID()};
    const STracePair right{x->GetID(), b->GetID()};
    EXPECT_EQ(std::vector<STracePair>{left}, graph->GetLeftAxisTraces());
    EXPECT_EQ(std::vector<STracePair>{right}, graph->GetRightAxisTraces());
    EXPECT_TRUE(graph->IsOnLeftYAxis(a->GetID()) && !graph->IsOnLeftYAxis(b->GetID()));
    EXPECT_TRUE(graph->IsOnRightYAxis(b->GetID()) && !graph->IsOnRightYAxis(a->GetID()));
    // Fills the axes' column lists from the traces. X is the base of both pairs but is listed
    // once.
    graph->UpdateAxisColumns();
    EXPECT_EQ(std::vector<int>{x->GetID()}, graph->GetXAxis().columnIDs);
    EXPECT_EQ(std::vector<int>{a->GetID()}, graph->GetYAxis().columnIDs);
    EXPECT_EQ(std::vector<int>{b->GetID()}, graph->GetRightYAxis().columnIDs);

    // Hidden columns are left out when asked; a pair without a column Y is
    // not a trace.
    b->SetVisible(false);
    EXPECT_EQ(std::vector<STracePair>{left}, graph->GetTraces(true));
    // Hiding a column does not remove its trace. It stays in the pair list, where the renaming
    // below must still reach it.
    EXPECT_EQ((std::vector<STracePair>{left, right}), graph->GetTraces(false));

    // 557 renames once: A becomes C, and C is not renamed again into X.
    GStdObject::IDPair pair{a->GetID(), c->GetID()};
    // The message carries an old and a new ID. Replacing A by C turns the pair (X, A) into (X, C)
    // and leaves (X, B) alone.
    graph->Message(557, &pair);
    std::vector<STracePair> pairs;
    graph->GetTracePairs(pairs);
    EXPECT_EQ((std::vector<STracePair>{{x->GetID(), c->GetID()}, right}), pairs);
    // Now X, which is the graph's base and the base of both pairs, becomes A. All three places
    // must change together, or the base column would no longer fit the pairs.
    pair = {x->GetID(), a->GetID()};
    graph->Message(557, &pair);
    graph->GetTracePairs(pairs);
    EXPECT_EQ(a->GetID(), graph->GetBaseColumnID());
    EXPECT_EQ((std::vector<STracePair>{{a->GetID(), c->GetID()}, {a->GetID(), b->GetID()}}), pairs);
    // 0 stands for no column, so taking it as an old ID would put B into every empty place.
    pair = {0, b->GetID()};
    graph->Message(557, &pair);
    graph->GetTracePairs(pairs);
    EXPECT_EQ(a->GetID(), graph->GetBaseColumnID()) << "an old ID of 0 replaces nothing";
}

TEST_F(GraphScale, TheAnalysisRangeIsTheSelectionOrTheVisibleRangeNarrowedToTheData)
{
    GColumn* x = Column(L"X", {2, 4, 6, 8});
    GColumn* y = Column(L"Y", {1, 2, 3, 4});
    GUIGraphCartesian* graph = AddGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    graph->SetXMin(0);
    graph->SetXMax(5);
    // The axis shows 0 to 5 and the data run from 2 to 8, so the part common to both is 2 to 5.
    EXPECT_EQ(std::make_pair(2.0, 5.0), graph->GetAnalysisXRange(y->GetID()));
    // From 10 down to -10 the axis covers all the data. The result must come out in ascending
    // order, 2 to 8, although the axis minimum is the larger number.
    graph->SetXMin(10);
    graph->SetXMax(-10);
    EXPECT_EQ(std::make_pair(2.0, 8.0), graph->GetAnalysisXRange(y->GetID())) << "a reversed axis too";
    // The rectangle's X ends are given as 7 and 3 and must come back sorted. They are used as they
    // are and not moved to the nearest data, which lie at 2, 4, 6 and 8.
    graph->SetSelectionRect(GRealRect(7, 0, 3, 1), false);
    EXPECT_EQ(std::make_pair(3.0, 7.0), graph->GetAnalysisXRange(y->GetID()));
}

TEST_F(GraphScale, TheExaminePositionNeedsABaseColumnAndATrace)
{
    GUIGraphCartesian* graph = AddGraph();
    AxisListener listener;
    Listen(graph, listener);
    // With nothing plotted the call is ignored: the position stays at (0, 0) and nothing is
    // announced.
    graph->SetExaminePosition(GRealPoint(3, 4));
    EXPECT_EQ(GRealPoint(0, 0), graph->GetExaminePosition());
    EXPECT_TRUE(listener.mOther.empty());
    GColumn* x = Column(L"X", {2, 4});
    GColumn* y = Column(L"Y", {1, 2});
    graph->AddTrace(y->GetID(), x->GetID());
    // Drops what AddTrace sent, so that the list can be compared with exactly one 561.
    listener.mOther.clear();
    graph->SetExaminePosition(GRealPoint(3, 4));
    EXPECT_EQ(GRealPoint(3, 4), graph->GetExaminePosition());
    EXPECT_EQ(std::vector<int>{561}, listener.mOther);
}

TEST_F(GraphScale, AutoscaleFollowsEachAxisScaleModeAndHint)
{
    // Marks a range that a case does not check. NaN is unequal even to itself, so the loop below
    // has to test for it with isnan and not by comparison.
    const double any = std::nan("");
    struct Case
    {
        int mode;
        std::pair<double, double> xStart, yStart;
        std::vector<double> xs, ys;
        double yHint;
        std::pair<double, double> x, y;
    };
    // With data from 0.3 to 9.7, mode 0 widens to the round numbers 0 and 10. With data from 2 to
    // 7, mode 1 gives 0 to 7 and mode 3 leaves 0 to 100. Constant data have no width: 5 becomes 4
    // to 6 with a hint of 0, and 4.5 to 5.5 with a hint of 0.5.
    const Case cases[] = {
        {0, {0, 100}, {0, 100}, {0.3, 5, 9.7}, {0.3, 5, 9.7}, 0, {0, 10}, {0, 10}},
        {1, {0, 100}, {0, 100}, {2, 7}, {2, 7}, 0, {0, 7}, {0, 7}},
        {3, {0, 100}, {0, 100}, {2, 7}, {2, 7}, 0, {0, 100}, {0, 100}},
        {0, {0, 100}, {0, 100}, {1, 2, 3}, {5, 5, 5}, 0, {any, any}, {4, 6}},
        {0, {0, 100}, {0, 100}, {1, 2, 3}, {5, 5, 5}, 0.5, {any, any}, {4.5, 5.5}},
        {0, {0, 100}, {0, 100}, {3, 3, 3}, {1, 2, 3}, 0, {2, 4}, {any, any}},
        // A reversed Y axis stays reversed, a reversed X axis does not.
        {0, {10, 0}, {10, 0}, {0.3, 5, 9.7}, {0.3, 5, 9.7}, 0, {0, 10}, {10, 0}},
    };
    for (const Case& c : cases)
    {
        // A new set and a new graph for each case, so that no range, mode or trace carries over
        // from the one before.
        GDataSet* set = Brain().GetDataWorld()->CreateDataSet(L"Case");
        GColumn* x = Column(set, L"X", c.xs);
        GColumn* y = Column(set, L"Y", c.ys);
        GUIGraphCartesian* graph = AddGraph();
        // Without a size the autoscale request below would be put off and the starting range would
        // be compared.
        Layout(graph);
        graph->AddTrace(y->GetID(), x->GetID());
        graph->SetXScaleMode(c.mode);
        graph->SetYScaleMode(c.mode);
        graph->SetAutoscaleHints(0, c.yHint, 0);
        // The start is set after the trace and the modes, so that it is the range the autoscale
        // finds, including the reversed one from 10 to 0.
        graph->SetXMin(c.xStart.first);
        graph->SetXMax(c.xStart.second);
        graph->SetYMin(c.yStart.first, false, false);
        graph->SetYMax(c.yStart.second, false, false);
        graph->DoAutoscale(5, nullptr);
        const std::wstring what = L"mode " + std::to_wstring(c.mode) + L" Y hint " + std::to_wstring(c.yHint);
        if (!std::isnan(c.x.first))
        {
            EXPECT_DOUBLE_EQ(c.x.first, graph->GetXMin()) << what;
            EXPECT_DOUBLE_EQ(c.x.second, graph->GetXMax()) << what;
        }
        if (!std::isnan(c.y.first))
        {
            EXPECT_DOUBLE_EQ(c.y.first, graph->GetYMin()) << what;
            EXPECT_DOUBLE_EQ(c.y.second, graph->GetYMax()) << what;
        }
        // In the mode 3 case both axes still show 0 to 100, the range of a new graph, and even
        // that must not be reported as the default range.
        EXPECT_FALSE(graph->IsAtDefaultRange(0) || graph->IsAtDefaultRange(1));
    }
}

TEST_F(GraphScale, AStripChartFollowsTheNewestTimeOfTheLatestRun)
{
    GColumn* time = Column(GTextUtils::GetStringByKey(L"ZUZI_TIME"), {0, 1, 2, 3, 4});
    GColumn* y = Column(L"Y", {1, 2, 3, 4, 5});
    // The strip chart follows the run marked as latest, so the data set must carry the mark before
    // the trace is added and scaled.
    mRun->SetLatest(true);
    GUIGraphCartesian* graph = AddGraph();
    Layout(graph);
    graph->AddTrace(y->GetID(), time->GetID());
    graph->SetXScaleMode(4);
    graph->SetXMin(0);
    graph->SetXMax(10);
    graph->DoAutoscale(0, nullptr);
    // The newest time, 4, already lies within 0 to 10, so the axis does not move.
    EXPECT_EQ(std::make_pair(0.0, 10.0), std::make_pair(graph->GetXMin(), graph->GetXMax()));
    for (double t : {10.0, 25.0})
    {
        // Both columns grow by one row, so each new time has a Y value to go with it.
        time->AppendValue(t);
        y->AppendValue(6);
    }
    graph->DoAutoscale(0, nullptr);
    // The newest time is now 25. The axis keeps its width of 10 and ends there, which gives 15 to
    // 25.
    EXPECT_EQ(std::make_pair(15.0, 25.0), std::make_pair(graph->GetXMin(), graph->GetXMax()));
    EXPECT_EQ(4, graph->GetXScaleMode()) << "request kind 0 keeps the strip chart";
}

TEST_F(GraphScale, WithoutDataEveryAxisReturnsToItsDefaultsAndAFittedModelIsNoData)
{
    GColumn* x = Column(L"X", {1, 2, 3});
    auto* model = new GFunctionModel(GDataSet::GetOrCreateCurveFitDataSet());
    model->SetFunctionType(0, 1.0, L"x");
    // The model is handed to the curve fit data set before its ID is used as a trace.
    GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(model, false);
    GUIGraphCartesian* graph = AddGraph();
    Layout(graph);
    graph->AddTrace(model->GetID(), x->GetID());
    // Ensures that the model really is plotted; otherwise the test would pass merely because the
    // graph is empty.
    ASSERT_TRUE(graph->IsColumnPlotted(model->GetID()));
    graph->SetRightYAxis(true);
    // The defaults differ from the starting 0 to 100, and those of X from those of Y, so the
    // result shows which ones were used.
    graph->GetXAxis().defaultMinimum = -1;
    graph->GetXAxis().defaultMaximum = 1;
    graph->GetYAxis().defaultMinimum = -2;
    graph->GetYAxis().defaultMaximum = 2;
    // Puts one entry on the zoom stack, so that the check at the end has something to see removed.
    graph->ZoomIn(true, true, true);
    ASSERT_EQ(1u, graph->GetZoomStack().size());
    graph->DoAutoscale(0, nullptr);
    // The ranges come in the order X, Y, right Y. X goes to -1 and 1 although its column holds 1
    // to 3, because a base column with no measured trace does not count as data. The right axis
    // takes the defaults of Y.
    EXPECT_EQ((std::array<double, 6>{-1, 1, -2, 2, -2, 2}), graph->GetAxisRanges());
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_TRUE(graph->IsAtDefaultRange(axis)) << axis;
    EXPECT_TRUE(graph->GetZoomStack().empty()) << "a change clears the zoom history";
}

TEST_F(GraphScale, ARequestOnAGraphWithoutASizeWaitsForItsLayoutOncePerKind)
{
    GUIGraphCartesian* graph = AddGraph();
    const std::vector<GRealPoint> first{{50, 60}};
    const std::vector<GRealPoint> second{{500, 600}};
    // The graph has no size yet, so both requests have to wait, and they are of the same kind. The
    // first one is kept: a second that replaced it would give X values around 500.
    graph->DoAutoscale(0, &first);
    graph->DoAutoscale(0, &second);
    EXPECT_EQ(std::make_pair(0.0, 100.0), std::make_pair(graph->GetXMin(), graph->GetXMax()));
    Layout(graph);
    // A single point has no width, so each axis is opened by 1 to both sides: 50 becomes 49 to 51
    // and 60 becomes 59 to 61.
    EXPECT_DOUBLE_EQ(49, graph->GetXMin());
    EXPECT_DOUBLE_EQ(51, graph->GetXMax());
    EXPECT_DOUBLE_EQ(59, graph->GetYMin());
    EXPECT_DOUBLE_EQ(61, graph->GetYMax());
}

TEST_F(GraphScale, ZoomInHalvesEachAxisAndRefusesWhatItCannotShow)
{
    struct Case
    {
        bool log;
        double a, b;
        bool possible;
        double newA, newB;
    };
    // A linear axis loses a quarter at each end: 0 to 100 becomes 25 to 75. A log axis does the
    // same in decades: 10 to 1000 is 1 to 3, which becomes 1.5 to 2.5. From 10 to 50 is only about
    // 0.7 of a decade and is refused, as is a linear width of 1e-12.
    const Case cases[] = {
        {false, 0, 100, true, 25, 75},
        {true, 10, 1000, true, std::pow(10.0, 1.5), std::pow(10.0, 2.5)},
        {true, 10, 50, false, 10, 50},
        // A log axis reaching 0 has no decades to zoom onto.
        {true, 0, 100, false, 0, 100},
        {false, 0, 1e-12, false, 0, 1e-12},
    };
    for (const Case& c : cases)
    {
        GUIGraphCartesian* graph = AddGraph();
        graph->SetXMin(c.a);
        graph->SetXMax(c.b);
        graph->SetXLog(c.log);
        // With false as its first argument ZoomIn only answers whether it could zoom. Y keeps its
        // starting range, so it is X alone that makes the answer false.
        EXPECT_EQ(c.possible, graph->ZoomIn(false, true, true)) << c.a << " " << c.b;
        // The command's enabled state must agree with that answer, or the user would be offered a
        // zoom that does nothing.
        EXPECT_EQ(c.possible, graph->IsEnabledForMessage(238));
        EXPECT_EQ(c.a, graph->GetXMin()) << "asking changes nothing";
        EXPECT_TRUE(graph->GetZoomStack().empty());
        EXPECT_EQ(c.possible, graph->ZoomIn(true, true, true));
        EXPECT_DOUBLE_EQ(c.newA, graph->GetXMin()) << c.a << " " << c.b;
        EXPECT_DOUBLE_EQ(c.newB, graph->GetXMax()) << c.a << " " << c.b;
        // Guards the case that reaches 0, where a logarithm taken without a check would give an
        // infinite end.
        EXPECT_TRUE(std::isfinite(graph->GetXMin()) && std::isfinite(graph->GetXMax()));
        // A refused zoom must leave no entry, or a later zoom out would use one up without any
        // visible change.
        EXPECT_EQ(c.possible ? 1u : 0u, graph->GetZoomStack().size());
    }
}

TEST_F(GraphScale, ZoomOutRestoresExactlyOrWidensWithoutHistory)
{
    GUIGraphCartesian* graph = AddGraph();
    graph->SetRightYAxis(true);
    Layout(graph);
    // Values such as 0.1 and 9.7 have no exact binary form. The ranges are compared exactly after
    // the zoom out, so they must be stored and put back, not calculated again.
    graph->SetXMin(0.1);
    graph->SetXMax(9.7);
    graph->SetYMin(-3.3, true, false);
    graph->SetYMax(7.1, true, false);
    graph->SetRightYMin(100, true);
    graph->SetRightYMax(200, true);
    // The corners are given as x, y, x, y with the larger Y first. The zoom still has to produce a
    // rising Y axis from -1.3 to 6.1.
    const GRealRect selection(2.2, 6.1, 4.4, -1.3);
    graph->SetSelectionRect(selection, false);
    const std::array<double, 6> before = graph->GetAxisRanges();
    const GRealRect selected = graph->GetSelectionRect();
    ASSERT_TRUE(graph->ZoomIn(true, true, true));
    // The zoom uses up the selection, and the zoom out below has to bring it back together with
    // the ranges.
    EXPECT_FALSE(graph->IsSelectionActive());
    EXPECT_EQ(std::make_pair(2.2, 4.4), std::make_pair(graph->GetXMin(), graph->GetXMax()));
    EXPECT_EQ(std::make_pair(-1.3, 6.1), std::make_pair(graph->GetYMin(), graph->GetYMax()));
    graph->ZoomOut();
    EXPECT_EQ(before, graph->GetAxisRanges());
    EXPECT_TRUE(graph->IsSelectionActive());
    EXPECT_EQ(selected, graph->GetSelectionRect());
    // With the history empty, the next zoom out has to work from the current ranges.
    EXPECT_TRUE(graph->GetZoomStack().empty());

    graph->SetXMin(0);
    graph->SetXMax(10);
    graph->SetYLog(true);
    graph->SetYMin(10, true, false);
    graph->SetYMax(1000, true, false);
    // A linear axis gains half its width on each side: 0 to 10 becomes -5 to 15. The log axis does
    // so in decades: 10 to 1000 is two of them, so one is added at each end, giving 1 to 10000.
    graph->ZoomOut();
    EXPECT_EQ(std::make_pair(-5.0, 15.0), std::make_pair(graph->GetXMin(), graph->GetXMax()));
    EXPECT_DOUBLE_EQ(1, graph->GetYMin());
    EXPECT_DOUBLE_EQ(10000, graph->GetYMax());

    // A log axis reaching 0 stays where it is.
    graph->SetXLog(true);
    // X now runs from -5 to 15 on a log axis. The lower end has no logarithm, so there is nothing
    // to widen from.
    graph->ZoomOut();
    EXPECT_EQ(std::make_pair(-5.0, 15.0), std::make_pair(graph->GetXMin(), graph->GetXMax()));
}

TEST_F(GraphScale, ASelectionWithoutHeightZoomsOntoItsXSpanAndKeepsTheYRanges)
{
    GUIGraphCartesian* graph = AddGraph();
    graph->SetRightYAxis(true);
    Layout(graph);
    graph->SetXMin(0);
    graph->SetXMax(10);
    graph->SetYMin(-3, true, false);
    graph->SetYMax(7, true, false);
    graph->SetRightYMin(100, true);
    graph->SetRightYMax(200, true);
    // Both Y values are 4. Taken literally, the zoom would leave a Y axis of no height, so just
    // the X span from 2 to 6 is used.
    graph->SetSelectionRect(GRealRect(2, 4, 6, 4), false);
    ASSERT_TRUE(graph->IsSelectionActive());
    ASSERT_TRUE(graph->IsEnabledForMessage(238));
    ASSERT_TRUE(graph->ZoomIn(true, true, true));
    EXPECT_EQ((std::array<double, 6>{2, 6, -3, 7, 100, 200}), graph->GetAxisRanges());
    // The zoom out restores all three axes from the stored entry, including the two that the zoom
    // in had not moved.
    graph->ZoomOut();
    EXPECT_EQ((std::array<double, 6>{0, 10, -3, 7, 100, 200}), graph->GetAxisRanges());
}

TEST_F(GraphScale, AGraphInsertedOverDataDrawsTheTicksOfItsAutoscaledRangesAtOnce)
{
    std::vector<double> xs, ys;
    // X runs from 0 to 199 and Y from 0 to 99.5, so the X data go well past the 0 to 100 of a new
    // graph.
    for (int i = 0; i < 200; ++i)
    {
        xs.push_back(i);
        ys.push_back(0.5 * i);
    }
    Column(L"X", xs);
    Column(L"Y", ys);
    // The page makes the graph itself and is told no columns, so the trace checked below was
    // chosen from the data set.
    mPage->OnInsertObject(197, nullptr);
    // The new graph is taken from the end of the page's child list. The cast gives null if the
    // last child is something else, which the next line catches.
    auto* graph = dynamic_cast<GUIGraph2D*>(mPage->GetChildPtrFromID(mPage->GetChildIDVector().back()));
    ASSERT_NE(nullptr, graph);
    ASSERT_EQ(1u, graph->TracePairs().size());

    RecordingDC device;
    GXDrawingContext context(true);
    context.SetTransformation(GRealRect(0.0, 0.0, 10.0, 7.5), GRealRect(0.0, 0.0, 1000.0, 750.0));
    context.mDeviceContext = &device;
    // The first draw, with no call to Layout before it. Sizing, autoscale and ticks all have to
    // happen within this one call and in an order that lets the ticks see the final range.
    graph->XDraw(&context);
    ASSERT_LE(graph->GetXMin(), 0.0);
    ASSERT_GE(graph->GetXMax(), 199.0);
    for (GAxis* axis : {&graph->GetXAxis(), &graph->GetYAxis()})
    {
        // A copy, not a reference: UpdateTicks rewrites majorTicks, and a reference would then be
        // compared with itself.
        const std::vector<double> drawn = axis->majorTicks;
        ASSERT_GE(drawn.size(), 2u);
        axis->UpdateTicks();
        EXPECT_EQ(axis->majorTicks, drawn) << "the ticks are those of the axis' own range";
    }
    // Ticks left from the starting range would end at 100 at most, so a last tick of 150 or more
    // proves that they belong to the autoscaled range.
    EXPECT_GE(graph->GetXAxis().majorTicks.back(), 150.0);
}

TEST_F(GraphScale, BarsAreFourFifthsOfTheClosestSpacingSharedBySideBySideTraces)
{
    // The gaps are 1, 1 and 2, so the closest spacing is 1 and a bar is 0.8 of a data unit wide.
    GColumn* x = Column(L"X", {0, 1, 2, 4});
    GColumn* a = Column(L"A", {1, 2, 3, 4});
    GColumn* b = Column(L"B", {1, 2, 3, 4});
    GUIGraphCartesian* graph = AddGraph();
    Layout(graph);
    graph->SetXMin(0);
    graph->SetXMax(10);
    graph->AddTrace(a->GetID(), x->GetID());
    // The width of one data unit on the laid-out graph, taken as the distance between X = 0 and X
    // = 1. It is measured after the range is set, because it depends on it.
    const double unit = graph->DataToLocal(GRealPoint(1, 0), false).x - graph->DataToLocal(GRealPoint(0, 0), false).x;
    EXPECT_NEAR(0.8 * unit, graph->ComputeBarWidth(), 1e-12);
    // Starting at -1 shows that the call really writes 0 to both and does not merely leave them as
    // they were.
    double total = -1;
    double single = -1;
    graph->ComputeTotalAndSingleBarWidths(total, single, 0.01);
    EXPECT_EQ(0, total) << "no bars without a bar graph";
    EXPECT_EQ(0, single);

    graph->SetBarGraph(true);
    graph->AddTrace(b->GetID(), x->GetID());
    // Two traces stand side by side, so each gets half of the 0.8.
    graph->ComputeTotalAndSingleBarWidths(total, single, 0.01);
    EXPECT_NEAR(0.8 * unit, total, 1e-12);
    EXPECT_NEAR(0.4 * unit, single, 1e-12);
    // The minimum of 0.7 is above the 0.4 each trace would get, so it wins for the single bar. The
    // total is not raised to fit.
    graph->ComputeTotalAndSingleBarWidths(total, single, 0.7 * unit);
    EXPECT_NEAR(0.8 * unit, total, 1e-12);
    EXPECT_NEAR(0.7 * unit, single, 1e-12) << "never below the minimum";
    graph->SetStackColumns(true);
    graph->ComputeTotalAndSingleBarWidths(total, single, 0.01);
    EXPECT_NEAR(0.8 * unit, single, 1e-12) << "stacked bars are whole";

    // A single X value has no neighbour to measure a spacing from. The bar is then as wide as for
    // a spacing of 1.
    GColumn* lone = Column(L"Lone", {3});
    GColumn* loneX = Column(L"LoneX", {5});
    GUIGraphCartesian* one = AddGraph();
    Layout(one);
    one->SetXMin(0);
    one->SetXMax(10);
    one->AddTrace(lone->GetID(), loneX->GetID());
    // The unit measured on the first graph holds here as well, because both graphs have the same
    // bounds and the same X range.
    EXPECT_NEAR(0.8 * unit, one->ComputeBarWidth(), 1e-12) << "one x value";
}

namespace
{
// The graph's document text as a document stream carries it.
std::wstring Written(GUIGraph2D* graph)
{
    std::wostringstream out;
    // The file locale fixes how numbers are written, whatever separators the user prefers. It has
    // to be in place before the graph writes anything.
    out.imbue(GFileNumberFacet::GetFileLocale());
    out.precision(12);
    graph->WriteToXDUDStream(out);
    return out.str();
}

// The content of each tag, in order of appearance.
std::vector<std::pair<std::wstring, std::wstring>> Tags(const std::wstring& text)
{
    std::vector<std::pair<std::wstring, std::wstring>> tags;
    std::size_t at = 0;
    while ((at = text.find(L'<', at)) != std::wstring::npos)
    {
        const std::size_t close = text.find(L'>', at);
        const std::wstring name = text.substr(at + 1, close - at - 1);
        const std::size_t end = text.find(L"</" + name + L">", close);
        // Block tags (their content holds tags) are passed into.
        if (name.empty() || name[0] == L'/' || end == std::wstring::npos ||
            text.find(L'<', close) < end)
        {
            // Steps just past this tag's bracket and not past its end tag, so that the tags inside
            // a block are found next.
            at = close;
            continue;
        }
        tags.emplace_back(name, text.substr(close + 1, end - close - 1));
        // The 3 covers the characters of the end tag around its name: the opening bracket, the
        // slash and the closing bracket.
        at = end + name.size() + 3;
    }
    return tags;
}

// Returns the first match. A tag that is absent gives a marker text, so that it cannot be mistaken
// for a tag that is present but empty.
std::wstring Content(const std::wstring& text, const std::wstring& name)
{
    for (const auto& [tag, content] : Tags(text))
        if (tag == name)
            return content;
    return L"(missing)";
}

// Has to return void because of the ASSERT inside. If that fails it ends this function only, and
// the calling test goes on.
void Read(GUIGraph2D* graph, const std::wstring& text)
{
    std::wistringstream in(text);
    GFileIO reader(in, 0, L"test");
    // Takes the opening tag off the stream, so that ReadFromFile starts with the graph's content.
    ASSERT_EQ(GFileIO::kTagPageGraphCartesian, reader.GetNextTag());
    graph->ReadFromFile(reader);
}
} // namespace

// A damaged paste can leave the base naming an object that is no column:
// written as it was, the ID would name whatever holds it when read again.
TEST_F(GraphScale, ABaseColumnIDThatNamesNoColumnIsWrittenAsNone)
{
    GColumn* x = Column(L"X", {1, 2});
    GUIGraphCartesian* graph = AddGraph();
    const std::wstring none = L"0" + GTextUtils::GetStringByKey(L"ZUZI_SPACE");
    // Three IDs that are not columns: the data set holding X, the graph itself, and a number that
    // the test gives to nothing.
    for (const int id : {x->GetParent()->GetID(), graph->GetID(), 987654})
    {
        graph->SetBaseColumnID(id, false);
        EXPECT_EQ(none, Content(Written(graph), L"GraphPlotBaseColumnID")) << id;
    }
    // The counterpart: a real column is written with its ID, followed by the same separator.
    graph->SetBaseColumnID(x->GetID(), false);
    EXPECT_EQ(std::to_wstring(x->GetID()) + GTextUtils::GetStringByKey(L"ZUZI_SPACE"),
              Content(Written(graph), L"GraphPlotBaseColumnID"));

    // Nor is such a base a dependency: the graph naming itself asked itself.
    graph->SetBaseColumnID(graph->GetID(), false);
    // The graph's own ID is still set as the base here. Collecting must leave it out, since
    // following it would lead back to the same graph.
    SDependencyIDList dependencies;
    graph->CollectDependencies(&dependencies);
    EXPECT_TRUE(dependencies.ids.empty());
}

TEST_F(GraphScale, TheDocumentTagsFollowTheTableAndTheRightAxisOnlyWhenItIsOn)
{
    GColumn* x = Column(L"X", {1, 2});
    GColumn* a = Column(L"A", {1, 2});
    GColumn* b = Column(L"B", {1, 2});
    GUIGraphCartesian* graph = AddGraph();
    graph->AddTrace(a->GetID(), x->GetID());
    graph->AddTrace(b->GetID(), x->GetID());
    std::wstring text = Written(graph);
    // The format is the number of pairs, then base and trace ID for each pair, with a space after
    // every number including the last.
    const std::wstring pairs = L"2 " + std::to_wstring(x->GetID()) + L" " + std::to_wstring(a->GetID()) + L" " +
                               std::to_wstring(x->GetID()) + L" " + std::to_wstring(b->GetID()) + L" ";
    EXPECT_EQ(pairs, Content(text, L"GraphPlotTraceIDPairs"));
    EXPECT_EQ(std::to_wstring(x->GetID()) + GTextUtils::GetStringByKey(L"ZUZI_SPACE"),
              Content(text, L"GraphPlotBaseColumnID"));

    const std::vector<std::wstring> table{
        L"GraphPlotBaseColumnID", L"GraphPlotTraceIDPairs", L"LogXAxis", L"LogYAxis", L"LogRightYAxis",
        L"GraphShowTraceErrorBars", L"GraphShowBaseErrorBars", L"GraphConnectLines", L"GraphBarGraph",
        L"BinGraphStackColumns", L"GraphShowPointProtectors", L"GraphMajorTickStyle", L"GraphMajorTickColor",
        L"GraphMinorTickStyle", L"GraphMinorTickColor", L"GraphPlotXAutoscale", L"GraphPlotYAutoscale",
        L"GraphPlotDoubleYAutoscale", L"GraphPlotXAutoscaleOnFirstData", L"GraphPlotYAutoscaleOnFirstData",
        L"GraphPlotDoubleYAutoscaleOnFirstData", L"GraphPlotXAutoscaleHint", L"GraphPlotYAutoscaleHint",
        L"GraphPlotDoubleYAutoscaleHint", L"GraphPlotXMin", L"GraphPlotXMax", L"GraphPlotXTicksRotatedAngle",
        L"ShowAllValuesAsMajorTicks", L"GraphPlotYMin", L"GraphPlotYMax", L"GraphPlotDefaultXMin",
        L"GraphPlotDefaultXMax", L"GraphPlotDefaultYMin", L"GraphPlotDefaultYMax", L"GraphPlotXLabel",
        L"GraphPlotYLabel", L"GraphDrawRainbow", L"GraphPlotDoubleYAxis", L"GraphPlotDoubleTraceIDs",
        L"GraphPlotDoubleYMin", L"GraphPlotDoubleYMax", L"GraphPlotDoubleYLabel"};
    // Lists the tags from GraphPlotBaseColumnID onwards, as anything written before it is not part
    // of this table. If that tag is missing the list is empty and the comparison fails.
    auto ownTags = [&](const std::wstring& written)
    {
        std::vector<std::wstring> names;
        const auto tags = Tags(written);
        auto first = std::find_if(tags.begin(), tags.end(), [](const auto& t) { return t.first == L"GraphPlotBaseColumnID"; });
        for (auto it = first; it != tags.end(); ++it)
            names.push_back(it->first);
        return names;
    };
    // The first 38 names end with GraphPlotDoubleYAxis, the switch for the right axis. The last
    // four, its traces, range and label, are left out while it is off, but its log, autoscale and
    // hint tags are written regardless.
    EXPECT_EQ(std::vector<std::wstring>(table.begin(), table.begin() + 38), ownTags(text));
    // Putting a trace on the right axis also turns that axis on, so the four remaining tags
    // appear.
    graph->AddTraceOnRightYAxis(b->GetID());
    EXPECT_EQ(table, ownTags(Written(graph)));
    graph->SetWriteOn(false);
    EXPECT_TRUE(Written(graph).empty());
}

TEST_F(GraphScale, AWrittenGraphReadsBackWhole)
{
    GColumn* x = Column(L"X", {1, 2});
    GColumn* a = Column(L"A", {1, 2});
    GColumn* b = Column(L"B", {1, 2});
    // The settings below are mostly moved away from those of a new graph, so that a tag which is
    // not read back shows up as a difference.
    GUIGraphCartesian* written = AddGraph();
    written->AddTrace(a->GetID(), x->GetID());
    written->AddTraceOnRightYAxis(b->GetID());
    written->SetXLog(true);
    written->SetYLog(true);
    written->SetRightYLog(true);
    written->SetShowTraceErrorBars(true);
    written->SetShowBaseErrorBars(true);
    written->SetConnectLines(false);
    written->SetBarGraph(true);
    written->SetStackColumns(true);
    written->SetShowPointProtectors(false);
    written->SetMajorTickStyle(2);
    written->SetMinorTickStyle(1);
    written->SetMajorTickColor(GXColor(0x1100, 0x2200, 0x3300, 0xFFFF, 0));
    written->SetMinorTickColor(GXColor(0x4400, 0x5500, 0x6600, 0xFFFF, 0));
    written->SetXScaleMode(3);
    written->SetYScaleMode(1);
    written->SetRightYScaleMode(2);
    written->SetAutoscaleHints(0.5, 0.25, 2.5);
    written->SetXMin(1.5, true);
    written->SetXMax(1234.5678, false);
    // SetXMax was told to leave the default alone, so it is set directly. Default and current end
    // now differ and cannot be mixed up unnoticed.
    written->GetXAxis().defaultMaximum = 99.25;
    written->SetYMin(0.001, false, false);
    written->SetYMax(2e5, false, true);
    written->GetYAxis().defaultMinimum = -3.75;
    written->GetXAxis().labelRotation = 45;
    written->SetShowAllValuesAsMajorTicks(true);
    // The label holds a bracket, an ampersand, quotes and a line break, which would break the tag
    // structure or be lost if they were written unescaped.
    written->SetXLabel(L"Time <s> & \"more\"\nsecond line", GXColor());
    written->SetYLabel(L"Y\tlabel", GXColor());
    written->SetRightYLabel(L"right\r\nside");
    written->SetDrawRainbow(true);
    written->SetRightYMin(3.25, false);
    written->SetRightYMax(7.5, false);

    // The second pass repeats everything for a user with a decimal comma. The document must not
    // follow that preference, as the check for 0.5 shows.
    for (bool comma : {false, true})
    {
        // Held by a pointer outside the if, so that the comma preference lasts for both the
        // writing and the reading of this pass.
        std::unique_ptr<ScopedCommaUser> user;
        if (comma)
            user = std::make_unique<ScopedCommaUser>(*Brain().GetPreferences());
        const std::wstring text = Written(written);
        EXPECT_EQ(L"0.5", Content(text, L"GraphPlotXAutoscaleHint"));
        auto* read = new GUIGraphCartesian(mPage);
        ASSERT_TRUE(mPage->InsertObject(read, 0, false));
        read->SetBroadcastCount(1);
        Read(read, text);

        std::vector<STracePair> writtenPairs;
        std::vector<STracePair> readPairs;
        written->GetTracePairs(writtenPairs);
        read->GetTracePairs(readPairs);
        EXPECT_EQ(writtenPairs, readPairs);
        EXPECT_EQ(x->GetID(), read->GetBaseColumnID());
        // An exact comparison: the 12 digits set in Written are enough for values such as
        // 1234.5678 and 0.001 to come back unchanged.
        EXPECT_EQ(written->GetAxisRanges(), read->GetAxisRanges());
        EXPECT_TRUE(read->IsRightYAxisShown());
        EXPECT_EQ(std::vector<int>{b->GetID()}, read->GetRightYAxisColumnIDs());
        EXPECT_TRUE(read->GetXLog() && read->GetYLog() && read->GetRightYLog());
        EXPECT_TRUE(read->GetShowTraceErrorBars() && read->GetShowBaseErrorBars() && read->GetBarGraph() &&
                    read->GetStackColumns() && read->ShouldDrawRainbow() == written->ShouldDrawRainbow());
        EXPECT_FALSE(read->GetConnectLines() || read->GetShowPointProtectors());
        EXPECT_EQ(2, read->GetMajorTickStyle());
        EXPECT_EQ(1, read->GetMinorTickStyle());
        // Dividing a 16-bit component by 257 reduces it to 8 bits: 0x1100 is 4352 and gives 16.
        // Finer differences than that are allowed after a round trip.
        EXPECT_EQ(written->GetMajorTickColor().red / 257, read->GetMajorTickColor().red / 257);
        EXPECT_EQ(written->GetMinorTickColor().blue / 257, read->GetMinorTickColor().blue / 257);
        EXPECT_EQ(3, read->GetXScaleMode());
        EXPECT_EQ(1, read->GetYScaleMode());
        EXPECT_EQ(2, read->GetRightYScaleMode());
        for (GAxis* axis : {&read->GetXAxis(), &read->GetYAxis()})
        {
            GAxis& same = axis == &read->GetXAxis() ? written->GetXAxis() : written->GetYAxis();
            EXPECT_EQ(same.defaultMinimum, axis->defaultMinimum);
            EXPECT_EQ(same.defaultMaximum, axis->defaultMaximum);
        }
        EXPECT_EQ(45, read->GetXAxis().labelRotation);
        // The test never sets a category column. The read graph has taken its base column for it.
        EXPECT_EQ(x->GetID(), read->GetXAxis().categoryColumnID);
        EXPECT_EQ(written->GetXAxisLabel(), read->GetXAxisLabel());
        EXPECT_EQ(written->GetYAxisLabel(), read->GetYAxisLabel());
        EXPECT_EQ(written->GetRightYAxisLabel(), read->GetRightYAxisLabel());
        // Both texts are compared from this tag on, because what comes before it can differ
        // between two separate objects.
        const std::wstring own = L"<GraphPlotBaseColumnID>";
        const std::wstring again = Written(read);
        EXPECT_EQ(text.substr(text.find(own)), again.substr(again.find(own))) << "the read graph writes what it read";
    }
}

TEST_F(GraphScale, ReadingHoldsBackBroadcastsAndToleratesOldAndDamagedTags)
{
    // Wraps a few tags into a complete graph text. Tags that are left out keep the values of a new
    // graph.
    auto document = [](const std::wstring& body)
    { return L"<PageGraphCartesian>\n" + body + L"</PageGraphCartesian>\n"; };
    GUIGraphCartesian* linked = AddGraph();
    GUIGraphCartesian* graph = AddGraph();
    Link(graph, linked, false);
    Link(graph, linked, true);
    AxisListener listener;
    Listen(graph, listener);
    Read(graph, document(L"<GraphPlotXMin>-12</GraphPlotXMin>\n<GraphPlotYMax>44</GraphPlotYMax>\n"
                         L"<LogXAxis>1</LogXAxis>\n<GraphPlotXAutoscale>4</GraphPlotXAutoscale>\n"
                         L"<ShowAllValuesAsMajorTicks>1</ShowAllValuesAsMajorTicks>\n"
                         L"<GraphPlotHistogramStackColumns>1</GraphPlotHistogramStackColumns>\n"));
    EXPECT_EQ(-12, graph->GetXMin());
    // There is no tag for the default minimum, so the default takes the value of GraphPlotXMin,
    // -12. The Y maximum of 44 is handled the same way.
    EXPECT_EQ(-12, graph->GetXAxis().defaultMinimum) << "an older file without defaults";
    EXPECT_EQ(44, graph->GetYAxis().defaultMaximum);
    EXPECT_EQ(0, linked->GetXMin()) << "reading sends nothing to linked graphs";
    EXPECT_EQ(100, linked->GetYMax());
    EXPECT_TRUE(listener.mHeard.empty());
    // Scale mode 4 switches the log axis off, even though LogXAxis had already been read as 1.
    EXPECT_FALSE(graph->GetXLog()) << "a strip chart read after LogXAxis ends linear";
    EXPECT_EQ(0, graph->GetXAxis().categoryColumnID) << "no base column, no category column";
    // GraphPlotHistogramStackColumns is accepted in place of BinGraphStackColumns, the name that
    // is written now.
    EXPECT_TRUE(graph->GetStackColumns());
    // The links themselves were there all along. The hold on broadcasts has to end with the read,
    // or linked graphs would stop following this one.
    graph->SetXMin(-13);
    EXPECT_EQ(-13, linked->GetXMin()) << "broadcasting again after the read";

    struct Case
    {
        const wchar_t* pairs;
        std::vector<STracePair> read;
    };
    // The leading count is an upper limit, not a promise. With 3 announced but one pair present,
    // one is read; with 2 announced and three present, two are. A number without a partner is
    // dropped, as is everything after a word that is no number. A negative count, or one too large
    // for an int, gives no pairs.
    const Case cases[] = {
        {L"3 1 2", {{1, 2}}},
        {L"x y", {}},
        {L"", {}},
        {L"-2 1 2 3 4", {}},
        {L"2 1 2 3 4 5 6", {{1, 2}, {3, 4}}},
        {L"99999999999 7 8 9", {}},
        {L"1000000 7 8 9", {{7, 8}}},
        {L"2 1 x 3 4", {}},
    };
    for (const Case& c : cases)
    {
        // A new graph for each case, so pairs read for the one before cannot make an empty result
        // look filled.
        GUIGraphCartesian* target = AddGraph();
        Read(target, document(std::wstring(L"<GraphPlotTraceIDPairs>") + c.pairs + L"</GraphPlotTraceIDPairs>\n"));
        std::vector<STracePair> pairs;
        target->GetTracePairs(pairs);
        EXPECT_EQ(c.read, pairs) << GTextUtils::ConvertWideToNarrow(c.pairs);
    }
}
