// What a two-dimensional graph does with the messages that reach it through
// the messenger: which operation each id reaches, command enabling, replays,
// new and stored runs, unit changes, the analysis switches and the examine
// box, and its dump, type name and screen-reader text.
#include "../Brain/PageFixture.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GParser.h"
#include "GTextUtils.h"
#include "GTreeNode.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperPointsTangent.h"
#include "GXPlatformDlg.h"
#include "SUnitChange.h"
#include "ScopedCommaUser.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Ids = std::vector<int>;
using Calls = std::vector<std::string>;

// A graph that lists the operations its messages reach instead of doing
// them (their bodies have tests of their own); with mForward it does them
// too.
class RoutedGraph : public GUIGraphCartesian
{
public:
    using GUIGraphCartesian::GUIGraphCartesian;

    // std::to_string turns a bool into a digit, so true is recorded as "StrikeSelectedRows 1". The
    // expected texts below depend on this form.
    void StrikeSelectedRows(bool strike) override { Call("StrikeSelectedRows " + std::to_string(strike)); }
    void DebugTrace() override { Call("DebugTrace"); }
    void OnNewDataObjectAdded(const std::vector<int>*) override { Call("OnNewDataObjectAdded"); }
    void InvalidateColumnCache(int id) override { Call("InvalidateColumnCache " + std::to_string(id)); }
    void ShowErrorBarsForColumn(int id) override { Call("ShowErrorBarsForColumn " + std::to_string(id)); }
    void RemoveAllTraces() override
    {
        Call("RemoveAllTraces");
        // Forwards whatever mForward says: the test of message 99 reads the base column and the
        // trace count afterwards, and these change only if the real clearing runs.
        GUIGraphCartesian::RemoveAllTraces();
    }
    void SetSelectionFromTable(const SSelectionBroadcast*) override { Call("SetSelectionFromTable"); }
    void RefreshGCPeakHelpers() override { Call("RefreshGCPeakHelpers"); }
    void HandleAnalysisCommand(int message) override
    {
        // Recorded before forwarding, so anything the real body calls in turn is listed after this
        // entry.
        Call("HandleAnalysisCommand " + std::to_string(message));
        if (mForward)
            GUIGraphCartesian::HandleAnalysisCommand(message);
    }
    int DoGCPeakIntegration() override
    {
        Call("DoGCPeakIntegration");
        // An arbitrary answer, different from the usual 0, so the routing table can tell that
        // message 219 hands back the operation's own result.
        return 7;
    }
    int DoCurveFit(bool curveFitMode) override
    {
        Call("DoCurveFit " + std::to_string(curveFitMode));
        // Two different answers, so that 226 and 227 are told apart by their result as well as by
        // the recorded flag.
        return curveFitMode ? 11 : 12;
    }
    bool ZoomIn(bool apply, bool zoomY, bool zoomX) override
    {
        // The three flags are run together in parameter order: apply, zoomY, zoomX. ZoomIn(true,
        // true, false) would be recorded as "ZoomIn 110".
        Call("ZoomIn " + std::to_string(apply) + std::to_string(zoomY) + std::to_string(zoomX));
        return true;
    }
    void ZoomOut() override { Call("ZoomOut"); }
    void FollowLinkedSelection(GUIGraph2D*) override { Call("FollowLinkedSelection"); }
    void FollowLinkedExamine(const SExamineInfo*) override { Call("FollowLinkedExamine"); }
    void HandleRangeChange(const SGraphRangeChange*) override { Call("HandleRangeChange"); }
    void HandleLogChange(const SGraphLogChange*) override { Call("HandleLogChange"); }
    void HandleAutoscaleChange(const SGraphAutoscaleChange*) override { Call("HandleAutoscaleChange"); }
    void DoAutoscale(int kind, const std::vector<GRealPoint>* extra) override
    {
        // Only the kind is recorded; a test that cares about the extra points has to look at the
        // resulting axis ranges.
        Call("DoAutoscale " + std::to_string(kind));
        if (mForward)
            GUIGraphCartesian::DoAutoscale(kind, extra);
    }
    void ReplaceColumnID(const SColumnIDChange& change) override
    {
        Call("ReplaceColumnID " + std::to_string(change.oldID) + ">" + std::to_string(change.newID));
    }
    void NudgeExamine(bool forward) override { Call("NudgeExamine " + std::to_string(forward)); }
    void ApplyCollectionXRange() override { Call("ApplyCollectionXRange"); }
    void ArmWaitingText() override { Call("ArmWaitingText"); }
    void SetExaminePosition(const GRealPoint& position) override
    {
        // Always passed on to the GUIGraph version, so the examine position is really stored even
        // while mForward is false.
        Call("SetExaminePosition");
        GUIGraph::SetExaminePosition(position);
    }

