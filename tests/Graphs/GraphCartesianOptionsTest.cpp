// The cartesian graph's options record: its constructed and default values,
// what a graph fills in, what applying an edited record changes (and which
// autoscale it asks for), and the checks the options dialogs run.
#include "BrainFixture.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "ModalDialogs.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Ids = std::vector<int>;
using Record = SGUIGraphCartesianMultiDlgOptions;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// Lists the autoscale requests instead of running them.
class OptionsGraph : public GUIGraphCartesian
{
public:
    using GUIGraphCartesian::GUIGraphCartesian;
    // The base class is not called, so no range is recomputed. After an apply the axes still hold
    // what the record put there, and the tests can expect exact ends.
    void DoAutoscale(int kind, const std::vector<GRealPoint>*) override { mAutoscales.push_back(kind); }
    // Kinds in the order they were asked for. The tests compare the whole list, so a repeated
    // request fails a row just as a missing one does.
    Ids mAutoscales;
};

class Listener : public GStdObject
{
public:
    Listener() : GStdObject(20, nullptr) { SetBroadcastCount(1); }
    // Keeps the message number and drops the payload. Arrival order is preserved because the test
    // compares the full sequence.
    int Message(int message, void*) override
    {
        mHeard.push_back(message);
        return 0;
    }
    Ids mHeard;
};

// Gives each test one page, current in its document, and one run with Time in s, A in m, and B and
// C without units. Graphs are added by the tests through AddGraph.
class GraphCartesianOptions : public BrainFixture
{
protected:
    GraphCartesianOptions()
    {
        GDocument* document = Brain().GetDocument();
        mPage = new GPage(document);
        document->InsertObject(mPage, 0, false);
        // The index is looked up from the page's ID, so the page has to be in the document by now.
        document->SetCurrentPageIndex(document->GetChildIndexFromID(mPage->GetID()), false);
        // Column() creates its columns in mRun, so the run must exist before the four calls. Their
        // order is also the order in which a filled record lists the column labels.
        mRun = Brain().GetDataWorld()->CreateDataSet(L"Run");
        mTime = Column(L"Time", L"s", {0, 1, 2});
        mA = Column(L"A", L"m", {1, 2, 3});
        mB = Column(L"B", L"", {4, 5, 6});
        mC = Column(L"C", L"", {7, 8, 9});
        GMessenger::ClearPendingMessages();
    }
    ~GraphCartesianOptions() override
    {
        GMessenger::ClearPendingMessages();
        DeleteBrain();
    }

    GColumn* Column(const std::wstring& name, const std::wstring& units, const std::vector<double>& values)
    {
        GColumn* column = mRun->CreateColumn(name);
        column->SetUnits(units);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }
    // A graph of A and B against time.
    OptionsGraph* AddGraph()
    {
        auto* graph = new OptionsGraph(mPage);
        // EXPECT_TRUE rather than ASSERT_TRUE: the fatal form returns without a value and does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        graph->AddTrace(mA->GetID(), mTime->GetID());
        // The base is given as 0 here, and B still ends up against Time, the base that the call
        // for A has set. Swapping the two calls would take that away.
        graph->AddTrace(mB->GetID(), 0);
        return graph;
    }

    GPage* mPage = nullptr;
    GDataSet* mRun = nullptr;
    GColumn* mTime = nullptr;
    GColumn* mA = nullptr;
    GColumn* mB = nullptr;
    // Not plotted by AddGraph, so a test can bring it in as a right-axis curve, a new left list or
    // another X column.
    GColumn* mC = nullptr;
};
} // namespace

