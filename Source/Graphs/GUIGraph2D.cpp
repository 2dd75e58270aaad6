/*
 * Holds the state of a two-axis graph: base column, trace pairs, X, left Y and right Y ranges,
 * zoom history and links to other graphs. Ranges change through the SetXMin/SetYMin family, which
 * limits the value, stops when nothing changed, tells linked graphs and redraws. That early stop
 * also ends the echo between graphs linked both ways. Zooming, autoscaling, unit changes and
 * document reading end in these setters. Traces enter through AddTrace, which finds the base
 * column a trace is plotted against, and SetTraces, which stores the pairs. A base column change
 * pairs the plotted traces anew, so the base has to be set before anything that depends on it.
 */
#include "GUIGraph2D.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "GFunctionModel.h"
#include "GMessageIds.h"
#include "GQZTData.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SColumnValidRange.h"
#include "SUnitChange.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "SColumnRowRange.h"
#include "SDependencyIDList.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

// The current and default ends both start at 0 to 100, so a reset before any data arrives gives
// the same range as a new graph.
GUIGraph2D::GUIGraph2D(int type, GStdObject* parent) : GUIGraph(type, parent)
{
    for (GAxis* axis : {&mXAxis, &mYAxis, &mRightYAxis})
    {
        axis->owner = this;
        axis->minimum = axis->defaultMinimum = 0.0;
        axis->maximum = axis->defaultMaximum = 100.0;
    }
    mXAxis.vertical = false;
    mRightYAxis.farSide = true;
    InitializeElementAreas();
}

// A running local edit is ended here, while the members of this class still exist; in the base
// destructor they would already be gone.
GUIGraph2D::~GUIGraph2D()
{
    DeactivateLocalEditIfActive(true);
}

// The order matters. The base column comes first because setting it pairs the traces anew, after
// which the source's pairs replace the result. The default ends come after the value axis setters,
// which overwrite them. The log switches come last, since X scale mode 4 turns the X log off.
void GUIGraph2D::Copy(GStdObject* other)
{
    auto* source = dynamic_cast<GUIGraph2D*>(other);
    if (!GUtils::Assert(source != nullptr, __FILE__, "GUIGraph2D::Copy", __LINE__))
        return;
    GUIGraph::Copy(source);
    SetBaseColumnID(source->GetBaseColumnID(), true);
    std::vector<STracePair> pairs;
    source->GetTracePairs(pairs);
    // Assigned directly and not through SetTraces, so no change is broadcast for the pairs.
    mTracePairs = pairs;
    mShowTraceErrorBars = source->mShowTraceErrorBars;
    mShowBaseErrorBars = source->mShowBaseErrorBars;
    mShowPointProtectors = source->mShowPointProtectors;
    mConnectLines = source->mConnectLines;
    mBarGraph = source->mBarGraph;
    mStackColumns = source->mStackColumns;
    mMajorTickStyle = source->mMajorTickStyle;
    mMajorTickColor = source->mMajorTickColor;
    mMinorTickStyle = source->mMinorTickStyle;
    mMinorTickColor = source->mMinorTickColor;
    mXAxis.minorTicksPerInterval = source->mXAxis.minorTicksPerInterval;
    mYAxis.minorTicksPerInterval = source->mYAxis.minorTicksPerInterval;
    // The Y ends go through the value axis calls, which a derived graph may direct elsewhere, and
    // not straight into the axis.
    SetXMin(source->GetXMin());
    SetXMax(source->GetXMax());
    SetValueAxisMin(source->GetYMin());
    SetValueAxisMax(source->GetYMax());
    mXAxis.defaultMinimum = source->mXAxis.defaultMinimum;
    mXAxis.defaultMaximum = source->mXAxis.defaultMaximum;
    mYAxis.defaultMinimum = source->mYAxis.defaultMinimum;
    mYAxis.defaultMaximum = source->mYAxis.defaultMaximum;
    SetXScaleMode(source->mXScaleMode);
    mYScaleMode = source->mYScaleMode;
    mRightYScaleMode = source->mRightYScaleMode;
    mYLabel = source->mYLabel;
    mYLabelColor = source->mYLabelColor;
    mXLabel = source->mXLabel;
    mXLabelColor = source->mXLabelColor;
    if (source->mRightYAxisShown)
    {
        SetRightYMin(source->GetRightYMin());
        SetRightYMax(source->GetRightYMax());
        mRightYAxis.minorTicksPerInterval = source->mRightYAxis.minorTicksPerInterval;
        mRightYLabel = source->mRightYLabel;
    }
    mZoomStack = source->mZoomStack;
    mShowCursorStatus = source->mShowCursorStatus;
    mShowCursorDelta = source->mShowCursorDelta;
    mShowLiveEWEValues = source->mShowLiveEWEValues;
    mXAxis.labelRotation = source->mXAxis.labelRotation;
    // The tick column follows the base column only when the source's still
    // names a column.
    SetShowAllValuesAsMajorTicks(dynamic_cast<GColumn*>(GetObjectPtrFromID(source->mXAxis.categoryColumnID)) !=
                                 nullptr);
    SetXLog(source->GetXLog());
    SetValueAxisLog(source->GetYLog());
    SetRightYLog(source->GetRightYLog());
}

// Searches the pair's own base column, which can differ from the graph's when several runs are
// plotted. Gives false without a data world.
bool GUIGraph2D::FindClosestTracePoint(const STracePair& pair, double x, GRealPoint* point, std::int32_t* row) const
{
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!world)
        return false;
    return world->FindClosestPoint({pair.baseColumnID, pair.traceID}, x, point, row, GetBaseColumnTimeOrigin(),
                                   false);
}

// The result points into mExaminePoints, so it must not be kept across a change of that list. Null
// means that the pair has no examine point.
const SExaminePoint* GUIGraph2D::FindExaminePoint(const STracePair& pair) const
{
    for (const SExaminePoint& point : mExaminePoints)
        if (point.baseColumnID == pair.baseColumnID && point.traceID == pair.traceID)
            return &point;
    return nullptr;
}

bool GUIGraph2D::AreNearlyEqual(double a, double b) const
{
    return GUtils::IsNearlyEqual(a, b);
}

// The Y minimum goes in as the top and the Y maximum as the bottom; ZoomIn and the rectangle
// conversions use the same order of corners.
GRealRect GUIGraph2D::GetDataRange() const
{
    return GRealRect(mXAxis.minimum, mYAxis.minimum, mXAxis.maximum, mYAxis.maximum);
}

GRealRect GUIGraph2D::GetRightDataRange() const
{
    return GRealRect(mXAxis.minimum, mRightYAxis.minimum, mXAxis.maximum, mRightYAxis.maximum);
}

// Marking a cache only sets its state; the drawn data is rebuilt later. ID 0 stands for no single
// column and marks every cache.
void GUIGraph2D::InvalidateColumnCache(int columnID)
{
    if (columnID == 0)
    {
        for (const auto& cache : mTraceCaches.GetCaches())
            cache->state = GXTraceCache::kRebuild;
        return;
    }
    mTraceCaches.InvalidateColumn(columnID);
}

void GUIGraph2D::ColumnChanged(int* columnID)
{
    // Broadcast 95 carries the changed rows; its first field is the column.
    if (columnID)
        mTraceCaches.MarkColumnChanged(*static_cast<SColumnRowRange*>(static_cast<void*>(columnID)));
    // The caches are marked before the base class reacts, so a redraw it causes already finds them
    // stale. The base call is made for a null record too.
    GUIGraph::ColumnChanged(columnID);
}

// The broadcast follows the base call, so a listener that asks for the bounds gets the new ones.
void GUIGraph2D::SetXBounds(const GRealRect& bounds)
{
    GUIGraph::SetXBounds(bounds);
    Broadcast(Msg::kGraphBoundsChanged, this);
}

// Both Y axes share the X axis, so onRight changes only how y is converted. LocalToData is the
// inverse and takes the same flag.
GRealPoint GUIGraph2D::DataToLocal(const GRealPoint& point, bool onRight) const
{
    const GAxis& y = onRight ? mRightYAxis : mYAxis;
    return GRealPoint(mXAxis.ValueToLocal(point.x), y.ValueToLocal(point.y));
}

GRealPoint GUIGraph2D::LocalToData(const GRealPoint& point, bool onRight) const
{
    const GAxis& y = onRight ? mRightYAxis : mYAxis;
    return GRealPoint(mXAxis.LocalToValue(point.x), y.LocalToValue(point.y));
}

// Two opposite corners are enough, on log axes too, because each coordinate depends on one axis
// only.
GRealRect GUIGraph2D::DataRectToLocal(const GRealRect& rect, bool onRight) const
{
    return GRealRect(DataToLocal(GRealPoint(rect.left, rect.top), onRight),
                     DataToLocal(GRealPoint(rect.right, rect.bottom), onRight));
}

