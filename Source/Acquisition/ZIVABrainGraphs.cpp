// The displays of sensor columns: graphs that take a new column (or a new
// graph), the Y ranges of graphs that plot one, a table, the meters the
// catalogue asks for, thermometers linked to graphs of their column, the
// drop counter's X axis, time axes as long as the collection, and merging
// graphs made for sensors.
#include "ZIVABrain.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDocument.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPage.h"
#include "GTimeUtils.h"
#include "GUIGraphCartesian.h"
#include "GUIMeter.h"
#include "GUITable.h"
#include "GUtils.h"
#include "StStopDUDActivity.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
// The k...Type values are object types, as GetObjectIDsOfType takes them; AutoAddMeters also
// switches on the three meter types.
const int kGraphType = 70;
const int kTableType = 73;
const int kDigitalMeterType = 76;
const int kThermometerType = 77;
const int kGaugeType = 78;
// The command values go to a page's CreateNewUIObject, which answers with the new object's ID.
const int kNewGraphCommand = 197;
const int kNewTableCommand = 397;

GDocument* Document()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDocument() : nullptr;
}

GColumn* ColumnByID(int id)
{
    // An ID of 0 stands for no column. An ID that belongs to another kind of object gives null as
    // well, so callers need only the one test.
    return id == 0 ? nullptr : dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

// Manual setup comes from the application and automatic setup from the document, so both can be
// false at once; LayOutSensorDisplays tests them separately.
bool IsManualSetup()
{
    const GApplicationBrain* brain = GetAppBrain();
    return brain && brain->GetSensorSetupMode() == 1;
}

bool IsAutomaticSetup()
{
    const GDocument* document = Document();
    return document && document->IsAutomaticSetupEnabled();
}

// The page's objects of type 70 that are cartesian graphs; any other object
// of that type is an internal error.
std::vector<GUIGraphCartesian*> CartesianGraphs(const std::vector<int>& ids, const char* function)
{
    std::vector<GUIGraphCartesian*> graphs;
    for (int id : ids)
    {
        auto* graph = dynamic_cast<GUIGraphCartesian*>(GStdObject::GetObjectPtrFromID(id));
        if (GUtils::Assert(graph != nullptr, __FILE__, function, __LINE__))
            graphs.push_back(graph);
    }
    return graphs;
}

std::vector<GUIGraphCartesian*> DocumentGraphs(const char* function)
{
    const GDocument* document = Document();
    return document ? CartesianGraphs(document->GetObjectIDsOfType(kGraphType), function)
                    : std::vector<GUIGraphCartesian*>();
}

// The left Y range that covers the requested one: with fewer than two
// columns plotted the request itself, else widened by the graph's own range;
// a logarithmic axis starts a thousandth of its maximum.
void UpdateGraphRange(GUIGraph2D& graph, double yMin, double yMax)
{
    const bool alone = graph.GetNumTraces() < 2;
    // The maximum goes first because the logarithmic minimum is derived from it. A request of 0 to
    // 100 on a lone trace gives 0 to 100, or 0.1 to 100 on a logarithmic axis. On a shared graph
    // showing -5 to 50 it gives -5 to 100.
    graph.SetYMax(alone ? yMax : std::max(graph.GetYMax(), yMax), true, true);
    if (graph.GetYLog())
        graph.SetYMin(graph.GetYMax() * 0.001, true, true);
    else
        graph.SetYMin(alone ? yMin : std::min(graph.GetYMin(), yMin), true, true);
}

// Some other column of the list has units other than the column's.
bool HasOtherUnits(const std::vector<int>& ids, const std::wstring& units)
{
    // The column itself may be in the list, since it matches its own units. IDs that lead to no
    // column are ignored, and an empty list answers false.
    for (int id : ids)
        if (GColumn* column = ColumnByID(id))
            if (column->GetUnits() != units)
                return true;
    return false;
}
} // namespace

// --- Graphs and meters after a sensor change ---