TEST_F(GraphCartesianOptions, ARecordAppliesNoGeneralValueAndEveryAxisValueUntilFilled)
{
    const Record record;
    // The flags are joined with ||, so a single one that is set fails the check. The && groups
    // below fail on a single one that is cleared.
    EXPECT_FALSE(record.applyTraceErrorBars || record.applyInterpolate || record.applyTitle ||
                 record.applyDrawRainbow || record.applyAddNewData);
    const std::wstring timeFormat = GTextUtils::GetStringByKey(L"ZUZI_TIME_OF_DAY_FORMAT_TIME");
    for (const SGraphYAxisOptions* y : {&record.leftAxis, &record.rightAxis})
    {
        EXPECT_TRUE(y->applyColumns && y->applyScaleMode && y->applyMinimum && y->applyMaximum && y->applyLabel &&
                    y->applyShown && y->logarithmicKnown && y->columnsAllowLog);
        EXPECT_FALSE(y->shown || y->logarithmic);
        EXPECT_EQ(3, y->numberFormat.style);
        EXPECT_EQ(timeFormat, y->numberFormat.timeOfDayFormat);
    }
    const SGraphXAxisOptions& x = record.xAxis;
    EXPECT_TRUE(x.applyColumn && x.applyScaleMode && x.applyMinimum && x.applyMaximum && x.applyTickAngle &&
                x.applyShowAllValues && x.logarithmicKnown && x.columnAllowsLog);
    EXPECT_EQ(3, x.numberFormat.style);
    EXPECT_EQ(timeFormat, x.numberFormat.timeOfDayFormat);

    // New data lands on new graphs by itself only outside manual sensor set-up.
    const Record defaults = GUIGraphCartesian::GetDefaultSGUIGraphCartesianMultiDlgOptions();
    // The flag and its value are separate fields: applyAddNewData is on while addNewData itself is
    // off.
    EXPECT_TRUE(defaults.applyAddNewData);
    EXPECT_FALSE(defaults.addNewData || defaults.applyDrawRainbow);
    EXPECT_EQ(3, defaults.xAxis.scaleMode);
    EXPECT_EQ(100.0, defaults.rightAxis.maximum);
    // The defaults are fetched again after the mode change, because the record above is a value
    // that was filled before it.
    Brain().SetSensorSetupMode(1);
    EXPECT_FALSE(GUIGraphCartesian::GetDefaultSGUIGraphCartesianMultiDlgOptions().applyAddNewData);
}

TEST_F(GraphCartesianOptions, AGraphFillsTheRecordWithItsColumnsAxesAndSwitches)
{
    OptionsGraph* graph = AddGraph();
    graph->AddTraceOnRightYAxis(mC->GetID());
    // The ends 2 and 12 give the strip chart width of 10 expected below (12 - 2), although the
    // graph is never switched to strip chart mode here.
    graph->SetXMin(2, false);
    graph->SetXMax(12, false);
    graph->SetGraphTitle(L"Ramp");
    graph->SetCursorStatusShown(true);
    mA->SetVisible(false);
    const Record record = graph->GetSGUIGraphCartesianMultiDlgOptions();
    EXPECT_TRUE(record.applyTitle && record.applyDrawRainbow && record.applyCursorStatus);
    EXPECT_EQ(L"Ramp", record.title);
    EXPECT_TRUE(record.showCursorStatus);
    EXPECT_EQ(mTime->GetNameWithUnits(), record.xAxis.label);
    EXPECT_EQ(L"s", record.xAxis.units);
    EXPECT_EQ(10.0, record.xAxis.stripChartWidth);
    EXPECT_EQ((std::vector<std::wstring>{mTime->GetNameWithUnits(), mA->GetNameWithUnits(), mB->GetNameWithUnits(),
                                         mC->GetNameWithUnits()}),
              record.xAxis.columnLabels);
    EXPECT_EQ((Ids{mA->GetID(), mB->GetID()}), record.leftAxis.columnIDs) << "hidden columns are listed too";
    EXPECT_EQ(L"", record.leftAxis.units) << "units only for a single column";
    EXPECT_EQ(Ids{mC->GetID()}, record.rightAxis.columnIDs);
    EXPECT_TRUE(record.rightAxis.shown);
    EXPECT_EQ(record.xAxis.label, record.rightAxis.xLabel);

    // Without B the left axis holds A alone, so A's unit m appears. The first record is a snapshot
    // and does not follow the graph, hence the second fetch.
    graph->RemoveTrace(mB->GetID());
    const Record single = graph->GetSGUIGraphCartesianMultiDlgOptions();
    EXPECT_EQ(L"m", single.leftAxis.units);
}