// Together with DataRectToLocal this carries a rectangle from left-axis units to right-axis units,
// as ZoomIn does with the selection.
GRealRect GUIGraph2D::LocalRectToData(const GRealRect& rect, bool onRight) const
{
    return GRealRect(LocalToData(GRealPoint(rect.left, rect.top), onRight),
                     LocalToData(GRealPoint(rect.right, rect.bottom), onRight));
}

// NaN marks a model without a stored slope. Callers have to test for it with isnan, since NaN
// compares unequal even to itself.
double GUIGraph2D::GetTangentSlopeOfModel(int modelID) const
{
    const auto found = mTangentSlopes.find(modelID);
    return found == mTangentSlopes.end() ? std::numeric_limits<double>::quiet_NaN() : found->second;
}

// An unchanged mode returns before the broadcast. This is what stops two linked graphs from
// sending the same mode back and forth. For mode 4 the log change goes out before the mode, so
// linked graphs turn linear first.
void GUIGraph2D::SetXScaleMode(int mode)
{
    if (mode == mXScaleMode)
        return;
    mXScaleMode = mode;
    // A strip chart follows time along a linear axis.
    if (mode == 4)
        SetXLog(false);
    SGraphAutoscaleChange change{0, mode, GetID()};
    Broadcast(Msg::kAutoscaleChanged, &change);
}

// False for a column that is not plotted at all, so this is not simply the opposite of
// IsOnRightYAxis.
bool GUIGraph2D::IsOnLeftYAxis(int id) const
{
    const std::vector<STracePair> pairs = TracePairs();
    const bool plotted =
        std::any_of(pairs.begin(), pairs.end(), [id](const STracePair& pair) { return pair.traceID == id; });
    return plotted && !IsOnRightYAxis(id);
}

// Looks only at the list of assigned columns, not at whether the right axis is shown or the column
// is plotted.
bool GUIGraph2D::IsOnRightYAxis(int id) const
{
    return std::find(mRightAxisColumnIDs.begin(), mRightAxisColumnIDs.end(), id) != mRightAxisColumnIDs.end();
}

// Gives 0 unless the base column holds times of day, so for other columns the closest-point search
// works with an unshifted x.
std::int64_t GUIGraph2D::GetBaseColumnTimeOrigin() const
{
    const auto* column = dynamic_cast<const GColumn*>(GetObjectPtrFromID(GetBaseColumnID()));
    return column && column->IsTimeOfDay() ? column->GetStartTime() : 0;
}

bool GUIGraph2D::HasNoTraces() const
{
    return TracePairs().empty();
}

// Stores the new base and plots the present traces against it. Each one goes through AddTrace
// again, which picks its partner column from the new base; a trace that finds none is dropped.
// With 0, AddTrace may choose a base of its own from the first trace, so mBaseColumnID need not
// stay 0.
void GUIGraph2D::SetBaseColumnID(int columnID, bool listen)
{
    ListenToColumn(columnID, listen);
    mBaseColumnID = columnID;
    // Every value as a major tick is said of the base column: the ticks follow
    // it, so that what is saved is what reading it back gives.
    if (mXAxis.categoryColumnID != 0)
        mXAxis.categoryColumnID = GetBaseColumnID();
    // Both lists are taken before the clearing below, which empties the members they are read
    // from.
    const std::vector<int> plotted = GetPlottedColumnIDs(false);
    const std::vector<int> right = mRightYAxisShown ? GetRightYAxisColumnIDs() : std::vector<int>();
    // The traces are re-paired, not removed: the right axis stays, and so do
    // the annotations anchored to it.
    mTracePairs.clear();
    mRightAxisColumnIDs.clear();
    mRightYAxisShown = !right.empty();
    // Base 0 lets AddTrace choose the partner, so runs sharing the base's label each get their own
    // column.
    for (int id : plotted)
        AddTrace(id, 0);
    // Put back after the traces, because AddTrace itself never assigns a column to the right axis.
    SetRightYAxisColumnIDs(right);
    // Graphs of another base column share no X range with this one.
    const std::wstring name = GetBaseColumnNameWithUnits();
    // One linked graph with another base name ends the whole X link. The loop has to stop there,
    // as UnlinkX may change the list it walks. IDs that name no graph are passed over.
    for (int id : GetXLinkIDs())
    {
        const auto* linked = dynamic_cast<const GUIGraph2D*>(GetObjectPtrFromID(id));
        if (linked && linked->GetBaseColumnNameWithUnits() != name)
        {
            UnlinkX();
            break;
        }
    }
}

// A category column of 0 means ordinary ticks. The current base column is taken, so the base has
// to be set before this is called.
void GUIGraph2D::SetShowAllValuesAsMajorTicks(bool show)
{
    mXAxis.categoryColumnID = show ? GetBaseColumnID() : 0;
}

// Without a direct axis conversion the value keeps its relative place in the display range. With
// an old range of 0 to 10 and a new one of 0 to 50, a value of 4 becomes 0 + 4 * 50 / 10 = 20. An
// empty old range divides by zero and gives no finite number, which the caller has to catch.
double GUIGraph2D::ConvertValueForUnitChange(const SUnitChange& change, double value) const
{
    if (change.conversion.useForAxisConversion)
        return change.Convert(value);
    return change.newDisplayMin + (value - change.oldDisplayMin) * (change.newDisplayMax - change.newDisplayMin) /
                                      (change.oldDisplayMax - change.oldDisplayMin);
}

// The passed minimum and maximum are only compared with the old display ends; what gets converted
// is the axis's current end. The work has three steps: look for a sensor that blocks conversion,
// then handle the low end, then the high end.
void GUIGraph2D::ConvertAxisRangeForUnitChange(double minimum, double maximum, const SUnitChange& change,
                                               bool rightAxis)
{
    // So small that for ordinary magnitudes only equal values pass: the ends must match the
    // display ends, not just lie near them.
    constexpr double kTiny = 1.1e-99;
    mConvertRangeOnUnitChange = false;
    GAxis& axis = rightAxis ? mRightYAxis : mYAxis;
    const std::wstring& newUnits = change.conversion.toUnits;
    const std::wstring& oldUnits = change.conversion.fromUnits;

    // Another sensor column on the axis that keeps its own display range for
    // the new units leaves converted ends alone.
    bool blocked = false;
    ZIVABrain* controller = GetDUDBrain(false);
    // The column whose units change and columns already in the new units have no say; only the
    // others on this axis can block.
    for (int id : rightAxis ? GetRightYAxisColumnIDs() : GetLeftYAxisColumnIDs())
    {
        auto* column = dynamic_cast<GColumn*>(GetObjectPtrFromID(id));
        if (!column || column->GetUnits() == newUnits || id == change.columnID)
            continue;
        ZIVASensor* sensor = controller ? controller->GetSensorForColumnID(id) : nullptr;
        if (!sensor)
            continue;
        const SSensorRecord& record = sensor->GetSensorMapRecord();
        for (const SUnitRecord& entry : record.unitConversions)
        {
            if (entry.toUnits != newUnits || entry.fromUnits != oldUnits)
                continue;
            double low = 0.0;
            double high = 0.0;
            // A sensor blocks only if the axis differs from its display range for the new units.
            // If the axis already stands at exactly that range, the search goes on.
            if (ZIVASensor::FindDisplayRange(record, record.baseAutoID, newUnits, &low, &high) &&
                (axis.maximum != high || axis.minimum != low))
            {
                blocked = true;
                break;
            }
        }
        if (blocked)
            break;
    }

    // An end that cannot be converted (an empty old range, an equation
    // without a value there) stays where it is.
    auto apply = [&](bool isMinimum, double value)
    {
        // Catches the infinity or NaN that an empty old display range gives in
        // ConvertValueForUnitChange.
        if (!std::isfinite(value))
            return;
        // The ends are set without a range broadcast. On the left axis the defaults are left alone
        // as well, because they are set from the new display range below.
        if (rightAxis)
            isMinimum ? SetRightYMin(value, false) : SetRightYMax(value, false);
        else
            isMinimum ? SetYMin(value, false, false) : SetYMax(value, false, false);
    };

    // An end standing at an old display end takes the new one (the other
    // old end, tested second, wins when both match); any other end is
    // converted unless a sensor's display range blocks it.
    auto convertEnd = [&](bool isMinimum, double end, double axisEnd)
    {
        // Testing against both old ends keeps a reversed axis reversed. With an old range of 0 to
        // 10, a new one of 0 to 50 and an axis running from 10 down to 0, the minimum 10 matches
        // the other end and becomes 50, and the maximum 0 becomes 0.
        const double sameOld = isMinimum ? change.oldDisplayMin : change.oldDisplayMax;
        const double sameNew = isMinimum ? change.newDisplayMin : change.newDisplayMax;
        const double otherOld = isMinimum ? change.oldDisplayMax : change.oldDisplayMin;
        const double otherNew = isMinimum ? change.newDisplayMax : change.newDisplayMin;
        if (std::fabs(end - otherOld) < kTiny)
            apply(isMinimum, otherNew);
        else if (std::fabs(end - sameOld) < kTiny)
            apply(isMinimum, sameNew);
        else if (!blocked)
            apply(isMinimum, ConvertValueForUnitChange(change, axisEnd));
    };

    convertEnd(true, minimum, axis.minimum);
    // Only the left axis stores defaults; the right axis borrows them when it is reset.
    if (!rightAxis)
    {
        mYAxis.defaultMinimum = change.newDisplayMin;
        mYAxis.defaultMaximum = change.newDisplayMax;
    }
    convertEnd(false, maximum, axis.maximum);
}

