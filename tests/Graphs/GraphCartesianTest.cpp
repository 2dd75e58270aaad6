// The cartesian graph: how a new graph starts, what it takes over from the
// newest graph or from the data when the user inserts it, the messages it
// handles itself (live point, strip-chart window, swapped sensors, changed
// collection lengths), autoscaling on new values, and reading documents
// without broadcasting.
#include "BrainFixture.h"
#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "RecordingDC.h"
#include "SColumnRowRange.h"
#include "ZIVABrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Ids = std::vector<int>;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A cartesian graph that lists the autoscale requests it gets instead of
// running them.
class CartesianDouble : public GUIGraphCartesian
{
public:
    using GUIGraphCartesian::GUIGraphCartesian;
    // Takes the place of the real autoscale: it notes the kind and ignores the points, so the axis
    // ranges stay where the test put them and the test can check requests without their effects.
    void DoAutoscale(int kind, const std::vector<GRealPoint>*) override { mAutoscales.push_back(kind); }
    // The axis (0 X, 1 left Y, 2 right Y) waits for its first data.
    void WaitForFirstData(int axis)
    {
        (axis == 0 ? mXAutoscaleOnFirstData : axis == 1 ? mYAutoscaleOnFirstData : mRightYAutoscaleOnFirstData) =
            true;
        (axis == 0 ? mXAtDefaultRange : axis == 1 ? mYAtDefaultRange : mRightYAtDefaultRange) = true;
    }
    bool IsAutoscalePending() const { return mAutoscalePending; }
    // Kinds in the order they were asked for. An empty list means no request came; {5} means
    // exactly one request, of kind 5.
    Ids mAutoscales;
};

// Counts what a graph broadcasts to it.
class Listener : public GStdObject
{
public:
    Listener() : GStdObject(20, nullptr) { SetBroadcastCount(1); }
    // Keeps the message number and ignores the data behind it, so nothing is held that could go
    // stale after the call.
    int Message(int message, void*) override
    {
        mHeard.push_back(message);
        return 0;
    }
    int Count(int message) const { return static_cast<int>(std::count(mHeard.begin(), mHeard.end(), message)); }
    Ids mHeard;
};

// Gives each test a fresh page in the brain's document, with helpers that put graphs on the page
// and columns in the data world. The constructor and destructor both empty the message queue, so
// what one test leaves queued does not run in another.
class GraphCartesian : public BrainFixture
{
protected:
    GraphCartesian()
    {
        GDocument* document = Brain().GetDocument();
        mPage = new GPage(document);
        document->InsertObject(mPage, 0, false);
        // The index is looked up by ID, so the page has to be in the document before this line.
        document->SetCurrentPageIndex(document->GetChildIndexFromID(mPage->GetID()), false);
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        // Drops whatever the set-up above queued, so a test starts with no messages of the
        // fixture's own.
        GMessenger::ClearPendingMessages();
    }
    ~GraphCartesian() override
    {
        // The queue is emptied while the brain still exists; after the next line, a message left
        // in it could refer to objects that are gone.
        GMessenger::ClearPendingMessages();
        DeleteBrain();
    }

    // Builds a graph, puts it on the page and then gives it its size. Tests get the recording
    // double unless they name GUIGraphCartesian, which runs the real autoscale. The check is an
    // EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
    template <typename Graph = CartesianDouble> Graph* AddGraph()
    {
        auto* graph = new Graph(mPage);
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        return graph;
    }
    static void Layout(GUIGraph2D* graph)
    {
        RecordingDC device;
        GXDrawingContext context(true);
        context.SetTransformation(GRealRect(0.0, 0.0, 10.0, 7.5), GRealRect(0.0, 0.0, 1000.0, 750.0));
        context.mDeviceContext = &device;
        graph->ResizeElementAreas(&context);
    }
    GDataSet* Run(const std::wstring& name = L"Run") { return Brain().GetDataWorld()->CreateDataSet(name); }
    // Makes a column in the set and appends the values in order, so the index in the list is the
    // row. With empty units SetUnits is not called and the column keeps what it was created with.
    static GColumn* Column(GDataSet* set, const std::wstring& name, const std::vector<double>& values,
                           const std::wstring& units = L"")
    {
        GColumn* column = set->CreateColumn(name);
        if (!units.empty())
            column->SetUnits(units);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }

    GPage* mPage = nullptr;
};

// Returns the graph's document text, in the number format of the file locale and with 12 digits of
// precision instead of a stream's default 6. The document test uses it for both graphs, so the two
// texts can be compared character by character.
std::wstring Written(GUIGraph2D* graph)
{
    std::wostringstream out;
    out.imbue(GFileNumberFacet::GetFileLocale());
    out.precision(12);
    graph->WriteToXDUDStream(out);
    return out.str();
}
} // namespace

// --- Construction ---

TEST_F(GraphCartesian, ANewGraphStartsFromTheDefaultRecordEmptyAndBroadcasting)
{
    auto* graph = AddGraph<GUIGraphCartesian>();
    EXPECT_EQ(1, graph->GetBroadcastCount()) << "broadcasts from the end of construction on";
    EXPECT_TRUE(graph->HasNoTraces());
    EXPECT_EQ(0, graph->GetBaseColumnID());
    // The flags are joined with "or", so one that is on is enough to fail the check; the message
    // does not tell which one it was.
    EXPECT_FALSE(graph->IsExamineShown() || graph->IsTangentShown() || graph->IsInterpolationShown() ||
                 graph->IsLegendShown() || graph->IsCursorStatusShown());
    // Scale modes are plain numbers here. From the cases further down, 2 is manual, 3 autoscales
    // to larger ranges and 4 is the strip chart.
    EXPECT_EQ(3, graph->GetXScaleMode());
    EXPECT_EQ(3, graph->GetYScaleMode());
    EXPECT_EQ(3, graph->GetRightYScaleMode());
    EXPECT_FALSE(graph->IsRightYAxisShown());
    EXPECT_TRUE(graph->GetShowTraceErrorBars() && graph->GetShowBaseErrorBars() && graph->GetConnectLines());
    EXPECT_FALSE(graph->GetShowPointProtectors() || graph->GetBarGraph() || graph->GetAddNewData());
    EXPECT_EQ(1, graph->GetMajorTickStyle());
    EXPECT_EQ(0, graph->GetMinorTickStyle());
    EXPECT_EQ(43, graph->GetMajorTickColor().standardIndex);
    EXPECT_EQ(43, graph->GetMinorTickColor().standardIndex);
    EXPECT_EQ(46, graph->GetTitleColor().standardIndex);
    // The first four entries are X minimum, X maximum, left Y minimum and left Y maximum, as 5,
    // 50, -1, 1 in the next test shows.
    EXPECT_EQ((std::array<double, 6>{0, 100, 0, 100, 0, 0}), graph->GetAxisRanges());

    // The autoscale the defaults asked for on the unsized graph was dropped.
    auto* recorded = AddGraph();
    // Reads the pending flag instead of mAutoscales, because a virtual call made while the base
    // class is being constructed does not reach the double's override and would leave no entry in
    // the list.
    EXPECT_FALSE(recorded->IsAutoscalePending());
}

