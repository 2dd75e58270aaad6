/*
 * Turns messages and mouse clicks into changes of a Cartesian graph's axis ranges, live point and
 * plotted columns. Message hands live values, sensor ranges and collection lengths to their own
 * handlers and passes what it does not know to GUIGraph2D. Changed rows arrive through
 * ColumnChanged, which leads to the range checks and from there to an autoscale or a redraw. A
 * click on an axis title builds a list of names, and the selection code reads the chosen index by
 * the order of that list, so the two must change together.
 */
#include "GUIGraphCartesian.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GMessageIds.h"
#include "GPage.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SColumnRowRange.h"

#include <algorithm>
#include <cmath>

namespace
{
// Sensor range changes, new values and popup choices check for this mode before they let an axis
// range change.
constexpr int kManualScaleMode = 2;
constexpr int kLargerOnlyScaleMode = 3;
constexpr int kStripChartMode = 4;

GDataWorld* World()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDataWorld() : nullptr;
}

// The middle of an axis, where a live value without a number is drawn.
double Midpoint(const GAxis& axis)
{
    // The arithmetic middle: an axis from -10 to 30 gives 10.
    return (axis.minimum + axis.maximum) / 2.0;
}
} // namespace

GUIGraphCartesian::GUIGraphCartesian(GStdObject* parent) : GUIGraph2D(70, parent)
{
    // The defaults go in first, so that the explicit settings below win over them.
    SetSGUIGraphCartesianMultiDlgOptions(GetDefaultSGUIGraphCartesianMultiDlgOptions());
    // The graph has no size yet: an autoscale asked for now would only wait.
    mAutoscalePending = false;
    RemoveAllTraces();
    SetBaseColumnID(0, false);
    mShowPoints = false;
    mShowTangent = false;
    mInterpolate = false;
    mShowLegend = false;
    SetBroadcastCount(GetBroadcastCount() + 1);
}

GUIGraphCartesian::~GUIGraphCartesian()
{
    // A local edit is ended while the graph's members still exist.
    DeactivateLocalEditIfActive(true);
}

void GUIGraphCartesian::WriteToXDUDStream(std::wostream& stream)
{
    // With writing switched off nothing is sent, not even the empty tags.
    if (!IsWriteOn())
        return;
    // The start and end tags enclose all that the base class writes, so both calls must name the
    // same tag.
    GFileIO::WriteStartTag(stream, GFileIO::kTagPageGraphCartesian, true);
    GUIGraph2D::WriteToXDUDStream(stream);
    GFileIO::WriteEndTag(stream, GFileIO::kTagPageGraphCartesian, true);
}

// Reading tells no linked graph of it: GUIGraph2D::ProcessTag holds the
// broadcasts over the whole of each tag, so no hold of its own is needed here.
bool GUIGraphCartesian::ProcessTag(GFileIO& reader, int tag)
{
    return GUIGraph2D::ProcessTag(reader, tag);
}

int GUIGraphCartesian::Message(int message, void* data)
{
    // The message number alone fixes the type behind data, and the casts check nothing, so a
    // sender must pass the matching structure. Messages handled here return 0 and do not reach
    // GUIGraph2D.
    switch (message)
    {
    case Msg::kDebugTrace:
        DebugTrace();
        return 0;
    case Msg::kEntryValues:
        SetLivePoint(static_cast<const std::vector<SLiveEWEValue>*>(data));
        return 0;
    case Msg::kEntryCollectionStopped:
        // Only the flag is cleared. The values stay in the list until SetLivePoint next receives a
        // value for the base column.
        mShowLiveEWEValues = false;
        OS_XInvalidate();
        return 0;
    case Msg::kSetUpNewObject:
        ApplyCollectionXRange();
        return 0;
    case Msg::kSensorRangeChanged:
        ApplySensorRangeChange(static_cast<const SSensorRangeChange*>(data));
        return 0;
    case Msg::kCollectionLengthChanged:
        ApplyCollectionLengthChange(static_cast<const SCollectionLengthChange*>(data));
        return 0;
    default:
        return GUIGraph2D::Message(message, data);
    }
}