TEST_F(GraphCartesianOptions, AnUnchangedRecordRunsNoAutoscaleButTellsLinkedGraphs)
{
    OptionsGraph* graph = AddGraph();
    Listener listener;
    // Registered after the traces are added, so the list holds none of the messages that building
    // the graph sends.
    graph->AddBroadcastTarget(listener.GetID());
    graph->SetSGUIGraphCartesianMultiDlgOptions(graph->GetSGUIGraphCartesianMultiDlgOptions());
    EXPECT_TRUE(graph->mAutoscales.empty());
    // 560 comes once, followed by the group 254, 254, 255, 256 three times: thirteen messages,
    // whose number and order both count.
    EXPECT_EQ((Ids{560, 254, 254, 255, 256, 254, 254, 255, 256, 254, 254, 255, 256}), listener.mHeard);
    // A broadcast count that the apply raised or lowered without putting it back would show here.
    EXPECT_EQ(1, graph->GetBroadcastCount());
}

TEST_F(GraphCartesianOptions, AppliedChangesAndTheAutoscaleTheyAskFor)
{
    // One row of the table. prepare changes the graph before its record is read, edit changes that
    // record, autoscales lists the kinds the apply must ask for, and check looks at the graph
    // afterwards.
    struct Case
    {
        const char* what;
        std::function<void(OptionsGraph&)> prepare;
        std::function<void(Record&)> edit;
        Ids autoscales;
        std::function<void(OptionsGraph&)> check;
    };
    // The generic parameter lets the same lambda fill both the prepare slot, which takes a graph,
    // and the edit slot, which takes a record.
    auto nothing = [](auto&) {};
    auto stripChart = [](double maximum, bool logarithmic)
    {
        // Captures by value, because the maximum and the logarithmic flag are gone once the outer
        // lambda returns. The lambdas from width and xRange do the same.
        return [=](OptionsGraph& graph)
        {
            graph.SetXScaleMode(4);
            graph.SetXLog(logarithmic);
            graph.SetXMin(0, false);
            graph.SetXMax(maximum, false);
        };
    };
    // On a linear axis the width is subtracted from the maximum: 30 - 10 gives 20 to 30, while a
    // maximum of 5 is below the width and gives 0 to 10. On a log axis it counts decades: 1000 /
    // 10^2 gives 10 to 1000, while 50 / 100 would fall below 1, so the range becomes 1 to 100.
    auto width = [](double w) { return [=](Record& r) { r.xAxis.stripChartWidth = w; }; };
    auto xRange = [](double low, double high)
    {
        return [=](OptionsGraph& graph)
        {
            EXPECT_EQ(low, graph.GetXMin());
            EXPECT_EQ(high, graph.GetXMax());
        };
    };
    // The rows capture these IDs by reference, so they must live as long as the table. The loop
    // variable c further down hides the ID c only inside the loop; the lambdas keep the ID.
    const int a = mA->GetID();
    const int b = mB->GetID();
    const int c = mC->GetID();
    const int time = mTime->GetID();
    const Case cases[] = {
        {"right axis, unchanged", [&](OptionsGraph& g) { g.AddTraceOnRightYAxis(c); }, nothing, {5},
         [&](OptionsGraph& g)
         {
             // The record's left list is {a, b} while the graph plots {a, b, c}. The two differ,
             // so kind 5 is requested even though nothing was edited.
             EXPECT_EQ((Ids{a, b, c}), g.GetPlottedColumnIDs(false));
             EXPECT_EQ(Ids{c}, g.GetRightYAxisColumnIDs());
         }},
        {"strip chart 30, width 10", stripChart(30, false), width(10), {}, xRange(20, 30)},
        {"strip chart 5, width 10", stripChart(5, false), width(10), {}, xRange(0, 10)},
        {"log strip chart 1000, 2 decades", stripChart(1000, true), width(2), {}, xRange(10, 1000)},
        {"log strip chart 50, 2 decades", stripChart(50, true), width(2), {}, xRange(1, 100)},
        {"equal ends", nothing,
         [](Record& r)
         {
             // A range of no extent is not kept: 5 to 5 becomes 0 to 100. The noted autoscale does
             // not run, which is why these replacement ends can be seen.
             r.xAxis.scaleMode = 0;
             r.xAxis.minimum = r.xAxis.maximum = 5;
         },
         {5}, xRange(0, 100)},
        {"equal ends, log", nothing,
         [](Record& r)
         {
             // The same equal ends on a log axis are replaced by 1 to 1000000, a range that starts
             // above zero.
             r.xAxis.scaleMode = 0;
             r.xAxis.minimum = r.xAxis.maximum = 5;
             r.xAxis.logarithmic = true;
         },
         {5}, xRange(1, 1000000)},
        {"log X", nothing,
         [](Record& r)
         {
             // Both kinds of error bars are asked for, but a log X axis takes away the base ones
             // and leaves the trace ones. The log right Y row below is the mirror image.
             r.xAxis.logarithmic = true;
             r.showBaseErrorBars = r.showTraceErrorBars = true;
         },
         {},
         [](OptionsGraph& g)
         {
             EXPECT_FALSE(g.GetShowBaseErrorBars());
             EXPECT_TRUE(g.GetShowTraceErrorBars());
         }},
        {"log right Y", nothing,
         [](Record& r)
         {
             r.rightAxis.logarithmic = true;
             r.showBaseErrorBars = r.showTraceErrorBars = true;
         },
         {},
         [](OptionsGraph& g)
         {
             EXPECT_TRUE(g.GetShowBaseErrorBars());
             EXPECT_FALSE(g.GetShowTraceErrorBars());
         }},
        {"interpolate on", nothing, [](Record& r) { r.interpolate = true; }, {},
         [](OptionsGraph& g) { EXPECT_TRUE(g.IsInterpolationShown() && g.IsExamineShown()); }},
        {"interpolate off", [](OptionsGraph& g) { g.SetInterpolationShown(true); },
         [](Record& r) { r.interpolate = false; }, {},
         [](OptionsGraph& g) { EXPECT_FALSE(g.IsInterpolationShown() || g.IsExamineShown()); }},
        {"right axis hidden", [&](OptionsGraph& g) { g.AddTraceOnRightYAxis(c); },
         // The left list (left columns only) differs from every plotted ID.
         [](Record& r) { r.rightAxis.shown = false; }, {5},
         [&](OptionsGraph& g)
         {
             EXPECT_EQ((Ids{a, b}), g.GetPlottedColumnIDs(false)) << "its traces do not move left";
             EXPECT_FALSE(g.IsRightYAxisShown());
         }},
        {"right axis shown", nothing,
         [&](Record& r)
         {
             // Moves B from left to right by editing both lists. Leaving B in the left list as
             // well would put the same column on both axes.
             r.rightAxis.shown = true;
             r.rightAxis.columnIDs = {b};
             r.leftAxis.columnIDs = {a};
             r.rightAxis.label = L"Right";
         },
         {5},
         [&](OptionsGraph& g)
         {
             EXPECT_EQ(Ids{b}, g.GetRightYAxisColumnIDs());
             EXPECT_EQ(Ids{a}, g.GetLeftYAxisColumnIDs());
             EXPECT_EQ(L"Right", g.GetRightYAxisLabel());
         }},
        {"only a minimum", nothing, [](Record& r) { r.leftAxis.minimum = -5; }, {},
         [](OptionsGraph& g) { EXPECT_EQ(-5, g.GetYMin()); }},
        {"new left list", nothing, [&](Record& r) { r.leftAxis.columnIDs = {c}; }, {5},
         [&](OptionsGraph& g) { EXPECT_EQ(Ids{c}, g.GetPlottedColumnIDs(false)); }},
        {"Y mode", nothing, [](Record& r) { r.leftAxis.scaleMode = 0; }, {5},
         [](OptionsGraph& g) { EXPECT_EQ(0, g.GetYScaleMode()); }},
        {"manual Y mode", nothing, [](Record& r) { r.leftAxis.scaleMode = 2; }, {},
         [](OptionsGraph& g) { EXPECT_EQ(2, g.GetYScaleMode()); }},
        {"unknown X label", nothing, [](Record& r) { r.xAxis.label = L"Nothing"; }, {},
         [&](OptionsGraph& g) { EXPECT_EQ(time, g.GetBaseColumnID()); }},
        {"another X column", nothing, [&](Record& r) { r.xAxis.label = mC->GetNameWithUnits(); }, {3},
         [&](OptionsGraph& g) { EXPECT_EQ(c, g.GetBaseColumnID()); }},
        {"show all values", nothing, [](Record& r) { r.xAxis.showAllValuesAsMajorTicks = true; }, {6},
         [&](OptionsGraph& g) { EXPECT_EQ(time, g.GetXAxis().categoryColumnID); }},
        {"flags off", nothing,
         [](Record& r)
         {
             // The values are edited but their apply flags are cleared, so the graph must keep its
             // own: an empty title, Y minimum 0 and X mode 3.
             r.applyTitle = false;
             r.title = L"Ignored";
             r.leftAxis.applyMinimum = false;
             r.leftAxis.minimum = -50;
             r.xAxis.applyScaleMode = false;
             r.xAxis.scaleMode = 0;
         },
         {},
         [](OptionsGraph& g)
         {
             EXPECT_EQ(L"", g.GetGraphTitle());
             EXPECT_EQ(0, g.GetYMin());
             EXPECT_EQ(3, g.GetXScaleMode());
         }},
    };
    for (const Case& c : cases)
    {
        // A new graph for each row, so no row sees what an earlier one applied. The older graphs
        // stay on the page.
        OptionsGraph* graph = AddGraph();
        c.prepare(*graph);
        // Read after prepare, so that the record carries the prepared state and differs from the
        // graph only by what edit changes.
        Record record = graph->GetSGUIGraphCartesianMultiDlgOptions();
        c.edit(record);
        // Drops the requests made while the graph was built and prepared; what follows belongs to
        // the apply alone.
        graph->mAutoscales.clear();
        SCOPED_TRACE(c.what);
        graph->SetSGUIGraphCartesianMultiDlgOptions(record);
        EXPECT_EQ(c.autoscales, graph->mAutoscales);
        c.check(*graph);
    }
}