void ZIVABrain::AutoAddMeters(int columnID, int meterType, std::vector<int>& pageIDs)
{
    int command = 0;
    // The largest size_t value means no limit; only thermometers get one.
    std::size_t limit = static_cast<std::size_t>(-1);
    switch (meterType)
    {
    case kDigitalMeterType:
        command = 404;
        break;
    case kGaugeType:
        command = 409;
        break;
    case kThermometerType:
        command = 405;
        limit = 2;
        break;
    default:
        GUtils::Assert(false, __FILE__, "ZIVABrain::AutoAddMeters", __LINE__);
        return;
    }
    GDocument* document = Document();
    if (!document)
        return;
    const std::vector<int> meterIDs = document->GetObjectIDsOfType(meterType);
    // The limit is tested before the search, so with two thermometers in the document the method
    // ends here, whatever they show.
    if (meterIDs.size() >= limit)
        return;
    GUIMeter* candidate = nullptr;
    // The whole list must be walked before an empty meter is used: a later one may already show
    // the column, and then nothing is to be done. Of several empty meters the last is taken.
    for (int id : meterIDs)
    {
        auto* meter = dynamic_cast<GUIMeter*>(GetObjectPtrFromID(id));
        if (!GUtils::Assert(meter != nullptr, __FILE__, "ZIVABrain::AutoAddMeters", __LINE__))
            continue;
        if (meter->GetColumnID() == columnID)
            return;
        if (meter->HasNoColumn())
            candidate = meter;
    }
    if (candidate)
    {
        candidate->SetColumnID(columnID);
        return;
    }
    GPage* page = document->GetCurrentPage();
    if (!GUtils::Assert(page != nullptr, __FILE__, "ZIVABrain::AutoAddMeters", __LINE__))
        return;
    // Creation answers with an ID, so a failure shows up as a failed lookup or cast and is caught
    // by the assertion.
    auto* meter = dynamic_cast<GUIMeter*>(GetObjectPtrFromID(page->CreateNewUIObject(command, nullptr)));
    if (!GUtils::Assert(meter != nullptr, __FILE__, "ZIVABrain::AutoAddMeters", __LINE__))
        return;
    meter->SetColumnID(columnID);
    // Only a newly created meter reports its page for redrawing; reusing an empty one returns
    // earlier without adding to pageIDs.
    meter->SetAutoCreated(true);
    pageIDs.push_back(page->GetID());
}

// Keeps each thermometer linked to a graph that plots its column. One valid link is enough to
// leave all its links alone; otherwise they are all dropped and at most one graph is linked in
// their place.
void ZIVABrain::VerifyYLinks()
{
    GDocument* document = Document();
    if (!document)
        return;
    for (int id : document->GetDeepChildIDVectorOfType(kThermometerType))
    {
        auto* thermometer = dynamic_cast<GUIMeter*>(GetObjectPtrFromID(id));
        if (!thermometer)
            continue;
        const int columnID = thermometer->GetColumnID();
        // A copy, so the list stays whole while the links are being removed below.
        const std::vector<int> links = thermometer->GetYLinkIDs();
        const bool linked = std::any_of(links.begin(), links.end(),
                                        [&](int link)
                                        {
                                            auto* graph = dynamic_cast<GUIGraphCartesian*>(GetObjectPtrFromID(link));
                                            return graph && graph->IsColumnPlotted(columnID);
                                        });
        if (linked)
            continue;
        // A link is stored on both objects, so it is taken off the partners before the
        // thermometer's own list is emptied; otherwise they would keep pointing to it.
        for (int link : links)
            if (auto* object = dynamic_cast<GUIObject*>(GetObjectPtrFromID(link)))
                object->RemoveYLinkID(id);
        thermometer->SetYLinkIDs({});

        // A graph of the thermometer's own page first.
        GUIGraphCartesian* chosen = nullptr;
        // A graph with the same parent ends the search; failing that, the first graph found that
        // plots the column is kept. A thermometer without a column matches none and stays
        // unlinked.
        for (GUIGraphCartesian* graph : DocumentGraphs("ZIVABrain::VerifyYLinks"))
        {
            if (columnID == 0 || !graph->IsColumnPlotted(columnID))
                continue;
            if (graph->GetParent() == thermometer->GetParent())
            {
                chosen = graph;
                break;
            }
            if (!chosen)
                chosen = graph;
        }
        if (!chosen)
            continue;
        // Entered on both sides, as the removal above expects.
        thermometer->AddYLinkID(chosen->GetID());
        chosen->AddYLinkID(id);
        if (GPage* page = thermometer->GetPage())
            page->ForceFullRedraw();
    }
}

