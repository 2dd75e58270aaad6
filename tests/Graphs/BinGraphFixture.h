// BinGraphFixture: a page of the document with runs to analyse, and graphs
// with bins made as the user inserts them, their sources made through the
// real source server and computed by the real sources.
#pragma once

#include "../Brain/PageFixture.h"

#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GMessenger.h"
#include "GSourceServer.h"
#include "GUIGraphWithBins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using Ids = std::vector<int>;

// Lists the autoscale requests it gets, besides running them, and shows its
// examine line.
template <typename Graph> class BinGraphDouble : public Graph
{
public:
    using Graph::Graph;
    void DoAutoscale(int kind, const std::vector<GRealPoint>* extraPoints) override
    {
        mAutoscales.push_back(kind);
        Graph::DoAutoscale(kind, extraPoints);
    }
    using Graph::XDrawExamineLine;
    using Graph::GetXAxisDisplayStrings;
    using Graph::GetYAxisDisplayStrings;
    Ids mAutoscales;
};

// Answers the source's questions from lists the test sets.
class ListedSource : public GStdObject
{
public:
    ListedSource() : GStdObject(27, nullptr) {}
    int Message(int message, void* data) override
    {
        if (message == 505 || message == 506)
            *static_cast<Ids*>(data) = message == 505 ? mInputs : mOutputs;
        return 0;
    }
    Ids mInputs;
    Ids mOutputs;
};

// Counts what a graph broadcasts to it.
class Listener : public GStdObject
{
public:
    Listener() : GStdObject(20, nullptr) { SetBroadcastCount(1); }
    int Message(int message, void*) override
    {
        mHeard.push_back(message);
        return 0;
    }
    Ids mHeard;
};

class BinGraphFixture : public PageFixture
{
protected:
    BinGraphFixture() { GMessenger::ClearPendingMessages(); }
    ~BinGraphFixture() override { GMessenger::ClearPendingMessages(); }

    GDataWorld& World() { return *mBrain.GetDataWorld(); }
    GDataSet* Run(const std::wstring& name) { return World().CreateDataSet(name); }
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

    // A graph on the page, not yet given a source.
    template <typename Graph> Graph* AddGraph()
    {
        auto* graph = new Graph(&Page());
        EXPECT_TRUE(Page().InsertObject(graph, 0, false));
        graph->SetXBounds(GRealRect(1, 1, 7, 5));
        return graph;
    }
    // A graph made as the user inserts one: its source and default columns
    // (258), then the queue delivered.
    template <typename Graph> Graph* Insert()
    {
        Graph* graph = AddGraph<Graph>();
        graph->Message(258, nullptr);
        GMessenger::DeliverAllPendingMessages();
        return graph;
    }

    static Ids Inputs(const GUIGraphWithBins* graph) { return graph->GetSourceInputIDs(); }
    static Ids Outputs(const GUIGraphWithBins* graph)
    {
        Ids ids;
        GMessenger::SendMessageToObject(graph->GetDataSourceID(), 506, &ids);
        return ids;
    }
    static bool Lives(int id) { return GStdObject::GetObjectPtrFromID(id) != nullptr; }
    static std::vector<double> Values(int id)
    {
        std::vector<double> values;
        if (auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id)))
            for (std::uint32_t row = 0; row < column->GetNumCells(); ++row)
                values.push_back(column->GetValueAt(row));
        return values;
    }
    static std::wstring Written(GStdObject* object)
    {
        std::wostringstream out;
        out.imbue(GFileNumberFacet::GetFileLocale());
        out.precision(12);
        object->WriteToXDUDStream(out);
        return out.str();
    }
    // Reads the text (its block tag first) into the object.
    static void Read(GStdObject* object, const std::wstring& text, int blockTag)
    {
        std::wistringstream in(text);
        GFileIO reader(in, 0, L"test");
        ASSERT_EQ(blockTag, reader.GetNextTag());
        object->ReadFromFile(reader);
        EXPECT_FALSE(reader.HasReadError());
    }
};
