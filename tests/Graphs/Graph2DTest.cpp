// The two-dimensional graph: its defaults, the mapping between data values
// and the plot, copying, and how column changes reach the drawn traces.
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
#include "SColumnRowRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
class Graph2D : public BrainFixture
{
protected:
    Graph2D()
    {
        GDocument* document = Brain().GetDocument();
        mPage = new GPage(document);
        document->InsertObject(mPage, 0, false);
        document->SetCurrentPageIndex(document->GetChildIndexFromID(mPage->GetID()), false);
        mPage->SetXBounds(GRealRect(0, 0, 10, 7.5));
        mRun = Brain().GetDataWorld()->CreateDataSet(L"Run");
        GMessenger::ClearPendingMessages();
    }
    ~Graph2D() override
    {
        GMessenger::ClearPendingMessages();
        DeleteBrain();
    }

    GUIGraphCartesian* AddGraph()
    {
        auto* graph = new GUIGraphCartesian(mPage);
        EXPECT_TRUE(mPage->InsertObject(graph, 0, false));
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        return graph;
    }
    GColumn* Column(const std::wstring& name, const std::vector<double>& values)
    {
        GColumn* column = mRun->CreateColumn(name);
        for (double v : values)
            column->AppendValue(v);
        return column;
    }

    GPage* mPage = nullptr;
    GDataSet* mRun = nullptr;
};
} // namespace

TEST_F(Graph2D, ANewGraphPlotsNothingOnThreeAxesFromZeroToAHundred)
{
    GUIGraphCartesian* graph = AddGraph();
    EXPECT_TRUE(graph->HasNoTraces());
    EXPECT_FALSE(graph->IsRightYAxisShown());
    EXPECT_TRUE(graph->GetShowPointProtectors());
    EXPECT_TRUE(graph->GetConnectLines());
    EXPECT_FALSE(graph->GetBarGraph());
    for (GAxis* axis : {&graph->GetXAxis(), &graph->GetYAxis(), &graph->GetRightYAxis()})
    {
        EXPECT_EQ(0.0, axis->minimum);
        EXPECT_EQ(100.0, axis->maximum);
        EXPECT_EQ(0.0, axis->defaultMinimum);
        EXPECT_EQ(100.0, axis->defaultMaximum);
        EXPECT_EQ(graph, axis->owner);
    }
    EXPECT_FALSE(graph->GetXAxis().vertical);
    EXPECT_TRUE(graph->GetRightYAxis().farSide);
    EXPECT_FALSE(graph->GetYAxis().farSide);
    EXPECT_EQ(GRealRect(0, 0, 100, 100), graph->GetDataRange());
    EXPECT_TRUE(std::isnan(graph->GetTangentSlopeOfModel(12345)));
}

TEST_F(Graph2D, DataAndLocalPointsMapBothWaysOnLinearAndLogAxes)
{
    GUIGraphCartesian* graph = AddGraph();
    graph->GetXAxis().axisRect = GRealRect(1, 4, 6, 4.5);
    graph->GetYAxis().axisRect = GRealRect(0, 0.5, 1, 4);
    graph->GetRightYAxis().axisRect = GRealRect(6, 0.5, 7, 4);
    graph->SetValueAxisMin(-5);
    graph->SetValueAxisMax(5);
    graph->SetRightYMin(1);
    graph->SetRightYMax(1000);
    graph->SetRightYLog(true);
    graph->SetRightYAxisShown(true);
    for (bool xLog : {false, true})
    {
        graph->SetXMin(xLog ? 0.1 : -20);
        graph->SetXMax(xLog ? 100 : 30);
        graph->SetXLog(xLog);
        for (bool onRight : {false, true})
            for (const GRealPoint p : {GRealPoint(2.5, 3), GRealPoint(0.5, -4.5), GRealPoint(17, 0.25)})
            {
                const GRealPoint data(p.x, onRight ? std::pow(10.0, p.y / 1.6 + 1.5) : p.y);
                const GRealPoint local = graph->DataToLocal(data, onRight);
                const GRealPoint back = graph->LocalToData(local, onRight);
                EXPECT_NEAR(data.x, back.x, 1e-9 * std::fabs(data.x));
                EXPECT_NEAR(data.y, back.y, 1e-9 * std::fabs(data.y));
            }
    }
    // The left axis alone maps Y when onRight is false, the right axis shown
    // or not.
    graph->SetXLog(false);
    graph->SetXMin(-20);
    graph->SetXMax(30);
    EXPECT_DOUBLE_EQ(4.0, graph->DataToLocal(GRealPoint(0, -5), false).y);
    EXPECT_DOUBLE_EQ(0.5, graph->DataToLocal(GRealPoint(0, 5), false).y);
    EXPECT_DOUBLE_EQ(0.5, graph->DataToLocal(GRealPoint(0, 1000), true).y);
    const GRealRect local = graph->DataRectToLocal(GRealRect(-20, 5, 30, -5), false);
    EXPECT_EQ(GRealRect(1, 0.5, 6, 4), local);
    const GRealRect back = graph->LocalRectToData(local, false);
    EXPECT_NEAR(-20, back.left, 1e-12);
    EXPECT_NEAR(5, back.top, 1e-12);
    EXPECT_NEAR(30, back.right, 1e-12);
    EXPECT_NEAR(-5, back.bottom, 1e-12);
}