// Puts the drop column on the X axis of suitable graphs in collect mode 3. Candidates come from a
// chain of fallbacks, each tried only while the list is still empty: graphs already based on that
// column, empty graphs, one auto-created graph, and at last a new one.
void ZIVABrain::SetupGraphsForDropCounter(std::vector<int>& redrawIDs)
{
    const GCollectionRecord* record = GetCollectionRecord(true);
    if (!record || record->GetCollectMode() != 3)
        return;
    std::vector<ZIVASensor*> counters;
    GetSensorPtrVector(counters, std::wstring(L"QDC"), 0);
    if (counters.empty())
        return;
    // Only the first QDC sensor supplies the X axis, even if there are several.
    const int dropColumnID = counters.front()->GetPrimaryColumnID();
    if (dropColumnID == 0)
        return;
    GDocument* document = Document();
    if (!document)
        return;

    // The message is sent, not posted, because its receivers fill in objectIDs, which is read on
    // the next line.
    SBaseColumnGraphs using_;
    using_.columnID = dropColumnID;
    GMessenger::SendMessage(Msg::kGraphsOfBaseColumn, &using_);
    std::vector<int> candidates = using_.objectIDs;
    if (candidates.empty())
        for (GUIGraphCartesian* graph : DocumentGraphs("ZIVABrain::SetupGraphsForDropCounter"))
            if (graph->IsEmpty())
                candidates.push_back(graph->GetID());
    // This step clears a graph's traces, so it stops after the first auto-created one. The step
    // before it costs nothing and takes every empty graph.
    if (candidates.empty())
        for (GUIGraphCartesian* graph : DocumentGraphs("ZIVABrain::SetupGraphsForDropCounter"))
            if (graph->IsAutoCreated())
            {
                graph->RemoveAllTraces();
                candidates.push_back(graph->GetID());
                break;
            }
    if (candidates.empty())
        if (GPage* page = document->GetCurrentPage())
            if (const int id = page->CreateNewUIObject(kNewGraphCommand, nullptr))
            {
                candidates.push_back(id);
                redrawIDs.push_back(page->GetID());
            }
    if (!GUtils::Assert(!candidates.empty(), __FILE__, "ZIVABrain::SetupGraphsForDropCounter", __LINE__))
        return;

    // The first sensor with a primary column other than the drop column supplies Y, so that the
    // drop column is not plotted against itself. If there is none, yColumnID stays 0 and no trace
    // is added.
    int yColumnID = 0;
    std::vector<ZIVASensor*> inputs;
    GetSensorPtrVector(inputs, 1, 0);
    for (const ZIVASensor* sensor : inputs)
        if (const int id = sensor->GetPrimaryColumnID(); id != 0 && id != dropColumnID)
        {
            yColumnID = id;
            break;
        }
    for (GUIGraphCartesian* graph : CartesianGraphs(candidates, "ZIVABrain::SetupGraphsForDropCounter"))
    {
        // All candidates get the new base, but only those without traces receive the Y column;
        // what a graph already plots is kept.
        graph->SetBaseColumnID(dropColumnID, true);
        if (graph->HasNoTraces() && yColumnID != 0)
            graph->AddTrace(yColumnID, dropColumnID);
    }
}

// Fits the time axes to the planned collection. It touches only the current page, and only graphs
// based on the latest data set's time column, when setup is automatic and that data set is
// visible.
void ZIVABrain::SetTimeAxisForGraphs()
{
    if (!IsAutomaticSetup())
        return;
    const GDataSet* latest = GetLatestDataSetPtr();
    if (!latest || !latest->IsVisible())
        return;
    const int timeID = latest->GetTimeColumnID();
    const GCollectionRecord* record = GetCollectionRecord(true);
    GDocument* document = Document();
    GPage* page = document ? document->GetCurrentPage() : nullptr;
    if (timeID == 0 || !record || !page)
        return;
    std::vector<int> ids;
    page->GetGraphsWithBaseColumn(timeID, ids);
    for (GUIGraphCartesian* graph : CartesianGraphs(ids, "ZIVABrain::SetTimeAxisForGraphs"))
    {
        // The duration is converted to the unit of the collection: with minutes, 180 seconds
        // become 3. In X scale mode 4, which LayOutSensorDisplays sets for strip charts, the axis
        // covers a tenth of that, 0.3.
        double span = GTimeUtils::ConvertSecondsToUnits(record->GetDuration(), record->GetTimeUnit());
        if (graph->GetXScaleMode() == 4)
            span /= 10.0;
        graph->SetXMax(span, true);
        // Set after the maximum because a logarithmic axis, which cannot start at zero, begins at
        // a thousandth of it.
        graph->SetXMin(graph->GetXLog() ? 0.001 * graph->GetXMax() : 0.0, true);
    }
}

