/*
 * Builds random target curves for the graphs of the current page and scores measured data against
 * them. OnGraphMatch picks a base column and the graphs drawn over it, gathers the plotted
 * columns, then fills one data set with a target for each: the base first, then measured columns,
 * then copies of calculated ones. Point spacing and count come from the collection record, value
 * bounds from the graphs' axes, and section shapes and number from the document.
 * GenerateGraphMatchColumn draws each curve section by section over the lengths from
 * ComputeSectionLengths. Targets are tied to their models by name and units, which is also how
 * GetGraphMatchRMSEString finds the columns to compare.
 */
#include "GGraphMatch.h"

#include "GApplicationBrain.h"
#include "GCalcColumnSource.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GMathEngine.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUIGraph2D.h"
#include "GUtils.h"
#include "SColumnRowRange.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr int kCartesianGraphType = 70;
constexpr int kPhotogateTypeCode = 7;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double Setting(const wchar_t* key, double defaultValue)
{
    return GTextUtils::GetNumberByKey(key, defaultValue);
}

// A number of points from a floating count: truncated, and never beyond
// limit, which also catches values no integer can hold.
std::int32_t TruncatedPoints(double value, std::int32_t limit)
{
    // The comparisons are negated so that NaN, for which each comparison is false, ends here and
    // gives the limit instead of reaching the cast.
    if (!(value < static_cast<double>(limit)))
        return limit;
    if (!(value > 0.0))
        return 0;
    return static_cast<std::int32_t>(value);
}

// A draw of the process-wide generator as a fraction from 0 to 1.
double RandomFraction()
{
    return GMathEngine::Rand() / 32767.0;
}

// For ids expected to name a live graph: a miss is asserted. Callers still test for null before
// use. Where graphs may legitimately have gone, the code casts directly instead.
GUIGraph2D* Graph2D(int id, const char* function)
{
    auto* graph = dynamic_cast<GUIGraph2D*>(GStdObject::GetObjectPtrFromID(id));
    GUtils::Assert(graph != nullptr, __FILE__, function, __LINE__);
    return graph;
}

GColumn* ColumnOf(int id)
{
    return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

bool Contains(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

GDataWorld* World()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDataWorld() : nullptr;
}

// A column without a parent data set counts as not being in the latest one.
bool IsInLatestDataSet(int columnID)
{
    GDataWorld* world = World();
    GDataSet* set = world ? world->GetParentDataSet(columnID) : nullptr;
    return set && set->GetLatest();
}

// The children of the parent that are of the class, in order.
template <typename T> std::vector<T*> ChildrenOf(const GStdObject& parent)
{
    std::vector<T*> children;
    for (int i = 0; i < parent.GetChildCount(); ++i)
        if (auto* child = dynamic_cast<T*>(parent.GetChildPtrFromIndex(i)))
            children.push_back(child);
    return children;
}

// The section shapes the document allows, in the order constant, linear,
// quadratic. A document with all three switched off is read as constant
// only, rather than leaving the generator without a shape to draw.
std::vector<int> EnabledShapes()
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    std::vector<int> shapes;
    if (!document || document->GetGraphMatchUseConstant())
        shapes.push_back(0);
    if (document && document->GetGraphMatchUseLinear())
        shapes.push_back(1);
    if (document && document->GetGraphMatchUseQuadratic())
        shapes.push_back(2);
    if (shapes.empty())
        shapes.push_back(0);
    return shapes;
}

// A result of 0 or less makes ComputeSectionLengths draw section lengths at random instead of
// dividing the points among a set number.
int SectionSetting()
{
    GApplicationBrain* brain = GetAppBrain();
    GDocument* document = brain ? brain->GetDocument() : nullptr;
    return document ? document->GetGraphMatchNumSections() : 3;
}

bool IsPhotogateColumn(const GColumn& column)
{
    ZIVABrain* controller = GetDUDBrain(false);
    const ZIVASensor* sensor = controller ? controller->GetSensorOwningColumn(column.GetID()) : nullptr;
    return sensor && sensor->GetSensorMapRecord().typeCode == kPhotogateTypeCode;
}

// The last data set of the data world marked for graph match.
GDataSet* FindGraphMatchDataSet(const GDataWorld& world)
{
    GDataSet* found = nullptr;
    for (GDataSet* set : ChildrenOf<GDataSet>(world))
        if (set->GetGraphMatch())
            found = set;
    return found;
}

