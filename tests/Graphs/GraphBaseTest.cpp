// The graph base: its document elements, how changes of what it shows reach
// its boxes and re-check it once, where new analysis boxes go, the legend
// switches, copying, and the arrow keys that move the examine line.
#include "BrainFixture.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUIGraph.h"
#include "GUIGraphCartesian.h"
#include "GUIHelperData.h"
#include "GUIHelperDataCurveFit.h"
#include "GUIHelperLegend.h"
#include "GUIHelperPointsTangent.h"
#include "SColumnRowRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A graph that counts what the base asks of the derived graph.
class GraphDouble : public GUIGraph
{
public:
    // Type 70 and a broadcast count of 1 are fixed here, so the tests need to pass nothing but the
    // parent.
    explicit GraphDouble(GStdObject* parent) : GUIGraph(70, parent) { SetBroadcastCount(1); }
    // Counts and then passes on to the base, so the graph still does its usual redraw.
    void InvalidateAndRedraw() override
    {
        ++mRedraws;
        GUIGraph::InvalidateAndRedraw();
    }
    // Replaces the real check by a count. A test can thus see how often the base asked for it
    // without any helper being changed.
    void TagOrphanedHelpers() override { ++mRechecks; }
    void NudgeExamine(bool forward) override { mNudges.push_back(forward); }
    // Derives the range from the ID, so a result shows which column was asked for: 42 gives 42 to
    // 84. No such column needs to exist.
    std::pair<double, double> GetHelperRange(int columnID) override { return {columnID * 1.0, columnID * 2.0}; }
    void SetSelectionRect(const GRealRect& rect, bool) override { mSelectionRect = rect; }

    int mRedraws = 0;
    int mRechecks = 0;
    // One entry for each nudge in the order they came, true for forward and false for back.
    std::vector<bool> mNudges;
};

// An analysis box that lists the messages it hears.
class BoxDouble : public GUIHelperData
{
public:
    // The type can be chosen so that the same double can pose as another kind of box, such as the
    // 84 used in the examine test.
    explicit BoxDouble(GStdObject* parent, int type = 85) : GUIHelperData(type, parent) { SetBroadcastCount(1); }
    // Notes the message before handing it on, so even one that the base class does not act on is
    // listed.
    int Message(int message, void* data) override
    {
        mHeard.push_back(message);
        return GUIHelperData::Message(message, data);
    }
    // Left empty so that a box can hear about data changes without having a column behind it to
    // calculate from.
    void UpdateCalculation() override {}
    // Keeps the size the test gives it, where a real box sizes itself to
    // its text at its next layout.
    void SetInitialBounds() override {}
    std::vector<int> mHeard;
};

// Sets up a document with one current page and no data. Tests that need columns create their own
// data set.
class GraphBase : public BrainFixture
{
protected:
    GraphBase()
    {
        GDocument* document = Brain().GetDocument();
        mPage = new GPage(document);
        document->InsertObject(mPage, 0, false);
        document->SetCurrentPageIndex(document->GetChildIndexFromID(mPage->GetID()), false);
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        GMessenger::ClearPendingMessages();
    }
    ~GraphBase() override
    {
        // Tests here leave messages in the queue, such as the delayed re-checks, so it is emptied
        // before the objects they are meant for are deleted.
        GMessenger::ClearPendingMessages();
        DeleteBrain();
    }

    GraphDouble* AddGraph(const GRealRect& bounds)
    {
        auto* graph = new GraphDouble(mPage);
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetXBounds(bounds);
        // Setting the bounds may already have caused redraws. The count starts again here, so a
        // test sees just the ones it causes.
        graph->mRedraws = 0;
        return graph;
    }
    // A box already hanging on the graph with its corner at the offset.
    BoxDouble* Hang(GraphDouble* graph, double dx, double dy)
    {
        auto* box = new BoxDouble(mPage);
        // The box is tied to the graph first and placed afterwards. It is 1 wide and 0.5 high, and
        // with the graph's corner at (1, 1) an offset of 1.5 puts its left edge at 2.5.
        graph->AddSubordinateObject(box);
        const GRealRect bounds = graph->GetXBounds();
        box->SetXBounds(GRealRect(bounds.left + dx, bounds.top + dy, bounds.left + dx + 1, bounds.top + dy + 0.5));
        return box;
    }