// Joins auto-created graphs of the same page when at least one of the pair is in mCreatedGraphIDs.
// The answer tells whether such a pair was looked at, not whether one was merged; changedIDs holds
// the objects that were altered.
bool ZIVABrain::MergeGraphs(std::vector<int>& changedIDs)
{
    GDocument* document = Document();
    if (!document)
        return false;
    const StStopDUDActivity pauseLiveReadouts;
    const std::set<int> created(mCreatedGraphIDs.begin(), mCreatedGraphIDs.end());
    bool considered = false;
    for (int p = 0; p < document->GetPageCount(); ++p)
    {
        GPage* page = document->GetPagePtr(static_cast<unsigned>(p));
        if (!page)
            continue;
        const std::vector<int> graphIDs = page->GetGraphIDs();
        // Runs from the last graph down to the second, pairing each with those before it, nearest
        // first: three graphs give the pairs 2-1, 2-0 and 1-0. With fewer than two graphs the
        // condition fails at once.
        for (std::size_t i = graphIDs.size(); i-- > 1;)
        {
            auto* later = dynamic_cast<GUIGraphCartesian*>(GetObjectPtrFromID(graphIDs[i]));
            if (!later || !later->IsAutoCreated())
                continue;
            for (std::size_t k = i; k-- > 0;)
            {
                auto* earlier = dynamic_cast<GUIGraphCartesian*>(GetObjectPtrFromID(graphIDs[k]));
                if (!earlier || !earlier->IsAutoCreated() ||
                    !(created.count(later->GetID()) || created.count(earlier->GetID())))
                    continue;
                considered = true;
                // Read afresh for every pair, because an earlier merge may have changed or emptied
                // either graph.
                const std::vector<int> laterY = later->GetPlottedColumnIDsOfType68(false);
                const std::vector<int> earlierY = earlier->GetPlottedColumnIDsOfType68(false);
                // The graph with more columns takes over the other's; on a tie the earlier one on
                // the page stays.
                const bool merged = laterY.size() <= earlierY.size()
                                        ? MergeGraphPair(earlier, later, earlierY, laterY, changedIDs)
                                        : MergeGraphPair(later, earlier, laterY, earlierY, changedIDs);
                // One merge ends this graph's turn. The graph emptied by it cannot merge again,
                // since MergeGraphPair refuses an empty smaller list.
                if (merged)
                    break;
            }
        }
    }
    return considered;
}

// Moves the smaller graph's columns and links to the larger one, provided each of those columns
// shares its units with some column of the larger. All checks come before the first change, so a
// refusal leaves both graphs as they were.
bool ZIVABrain::MergeGraphPair(GUIGraphCartesian* larger, GUIGraphCartesian* smaller,
                               const std::vector<int>& largerY, const std::vector<int>& smallerY,
                               std::vector<int>& changedIDs)
{
    if (!larger || !smaller || smallerY.empty())
        return false;
    for (int id : smallerY)
    {
        GColumn* column = ColumnByID(id);
        if (!column)
            return false;
        // With V and °C on the larger graph, a smaller one showing V can join, but one showing V
        // and kPa cannot. An ID in the larger list that leads to no column matches nothing.
        const bool match = std::any_of(largerY.begin(), largerY.end(),
                                       [&](int other)
                                       {
                                           GColumn* each = ColumnByID(other);
                                           return each && each->GetUnits() == column->GetUnits();
                                       });
        if (!match)
            return false;
    }
    std::vector<int> traces = largerY;
    traces.insert(traces.end(), smallerY.begin(), smallerY.end());
    // A column plotted on both graphs is kept once.
    larger->ReplaceTraces(GUtils::RemoveDuplicateIDs(traces));
    const std::vector<int> xLinks = smaller->GetXLinkIDs();
    const std::vector<int> yLinks = smaller->GetYLinkIDs();
    larger->AddXLinkIDs(xLinks);
    larger->AddYLinkIDs(yLinks);
    changedIDs.push_back(larger->GetID());
    // The partners of the smaller graph must link back to the larger one, or the link would exist
    // on one side only. The larger graph may itself be a partner and is skipped so that it isn't
    // linked to itself.
    for (int id : xLinks)
        if (auto* object = dynamic_cast<GUIObject*>(GetObjectPtrFromID(id)); object && object != larger)
        {
            object->AddXLinkID(larger->GetID());
            changedIDs.push_back(id);
        }
    for (int id : yLinks)
        if (auto* object = dynamic_cast<GUIObject*>(GetObjectPtrFromID(id)); object && object != larger)
        {
            object->AddYLinkID(larger->GetID());
            changedIDs.push_back(id);
        }
    // The smaller graph is emptied but not deleted here, and its ID is reported so that the caller
    // can deal with it.
    smaller->RemoveAllTraces();
    changedIDs.push_back(smaller->GetID());
    return true;
}

