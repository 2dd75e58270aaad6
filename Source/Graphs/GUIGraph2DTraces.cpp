// Which objects the two-dimensional graph plots and on which Y axis, and how
// it stays consistent when columns are deleted, when a base-column name
// occurs in several runs or when data is dropped onto it.
#include "GUIGraph2D.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTimeUtils.h"
#include "GUIHelperData.h"
#include "GUITextAnnotation.h"
#include "GUtils.h"
#include "SDependencyIDList.h"
#include "ZIVABrain.h"

#include <algorithm>

namespace
{
constexpr int kDataSetType = 65;
constexpr int kFunctionModelType = 67;
constexpr int kColumnType = 68;
constexpr int kTextAnnotationType = 81;

// Keeps the order of first appearance: adding 3, 5 and 3 again leaves 3, 5. The search is linear,
// which suits the short lists built here.
void AppendOnce(std::vector<int>& ids, int id)
{
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

// Null while there is no application brain, so each caller tests the result before using it.
GDataWorld* World()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDataWorld() : nullptr;
}
} // namespace

// --- Queries ---

std::vector<int> GUIGraph2D::GetPlottedColumnIDs(bool onlyShown) const
{
    // One object can be plotted against several base columns and so stand in several pairs; it is
    // reported once. IDs that no longer resolve to an object are left out even when onlyShown is
    // false.
    std::vector<int> ids;
    for (const STracePair& pair : TracePairs())
    {
        const GStdObject* object = GetObjectPtrFromID(pair.traceID);
        if (object && (!onlyShown || object->IsVisible()))
            AppendOnce(ids, pair.traceID);
    }
    return ids;
}

std::vector<int> GUIGraph2D::GetPlottedColumnIDsOfType68(bool onlyShown) const
{
    std::vector<int> ids;
    // The lookup needs no null test, because GetPlottedColumnIDs returns only IDs that have just
    // resolved to an object.
    for (int id : GetPlottedColumnIDs(onlyShown))
        if (GetObjectPtrFromID(id)->GetType() == kColumnType)
            ids.push_back(id);
    return ids;
}

std::vector<int> GUIGraph2D::GetLeftYAxisColumnIDs() const
{
    // Hidden traces count as well, and so do objects of other types such as function models. The
    // two methods below keep to type 68.
    std::vector<int> ids = GetPlottedColumnIDs(false);
    std::erase_if(ids, [this](int id) { return IsOnRightYAxis(id); });
    return ids;
}

std::vector<int> GUIGraph2D::GetLeftAxisColumnIDsOfType68(bool onlyShown) const
{
    std::vector<int> ids = GetPlottedColumnIDsOfType68(onlyShown);
    std::erase_if(ids, [this](int id) { return IsOnRightYAxis(id); });
    return ids;
}

std::vector<int> GUIGraph2D::GetRightAxisColumnIDsOfType68(bool onlyShown) const
{
    std::vector<int> ids = GetPlottedColumnIDsOfType68(onlyShown);
    std::erase_if(ids, [this](int id) { return !IsOnRightYAxis(id); });
    return ids;
}

std::vector<int> GUIGraph2D::GetDistinctFunctionModelIDs() const
{
    std::vector<int> ids;
    for (int id : GetPlottedColumnIDs(false))
        if (GetObjectPtrFromID(id)->GetType() == kFunctionModelType)
            ids.push_back(id);
    return ids;
}

int GUIGraph2D::GetFunctionModelTraceCount() const
{
    // Counts pairs, not objects: a model paired with two base columns counts as two here but
    // appears once in GetDistinctFunctionModelIDs.
    const std::vector<STracePair> pairs = TracePairs();
    return static_cast<int>(std::count_if(pairs.begin(), pairs.end(),
                                          [](const STracePair& pair)
                                          {
                                              const GStdObject* y = GetObjectPtrFromID(pair.traceID);
                                              return y && y->GetType() == kFunctionModelType;
                                          }));
}