// A new column of the graph-match data set named after the column it stands
// for, empty.
GColumn* NewNamedColumn(GDataSet& set, GColumn& model)
{
    GColumn* column = set.AddNewDefaultColumn();
    if (!GUtils::Assert(column != nullptr, __FILE__, "GGraphMatch::OnGraphMatch", __LINE__))
        return nullptr;
    column->SetName(model.GetName(), true);
    column->SetShortName(model.GetShortName());
    column->SetUnits(model.GetUnits());
    // The -1 converts to the largest unsigned 32-bit value, so the rows a default column starts
    // with go, however many there are.
    column->DeleteRows(0, static_cast<std::uint32_t>(-1));
    return column;
}

// How many target points: the collection's samples, no more than fit in
// the X range.
std::int32_t ClampCountToRange(std::int32_t count, double step, double xMin, double xMax)
{
    // Adding one step counts both ends of the range: 0 to 10 at a step of 0.5 gives 10.5 / 0.5 =
    // 21 points, so a count of 200 becomes 21. A range that is not a number leaves the count as it
    // is.
    return std::min(count, TruncatedPoints((std::fabs(xMax - xMin) + step) / step, count));
}
} // namespace

// The checks and the question to the user come first, then the undo record, then the changes. An
// early return before the undo record therefore leaves the document as it was.
void GGraphMatch::OnGraphMatch()
{
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!page)
        return;
    std::vector<int> graphs = page->GetSelectedGraphIDs(true);
    GColumn* base = FindGraphMatchBaseColumn(graphs);
    if (!base)
    {
        // The selection holds no usable base, so the page's whole list replaces it, and the later
        // searches run over that list too.
        graphs = page->GetGraphIDs();
        base = FindGraphMatchBaseColumn(graphs);
    }
    if (!base)
        return;
    double xMin = 0.0, xMax = 0.0;
    // The base came from a trace, so some graph normally has it; a graph
    // whose traces use a base other than its own would leave none, and that
    // is no reason to end the program.
    std::vector<int> usable = FilterGraphsWithBaseColumn(graphs, base, &xMin, &xMax);
    if (usable.empty())
        return;

    ZIVABrain* controller = GetDUDBrain(false);
    GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    if (!record)
        return;
    const double step = GTimeUtils::ConvertSecondsToUnits(record->GetDeltaT(), record->GetTimeUnit());
    const bool sampleAtZero = record->GetSampleAtZero();
    // An interval of 0 or one that is no number (a damaged document) gives
    // no point spacing: nothing to generate.
    if (!(step > 0.0) || !std::isfinite(step))
        return;
    // The sum is made in floating point so that adding 1 to a very large sample count cannot
    // overflow; TruncatedPoints then limits it. 200 samples stay 200 with a sample at zero and
    // become 201 without.
    const double samples = static_cast<double>(record->GetNumSamples()) + (sampleAtZero ? 0.0 : 1.0);
    // Kept apart from count because the X range may change once the old targets are deleted, and
    // the clamp must then start again from the full number.
    const std::int32_t unclamped = TruncatedPoints(samples, std::numeric_limits<std::int32_t>::max());
    std::int32_t count = ClampCountToRange(unclamped, step, xMin, xMax);

    if (count >= Setting(L"ZUZI_GRAPH_MATCH_POINTS_FOR_LONG_CALCULATION", 5000) &&
        !GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_GRAPH_MATCH_LONG_CALCULATION_WARNING")))
        return;

    // Must precede the first change below, the deletion of the old targets, for undo to cover it.
    brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_GENERATE_GRAPH_MATCH"), true, false);
    GDataWorld* world = brain->GetDataWorld();
    if (!GUtils::Assert(world != nullptr, __FILE__, "GGraphMatch::OnGraphMatch", __LINE__))
        return;
    GDataSet* dataSet = FindGraphMatchDataSet(*world);
    if (dataSet)
    {
        // The data set itself is reused, so repeated runs replace the targets instead of piling up
        // data sets.
        dataSet->DeleteAllChildren();
        // Graphs made for the old columns and left empty go away.
        std::vector<int> pages;
        // The receivers fill the list with page ids. A page may be listed more than once, hence
        // the removal of duplicates before redrawing.
        brain->Message(Msg::kDeleteEmptyAutoCreated, &pages);
        for (int id : GUtils::RemoveDuplicateIDs(pages))
            if (auto* listed = dynamic_cast<GPage*>(GStdObject::GetObjectPtrFromID(id)))
                listed->ForceFullRedraw();
        // Graphs may have gone with the old columns.
        graphs.erase(std::remove_if(graphs.begin(), graphs.end(),
                                    [](int id)
                                    { return dynamic_cast<GUIGraph2D*>(GStdObject::GetObjectPtrFromID(id)) == nullptr; }),
                     graphs.end());
        // When no graph passes any more, the filter writes nothing and xMin and xMax keep the
        // range read before the deletion.
        usable = FilterGraphsWithBaseColumn(graphs, base, &xMin, &xMax);
        count = ClampCountToRange(unclamped, step, xMin, xMax);
    }

    // Collected before new targets are plotted, so that the list holds the columns to imitate and
    // not the targets themselves.
    std::vector<int> traces = FindTraceIDsFromGraphs(usable);
    std::vector<int> columnsAndBase = traces;
    columnsAndBase.push_back(base->GetID());
    // Adds graphs that plot these columns against each other, such as one trace column over
    // another, which the base column filter passes over. The base is in the list so that its
    // pairings count as well.
    FindUsableGraphMatchGraphsFromColumns(columnsAndBase, graphs, &usable);

    if (!dataSet)
    {
        dataSet = world->CreateDataSet(GTextUtils::GetStringByKey(L"ZUZI_GRAPH_MATCH_DATASET"));
        if (!GUtils::Assert(dataSet != nullptr, __FILE__, "GGraphMatch::OnGraphMatch", __LINE__))
            return;
    }
    dataSet->SetGraphMatch(true);

    std::vector<int> created;
    // These bounds apply to a column for which no graph on the page supplies an axis range.
    const double defaultMin = Setting(L"ZUZI_GRAPH_MATCH_DEFAULT_AXIS_MIN", 0.5);
    const double defaultMax = Setting(L"ZUZI_GRAPH_MATCH_DEFAULT_AXIS_MAX", 2.5);
    const int tracePrecision = static_cast<int>(Setting(L"ZUZI_GRAPH_MATCH_TRACE_PRECISION", 3));

    GColumn* targetBase = NewNamedColumn(*dataSet, *base);
    if (!targetBase)
        return;
    created.push_back(targetBase->GetID());
    double lower = defaultMin, upper = defaultMax;
    // The bounds found here go unused, since the base is generated over the X range. The call
    // matters for its other effect: it adds the new target to usable graphs that plot the base
    // column as a trace.
    FindTraceMinAndMaxValuesAndAppend(&lower, &upper, base, targetBase, usable);
    GenerateGraphMatchColumn(base, targetBase, xMax, xMin, step, count, sampleAtZero);
    targetBase->SetPrecision(static_cast<int>(Setting(L"ZUZI_GRAPH_MATCH_BASE_PRECISION", 2)));

    for (int id : traces)
    {
        GColumn* measured = ColumnOf(id);
        if (!GUtils::Assert(measured != nullptr, __FILE__, "GGraphMatch::OnGraphMatch", __LINE__))
            continue;
        // Calculated columns wait for the second loop. Their copies take their values from an
        // equation, not from random draws, and are made once the measured targets exist.
        if (measured->IsComputedColumn())
            continue;
        GColumn* target = NewNamedColumn(*dataSet, *measured);
        if (!target)
            continue;
        created.push_back(target->GetID());
        lower = defaultMin;
        upper = defaultMax;
        FindTraceMinAndMaxValuesAndAppend(&lower, &upper, measured, target, usable);
        // A reversed axis has its upper end below its lower. Without the swap the range would be
        // negative, and so would the minimum difference, and any section end would be accepted
        // however close to the start.
        if (upper < lower)
            std::swap(lower, upper);
        GenerateGraphMatchColumn(measured, target, upper, lower, step, count, sampleAtZero);
        target->SetPrecision(tracePrecision);
        SColumnRowRange range;
        range.columnID = target->GetID();
        range.lastRow = static_cast<std::int32_t>(target->GetNumCells()) - 1;
        target->Broadcast(Msg::kColumnRowsChanged, &range);
    }

    for (int id : traces)
    {
        GColumn* calculated = ColumnOf(id);
        if (!GUtils::Assert(calculated != nullptr, __FILE__, "GGraphMatch::OnGraphMatch", __LINE__))
            continue;
        auto* source = dynamic_cast<GCalcColumnSource*>(calculated->GetDataSourcePtr());
        if (!calculated->IsComputedColumn() || !source)
            continue;
        GColumn* copy = dataSet->AddNewNamedColumn(calculated->GetName(), calculated->GetShortName(),
                                                   calculated->GetUnits(), source->GetEquation());
        if (!copy)
            continue;
        created.push_back(copy->GetID());
        // A column plotted on both Y axes gets a trace on both, because the two tests are
        // independent.
        for (int graphID : usable)
        {
            GUIGraph2D* graph = Graph2D(graphID, "GGraphMatch::OnGraphMatch");
            if (!graph)
                continue;
            if (graph->IsOnLeftYAxis(id))
                graph->AddTrace(copy->GetID(), 0);
            if (graph->IsOnRightYAxis(id))
                graph->AddTraceOnRightYAxis(copy->GetID());
        }
        copy->SetPrecision(tracePrecision);
    }

    // Sent once, after the whole set is built, with ids in the order of creation: base, measured
    // targets, calculated copies.
    brain->Message(Msg::kNewDataObjects, &created);
    brain->Message(Msg::kDropStaleLinks, nullptr);
    page->MarkAllObjectsStale();
}

