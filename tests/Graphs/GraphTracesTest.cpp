// The two-dimensional graph's trace lists and right Y axis, how it stays
// consistent when columns go, links are checked or data is dropped, and the
// examine and tangent readouts it computes and announces to its page.
#include "../Brain/PageFixture.h"

#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataStatistics.h"
#include "MessageRecords.h"
#include "SDependencyIDList.h"
#include "ScopedTimeZone.h"
#include "ZIVABrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Ids = std::vector<int>;
// NaN compares unequal to everything, itself included. The tests use it both as a gap inside a
// column and as a starting slope that a passing call has to replace with a finite number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A graph that keeps the readouts its page passes round (247, 248).
class ReadoutGraph : public GUIGraphCartesian
{
public:
    using GUIGraphCartesian::GUIGraphCartesian;
    int Message(int message, void* data) override
    {
        // The info is copied, so the record stays valid after the sender's structure is gone.
        // Messages without data are skipped, and what was recorded still goes on to the base
        // class, so the graph behaves as it would without the recording.
        if ((message == 247 || message == 248) && data)
            mReadouts.emplace_back(message, *static_cast<const SExamineInfo*>(data));
        return GUIGraphCartesian::Message(message, data);
    }
    // Message number and readout, in order of arrival. The order matters, because a test checks
    // that 247 comes before 248.
    std::vector<std::pair<int, SExamineInfo>> mReadouts;
};

// Lists the scale-mode broadcasts (256) it hears.
class ModeListener : public GStdObject
{
public:
    ModeListener() : GStdObject(20, nullptr) { SetBroadcastCount(1); }
    int Message(int message, void* data) override
    {
        if (message == 256)
            mModes.push_back(static_cast<const SGraphAutoscaleChange*>(data)->scaleMode);
        return 0;
    }
    // One entry for each broadcast, in order, so an empty list proves silence and a mode that
    // comes back shows up twice.
    std::vector<int> mModes;
};

// Base fixture that gives each test a sized page, an empty data set mRun and short helpers to fill
// them. The helpers hand out raw pointers and free nothing themselves; removal goes through the
// parent, as Delete does.
class GraphTraces : public PageFixture
{
protected:
    GraphTraces()
    {
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        mRun = World().CreateDataSet(L"Run 1");
        // Cleared after the data set is created, so that anything its creation queued is dropped
        // too. The destructor clears again because the queue is reached through static calls and
        // would carry leftovers into the next test, upsetting tests that count messages.
        GMessenger::ClearPendingMessages();
    }
    ~GraphTraces() override { GMessenger::ClearPendingMessages(); }

    GDataWorld& World() { return *mBrain.GetDataWorld(); }
    // Returns a graph already placed on the page. The insertion is checked with EXPECT_TRUE
    // because the fatal ASSERT macros can't be used in a function that returns a value.
    ReadoutGraph* AddGraph()
    {
        auto* graph = new ReadoutGraph(mPage);
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetBroadcastCount(1);
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        return graph;
    }
    // Values are appended in list order, so a value's position in the list is its row number,
    // which the row checks in the tests depend on. An empty list gives a column without rows, used
    // for the failure cases.
    static GColumn* Column(GDataSet* set, const std::wstring& name, const std::vector<double>& values)
    {
        GColumn* column = set->CreateColumn(name);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }
    GColumn* Column(const std::wstring& name, const std::vector<double>& values) { return Column(mRun, name, values); }
    static GFunctionModel* Model(GDataSet* set)
    {
        auto* model = new GFunctionModel(set);
        model->SetFunctionType(0, 1.0, L"x");
        set->AddNewFunctionModel(model, false);
        return model;
    }
    // Turns the out-parameter into a return value that fits inside EXPECT_EQ. A pair holds the
    // base column first and the plotted object second, the reverse of the argument order of
    // AddTrace.
    static std::vector<STracePair> Pairs(const GUIGraph2D* graph)
    {
        std::vector<STracePair> pairs;
        graph->GetTracePairs(pairs);
        return pairs;
    }
    // Deletes through the parent, found from the object itself, so the object must still be alive
    // and its pointer must not be used afterwards. A failed ASSERT here leaves this helper but not
    // the calling test.
    static void Delete(GStdObject* object) { ASSERT_TRUE(GStdObject::DeleteChildByID(object->GetParent(), object->GetID())); }

    GDataSet* mRun = nullptr;
};
} // namespace

// --- Trace lists and the right axis ---