// The default is stored before the comparison, so it is updated even when the axis already stands
// at the value. Without broadcast the graph still redraws, but linked graphs are not told.
void GUIGraph2D::SetYMin(double value, bool broadcast, bool alsoDefault)
{
    value = GUtils::LimitMagnitude(value);
    if (alsoDefault)
        mYAxis.defaultMinimum = value;
    if (value == mYAxis.minimum)
        return;
    mYAxis.minimum = value;
    if (broadcast)
        BroadcastRangeChange(2, value);
    InvalidateAndRedraw();
}

// Works as SetYMin does; range index 3 names the upper left-Y end.
void GUIGraph2D::SetYMax(double value, bool broadcast, bool alsoDefault)
{
    value = GUtils::LimitMagnitude(value);
    if (alsoDefault)
        mYAxis.defaultMaximum = value;
    if (value == mYAxis.maximum)
        return;
    mYAxis.maximum = value;
    if (broadcast)
        BroadcastRangeChange(3, value);
    InvalidateAndRedraw();
}

namespace
{
// The middle half of a linear range, the middle decades of a log one
// (quarter = true); twice the range around it (quarter = false).
std::pair<double, double> ScaleAxisEnds(double a, double b, bool logarithmic, bool quarter)
{
    // Works on decades. Zooming in on 1 to 10000 gives d = 4 and f = 10, so the result is 10 to
    // 1000. Zooming out gives f = 0.01, so 0.01 to 1000000, twice the decades. An end of zero or
    // below yields infinity or NaN, which callers reject with AreFinite.
    if (logarithmic)
    {
        const double d = std::fabs(std::log10(b) - std::log10(a));
        const double f = std::pow(10.0, quarter ? d / 4.0 : -d / 2.0);
        return {a * f, b / f};
    }
    // For 0 to 100 zooming in steps 25 inwards to 25 to 75, and zooming out steps 50 outwards to
    // -50 to 150. The step carries the sign of the range, so 100 to 0 becomes 75 to 25.
    const double step = quarter ? (b - a) / 4.0 : -(b - a) / 2.0;
    return {a + step, b - step};
}

bool AreFinite(const std::pair<double, double>& ends)
{
    return std::isfinite(ends.first) && std::isfinite(ends.second);
}

// Returns the two values in the direction of the axis, whichever way the user dragged. On an axis
// from 100 down to 0, a drag from 20 to 60 gives 60 first, then 20.
std::pair<double, double> OrderedLike(double p, double q, double axisMin, double axisMax)
{
    const double lo = std::min(p, q);
    const double hi = std::max(p, q);
    return axisMin < axisMax ? std::make_pair(lo, hi) : std::make_pair(hi, lo);
}
} // namespace

// Works out the new ranges first and changes the graph only when they are usable and apply is set.
// With apply false it just answers whether a zoom is possible. An active selection decides the
// target; otherwise each axis narrows around its middle.
bool GUIGraph2D::ZoomIn(bool apply, bool zoomY, bool zoomX)
{
    constexpr double kSmallest = 1e-12;
    const std::array<double, 6> ends = GetAxisRanges();
    // The ranges before the zoom, in the order of GetAxisRanges, kept so that ZoomOut can return
    // to them exactly.
    SGraphZoomRecord record{ends[0], ends[1], ends[2], ends[3], ends[4], ends[5]};
    // The selection is recorded too, because applying the zoom ends it and ZoomOut brings it back.
    if (IsSelectionActive())
    {
        record.selectionTop = mSelectionRect.top;
        record.selectionLeft = mSelectionRect.left;
        record.selectionBottom = mSelectionRect.bottom;
        record.selectionRight = mSelectionRect.right;
    }

    std::pair<double, double> x;
    std::pair<double, double> y;
    std::pair<double, double> right{0.0, 0.0};
    bool possible = true;
    if (IsSelectionActive())
    {
        const GRealRect& sel = mSelectionRect;
        x = OrderedLike(sel.left, sel.right, mXAxis.minimum, mXAxis.maximum);
        y = OrderedLike(sel.top, sel.bottom, mYAxis.minimum, mYAxis.maximum);
        // A selection without height (a sideways drag picking a span of x)
        // zooms onto that span and keeps every Y range.
        if (!(std::fabs(y.second - y.first) > kSmallest * std::fabs(mYAxis.maximum - mYAxis.minimum)))
        {
            // With the current ends as the target, the checks and setters further down find
            // nothing to change on either Y axis.
            y = {mYAxis.minimum, mYAxis.maximum};
            right = {mRightYAxis.minimum, mRightYAxis.maximum};
        }
        else if (mRightYAxisShown)
        {
            // The selection is in left-axis units, so it passes through local coordinates to reach
            // the right axis. With linear axes over the same height, left 0 to 10 and right 0 to
            // 100, a selection of 2 to 4 becomes 20 to 40.
            const GRealRect onRight = LocalRectToData(DataRectToLocal(sel, false), true);
            right = OrderedLike(onRight.top, onRight.bottom, mRightYAxis.minimum, mRightYAxis.maximum);
        }
    }
    else
    {
        x = ScaleAxisEnds(mXAxis.minimum, mXAxis.maximum, mXAxis.logarithmic, true);
        y = ScaleAxisEnds(mYAxis.minimum, mYAxis.maximum, mYAxis.logarithmic, true);
        if (mRightYAxisShown)
            right = ScaleAxisEnds(mRightYAxis.minimum, mRightYAxis.maximum, mRightYAxis.logarithmic, true);
        // A log axis is not narrowed to less than one decade. From 1 to 10 the ends would become
        // about 1.78 and 5.62, only half a decade, so the zoom is refused.
        auto underADecade = [](const std::pair<double, double>& e)
        { return std::log10(std::max(e.first, e.second)) - std::log10(std::min(e.first, e.second)) < 1.0; };
        possible = std::fabs(x.second - x.first) >= kSmallest && std::fabs(y.second - y.first) >= kSmallest &&
                   !(mRightYAxisShown && right.second - right.first < kSmallest) &&
                   !(mXAxis.logarithmic && underADecade(x)) && !(mYAxis.logarithmic && underADecade(y)) &&
                   !(mRightYAxisShown && mRightYAxis.logarithmic && underADecade(right));
    }
    // An axis end at or below zero on a log axis gives no number: nothing
    // to zoom onto.
    possible = possible && AreFinite(x) && AreFinite(y) && (!mRightYAxisShown || AreFinite(right));
    // Nothing has been changed up to here, so a trial call or a refused zoom leaves the graph and
    // the zoom stack as they were.
    if (!possible || !apply)
        return possible;

    mZoomStack.push_back(record);
    mSelectionActive = false;
    // Both ends are set together, and the defaults stay untouched, so a later reset does not
    // return to the zoomed range.
    if (zoomX && (x.first != mXAxis.minimum || x.second != mXAxis.maximum))
    {
        SetXMin(x.first, false);
        SetXMax(x.second, false);
    }
    if (zoomY && (y.first != mYAxis.minimum || y.second != mYAxis.maximum))
    {
        SetYMin(y.first, true, false);
        SetYMax(y.second, true, false);
    }
    // An end that already has its value is skipped inside the setters, so no comparison is needed
    // first.
    if (mRightYAxisShown && zoomY)
    {
        SetRightYMin(right.first, true);
        SetRightYMax(right.second, true);
    }
    InvalidateAndRedraw();
    return true;
}