// Returns the first time column serving as a base in the latest data set. Without one, the last
// other candidate met is taken: bases A, B and no time column give B. Null when nothing qualifies.
GColumn* GGraphMatch::FindGraphMatchBaseColumn(const std::vector<int>& graphIDs)
{
    GColumn* candidate = nullptr;
    for (int id : graphIDs)
    {
        GUIGraph2D* graph = Graph2D(id, "GGraphMatch::FindGraphMatchBaseColumn");
        if (!graph || graph->GetType() != kCartesianGraphType)
            continue;
        for (int baseID : graph->GetBaseColumnIDs())
        {
            GColumn* column = ColumnOf(baseID);
            if (!column || !IsInLatestDataSet(baseID))
                continue;
            candidate = column;
            if (column->IsTimeColumn())
                return column;
        }
    }
    return candidate;
}

// Graphs are matched by the base's name and units, not its id, so a graph over a like-named column
// of another data set passes too. With several matches the outputs hold the range of the last;
// with none they are not written.
std::vector<int> GGraphMatch::FilterGraphsWithBaseColumn(const std::vector<int>& graphIDs, GColumn* baseColumn,
                                                         double* xMin, double* xMax)
{
    std::vector<int> usable;
    if (!baseColumn)
        return usable;
    const std::wstring label = baseColumn->GetNameWithUnits();
    for (int id : graphIDs)
    {
        GUIGraph2D* graph = Graph2D(id, "GGraphMatch::FilterGraphsWithBaseColumn");
        if (!graph || graph->GetType() != kCartesianGraphType || graph->GetBaseColumnNameWithUnits() != label)
            continue;
        usable.push_back(id);
        if (xMin)
            *xMin = graph->GetXMin();
        if (xMax)
            *xMax = graph->GetXMax();
    }
    return usable;
}

