// GDataWorld: clearing all data, showing and hiding data sets, and tidying
// the data sets after pastes and collections.
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataFilterSource.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GQZTData.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUIGraphFFT.h"
#include "GUIGraphHistogram.h"
#include "GUtils.h"

#include <algorithm>

namespace
{
const int kDataBrowserID = 8;

bool Contains(const std::vector<std::wstring>& names, const std::wstring& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The data set a default trace comes from: the latest run, else the first
// data set the user may delete, else the last data set; null without any.
GDataSet* DefaultTraceDataSet(const GDataWorld& world)
{
    if (const int latestID = world.GetLatestDataSetID())
        if (GDataSet* latest = world.GetDataSet(latestID))
            return latest;
    GDataSet* last = nullptr;
    for (int i = 0; i < world.GetChildCount(); ++i)
        if (auto* dataSet = dynamic_cast<GDataSet*>(world.GetChildPtrFromIndex(i)))
        {
            if (dataSet->IsDeletable())
                return dataSet;
            last = dataSet;
        }
    return last;
}

// Gives the graph the first two columns of the default data set, the latest
// run's time (or entry) column as X when there is one. Only columns are
// plotted (a model is no X column), and only when there are two.
void PlotDefaultTrace(const GDataWorld& world, GUIGraph2D& graph)
{
    GDataSet* source = DefaultTraceDataSet(world);
    if (!source)
        return;
    int xID = source->GetLatest() ? source->GetTimeOrEWEColumnID() : 0;
    int yID = 0;
    for (int id : source->GetColumnIDs(true))
    {
        if (xID == 0)
            xID = id;
        if (id != xID)
        {
            yID = id;
            break;
        }
    }
    if (xID == 0 || yID == 0)
        return;
    graph.SetBaseColumnID(xID, true);
    graph.AddTrace(yID, xID);
}

// A page whose graphs all plot nothing gets a default trace in its last graph.
void PlotDefaultTraces(const GDataWorld& world, GDocument& document)
{
    for (int i = 0; i < document.GetChildCount(); ++i)
    {
        auto* page = dynamic_cast<GPage*>(document.GetChildPtrFromIndex(i));
        if (!GUtils::Assert(page != nullptr, __FILE__, "GDataWorld::HandleClearAllData", __LINE__))
            continue;
        GUIGraph2D* lastGraph = nullptr;
        bool plotting = false;
        for (int id : page->GetGraphIDs())
        {
            lastGraph = dynamic_cast<GUIGraph2D*>(GStdObject::GetObjectPtrFromID(id));
            if (!GUtils::Assert(lastGraph != nullptr, __FILE__, "GDataWorld::HandleClearAllData", __LINE__))
                continue;
            if (!lastGraph->HasNoTraces())
            {
                plotting = true;
                break;
            }
        }
        if (lastGraph && !plotting)
            PlotDefaultTrace(world, *lastGraph);
    }
}

// Whether a graph of the kind that shows the derived data set shows it.
bool IsShownByBinGraph(const GDataSet& dataSet, const std::vector<int>& documentIDs)
{
    for (int id : documentIDs)
    {
        auto* graph = dynamic_cast<GUIGraphWithBins*>(GStdObject::GetObjectPtrFromID(id));
        if (!graph)
            continue;
        const bool matchingKind = (dataSet.GetHistogram() && dynamic_cast<GUIGraphHistogram*>(graph)) ||
                                  (dataSet.GetFFT() && dynamic_cast<GUIGraphFFT*>(graph));
        if (matchingKind && graph->GetBinDataSetID() == dataSet.GetID())
            return true;
    }
    return false;
}
} // namespace

void GDataWorld::HandleClearAllData()
{
    GApplicationBrain* brain = GetAppBrain();
    if (!GUtils::Assert(brain != nullptr, __FILE__, "GDataWorld::HandleClearAllData", __LINE__))
        return;
    brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_CLEARALLDATA"), true, false);

    // The colours of the first stored run deleted, for the latest run's columns.
    std::vector<GXColor> colors;
    std::vector<std::wstring> deletable = GetDeletableDataSetNames(false);
    for (int id : GetChildIDVector())
    {
        // The listeners of an earlier deletion may have taken this one too.
        GStdObject* child = GetChildPtrFromID(id);
        if (!child)
            continue;
        auto* dataSet = dynamic_cast<GDataSet*>(child);
        if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GDataWorld::HandleClearAllData", __LINE__))
            continue;
        if (Contains(deletable, dataSet->GetName()))
        {
            if (dataSet->GetStoredRun() && colors.empty())
                for (int columnID : dataSet->GetColumnIDs(true))
                    if (GColumn* column = dataSet->GetColumn(columnID))
                        colors.push_back(column->GetColor());
            DeleteChildByID(this, id);
            // Without a latest run the last deletable data set stays.
            deletable = GetDeletableDataSetNames(false);
            continue;
        }
        dataSet->ClearAllData();
        for (int columnID : dataSet->GetColumnIDs(true))
        {
            GColumn* column = dataSet->GetColumn(columnID);
            if (!GUtils::Assert(column != nullptr, __FILE__, "GDataWorld::HandleClearAllData", __LINE__))
                continue;
            column->Broadcast(Msg::kColumnChanged, column);
            column->SetLastDataCollectedMode(0);
        }
    }

    if (int latestID = GetLatestDataSetID())
    {
        if (GDataSet* latest = GetDataSet(latestID))
        {
            const std::vector<int> columnIDs = latest->GetColumnIDs(true);
            const std::size_t count = std::min(colors.size(), columnIDs.size());
            for (std::size_t i = 0; i < count; ++i)
                if (GColumn* column = latest->GetColumn(columnIDs[i]))
                {
                    column->SetColor(colors[i]);
                    column->Broadcast(Msg::kColumnOptionsChanged, column);
                }
        }
        GMessenger::SendMessage(Msg::kDataSetDeleted, &latestID);
    }

    if (GDocument* document = brain->GetDocument())
        PlotDefaultTraces(*this, *document);

    // Each page deletes its empty automatic objects and names itself when it did.
    std::vector<int> pageIDs;
    GMessenger::SendMessage(Msg::kDeleteEmptyAutoCreated, &pageIDs);
    for (int id : GUtils::RemoveDuplicateIDs(pageIDs))
    {
        auto* page = dynamic_cast<GPage*>(GetObjectPtrFromID(id));
        if (GUtils::Assert(page != nullptr, __FILE__, "GDataWorld::HandleClearAllData", __LINE__))
            page->ForceFullRedraw();
    }
    GMessenger::SendMessageToObject(kDataBrowserID, Msg::kDataSetsChanged, nullptr);
}

void GDataWorld::ShowDataSet(const std::wstring& name, bool show, bool recordUndo)
{
    GDataSet* dataSet = GetDataSet(name);
    if (!dataSet)
        return;
    if (recordUndo)
        if (GApplicationBrain* brain = GetAppBrain())
            brain->RecordComboUndo(
                GTextUtils::GetStringByKey(show ? L"ZUZI_SHOW_DATASET" : L"ZUZI_HIDE_DATASET"), true, false);
    dataSet->SetVisible(show);
    bool visible = show;
    dataSet->MessageToAllChildren(Msg::kSetVisible, &visible, true);
    NotifyDataSetChanged(dataSet->GetID());
}

bool GDataWorld::DeleteEmptyAutoCreatedDataSet()
{
    for (int i = 0; i < GetChildCount(); ++i)
    {
        GDataSet* dataSet = DataSetAt(i, true);
        if (dataSet && dataSet->GetAutoCreated() && dataSet->IsDeletable() && dataSet->IsEmpty())
        {
            RemoveChildByID(dataSet->GetID());
            delete dataSet;
            return true;
        }
    }
    return false;
}

void GDataWorld::RelinkSourcesAndPruneDerivedDataSets()
{
    GApplicationBrain* brain = GetAppBrain();
    GSourceServer* server = brain ? brain->GetSourceServer() : nullptr;
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    if (!server || !document)
        return;

    for (int sourceID : server->GetChildIDVector())
    {
        auto* source = dynamic_cast<GDataFilterSource*>(GetObjectPtrFromID(sourceID));
        if (!source)
            continue;
        source->EnsureParsed();
        std::vector<int> outputs;
        source->GetOutputIDs(outputs);
        for (int id : outputs)
            if (auto* output = dynamic_cast<GQZTData*>(GetObjectPtrFromID(id)))
            {
                output->SetDataSourceID(sourceID);
                source->AddBroadcastTarget(id);
            }
        std::vector<int> inputs;
        source->GetInputIDs(inputs);
        for (int id : inputs)
            if (auto* input = dynamic_cast<GQZTData*>(GetObjectPtrFromID(id)))
                input->AddBroadcastTarget(sourceID);
    }

    // A derived data set lives only as long as a graph of its kind shows it.
    const std::vector<int> documentIDs = document->GetDeepChildIDVector();
    for (int id : GetChildIDVector())
    {
        auto* dataSet = dynamic_cast<GDataSet*>(GetChildPtrFromID(id));
        if (dataSet && (dataSet->GetHistogram() || dataSet->GetFFT()) &&
            !IsShownByBinGraph(*dataSet, documentIDs))
            DeleteChildByID(this, id);
    }
}