// Goes back to the state before the last ZoomIn, selection included. Without a recorded state it
// doubles each range around its middle instead, so zooming out can go on without limit of the
// stack.
void GUIGraph2D::ZoomOut()
{
    if (!mZoomStack.empty())
    {
        // Copied, not referenced, since pop_back destroys the element.
        const SGraphZoomRecord record = mZoomStack.back();
        mZoomStack.pop_back();
        SetAxisRanges(record.xMin, record.xMax, record.yMin, record.yMax, record.rightYMin, record.rightYMax);
        SetSelectionRect(GRealRect(record.selectionLeft, record.selectionTop, record.selectionRight,
                                   record.selectionBottom),
                         false);
        // The record has no flag for an active selection. Four coordinates without width and
        // height mean that there was none, while a selection of x alone still counts because its
        // left and right differ.
        mSelectionActive =
            record.selectionLeft != record.selectionRight || record.selectionBottom != record.selectionTop;
    }
    else
    {
        // An axis whose wider ends would not be numbers stays as it is.
        auto widened = [](const GAxis& axis)
        {
            const std::pair<double, double> e = ScaleAxisEnds(axis.minimum, axis.maximum, axis.logarithmic, false);
            return AreFinite(e) ? e : std::make_pair(axis.minimum, axis.maximum);
        };
        const std::pair<double, double> x = widened(mXAxis);
        const std::pair<double, double> y = widened(mYAxis);
        const std::pair<double, double> right =
            mRightYAxisShown ? widened(mRightYAxis) : std::make_pair(0.0, 0.0);
        // For a hidden right axis the two zeros are placeholders, which SetAxisRanges ignores.
        SetAxisRanges(x.first, x.second, y.first, y.second, right.first, right.second);
        mZoomStack.clear();
    }
    InvalidateAndRedraw();
}

// Turns a request and an axis's own mode into the mode to use. DoAutoscale treats 0 as fit to the
// data, 1 as fit with zero included, 2 as leave alone, 3 as grow only and 4 as strip chart.
int GUIGraph2D::GetAxisScaleModeForRequest(int kind, int axisMode, bool xAxis)
{
    switch (kind)
    {
    case 0:
        // An X axis in strip chart mode stays one; any other axis is fitted to its data.
        return xAxis && axisMode == 4 ? 4 : 0;
    case 1:
    case 2:
    case 3:
    case 4:
        return kind;
    case 6:
        // This request scales even an axis whose own mode is 2; only the wish to include zero is
        // kept.
        return axisMode == 1 ? 1 : 0;
    case 7:
        // A mode 2 axis stays fixed and the others may only grow.
        return axisMode == 2 ? 2 : 3;
    default:
        return axisMode;
    }
}

// False means that there is no range to use. On an early return the ranges hold the inverted start
// values, from 1e99 to -1e99, so callers must test the result before using them.
bool GUIGraph2D::GetColumnTracesDataRange(const std::vector<STracePair>& pairs, std::pair<double, double>& xRange,
                                          std::pair<double, double>& yRange) const
{
    xRange = {1e99, -1e99};
    yRange = {1e99, -1e99};
    GDataWorld* world = GetAppBrain() ? GetAppBrain()->GetDataWorld() : nullptr;
    std::vector<std::pair<int, int>> columns;
    // Pairs in which either ID does not name a column, such as a model's curve, contribute nothing
    // to the range.
    for (const STracePair& pair : pairs)
        if (dynamic_cast<GColumn*>(GetObjectPtrFromID(pair.baseColumnID)) &&
            dynamic_cast<GColumn*>(GetObjectPtrFromID(pair.traceID)))
            columns.emplace_back(pair.baseColumnID, pair.traceID);
    if (!world || columns.empty())
        return false;
    // Stacked heights matter only when the graph draws bars, so the stacking switch alone has no
    // effect here.
    return world->GetValidDataRange(columns, xRange, yRange, mShowBaseErrorBars, mShowTraceErrorBars,
                                    mBarGraph && mStackColumns, GetID());
}

void GUIGraph2D::DoAutoscale(int kind, const std::vector<GRealPoint>* extraPoints)
{
    // The points are copied first: they may be the pending ones.
    const std::vector<GRealPoint> extra = extraPoints ? *extraPoints : std::vector<GRealPoint>();
    // Before the first layout the axis has no area, and converting between values and positions
    // would have no meaning. The request waits instead. One of another kind replaces it, while one
    // of the same kind leaves it as it is, extra points included.
    if (mXAxis.axisRect.IsEmpty())
    {
        if (mAutoscalePending && mPendingAutoscaleMode == kind)
            return;
        mAutoscalePending = true;
        mPendingAutoscaleMode = kind;
        mPendingAutoscaleValues = extra;
        return;
    }
    mAutoscalePending = false;
    const int xMode = GetAxisScaleModeForRequest(kind, mXScaleMode, true);
    const int yMode = GetAxisScaleModeForRequest(kind, mYScaleMode, false);
    const int rightMode = GetAxisScaleModeForRequest(kind, mRightYScaleMode, false);
    // With each shown axis fixed, not even the flags for default ranges or the zoom stack are
    // touched.
    if (xMode == 2 && yMode == 2 && (!mRightYAxisShown || rightMode == 2))
        return;

    std::vector<STracePair> candidates;
    // Without a right axis every trace counts for the left one. Traces with a missing or hidden
    // column take no part in the candidates.
    for (const STracePair& pair : mRightYAxisShown ? GetLeftAxisTraces() : TracePairs())
    {
        const GStdObject* base = GetObjectPtrFromID(pair.baseColumnID);
        const GStdObject* y = GetObjectPtrFromID(pair.traceID);
        if (base && y && base->IsVisible() && y->IsVisible())
            candidates.push_back(pair);
    }
    std::pair<double, double> xRange;
    std::pair<double, double> yRange;
    bool found = GetColumnTracesDataRange(candidates, xRange, yRange);
    // Extra points can define a range alone. The first one starts it, and the loop further down
    // takes in the others.
    if (!found && !extra.empty())
    {
        xRange = {extra.front().x, extra.front().x};
        yRange = {extra.front().y, extra.front().y};
        found = true;
    }
    // Remembered before the right traces are tried, because that call overwrites yRange with
    // right-axis values. These must not scale the left axis; only the X range is wanted from
    // there.
    bool leftHasData = found;
    if (!found && mRightYAxisShown && GetColumnTracesDataRange(GetRightAxisTraces(), xRange, yRange))
        found = true;

    bool changed = false;
    if (found)
    {
        mXAtDefaultRange = mYAtDefaultRange = mRightYAtDefaultRange = false;
        for (const GRealPoint& p : extra)
        {
            xRange = {std::min(xRange.first, p.x), std::max(xRange.second, p.x)};
            yRange = {std::min(yRange.first, p.y), std::max(yRange.second, p.y)};
        }
        if (xMode != 2)
        {
            double lo = xRange.first;
            double hi = xRange.second;
            if (mBarGraph)
            {
                const double x0 = std::min(mXAxis.minimum, mXAxis.maximum);
                // Half a bar is added at each side so that the outer bars are not cut off. Its
                // size in x units comes from going half a bar width along the axis from its low
                // end and back. If a bar is 20 local units wide and one x unit takes 10, half is
                // 1, and data from 0 to 9 gives -1 to 10.
                const double half = std::fabs(
                    mXAxis.LocalToValue(mXAxis.ValueToLocal(x0) + ComputeBarWidth() / 2.0) - x0);
                if (std::isfinite(half))
                {
                    lo -= half;
                    hi += half;
                }
            }
            // The strip chart window moves with the data, so it is not widened to ticks.
            if (xMode != 4)
                std::tie(lo, hi) = ComputeAutoscaleRange(lo, hi, mXAxis.logarithmic);
            if (xMode == 1)
            {
                lo = std::min(lo, 0.0);
                hi = std::max(hi, 0.0);
            }
            else if (xMode == 3)
            {
                lo = std::min(lo, mXAxis.minimum);
                hi = std::max(hi, mXAxis.maximum);
            }
            else if (xMode == 4)
            {
                // The controller fills in the record, if there is one; a column ID of 0 afterwards
                // means no window. Its upper end is used only when this graph plots against that
                // column, and otherwise the newest data sets the end.
                SColumnValidRange window;
                window.showBaseErrorBars = mShowBaseErrorBars;
                if (ZIVABrain* controller = GetDUDBrain(false))
                    controller->Message(Msg::kGetStripChartWindow, &window);
                if (window.columnID != 0 && UsesAsBaseColumn(window.columnID) && std::isfinite(window.minimum) &&
                    std::isfinite(window.maximum))
                    hi = window.maximum;
                // The window keeps its width and follows the upper end, but does not start below
                // 0. With a width of 10, data up to 25 shows 15 to 25, while data up to 4 shows 0
                // to 10.
                const double width = mXAxis.maximum - mXAxis.minimum;
                lo = hi - width;
                if (!(lo > 0.0))
                    lo = 0.0;
                if (!(hi > width))
                    hi = width;
            }
            // An axis needs some width. A range still standing at the single value 5 becomes 4 to
            // 6 when no hint is stored, because a hint of 0 counts as 1.
            if (AreNearlyEqual(lo, hi))
            {
                const double hint = mXAutoscaleHint == 0.0 ? 1.0 : mXAutoscaleHint;
                lo -= hint;
                hi += hint;
            }
            // The near-equal test keeps rounding noise from counting as a change, which would
            // clear the zoom stack and redraw.
            if (!GUtils::IsNearlyEqual(lo, mXAxis.minimum))
            {
                SetXMin(lo, false);
                changed = true;
            }
            if (!GUtils::IsNearlyEqual(hi, mXAxis.maximum))
            {
                SetXMax(hi, false);
                changed = true;
            }
        }
        // With data only on the right axis, the left one goes back to its defaults, unless it is
        // fixed or may only grow.
        if (yMode != 2 && leftHasData)
            changed |= ApplyAutoscaleRange(yMode, mYAxis.minimum, mYAxis.maximum, yRange.first, yRange.second, false);
        else if (yMode != 2 && yMode != 3 && !leftHasData)
            changed |= ResetAxisToDefaults(1);
        // The right axis gets its own Y range with its own mode; the X range found for the right
        // traces is not used here.
        if (mRightYAxisShown && rightMode != 2)
        {
            std::pair<double, double> rx;
            std::pair<double, double> ry;
            if (GetColumnTracesDataRange(GetRightAxisTraces(), rx, ry))
                changed |= ApplyAutoscaleRange(rightMode, mRightYAxis.minimum, mRightYAxis.maximum, ry.first,
                                               ry.second, true);
            else if (rightMode != 3)
                changed |= ResetAxisToDefaults(2);
        }
    }
    else
    {
        // Nothing is plotted. Fixed, grow-only and strip chart axes keep their range; the others
        // return to their defaults and are flagged as standing there.
        if (xMode != 2 && xMode != 3 && xMode != 4)
        {
            changed |= ResetAxisToDefaults(0);
            mXAtDefaultRange = true;
        }
        if (yMode != 2 && yMode != 3)
        {
            changed |= ResetAxisToDefaults(1);
            mYAtDefaultRange = true;
        }
        if (mRightYAxisShown && rightMode != 2 && rightMode != 3)
        {
            changed |= ResetAxisToDefaults(2);
            mRightYAtDefaultRange = true;
        }
    }
    // The zoom stack goes only when a range really changed, since the recorded steps no longer
    // lead back to a state that belongs to the new ranges.
    if (changed)
    {
        UpdateAxisColumns();
        mZoomStack.clear();
        InvalidateAndRedraw();
    }
}