// Returns ids without duplicates, in the order met. The inputs of a plotted calculated column are
// included even when they are not plotted themselves, so that they get targets as well.
std::vector<int> GGraphMatch::FindTraceIDsFromGraphs(const std::vector<int>& graphIDs)
{
    std::vector<int> found;
    for (int id : graphIDs)
    {
        GUIGraph2D* graph = Graph2D(id, "GGraphMatch::FindTraceIDsFromGraphs");
        if (!graph)
            continue;
        std::vector<int> plotted = graph->GetPlottedColumnIDsOfType68(false);
        for (int columnID : plotted)
        {
            GColumn* column = ColumnOf(columnID);
            if (!column || !IsInLatestDataSet(columnID))
                continue;
            if (!Contains(found, columnID))
                found.push_back(columnID);
            auto* source = dynamic_cast<GCalcColumnSource*>(column->GetDataSourcePtr());
            if (!source)
                continue;
            std::vector<int> inputs;
            source->GetInputIDs(inputs);
            // Inputs serving as this graph's base are left out because the base gets its target
            // separately. Only direct inputs are taken; those of an input that is itself
            // calculated are not followed.
            for (int input : inputs)
                if (!graph->UsesAsBaseColumn(input) && !Contains(found, input))
                    found.push_back(input);
        }
    }
    return found;
}