TEST_F(Graph2D, ACopyTakesWhatTheSourceShowsButNotItsRightAxisListOrExamineData)
{
    GColumn* x = Column(L"X", {1, 2, 3});
    GColumn* y = Column(L"Y", {4, 5, 6});
    GUIGraphCartesian* source = AddGraph();
    source->AddTrace(y->GetID(), x->GetID());
    source->SetXMin(-3);
    source->SetXMax(9);
    source->SetValueAxisMin(2);
    source->SetValueAxisMax(4);
    source->SetValueAxisLog(true);
    source->SetBarGraph(true);
    source->SetConnectLines(false);
    source->SetMajorTickStyle(2);
    source->SetYLabel(L"Height", GXColor(0xFFFF, 0, 0));
    source->SetRightYMin(-50);
    source->SetRightYMax(50);
    source->SetRightYLabel(L"Right");
    source->GetExaminePoints().push_back(SExaminePoint{2, 5, x->GetID(), y->GetID(), 1});
    source->GetMarker().shown = true;

    GUIGraphCartesian* copy = AddGraph();
    copy->SetRightYMin(7);
    copy->SetRightYMax(8);
    copy->Copy(source);
    EXPECT_EQ(x->GetID(), copy->GetBaseColumnID());
    std::vector<STracePair> pairs;
    copy->GetTracePairs(pairs);
    ASSERT_EQ(1u, pairs.size());
    EXPECT_EQ(y->GetID(), pairs[0].traceID);
    EXPECT_EQ(GRealRect(-3, 2, 9, 4), copy->GetDataRange());
    EXPECT_TRUE(copy->GetYLog());
    EXPECT_TRUE(copy->GetBarGraph());
    EXPECT_FALSE(copy->GetConnectLines());
    EXPECT_EQ(2, copy->GetMajorTickStyle());
    EXPECT_EQ(L"Height", copy->GetYLabel());
    // The source's right axis is hidden: the copy keeps its own range and
    // title.
    EXPECT_EQ(7, copy->GetRightYMin());
    EXPECT_EQ(8, copy->GetRightYMax());
    EXPECT_EQ(L"", copy->GetRightYLabel());
    EXPECT_TRUE(copy->GetRightAxisColumnIDs().empty());
    EXPECT_TRUE(copy->GetExaminePoints().empty());
    EXPECT_FALSE(copy->GetMarker().shown);

    source->AddTraceOnRightYAxis(y->GetID());
    copy->Copy(source);
    EXPECT_EQ(-50, copy->GetRightYMin());
    EXPECT_EQ(50, copy->GetRightYMax());
    EXPECT_EQ(L"Right", copy->GetRightYLabel());
    EXPECT_TRUE(copy->GetRightAxisColumnIDs().empty()) << "the right-axis list is never copied";
}

// An edited cell of the base column (the column's broadcast 95) reaches
// every trace drawn over it.
TEST_F(Graph2D, AnEditedBaseCellRebuildsTheTracesDrawnOverIt)
{
    GColumn* x = Column(L"X", {1, 2, 3});
    GColumn* y = Column(L"Y", {4, 5, 6});
    GUIGraphCartesian* graph = AddGraph();
    graph->AddTrace(y->GetID(), x->GetID());
    std::vector<STracePair> pairs;
    graph->GetTracePairs(pairs);
    graph->GetTraceCaches().SyncWithTraces(pairs);
    GXTraceCache* cache = graph->GetTraceCaches().FindCache(pairs[0]);
    ASSERT_NE(nullptr, cache);
    cache->state = GXTraceCache::kValid;
    SColumnRowRange edit{x->GetID(), 1, 1, false};
    graph->Message(95, &edit);
    EXPECT_EQ(GXTraceCache::kRebuild, cache->state);
    cache->state = GXTraceCache::kValid;
    graph->InvalidateColumnCache(x->GetID());
    EXPECT_EQ(GXTraceCache::kRebuild, cache->state);
}