TEST_F(GraphCartesian, ANewGraphTakesTheNewestGraphsLookButNotItsCurvesTitleOrRainbow)
{
    GDataSet* run = Run();
    GColumn* x = Column(run, L"Time", {0, 1, 2});
    GColumn* y = Column(run, L"Position", {1, 2, 3});
    auto* source = AddGraph();
    source->AddTrace(y->GetID(), x->GetID());
    source->SetGraphTitle(L"Falling ball");
    source->SetDrawRainbow(true);
    // The modes, ranges and tick settings from here on differ from a new graph's defaults, so
    // finding them in the copy proves that they were taken over.
    source->SetXScaleMode(2);
    source->SetXMin(5, true);
    source->SetXMax(50, true);
    source->SetYScaleMode(0);
    source->SetYMin(-1, true, true);
    source->SetYMax(1, true, true);
    source->SetYLog(false);
    source->SetMajorTickStyle(2);
    source->SetMinorTickStyle(3);
    source->SetMinorTickColor(GXColor::GetStandardColor(5));
    // Switched on in the source so that "off" in the copy means the setting was left behind, not
    // that both graphs happened to agree.
    source->SetExamineShown(true);
    source->SetLegendShown(true);

    auto* copy = AddGraph();
    // The source is handed over directly, so the result does not depend on which graph counts as
    // the newest.
    copy->CopyFromMostRecentlyCreated(source);
    EXPECT_EQ(2, copy->GetXScaleMode());
    EXPECT_EQ(0, copy->GetYScaleMode());
    EXPECT_EQ((std::array<double, 6>{5, 50, -1, 1, 0, 0}), copy->GetAxisRanges());
    EXPECT_EQ(2, copy->GetMajorTickStyle());
    EXPECT_EQ(3, copy->GetMinorTickStyle());
    EXPECT_EQ(5, copy->GetMinorTickColor().standardIndex);
    EXPECT_TRUE(copy->HasNoTraces());
    EXPECT_EQ(0, copy->GetBaseColumnID());
    EXPECT_EQ(L"", copy->GetGraphTitle());
    EXPECT_FALSE(copy->ShouldDrawRainbow());
    EXPECT_FALSE(copy->IsExamineShown() || copy->IsLegendShown());

    source->SetXScaleMode(4);
    auto* after = AddGraph();
    after->CopyFromMostRecentlyCreated(source);
    EXPECT_EQ(3, after->GetXScaleMode()) << "a strip chart's successor does not scroll";
}

TEST_F(GraphCartesian, AGraphTheUserInsertsPlotsTheLastColumnOfTheFirstShownDataSet)
{
    struct Case
    {
        const char* what;
        bool haveSet;
        bool haveColumns;
    };
    for (const Case& c : {Case{"no shown data set", false, false}, Case{"no columns", true, false},
                          Case{"columns", true, true}})
    {
        GDataSet* run = Run();
        // A data set exists in every case; the first case hides it, which has to count the same as
        // having none to plot.
        run->SetShowInDataBrowser(c.haveSet);
        GColumn* time = nullptr;
        GColumn* last = nullptr;
        if (c.haveColumns)
        {
            time = Column(run, L"Time", {0, 1});
            Column(run, L"Position", {3, 4});
            last = Column(run, L"Velocity", {5, 6});
            // Hidden on purpose: the last column must still be chosen, and not Position, the last
            // visible one.
            last->SetVisible(false);
        }
        auto* graph = AddGraph();
        graph->UserCreated();
        if (c.haveColumns)
        {
            EXPECT_EQ(Ids{last->GetID()}, graph->GetPlottedColumnIDs(false)) << c.what << ": hidden too";
            EXPECT_EQ(time->GetID(), graph->GetBaseColumnID()) << c.what;
            // Exactly one autoscale, of kind 0, follows the insertion; the cases without columns
            // must ask for none.
            EXPECT_EQ(Ids{0}, graph->mAutoscales) << c.what;
        }
        else
        {
            EXPECT_TRUE(graph->IsEmpty()) << c.what;
            EXPECT_TRUE(graph->mAutoscales.empty()) << c.what;
        }
        // The next case's data set comes first among those shown.
        run->SetShowInDataBrowser(false);
    }
}

// --- Messages ---

