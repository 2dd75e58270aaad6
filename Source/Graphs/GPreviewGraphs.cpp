/*
 * Builds small graphs for dialogs from ordinary graph, data set and column objects that are kept
 * in the application's temporary holder. Both creators end prediction drawing, make a graph whose
 * broadcast count is lowered by one, and pass it through CommonPreviewGraphInit, which inserts it
 * into the holder and raises the count again. The creator for value lists then adds a data set
 * with one column for each list; the other copies an existing graph and can cut it down to one
 * column. Destroying works on the holder's children and then has the application purge its
 * broadcast targets.
 */
#include "GPreviewGraphs.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GTemporaryObjects.h"
#include "GTextUtils.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "SColumnOptions.h"

namespace
{
constexpr int kCartesianGraphType = 70;

GTemporaryObjects* Holder()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetTemporaryObjects() : nullptr;
}

// A dialog's preview replaces whatever the page was about to draw.
void EndPredictionDrawing()
{
    GApplicationBrain* brain = GetAppBrain();
    if (GPage* page = brain ? brain->GetCurrentPage() : nullptr)
        page->SetPredictionMode(false);
}

// A new graph of the type in the holder, kept silent until it is set up.
GUIGraph2D* NewSilentGraph(int type, GTemporaryObjects* holder)
{
    GStdObject* object = GDocument::CreateGUIObjectOfType(type, holder);
    auto* graph = dynamic_cast<GUIGraph2D*>(object);
    if (!GUtils::Assert(graph != nullptr, __FILE__, "GPreviewGraphs::CreatePreviewGraph", __LINE__))
    {
        delete object;
        return nullptr;
    }
    // The count lowered here is raised again by CommonPreviewGraphInit, so a graph from this
    // function has to pass through that one exactly once.
    graph->SetBroadcastCount(graph->GetBroadcastCount() - 1);
    return graph;
}
} // namespace

void GPreviewGraphs::CommonPreviewGraphInit(GUIGraph2D* graph, const GRealRect& bounds, QWidget* hostControl,
                                            GXPlatformDlg* host)
{
    GTemporaryObjects* holder = Holder();
    if (!GUtils::Assert(holder != nullptr, __FILE__, "GPreviewGraphs::CommonPreviewGraphInit", __LINE__))
        return;
    graph->SetPreviewHost(host);
    graph->SetOwnWindow(hostControl);
    graph->SetExamineShown(false);
    graph->SetTangentShown(false);
    graph->SetLegendShown(false);
    graph->SetCursorStatusShown(false);
    graph->SetCursorDeltaShown(false);
    graph->ClearAxisTitleToolTips();
    graph->SetGraphTitle(GTextUtils::GetStringByKey(L"ZUZI_BLANK"));
    // The graph enters the holder while its broadcasts are still held back; the next line enables
    // them again.
    holder->InsertObject(graph, 0, false);
    graph->SetBroadcastCount(graph->GetBroadcastCount() + 1);
    graph->SetXBounds(bounds);
    graph->SetSelected(false);
    graph->SetParent(holder);
}