void GUIGraphCartesian::DebugTrace()
{
    GUIGraph2D::DebugTrace();
}

void GUIGraphCartesian::CopyFromMostRecentlyCreated(GUIObject* newest)
{
    auto* source = dynamic_cast<GUIGraphCartesian*>(newest);
    if (!GUtils::Assert(source != nullptr, __FILE__, "GUIGraphCartesian::CopyFromMostRecentlyCreated", __LINE__))
        return;
    // The options are copied first and the content settings reset afterwards. The new graph thus
    // takes over the look of the other one but starts without its title, traces and base column.
    SetSGUIGraphCartesianMultiDlgOptions(source->GetSGUIGraphCartesianMultiDlgOptions());
    mDrawRainbow = false;
    mTitle.clear();
    RemoveAllTraces();
    SetBaseColumnID(0, false);
    mShowPoints = false;
    mShowTangent = false;
    mInterpolate = false;
    mShowLegend = false;
    // A new graph does not scroll with the collection.
    if (mXScaleMode == kStripChartMode)
        SetXScaleMode(kLargerOnlyScaleMode);
}

void GUIGraphCartesian::UserCreated()
{
    GDataWorld* world = World();
    if (!GUtils::Assert(world != nullptr, __FILE__, "GUIGraphCartesian::UserCreated", __LINE__))
        return;
    const std::vector<int> shown = world->GetShownDataSetIDs();
    // Only the first shown data set is used. With none shown the pointer is null and the graph
    // stays empty.
    const auto* set = shown.empty() ? nullptr : dynamic_cast<const GDataSet*>(GetObjectPtrFromID(shown.front()));
    if (!set)
        return;
    const std::vector<int> columns = set->GetColumnIDs(true);
    if (columns.empty())
        return;
    // The last column of the set is plotted: columns 3, 4 and 5 give a trace of 5.
    AddTrace(columns.back(), 0);
    DoAutoscale(0, nullptr);
}

// --- Live point ---

void GUIGraphCartesian::SetLivePoint(const std::vector<SLiveEWEValue>* entries)
{
    if (!entries)
        return;
    // The list is built in two passes so that the base value comes first whatever the order of the
    // entries. With base 1 and trace 2, the entries (2, 5.0) and (1, 3.0) become 3.0 for column 1
    // followed by 5.0 for column 2.
    bool haveBase = false;
    for (const SLiveEWEValue& entry : *entries)
        if (entry.columnID == mBaseColumnID)
        {
            // Clearing waits for a base value, so entries without one leave the previous live
            // point untouched. If the base occurs twice, its last value stays.
            mLiveEWEValues.clear();
            mLiveEWEValues.push_back(
                {std::isfinite(entry.value) ? entry.value : Midpoint(mXAxis), entry.columnID});
            haveBase = true;
        }
    if (!haveBase)
        return;
    bool appended = false;
    for (const SLiveEWEValue& entry : *entries)
        if (IsColumnPlotted(entry.columnID))
        {
            // An infinite value or NaN has no place on the axis, so the middle of the axis stands
            // in for it.
            mLiveEWEValues.push_back(
                {std::isfinite(entry.value) ? entry.value : Midpoint(mYAxis), entry.columnID});
            appended = true;
        }
    // With a base value alone there is nothing to draw, so the display flag is not raised.
    if (appended)
    {
        mShowLiveEWEValues = true;
        OS_XInvalidate();
    }
}

// --- Range changes from sensors and collections ---