    GPage* mPage = nullptr;
};
} // namespace

TEST_F(GraphBase, SwitchesTitleAndColourGoThroughTheDocument)
{
    auto* written = new GUIGraphCartesian(mPage);
    mPage->InsertObject(written, 0, false);
    // The title holds characters that have a meaning in the document's markup, so it comes back
    // unchanged only if they are escaped on writing and restored on reading.
    written->SetGraphTitle(L"Speed <m/s> & \"height\"");
    // None of the channels is a multiple of 257, so they cannot survive a store of 8 bits per
    // channel exactly. That is why the comparison below divides by 257 first: 0x1234 gives 18 on
    // both sides.
    written->SetTitleColor(GXColor(0x1234, 0x5678, 0x9ABC, 0x4000, 3));
    written->SetExamineShown(true);
    written->SetTangentShown(true);
    written->SetCursorDeltaShown(true);
    std::wostringstream out;
    written->WriteToXDUDStream(out);
    const std::wstring text = out.str();
    // The switches in their fixed order after the title and its colour.
    size_t at = 0;
    for (const wchar_t* element :
         {L"<GraphTitle>", L"<GraphTitleColor>", L"<GraphShowPoints>1<", L"<GraphInterpolate>0<",
          L"<GraphShowTangent>1<", L"<GraphShowLegend>0<", L"<GraphShowCursorStatus>0<", L"<GraphShowCursorDelta>1<"})
    {
        const size_t found = text.find(element, at);
        ASSERT_NE(std::wstring::npos, found) << GTextUtils::ConvertWideToNarrow(element);
        at = found;
    }

    std::wistringstream stream(text);
    GFileIO reader(stream, 0, L"test");
    // The opening tag has to be taken from the reader before ReadFromFile, which goes on with the
    // content behind it.
    ASSERT_EQ(GFileIO::kTagPageGraphCartesian, reader.GetNextTag());
    GUIGraphCartesian read(mPage);
    // Set to values that differ from the written ones, 0x4000 and 3. If they are still there after
    // reading, the document did not touch them.
    read.SetTitleColor(GXColor(0, 0, 0, 0x1111, 7));
    read.ReadFromFile(reader);
    EXPECT_EQ(written->GetGraphTitle(), read.GetGraphTitle());
    const GXColor color = read.GetTitleColor();
    EXPECT_EQ(0x1234 / 257, color.red / 257);
    EXPECT_EQ(0x9ABC / 257, color.blue / 257);
    EXPECT_EQ(0x1111, color.alpha) << "alpha and standard index are not in the document";
    EXPECT_EQ(7, color.standardIndex);
    EXPECT_TRUE(read.IsExamineShown());
    EXPECT_TRUE(read.IsTangentShown());
    EXPECT_TRUE(read.IsCursorDeltaShown());
    EXPECT_FALSE(read.IsInterpolationShown());
    EXPECT_FALSE(read.IsLegendShown());
    EXPECT_FALSE(read.IsCursorStatusShown());

    // A switch is on only for exactly 1.
    for (const wchar_t* content : {L"2", L"yes", L"", L"-1"})
    {
        std::wistringstream odd(std::wstring(L"<PageGraphCartesian>\n<GraphShowPoints>") + content +
                                L"</GraphShowPoints>\n<GraphShowLegend>1</GraphShowLegend>\n</PageGraphCartesian>\n");
        GFileIO oddReader(odd, 0, L"test");
        ASSERT_EQ(GFileIO::kTagPageGraphCartesian, oddReader.GetNextTag());
        GUIGraphCartesian graph(mPage);
        // Switched on beforehand, so that a value other than 1 must turn the switch off and not
        // merely leave it as it was.
        graph.SetExamineShown(true);
        graph.ReadFromFile(oddReader);
        EXPECT_FALSE(graph.IsExamineShown()) << GTextUtils::ConvertWideToNarrow(content);
        // The legend element follows the odd one, so this also shows that reading carries on after
        // a value it does not accept.
        EXPECT_TRUE(graph.IsLegendShown());
    }
}