// Tries each ordered pair of different columns as base and trace and appends graphs not yet
// listed; entries already in the list stay. With time T, position P and velocity V, a graph of V
// over P is added through the pair (P, V).
void GGraphMatch::FindUsableGraphMatchGraphsFromColumns(const std::vector<int>& columnIDs,
                                                        const std::vector<int>& graphIDs, std::vector<int>* usable)
{
    if (!GUtils::Assert(usable != nullptr, __FILE__, "GGraphMatch::FindUsableGraphMatchGraphsFromColumns", __LINE__))
        return;
    for (std::size_t a = 0; a < columnIDs.size(); ++a)
        for (std::size_t b = 0; b < columnIDs.size(); ++b)
        {
            if (a == b)
                continue;
            for (int id : graphIDs)
            {
                auto* graph = dynamic_cast<GUIGraph2D*>(GStdObject::GetObjectPtrFromID(id));
                if (graph && graph->UsesAsBaseColumn(columnIDs[a]) && graph->IsColumnPlotted(columnIDs[b]) &&
                    !Contains(*usable, id))
                    usable->push_back(id);
            }
        }
}

// Two passes over the page. The first matches by name and units and gives a range even when only a
// like-named column is shown. The second matches the exact column, overrides that range and adds
// the target's trace. In both, a later graph replaces the values of an earlier one; without a
// match the caller's defaults stay.
void GGraphMatch::FindTraceMinAndMaxValuesAndAppend(double* lower, double* upper, GColumn* source, GColumn* target,
                                                    const std::vector<int>& usableGraphIDs)
{
    const char* const kFunction = "GGraphMatch::FindTraceMinAndMaxValuesAndAppend";
    if (!GUtils::Assert(lower != nullptr && upper != nullptr, __FILE__, kFunction, __LINE__) || !source ||
        !target)
        return;
    GApplicationBrain* brain = GetAppBrain();
    GPage* page = brain ? brain->GetCurrentPage() : nullptr;
    if (!page)
        return;
    const std::wstring label = source->GetNameWithUnits();
    const std::vector<int> graphIDs = page->GetGraphIDs();

    for (int id : graphIDs)
    {
        GUIGraph2D* graph = Graph2D(id, kFunction);
        if (!graph)
            continue;
        std::vector<int> plotted = graph->GetPlottedColumnIDsOfType68(false);
        for (int columnID : plotted)
        {
            // A trace may still name a column just deleted (the old targets).
            GColumn* column = ColumnOf(columnID);
            if (!column || column->GetNameWithUnits() != label)
                continue;
            if (graph->IsOnRightYAxis(columnID))
            {
                *lower = graph->GetRightYMin();
                *upper = graph->GetRightYMax();
            }
            else if (graph->IsOnLeftYAxis(columnID))
            {
                *lower = graph->GetYMin();
                *upper = graph->GetYMax();
            }
        }
        // A column that is a graph's base takes its bounds from the X axis, even if a trace of the
        // same label has just set them from a Y axis.
        if (GColumn* base = ColumnOf(graph->GetBaseColumnID()); base && base->GetNameWithUnits() == label)
        {
            *lower = graph->GetXMin();
            *upper = graph->GetXMax();
        }
    }

    for (int id : graphIDs)
    {
        GUIGraph2D* graph = Graph2D(id, kFunction);
        if (!graph || !graph->IsColumnPlotted(source->GetID()))
            continue;
        const bool onRight = graph->IsOnRightYAxis(source->GetID());
        // The trace goes only to usable graphs, on the side where the source is drawn, but the
        // axis range is read from graphs outside that list as well.
        if (Contains(usableGraphIDs, id))
        {
            if (onRight)
                graph->AddTraceOnRightYAxis(target->GetID());
            else
                graph->AddTrace(target->GetID(), 0);
        }
        *lower = onRight ? graph->GetRightYMin() : graph->GetYMin();
        *upper = onRight ? graph->GetRightYMax() : graph->GetYMax();
    }
}