void GUIGraphCartesian::ApplySensorRangeChange(const SSensorRangeChange* change)
{
    // A graph that does not plot the sensor's column, or whose Y range is set by hand, is left
    // alone.
    if (!change || GetNumTraces() == 0 || !IsColumnPlotted(change->columnID) || mYScaleMode == kManualScaleMode)
        return;
    // Only a graph still showing the old sensor's range follows the new one.
    const double span = std::fabs(mYAxis.maximum - mYAxis.minimum);
    // The old maximum must lie within a tenth of the axis span from the axis maximum. On an axis
    // from 0 to 100, an old maximum of 95 is 5 away and follows, while 85 is 15 away and does not.
    // Written as a negated comparison, the test also returns for NaN and for a span of 0.
    if (!(std::fabs(change->oldMaximum - mYAxis.maximum) < 0.1 * span))
        return;
    std::wstring label;
    bool first = true;
    // The new range is taken over only if all plotted columns of type 68, hidden ones included,
    // share one name with units. Otherwise the range would fit some curves and not others. The
    // loop returns before anything has been altered.
    for (int id : GetPlottedColumnIDsOfType68(false))
    {
        auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
        const std::wstring own = column ? column->GetNameWithUnits() : std::wstring();
        if (first)
            label = own;
        else if (own != label)
            return;
        first = false;
    }
    // The defaults follow the sensor along with the visible limits, so that the two do not drift
    // apart.
    mYAxis.defaultMinimum = GUtils::LimitMagnitude(change->newMinimum);
    mYAxis.defaultMaximum = GUtils::LimitMagnitude(change->newMaximum);
    SetYMax(change->newMaximum, true, false);
    SetYMin(change->newMinimum, true, false);
    InvalidateAndRedraw();
}

void GUIGraphCartesian::ApplyCollectionLengthChange(const SCollectionLengthChange* change)
{
    // In manual sensor set-up the user arranges the displays.
    const GApplicationBrain* brain = GetAppBrain();
    if ((brain && brain->GetSensorSetupMode() == 1) || !change)
        return;
    // The length concerns the X axis only when the base is the very time column the change names.
    if (!dynamic_cast<GColumn*>(GetObjectPtrFromID(mBaseColumnID)) || mBaseColumnID != change->timeColumnID)
        return;
    // The axis must still end near the old length, within a tenth of its maximum. With a maximum
    // of 60 and an old length of 58 the gap is 2, below 6, and the axis follows. A maximum of 0 or
    // less never passes.
    if (change->newLength == change->oldLength ||
        !(std::fabs(change->oldLength - mXAxis.maximum) < 0.1 * mXAxis.maximum))
        return;
    mXAxis.defaultMaximum = GUtils::LimitMagnitude(change->newLength);
    SetXMax(change->newLength, false);
    SetXMin(mXAxis.logarithmic ? 1.0 : 0.0, true);
    InvalidateAndRedraw();
}

// --- New values ---

void GUIGraphCartesian::ColumnChanged(int* columnID)
{
    // Broadcast 95 carries the changed rows; its first field is the column.
    if (columnID)
        ColumnValuesChanged(*static_cast<SColumnRowRange*>(static_cast<void*>(columnID)));
}

void GUIGraphCartesian::ColumnValuesChanged(const SColumnRowRange& change)
{
    // The caches of the column's traces, and of the traces drawn over an
    // edited base column, are brought up to date at the next drawing.
    mTraceCaches.MarkColumnChanged(change);
    // The loop walks a local list, as the checks inside it can start an autoscale.
    std::vector<STracePair> pairs;
    GetTracePairs(pairs);
    bool used = false;
    for (const STracePair& pair : pairs)
    {
        if (change.columnID == pair.traceID)
        {
            CheckYRangeForNewValues(change);
            // New values in a trace can complete points whose X values were there before, so the
            // same rows of the base are checked too. A change to rows 10 to 12 of trace 7 over
            // base 3 checks column 7 on Y, then column 3 on X.
            SColumnRowRange base = change;
            base.columnID = pair.baseColumnID;
            CheckXRangeForNewValues(base);
            used = true;
        }
        else if (change.columnID == pair.baseColumnID)
        {
            CheckXRangeForNewValues(change);
            used = true;
        }
    }
    if (!used)
        return;
    // Rows a collection appended leave the drawing as it was but for what
    // they add, unless an axis shows a column's values as its labels (an
    // autoscale they caused redraws the graph whole by itself).
    const bool labels =
        mXAxis.categoryColumnID != 0 || mYAxis.categoryColumnID != 0 || mRightYAxis.categoryColumnID != 0;
    // A negative row means the extent of the change is not given, so the drawing cannot be
    // extended and is redone in full.
    if (change.fromCollection && change.firstRow >= 0 && change.lastRow >= 0 && !labels)
    {
        MarkContentAppended();
        OS_XInvalidate();
    }
    else
        InvalidateAndRedraw();
}