    void Call(std::string name) { mCalls.push_back(std::move(name)); }
    Calls mCalls;
    // Off by default, so that one message cannot set off further recorded operations through a
    // real body. A test that needs the real effect, such as new axis ranges, turns it on.
    bool mForward = false;
};

// GoogleTest builds a new fixture for each test, so the run, its three columns and the recorded
// brain messages start afresh. Time serves as the base column and Position as the plotted one in
// PlottedGraph; Velocity stays unplotted until a test adds it.
class GraphMessages : public PageFixture
{
protected:
    GraphMessages()
    {
        Page().SetXBounds(GRealRect(0, 0, 10, 7.5));
        mRun = World().CreateDataSet(L"Run 1");
        mX = Column(mRun, L"Time", {0, 1, 2, 3, 4});
        mY = Column(mRun, L"Position", {10, 11, 12, 13, 14});
        mZ = Column(mRun, L"Velocity", {1, 1, 1, 1, 1});
        // Hooked up after the run and its columns exist, so messages sent while making them are
        // not counted. The lambda captures this, which is why the destructor has to take it off
        // again.
        mBrain.mOnMessage = [this](int message, void*) { mBrainMessages.push_back(message); };
        // Drops what was queued during the setup, so it cannot arrive in the middle of a test.
        GMessenger::ClearPendingMessages();
    }
    ~GraphMessages() override
    {
        // Base classes are destroyed after this body and after mBrainMessages; a message sent
        // during their teardown would otherwise reach the lambda and write to a vector that is
        // gone.
        mBrain.mOnMessage = nullptr;
        GMessenger::ClearPendingMessages();
    }

    GDataWorld& World() { return *mBrain.GetDataWorld(); }
    static GColumn* Column(GDataSet* set, const std::wstring& name, const std::vector<double>& values)
    {
        GColumn* column = set->CreateColumn(name);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }
    template <typename Graph = GUIGraphCartesian> Graph* AddGraph()
    {
        auto* graph = new Graph(&Page());
        // EXPECT rather than ASSERT, because the fatal macros return without a value and so do not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(Page().InsertObject(graph, 0, false));
        graph->SetBroadcastCount(1);
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        return graph;
    }
    template <typename Graph = GUIGraphCartesian> Graph* PlottedGraph()
    {
        Graph* graph = AddGraph<Graph>();
        // The plotted column comes first and the base column second. The data therefore spans 0 to
        // 4 in x and 10 to 14 in y.
        graph->AddTrace(mY->GetID(), mX->GetID());
        return graph;
    }
    // Goes through the messenger by object ID instead of calling the graph's handler, so the
    // lookup is exercised too. The answer is that of the target, and the effects can be checked as
    // soon as this returns.
    static int Send(GStdObject* target, int message, void* data = nullptr)
    {
        return GMessenger::SendMessageToObject(target->GetID(), message, data);
    }
    // Collects the graph's subordinates of one type. In these tests 84 finds the
    // GUIHelperPointsTangent box and 89 the GUIHelperDataCurveFit box.
    static std::vector<GUIObject*> Boxes(GUIGraph2D* graph, int type)
    {
        std::vector<GUIObject*> boxes;
        graph->GetSubordinateObjects(boxes, type);
        return boxes;
    }
    int BrainCount(int message) const
    {
        // std::count returns a wider signed type; the cast lets the tests compare with plain int
        // literals.
        return static_cast<int>(std::count(mBrainMessages.begin(), mBrainMessages.end(), message));
    }

    GDataSet* mRun = nullptr;
    GColumn* mX = nullptr;
    GColumn* mY = nullptr;
    GColumn* mZ = nullptr;
    Ids mBrainMessages;
};

// A unit change of the column with an equation to convert by.
SUnitChange UnitChange(int columnID)
{
    SUnitChange change;
    change.columnID = columnID;
    change.conversion.fromUnits = L"C";
    change.conversion.toUnits = L"F";
    change.conversion.useForAxisConversion = true;
    // The expression agrees with the display limits below: 0*9/5+32 = 32 and 100*9/5+32 = 212.
    // Change one and the other must follow, or an axis limit converted by the equation no longer
    // matches the new limits.
    change.conversion.expression = GTreeNode::ShareTree(GParser::ParseEquation(L"x*9/5+32"));
    change.oldDisplayMin = 0;
    change.oldDisplayMax = 100;
    change.newDisplayMin = 32;
    change.newDisplayMax = 212;
    return change;
}
} // namespace