TEST_F(GraphCartesian, TheLivePointNeedsTheBaseColumnAndPutsMissingValuesMidAxis)
{
    GDataSet* run = Run();
    GColumn* x = Column(run, L"Time", {0, 1});
    GColumn* y = Column(run, L"Force", {0, 1});
    GColumn* other = Column(run, L"Other", {0, 1});
    auto* graph = AddGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    // With the default minimum of 0, X runs from 0 to 20 and its middle is 10. Y runs from -10 to
    // 30 below, so its middle is (-10 + 30) / 2 = 10 as well.
    graph->SetXMax(20, false);
    graph->SetYMin(-10, false, false);
    graph->SetYMax(30, false, false);

    struct Case
    {
        const char* what;
        std::vector<SLiveEWEValue> entries;
        bool shown;
        std::vector<double> values;
    };
    const int xID = x->GetID();
    const int yID = y->GetID();
    // Each entry is a value and its column's ID. In "base and plotted" the entries arrive as 7, 4,
    // 2 and come out as {2, 4}: the base value is first and the column that is not plotted is
    // dropped. "NaN base" gives {10, 4}, with the middle of X in place of the missing value. "base
    // only" shows no point, because its second entry belongs to a column that is not plotted.
    const Case cases[] = {
        {"no base entry", {{4, yID}, {7, other->GetID()}}, false, {}},
        {"base and plotted", {{7, other->GetID()}, {4, yID}, {2, xID}}, true, {2, 4}},
        {"NaN base", {{kNaN, xID}, {4, yID}}, true, {10, 4}},
        {"infinite Y", {{2, xID}, {std::numeric_limits<double>::infinity(), yID}}, true, {2, 10}},
        {"base only", {{2, xID}, {4, other->GetID()}}, false, {}},
    };
    for (const Case& c : cases)
    {
        // Both the flag and the values are reset, so a case that expects no point cannot fail or
        // pass on what the case before it left.
        graph->SetShowLiveEWEValues(false);
        graph->GetLiveEWEValues().clear();
        // Message takes a pointer to non-const data and the cases are const, so each case sends a
        // copy.
        std::vector<SLiveEWEValue> entries = c.entries;
        EXPECT_EQ(0, graph->Message(105, &entries));
        EXPECT_EQ(c.shown, graph->GetShowLiveEWEValues()) << c.what;
        if (!c.shown)
            continue;
        // Only the numbers are compared. NaN equals nothing, not even itself, so a missing value
        // that was not replaced would fail here.
        std::vector<double> values;
        for (const SLiveEWEValue& value : graph->GetLiveEWEValues())
            values.push_back(value.value);
        EXPECT_EQ(c.values, values) << c.what;
    }
    // The flag is set by hand, so that message 105 without data has something it could wrongly
    // clear. Message 106 then does clear it.
    graph->SetShowLiveEWEValues(true);
    graph->Message(105, nullptr);
    EXPECT_TRUE(graph->GetShowLiveEWEValues()) << "no data changes nothing";
    graph->Message(106, nullptr);
    EXPECT_FALSE(graph->GetShowLiveEWEValues());
}

TEST_F(GraphCartesian, AStripChartStartsWithATenthOfTheCollection)
{
    ZIVABrain* controller = Brain().GetDUDBrainPtr();
    // Fatal, since the lines below use the pointer.
    ASSERT_NE(nullptr, controller);
    if (!controller->GetCollectionRecord(false))
        controller->CreateDefaultCollectionRecord();
    // A tenth of 100 is 10, the maximum both strip-chart cases expect.
    controller->GetCollectionRecord(true)->SetDuration(100.0);
    controller->GetCollectionRecord(true)->SetTimeUnit(1);
    struct Case
    {
        int mode;
        bool logarithmic;
        double minimum;
        double maximum;
    };
    // A logarithmic axis cannot start at 0, so that case expects 1. The case with mode 3 must
    // ignore the message and keep 3 to 55.
    for (const Case& c : {Case{4, false, 0, 10}, Case{4, true, 1, 10}, Case{3, false, 3, 55}})
    {
        auto* graph = AddGraph();
        graph->SetXScaleMode(c.mode);
        graph->SetXLog(c.logarithmic);
        // Neither 3 nor 55 is a value the message would set, so a changed axis cannot be mistaken
        // for an untouched one.
        graph->SetXMin(3, false);
        graph->SetXMax(55, false);
        EXPECT_EQ(0, graph->Message(258, nullptr));
        EXPECT_EQ(c.minimum, graph->GetXMin()) << c.mode << c.logarithmic;
        EXPECT_EQ(c.maximum, graph->GetXMax()) << c.mode << c.logarithmic;
        // The default maximum moves along with the strip-chart window; in the other mode it stays
        // at the 100 of a new graph.
        EXPECT_EQ(c.mode == 4 ? c.maximum : 100, graph->GetXAxis().defaultMaximum);
    }
}

