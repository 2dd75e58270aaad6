// Helpers of the FFT and histogram source tests: bin graphs that record the
// autoscaling and redraws the sources ask for and take settings from the
// test, and a data world with a source server and a page for the graphs.
#pragma once

#include "DataTestSupport.h"
#include "PageObjectDoubles.h"

#include "GBulkSource.h"
#include "GFunctionModel.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "GUIGraphFFT.h"
#include "GUIGraphHistogram.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

template <typename Graph> class BinGraphDouble : public GraphDouble<Graph>
{
public:
    using GraphDouble<Graph>::GraphDouble;

    void DoAutoscale(int kind, const std::vector<GRealPoint>* extraPoints) override
    {
        mAutoscales.push_back(kind);
        EXPECT_EQ(nullptr, extraPoints);
    }
    // Autoscales and redraws asked for since the last call.
    std::pair<std::vector<int>, bool> TakeRequests()
    {
        std::pair<std::vector<int>, bool> requests{mAutoscales, this->IsDrawingStale()};
        mAutoscales.clear();
        this->SetContentDirty(false);
        return requests;
    }

    std::vector<int> mAutoscales;
};

class FFTGraphDouble : public BinGraphDouble<GUIGraphFFT>
{
public:
    using BinGraphDouble<GUIGraphFFT>::BinGraphDouble;
    void SetRegion(bool on, double from, double to)
    {
        mSelectedRegion = on;
        mSelectedRegionFrom = from;
        mSelectedRegionTo = to;
    }
    void SetPreparation(bool highPassFilter, bool window)
    {
        mHighPassFilter = highPassFilter;
        mWindow = window;
    }
};

class HistogramGraphDouble : public BinGraphDouble<GUIGraphHistogram>
{
public:
    using BinGraphDouble<GUIGraphHistogram>::BinGraphDouble;
    void SetBins(double size, double divide)
    {
        mBinSize = size;
        mBinDivide = divide;
    }
};

// A world with the data set "Run 1", a source server and a page.
class BinSourceTest : public DataWorldTest
{
protected:
    BinSourceTest()
    {
        GMessenger::ClearPendingMessages();
        mServer = new GSourceServer(&mBrain);
        mBrain.InsertObject(mServer, 0, false);
    }
    ~BinSourceTest() override { GMessenger::ClearPendingMessages(); }

    // A column of "Run 1" with its units and numbers.
    GColumn* Column(const std::wstring& name, const std::wstring& units, const std::vector<double>& values)
    {
        GColumn* column = NewColumn(name);
        column->SetUnits(units);
        for (double value : values)
            column->AppendValue(value);
        return column;
    }
    // A source made by its graph and handed to the server, as graphs do.
    template <typename Source, typename Graph> Source* MakeSource(Graph* graph)
    {
        auto* source = new Source(graph ? static_cast<GStdObject*>(graph) : &mPage);
        mServer->AddSource(source);
        if (graph)
        {
            graph->SetDataSourceID(source->GetID());
            source->AddBroadcastTarget(graph->GetID());
        }
        return source;
    }
    template <typename Graph> Graph* MakeGraph()
    {
        auto* graph = new Graph(&mPage);
        mPage.InsertObject(graph, 0, false);
        return graph;
    }
    // A fitted model of "Run 1": what a bin graph draws besides its
    // source's outputs.
    int Model() { return mDataSet->AddNewFunctionModel(new GFunctionModel(mDataSet), true)->GetID(); }
    static void Add(GBulkSource* source, std::vector<int> ids) { source->AddDataObjectInputs(&ids); }

    static std::vector<int> Inputs(GBulkSource* source)
    {
        std::vector<int> ids;
        source->GetInputIDs(ids);
        return ids;
    }
    static std::vector<int> Outputs(GBulkSource* source)
    {
        std::vector<int> ids;
        source->GetOutputIDs(ids);
        return ids;
    }
    static GColumn* ColumnOf(int id) { return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)); }
    static bool Lives(int id) { return GStdObject::GetObjectPtrFromID(id) != nullptr; }
    // Every cell's stored value, or a marker the test cannot mistake for a
    // result when the column is gone.
    static std::vector<double> Values(int id)
    {
        std::vector<double> values;
        if (GColumn* column = ColumnOf(id))
            for (std::uint32_t row = 0; row < column->GetNumCells(); ++row)
                values.push_back(column->GetValueAt(row));
        else
            values.push_back(-999);
        return values;
    }
    static std::vector<std::pair<int, int>> Queued()
    {
        std::vector<std::pair<int, int>> queued;
        for (const SPendingMessage& record : GMessenger::sPendingMessages)
            queued.emplace_back(record.target, record.message);
        return queued;
    }

    GStdObject mPage{69, nullptr};
    GSourceServer* mServer;
};