bool GUIGraph2D::ResetAxisToDefaults(int axisIndex)
{
    // The right axis has no defaults of its own: it takes the left one's.
    const GAxis& source = axisIndex == 0 ? mXAxis : mYAxis;
    const double low = source.defaultMinimum;
    const double high = source.defaultMaximum;
    // The setters report nothing, so a change is found by comparing the ranges before and after.
    // Those of a hidden right axis read as zeros, so index 2 is of use only while the axis is
    // shown.
    const std::array<double, 6> before = GetAxisRanges();
    if (axisIndex == 0)
    {
        SetXMin(low, false);
        SetXMax(high, false);
    }
    else if (axisIndex == 1)
    {
        SetYMin(low, true, false);
        SetYMax(high, true, false);
    }
    else
    {
        SetRightYMin(low, true);
        SetRightYMax(high, true);
    }
    return before != GetAxisRanges();
}

// Handles the left and right Y axes alike. The current ends come by value, so setting the minimum
// does not disturb the later comparison for the maximum. Returns whether an end was set.
bool GUIGraph2D::ApplyAutoscaleRange(int mode, double currentMin, double currentMax, double dataLo, double dataHi,
                                     bool rightAxis)
{
    const GAxis& axis = rightAxis ? mRightYAxis : mYAxis;
    auto [lo, hi] = ComputeAutoscaleRange(dataLo, dataHi, axis.logarithmic);
    if (mode == 1)
    {
        // Mode 1 moves the nearer end to zero: 20 to 50 becomes 0 to 50, and -50 to -20 becomes
        // -50 to 0.
        if (lo > 0.0)
            lo = 0.0;
        if (hi < 0.0)
            hi = 0.0;
    }
    else if (mode == 3)
    {
        lo = std::min(lo, currentMin);
        hi = std::max(hi, currentMax);
    }
    // Data with one single value would give an axis without height, so the stored hint, or 1 if it
    // is 0, is added on both sides.
    if (lo == hi)
    {
        const double stored = rightAxis ? mRightYAutoscaleHint : mYAutoscaleHint;
        const double hint = stored == 0.0 ? 1.0 : stored;
        lo -= hint;
        hi += hint;
    }
    // The fitted range runs upwards, so it is turned round for an axis that runs downwards. A fit
    // of 0 to 50 on an axis from 100 to 0 sets the minimum to 50 and the maximum to 0.
    if (currentMin > currentMax)
        std::swap(lo, hi);
    bool changed = false;
    if (lo != currentMin)
    {
        rightAxis ? SetRightYMin(lo, true) : SetYMin(lo, true, false);
        changed = true;
    }
    if (hi != currentMax)
    {
        rightAxis ? SetRightYMax(hi, true) : SetYMax(hi, true, false);
        changed = true;
    }
    return changed;
}

// True means that the column is plotted afterwards, including when it already was. False means
// that no base column was found to pair it with; the graph's own base may have been set by then
// all the same.
bool GUIGraph2D::AddTrace(int columnID, int baseColumnID)
{
    if (IsColumnPlotted(columnID))
        return true;
    GStdObject* object = GetObjectPtrFromID(columnID);
    auto* column = dynamic_cast<GColumn*>(object);
    const bool isModel = dynamic_cast<GFunctionModel*>(object) != nullptr;
    // The first trace also decides the graph's base: the given column, else the time column of its
    // data set, else the column itself. A model is not used as its own base.
    if (mBaseColumnID == 0)
    {
        if (baseColumnID != 0)
            SetBaseColumnID(baseColumnID, true);
        else
        {
            if (auto* set = object ? dynamic_cast<GDataSet*>(object->GetParent()) : nullptr)
                if (const int timeID = set->GetTimeOrEWEColumnID(); timeID != 0)
                    SetBaseColumnID(timeID, true);
            if (mBaseColumnID == 0 && object && !isModel)
                SetBaseColumnID(columnID, true);
        }
    }

    // A base given by the caller is used as it stands; the search below runs only for 0.
    int pairBase = baseColumnID;
    if (pairBase == 0)
    {
        if (column)
        {
            // Runs that share the base column's label each plot against
            // their own column of that label.
            auto* base = dynamic_cast<GColumn*>(GetObjectPtrFromID(mBaseColumnID));
            GDataWorld* world = GetAppBrain() ? GetAppBrain()->GetDataWorld() : nullptr;
            if (base && world)
            {
                // If several data sets have a column with the base's label, the trace takes the
                // one from its own set. Where its set has none, the pair base stays 0 and the
                // trace is refused, so it is not drawn against another run's values.
                const std::wstring label = base->GetNameWithUnits();
                if (world->IsNameInMultipleDataSets(label))
                {
                    const auto* set = dynamic_cast<GDataSet*>(column->GetParent());
                    GColumn* own = set ? world->GetColumnWithUnits(set->GetName(), label) : nullptr;
                    pairBase = own ? own->GetID() : 0;
                }
                else
                    pairBase = mBaseColumnID;
            }
            else if (base)
                pairBase = mBaseColumnID;
        }
        else if (dynamic_cast<GQZTData*>(object))
            pairBase = mBaseColumnID;
    }
    // An object that is neither a column nor a GQZTData gets no base by itself, so its caller has
    // to name one.
    if (pairBase == 0)
        return false;

    std::vector<STracePair> pairs = mTracePairs;
    pairs.push_back(STracePair{pairBase, columnID});
    // The latest run is drawn last, over the others.
    GDataWorld* world = GetAppBrain() ? GetAppBrain()->GetDataWorld() : nullptr;
    // The stable partition keeps the order within both groups. A trace whose object is gone counts
    // as an older one and stays in front.
    if (const GDataSet* latest = world ? world->GetDataSet(GTextUtils::GetStringByKey(L"ZUZI_LATEST")) : nullptr)
        std::stable_partition(pairs.begin(), pairs.end(),
                              [&](const STracePair& pair)
                              {
                                  const GStdObject* y = GetObjectPtrFromID(pair.traceID);
                                  return !y || y->GetParent() != latest;
                              });
    SetTraces(pairs, true);
    return true;
}

// The same pairs again cause neither registration nor broadcast. With registerTargets the graph is
// made a listener of both columns of each pair; reading a document passes false.
void GUIGraph2D::SetTraces(const std::vector<STracePair>& pairs, bool registerTargets)
{
    if (pairs == mTracePairs)
        return;
    mTracePairs = pairs;
    if (registerTargets)
        for (const STracePair& pair : mTracePairs)
            for (int id : {pair.baseColumnID, pair.traceID})
                if (GStdObject* object = id != 0 ? GetObjectPtrFromID(id) : nullptr)
                    object->AddBroadcastTarget(GetID());
    Broadcast(Msg::kChanged, this);
}