TEST_F(GraphCartesian, ASwappedSensorsRangeReplacesAnOldSensorsRangeOnly)
{
    struct Case
    {
        const char* what;
        double previousHigh;
        int yMode;
        bool otherLabel;
        bool applied;
    };
    // The Y axis ends at 100. An old sensor limit of 95 is near enough to be replaced, 80 is not;
    // the cases do not pin the exact limit in between.
    const Case cases[] = {
        {"near the top", 95, 3, false, true},          {"far from the top", 80, 3, false, false},
        {"manual Y", 95, 2, false, false},             {"another label plotted", 95, 3, true, false},
    };
    for (const Case& c : cases)
    {
        GDataSet* run = Run();
        GColumn* x = Column(run, L"Time", {0, 1});
        GColumn* y = Column(run, L"Temperature", {20, 21}, L"°C");
        auto* graph = AddGraph();
        graph->AddTrace(y->GetID(), x->GetID());
        // Pressure has the same units as Temperature, so it is the differing name that must block
        // the change.
        if (c.otherLabel)
            graph->AddTrace(Column(run, L"Pressure", {1, 2}, L"°C")->GetID(), 0);
        graph->SetYScaleMode(c.yMode);
        // In order: the old sensor's low and high, the new one's low and high, and the column. An
        // applied change turns 0 to 100 into -40 to 135.
        SSensorRangeChange change{0, c.previousHigh, -40, 135, y->GetID()};
        EXPECT_EQ(0, graph->Message(283, &change));
        EXPECT_EQ(c.applied ? -40 : 0, graph->GetYMin()) << c.what;
        EXPECT_EQ(c.applied ? 135 : 100, graph->GetYMax()) << c.what;
        EXPECT_EQ(c.applied ? 135 : 100, graph->GetYAxis().defaultMaximum) << c.what;
    }
    // A column the graph does not plot, and no data, change nothing.
    GDataSet* run = Run();
    GColumn* x = Column(run, L"Time", {0, 1});
    GColumn* y = Column(run, L"Temperature", {20, 21});
    auto* graph = AddGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    // The numbers are those of the case that applies, so only the ID can stop it. It names the
    // base column, which the graph uses for X but does not plot as a trace.
    SSensorRangeChange stranger{0, 95, -40, 135, x->GetID()};
    graph->Message(283, &stranger);
    graph->Message(283, nullptr);
    EXPECT_EQ(100, graph->GetYMax());
}