TEST_F(GraphTraces, TheListsAnswerDistinctExistingObjectsInTraceOrder)
{
    GColumn* time = Column(L"Time", {0, 1, 2});
    GColumn* a = Column(L"A", {1, 2, 3});
    GColumn* b = Column(L"B", {4, 5, 6});
    GColumn* hidden = Column(L"Hidden", {7, 8, 9});
    GColumn* other = Column(L"Other base", {0, 2, 4});
    GFunctionModel* model = Model(mRun);
    // Hidden after creation but still added as a trace. It tells the two forms of the list calls
    // apart: passing true leaves hidden columns out, passing false keeps them.
    hidden->SetVisible(false);
    ReadoutGraph* graph = AddGraph();
    graph->AddTrace(a->GetID(), time->GetID());
    graph->AddTraceOnRightYAxis(b->GetID());
    // A base of 0 means the graph's present base column, here Time, which the first AddTrace
    // brought in.
    graph->AddTrace(hidden->GetID(), 0);
    graph->AddTrace(model->GetID(), 0);
    // The model again on another base; a pair whose Y object is gone.
    std::vector<STracePair> pairs = Pairs(graph);
    // The model now has two traces, one on Time and one on the other base. The lists below must
    // name it once, while the trace count must say 2.
    pairs.push_back({other->GetID(), model->GetID()});
    pairs.push_back({time->GetID(), 999999});
    graph->SetTraces(pairs, true);

    const int A = a->GetID(), B = b->GetID(), H = hidden->GetID(), M = model->GetID();
    EXPECT_EQ((Ids{A, B, H, M}), graph->GetPlottedColumnIDs(false));
    EXPECT_EQ((Ids{A, B, M}), graph->GetPlottedColumnIDs(true));
    EXPECT_EQ((Ids{A, B, H}), graph->GetPlottedColumnIDsOfType68(false));
    EXPECT_EQ((Ids{A, B}), graph->GetPlottedColumnIDsOfType68(true));
    // B is missing because it sits on the right axis. The hidden column and the model both stay,
    // since this list filters neither by visibility nor by type.
    EXPECT_EQ((Ids{A, H, M}), graph->GetLeftYAxisColumnIDs());
    EXPECT_EQ((Ids{A}), graph->GetLeftAxisColumnIDsOfType68(true));
    EXPECT_EQ((Ids{B}), graph->GetRightAxisColumnIDsOfType68(false));
    EXPECT_EQ((Ids{M}), graph->GetDistinctFunctionModelIDs());
    EXPECT_EQ(2, graph->GetFunctionModelTraceCount());
    EXPECT_EQ((Ids{time->GetID(), other->GetID()}), graph->GetBaseColumnIDs());
    // The model is plotted on two bases and the answer is that of its earlier trace. Time itself
    // is a base and not a plotted object, so asking for its base gives 0.
    EXPECT_EQ(time->GetID(), graph->GetBaseColumnOfTrace(M));
    EXPECT_EQ(0, graph->GetBaseColumnOfTrace(time->GetID()));
    EXPECT_EQ(other->GetID(), graph->GetOtherBaseColumn(time->GetID()));
    EXPECT_EQ(time->GetID(), graph->GetOtherBaseColumn(other->GetID()));
    EXPECT_EQ(time->GetNameWithUnits(), graph->GetBaseColumnNameWithUnits());

    GDataSet* second = World().CreateDataSet(L"Run 2");
    GColumn* c = Column(second, L"C", {1});
    // A and B both belong to Run 1, yet that run is listed once, in the order in which the runs
    // are first met.
    EXPECT_EQ((Ids{mRun->GetID(), second->GetID()}),
              graph->GetDataSetIDsOfColumns({A, M, c->GetID(), B, 0, second->GetID()}))
        << "models, data sets and unknown IDs are left out";

    ReadoutGraph* linked = AddGraph();
    EXPECT_FALSE(graph->IsXLinkedTo(linked->GetID()));
    graph->AddXLinkID(linked->GetID());
    EXPECT_TRUE(graph->IsXLinkedTo(linked->GetID()));
}

TEST_F(GraphTraces, TheXExtentOfATraceIsItsFirstLowestAndFirstHighestPoint)
{
    // The lowest x, 1, is at rows 1 and 4, and the highest, 5, at rows 3 and 5. The earlier row
    // wins each time, giving y 10 and 50 and not 11 and 51. Row 2 has no x, so its y of 99 must
    // not appear.
    GColumn* x = Column(L"X", {3, 1, kNaN, 5, 1, 5});
    GColumn* y = Column(L"Y", {30, 10, 99, 50, 11, 51});
    ReadoutGraph* graph = AddGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    GRealPoint low;
    GRealPoint high;
    ASSERT_TRUE(graph->GetTraceXExtent(x->GetID(), y->GetID(), &low, &high));
    EXPECT_EQ(GRealPoint(1, 10), low);
    EXPECT_EQ(GRealPoint(5, 50), high);
    // The x column still has values here; a Y column without rows is enough to make the call fail.
    GColumn* empty = Column(L"Empty", {});
    EXPECT_FALSE(graph->GetTraceXExtent(x->GetID(), empty->GetID(), &low, &high));
}