TEST_F(GraphBase, ABurstOfColumnChangesRedrawsEachTimeButRechecksOnce)
{
    GDataSet* run = Brain().GetDataWorld()->CreateDataSet(L"Run");
    GColumn* column = run->CreateColumn(L"Position");
    GraphDouble* graph = AddGraph(GRealRect(1, 1, 7, 5));
    BoxDouble* box = Hang(graph, 1.5, 1.5);
    // Hanging the box on the graph may have redrawn it, so the count starts again before the
    // messages are sent.
    graph->mRedraws = 0;
    SColumnRowRange range{column->GetID(), 0, 3, false};
    // The graph passes each message on to its boxes and redraws at once, but it leaves the
    // re-check to the messenger's queue, where the two requests become one. That is why the count
    // is 0 until the messages are delivered.
    graph->Message(95, &range);
    graph->Message(95, &range);
    EXPECT_EQ(2, std::count(box->mHeard.begin(), box->mHeard.end(), 95));
    EXPECT_EQ(2, graph->mRedraws);
    EXPECT_EQ(0, graph->mRechecks);
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(1, graph->mRechecks);

    // A column that no longer exists changes nothing.
    SColumnRowRange gone{987654, 0, 3, false};
    // The column ID is looked up before anything else happens, so neither the box nor the queue
    // hears of it: both counts stay as they were.
    graph->Message(95, &gone);
    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(1, graph->mRechecks);
    EXPECT_EQ(2, std::count(box->mHeard.begin(), box->mHeard.end(), 95));
}

TEST_F(GraphBase, NewBoxesCascadeFromTheGraphsCornerAndWrapIntoColumns)
{
    struct Case
    {
        const char* what;
        double width;
        std::vector<std::pair<double, double>> taken;
        double x, y;
    };
    // In a wide graph the places step by 0.75 both ways: 1.5, 2.25, 3.0. In a graph 2.5 wide an
    // offset of 3.0 would start beyond the right edge, so the third box opens a second column at
    // (2.25, 1.875), and if that is taken too the next goes to (3.0, 1.5).
    const Case cases[] = {
        {"empty graph", 6, {}, 1.5, 1.5},
        {"two boxes", 6, {{1.5, 1.5}, {2.25, 2.25}}, 3.0, 3.0},
        {"narrow graph", 2.5, {{1.5, 1.5}, {2.25, 2.25}}, 2.25, 1.875},
        {"second column taken", 2.5, {{1.5, 1.5}, {2.25, 2.25}, {2.25, 1.875}}, 3.0, 1.5},
    };
    for (const Case& c : cases)
    {
        GraphDouble* graph = AddGraph(GRealRect(1, 1, 1 + c.width, 5));
        for (const auto& [dx, dy] : c.taken)
            Hang(graph, dx, dy);
        auto* box = new BoxDouble(mPage);
        // The box starts at the page's corner with a size of its own. Placing it must move it
        // without changing that size.
        box->SetXBounds(GRealRect(0, 0, 1.25, 0.75));
        graph->AddHelperDataObjectWithOffset(box, 42);
        const GRealRect placed = box->GetXBounds();
        // The graph's corner is at (1, 1), so the page position is the offset plus 1, while the
        // offset stored in the box is relative to the graph.
        EXPECT_DOUBLE_EQ(1 + c.x, placed.left) << c.what;
        EXPECT_DOUBLE_EQ(1 + c.y, placed.top) << c.what;
        EXPECT_DOUBLE_EQ(1.25, placed.Width()) << c.what;
        EXPECT_DOUBLE_EQ(0.75, placed.Height()) << c.what;
        EXPECT_DOUBLE_EQ(c.x, box->GetSubordinateOffset().x) << c.what;
        EXPECT_DOUBLE_EQ(c.y, box->GetSubordinateOffset().y) << c.what;
        EXPECT_EQ(graph->GetID(), box->GetSubordinateToID()) << c.what;
        EXPECT_TRUE(box->IsSelected()) << c.what;
        // An uninitialised data box takes the graph's range for the column.
        EXPECT_EQ(42, box->GetTraceColumnID()) << c.what;
        EXPECT_DOUBLE_EQ(42, box->GetRangeMin()) << c.what;
        EXPECT_DOUBLE_EQ(84, box->GetRangeMax()) << c.what;
    }
    // A box whose range is set keeps it.
    GraphDouble* graph = AddGraph(GRealRect(1, 1, 7, 5));
    auto* box = new BoxDouble(mPage);
    // The arguments are minimum, maximum and trace column. Since the range is already set, the
    // column 42 passed on the next line must not replace the 5.
    box->InitializeRangeAndTrace(3, 4, 5);
    graph->AddHelperDataObjectWithOffset(box, 42);
    EXPECT_EQ(5, box->GetTraceColumnID());
    EXPECT_DOUBLE_EQ(3, box->GetRangeMin());
}