// --- Routing ---

TEST_F(GraphMessages, EachIdReachesItsOperationOnce)
{
    auto* graph = PlottedGraph<RoutedGraph>();
    int column = mY->GetID();
    // The old ID comes first and the new one second, so the recorded text ends in ">9999".
    GStdObject::IDPair renumbered{mY->GetID(), 9999};
    struct Case
    {
        int message;
        // The message id decides what this points to: an int for 96, a GColumn for 97, a graph for
        // 244, an ID pair for 557. The compiler cannot check it, so a new row must pass exactly
        // the type its handler expects.
        void* data;
        Calls calls;
        // What the sender gets back. It is 0 even for 238, whose ZoomIn returns true; of these
        // rows only 219, 226 and 227 pass on the operation's result.
        int answer;
    };
    const Case cases[] = {
        {26, nullptr, {"StrikeSelectedRows 1"}, 0},
        {27, nullptr, {"StrikeSelectedRows 0"}, 0},
        {53, nullptr, {"DoAutoscale 5"}, 0},
        {57, nullptr, {"DebugTrace"}, 0},
        {85, nullptr, {"OnNewDataObjectAdded"}, 0},
        {96, &column, {"InvalidateColumnCache " + std::to_string(column)}, 0},
        {97, mY, {"ShowErrorBarsForColumn " + std::to_string(column)}, 0},
        {122, nullptr, {"SetSelectionFromTable"}, 0},
        {147, nullptr, {"RefreshGCPeakHelpers"}, 0},
        {149, nullptr, {"RefreshGCPeakHelpers"}, 0},
        {150, nullptr, {"RefreshGCPeakHelpers"}, 0},
        {212, nullptr, {"HandleAnalysisCommand 212"}, 0},
        {213, nullptr, {"HandleAnalysisCommand 213"}, 0},
        {215, nullptr, {"HandleAnalysisCommand 215"}, 0},
        {216, nullptr, {"HandleAnalysisCommand 216"}, 0},
        {218, nullptr, {"HandleAnalysisCommand 218"}, 0},
        {219, nullptr, {"DoGCPeakIntegration"}, 7},
        {220, nullptr, {"HandleAnalysisCommand 220"}, 0},
        {221, nullptr, {"HandleAnalysisCommand 221"}, 0},
        {225, nullptr, {"HandleAnalysisCommand 225"}, 0},
        {226, nullptr, {"DoCurveFit 1"}, 11},
        {227, nullptr, {"DoCurveFit 0"}, 12},
        {238, nullptr, {"ZoomIn 111"}, 0},
        {239, nullptr, {"ZoomOut"}, 0},
        {244, graph, {"FollowLinkedSelection"}, 0},
        {247, nullptr, {"FollowLinkedExamine"}, 0},
        {254, nullptr, {"HandleRangeChange"}, 0},
        {255, nullptr, {"HandleLogChange"}, 0},
        {256, nullptr, {"HandleAutoscaleChange"}, 0},
        {258, nullptr, {"ApplyCollectionXRange"}, 0},
        {309, nullptr, {"DoAutoscale 5"}, 0},
        {557, &renumbered, {"ReplaceColumnID " + std::to_string(column) + ">9999"}, 0},
        {624, nullptr, {"DoAutoscale 0"}, 0},
    };
    for (const Case& c : cases)
    {
        // Cleared for each row because the whole list is compared: a missing call, a second call
        // or one left from the row before makes the comparison fail.
        graph->mCalls.clear();
        // The message id is appended because the rows share this line; without it a failure would
        // not show which row it belongs to.
        EXPECT_EQ(c.answer, Send(graph, c.message, c.data)) << c.message;
        EXPECT_EQ(c.calls, graph->mCalls) << c.message;
    }

    // An id of the base graph: its answer (a nudge taken while examining).
    graph->SetExamineShown(true);
    // Deliberately neither 0 nor 1: the handler has to turn the number into a bool, so 2 is
    // recorded as "NudgeExamine 1".
    std::int32_t forward = 2;
    graph->mCalls.clear();
    EXPECT_EQ(1, Send(graph, 595, &forward));
    EXPECT_EQ(Calls{"NudgeExamine 1"}, graph->mCalls);

    // While examining, a stopped collection first recomputes the readout.
    graph->mCalls.clear();
    // Examine is still shown from the step above, which is what separates this from the 309 row in
    // the table. The list comparison also fixes the order: readout first, then autoscale.
    Send(graph, 309);
    EXPECT_EQ((Calls{"SetExaminePosition", "DoAutoscale 5"}), graph->mCalls);

    // 99 clears the graph.
    graph->mCalls.clear();
    // Kept to the end of the test, since it really removes the traces and the base column that the
    // earlier steps use.
    Send(graph, 99);
    EXPECT_EQ(Calls{"RemoveAllTraces"}, graph->mCalls);
    EXPECT_EQ(0, graph->GetBaseColumnID());
    EXPECT_EQ(0, graph->GetNumTraces());
}