TEST_F(GraphTraces, TheRightAxisListsRepeatsAndTurnsOffWhenItsListGoes)
{
    GColumn* time = Column(L"Time", {0, 1});
    GColumn* a = Column(L"A", {1, 2});
    GColumn* b = Column(L"B", {3, 4});
    ReadoutGraph* graph = AddGraph();
    graph->AddTrace(a->GetID(), time->GetID());
    graph->AddTraceOnRightYAxis(b->GetID());
    // The repeat is deliberate: the right axis list keeps both entries while the plotted list
    // shows the column once.
    graph->AddTraceOnRightYAxis(b->GetID());
    EXPECT_TRUE(graph->IsRightYAxisShown());
    EXPECT_EQ((Ids{b->GetID(), b->GetID()}), graph->GetRightYAxisColumnIDs());
    EXPECT_EQ((Ids{a->GetID(), b->GetID()}), graph->GetPlottedColumnIDs(false)) << "plotted once";

    // One call takes out both entries of B. With the list empty the axis turns itself off, but the
    // trace is kept and counts as a left axis trace from then on.
    graph->RemoveFromRightYAxis(b->GetID());
    EXPECT_TRUE(graph->GetRightYAxisColumnIDs().empty());
    EXPECT_FALSE(graph->IsRightYAxisShown());
    EXPECT_TRUE(graph->IsOnLeftYAxis(b->GetID())) << "the trace stays, on the left";

    // The 0 is dropped from the list and the two real IDs keep their order.
    graph->SetRightYAxisColumnIDs({0, a->GetID(), b->GetID()});
    EXPECT_EQ((Ids{a->GetID(), b->GetID()}), graph->GetRightYAxisColumnIDs());
    graph->RemoveFromRightYAxis(a->GetID());
    EXPECT_TRUE(graph->IsRightYAxisShown()) << "one column left on it";

    graph->RemoveAllTraces();
    EXPECT_TRUE(Pairs(graph).empty());
    EXPECT_TRUE(graph->GetRightYAxisColumnIDs().empty());
    EXPECT_FALSE(graph->IsRightYAxisShown());

    // The 0 is skipped here too, so two traces result from three entries.
    graph->ReplaceTraces({a->GetID(), 0, b->GetID()});
    EXPECT_EQ((Ids{a->GetID(), b->GetID()}), graph->GetPlottedColumnIDs(false));
    graph->RemoveTrace(a->GetID());
    EXPECT_EQ((Ids{b->GetID()}), graph->GetPlottedColumnIDs(false));
}

TEST_F(GraphTraces, ADroppedDataSetReplacesTheTracesAndEndsTheDrop)
{
    GColumn* x = Column(L"X", {0, 1, 2});
    GColumn* y = Column(L"Y", {1, 2, 3});
    GColumn* z = Column(L"Z", {4, 5, 6});
    GFunctionModel* model = Model(mRun);
    GDataSet* second = World().CreateDataSet(L"Run 2");
    GColumn* w = Column(second, L"W", {7, 8, 9});
    GColumn* v = Column(second, L"V", {7, 8, 9});
    ReadoutGraph* graph = AddGraph();
    graph->AddTrace(v->GetID(), w->GetID());

    // Run 1 alone is used: its first column X becomes the base, and Y, Z and the model are
    // plotted. The old trace of V on W is replaced, and Run 2 is not reached even though the stop
    // argument is false.
    graph->AddDataObjects({mRun->GetID(), second->GetID()}, false);
    EXPECT_EQ(x->GetID(), graph->GetBaseColumnID());
    EXPECT_EQ((Ids{y->GetID(), z->GetID(), model->GetID()}), graph->GetPlottedColumnIDs(false));

    // Columns: the first becomes the base of a graph without one; with stop
    // after first, the first plotted column ends the drop.
    ReadoutGraph* fresh = AddGraph();
    // W fills the empty base and so doesn't count as plotted. V is the first plotted column and
    // ends the drop, which leaves Y out.
    fresh->AddDataObjects({w->GetID(), v->GetID(), y->GetID()}, true);
    EXPECT_EQ(w->GetID(), fresh->GetBaseColumnID());
    EXPECT_EQ((Ids{v->GetID()}), fresh->GetPlottedColumnIDs(false));
    // The graph has a base by now, so Z is plotted and not taken as base. Dropped columns add to
    // the existing traces, unlike a dropped data set, so V stays in front.
    fresh->AddDataObjects({z->GetID(), y->GetID()}, false);
    EXPECT_EQ((Ids{v->GetID(), z->GetID(), y->GetID()}), fresh->GetPlottedColumnIDs(false));
}

TEST_F(GraphTraces, TheStripChartWindowIsATenthOfTheCollection)
{
    ReadoutGraph* graph = AddGraph();
    ModeListener listener;
    graph->AddBroadcastTarget(listener.GetID());
    // The graph is in mode 3 from the start, so this call changes nothing and the listener must
    // stay empty.
    graph->SetXScaleMode(3);
    EXPECT_TRUE(listener.mModes.empty()) << "the current mode broadcasts nothing";

    ZIVABrain* controller = mBrain.GetDUDBrainPtr();
    ASSERT_NE(nullptr, controller);
    // The duration can be set once a record exists, so one is created if the controller has none
    // yet.
    if (!controller->GetCollectionRecord(false))
        controller->CreateDefaultCollectionRecord();
    controller->GetCollectionRecord(true)->SetDuration(100.0);
    controller->GetCollectionRecord(true)->SetTimeUnit(1);

    // 55 differs from the expected window end of 10, so it shows whether the call left the axis
    // alone in mode 3.
    graph->SetXMax(55.0, true);
    graph->ApplyCollectionXRange();
    EXPECT_EQ(55.0, graph->GetXMax()) << "only a strip chart takes the window";

    struct Case
    {
        bool logarithmic;
        double minimum;
    };
    // A tenth of the duration of 100 gives a window that ends at 10. A logarithmic axis can't
    // start at 0, so its window starts at 1.
    for (const Case& c : {Case{false, 0.0}, Case{true, 1.0}})
    {
        graph->SetXScaleMode(4);
        // 3 is neither of the expected minimums, so a window that was not applied can't pass by
        // chance.
        graph->SetXMin(3.0, true);
        graph->SetXLog(c.logarithmic);
        graph->ApplyCollectionXRange();
        EXPECT_EQ(c.minimum, graph->GetXMin()) << c.logarithmic;
        EXPECT_EQ(10.0, graph->GetXMax()) << c.logarithmic;
        EXPECT_EQ(c.minimum, graph->GetXAxis().defaultMinimum) << c.logarithmic;
        EXPECT_EQ(10.0, graph->GetXAxis().defaultMaximum) << c.logarithmic;
        // Leaving mode 4 makes the next round's switch to it a real change. That is why the
        // listener hears 4, 0, 4, 0; without this step the second 4 would be silent.
        graph->SetXScaleMode(0);
    }
    EXPECT_EQ((std::vector<int>{4, 0, 4, 0}), listener.mModes);
}