// --- Graphs, tables and meters for a sensor's columns ---

void ZIVABrain::AdaptGraphRangesForColumn(int columnID, double yMin, double yMax, bool sameKind,
                                          const std::wstring* compareUnits)
{
    // Only in a settled document that the user lays out, for a sensor of
    // the kind its columns were made for.
    if (IsAutomaticSetup() || !sameKind || !IsSetupSettled())
        return;
    // Under automatic setup this is not reached; there LayOutSensorDisplays sets the ranges as it
    // places the columns.
    for (GUIGraphCartesian* graph : DocumentGraphs("ZIVABrain::AdaptGraphRangesForColumn"))
    {
        if (!graph->IsColumnPlotted(columnID))
            continue;
        if (compareUnits)
        {
            // With compareUnits given, the graph's first plotted column stands for its units, and
            // a graph already in those units keeps its range. Without it, every graph that plots
            // the column is adapted.
            const std::vector<int> plotted = graph->GetPlottedColumnIDsOfType68(false);
            GColumn* first = plotted.empty() ? nullptr : ColumnByID(plotted.front());
            if (!first || first->GetUnits() == *compareUnits)
                continue;
        }
        UpdateGraphRange(*graph, yMin, yMax);
    }
}

// Three outcomes: manual setup changes nothing; a sensor of another kind only fills graphs and
// digital meters that are still empty; a sensor of the same kind gets the full layout, but only
// where the document's automatic setup is on.
void ZIVABrain::LayOutSensorDisplays(ZIVASensor* sensor, const SSensorColumnLists& lists, bool sameKind,
                                     bool newInputColumn, const std::wstring& prettyUnits)
{
    (void)newInputColumn;
    (void)prettyUnits;
    if (IsManualSetup())
        return;
    GDocument* document = Document();
    if (!document)
        return;

    if (!sameKind)
    {
        // Only what shows nothing yet takes the first plotted column.
        if (lists.plotColumns.empty())
            return;
        // The same first column goes to every empty graph and every empty digital meter; the other
        // plot columns are not used in this case.
        const int first = lists.plotColumns.front().columnID;
        for (int id : document->GetObjectIDsOfType(kGraphType))
        {
            auto* graph = dynamic_cast<GUIGraph2D*>(GetObjectPtrFromID(id));
            if (GUtils::Assert(graph != nullptr, __FILE__, "ZIVABrain::LayOutSensorDisplays", __LINE__) &&
                graph->HasNoTraces())
                graph->AddTrace(first, 0);
        }
        for (int id : document->GetObjectIDsOfType(kDigitalMeterType))
        {
            auto* meter = dynamic_cast<GUIMeter*>(GetObjectPtrFromID(id));
            if (GUtils::Assert(meter != nullptr, __FILE__, "ZIVABrain::LayOutSensorDisplays", __LINE__) &&
                meter->HasNoColumn())
                meter->SetColumn(first);
        }
        return;
    }

    // Gathers the pages that need a redraw from all the steps below, including the helpers it is
    // passed to. A page may be entered several times.
    std::vector<int> redrawIDs;
    const bool automatic = document->IsAutomaticSetupEnabled();
    if (automatic && document->GetObjectIDsOfType(kTableType).empty())
        if (GPage* page = document->GetCurrentPage())
        {
            auto* table = dynamic_cast<GUITable*>(GetObjectPtrFromID(page->CreateNewUIObject(kNewTableCommand, nullptr)));
            if (GUtils::Assert(table != nullptr, __FILE__, "ZIVABrain::LayOutSensorDisplays", __LINE__))
            {
                table->SetAutoCreated(true);
                redrawIDs.push_back(page->GetID());
            }
        }

    if (automatic)
    {
        GDataSet* latest = GetLatestDataSetPtr();
        const int baseID = latest ? latest->GetTimeOrEWEColumnID() : 0;
        GColumn* base = ColumnByID(baseID);
        const GCollectionRecord* record = GetCollectionRecord(true);
        ZIVASource* source = sensor ? GetSourceByID(sensor->GetSourceID(), false) : nullptr;
        // A copy, because the Y ranges are widened during placing and the caller's lists are
        // const.
        std::vector<SSensorColumnLists::SPlotEntry> plots = lists.plotColumns;
        std::vector<int> pageIndexes;
        std::vector<int> group;
        for (SSensorColumnLists::SPlotEntry& plot : plots)
        {
            const int k = plot.columnID;
            for (int p = 0; p < document->GetPageCount(); ++p)
            {
                GPage* page = document->GetPagePtr(static_cast<unsigned>(p));
                if (!GUtils::Assert(page != nullptr, __FILE__, "ZIVABrain::LayOutSensorDisplays", __LINE__))
                    continue;
                // The column is taken off each graph that plots it and the page remembered, so
                // that it can be placed again where the user had it, on whichever graph now suits
                // it.
                for (int id : page->GetObjectIDsOfType(kGraphType))
                {
                    auto* graph = dynamic_cast<GUIGraphCartesian*>(GetObjectPtrFromID(id));
                    if (!graph || !graph->IsColumnPlotted(k))
                        continue;
                    graph->RemoveTrace(k);
                    if (graph->IsRightYAxisShown() && graph->IsOnRightYAxis(k))
                        graph->RemoveFromRightYAxis(k);
                    pageIndexes.push_back(p);
                }
            }
            // A column that was plotted nowhere goes to the current page; a negative index becomes
            // 0, the first page.
            if (pageIndexes.empty())
                pageIndexes.push_back(std::max(0, document->GetCurrentPageIndex()));
            GColumn* column = latest ? latest->GetColumn(k) : nullptr;
            if (!GUtils::Assert(column != nullptr, __FILE__, "ZIVABrain::LayOutSensorDisplays", __LINE__))
                continue;

            for (int index : pageIndexes)
            {
                GPage* page = index < document->GetPageCount() ? document->GetPagePtr(static_cast<unsigned>(index))
                                                                : nullptr;
                if (!GUtils::Assert(page != nullptr, __FILE__, "ZIVABrain::LayOutSensorDisplays", __LINE__))
                    continue;
                bool rightAxis = false;
                // Null means that no graph of the page can take the column, and a new one is made.
                // rightAxis starts false for each page and is applied only after the trace has
                // been added.
                GUIGraphCartesian* graph =
                    CheckGraphSuitability(page->GetObjectIDsOfType(kGraphType), base, sensor, column, &rightAxis);
                if (!graph)
                {
                    graph = dynamic_cast<GUIGraphCartesian*>(
                        GetObjectPtrFromID(page->CreateNewUIObject(kNewGraphCommand, nullptr)));
                    if (!GUtils::Assert(graph != nullptr, __FILE__, "ZIVABrain::LayOutSensorDisplays", __LINE__))
                        continue;
                    graph->RemoveAllTraces();
                    graph->SetBaseColumnID(baseID, true);
                    graph->SetAutoCreated(true);
                    // MergeGraphs reads this list to tell which graphs may start a merge.
                    mCreatedGraphIDs.push_back(graph->GetID());
                    // In collect mode 0, more than 50 samples turn the point protectors off;
                    // exactly 50 leaves the graph's default.
                    if (record && record->GetCollectMode() == 0 && record->GetNumSamples() > 50)
                        graph->SetShowPointProtectors(false);
                    redrawIDs.push_back(page->GetID());
                    graph->SetGraphTitle(std::wstring());
                }
                if (plot.stripChart)
                    graph->SetXScaleMode(4);
                if (graph->HasNoTraces())
                    graph->SetBaseColumnID(baseID, true);
                graph->AddTrace(k, 0);
                if (rightAxis)
                    graph->AddTraceOnRightYAxis(k);
                // The trace is already counted here, so more than one means that the graph is
                // shared. Its range must then cover both: a column of 0 to 10 joining a graph of
                // -5 to 5 gives -5 to 10.
                if (graph->GetNumTraces() > 1)
                {
                    plot.yMin = std::min(plot.yMin, graph->GetYMin());
                    plot.yMax = std::max(plot.yMax, graph->GetYMax());
                }
                graph->SetYMax(plot.yMax, true, true);
                graph->SetYMin(graph->GetYLog() ? graph->GetYMax() * 0.001 : plot.yMin, true, true);
                // Called after the general range is set, so the source can adjust it, and before
                // the sensor's own flags below, which therefore have the last word.
                if (source)
                    source->SetUpGraphForSensor(sensor, graph);
                // This overrides the choice made for more than 50 samples: points without lines
                // are shown however many there are.
                if (sensor && sensor->GetSensorMapRecord().pointProtectorsOn)
                {
                    graph->SetConnectLines(false);
                    graph->SetShowPointProtectors(true);
                }
                if (sensor && sensor->GetSensorMapRecord().groupGraphs)
                {
                    // The group lives outside the loops, so it grows with each graph the sensor's
                    // columns are placed on, and each call links the newcomer with those before
                    // it.
                    group.push_back(graph->GetID());
                    page->LinkGraphsX(group);
                }
                page->MarkAllObjectsStale();
            }
        }

        std::vector<ZIVASensor*> heatPulsers;
        GetSensorPtrVector(heatPulsers, std::wstring(L"HP"), 0);
        if (!heatPulsers.empty() && latest)
        {
            // With an HP sensor present, every graph that plots a column of the latest data set
            // shows point protectors, not only the graphs of this sensor. It comes after the
            // placing loop so that graphs made there are included.
            const std::vector<int> latestIDs = latest->GetColumnIDs(true);
            for (GUIGraphCartesian* graph : DocumentGraphs("ZIVABrain::LayOutSensorDisplays"))
                if (std::any_of(latestIDs.begin(), latestIDs.end(),
                                [&](int id) { return graph->IsColumnPlotted(id); }))
                    graph->SetShowPointProtectors(true);
        }

        // Runs before the delete messages, while empty graphs are still there for it to reuse.
        SetupGraphsForDropCounter(redrawIDs);
        GMessenger::SendMessage(Msg::kDeleteEmptyAutoCreated, &redrawIDs);
        GMessenger::SendMessage(Msg::kDeleteAutoCreatedText, &redrawIDs);
        for (int id : lists.digitalMeterIDs)
            AutoAddMeters(id, kDigitalMeterType, redrawIDs);
        for (int id : lists.gaugeIDs)
            AutoAddMeters(id, kGaugeType, redrawIDs);
        for (int id : lists.thermometerIDs)
            AutoAddMeters(id, kThermometerType, redrawIDs);
        // Follows the meters, so that a thermometer just created or given a column gets its link
        // as well.
        VerifyYLinks();

        // A column whose units differ from those already on its axis leaves
        // that graph again.
        for (const SSensorColumnLists::SPlotEntry& plot : plots)
        {
            GColumn* column = ColumnByID(plot.columnID);
            if (!column)
                continue;
            const std::wstring units = column->GetUnits();
            for (GUIGraphCartesian* graph : DocumentGraphs("ZIVABrain::LayOutSensorDisplays"))
            {
                const int k = plot.columnID;
                if (graph->IsRightYAxisShown())
                {
                    // With a right axis shown, units are compared within each axis only, so a
                    // graph may carry V on the left and °C on the right. Without one, all plotted
                    // columns must agree.
                    if (graph->IsOnLeftYAxis(k) && HasOtherUnits(graph->GetLeftYAxisColumnIDs(), units))
                        graph->RemoveTrace(k);
                    else if (graph->IsOnRightYAxis(k) && HasOtherUnits(graph->GetRightYAxisColumnIDs(), units))
                    {
                        graph->RemoveTrace(k);
                        // The right axis keeps its own list of columns, so removing the trace is
                        // not enough.
                        graph->RemoveFromRightYAxis(k);
                    }
                }
                else if (graph->IsColumnPlotted(k) && HasOtherUnits(graph->GetPlottedColumnIDs(false), units))
                    graph->RemoveTrace(k);
            }
        }
        if (latest)
            ReorderColumnsInTables();
    }

    // Duplicates are removed so that a page which gained a table, graphs and meters is redrawn
    // once. Without automatic setup the list is empty and nothing happens here.
    for (int id : GUtils::RemoveDuplicateIDs(redrawIDs))
        if (auto* page = dynamic_cast<GPage*>(GetObjectPtrFromID(id)))
        {
            page->ForceFullRedraw();
            page->SelectAll(false);
        }
}