TEST_F(GraphMessages, APreviewGraphIgnoresTheCollectionStart)
{
    auto* graph = PlottedGraph<RoutedGraph>();
    GXPlatformDlg host;
    graph->SetPreviewHost(&host);
    Send(graph, 53);
    EXPECT_TRUE(graph->mCalls.empty());
    // The host is a local and dies with this test body, while the graph stays on the page until
    // the fixture is torn down. Resetting the pointer keeps the graph from holding a dead host in
    // between.
    graph->SetPreviewHost(nullptr);
}

TEST_F(GraphMessages, AnErrorChangeAutoscalesOncePerPairUsingTheColumn)
{
    auto* graph = AddGraph<RoutedGraph>();
    // The real autoscale has to run here, because the axis ranges are compared as well as the
    // calls.
    graph->mForward = true;
    graph->AddTrace(mY->GetID(), mX->GetID());
    graph->AddTrace(mZ->GetID(), mX->GetID());
    GColumn* other = Column(mRun, L"Force", {5, 6, 7, 8, 9});
    graph->AddTrace(other->GetID(), mX->GetID());
    // Drops whatever adding the three traces recorded, so only the autoscales caused by message 98
    // are counted.
    graph->mCalls.clear();
    Send(graph, 98, mX);
    // Time is the base of the three pairs, so it counts three times. Velocity below is in one pair
    // and gives one call. The parentheses matter: Calls(3, text) is three copies of the text.
    EXPECT_EQ(Calls(3, "DoAutoscale 5"), graph->mCalls);
    const std::array<double, 6> threeTimes = graph->GetAxisRanges();
    graph->mCalls.clear();
    Send(graph, 98, mZ);
    EXPECT_EQ(Calls(1, "DoAutoscale 5"), graph->mCalls);
    // Autoscaling three times and once ends at the same ranges, so the repeated calls do not add
    // up.
    EXPECT_EQ(threeTimes, graph->GetAxisRanges());
    // A column the graph does not use.
    GColumn* unused = Column(mRun, L"Unused", {1});
    graph->mCalls.clear();
    Send(graph, 98, unused);
    EXPECT_TRUE(graph->mCalls.empty());
}

TEST_F(GraphMessages, ACollectionPreparedRedrawsTracesOfSensorColumnsOnly)
{
    auto* graph = PlottedGraph<RoutedGraph>();
    Send(graph, 107);
    EXPECT_TRUE(graph->mCalls.empty()) << "no sensor column plotted";

    // A sensor's own column, and a column computed from one.
    mY->SetSensorColumn(true);
    Send(graph, 107);
    EXPECT_EQ(Calls{"ArmWaitingText"}, graph->mCalls) << "a sensor column plotted";
    mY->SetSensorColumn(false);
    graph->mCalls.clear();
    mX->SetSensorColumn(true);
    Send(graph, 107);
    EXPECT_TRUE(graph->mCalls.empty()) << "only the plotted columns count, not the base";
    mX->SetSensorColumn(false);
}

// --- Enabling ---

TEST_F(GraphMessages, CommandsNeedAColumnTraceAModelOrASelection)
{
    // The model trace uses a real base column, so this graph differs from the other in having a
    // function model where that one has a data column.
    auto* model = new GFunctionModel(GDataSet::GetOrCreateCurveFitDataSet());
    model->SetFunctionType(0, 1.0, L"x");
    GDataSet::GetOrCreateCurveFitDataSet()->AddNewFunctionModel(model, false);
    GUIGraphCartesian* modelOnly = AddGraph();
    modelOnly->SetBaseColumnID(mX->GetID(), false);
    modelOnly->AddTrace(model->GetID(), mX->GetID());
    GUIGraphCartesian* columns = PlottedGraph();

    for (int message : {212, 215, 218, 219, 221, 225, 226, 227, 235})
    {
        EXPECT_FALSE(modelOnly->IsEnabledForMessage(message)) << message;
        EXPECT_TRUE(columns->IsEnabledForMessage(message)) << message;
    }
    // The reverse of the list above: 220 needs a model trace and is off for a graph with only
    // columns.
    EXPECT_TRUE(modelOnly->IsEnabledForMessage(220));
    EXPECT_FALSE(columns->IsEnabledForMessage(220));
    EXPECT_FALSE(columns->IsEnabledForMessage(26));
    EXPECT_FALSE(columns->IsEnabledForMessage(27));
    // The rectangle is given as left, y, right, y. Only the x span from 1 to 3 matters here; the
    // zero height still makes an active selection.
    columns->SetSelectionRect(GRealRect(1, 0, 3, 0), false);
    EXPECT_TRUE(columns->IsEnabledForMessage(26));
    EXPECT_TRUE(columns->IsEnabledForMessage(27));
}