// Takes whatever is not assigned to the right axis, so this list and that of GetRightAxisTraces
// together hold each trace pair once.
std::vector<STracePair> GUIGraph2D::GetLeftAxisTraces() const
{
    std::vector<STracePair> pairs;
    for (const STracePair& pair : TracePairs())
        if (!IsOnRightYAxis(pair.traceID))
            pairs.push_back(pair);
    return pairs;
}

std::vector<STracePair> GUIGraph2D::GetRightAxisTraces() const
{
    std::vector<STracePair> pairs;
    for (const STracePair& pair : TracePairs())
        if (IsOnRightYAxis(pair.traceID))
            pairs.push_back(pair);
    return pairs;
}

// Names each column once, in order of first appearance, although a base column is usually shared
// by several pairs.
std::vector<int> GUIGraph2D::GetTracedColumnIDs() const
{
    std::vector<int> ids;
    for (const STracePair& pair : TracePairs())
        for (int id : {pair.baseColumnID, pair.traceID})
            if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
    return ids;
}

// Looks at the pairs and not at mBaseColumnID, so the base columns of other runs count as well.
bool GUIGraph2D::UsesAsBaseColumn(int id) const
{
    const std::vector<STracePair> pairs = TracePairs();
    return std::any_of(pairs.begin(), pairs.end(), [id](const STracePair& pair) { return pair.baseColumnID == id; });
}

// A selection is taken as it is, even where it reaches past the data. Otherwise the visible range
// is cut to the trace: an axis of 0 to 10 with data from 2 to 30 gives 2 to 10. If the trace lies
// wholly out of view, lower comes back above upper.
std::pair<double, double> GUIGraph2D::GetAnalysisXRange(int traceID) const
{
    if (IsSelectionActive())
        return {std::min(mSelectionRect.left, mSelectionRect.right),
                std::max(mSelectionRect.left, mSelectionRect.right)};
    double lower = std::min(mXAxis.minimum, mXAxis.maximum);
    double upper = std::max(mXAxis.minimum, mXAxis.maximum);
    if (std::pair<double, double> data; GetTraceXRange(traceID, data))
    {
        lower = std::max(lower, data.first);
        upper = std::min(upper, data.second);
    }
    return {lower, upper};
}

// A selection always answers no, even when it covers the whole trace. So does a trace whose range
// cannot be found.
bool GUIGraph2D::AnalysisXRangeHoldsTrace(int traceID) const
{
    std::pair<double, double> data;
    return !IsSelectionActive() && GetTraceXRange(traceID, data) &&
           std::min(mXAxis.minimum, mXAxis.maximum) <= data.first &&
           std::max(mXAxis.minimum, mXAxis.maximum) >= data.second;
}

// Uses the trace's own base column, with error bars and stacking off, so the range is that of the
// plain values whatever the graph draws.
bool GUIGraph2D::GetTraceXRange(int traceID, std::pair<double, double>& range) const
{
    GDataWorld* world = GetAppBrain() ? GetAppBrain()->GetDataWorld() : nullptr;
    std::pair<double, double> yRange;
    return world && IsColumnPlotted(traceID) &&
           world->GetValidDataRange({{GetBaseColumnOfTrace(traceID), traceID}}, range, yRange, false, false,
                                    false, GetID());
}

// The readouts are computed before the broadcast, so listeners find them up to date. The position
// itself is stored last; during the broadcast a listener has to take it from the passed point, as
// the getter still gives the old one.
void GUIGraph2D::SetExaminePosition(const GRealPoint& position)
{
    if (GetBaseColumnID() == 0 || HasNoTraces())
        return;
    CalculateExamineData(position.x);
    GRealPoint announced = position;
    Broadcast(Msg::kExaminePositionChanged, &announced);
    GUIGraph::SetExaminePosition(position);
}

// The axes draw from their own ranges; the lists name what they show.
void GUIGraph2D::UpdateAxisColumns()
{
    // The old lists are copied so that the rebuilt ones can be compared with them at the end.
    const std::vector<int> x = mXAxis.columnIDs;
    const std::vector<int> y = mYAxis.columnIDs;
    const std::vector<int> right = mRightYAxis.columnIDs;
    mXAxis.columnIDs = {GetBaseColumnID()};
    mYAxis.columnIDs.clear();
    for (const STracePair& pair : GetLeftAxisTraces())
        mYAxis.columnIDs.push_back(pair.traceID);
    mRightYAxis.columnIDs.clear();
    if (mRightYAxisShown)
        for (const STracePair& pair : GetRightAxisTraces())
            mRightYAxis.columnIDs.push_back(pair.traceID);
    // Every layout of the graph asks for the lists: the same lists change
    // nothing drawn.
    if (mXAxis.columnIDs != x || mYAxis.columnIDs != y || mRightYAxis.columnIDs != right)
        InvalidateAndRedraw();
}

// Unlike the Y setters it has no broadcast switch: each real change of an X end goes to the linked
// graphs. The default is stored even when the end itself does not change.
void GUIGraph2D::SetXMin(double value, bool alsoDefault)
{
    value = GUtils::LimitMagnitude(value);
    if (alsoDefault)
        mXAxis.defaultMinimum = value;
    if (value == mXAxis.minimum)
        return;
    mXAxis.minimum = value;
    BroadcastRangeChange(0, value);
    InvalidateAndRedraw();
}

void GUIGraph2D::SetXMax(double value, bool alsoDefault)
{
    value = GUtils::LimitMagnitude(value);
    if (alsoDefault)
        mXAxis.defaultMaximum = value;
    if (value == mXAxis.maximum)
        return;
    mXAxis.maximum = value;
    BroadcastRangeChange(1, value);
    InvalidateAndRedraw();
}

// Index 0 is the X axis, 1 the left and 2 the right Y axis. Only the switch changes here; the ends
// stay, so a log axis can have an end at or below zero, which zooming checks for.
void GUIGraph2D::SetAxisLog(int axisIndex, bool log)
{
    GAxis& axis = axisIndex == 0 ? mXAxis : axisIndex == 1 ? mYAxis : mRightYAxis;
    if (axis.logarithmic == log)
        return;
    axis.logarithmic = log;
    SGraphLogChange change{axisIndex, log, GetID()};
    Broadcast(Msg::kLogChanged, &change);
    InvalidateAndRedraw();
}

void GUIGraph2D::SetXLog(bool log)
{
    SetAxisLog(0, log);
}

void GUIGraph2D::SetYLog(bool log)
{
    SetAxisLog(1, log);
}

// The index counts ends, not axes: 0 and 1 for X, 2 and 3 for left Y, 4 and 5 for right Y, with
// the minimum first. The record lives only during the call, so a receiver has to copy what it
// keeps.
void GUIGraph2D::BroadcastRangeChange(int axisIndex, double value)
{
    SGraphRangeChange change{axisIndex, value, GetID()};
    Broadcast(Msg::kRangeChanged, &change);
}

// A hidden right axis reads as 0 and 0, so its leftover range does not show up in comparisons or
// zoom records.
std::array<double, 6> GUIGraph2D::GetAxisRanges() const
{
    const bool right = mRightYAxisShown;
    return {mXAxis.minimum, mXAxis.maximum, mYAxis.minimum, mYAxis.maximum,
            right ? mRightYAxis.minimum : 0.0, right ? mRightYAxis.maximum : 0.0};
}

// Leaves the default ends alone and tells linked graphs about each end that changes.
void GUIGraph2D::SetAxisRanges(double xMin, double xMax, double yMin, double yMax, double rightYMin,
                               double rightYMax)
{
    SetXMin(xMin, false);
    SetXMax(xMax, false);
    SetYMin(yMin, true, false);
    SetYMax(yMax, true, false);
    if (mRightYAxisShown)
    {
        SetRightYMin(rightYMin, true);
        SetRightYMax(rightYMax, true);
    }
}

// Sends every setting whether or not it changed, where the setters send only changes. Graphs that
// differ from this one can so take over its whole state.
void GUIGraph2D::BroadcastAxisSettings()
{
    const GAxis* axes[] = {&mXAxis, &mYAxis, &mRightYAxis};
    const int modes[] = {mXScaleMode, mYScaleMode, mRightYScaleMode};
    for (int axis = 0; axis < 3; ++axis)
    {
        // Twice the axis number gives its minimum and one more its maximum, so axis 1 sends 2 and
        // 3.
        BroadcastRangeChange(2 * axis, axes[axis]->minimum);
        BroadcastRangeChange(2 * axis + 1, axes[axis]->maximum);
        SGraphLogChange log{axis, axes[axis]->logarithmic, GetID()};
        Broadcast(Msg::kLogChanged, &log);
        SGraphAutoscaleChange mode{axis, modes[axis], GetID()};
        Broadcast(Msg::kAutoscaleChanged, &mode);
    }
}