TEST_F(GraphCartesianOptions, TheDialogChecksAnswerWithTheFirstFailedChecksCodeAndMessage)
{
    // One row: edit spoils a valid record, answers feeds the Yes/No boxes in turn, code is the
    // expected result (0 for accepted) and keys names the texts of the expected boxes in order.
    struct Case
    {
        const char* what;
        std::function<void(Record&)> edit;
        std::vector<bool> answers;
        int code;
        std::vector<const wchar_t*> keys;
    };
    const Case cases[] = {
        {"valid", [](Record&) {}, {}, 0, {}},
        {"manual X 5 to 5",
         [](Record& r)
         {
             r.xAxis.scaleMode = 2;
             r.xAxis.minimum = r.xAxis.maximum = 5;
         },
         {}, 1, {L"ZUZI_BAD_AXISMINMAX"}},
        {"X minimum NaN, manual",
         [](Record& r)
         {
             // Manual mode needs a real minimum, so NaN gives 3. The row in mode 0 further down
             // has the same NaN and passes, because the minimum does not count there.
             r.xAxis.scaleMode = 2;
             r.xAxis.minimum = kNaN;
         },
         {}, 3, {L"ZUZI_BAD_AXISMIN"}},
        {"X maximum infinite", [](Record& r) { r.xAxis.maximum = kInfinity; }, {}, 4, {L"ZUZI_BAD_AXISMAX"}},
        {"X minimum NaN, autoscaled",
         [](Record& r)
         {
             r.xAxis.scaleMode = 0;
             r.xAxis.minimum = kNaN;
         },
         {}, 0, {}},
        {"no X column, No", [](Record& r) { r.xAxis.label.clear(); }, {false}, 7, {L"ZUZI_NO_XAXIS_TO_DISPLAY"}},
        {"no X column, Yes, no log checks",
         [](Record& r)
         {
             // Log on a column that does not allow it gives 11 in the next row. Here the empty
             // label is accepted with Yes, and the log checks are skipped along with the column.
             r.xAxis.label.clear();
             r.xAxis.logarithmic = true;
             r.xAxis.columnAllowsLog = false;
         },
         {true}, 0, {L"ZUZI_NO_XAXIS_TO_DISPLAY"}},
        {"log X, column refuses",
         [](Record& r)
         {
             r.xAxis.logarithmic = true;
             r.xAxis.columnAllowsLog = false;
         },
         {}, 11, {L"ZUZI_BAD_LOGAXISCOLUMN"}},
        {"log X from zero", [](Record& r) { r.xAxis.logarithmic = true; }, {}, 1, {L"ZUZI_BAD_LOGAXISMINMAX"}},
        {"strip chart width infinite",
         [](Record& r)
         {
             r.xAxis.scaleMode = 4;
             r.xAxis.stripChartWidth = kInfinity;
         },
         {}, 12, {L"ZUZI_BAD_STRIPCHART_WIDTH"}},
        {"manual Y 3 to 3",
         [](Record& r)
         {
             r.leftAxis.scaleMode = 2;
             r.leftAxis.minimum = r.leftAxis.maximum = 3;
         },
         {}, 2, {L"ZUZI_BAD_AXISMINMAX"}},
        {"Y maximum NaN", [](Record& r) { r.leftAxis.maximum = kNaN; }, {}, 6, {L"ZUZI_BAD_AXISMAX"}},
        {"no Y column, No", [](Record& r) { r.leftAxis.columnIDs.clear(); }, {false}, 8,
         {L"ZUZI_NO_YAXIS_TO_DISPLAY"}},
        {"log Y in mode 1",
         [](Record& r)
         {
             // The minimum is raised to 1 so that the range suits a log axis. Left at 0 the row
             // could not tell the mode check from the range check, which answers 2.
             r.leftAxis.logarithmic = true;
             r.leftAxis.scaleMode = 1;
             r.leftAxis.minimum = 1;
         },
         {}, 11, {L"ZUZI_BAD_LOG_AUTOSCALE"}},
        {"log Y from 0", [](Record& r) { r.leftAxis.logarithmic = true; }, {}, 2, {L"ZUZI_BAD_LOGAXISMINMAX"}},
        {"right axis without columns, No",
         [](Record& r)
         {
             r.rightAxis.shown = true;
             r.rightAxis.columnIDs.clear();
         },
         {false}, 8, {L"ZUZI_ATLEAST_ONE_TRACE_TO_DISPLAY"}},
        {"right axis without columns, Yes",
         [](Record& r)
         {
             // Yes does not mean accepted here: the result is 9 instead of the 8 for No, so a
             // caller can tell the two answers apart.
             r.rightAxis.shown = true;
             r.rightAxis.columnIDs.clear();
         },
         {true}, 9, {L"ZUZI_ATLEAST_ONE_TRACE_TO_DISPLAY"}},
        {"right minimum NaN", [](Record& r) { r.rightAxis.minimum = kNaN; }, {}, 5, {L"ZUZI_BAD_AXISMIN"}},
        {"columns on both axes",
         [](Record& r)
         {
             // 13 and 11 are on both lists, so two boxes appear, one for each shared column, but
             // there is a single code 10.
             r.leftAxis.columnIDs = {11, 12, 13};
             r.rightAxis.columnIDs = {14, 13, 11};
         },
         {}, 10, {L"ZUZI_SAME_TRACES", L"ZUZI_SAME_TRACES"}},
        {"hidden right axis is not checked",
         [](Record& r)
         {
             // Each of the two other edits is refused on a shown right axis. Hiding the axis is
             // what lets them through.
             r.rightAxis.shown = false;
             r.rightAxis.minimum = kNaN;
             r.rightAxis.columnIDs.clear();
         },
         {}, 0, {}},
    };
    for (const Case& c : cases)
    {
        // Starts from a record that passes, so a row's result comes from its own edit. The IDs 11
        // and 14 are plain numbers, not columns of the fixture.
        Record record;
        record.xAxis.label = L"Time (s)";
        record.xAxis.scaleMode = 3;
        record.xAxis.maximum = 10;
        record.leftAxis.columnIDs = {11};
        record.leftAxis.scaleMode = 3;
        record.leftAxis.maximum = 10;
        record.rightAxis.shown = true;
        record.rightAxis.columnIDs = {14};
        record.rightAxis.scaleMode = 3;
        record.rightAxis.maximum = 10;
        c.edit(record);
        // Must exist before the validation call, which opens the boxes that this log answers and
        // records.
        ScopedMessageBoxLog boxes(c.answers);
        EXPECT_EQ(c.code, GUIGraphCartesian::ValidateSGUIGraphCartesianMultiDlgOptions(record)) << c.what;
        std::vector<std::wstring> texts;
        for (const wchar_t* key : c.keys)
            texts.push_back(GTextUtils::GetStringByKey(key));
        EXPECT_EQ(texts, boxes.Texts()) << c.what;
    }
}