GUIGraph2D* GPreviewGraphs::CreatePreviewGraph(const std::vector<std::vector<double>>& valueLists,
                                               const std::vector<SColumnOptions>& columnOptions,
                                               const GRealRect& bounds, QWidget* hostControl, GXPlatformDlg* host,
                                               int autoscaleMode)
{
    EndPredictionDrawing();
    GTemporaryObjects* holder = Holder();
    if (!GUtils::Assert(holder != nullptr, __FILE__, "GPreviewGraphs::CreatePreviewGraph", __LINE__))
        return nullptr;
    GUIGraph2D* graph = NewSilentGraph(kCartesianGraphType, holder);
    if (!graph)
        return nullptr;
    CommonPreviewGraphInit(graph, bounds, hostControl, host);

    auto* dataSet = dynamic_cast<GDataSet*>(GDataWorld::CreateDataObject(65, holder));
    if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GPreviewGraphs::CreatePreviewGraph", __LINE__))
        return graph;
    holder->InsertObject(dataSet, 0, false);
    int baseColumnID = 0;
    for (std::size_t i = 0; i < valueLists.size(); ++i)
    {
        auto* column = dynamic_cast<GColumn*>(GDataWorld::CreateDataObject(68, dataSet));
        // A column that cannot be made ends the loop but not the preview: the columns added so far
        // stay, and autoscaling still runs.
        if (!GUtils::Assert(column != nullptr, __FILE__, "GPreviewGraphs::CreatePreviewGraph", __LINE__))
            break;
        column->SetValues(0, valueLists[i]);
        // A caller that gives fewer records than lists gets plain columns
        // for the rest rather than a read past the end of its list.
        column->SetColumnOptions(i < columnOptions.size() ? columnOptions[i] : GColumn::GetDefaultColumnOptions());
        dataSet->InsertObject(column, 0, false);
        // The first column's ID is what the later traces are added against, so it must be set
        // before them. Three lists give one base column and two traces.
        if (i == 0)
        {
            baseColumnID = column->GetID();
            graph->SetBaseColumnID(baseColumnID, true);
        }
        else
            graph->AddTrace(column->GetID(), baseColumnID);
    }
    graph->DoAutoscale(autoscaleMode, nullptr);
    return graph;
}

GUIGraph2D* GPreviewGraphs::CreatePreviewGraph(int graphID, int columnID, bool onRightAxis, const GRealRect& bounds,
                                               QWidget* hostControl, GXPlatformDlg* host)
{
    EndPredictionDrawing();
    GTemporaryObjects* holder = Holder();
    if (!GUtils::Assert(holder != nullptr, __FILE__, "GPreviewGraphs::CreatePreviewGraph", __LINE__))
        return nullptr;
    auto* source = dynamic_cast<GUIGraph2D*>(GStdObject::GetObjectPtrFromID(graphID));
    if (!source)
        return nullptr;
    GUIGraph2D* graph = NewSilentGraph(source->GetType(), holder);
    if (!graph)
        return nullptr;
    // Copy comes before CommonPreviewGraphInit because it also brings the source's title and
    // legend switch along; in the other order these would overwrite the blank title and hidden
    // legend of a preview.
    graph->Copy(source);
    CommonPreviewGraphInit(graph, bounds, hostControl, host);
    // Column 0 asks for the whole graph, so the copied traces stay as they are.
    if (columnID == 0)
        return graph;
    graph->RemoveAllTraces();
    graph->AddTrace(columnID, 0);
    if (onRightAxis)
        graph->AddTraceOnRightYAxis(columnID);
    return graph;
}

void GPreviewGraphs::DestroyPreviewGraph()
{
    GTemporaryObjects* holder = Holder();
    if (!GUtils::Assert(holder != nullptr, __FILE__, "GPreviewGraphs::DestroyPreviewGraph", __LINE__))
        return;
    holder->DeleteAllChildren();
    if (GApplicationBrain* brain = GetAppBrain())
        brain->Message(Msg::kPurgeBroadcastTargets, nullptr);
}

void GPreviewGraphs::DestroyPreviewGraph(GUIGraph2D* graph)
{
    GTemporaryObjects* holder = Holder();
    if (!graph || !holder || graph->GetParent() != holder)
        return;
    // IDs are collected instead of pointers because deleting one object may take others with it.
    // All of them, the data set's included, have to be read while the graph still exists.
    std::vector<int> ids = graph->GetDeepSubordinateObjectIDs();
    ids.insert(ids.begin(), graph->GetID());
    // The data set goes too only if it is a child of the holder. A preview copied from a page's
    // graph can use a base column of the document, whose data set must survive.
    if (GStdObject* base = GStdObject::GetObjectPtrFromID(graph->GetBaseColumnID()))
        if (GStdObject* dataSet = base->GetParent(); dataSet && dataSet->GetParent() == holder)
            ids.push_back(dataSet->GetID());
    // Each ID is looked up again just before its deletion, so one that is already gone, or never
    // was a direct child of the holder, is skipped.
    for (int id : ids)
        if (holder->GetChildIndexFromID(id) >= 0)
            GStdObject::DeleteChildByID(holder, id);
    if (GApplicationBrain* brain = GetAppBrain())
        brain->Message(Msg::kPurgeBroadcastTargets, nullptr);
}