std::vector<int> GUIGraph2D::GetFunctionModelTraceIDs() const
{
    // One entry per pair, so an ID may repeat and the length agrees with
    // GetFunctionModelTraceCount.
    std::vector<int> ids;
    for (const STracePair& pair : TracePairs())
        if (const GStdObject* y = GetObjectPtrFromID(pair.traceID); y && y->GetType() == kFunctionModelType)
            ids.push_back(pair.traceID);
    return ids;
}

bool GUIGraph2D::IsColumnPlotted(int id) const
{
    const std::vector<STracePair> pairs = TracePairs();
    return std::any_of(pairs.begin(), pairs.end(), [id](const STracePair& pair) { return pair.traceID == id; });
}

int GUIGraph2D::GetBaseColumnOfTrace(int id) const
{
    // The first pair holding the trace decides when it is plotted against several base columns. 0
    // means that the trace is not plotted or that its pair has no base.
    for (const STracePair& pair : TracePairs())
        if (pair.traceID == id)
            return pair.baseColumnID;
    return 0;
}

int GUIGraph2D::GetOtherBaseColumn(int id) const
{
    // Takes the first pair whose base differs from id. DependentObjectDeleted uses this to find a
    // successor for a base column that goes away.
    for (const STracePair& pair : TracePairs())
        if (pair.baseColumnID != id)
            return pair.baseColumnID;
    return 0;
}

std::wstring GUIGraph2D::GetBaseColumnNameWithUnits() const
{
    // A base ID of 0, or one naming something other than a column, gives an empty name.
    // ValidateLinks compares pairs by this text.
    auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(GetBaseColumnID()));
    return column ? column->GetNameWithUnits() : std::wstring();
}

std::vector<int> GUIGraph2D::GetBaseColumnIDs() const
{
    std::vector<int> ids;
    for (const STracePair& pair : TracePairs())
        if (pair.baseColumnID != 0)
            AppendOnce(ids, pair.baseColumnID);
    return ids;
}

// Returns whole points, so the caller also gets the Y value at each end of the X range. Either
// pointer may be null, and neither target is written when the result is false.
bool GUIGraph2D::GetTraceXExtent(int baseColumnID, int traceID, GRealPoint* lowest, GRealPoint* highest) const
{
    GDataWorld* world = World();
    if (!world)
        return false;
    const std::vector<GRealPoint> points = world->GetValidXYPoints(baseColumnID, traceID, nullptr, GetID());
    if (points.empty())
        return false;
    std::size_t low = 0;
    std::size_t high = 0;
    // The comparisons are strict, so the earliest of several equal X values wins: for X values 2,
    // 1, 1, 5 low ends at index 1 and high at index 3.
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        if (points[i].x < points[low].x)
            low = i;
        if (points[i].x > points[high].x)
            high = i;
    }
    if (lowest)
        *lowest = points[low];
    if (highest)
        *highest = points[high];
    return true;
}

std::vector<int> GUIGraph2D::GetDataSetIDsOfColumns(const std::vector<int>& ids) const
{
    std::vector<int> sets;
    for (int id : ids)
    {
        const auto* column = dynamic_cast<const GColumn*>(GetObjectPtrFromID(id));
        // A column's data set is its parent. Function models and columns with another kind of
        // parent contribute nothing.
        const auto* set = column ? dynamic_cast<const GDataSet*>(column->GetParent()) : nullptr;
        if (set)
            AppendOnce(sets, set->GetID());
    }
    return sets;
}

bool GUIGraph2D::IsXLinkedTo(int id) const
{
    const std::vector<int>& links = GetXLinkIDs();
    return std::find(links.begin(), links.end(), id) != links.end();
}

// --- Changes ---

void GUIGraph2D::AddTraces(const std::vector<int>& ids)
{
    // An ID of 0 stands for no object and is skipped.
    for (int id : ids)
        if (id != 0)
            AddTrace(id, 0);
}

void GUIGraph2D::ReplaceTraces(const std::vector<int>& ids)
{
    // Clearing first also turns off a right axis that is shown and empties its column list.
    RemoveAllTraces();
    AddTraces(ids);
}

void GUIGraph2D::RemoveTrace(int id)
{
    // The filtering works on a copy, and SetTraces then installs the result. Every pair of this
    // trace goes, whatever its base column.
    std::vector<STracePair> pairs = mTracePairs;
    std::erase_if(pairs, [id](const STracePair& pair) { return pair.traceID == id; });
    SetTraces(pairs, true);
}