TEST_F(GraphCartesianOptions, TheSingleAxisChecksStandAlone)
{
    // One answer is enough for three calls: of the boxes they raise, just the one about missing Y
    // columns asks a question.
    ScopedMessageBoxLog boxes({true});
    // Shown, with a column and a range of 1 to 10 that suits a log axis, so columnsAllowLog is the
    // one thing left to refuse. The left axis has another ID to keep the shared-column check
    // quiet.
    SGraphYAxisOptions right;
    right.shown = true;
    right.columnIDs = {3};
    right.logarithmic = true;
    right.minimum = 1;
    right.maximum = 10;
    right.columnsAllowLog = false;
    SGraphYAxisOptions left;
    left.columnIDs = {4};
    EXPECT_EQ(11, GUIGraphCartesian::ValidateRightYAxisOptions(right, left));
    SGraphYAxisOptions y;
    y.columnIDs.clear();
    EXPECT_EQ(0, GUIGraphCartesian::ValidateYAxisOptions(y)) << "Yes keeps an axis without columns";
    SGraphXAxisOptions x;
    x.label = L"Time";
    // Mode 1 with log gives 11 as well, the same code as for a refusing column. The message text
    // is what tells the two apart.
    x.scaleMode = 1;
    x.logarithmic = true;
    x.minimum = 1;
    x.maximum = 10;
    EXPECT_EQ(11, GUIGraphCartesian::ValidateXAxisOptions(x));
    EXPECT_EQ((std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_BAD_LOGAXISCOLUMN"),
                                         GTextUtils::GetStringByKey(L"ZUZI_NO_YAXIS_TO_DISPLAY"),
                                         GTextUtils::GetStringByKey(L"ZUZI_BAD_LOG_AUTOSCALE")}),
              boxes.Texts());
}