bool GUIGraph2D::IsLinkedSender(int senderID, bool yLink) const
{
    const std::vector<int>& links = yLink ? mYLinkIDs : mXLinkIDs;
    return std::find(links.begin(), links.end(), senderID) != links.end();
}

// X and Y links are kept apart, so a graph linked only in X ignores the sender's Y ends. The
// setters broadcast in turn, which passes a change along a chain of links until a graph already
// has the value. Ends 4 and 5 are ignored, since the right axis is not linked.
void GUIGraph2D::HandleRangeChange(const SGraphRangeChange* change)
{
    if (!GUtils::Assert(change != nullptr, __FILE__, "GUIGraph2D::HandleRangeChange", __LINE__))
        return;
    switch (change->axis)
    {
    case 0:
    case 1:
        if (IsLinkedSender(change->graphID, false))
            change->axis == 0 ? SetXMin(change->value, false) : SetXMax(change->value, false);
        break;
    case 2:
    case 3:
        if (IsLinkedSender(change->graphID, true))
            change->axis == 2 ? SetYMin(change->value, true, false) : SetYMax(change->value, true, false);
        break;
    default:
        break;
    }
}

// Accepts the change only over the link of its own axis; index 2, the right axis, is ignored.
void GUIGraph2D::HandleLogChange(const SGraphLogChange* change)
{
    if (!GUtils::Assert(change != nullptr, __FILE__, "GUIGraph2D::HandleLogChange", __LINE__))
        return;
    if (change->axis == 0 && IsLinkedSender(change->graphID, false))
        SetXLog(change->logarithmic);
    else if (change->axis == 1 && IsLinkedSender(change->graphID, true))
        SetYLog(change->logarithmic);
}

// The X mode goes through its setter, with the log change and broadcast that this brings; the Y
// mode is only stored.
void GUIGraph2D::HandleAutoscaleChange(const SGraphAutoscaleChange* change)
{
    if (!GUtils::Assert(change != nullptr, __FILE__, "GUIGraph2D::HandleAutoscaleChange", __LINE__))
        return;
    if (change->axis == 0 && IsLinkedSender(change->graphID, false))
        SetXScaleMode(change->scaleMode);
    else if (change->axis == 1 && IsLinkedSender(change->graphID, true))
        mYScaleMode = change->scaleMode;
}

// Sets the end silently and makes it the default too. Copy depends on the silence, and sets the
// source's own defaults afterwards.
void GUIGraph2D::SetValueAxisMin(double value)
{
    SetYMin(value, false, true);
}

void GUIGraph2D::SetValueAxisMax(double value)
{
    SetYMax(value, false, true);
}

void GUIGraph2D::SetValueAxisLog(bool log)
{
    SetYLog(log);
}

// There is no default to update, because the right axis takes the left one's when it is reset.
void GUIGraph2D::SetRightYMin(double value, bool broadcast)
{
    value = GUtils::LimitMagnitude(value);
    if (value == mRightYAxis.minimum)
        return;
    mRightYAxis.minimum = value;
    if (broadcast)
        BroadcastRangeChange(4, value);
    InvalidateAndRedraw();
}

void GUIGraph2D::SetRightYMax(double value, bool broadcast)
{
    value = GUtils::LimitMagnitude(value);
    if (value == mRightYAxis.maximum)
        return;
    mRightYAxis.maximum = value;
    if (broadcast)
        BroadcastRangeChange(5, value);
    InvalidateAndRedraw();
}

void GUIGraph2D::SetRightYLog(bool log)
{
    SetAxisLog(2, log);
}

// --- Document elements: the base column and the trace pairs ---


void GUIGraph2D::WriteToXDUDStream(std::wostream& stream)
{
    using T = GFileIO;
    // The order of writing matters to ProcessTag: the base column comes before the pairs and the
    // major tick switch that rely on it, and the current ends before the default ends, because
    // reading an end also sets its default.
    if (!IsWriteOn())
        return;
    GUIGraph::WriteToXDUDStream(stream);
    auto integer = [&](int tag, int value) { T::WriteTag(stream, tag, std::to_wstring(value)); };
    auto flag = [&](int tag, bool value) { T::WriteTag(stream, tag, value ? L"1" : L"0"); };
    // Labels are free text, so they are escaped here and unescaped when read.
    auto label = [&](int tag, const std::wstring& text)
    { T::WriteTag(stream, tag, GTextUtils::EscapeCharacters(text, true)); };

    // An ID that names no column (a reference a damaged paste left) would
    // name whatever object holds that ID when the text is read again.
    const int baseColumnID = dynamic_cast<GColumn*>(GetObjectPtrFromID(mBaseColumnID)) ? mBaseColumnID : 0;
    T::WriteTag(stream, T::kTagGraphPlotBaseColumnID,
                std::to_wstring(baseColumnID) + GTextUtils::GetStringByKey(L"ZUZI_SPACE"));
    std::vector<std::pair<int, int>> pairs;
    for (const STracePair& pair : mTracePairs)
        pairs.emplace_back(pair.baseColumnID, pair.traceID);
    T::WriteTag(stream, T::kTagGraphPlotTraceIDPairs, GUtils::ConvertIntPairVectorToString(pairs));
    flag(T::kTagLogXAxis, mXAxis.logarithmic);
    flag(T::kTagLogYAxis, mYAxis.logarithmic);
    flag(T::kTagLogRightYAxis, mRightYAxis.logarithmic);
    flag(T::kTagGraphShowTraceErrorBars, mShowTraceErrorBars);
    flag(T::kTagGraphShowBaseErrorBars, mShowBaseErrorBars);
    flag(T::kTagGraphConnectLines, mConnectLines);
    flag(T::kTagGraphBarGraph, mBarGraph);
    flag(T::kTagBinGraphStackColumns, mStackColumns);
    flag(T::kTagGraphShowPointProtectors, mShowPointProtectors);
    integer(T::kTagGraphMajorTickStyle, mMajorTickStyle);
    T::WriteTag(stream, T::kTagGraphMajorTickColor, T::RGBColorToString(mMajorTickColor));
    integer(T::kTagGraphMinorTickStyle, mMinorTickStyle);
    T::WriteTag(stream, T::kTagGraphMinorTickColor, T::RGBColorToString(mMinorTickColor));
    integer(T::kTagGraphPlotXAutoscale, mXScaleMode);
    integer(T::kTagGraphPlotYAutoscale, mYScaleMode);
    integer(T::kTagGraphPlotDoubleYAutoscale, mRightYScaleMode);
    flag(T::kTagGraphPlotXAutoscaleOnFirstData, mXAutoscaleOnFirstData);
    flag(T::kTagGraphPlotYAutoscaleOnFirstData, mYAutoscaleOnFirstData);
    flag(T::kTagGraphPlotDoubleYAutoscaleOnFirstData, mRightYAutoscaleOnFirstData);
    T::WriteDouble(stream, T::kTagGraphPlotXAutoscaleHint, mXAutoscaleHint);
    T::WriteDouble(stream, T::kTagGraphPlotYAutoscaleHint, mYAutoscaleHint);
    T::WriteDouble(stream, T::kTagGraphPlotDoubleYAutoscaleHint, mRightYAutoscaleHint);
    T::WriteDouble(stream, T::kTagGraphPlotXMin, mXAxis.minimum);
    T::WriteDouble(stream, T::kTagGraphPlotXMax, mXAxis.maximum);
    T::WriteDouble(stream, T::kTagGraphPlotXTicksRotatedAngle, mXAxis.labelRotation);
    flag(T::kTagShowAllValuesAsMajorTicks,
         mXAxis.categoryColumnID != 0 && GetObjectPtrFromID(mXAxis.categoryColumnID) != nullptr);
    T::WriteDouble(stream, T::kTagGraphPlotYMin, mYAxis.minimum);
    T::WriteDouble(stream, T::kTagGraphPlotYMax, mYAxis.maximum);
    T::WriteDouble(stream, T::kTagGraphPlotDefaultXMin, mXAxis.defaultMinimum);
    T::WriteDouble(stream, T::kTagGraphPlotDefaultXMax, mXAxis.defaultMaximum);
    T::WriteDouble(stream, T::kTagGraphPlotDefaultYMin, mYAxis.defaultMinimum);
    T::WriteDouble(stream, T::kTagGraphPlotDefaultYMax, mYAxis.defaultMaximum);
    label(T::kTagGraphPlotXLabel, mXLabel);
    label(T::kTagGraphPlotYLabel, mYLabel);
    flag(T::kTagGraphDrawRainbow, mDrawRainbow);
    flag(T::kTagGraphPlotDoubleYAxis, mRightYAxisShown);
    // The right axis's columns, range and label are written only while it is shown, after the flag
    // that switches it on for the reader.
    if (!mRightYAxisShown)
        return;
    T::WriteTag(stream, T::kTagGraphPlotDoubleTraceIDs, GUtils::ConvertIntVectorToString(mRightAxisColumnIDs, true, false));
    T::WriteDouble(stream, T::kTagGraphPlotDoubleYMin, mRightYAxis.minimum);
    T::WriteDouble(stream, T::kTagGraphPlotDoubleYMax, mRightYAxis.maximum);
    label(T::kTagGraphPlotDoubleYLabel, mRightYLabel);
}