void GUIGraph2D::RemoveTraces(const std::vector<int>& ids)
{
    std::vector<STracePair> pairs = mTracePairs;
    std::erase_if(pairs, [&ids](const STracePair& pair)
                  { return std::find(ids.begin(), ids.end(), pair.traceID) != ids.end(); });
    SetTraces(pairs, true);
}

void GUIGraph2D::RemoveAllTraces()
{
    mTracePairs.clear();
    if (mRightYAxisShown)
    {
        // The list is emptied before the axis is switched off, because SetRightYAxis changes only
        // the flag and the annotations and would leave the IDs behind.
        mRightAxisColumnIDs.clear();
        SetRightYAxis(false);
    }
}

// Switching on merely sets the flag. Switching off also tells the text annotations; the column
// list is the caller's business, and the callers here have emptied it by then.
void GUIGraph2D::SetRightYAxis(bool shown)
{
    mRightYAxisShown = shown;
    if (shown)
        return;
    // Arrows anchored to the right axis have nothing left to point at.
    std::vector<GUIObject*> annotations;
    GetSubordinateObjects(annotations, kTextAnnotationType);
    for (GUIObject* object : annotations)
    {
        auto* annotation = dynamic_cast<GUITextAnnotation*>(object);
        if (GUtils::Assert(annotation != nullptr, __FILE__, "GUIGraph2D::SetRightYAxis", __LINE__))
            annotation->RightYAxisRemoved();
    }
}

void GUIGraph2D::AddTraceOnRightYAxis(int columnID)
{
    // The axis is shown before the column is added and entered in the right-axis list, so the list
    // never gains an entry through this method while the axis is hidden.
    SetRightYAxis(true);
    AddTrace(columnID, 0);
    mRightAxisColumnIDs.push_back(columnID);
}

void GUIGraph2D::SetRightYAxisColumnIDs(const std::vector<int>& ids)
{
    // The argument must not be mRightAxisColumnIDs itself: this line would empty it before the
    // loop reads it. That is why the removal methods below pass a copy. An empty list leaves the
    // axis flag unchanged, so those methods switch the axis off themselves.
    mRightAxisColumnIDs.clear();
    for (int id : ids)
        if (id != 0)
            AddTraceOnRightYAxis(id);
}

void GUIGraph2D::RemoveFromRightYAxis(int id)
{
    // Only the axis assignment goes; the trace pair itself is not removed here. With 4 and 7 on
    // the right, removing 4 rebuilds the list with 7 alone, and removing 7 afterwards empties it
    // and hides the axis.
    std::vector<int> remaining = mRightAxisColumnIDs;
    std::erase(remaining, id);
    SetRightYAxisColumnIDs(remaining);
    if (mRightAxisColumnIDs.empty())
        SetRightYAxis(false);
    InvalidateAndRedraw();
}