TEST_F(GraphCartesian, ANewCollectionLengthMovesAnXAxisThatShowedTheOldOne)
{
    struct Case
    {
        const char* what;
        double previous;
        bool manualConfiguration;
        bool baseIsTime;
        bool logarithmic;
        bool applied;
    };
    // The X axis ends at 10. An old length of 10.9 still counts as the end of the axis, 11.5 does
    // not. The last two cases keep 10.9, so that only the set-up mode or the base column can
    // prevent the change.
    const Case cases[] = {
        {"near the end", 10.9, false, true, false, true},
        {"logarithmic", 10.9, false, true, true, true},
        {"far from the end", 11.5, false, true, false, false},
        {"manual sensor set-up", 10.9, true, true, false, false},
        {"another base column", 10.9, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        // Set in every case, because the brain outlives the loop's turns and the manual mode of
        // the fourth case would otherwise reach the fifth.
        Brain().SetSensorSetupMode(c.manualConfiguration ? 1 : 0);
        GDataSet* run = Run();
        GColumn* time = Column(run, L"Time", {0, 1});
        GColumn* y = Column(run, L"Force", {0, 1});
        auto* graph = AddGraph();
        // Without time as the base, Force is plotted against itself, so the message below names a
        // column this graph does not use.
        graph->AddTrace(y->GetID(), c.baseIsTime ? time->GetID() : y->GetID());
        graph->SetXLog(c.logarithmic);
        // A minimum of 2 is valid on both kinds of axis and differs from the 0 or 1 that an
        // applied change sets.
        graph->SetXMin(2, false);
        graph->SetXMax(10, false);
        SCollectionLengthChange change{time->GetID(), c.previous, 30};
        EXPECT_EQ(0, graph->Message(360, &change));
        EXPECT_EQ(c.applied ? 30 : 10, graph->GetXMax()) << c.what;
        EXPECT_EQ(c.applied ? (c.logarithmic ? 1 : 0) : 2, graph->GetXMin()) << c.what;
        EXPECT_EQ(c.applied ? 30 : 100, graph->GetXAxis().defaultMaximum) << c.what;
    }
}

// --- New values ---

TEST_F(GraphCartesian, NewValuesOutsideTheRangeAutoscaleAsTheScaleModesAllow)
{
    struct Case
    {
        const char* what;
        int xMode;
        int yMode;
        bool onRight;
        int waitingAxis; // -1 none
        bool changeBase;
        // The first changed row. With -1 the rows are unknown, so no value can be checked and an
        // axis that may autoscale has to do so.
        int firstRow;
        Ids autoscales;
    };
    // Rows 0-1 hold values inside every range, row 2 a Y value of 50 and an
    // X value of 200; the left Y axis shows 0 to 100, the right one 0 to 10.
    const Case cases[] = {
        {"X outside, manual X", 2, 2, false, -1, true, 2, {}},
        {"X outside, larger only", 3, 2, false, -1, true, 2, {5}},
        {"X inside", 3, 2, false, -1, true, 0, {}},
        {"X inside, waiting for data", 3, 2, false, 0, true, 0, {5}},
        {"unknown rows on Y", 2, 3, false, -1, false, -1, {5}},
        {"Y 50 on the left, inside", 2, 3, false, -1, false, 2, {}},
        {"Y 50 on the right, outside", 2, 3, true, -1, false, 2, {5}},
        {"Y inside, right waiting", 2, 3, true, 2, false, 0, {5}},
        {"Y inside, left waiting", 2, 3, false, 1, false, 0, {5}},
        {"Y changed, its base outside", 3, 2, false, -1, false, 2, {5}},
        {"manual everywhere, unknown rows", 2, 2, false, -1, false, -1, {}},
    };
    // In "Y changed, its base outside" the Y axis is manual, yet row 2 pairs the new Y value with
    // X 200, beyond 100, so X asks for the autoscale. In "X inside, waiting for data" the values 1
    // and 2 fit, and the wait for first data alone causes it.
    for (const Case& c : cases)
    {
        GDataSet* run = Run();
        GColumn* x = Column(run, L"Time", {1, 2, 200});
        GColumn* y = Column(run, L"Force", {1, 2, 50});
        auto* graph = AddGraph();
        // The base is set first because AddTraceOnRightYAxis takes no base column; the assertion
        // below makes sure both ways end with the same one.
        graph->SetBaseColumnID(x->GetID(), true);
        if (c.onRight)
            graph->AddTraceOnRightYAxis(y->GetID());
        else
            graph->AddTrace(y->GetID(), x->GetID());
        ASSERT_EQ(x->GetID(), graph->GetBaseColumnID());
        graph->SetXScaleMode(c.xMode);
        graph->SetYScaleMode(c.yMode);
        graph->SetRightYScaleMode(c.yMode);
        // A right axis of 0 to 10 puts the Y value 50 outside, while the same value is inside the
        // left axis, so the axis of the trace decides the result.
        graph->SetRightYMin(0, false);
        graph->SetRightYMax(10, false);
        if (c.waitingAxis >= 0)
            graph->WaitForFirstData(c.waitingAxis);
        // First row 0 stands for rows 0 to 1, 2 for row 2 alone, and -1 stays -1 at both ends.
        const int last = c.firstRow < 0 ? -1 : c.firstRow == 0 ? 1 : 2;
        SColumnRowRange change{c.changeBase ? x->GetID() : y->GetID(), c.firstRow, last, false};
        graph->Message(95, &change);
        // The list is not cleared after the set-up, so an autoscale requested while adding the
        // traces would show up here too.
        EXPECT_EQ(c.autoscales, graph->mAutoscales) << c.what;
    }
}

// --- Documents ---

TEST_F(GraphCartesian, ReadingAGraphBroadcastsNothingAndWritesBackWhatItRead)
{
    GDataSet* run = Run();
    GColumn* x = Column(run, L"Time", {0, 1});
    GColumn* y = Column(run, L"Force", {0, 1});
    auto* written = AddGraph<GUIGraphCartesian>();
    written->AddTrace(y->GetID(), x->GetID());
    written->SetXScaleMode(2);
    written->SetXMin(-5, true);
    written->SetXMax(25, true);
    written->SetYLog(true);
    written->SetYMin(1, true, true);
    written->SetYMax(1000, true, true);
    written->SetGraphTitle(L"Pull");
    const std::wstring text = Written(written);
    ASSERT_NE(std::wstring::npos, text.find(L"<PageGraphCartesian>"));

    // The two graphs are linked both ways on both axes, so a range that reading passed on would
    // show in the linked graph.
    auto* read = AddGraph<GUIGraphCartesian>();
    auto* linked = AddGraph<GUIGraphCartesian>();
    read->AddXLinkID(linked->GetID());
    linked->AddXLinkID(read->GetID());
    read->AddYLinkID(linked->GetID());
    linked->AddYLinkID(read->GetID());
    Listener listener;
    // Registered before the reading starts, so the listener would hear anything sent during it.
    read->AddBroadcastTarget(listener.GetID());
    std::wistringstream in(text);
    GFileIO reader(in, 0, L"test");
    // Fetching the opening tag moves the reader into the graph's element, which has to happen
    // before ReadFromFile takes over.
    ASSERT_EQ(GFileIO::kTagPageGraphCartesian, reader.GetNextTag());
    read->ReadFromFile(reader);
    // Counts cannot be negative, so a sum of 0 means none of the three messages was heard.
    EXPECT_EQ(0, listener.Count(254) + listener.Count(255) + listener.Count(256));
    EXPECT_EQ((std::array<double, 6>{0, 100, 0, 100, 0, 0}), linked->GetAxisRanges()) << "the linked graph stays";
    EXPECT_FALSE(linked->GetYLog());
    // Back at the count a new graph has: reading is silent, but the graph must broadcast again
    // afterwards.
    EXPECT_EQ(1, read->GetBroadcastCount());
    EXPECT_EQ(written->GetAxisRanges(), read->GetAxisRanges());
    const std::wstring own = L"<Visible>";
    const std::wstring again = Written(read);
    // If the tag were missing, find would return npos and substr would throw, so the test fails
    // instead of comparing nothing.
    EXPECT_EQ(text.substr(text.find(own)), again.substr(again.find(own))) << "all but the ID and the targets";

    // With writing switched off the graph leaves no text at all, not even an empty element.
    written->SetWriteOn(false);
    EXPECT_EQ(L"", Written(written));
}