bool GUIGraph2D::ProcessTag(GFileIO& reader, int tag)
{
    using T = GFileIO;
    // Reading a graph tells no linked graph of it.
    StSuspendedBroadcasts quiet(*this);
    // The helpers read the current tag's content when called, so a case pays only for the
    // conversion it needs.
    auto content = [&] { return reader.GetTagContent(tag); };
    auto integer = [&] { return GTextUtils::ConvertStringToInteger(content()); };
    auto flag = [&] { return integer() == 1; };
    // A damaged number leaves the value as it was.
    auto real = [&](double fallback)
    {
        const double value = GTextUtils::ConvertStringToNumber(content());
        return std::isfinite(value) ? value : fallback;
    };
    switch (tag)
    {
    case T::kTagGraphPlotBaseColumnID:
        // Set without listening to the column; the traces found so far are paired anew, and the
        // pairs tag that follows replaces them.
        SetBaseColumnID(integer(), false);
        return true;
    case T::kTagGraphPlotTraceIDPairs:
    {
        // The count ends the reading and sizes nothing.
        std::vector<STracePair> pairs;
        for (const auto& [base, trace] : GUtils::ConvertStringToIntPairVector(content()))
            pairs.push_back(STracePair{base, trace});
        SetTraces(pairs, false);
        return true;
    }
    case T::kTagLogXAxis:
        SetXLog(flag());
        return true;
    case T::kTagLogYAxis:
        SetYLog(flag());
        return true;
    case T::kTagLogRightYAxis:
        SetRightYLog(flag());
        return true;
    case T::kTagGraphShowTraceErrorBars:
        mShowTraceErrorBars = flag();
        return true;
    case T::kTagGraphShowBaseErrorBars:
        mShowBaseErrorBars = flag();
        return true;
    case T::kTagGraphConnectLines:
        mConnectLines = flag();
        return true;
    case T::kTagGraphBarGraph:
        mBarGraph = flag();
        return true;
    // Both tags set the same switch, but only the first is written, so the second is accepted for
    // reading alone.
    case T::kTagBinGraphStackColumns:
    case T::kTagGraphPlotHistogramStackColumns:
        mStackColumns = flag();
        return true;
    case T::kTagGraphShowPointProtectors:
        mShowPointProtectors = flag();
        return true;
    case T::kTagGraphDrawRainbow:
        mDrawRainbow = flag();
        return true;
    case T::kTagGraphMajorTickStyle:
        mMajorTickStyle = integer();
        return true;
    case T::kTagGraphMinorTickStyle:
        mMinorTickStyle = integer();
        return true;
    case T::kTagGraphMajorTickColor:
        mMajorTickColor = T::StringToRGBColor(content());
        return true;
    case T::kTagGraphMinorTickColor:
        mMinorTickColor = T::StringToRGBColor(content());
        return true;
    case T::kTagGraphPlotXAutoscale:
        // Through the setter, so that mode 4 also makes the axis linear. The mode is written after
        // the log tag and therefore wins.
        SetXScaleMode(integer());
        return true;
    case T::kTagGraphPlotYAutoscale:
        mYScaleMode = integer();
        return true;
    case T::kTagGraphPlotDoubleYAutoscale:
        mRightYScaleMode = integer();
        return true;
    case T::kTagGraphPlotXAutoscaleOnFirstData:
        mXAutoscaleOnFirstData = GTextUtils::ConvertStringToNumber(content()) == 1.0;
        return true;
    case T::kTagGraphPlotYAutoscaleOnFirstData:
        mYAutoscaleOnFirstData = flag();
        return true;
    case T::kTagGraphPlotDoubleYAutoscaleOnFirstData:
        mRightYAutoscaleOnFirstData = flag();
        return true;
    case T::kTagGraphPlotXAutoscaleHint:
        mXAutoscaleHint = real(mXAutoscaleHint);
        return true;
    case T::kTagGraphPlotYAutoscaleHint:
        mYAutoscaleHint = real(mYAutoscaleHint);
        return true;
    case T::kTagGraphPlotDoubleYAutoscaleHint:
        mRightYAutoscaleHint = real(mRightYAutoscaleHint);
        return true;
    case T::kTagGraphPlotXMin:
        // Sets the default as well, so text without default tags still resets to the range it was
        // saved with. Default tags, when present, come later and replace it.
        SetXMin(real(mXAxis.minimum), true);
        return true;
    case T::kTagGraphPlotXMax:
        SetXMax(real(mXAxis.maximum), true);
        return true;
    case T::kTagGraphPlotYMin:
        SetYMin(real(mYAxis.minimum), true, true);
        return true;
    case T::kTagGraphPlotYMax:
        SetYMax(real(mYAxis.maximum), true, true);
        return true;
    case T::kTagGraphPlotDefaultXMin:
        // Written straight to the axis, so the magnitude limit that the setters apply has to be
        // applied here.
        mXAxis.defaultMinimum = GUtils::LimitMagnitude(real(mXAxis.defaultMinimum));
        return true;
    case T::kTagGraphPlotDefaultXMax:
        mXAxis.defaultMaximum = GUtils::LimitMagnitude(real(mXAxis.defaultMaximum));
        return true;
    case T::kTagGraphPlotDefaultYMin:
        mYAxis.defaultMinimum = GUtils::LimitMagnitude(real(mYAxis.defaultMinimum));
        return true;
    case T::kTagGraphPlotDefaultYMax:
        mYAxis.defaultMaximum = GUtils::LimitMagnitude(real(mYAxis.defaultMaximum));
        return true;
    case T::kTagGraphPlotXTicksRotatedAngle:
        mXAxis.labelRotation = real(mXAxis.labelRotation);
        return true;
    case T::kTagShowAllValuesAsMajorTicks:
        SetShowAllValuesAsMajorTicks(flag());
        return true;
    case T::kTagGraphPlotXLabel:
        mXLabel = GTextUtils::UnescapeCharacters(content());
        return true;
    case T::kTagGraphPlotYLabel:
        mYLabel = GTextUtils::UnescapeCharacters(content());
        return true;
    case T::kTagGraphPlotDoubleYLabel:
        mRightYLabel = GTextUtils::UnescapeCharacters(content());
        return true;
    case T::kTagGraphPlotDoubleYAxis:
        SetRightYAxis(flag());
        return true;
    case T::kTagGraphPlotDoubleTraceIDs:
        // The listed columns are assigned to the right axis first and then plotted if they are not
        // yet; AddTrace returns at once for those the pairs already brought in.
        SetRightYAxisColumnIDs(GUtils::ConvertStringToIntVector(content()));
        for (int id : GetRightYAxisColumnIDs())
            if (id != 0)
                AddTrace(id, 0);
        return true;
    case T::kTagGraphPlotDoubleYMin:
        SetRightYMin(real(mRightYAxis.minimum), true);
        return true;
    case T::kTagGraphPlotDoubleYMax:
        SetRightYMax(real(mRightYAxis.maximum), true);
        return true;
    default:
        // Title, colours of the title, selection tools and the common elements are left to the
        // base class, whose answer tells whether the tag was known.
        return GUIGraph::ProcessTag(reader, tag);
    }
}

// Swaps the ID in place without pairing anew, listening or broadcasting. Changes applied one after
// another can chain: 1 to 2 followed by 2 to 3 turns 1 into 3, so the caller has to choose the
// order or the new IDs with care.
void GUIGraph2D::ReplaceColumnID(const SColumnIDChange& change)
{
    // Here 0 means no column. Replacing it would give a base or tick column to a graph that has
    // none.
    if (change.oldID == 0)
        return;
    if (mBaseColumnID == change.oldID)
        mBaseColumnID = change.newID;
    if (mXAxis.categoryColumnID == change.oldID)
        mXAxis.categoryColumnID = change.newID;
    for (STracePair& pair : mTracePairs)
    {
        if (pair.baseColumnID == change.oldID)
            pair.baseColumnID = change.newID;
        if (pair.traceID == change.oldID)
            pair.traceID = change.newID;
    }
    std::replace(mRightAxisColumnIDs.begin(), mRightAxisColumnIDs.end(), change.oldID, change.newID);
}