// Splits count points into section lengths, none of them zero. With a set number of sections the
// lengths add up to count; with random lengths the last may overshoot, and the generator stops at
// count by itself.
std::vector<std::int32_t> GGraphMatch::ComputeSectionLengths(std::int32_t count, double step, int sections)
{
    std::vector<std::int32_t> lengths;
    if (count <= 0)
        return lengths;
    std::int64_t total = 0;
    if (sections <= 0)
    {
        const double minLength = Setting(L"ZUZI_GRAPH_MATCH_MINIMUM_SECTION_LENGTH", 1.0);
        const double maxLength = Setting(L"ZUZI_GRAPH_MATCH_MAXIMUM_SECTION_LENGTH", 3.0);
        while (total < count)
        {
            const double points = (minLength + RandomFraction() * (maxLength - minLength)) / step;
            // At least one point per section, or a length setting of 0 would keep this loop going
            // forever. With lengths of 1 to 3 and a step of 0.5, a section gets 2 to 6 points.
            const std::int32_t length = std::max<std::int32_t>(1, TruncatedPoints(points, count));
            lengths.push_back(length);
            total += length;
        }
        return lengths;
    }

    // More sections than points cannot be drawn; a document asking for
    // millions would otherwise keep the loop below going for as long.
    sections = std::min(sections, count);
    const double variation = Setting(L"ZUZI_GRAPH_MATCH_SECTION_VARIATION", 0.2);
    const double share = static_cast<double>(count) / sections;
    double carry = 0.0;
    std::size_t made = 0;
    // Each section's jitter is taken back by the next, so the n-th length
    // is whole in exact arithmetic; it is taken as the points still missing
    // instead of a truncated floating sum, which would lose a point.
    while (total < count)
    {
        // The last section takes the remainder without jitter, which makes the sum exact and ends
        // the loop.
        const bool last = made + 1 == static_cast<std::size_t>(sections);
        const double jitter = last ? 0.0 : (RandomFraction() * variation - variation / 2.0) * share;
        const double a = share + jitter + carry;
        const std::int32_t length = last ? static_cast<std::int32_t>(count - total)
                                         : TruncatedPoints(a, static_cast<std::int32_t>(count - total));
        // Sections that come out empty are counted too, though not stored. Otherwise the last one
        // would not be recognised when it is due.
        ++made;
        if (length > 0)
            lengths.push_back(length);
        total += length;
        // With 100 points in 3 sections the share is 33.33. A jitter of 2 gives a = 35.33, length
        // 35 and carry -1.67; a jitter of -1 then gives a = 30.67, length 30 and carry 1.67. The
        // last section takes the remaining 35.
        carry = a - (std::trunc(a) + jitter);
    }
    return lengths;
}