// --- Deleted columns, link validation and dependencies ---

TEST_F(GraphTraces, ADeletedColumnLeavesTheBaseThePairsAndTheRightAxis)
{
    GColumn* time = Column(L"Time", {0, 1});
    GColumn* a = Column(L"A", {1, 2});
    GColumn* b = Column(L"B", {3, 4});
    GDataSet* second = World().CreateDataSet(L"Run 2");
    GColumn* otherBase = Column(second, L"Distance", {0, 1});
    GColumn* c = Column(second, L"C", {5, 6});

    // The base column goes while a trace of another base stays.
    ReadoutGraph* graph = AddGraph();
    // Time is made the base, but the single trace set next runs on Distance. This gives a graph
    // whose base column is used by none of its traces.
    graph->SetBaseColumnID(time->GetID(), true);
    graph->SetTraces({{otherBase->GetID(), c->GetID()}}, true);
    ASSERT_EQ((std::vector<STracePair>{{otherBase->GetID(), c->GetID()}}), Pairs(graph));
    // The graph is told of a deletion while the column still exists, so this tests the graph's own
    // reaction and not the deletion itself. The base moves to Distance, the base of the remaining
    // trace.
    graph->DependentObjectDeleted(time->GetID());
    EXPECT_EQ(otherBase->GetID(), graph->GetBaseColumnID());
    EXPECT_EQ((std::vector<STracePair>{{otherBase->GetID(), c->GetID()}}), Pairs(graph));

    // The base every trace uses goes: so does every trace.
    ReadoutGraph* single = AddGraph();
    single->AddTrace(a->GetID(), time->GetID());
    // With base 0 this trace also runs on Time, so losing Time takes both traces along.
    single->AddTrace(b->GetID(), 0);
    single->SetShowAllValuesAsMajorTicks(true);
    single->DependentObjectDeleted(time->GetID());
    EXPECT_EQ(0, single->GetBaseColumnID());
    EXPECT_TRUE(Pairs(single).empty());
    // The X axis can hold a column ID of its own besides the graph's base, and it must not keep
    // that of the column that went.
    EXPECT_EQ(0, single->GetXAxis().categoryColumnID);

    // A right-axis column goes: its pair and its entry, and the axis with
    // its last entry. The re-check is queued once.
    GMessenger::ClearPendingMessages();
    ReadoutGraph* right = AddGraph();
    right->AddTrace(a->GetID(), time->GetID());
    right->AddTraceOnRightYAxis(b->GetID());
    right->DependentObjectDeleted(b->GetID());
    EXPECT_EQ((Ids{a->GetID()}), right->GetPlottedColumnIDs(false));
    EXPECT_TRUE(right->GetRightYAxisColumnIDs().empty());
    EXPECT_FALSE(right->IsRightYAxisShown());
    // B is already gone from the graph. A second notice for it must be harmless and must not queue
    // a second message 53.
    right->DependentObjectDeleted(b->GetID());
    EXPECT_EQ(1, CountQueuedMessages(right->GetID(), 53));
}

TEST_F(GraphTraces, ValidationPairsEachRunWithItsOwnBaseColumn)
{
    GColumn* time1 = Column(L"Time", {0, 1});
    GColumn* y1 = Column(L"Y", {1, 2});
    GDataSet* run2 = World().CreateDataSet(L"Run 2");
    GColumn* time2 = Column(run2, L"Time", {0, 1});
    GColumn* y2 = Column(run2, L"Y", {3, 4});
    GDataSet* run3 = World().CreateDataSet(L"Run 3");
    GColumn* y3 = Column(run3, L"Y", {5, 6});
    GFunctionModel* model = Model(mRun);
    ReadoutGraph* graph = AddGraph();
    graph->SetBaseColumnID(time1->GetID(), true);
    // All four pairs start with the base column of Run 1. Y of Run 2 moves to that run's own Time,
    // found by name; Y of Run 3 is dropped because Run 3 has no such column; the model keeps its
    // pair.
    graph->SetTraces({{time1->GetID(), y1->GetID()},
                      {time1->GetID(), y2->GetID()},
                      {time1->GetID(), y3->GetID()},
                      {time1->GetID(), model->GetID()}},
                     true);
    graph->ValidateLinks();
    EXPECT_EQ((std::vector<STracePair>{{time1->GetID(), y1->GetID()},
                                       {time2->GetID(), y2->GetID()},
                                       {time1->GetID(), model->GetID()}}),
              Pairs(graph));

    // With one run of that name, pairs keep a base column of the name only.
    Delete(run2);
    // The graph's base is named Time, so the pair on Distance is dropped, although both of its
    // columns exist.
    GColumn* distance = Column(L"Distance", {0, 1});
    graph->SetTraces({{time1->GetID(), y1->GetID()}, {distance->GetID(), y3->GetID()}}, true);
    graph->ValidateLinks();
    EXPECT_EQ((std::vector<STracePair>{{time1->GetID(), y1->GetID()}}), Pairs(graph));
}