// True as soon as one row justifies an autoscale. Both row limits are included and must not be
// negative, as they are cast to unsigned. With anyValue set, the first readable value is enough.
bool GUIGraphCartesian::RowsCallForAutoscale(int columnID, int firstRow, int lastRow, double minimum,
                                             double maximum, bool anyValue)
{
    const auto* column = dynamic_cast<const GColumn*>(GetObjectPtrFromID(columnID));
    if (!column)
        return false;
    for (int row = firstRow; row <= lastRow; ++row)
    {
        double value = 0.0;
        // Rows that yield no value are passed over, so an empty stretch never causes an autoscale.
        if (!column->GetValue(static_cast<std::uint32_t>(row), value, true))
            continue;
        // A value exactly on a limit still fits: on an axis from 0 to 10, the values 4 and 10 pass
        // and 12 triggers.
        if (anyValue || value > maximum || value < minimum)
            return true;
    }
    return false;
}

void GUIGraphCartesian::CheckXRangeForNewValues(const SColumnRowRange& change)
{
    // An unknown row range does nothing here, whereas the Y check answers it with an autoscale.
    // The last argument lets the first value of all trigger scaling while the axis still has its
    // default range.
    if (mXScaleMode != kManualScaleMode && change.firstRow >= 0 && change.lastRow >= 0 &&
        RowsCallForAutoscale(change.columnID, change.firstRow, change.lastRow, mXAxis.minimum, mXAxis.maximum,
                             mXAutoscaleOnFirstData && mXAtDefaultRange))
        DoAutoscale(5, nullptr);
}

void GUIGraphCartesian::CheckYRangeForNewValues(const SColumnRowRange& change)
{
    // The check ends early only if neither axis may scale: the left one set by hand and the right
    // one hidden or set by hand too.
    const bool rightOff = !mRightYAxisShown || mRightYScaleMode == kManualScaleMode;
    if (mYScaleMode == kManualScaleMode && rightOff)
        return;
    if (change.firstRow < 0 || change.lastRow < 0)
        DoAutoscale(5, nullptr);
    else
    {
        // The values are measured against the axis the column is drawn on, along with that axis's
        // own settings for first data.
        const bool right = mRightYAxisShown && IsOnRightYAxis(change.columnID);
        const GAxis& axis = right ? mRightYAxis : mYAxis;
        const bool waiting = right ? mRightYAutoscaleOnFirstData && mRightYAtDefaultRange
                                   : mYAutoscaleOnFirstData && mYAtDefaultRange;
        if (RowsCallForAutoscale(change.columnID, change.firstRow, change.lastRow, axis.minimum, axis.maximum,
                                 waiting))
            DoAutoscale(5, nullptr);
    }
}

// --- Popups ---

void GUIGraphCartesian::OnAxisTitleClick(const GXMouseEvent& event, int axisIndex)
{
    if (HasOwnWindow())
        return;
    const std::vector<std::wstring> names = GetPopupColumnNames(axisIndex);
    const int code = OS_XTrackColumnPopup(names, event);
    // The popup counts entries from 1 and the list from 0, so code 3 selects index 2. A code
    // outside the list changes nothing.
    if (code >= 1 && code <= static_cast<int>(names.size()))
        DoPopupColumnSelection(names, code - 1, axisIndex);
}