TEST_F(GraphMessages, ZoomInIsOffOnALogAxisOfLessThanTwoDecades)
{
    GUIGraphCartesian* graph = PlottedGraph();
    graph->SetXLog(true);
    graph->SetXMin(1);
    // From 1 to 50 is log10(50), about 1.7 decades, just short of the two that zooming in needs.
    graph->SetXMax(50);
    // An empty rectangle leaves no selection, so the axis range alone decides whether zooming in
    // is enabled.
    graph->SetSelectionRect(GRealRect(), false);
    EXPECT_FALSE(graph->IsEnabledForMessage(238));
    const std::array<double, 6> before = graph->GetAxisRanges();
    // Sent although the command is disabled: the handler itself must refuse, leaving the ranges
    // alone and pushing nothing on the zoom stack.
    Send(graph, 238);
    EXPECT_EQ(before, graph->GetAxisRanges());
    EXPECT_TRUE(graph->GetZoomStack().empty());
    // Zooming out stays enabled even though the zoom stack is empty.
    EXPECT_TRUE(graph->IsEnabledForMessage(239));
}

// --- Replays ---

TEST_F(GraphMessages, AReplayMakesTheAxesManualAndItsEndRestoresThem)
{
    GUIGraphCartesian* graph = PlottedGraph();
    // The two axes get different modes, neither of them the manual mode 2, so a restore that mixed
    // up the axes or did nothing would show.
    graph->SetXScaleMode(1);
    graph->SetYScaleMode(3);
    Ids unrelated{mZ->GetID()};
    Send(graph, 192, &unrelated);
    EXPECT_EQ(1, graph->GetXScaleMode());
    EXPECT_EQ(3, graph->GetYScaleMode());
    Send(graph, 193, &unrelated);
    EXPECT_EQ(1, graph->GetXScaleMode());
    EXPECT_EQ(3, graph->GetYScaleMode());

    // One plotted column in the list is enough; Velocity is not on this graph.
    Ids replayed{mZ->GetID(), mY->GetID()};
    Send(graph, 192, &replayed);
    EXPECT_EQ(2, graph->GetXScaleMode());
    EXPECT_EQ(2, graph->GetYScaleMode());
    Send(graph, 193, &replayed);
    EXPECT_EQ(1, graph->GetXScaleMode());
    EXPECT_EQ(3, graph->GetYScaleMode());

    // A strip chart keeps scrolling; its left axis holds still.
    graph->SetXScaleMode(4);
    Send(graph, 192, &replayed);
    EXPECT_EQ(4, graph->GetXScaleMode());
    EXPECT_EQ(2, graph->GetYScaleMode());
    Send(graph, 193, &replayed);
    EXPECT_EQ(4, graph->GetXScaleMode());
    EXPECT_EQ(3, graph->GetYScaleMode());
}

TEST_F(GraphMessages, AReplayEndRestoresNothingThatItsStartDidNotSave)
{
    // The column came onto the graph during the replay: the start passed it by.
    GUIGraphCartesian* graph = AddGraph();
    // Both axes are already in mode 2 and nothing has been saved, so an end that restored without
    // a matching start would show as a change away from 2.
    graph->SetXScaleMode(2);
    graph->SetYScaleMode(2);
    Ids replayed{mY->GetID()};
    Send(graph, 192, &replayed);
    graph->AddTrace(mY->GetID(), mX->GetID());
    // Now the list does match a plotted column, though it did not at the start. The end must go by
    // what was saved and not by the match alone.
    Send(graph, 193, &replayed);
    EXPECT_EQ(2, graph->GetXScaleMode());
    EXPECT_EQ(2, graph->GetYScaleMode());
    // And a second end after a restore changes nothing either.
    Send(graph, 192, &replayed);
    Send(graph, 193, &replayed);
    // Set between the two ends: if the saved mode 2 were still kept after the first restore, the
    // second end would overwrite this 1.
    graph->SetYScaleMode(1);
    Send(graph, 193, &replayed);
    EXPECT_EQ(1, graph->GetYScaleMode());
}