TEST_F(GraphTraces, DependenciesHelpersAndErrorBarsFollowThePlottedColumns)
{
    GColumn* time = Column(L"Time", {0, 1});
    GColumn* a = Column(L"A", {1, 2});
    GColumn* b = Column(L"B", {3, 4});
    GFunctionModel* model = Model(mRun);
    ReadoutGraph* graph = AddGraph();
    graph->AddTrace(a->GetID(), time->GetID());
    graph->AddTrace(model->GetID(), 0);

    SDependencyIDList request;
    graph->Message(471, &request);
    EXPECT_EQ((Ids{time->GetID(), a->GetID()}), request.ids) << "columns only";
    // With the flag set the same message must add nothing to the list.
    SDependencyIDList owned;
    owned.flag = true;
    graph->Message(471, &owned);
    EXPECT_TRUE(owned.ids.empty());

    // One helper belongs to a plotted column and the other to B, which has no trace on this graph.
    // Tagging is judged by that: the helper of A stays untagged and that of B is tagged.
    auto* kept = new GUIHelperDataStatistics(mPage);
    ASSERT_TRUE(mPage->InsertObject(kept, 0, false));
    graph->AddHelperDataObjectWithOffset(kept, a->GetID());
    kept->InitializeRangeAndTrace(0, 1, a->GetID());
    auto* orphan = new GUIHelperDataStatistics(mPage);
    ASSERT_TRUE(mPage->InsertObject(orphan, 0, false));
    graph->AddHelperDataObjectWithOffset(orphan, b->GetID());
    orphan->InitializeRangeAndTrace(0, 1, b->GetID());
    graph->TagOrphanedHelpers();
    EXPECT_FALSE(kept->IsTagged());
    EXPECT_TRUE(orphan->IsTagged());

    graph->SetShowBaseErrorBars(false);
    graph->SetShowTraceErrorBars(false);
    // B is not on the graph, so neither switch may change. The base column then turns on the base
    // bars alone, and the plotted column turns on the trace bars.
    graph->ShowErrorBarsForColumn(b->GetID());
    EXPECT_FALSE(graph->GetShowBaseErrorBars());
    EXPECT_FALSE(graph->GetShowTraceErrorBars());
    graph->ShowErrorBarsForColumn(time->GetID());
    EXPECT_TRUE(graph->GetShowBaseErrorBars());
    EXPECT_FALSE(graph->GetShowTraceErrorBars());
    graph->ShowErrorBarsForColumn(a->GetID());
    EXPECT_TRUE(graph->GetShowTraceErrorBars());
}

// --- Examine and tangent readouts ---

class GraphExamine : public GraphTraces
{
protected:
    // The points lie on y = 10x except row 2, which repeats x = 1 with y = 11. That row shows
    // which of two equal x values was used: between it and row 3 the value at 1.5 would be 15.5,
    // but from row 1 it is 15.
    GraphExamine()
    {
        mX = Column(L"X", {0, 1, 1, 2, 3});
        mY = Column(L"Y", {0, 10, 11, 20, 30});
        mGraph = AddGraph();
        mGraph->AddTrace(mY->GetID(), mX->GetID());
        mPair = {mX->GetID(), mY->GetID()};
    }
    GColumn* mX = nullptr;
    GColumn* mY = nullptr;
    ReadoutGraph* mGraph = nullptr;
    STracePair mPair;
};