void GUIGraph2D::RemoveColumnsFromRightYAxis(const std::vector<int>& ids)
{
    // The same steps for several columns at once, with a single rebuild and a single redraw.
    std::vector<int> remaining = mRightAxisColumnIDs;
    std::erase_if(remaining, [&ids](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
    SetRightYAxisColumnIDs(remaining);
    if (mRightAxisColumnIDs.empty())
        SetRightYAxis(false);
    InvalidateAndRedraw();
}

// A data set takes over the whole graph and ends the walk, whereas single columns are added to
// what is there. The first column becomes the base if the graph has none. With no base and
// stopAfterFirst set, dropping columns 11, 12 and 13 makes 11 the base, plots 12 and ignores 13.
void GUIGraph2D::AddDataObjects(const std::vector<int>& ids, bool stopAfterFirst)
{
    bool plotted = false;
    for (int id : ids)
    {
        GStdObject* object = GetObjectPtrFromID(id);
        if (!object)
            continue;
        if (object->GetType() == kDataSetType)
        {
            RemoveAllTraces();
            // The set's first child of type 68 becomes the base and the other children become
            // traces. If there is no such child the old base stays.
            const std::vector<int> columns = object->GetChildIDVectorOfType(kColumnType);
            if (!columns.empty())
                SetBaseColumnID(columns.front(), true);
            for (int child : object->GetChildIDVector())
                if (child != mBaseColumnID)
                    AddTrace(child, 0);
            break;
        }
        if (dynamic_cast<GColumn*>(object))
        {
            if (mBaseColumnID != 0)
            {
                AddTrace(id, 0);
                plotted = true;
            }
            else
                SetBaseColumnID(id, true);
        }
        // Becoming the base does not set plotted, so the walk goes on until a column has been
        // added as a trace.
        if (stopAfterFirst && plotted)
            break;
    }
    DoAutoscale(5, nullptr);
    InvalidateAndRedraw();
}

void GUIGraph2D::ApplyCollectionXRange()
{
    ZIVABrain* controller = GetAppBrain() ? GetAppBrain()->GetDUDBrainPtr() : nullptr;
    const GCollectionRecord* record = controller ? controller->GetCollectionRecord(false) : nullptr;
    // Acts only in scale mode 4, the mode GUIGraphCartesian.cpp calls kStripChartMode, and only
    // with a collection record at hand.
    if (mXScaleMode != 4 || !record)
        return;
    // The window shows a tenth of the collection: a duration that converts to 600 units gives an
    // axis 60 units long.
    const double window = GTimeUtils::ConvertSecondsToUnits(record->GetDuration(), record->GetTimeUnit()) / 10.0;
    mXAxis.defaultMaximum = GUtils::LimitMagnitude(window);
    SetXMax(window, false);
    // A logarithmic axis cannot begin at 0, so it begins at 1.
    SetXMin(mXAxis.logarithmic ? 1.0 : 0.0, true);
}

// --- Maintenance ---

void GUIGraph2D::DependentObjectDeleted(int objectID)
{
    if (mXAxis.categoryColumnID == objectID)
        mXAxis.categoryColumnID = 0;
    if (objectID == mBaseColumnID)
    {
        // The successor is sought while the pairs of the deleted base are still listed. If no pair
        // has another base the result is 0, and the graph loses its traces and its base.
        const int newBase = GetOtherBaseColumn(objectID);
        if (newBase == 0)
            RemoveAllTraces();
        SetBaseColumnID(newBase, true);
    }
    // Taking a column off the right axis re-adds the remaining ones: the
    // pairs are walked on a copy.
    const std::vector<STracePair> pairs = mTracePairs;
    std::vector<STracePair> kept;
    for (const STracePair& pair : pairs)
    {
        // A pair goes when the deleted object is either side of it, since a curve needs both
        // columns.
        if (pair.baseColumnID != objectID && pair.traceID != objectID)
            kept.push_back(pair);
        else if (mRightYAxisShown && IsOnRightYAxis(objectID))
            RemoveFromRightYAxis(objectID);
    }
    // This has to follow the loop: RemoveFromRightYAxis adds traces again on its way, and
    // installing kept last settles which pairs remain.
    SetTraces(kept, true);
    GMessenger::PostMessageToObject(GetID(), Msg::kRecheckGraph, "GUIGraph2D::DependentObjectDeleted",
                                    __FILE__, __LINE__);
}

void GUIGraph2D::ValidateLinks()
{
    GUIGraph::ValidateLinks();
    GDataWorld* world = World();
    if (!world)
    {
        SetTraces({}, true);
        return;
    }
    // A base that no longer exists is dropped before its name is read below, because the name
    // decides which pairs survive.
    if (mBaseColumnID != 0 && !world->GetColumn(mBaseColumnID))
        SetBaseColumnID(0, true);

    std::vector<std::pair<int, int>> candidates;
    for (const STracePair& pair : mTracePairs)
        candidates.emplace_back(pair.baseColumnID, pair.traceID);
    const std::wstring name = GetBaseColumnNameWithUnits();
    const bool multiple = world->IsNameInMultipleDataSets(name);
    std::vector<STracePair> kept;
    // Function models keep their pair as it is, columns are judged by the base name, and objects
    // of any other type are dropped. Suppose the base name occurs in two runs, as column 10 in the
    // first and 20 in the second: a pair of base 10 with trace 25 from the second run becomes base
    // 20 with trace 25.
    for (const auto& [baseID, traceID] : world->GetExistingTracePairs(candidates))
    {
        GStdObject* y = world->GetDataObjectInWorld(traceID);
        if (!y)
            continue;
        if (y->GetType() == kFunctionModelType)
            kept.push_back(STracePair{baseID, traceID});
        else if (y->GetType() == kColumnType && multiple)
        {
            // Each run plots against its own column of the base's name.
            const auto* set = dynamic_cast<GDataSet*>(y->GetParent());
            // A run without a column of that name has nothing to plot against, so its trace is
            // dropped.
            if (const GColumn* own = set ? set->GetColumnByNameWithUnits(name) : nullptr)
                kept.push_back(STracePair{own->GetID(), traceID});
        }
        else if (y->GetType() == kColumnType)
        {
            // With the name in one data set only, a pair stays only if its own base carries the
            // same name and units as the graph's base.
            GColumn* base = world->GetColumn(baseID);
            if (base && base->GetNameWithUnits() == name)
                kept.push_back(STracePair{baseID, traceID});
        }
    }
    SetTraces(kept, true);
}

void GUIGraph2D::TagOrphanedHelpers()
{
    std::vector<GUIObject*> subordinates;
    GetSubordinateObjects(subordinates, 0);
    for (GUIObject* object : subordinates)
        if (auto* helper = dynamic_cast<GUIHelperData*>(object))
        {
            // A helper belongs to one pairing of trace and X column. It is tagged when the trace
            // is gone or now runs against another base, as after ValidateLinks has moved it from
            // base 10 to base 20.
            const int trace = helper->GetTraceColumnID();
            if (!IsColumnPlotted(trace) || GetBaseColumnOfTrace(trace) != helper->GetXColumnID())
                helper->SetTagged(true);
        }
}

void* GUIGraph2D::CollectDependencies(void* record)
{
    // The record must be an SDependencyIDList, as the cast checks nothing. A null record or a set
    // flag ends the walk at once. The result is null in every case; the answer is what gets added
    // to the request's ids.
    auto* request = static_cast<SDependencyIDList*>(record);
    if (!request || request->flag)
        return nullptr;
    std::vector<int> used;
    for (int id : GetTracedColumnIDs())
        if (dynamic_cast<GColumn*>(GetObjectPtrFromID(id)))
            used.push_back(id);
    // Only a column: a base left naming another object (the graph itself,
    // after a damaged paste) would have this walk call itself for ever.
    if (used.empty() && dynamic_cast<GColumn*>(GetObjectPtrFromID(mBaseColumnID)))
        used.push_back(mBaseColumnID);
    // The columns' own dependencies are gathered before this graph's columns are appended. The
    // loop runs over the local list, so additions to the request cannot disturb it.
    for (int id : used)
        if (GStdObject* object = GetObjectPtrFromID(id))
            object->CollectDependencies(record);
    request->ids.insert(request->ids.end(), used.begin(), used.end());
    return nullptr;
}

void GUIGraph2D::ShowErrorBarsForColumn(int columnID)
{
    bool changed = false;
    // A column can be a base and a trace at once, so both switches are tested. If neither changes,
    // the autoscale and the redraw are spared.
    if (!mShowBaseErrorBars && UsesAsBaseColumn(columnID))
        changed = mShowBaseErrorBars = true;
    if (!mShowTraceErrorBars && IsColumnPlotted(columnID))
        changed = mShowTraceErrorBars = true;
    if (!changed)
        return;
    DoAutoscale(5, nullptr);
    InvalidateAndRedraw();
}

void GUIGraph2D::PrepareToReadFromFile()
{
    GUIGraph::PrepareToReadFromFile();
    // Pairs from before the read must not mix with those the file brings.
    RemoveAllTraces();
}

void GUIGraph2D::ArmWaitingText()
{
    // The old counts are cleared before recording is switched on, so they cannot pass for counts
    // of a later drawing.
    mDrawnCounts.clear();
    mRecordDrawnCounts = true;
    mShowWaitingText = true;
    InvalidateAndRedraw();
}