std::vector<int> GUIGraphCartesian::GetPopupDataSetIDs() const
{
    // The sets come from the visible traces, and the latest data set serves only when those yield
    // none. The result can still be empty.
    std::vector<int> sets = GetDataSetIDsOfColumns(GetPlottedColumnIDs(true));
    if (sets.empty())
        if (const GDataWorld* world = World())
            if (const int latest = world->GetLatestDataSetID(); latest != 0)
                sets.push_back(latest);
    return sets;
}

// The order is fixed: column names, the entry for all if there are at least two names, the base
// column's name on a Y axis, and the entry for more at the very end. DoPopupColumnSelection tells
// the entries apart by these positions.
std::vector<std::wstring> GUIGraphCartesian::GetPopupColumnNames(int axisIndex) const
{
    std::vector<std::wstring> names;
    if (!GUtils::Assert(World() != nullptr, __FILE__, "GUIGraphCartesian::GetPopupColumnNames", __LINE__))
        return names;
    // Index 0 is the X axis, 1 the left and 2 the right Y axis.
    const bool yAxis = axisIndex == 1 || axisIndex == 2;
    const std::wstring baseLabel = GetBaseColumnNameWithUnits();
    for (int setID : GetPopupDataSetIDs())
    {
        const auto* set = dynamic_cast<const GDataSet*>(GetObjectPtrFromID(setID));
        if (!set)
            continue;
        for (int id : set->GetColumnIDs(true))
        {
            auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
            if (!column)
                continue;
            const std::wstring name = column->GetName();
            // The base is recognised by name and units, so its namesakes in other runs are left
            // out as well.
            if (yAxis && column->GetNameWithUnits() == baseLabel)
                continue;
            // A name found in several runs is listed once; choosing it for a Y axis plots it from
            // each of the sets.
            if (std::find(names.begin(), names.end(), name) != names.end())
                continue;
            if (axisIndex == 2 && IsOnLeftYAxis(id))
                continue;
            names.push_back(name);
        }
    }
    if (yAxis)
    {
        // The size is tested before the base name is appended, so one plottable column alone
        // brings no entry for all.
        if (names.size() > 1)
            names.push_back(GTextUtils::GetStringByKey(L"ZUZI_ALL"));
        if (dynamic_cast<const GColumn*>(GetObjectPtrFromID(GetBaseColumnID())))
            names.push_back(GetBaseColumnName());
    }
    names.push_back(GTextUtils::GetStringByKey(L"ZUZI_MORE"));
    return names;
}

void GUIGraphCartesian::DoPopupColumnSelection(const std::vector<std::wstring>& names, int index, int axisIndex)
{
    GApplicationBrain* brain = GetAppBrain();
    if (!GUtils::Assert(brain != nullptr && brain->GetDataWorld() != nullptr, __FILE__,
                        "GUIGraphCartesian::DoPopupColumnSelection", __LINE__))
        return;
    // The undo state is recorded before the choice changes anything.
    brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_ONGRAPHCARTESIANOPTIONS"), true, false);
    // The entry for more is known by its place at the end and is tested before the column names,
    // so it is never looked up as a column.
    const bool more = index == static_cast<int>(names.size()) - 1;
    const bool inList = index >= 0 && index < static_cast<int>(names.size());
    if (axisIndex == 0)
    {
        if (more)
        {
            if (GPage* page = GetPage())
                page->EditGraphCartesianXAxisOptions(this);
        }
        else if (inList)
            SelectPopupXColumn(names[static_cast<std::size_t>(index)]);
    }
    else if (GUtils::Assert(!names.empty(), __FILE__, "GUIGraphCartesian::DoPopupColumnSelection", __LINE__))
    {
        if (more)
        {
            if (GPage* page = GetPage())
                page->EditGraphCartesianYAxisOptions(this, axisIndex == 2);
        }
        else if (inList && names.size() > 1)
        {
            // All stands right after the column names (a column may have
            // that name too: the entry is the last of that text).
            const std::wstring all = GTextUtils::GetStringByKey(L"ZUZI_ALL");
            // The search runs backwards and skips the last entry. For A, B, All, Time, More it
            // starts at Time and stops at All; three entries remain up to the front, and less one
            // this gives index 2.
            const auto last = std::find(names.rbegin() + 1, names.rend(), all);
            const bool chosenAll =
                last != names.rend() && static_cast<int>(names.rend() - last) - 1 == index;
            std::vector<std::wstring> chosen;
            if (chosenAll)
                chosen.assign(names.begin(), names.begin() + index);
            else
                chosen.push_back(names[static_cast<std::size_t>(index)]);
            SelectPopupYColumns(chosen, axisIndex == 2);
        }
    }
    OptionsChanged();
    InvalidateAndRedraw();
}