TEST_F(GraphExamine, BracketsInterpolationAndSlopesAroundX)
{
    struct Case
    {
        double x;
        int low;
        int high;
        double y;
        bool hasSlope;
        double slope;
    };
    // At 1.5 rows 1 and 3 give 10 + 0.5 * 10 = 15 and a slope of (20 - 10) / (2 - 1) = 10. Outside
    // the data both indexes name the same end row, whose y is held, and there is no slope. On a
    // point the bracket runs to the following row.
    const Case cases[] = {
        {1.5, 1, 3, 15.0, true, 10.0}, // the earlier of the equal x values
        {-1.0, 0, 0, 0.0, false, 0.0}, // left of the data
        {5.0, 4, 4, 30.0, false, 0.0}, // right of it
        {2.0, 3, 4, 20.0, true, 10.0}, // on a point
    };
    for (const Case& c : cases)
    {
        // -5 is no possible row, so an index the call failed to write is noticed.
        std::int32_t low = -5;
        std::int32_t high = -5;
        ASSERT_TRUE(mGraph->GetBracketingIndexes(mPair, c.x, &low, &high)) << c.x;
        EXPECT_EQ(c.low, low) << c.x;
        EXPECT_EQ(c.high, high) << c.x;
        GRealPoint point;
        ASSERT_TRUE(mGraph->GetInterpolatedTracePoint(mPair, c.x, &point)) << c.x;
        // The point carries the x that was asked for, even outside the data: at 5.0 it is (5, 30)
        // and not the last row's (3, 30).
        EXPECT_EQ(GRealPoint(c.x, c.y), point) << c.x;
        double slope = -1.0;
        GRealPoint at;
        EXPECT_EQ(c.hasSlope, mGraph->GetInterpolatedTangent(mPair, c.x, &slope, &at)) << c.x;
        if (c.hasSlope)
        {
            EXPECT_DOUBLE_EQ(c.slope, slope) << c.x;
            EXPECT_EQ(GRealPoint(c.x, c.y), at) << c.x;
        }
    }

    GRealPoint point;
    std::int32_t row = -1;
    // Of the two rows at x = 1 the search takes the first exact match it
    // meets; the point is that row's.
    ASSERT_TRUE(mGraph->FindClosestTracePoint(mPair, 1.0, &point, &row));
    ASSERT_TRUE(row == 1 || row == 2) << row;
    EXPECT_EQ(GRealPoint(1, mY->GetValueAt(static_cast<std::uint32_t>(row))), point);
    // 2.4 is nearer to 2 than to 3. The result is a measured point and not a value interpolated
    // between the two.
    ASSERT_TRUE(mGraph->GetValidTracePoint(mPair, 2.4, &point));
    EXPECT_EQ(GRealPoint(2, 20), point);

    GColumn* empty = Column(L"Empty", {});
    EXPECT_FALSE(mGraph->GetBracketingIndexes({mX->GetID(), empty->GetID()}, 1.0, &row, &row));
    EXPECT_FALSE(mGraph->GetInterpolatedTracePoint({mX->GetID(), empty->GetID()}, 1.0, &point));
}

TEST_F(GraphExamine, TheTangentAtARowNeedsTwoPointsAndAFiniteSlope)
{
    double slope = 0.0;
    GRealPoint point;
    // The slope at row 3 is checked for being finite and no more; exact slopes are compared in the
    // quadratic test below.
    ASSERT_TRUE(mGraph->GetValidTangentValueFromIndex(mPair, 3, &slope, &point, 0));
    EXPECT_EQ(GRealPoint(2, 20), point);
    EXPECT_TRUE(std::isfinite(slope));

    GColumn* one = Column(L"One", {5});
    const STracePair single{mX->GetID(), one->GetID()};
    slope = 7.0;
    // With a single point nothing is calculated, and the result tells whether the slope passed in
    // is finite: true for 7, false for NaN. The caller must therefore set the slope before the
    // call. The point may be null.
    EXPECT_TRUE(mGraph->GetValidTangentValueFromIndex(single, 0, &slope, nullptr, 0));
    EXPECT_EQ(7.0, slope) << "one point leaves the slope as it was";
    slope = kNaN;
    EXPECT_FALSE(mGraph->GetValidTangentValueFromIndex(single, 0, &slope, nullptr, 0));

    // Two points at one x give no slope.
    GColumn* sameX = Column(L"Same X", {1, 1});
    GColumn* twoY = Column(L"Two Y", {1, 2});
    // The starting slope is finite, so the refusal must come from the two points sharing an x.
    slope = 3.0;
    EXPECT_FALSE(mGraph->GetValidTangentValueFromIndex({sameX->GetID(), twoY->GetID()}, 0, &slope, nullptr, 0));
}

// The tangent takes the weighted slope the derivative column function
// takes: on unevenly spaced x that of the parabola at each row, so that a
// quadratic's tangent is its derivative at every row, the end rows too.
TEST_F(GraphExamine, TheTangentOfAQuadraticAtUnevenXIsItsDerivative)
{
    const std::vector<double> xs{0.0, 0.3, 1.1, 1.2, 2.9, 3.0, 4.4, 6.1};
    std::vector<double> ys;
    for (double x : xs)
        ys.push_back(3 * x * x - 2 * x + 1);
    const STracePair pair{Column(L"Uneven X", xs)->GetID(), Column(L"Quadratic", ys)->GetID()};
    // The derivative of 3x² - 2x + 1 is 6x - 2, which runs from -2 at the first row to 34.6 at the
    // last. The end rows have a neighbour on one side only and must still match.
    for (std::int32_t row = 0; row < static_cast<std::int32_t>(xs.size()); ++row)
    {
        double slope = kNaN;
        GRealPoint point;
        ASSERT_TRUE(mGraph->GetValidTangentValueFromIndex(pair, row, &slope, &point, 0)) << row;
        EXPECT_EQ(xs[row], point.x);
        // The tolerance grows with the size of the slope. Adding 2 keeps it above zero at x = 0,
        // where it is 2e-12.
        EXPECT_NEAR(6 * xs[row] - 2, slope, 1e-12 * (6 * xs[row] + 2)) << "row " << row;
    }
}