TEST_F(GraphBase, TheLegendSwitchesMakeAndLetGoOfTheLegend)
{
    GraphDouble* graph = AddGraph(GRealRect(1, 1, 7, 5));
    // Without a legend 223 only redraws.
    const size_t children = mPage->GetChildCount();
    graph->Message(223, nullptr);
    EXPECT_EQ(1, graph->mRedraws);
    EXPECT_FALSE(graph->IsLegendShown());
    EXPECT_EQ(children, static_cast<size_t>(mPage->GetChildCount()));

    graph->Message(222, nullptr);
    EXPECT_TRUE(graph->IsLegendShown());
    // The legend is found among the graph's broadcast targets by its type, 90. The cast gives null
    // when there is none, which ends the test before the pointer is used.
    auto* legend = dynamic_cast<GUIHelperLegend*>(graph->GetBroadcastTargetOfType(90));
    ASSERT_NE(nullptr, legend);
    EXPECT_EQ(graph->GetID(), legend->GetSubordinateToID());
    EXPECT_TRUE(legend->IsSelected());
    // A second 222 makes no second legend.
    graph->Message(222, nullptr);
    EXPECT_EQ(1u, graph->GetBroadcastTargetIDVectorOfType(90).size());

    graph->Message(223, nullptr);
    EXPECT_FALSE(graph->IsLegendShown());
    EXPECT_EQ(nullptr, graph->GetBroadcastTargetOfType(90));
    // The legend is tagged and let go by the graph but not deleted at once, so the pointer can
    // still be read here.
    EXPECT_TRUE(legend->IsTagged());
}

TEST_F(GraphBase, ClosingTheExamineBoxTurnsItsSwitchesOff)
{
    GraphDouble* graph = AddGraph(GRealRect(1, 1, 7, 5));
    GraphDouble* other = AddGraph(GRealRect(1, 1, 7, 5));
    for (GraphDouble* g : {graph, other})
    {
        // The switches are turned on in both graphs, so the second one can show that it keeps them
        // when a box that is not its own is closed.
        g->SetExamineShown(true);
        g->SetTangentShown(true);
        g->SetInterpolationShown(true);
    }
    auto* examine = new BoxDouble(mPage, 84);
    graph->AddSubordinateObject(examine);
    int id = examine->GetID();
    // Another graph's box is left alone.
    other->Message(252, &id);
    EXPECT_TRUE(other->IsExamineShown());
    graph->Message(252, &id);
    EXPECT_FALSE(graph->IsExamineShown());
    EXPECT_FALSE(graph->IsTangentShown());
    EXPECT_FALSE(graph->IsInterpolationShown());
    // The graph also drops the box from its targets, so later messages no longer go to it.
    EXPECT_FALSE(graph->IsBroadcastTarget(id));
    int nothing = 987654;
    // An ID that belongs to no object and a missing pointer must both simply be ignored. Nothing
    // is checked afterwards beyond getting through the calls.
    graph->Message(252, &nothing);
    graph->Message(252, nullptr);
}

TEST_F(GraphBase, ACopyTakesTheSettingsButNotTheExaminePosition)
{
    GraphDouble* source = AddGraph(GRealRect(1, 1, 7, 5));
    source->SetGraphTitle(L"Run 1");
    source->SetLegendShown(true);
    source->SetCursorStatusShown(true);
    source->SetExaminePosition(GRealPoint(3, 4));
    GRealRect selection(1, 2, 3, 4);
    source->Message(257, &selection);
    GraphDouble* copy = AddGraph(GRealRect(2, 2, 8, 6));
    copy->Copy(source);
    EXPECT_EQ(L"Run 1", copy->GetGraphTitle());
    EXPECT_TRUE(copy->IsLegendShown());
    EXPECT_TRUE(copy->IsCursorStatusShown());
    // The copy keeps the position of a new graph, not the (3, 4) of its source.
    EXPECT_EQ(GRealPoint(0, 0), copy->GetExaminePosition());
}

