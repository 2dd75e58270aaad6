// The two-dimensional graph's model as linked graphs and documents see it:
// axis setters and their broadcasts, links, traces, autoscale and zoom.
#include "BrainFixture.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GUIGraph2D.h"
#include "GUIGraphCartesian.h"
#include "GXDrawingContext.h"
#include "RecordingDC.h"

#include <gtest/gtest.h>

#include <cmath>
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
    AxisListener() : GStdObject(20, nullptr) { SetBroadcastCount(1); }
    int Message(int message, void* data) override
    {
        if (message == 254)
        {
            const auto* r = static_cast<const SGraphRangeChange*>(data);
            mHeard.emplace_back(message, r->axis, r->value, r->graphID);
        }
        else if (message == 255)
        {
            const auto* r = static_cast<const SGraphLogChange*>(data);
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
    int Count(int message) const
    {
        return static_cast<int>(
            std::count_if(mHeard.begin(), mHeard.end(), [&](const auto& r) { return std::get<0>(r) == message; }));
    }
    std::vector<std::tuple<int, int, double, int>> mHeard;
    std::vector<int> mOther;
};

class GraphScale : public BrainFixture
{
protected:
    GraphScale()
    {
        GDocument* document = Brain().GetDocument();
        mPage = new GPage(document);
        document->InsertObject(mPage, 0, false);
        document->SetCurrentPageIndex(document->GetChildIndexFromID(mPage->GetID()), false);
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        mRun = Brain().GetDataWorld()->CreateDataSet(L"Run");
        GMessenger::ClearPendingMessages();
    }
    ~GraphScale() override
    {
        GMessenger::ClearPendingMessages();
        DeleteBrain();
    }

    GUIGraphCartesian* AddGraph()
    {
        auto* graph = new GUIGraphCartesian(mPage);
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetBroadcastCount(1);
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        return graph;
    }
    // Lays the graph out so that its axes have a size.
    static void Layout(GUIGraph2D* graph)
    {
        RecordingDC device;
        GXDrawingContext context(true);
        context.SetTransformation(GRealRect(0.0, 0.0, 10.0, 7.5), GRealRect(0.0, 0.0, 1000.0, 750.0));
        context.mDeviceContext = &device;
        graph->ResizeElementAreas(&context);
    }
    static void Listen(GUIGraph2D* graph, AxisListener& listener) { graph->AddBroadcastTarget(listener.GetID()); }
    static void Link(GUIGraph2D* a, GUIGraph2D* b, bool y)
    {
        y ? a->AddYLinkID(b->GetID()) : a->AddXLinkID(b->GetID());
        y ? b->AddYLinkID(a->GetID()) : b->AddXLinkID(a->GetID());
    }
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

TEST_F(GraphScale, SettersCompareFirstLimitTheMagnitudeAndBroadcastOnlyAChange)
{
    GUIGraphCartesian* graph = AddGraph();
    AxisListener listener;
    Listen(graph, listener);
    graph->SetXMin(0.0);
    graph->SetYMin(0.0, true, false);
    graph->SetXLog(false);
    EXPECT_TRUE(listener.mHeard.empty()) << "values the graph has send nothing";

    graph->SetXMin(-20.0, true);
    graph->SetXMin(-20.0, true);
    EXPECT_EQ(1, listener.Count(254));
    graph->SetXMax(100.0, true);
    EXPECT_EQ(100.0, graph->GetXAxis().defaultMaximum);
    graph->SetXMax(7.0, false);
    graph->SetXMax(100.0, true);
    EXPECT_EQ(100.0, graph->GetXAxis().defaultMaximum) << "the default is set even when the end did not change";
    graph->SetXMin(5.0, false);
    graph->SetXMin(5.0, true);
    EXPECT_EQ(5.0, graph->GetXAxis().defaultMinimum);

    listener.mHeard.clear();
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
    graph->SetRightYLog(true);
    const std::vector<std::tuple<int, int, double, int>> expected{
        {254, 2, 3.0, graph->GetID()}, {254, 5, 4.0, graph->GetID()},
        {255, 1, 1.0, graph->GetID()}, {255, 2, 1.0, graph->GetID()}};
    EXPECT_EQ(expected, listener.mHeard);
}

TEST_F(GraphScale, BroadcastAxisSettingsAnnouncesTwelveRecordsWithTheRightAxisOff)
{
    GUIGraphCartesian* graph = AddGraph();
    graph->SetXMin(-1);
    graph->SetXMax(9);
    graph->SetXLog(true);
    graph->SetXScaleMode(3);
    graph->SetYMin(2, false, false);
    graph->SetYMax(8, false, false);
    graph->SetRightYMin(-5, false);
    graph->SetRightYMax(5, false);
    ASSERT_FALSE(graph->IsRightYAxisShown());
    AxisListener listener;
    Listen(graph, listener);
    graph->BroadcastAxisSettings();
    const int id = graph->GetID();
    const int y = graph->GetYScaleMode();
    const int r = graph->GetRightYScaleMode();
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
    Link(sender, xLinked, false);
    Link(sender, yLinked, true);

    sender->SetXMin(-7);
    sender->SetXMax(70);
    sender->SetXLog(true);
    sender->SetYMin(-3, true, false);
    sender->SetYMax(30, true, false);
    sender->SetYLog(true);
    sender->SetRightYAxis(true);
    sender->SetRightYMin(-9, true);
    sender->SetRightYMax(90, true);
    sender->SetRightYLog(true);
    sender->SetXScaleMode(3);

    EXPECT_EQ(-7, xLinked->GetXMin());
    EXPECT_EQ(70, xLinked->GetXMax());
    EXPECT_TRUE(xLinked->GetXLog());
    EXPECT_EQ(3, xLinked->GetXScaleMode());
    EXPECT_EQ(0, xLinked->GetYMin()) << "X links do not carry Y";
    EXPECT_FALSE(xLinked->GetYLog());

    EXPECT_EQ(-3, yLinked->GetYMin());
    EXPECT_EQ(30, yLinked->GetYMax());
    EXPECT_TRUE(yLinked->GetYLog());
    EXPECT_EQ(0, yLinked->GetXMin()) << "Y links do not carry X";
    EXPECT_EQ(0, yLinked->GetXScaleMode());
    for (GUIGraph2D* graph : {static_cast<GUIGraph2D*>(xLinked), static_cast<GUIGraph2D*>(yLinked)})
    {
        EXPECT_EQ(0, graph->GetRightYMin()) << "nobody follows the right axis";
        EXPECT_EQ(100, graph->GetRightYMax());
        EXPECT_FALSE(graph->GetRightYLog());
    }

    // A graph that is not linked to the sender ignores the records.
    GUIGraphCartesian* stranger = AddGraph();
    sender->AddBroadcastTarget(stranger->GetID());
    sender->SetXMin(-8);
    sender->SetYMax(40, true, false);
    EXPECT_EQ(0, stranger->GetXMin());
    EXPECT_EQ(100, stranger->GetYMax());
}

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
    EXPECT_EQ(3, listener.Count(254)) << "each graph announces its change once";
}