// Fills the target with evenly spaced times for a time column, with markers and empty rows for a
// photogate column, and otherwise with a random curve between bottom and top. The curve's value w
// and its slope run on from section to section.
void GGraphMatch::GenerateGraphMatchColumn(GColumn* source, GColumn* target, double top, double bottom, double step,
                                           std::int32_t count, bool sampleAtZero)
{
    if (!source || !target || count <= 0)
        return;
    const bool photogate = IsPhotogateColumn(*source);
    const std::vector<int> shapes = EnabledShapes();
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(count));

    if (source->IsTimeColumn())
    {
        // Without a sample at zero the times start one step in: from a bottom of 0 and a step of
        // 0.5 they run 0.5, 1.0, 1.5.
        const int k = sampleAtZero ? 0 : 1;
        for (std::int32_t i = 0; i < count; ++i)
            values.push_back(bottom + step * (i + k));
        target->ReplaceData(values, 0, 0xFFFF);
        return;
    }

    const double range = top - bottom;
    const double margin = Setting(L"ZUZI_GRAPH_MATCH_TOP_AND_BOTTOM_BOUNDS", 0.1);
    const double minimumDifference = Setting(L"ZUZI_GRAPH_MATCH_MINIMUM_TRACE_DIFFERENCE", 0.1) * range;
    // Draws a value inside the band that leaves the margin free at both ends: for 0 to 10 and a
    // margin of 0.1, from 1 to 9.
    auto level = [&]() { return bottom + RandomFraction() * range * (1.0 - 2.0 * margin) + range * margin; };
    // A new end value far enough from w; the draws give up after a while so
    // that a band too narrow for the difference (a range of 0) cannot hang.
    auto chooseEnd = [&](double w, double end)
    {
        for (int tries = 0; std::fabs(w - end) < minimumDifference && tries < 10000; ++tries)
            end = level();
        return end;
    };

    double w = level();
    // Starting end at w makes its distance 0, so the first sloped section has to draw a new end.
    double end = w;
    double slope = 0.0;
    double curvature = 0.0;
    if (!photogate)
        values.push_back(w);
    // The starting value counts as the first point. The lengths add up to at least count, so the
    // last section has a point too many, which the test in the inner loop cuts off.
    std::int32_t produced = 1;
    bool previousConstant = false;

    const std::vector<std::int32_t> lengths = ComputeSectionLengths(count, step, SectionSetting());
    // The index advances only at the end of the body, so that a rejected shape can be drawn again
    // for the same section.
    for (std::size_t index = 0; index < lengths.size() && produced < count;)
    {
        std::int32_t length = lengths[index];
        // The last section takes every point still missing, so the target
        // is full even when the lengths fall short.
        if (index + 1 == lengths.size())
            length = std::max(length, count - produced);
        const double L = length;
        const int shape = shapes[static_cast<std::size_t>(GMathEngine::Rand()) % shapes.size()];
        if (shape == 0)
        {
            // Two constant sections in a row would look like one, so another shape is drawn. If
            // constant is the only shape, the curve jumps to a new level instead, since drawing
            // again would never end.
            if (previousConstant && shapes.size() > 1)
                continue; // draw again
            if (previousConstant)
                w = level();
            previousConstant = true;
            slope = 0.0;
            curvature = 0.0;
        }
        else
        {
            previousConstant = false;
            // After a sloped section w has reached the old end, so a new one is drawn. After a
            // jump between constant levels the old end may already be far enough away and is then
            // kept.
            end = chooseEnd(w, end);
            if (shape == 1)
            {
                slope = (end - w) / L;
                curvature = 0.0;
            }
            else
            {
                // The curvature that takes the curve from w to end in L steps when it starts with
                // slope s, from end = w + s * L + c * L * L / 2. For w = 2, end = 6, L = 4 and s =
                // 0 it is 0.5.
                auto curvatureFor = [&](double s) { return 2.0 * (end - w - L * s) / (L * L); };
                // Starting with the slope the previous section ended on makes the curves join
                // without a corner.
                curvature = curvatureFor(slope);
                // The value where the slope is zero, the curve's turning point. With a curvature
                // of 0 this is infinite or NaN, and so is the position in vertexInside; its test
                // then fails and the section stays a straight line.
                const double vertexValue = w - slope * slope / (2.0 * curvature);
                auto vertexInside = [&]()
                {
                    const double at = -slope / curvature;
                    return at >= 0.0 && at <= L;
                };
                // A turning point below the band matters only if it falls within this section. The
                // start slope is then chosen anew, which gives up the smooth join to keep the
                // curve in the band.
                if (bottom + range * margin > vertexValue && vertexInside())
                {
                    // The bound lies slightly outside the band, at 0.99 where the band starts at
                    // 1. A start value exactly on the band's edge would otherwise give a division
                    // by zero in ComputeBoundedStartSlope.
                    slope = ComputeBoundedStartSlope(w, L, end, bottom + range * (margin - 0.001));
                    curvature = curvatureFor(slope);
                }
                if (bottom + range * (1.0 - margin) < vertexValue && vertexInside())
                {
                    slope = ComputeBoundedStartSlope(w, L, end, bottom + range * (1.001 - margin));
                    curvature = curvatureFor(slope);
                }
            }
        }

        // Moves the slope back half a step so that each addition uses the slope at the middle of
        // its interval, which makes the sum meet the parabola exactly. With w = 2, slope 0 and
        // curvature 0.5 the steps are 0.25, 0.75, 1.25 and 1.75, ending on 6.
        slope -= curvature / 2.0;
        if (photogate)
        {
            // The 1 and 0 mark the start of a section and stand in its first two rows. The two
            // surplus rows are trimmed after the loop: a length of 5 ends up as 1, 0 and three
            // empty rows.
            values.push_back(1.0);
            values.push_back(0.0);
        }
        for (std::int32_t i = 0; i < length && produced < count; ++i)
        {
            slope += curvature;
            w += slope;
            values.push_back(photogate ? kNaN : w);
            ++produced;
        }
        if (photogate)
            values.resize(values.size() - 2);
        // Moves the slope forward by the other half step, to its value at the section's end, from
        // which a following quadratic section starts.
        slope += curvature / 2.0;
        ++index;
    }
    target->ReplaceData(values, 0, 0xFFFF);
}

// Finds the start slope of a parabola from w to endValue over length whose turning point just
// touches bound. w must differ from bound and endValue must lie on the same side of it; otherwise
// the division or the square root fails.
double GGraphMatch::ComputeBoundedStartSlope(double w, double length, double endValue, double bound)
{
    // Setting the turning value equal to bound gives h * s * s + length * s - (endValue - w) = 0
    // for the slope s; the two returns are its roots.
    const double h = length * length / (4.0 * (w - bound));
    const double root = std::sqrt(length * length + 4.0 * h * (endValue - w));
    const double slope = (root - length) / (2.0 * h);
    const double vertexAt = -slope * length * length / (2.0 * (endValue - w - length * slope));
    // One root can put the turning point outside the section, and the other is then taken. For w =
    // 2, length 3, endValue 5 and bound 1, h is 2.25 and root 6; the slope 0.667 turns at -3, so
    // the result is -2, which turns at 1 with the value 1.
    if (vertexAt < 0.0 || vertexAt > length)
        return (-length - root) / (2.0 * h);
    return slope;
}