TEST_F(GraphExamine, TheReadoutListsEachShownTraceOrOnlyTheModelsWhenInterpolating)
{
    GColumn* z = Column(L"Z", {5, 6, 7, 8, 9});
    mGraph->AddTrace(z->GetID(), 0);
    mGraph->CalculateExamineData(1.5);
    EXPECT_TRUE(mGraph->GetExaminePoints().empty()) << "examine and tangent off";

    mGraph->SetExamineShown(true);
    mGraph->SetTangentShown(true);
    // 2.1 is nearest to x = 2, which is row 3, so Y reads 20 and Z reads 8.
    mGraph->CalculateExamineData(2.1);
    ASSERT_EQ(2u, mGraph->GetExaminePoints().size());
    // This refers to an entry of the graph's own list, so it is read before the next calculation
    // fills that list anew.
    const SExaminePoint& first = mGraph->GetExaminePoints()[0];
    EXPECT_EQ((std::vector<double>{2, 20}), (std::vector<double>{first.x, first.y}));
    EXPECT_EQ(3, first.row);
    EXPECT_EQ(mY->GetID(), first.traceID);
    EXPECT_EQ(z->GetID(), mGraph->GetExaminePoints()[1].traceID);
    EXPECT_EQ(2u, mGraph->GetTangentPoints().size());
    const SExaminePoint* found = mGraph->FindExaminePoint({mX->GetID(), z->GetID()});
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(8.0, found->y);

    mGraph->SetInterpolationShown(true);
    mGraph->CalculateExamineData(1.5);
    ASSERT_EQ(2u, mGraph->GetExaminePoints().size());
    // An interpolated point belongs to no row, which is marked by -1. Its y of 15 comes from rows
    // 1 and 3, as in the bracket test.
    EXPECT_EQ(-1, mGraph->GetExaminePoints()[0].row);
    EXPECT_EQ(15.0, mGraph->GetExaminePoints()[0].y);
    ASSERT_EQ(2u, mGraph->GetTangentPoints().size());
    EXPECT_DOUBLE_EQ(10.0, mGraph->GetTangentPoints()[0].slope);

    // Z is hidden but Y stays visible. Y still drops out of the readout, because with
    // interpolation on and a model plotted the models alone are listed.
    z->SetVisible(false);
    GFunctionModel* model = Model(mRun);
    mGraph->AddTrace(model->GetID(), 0);
    mGraph->CalculateExamineData(1.5);
    ASSERT_EQ(1u, mGraph->GetExaminePoints().size()) << "the model only";
    EXPECT_EQ(model->GetID(), mGraph->GetExaminePoints()[0].traceID);
    EXPECT_EQ(model->CalculateValue(1.5), mGraph->GetExaminePoints()[0].y);
    EXPECT_EQ(nullptr, mGraph->FindExaminePoint(mPair));
}

TEST_F(GraphExamine, RunsStartedLaterLineUpByClockTime)
{
    for (const char* zone : {"Europe/Berlin", "America/Los_Angeles"})
    {
        ScopedTimeZone scoped(zone);
        // The start is local time, so it must be worked out while the zone is set. One zone lies
        // east and one west of UTC, and the results must be the same in both.
        const std::int64_t start = ScopedTimeZone::Local(2021, 6, 15, 9, 0, 0);
        GDataSet* early = World().CreateDataSet(L"Early");
        GColumn* t1 = Column(early, L"Clock", {0, 1, 2, 3});
        GColumn* y1 = Column(early, L"Level", {0, 10, 20, 30});
        GDataSet* late = World().CreateDataSet(L"Late");
        GColumn* t2 = Column(late, L"Clock", {0, 1, 2});
        GColumn* y2 = Column(late, L"Level", {100, 110, 120});
        for (GColumn* t : {t1, t2})
            t->SetDataType(1);
        t1->SetStartTime(start);
        // The late run starts 60 after the early one, so its own x of 1 lies at 61 on the graph's
        // axis.
        t2->SetStartTime(start + 60);
        ReadoutGraph* graph = AddGraph();
        // This makes the early clock column the base before the pairs are set, and its start time
        // becomes the graph's time origin.
        graph->AddTrace(y1->GetID(), t1->GetID());
        graph->SetTraces({{t1->GetID(), y1->GetID()}, {t2->GetID(), y2->GetID()}}, true);
        ASSERT_EQ(start, graph->GetBaseColumnTimeOrigin()) << zone;

        const STracePair late2{t2->GetID(), y2->GetID()};
        GRealPoint point;
        std::int32_t row = -1;
        // 61.2 less the offset of 60 is 1.2, nearest to row 1. The search takes an x on the
        // graph's axis but answers with the x stored in the column.
        ASSERT_TRUE(graph->FindClosestTracePoint(late2, 61.2, &point, &row)) << zone;
        EXPECT_EQ(1, row) << zone;
        EXPECT_EQ(GRealPoint(1, 110), point) << zone << ": the column's own x";
        std::int32_t low = -1;
        std::int32_t high = -1;
        ASSERT_TRUE(graph->GetBracketingIndexes(late2, 60.5, &low, &high)) << zone;
        EXPECT_EQ((std::vector<int>{0, 1}), (std::vector<int>{low, high})) << zone;
        // 60.5 is 0.5 in the late run, halfway between 100 and 110. Unlike the closest point, the
        // interpolated one keeps the x of the graph's axis.
        ASSERT_TRUE(graph->GetInterpolatedTracePoint(late2, 60.5, &point)) << zone;
        EXPECT_EQ(GRealPoint(60.5, 105), point) << zone;
        double slope = 0.0;
        // The last argument picks the scale of the point: given the time origin, x is shifted to
        // 61; given 0, it stays the column's own 1.
        ASSERT_TRUE(graph->GetValidTangentValueFromIndex(late2, 1, &slope, &point, start)) << zone;
        EXPECT_EQ(GRealPoint(61, 110), point) << zone << ": aligned by the origin";
        ASSERT_TRUE(graph->GetValidTangentValueFromIndex(late2, 1, &slope, &point, 0)) << zone;
        EXPECT_EQ(GRealPoint(1, 110), point) << zone;
        // The round clears up after itself, the graph before the data it plots, so the second zone
        // doesn't meet equally named runs and columns from the first.
        Delete(graph);
        Delete(early);
        Delete(late);
    }
}