// --- New and stored runs ---

TEST_F(GraphMessages, ANewRunPlotsItsColumnsButNotItsBaseColumn)
{
    GUIGraphCartesian* graph = PlottedGraph();
    GDataSet* run = World().CreateDataSet(L"Run 2");
    GColumn* time = Column(run, L"Time", {0, 1});
    GColumn* position = Column(run, L"Position", {3, 4});
    // The list holds the ID of the run itself next to its columns, so the handler must cope with
    // an ID that is not a column's.
    Ids added{run->GetID(), time->GetID(), position->GetID()};

    Send(graph, 85, &added);
    EXPECT_FALSE(graph->IsColumnPlotted(position->GetID())) << "adding new data is off";

    graph->SetAddNewData(true);
    Send(graph, 85, &added);
    EXPECT_TRUE(graph->IsColumnPlotted(position->GetID()));
    EXPECT_FALSE(graph->IsColumnPlotted(time->GetID()));
    // The new run's Time column is not plotted and does not take over as base either; the graph
    // keeps that of the first run.
    EXPECT_EQ(mX->GetID(), graph->GetBaseColumnID());
}

TEST_F(GraphMessages, AStoredRunIsPlottedOnTheSideOfItsOriginal)
{
    GUIGraphCartesian* graph = PlottedGraph();
    graph->AddTraceOnRightYAxis(mZ->GetID());
    GColumn* unplotted = Column(mRun, L"Force", {1});
    GDataSet* stored = World().CreateDataSet(L"Run 2");
    GColumn* position = Column(stored, L"Position", {1});
    GColumn* velocity = Column(stored, L"Velocity", {1});
    GColumn* force = Column(stored, L"Force", {1});
    // Each pair is the original column followed by its stored copy. Position is plotted on the
    // left, Velocity on the right and Force not at all, and the copies have to follow suit.
    std::vector<GStdObject::IDPair> copies{
        {mY->GetID(), position->GetID()}, {mZ->GetID(), velocity->GetID()}, {unplotted->GetID(), force->GetID()}};

    // Runs at different times of day are not lined up on one graph.
    ASSERT_TRUE(mX->SetDataType(1));
    graph->SetSelectionRect(GRealRect(1, 0, 2, 0), false);
    Send(graph, 358, &copies);
    EXPECT_FALSE(graph->IsColumnPlotted(position->GetID()));
    // The refused message leaves the selection alone too; the same message accepted below clears
    // it.
    EXPECT_TRUE(graph->IsSelectionActive());

    ASSERT_TRUE(mX->SetDataType(0));
    Send(graph, 358, &copies);
    EXPECT_TRUE(graph->IsOnLeftYAxis(position->GetID()));
    EXPECT_TRUE(graph->IsOnRightYAxis(velocity->GetID()));
    EXPECT_FALSE(graph->IsColumnPlotted(force->GetID()));
    EXPECT_FALSE(graph->IsSelectionActive());
}

// --- Unit changes ---

TEST_F(GraphMessages, AUnitChangeConvertsOnceWhenArmedAndReachesEverySubordinate)
{
    GUIGraphCartesian* graph = PlottedGraph();
    // Limits of 0 and 100 equal the old display limits in the change, so the maximum becomes 212
    // after one conversion.
    graph->SetYMin(0, false, false);
    graph->SetYMax(100, false, false);
    auto* box = Add<GUIHelperPointsTangent>(GRealRect(2, 2, 3, 3));
    auto* note = Add<GUIHelperPointsTangent>(GRealRect(3, 3, 4, 4));
    graph->AddSubordinateObject(box);
    // The note hangs on the box and not on the graph, so hearing 330 there shows that the message
    // travels down the tree.
    box->AddSubordinateObject(note);
    SUnitChange change = UnitChange(mY->GetID());
    auto heard = [](auto* object) { return std::count(object->mMessages.begin(), object->mMessages.end(), 330); };

    Send(graph, 328, &change);
    EXPECT_EQ(100, graph->GetYMax()) << "not armed";
    EXPECT_EQ(0, heard(note));

    Send(graph, 329);
    Send(graph, 328, &change);
    EXPECT_EQ(212, graph->GetYMax());
    EXPECT_EQ(1, heard(box));
    EXPECT_EQ(1, heard(note));

    // The arming was used up by the conversion before. A second one would give 212*9/5+32 = 413.6.
    Send(graph, 328, &change);
    EXPECT_EQ(212, graph->GetYMax()) << "one conversion per arming";
    EXPECT_EQ(1, heard(note));
}