void GUIGraphCartesian::SelectPopupXColumn(const std::wstring& name)
{
    // The first data set holding a column of that name supplies the base, and the search ends
    // there.
    for (int setID : GetPopupDataSetIDs())
    {
        const auto* set = dynamic_cast<const GDataSet*>(GetObjectPtrFromID(setID));
        GColumn* column = set ? set->GetColumnByName(name) : nullptr;
        if (!column)
            continue;
        SetBaseColumnID(column->GetID(), true);
        // An empty column gives an autoscale nothing to work on, and a range set by hand is kept.
        if (column->GetNumCells() > 0 && mXScaleMode != kManualScaleMode)
            DoAutoscale(mXScaleMode, nullptr);
        return;
    }
}

void GUIGraphCartesian::SelectPopupYColumns(const std::vector<std::wstring>& names, bool rightAxis)
{
    // The data sets are those the graph showed before its curves go.
    const std::vector<int> sets = GetPopupDataSetIDs();
    // Only columns of type 68 are replaced, so function models stay. With both axes shown, the
    // curves of the other axis stay too.
    if (!mRightYAxisShown)
        RemoveTraces(GetPlottedColumnIDsOfType68(false));
    else if (rightAxis)
    {
        // The IDs are fetched before the axis list changes, because afterwards they would no
        // longer count as right-axis columns. If none remain, the right axis is hidden until
        // AddTraceOnRightYAxis shows it again.
        const std::vector<int> right = GetRightAxisColumnIDsOfType68(false);
        RemoveColumnsFromRightYAxis(right);
        RemoveTraces(right);
    }
    else
        RemoveTraces(GetLeftAxisColumnIDsOfType68(false));

    for (const std::wstring& name : names)
        for (int setID : sets)
        {
            const auto* set = dynamic_cast<const GDataSet*>(GetObjectPtrFromID(setID));
            GColumn* column = set ? set->GetColumnByName(name) : nullptr;
            if (!column)
                continue;
            const int id = column->GetID();
            // The base is chosen only while the graph has no valid one, so the first column found
            // settles it for the rest.
            if (!dynamic_cast<const GColumn*>(GetObjectPtrFromID(GetBaseColumnID())))
            {
                // A column plotted against itself says nothing: the time
                // column goes against the data set's last other column.
                const int timeID = set->GetTimeOrEWEColumnID();
                int base = timeID;
                if (id == timeID)
                {
                    base = id;
                    // The loop runs to the end, so the last other column wins. In a set of 1, 2
                    // and 3 with time column 1, choosing 1 gives base 3 and choosing 3 gives base
                    // 1. If the time column is the only one, it remains its own base.
                    for (int other : set->GetColumnIDs(true))
                        if (other != id)
                            base = other;
                }
                SetBaseColumnID(base, true);
            }
            AddTrace(id, 0);
            // A column chosen for the left axis is taken off the right one if it was there.
            if (rightAxis)
                AddTraceOnRightYAxis(id);
            else if (IsOnRightYAxis(id))
                RemoveFromRightYAxis(id);
            if (column->GetNumCells() > 0 && mYScaleMode != kManualScaleMode)
                DoAutoscale(rightAxis ? mRightYScaleMode : mYScaleMode, nullptr);
        }
}

std::wstring GUIGraphCartesian::GetContextualMenuKey() const
{
    return GTextUtils::GetStringByKey(L"ZUZI_RMB_GRAPH_CARTESIAN");
}