TEST_F(GraphExamine, NudgingStepsToTheNextDistinctBaseValueOrOneDeviceUnit)
{
    GColumn* base = Column(L"Base", {0, 0.5, 1.0});
    GColumn* y = Column(L"Level", {1, 2, 3});
    ReadoutGraph* graph = AddGraph();
    graph->AddTrace(y->GetID(), base->GetID());
    graph->NudgeExamine(true);
    EXPECT_EQ(GRealPoint(0, 0), graph->GetExaminePosition()) << "examine and tangent off";
    EXPECT_TRUE(graph->mReadouts.empty());

    graph->SetExamineShown(true);
    graph->UpdateExamineAtPoint(GRealPoint(0.5, 2));
    ASSERT_EQ(1, graph->GetExaminePoints().front().row);
    // Without interpolation a step goes to the neighbouring base value, here from 0.5 to 1.0. At
    // either end the position stays where it is.
    graph->NudgeExamine(true);
    EXPECT_EQ(1.0, graph->GetExaminePosition().x);
    graph->NudgeExamine(true);
    EXPECT_EQ(1.0, graph->GetExaminePosition().x) << "no further value";

    graph->UpdateExamineAtPoint(GRealPoint(0, 1));
    ASSERT_EQ(0, graph->GetExaminePoints().front().row);
    graph->NudgeExamine(false);
    EXPECT_EQ(0.0, graph->GetExaminePosition().x) << "back from row 0";
    graph->NudgeExamine(true);
    graph->NudgeExamine(false);
    EXPECT_EQ(0.0, graph->GetExaminePosition().x);

    // The mapping must be set before the unit is read, as the size of one device unit depends on
    // it. The expected positions use the measured unit and not a fixed number.
    mPage->GetDrawingContext().SetTransformation(GRealRect(0, 0, 10, 7.5), GRealRect(0, 0, 1000, 750));
    const double unit = mPage->GetDrawingContext().DeviceToLogicalDistance(1.0);
    ASSERT_GT(unit, 0.0);
    graph->SetInterpolationShown(true);
    graph->UpdateExamineAtPoint(GRealPoint(0.25, 0));
    graph->NudgeExamine(true);
    EXPECT_DOUBLE_EQ(0.25 + unit, graph->GetExaminePosition().x);
    // The first step back undoes the step forward and the second goes one unit below the start at
    // 0.25.
    graph->NudgeExamine(false);
    graph->NudgeExamine(false);
    EXPECT_DOUBLE_EQ(0.25 - unit, graph->GetExaminePosition().x);
}

TEST_F(GraphExamine, TheReadoutGoesToThePageAs247Then248)
{
    mX->SetUnits(L"s");
    GDataSet* second = World().CreateDataSet(L"Run 2");
    GColumn* x2 = Column(second, L"X", {0, 1});
    x2->SetUnits(L"s");
    GColumn* y2 = Column(second, L"Y", {5, 6});
    // Base 0 doesn't force X of Run 1 on this trace. Run 2 has an X with the same name and units,
    // and the check below makes sure that one is used.
    mGraph->AddTrace(y2->GetID(), 0);
    ASSERT_EQ(x2->GetID(), mGraph->GetBaseColumnOfTrace(y2->GetID()));
    mGraph->UpdateExamineAtPoint(GRealPoint(1.5, 3));
    EXPECT_TRUE(mGraph->mReadouts.empty()) << "examine and tangent off";

    // The tangent alone is enough to start the readout; examine stays off for the rest of the
    // test.
    mGraph->SetTangentShown(true);
    // The whole run is hidden and not just its column, yet its trace stays on the graph. The
    // readout must then name Run 1 alone.
    second->SetVisible(false);
    mGraph->UpdateExamineAtPoint(GRealPoint(1.5, 3));
    ASSERT_EQ(2u, mGraph->mReadouts.size());
    EXPECT_EQ(247, mGraph->mReadouts[0].first);
    EXPECT_EQ(248, mGraph->mReadouts[1].first);
    const SExamineInfo& info = mGraph->mReadouts[1].second;
    EXPECT_EQ(mGraph->GetID(), info.graphID);
    EXPECT_EQ((std::vector<double>{1.5, 3}), (std::vector<double>{info.x, info.y}));
    EXPECT_EQ(L"X", info.baseColumnName);
    EXPECT_EQ(L"s", info.baseColumnUnits);
    EXPECT_EQ((Ids{mRun->GetID()}), info.dataSetIDs) << "the hidden run is left out";
    EXPECT_EQ(GRealPoint(1.5, 3), mGraph->GetExaminePosition());
    EXPECT_FALSE(mGraph->GetTangentPoints().empty());
}