// Gives the root mean square difference between the target and the measured column of the same
// name and units, set into a text from the string tables. If a column or data set needed for it is
// missing, the text comes back with both placeholders removed.
std::wstring GGraphMatch::GetGraphMatchRMSEString(GColumn* target)
{
    const std::wstring text = GTextUtils::GetStringByKey(L"ZUZI_GRAPH_MATCH_RMSE");
    const std::wstring valueKey = GTextUtils::GetStringByKey(L"ZUZI_GRAPH_MATCH_RMSE_VALUE_SUB");
    const std::wstring unitsKey = GTextUtils::GetStringByKey(L"ZUZI_GRAPH_MATCH_RMSE_UNITS_SUB");
    const std::wstring empty =
        GTextUtils::ReplaceAll(GTextUtils::ReplaceAll(text, valueKey, std::wstring()), unitsKey, std::wstring());
    GDataWorld* world = World();
    if (!GUtils::Assert(world != nullptr, __FILE__, "GGraphMatch::GetGraphMatchRMSEString", __LINE__) || !target)
        return empty;

    const std::wstring label = target->GetNameWithUnits();
    // Columns match by name and units, as NewNamedColumn copied them. If several in the latest
    // data sets match, the last one is used.
    GColumn* measured = nullptr;
    for (GDataSet* set : ChildrenOf<GDataSet>(*world))
        if (set->GetLatest())
            for (GColumn* column : ChildrenOf<GColumn>(*set))
                if (column->GetNameWithUnits() == label)
                    measured = column;
    if (!measured || !measured->HasValidNumber())
        return empty;
    GDataSet* measuredSet = world->GetParentDataSet(measured->GetID());
    GDataSet* targetSet = world->GetParentDataSet(target->GetID());
    if (!measuredSet || !targetSet)
        return empty;
    GColumn* measuredTime = nullptr;
    for (GColumn* column : ChildrenOf<GColumn>(*measuredSet))
        if (column->IsTimeColumn())
        {
            measuredTime = column;
            break;
        }
    if (!measuredTime)
        return empty;
    // The target's time column is looked up by the label of the measured one, so renaming either
    // or changing its units leaves no value to show.
    const std::wstring timeLabel = measuredTime->GetNameWithUnits();
    GColumn* targetTime = nullptr;
    for (GColumn* column : ChildrenOf<GColumn>(*targetSet))
        if (column->GetNameWithUnits() == timeLabel)
        {
            targetTime = column;
            break;
        }
    if (!targetTime)
        return empty;

    const std::vector<GRealPoint> points =
        world->GetValidXYPoints(measuredTime->GetID(), measured->GetID(), nullptr, 0);
    const std::vector<GRealPoint> targets = world->GetValidXYPoints(targetTime->GetID(), target->GetID(), nullptr, 0);
    double sum = 0.0;
    int counted = 0;
    for (const GRealPoint& point : points)
    {
        // The binary search needs the targets in ascending order of x, as the generated times are.
        // It finds the first target at or after the measured time.
        const auto found = std::lower_bound(targets.begin(), targets.end(), point.x,
                                            [](const GRealPoint& p, double x) { return p.x < x; });
        // Measured points outside the target's time span are left out of the mean, here those
        // after its end and below those before its start, instead of being compared with an
        // extrapolated value.
        if (found == targets.end())
            continue;
        double expected = 0.0;
        if (std::fabs(found->x - point.x) < 1.1e-99)
            expected = found->y;
        else if (found == targets.begin())
            continue;
        else
        {
            const GRealPoint& before = *(found - 1);
            // Target and measurement need not share their times. Between the targets (1, 2) and
            // (2, 4), a measurement at 1.25 is compared with 2.5; a measured 3 adds 0.25 to the
            // sum.
            expected = before.y + (found->y - before.y) * (point.x - before.x) / (found->x - before.x);
        }
        sum += (point.y - expected) * (point.y - expected);
        ++counted;
    }
    // Without a single overlapping point the result is NaN, which avoids dividing by zero and is
    // passed on to the number formatting.
    const double rmse = counted > 0 ? std::sqrt(sum / counted) : kNaN;
    const std::wstring value = GTextUtils::ConvertNumberToString(
        rmse, static_cast<int>(Setting(L"ZUZI_GRAPH_MATCH_RMSE_PRECISION", 3)), 1, true);
    return GTextUtils::ReplaceAll(GTextUtils::ReplaceAll(text, valueKey, value), unitsKey, measured->GetUnits());
}