TEST_F(GraphBase, ArrowKeysMoveTheExamineLineOnlyWhileItShows)
{
    GraphDouble* graph = AddGraph(GRealRect(1, 1, 7, 5));
    // 598 and 599 reach the graph whatever its switches.
    graph->Message(598, nullptr);
    graph->Message(599, nullptr);
    EXPECT_EQ((std::vector<bool>{false, true}), graph->mNudges);
    // The direction travels as a pointer to a 32-bit number. The result tells whether the key was
    // used: 0 leaves it to others, 1 means that the graph took it.
    std::int32_t forward = 2;
    EXPECT_EQ(0, graph->Message(595, &forward));
    EXPECT_FALSE(GUIGraph::GraphsTakeNudgeKeys());

    // The tangent alone is enough to make the graph take the keys; the examine switch stays off.
    graph->SetTangentShown(true);
    EXPECT_EQ(1, graph->Message(595, &forward));
    std::int32_t up = 3;
    // Direction 3 is refused even while the line shows, so the list of nudges grows by just the
    // one forward step.
    EXPECT_EQ(0, graph->Message(595, &up));
    EXPECT_EQ((std::vector<bool>{false, true, true}), graph->mNudges);
    EXPECT_TRUE(GUIGraph::GraphsTakeNudgeKeys());
}

// What a graph answers about its columns: which column a fitted model's box
// fits, a column's colour (black for no column), and the columns it is
// told to listen to.
TEST_F(GraphBase, AFitsModelNamesItsColumnColoursComeFromTheColumnsAndOnlyColumnsAreListenedTo)
{
    GDataSet* run = Brain().GetDataWorld()->CreateDataSet(L"Run");
    GColumn* x = run->CreateColumn(L"Time");
    GColumn* y = run->CreateColumn(L"Position");
    for (int i = 0; i < 5; ++i)
    {
        x->AppendValue(i);
        y->AppendValue(2 * i + 1);
    }
    auto* graph = new GUIGraphCartesian(mPage);
    ASSERT_TRUE(mPage->InsertObject(graph, 0, false));
    graph->SetXBounds(GRealRect(1, 1, 7, 5));
    graph->AddTrace(y->GetID(), x->GetID());

    EXPECT_EQ(0, graph->GetFitColumnOfModel(1));
    // The command makes the fit box, which is then found as the one subordinate of type 89. The
    // model's ID comes from that box because it is not known beforehand.
    graph->HandleAnalysisCommand(225);
    const std::vector<int> fits = graph->GetSubordinateObjectIDs(89);
    ASSERT_EQ(1u, fits.size());
    const auto* fit = dynamic_cast<const GUIHelperDataCurveFit*>(GStdObject::GetObjectPtrFromID(fits[0]));
    ASSERT_NE(nullptr, fit);
    const int model = fit->GetFunctionModelID();
    ASSERT_NE(0, model);
    EXPECT_EQ(y->GetID(), graph->GetFitColumnOfModel(model));
    // An ID that no fit box of this graph uses gives 0, the same answer as before there was a fit.
    EXPECT_EQ(0, graph->GetFitColumnOfModel(model + 1000));

    y->SetColor(GXColor(0x1111, 0x2222, 0x3333));
    EXPECT_EQ(GXColor(0x1111, 0x2222, 0x3333), graph->GetColumnColor(y->GetID()));
    // The graph's own ID belongs to an object that exists but is no column, so the type is checked
    // and not just whether the ID can be found.
    EXPECT_EQ(GXColor(0, 0, 0, 0xFFFF, 0), graph->GetColumnColor(graph->GetID()));
    EXPECT_EQ(GXColor(0, 0, 0, 0xFFFF, 0), graph->GetColumnColor(0));

    GColumn* other = run->CreateColumn(L"Other");
    graph->ListenToColumn(other->GetID(), false);
    EXPECT_FALSE(other->IsBroadcastTarget(graph->GetID()));
    graph->ListenToColumn(other->GetID(), true);
    EXPECT_TRUE(other->IsBroadcastTarget(graph->GetID()));
    auto* box = new GUIHelperLegend(mPage);
    ASSERT_TRUE(mPage->InsertObject(box, 0, false));
    // The legend box is a valid object and could take a listener, so it is the check for a column
    // that keeps the graph off its list.
    graph->ListenToColumn(box->GetID(), true);
    EXPECT_FALSE(box->IsBroadcastTarget(graph->GetID())) << "not a column";
}