// --- Analysis switches ---

TEST_F(GraphMessages, ExamineTangentAndInterpolateDriveTheExamineBox)
{
    GUIGraphCartesian* graph = PlottedGraph();
    Send(graph, 212);
    EXPECT_TRUE(graph->IsExamineShown());
    ASSERT_EQ(1u, Boxes(graph, 84).size());
    // Kept so that the steps below can check that the very same box is reused, not one of the same
    // type made anew.
    GUIObject* box = Boxes(graph, 84).front();
    EXPECT_NE(nullptr, dynamic_cast<GUIHelperPointsTangent*>(box));
    EXPECT_TRUE(box->IsSelected());
    EXPECT_EQ(1, BrainCount(186));

    // Interpolating while examining keeps the one box.
    Send(graph, 235);
    EXPECT_TRUE(graph->IsInterpolationShown());
    EXPECT_EQ(Boxes(graph, 84), std::vector<GUIObject*>{box});
    Send(graph, 236);
    EXPECT_FALSE(graph->IsInterpolationShown());

    Send(graph, 215);
    EXPECT_TRUE(graph->IsTangentShown());
    EXPECT_EQ(Boxes(graph, 84), std::vector<GUIObject*>{box});
    // Interpolation is switched on again so that 213 can be seen to turn it off along with
    // examine, while the tangent keeps the box alive.
    Send(graph, 235);
    Send(graph, 213);
    EXPECT_FALSE(graph->IsExamineShown());
    EXPECT_FALSE(graph->IsInterpolationShown());
    EXPECT_EQ(1u, Boxes(graph, 84).size()) << "the tangent still shows";

    // Emptied so that the count below covers only what switching the tangent off sends.
    mBrainMessages.clear();
    Send(graph, 216);
    EXPECT_TRUE(Boxes(graph, 84).empty());
    // With the last switch off, the box leaves the graph's subordinates but is only tagged, not
    // yet deleted, so its pointer can still be compared.
    EXPECT_EQ(std::vector<GUIObject*>{box}, graph->GetTaggedSubordinateObjects());
    EXPECT_EQ(1, BrainCount(186));

    // Interpolation alone turns examine on.
    Send(graph, 235);
    EXPECT_TRUE(graph->IsExamineShown());
    EXPECT_TRUE(graph->IsInterpolationShown());
    EXPECT_EQ(1u, Boxes(graph, 84).size());
}

TEST_F(GraphMessages, OptionsChangedFollowsTheSwitchesAndDeletesStaleBoxes)
{
    GUIGraphCartesian* graph = PlottedGraph();
    graph->SetExamineShown(true);
    graph->DependentDataChanged();
    ASSERT_EQ(1u, Boxes(graph, 84).size());
    // The ID is kept instead of the pointer because the box is expected to be deleted; looking up
    // an ID is still valid then, using the pointer would not be.
    const int boxID = Boxes(graph, 84).front()->GetID();

    graph->SetExamineShown(false);
    graph->DependentDataChanged();
    EXPECT_TRUE(Boxes(graph, 84).empty());
    EXPECT_EQ(nullptr, Page().GetChildPtrFromID(boxID)) << "the page's tagged objects were deleted";
}

// --- Dump, type name, description ---

TEST_F(GraphMessages, TheDumpListsThePairsAndTheSwitches)
{
    GUIGraphCartesian* graph = AddGraph();
    // Here the base comes first in each pair, while the dump prints it second: {5, 7} appears as
    // (7, 5). The dump lists bare IDs, so no columns need to exist for them.
    graph->SetTraces({{5, 7}, {5, 9}}, false);
    graph->SetExamineShown(true);
    TraceCapture capture;
    Send(graph, 57);
    const std::wstring expected = L"    Trace/BaseID pairs:\n     (7, 5)    (9, 5)   \n    Examine: 1 Tangent: 0 Legend: 0\n";
    const std::wstring text = capture.Text();
    ASSERT_GE(text.size(), expected.size());
    EXPECT_NE(std::wstring::npos, text.find(expected)) << std::string(text.begin(), text.end());
}

TEST_F(GraphMessages, AStripChartHasItsOwnTypeName)
{
    GUIGraphCartesian* graph = AddGraph();
    // Read before the mode changes, since the type name is worked out from the x scale mode on
    // each call.
    const std::wstring plain = graph->GetTypeName();
    graph->SetXScaleMode(4);
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_TYPE_NAME_PAGEGRAPHCARTESIAN_STRIPCHART"), graph->GetTypeName());
    EXPECT_NE(plain, graph->GetTypeName());
}

TEST_F(GraphMessages, TheDescriptionGivesTheRangesWithAPeriodAndTheColumns)
{
    ScopedCommaUser comma(*Brain().GetPreferences());
    GUIGraphCartesian* graph = PlottedGraph();
    graph->SetXMin(0);
    graph->SetXMax(10);
    graph->SetYMin(-1, false, false);
    graph->SetYMax(1, false, false);
    // The qualified call bypasses the override and gives just the base class's text, so whatever
    // the graph adds can be cut off and compared exactly.
    const std::wstring own = static_cast<GUIObject*>(graph)->GUIObject::GetJAWSText();
    const std::wstring text = graph->GetJAWSText();
    ASSERT_EQ(0u, text.find(own));
    // The order is x minimum, x maximum, y minimum, y maximum, then the base column and the
    // plotted column, each followed by a bar.
    EXPECT_EQ(L"0|10|-1|1|" + mX->GetQualifiedNameWithUnits() + L"|" + mY->GetQualifiedNameWithUnits() + L"|",
              text.substr(own.size()));
    // The whole numbers above have no decimal separator; 2.5 is the value that shows a period is
    // used despite the comma user.
    graph->SetXMax(2.5);
    EXPECT_NE(std::wstring::npos, graph->GetJAWSText().find(L"|2.5|"));
}

// --- Linked graphs ---

TEST_F(GraphMessages, AnXLinkedGraphsSelectionAndExamineAreFollowed)
{
    GUIGraphCartesian* source = PlottedGraph();
    GUIGraphCartesian* linked = PlottedGraph();
    GUIGraphCartesian* apart = PlottedGraph();
    // The follower holds the link to its source; the third graph has the same columns but no link,
    // so it shows that shared data alone is not enough.
    linked->AddXLinkID(source->GetID());

    source->SetSelectionRect(GRealRect(1, 12, 3, 14), false);
    Send(linked, 244, source);
    Send(apart, 244, source);
    EXPECT_TRUE(linked->IsSelectionActive());
    // Only the x span is taken over: 1 to 3 stays, while the source's y span of 12 to 14 becomes
    // 0.
    EXPECT_EQ(GRealRect(1, 0, 3, 0), linked->GetSelectionRect());
    EXPECT_FALSE(apart->IsSelectionActive());

    SExamineInfo info;
    info.graphID = source->GetID();
    info.x = 2;
    info.y = 12;
    info.baseColumnName = L"Elsewhere";
    Send(linked, 247, &info);
    EXPECT_NE(2, linked->GetExaminePosition().x) << "another base column";
    // Matches the name of the linked graph's own base column. Both conditions must hold, the link
    // and the base name, and each is first tried without the other.
    info.baseColumnName = L"Time";
    Send(apart, 247, &info);
    EXPECT_NE(2, apart->GetExaminePosition().x) << "not linked";
    Send(linked, 247, &info);
    EXPECT_EQ(2, linked->GetExaminePosition().x);
}

TEST_F(GraphMessages, RenumberedBoxesHangOnTheGraphAgain)
{
    GUIGraphCartesian* graph = PlottedGraph();
    auto* box = Add<GUIHelperPointsTangent>(GRealRect(2, 2, 3, 3));
    // This sets the parent only from the box's side; the graph does not reach the box until 559
    // makes it take its boxes up again.
    box->SetSubordinateToID(graph->GetID());
    EXPECT_FALSE(graph->IsBroadcastTarget(box->GetID()));
    Send(graph, 559);
    EXPECT_TRUE(graph->IsBroadcastTarget(box->GetID()));
    EXPECT_EQ(std::vector<GUIObject*>{box}, Boxes(graph, 84));
}

TEST_F(GraphMessages, TheLinearFitCommandMakesAFitBoxWithItsModelPlotted)
{
    GUIGraphCartesian* graph = PlottedGraph();
    Send(graph, 225);
    const std::vector<GUIObject*> boxes = Boxes(graph, 89);
    // Fatal on purpose, since front() on an empty vector is undefined.
    ASSERT_EQ(1u, boxes.size());
    auto* fit = dynamic_cast<GUIHelperDataCurveFit*>(boxes.front());
    ASSERT_NE(nullptr, fit);
    EXPECT_NE(0, fit->GetFunctionModelID());
    // The model is plotted under its own ID, so the graph answers for it as it does for a column.
    EXPECT_TRUE(graph->IsColumnPlotted(fit->GetFunctionModelID()));
}
