// The cartesian graph's options record: the defaults of a new graph, the
// record a graph fills for the options dialogs, applying an edited record,
// and the checks the dialogs run before they accept one.
#include "GUIGraphCartesian.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFunctionModel.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>

namespace
{
// Scale modes of an axis, as stored in the members and in the options record. Mode 2 leaves the
// range to the user, so the code below skips autoscaling for it.
constexpr int kManualScaleMode = 2;
constexpr int kLargerOnlyScaleMode = 3;
constexpr int kStripChartMode = 4;
constexpr int kAutoscaleWithZeroMode = 1;
// Arguments for DoAutoscale form a second set of numbers: 2 means manual as a mode, but as a
// request it means that nothing needs autoscaling. Keep the two apart when adding values.
constexpr int kUnchangedRequest = 2;
constexpr int kByScaleModeRequest = 5;
constexpr int kAllAxesRequest = 6;
// Fallback ranges for an axis whose two ends coincide. The logarithmic one starts at 1 because
// zero has no logarithm; 1 to 1000000 spans six decades.
constexpr double kLinearLow = 0.0;
constexpr double kLinearHigh = 100.0;
constexpr double kLogLow = 1.0;
constexpr double kLogHigh = 1000000.0;

GDataWorld* World()
{
    // Null when there is no application brain, so callers test the result before using it.
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDataWorld() : nullptr;
}

GColumn* ColumnOf(int id)
{
    // The cast yields null for an id without an object and also for an object of another class.
    // The code below relies on this to tell data columns from function models, which share the
    // trace lists.
    return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

bool IsManualSensorConfiguration()
{
    // Set-up mode 1 counts as manual; without an application brain the answer is false.
    const GApplicationBrain* brain = GetAppBrain();
    return brain && brain->GetSensorSetupMode() == 1;
}

bool Contains(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Units and number format of the axis' column when the list is exactly one
// column.
void FillSingleColumnFormat(SGraphYAxisOptions& axis)
{
    // An empty list or several columns leave units and format untouched, because several columns
    // need not share one unit.
    if (axis.columnIDs.size() != 1)
        return;
    if (GColumn* column = ColumnOf(axis.columnIDs.front()))
    {
        axis.units = column->GetUnits();
        axis.numberFormat = column->GetNumberFormat();
    }
}

void Show(const wchar_t* key)
{
    GUtils::MessageBoxW(GTextUtils::GetStringByKey(key));
}

bool IsValidNumber(double value)
{
    // Rejects NaN as well as both infinities, none of which can be the end of a drawn axis.
    return std::isfinite(value);
}
} // namespace

SGUIGraphCartesianMultiDlgOptions GUIGraphCartesian::GetDefaultSGUIGraphCartesianMultiDlgOptions()
{
    // The apply flags decide what SetSGUIGraphCartesianMultiDlgOptions takes over. Where only a
    // flag is set below, the value stays as the record's own construction leaves it.
    SGUIGraphCartesianMultiDlgOptions options;
    options.applyTraceErrorBars = options.showTraceErrorBars = true;
    options.applyBaseErrorBars = options.showBaseErrorBars = true;
    options.applyPointProtectors = true;
    options.applyConnectLines = options.connectLines = true;
    options.applyBarGraph = true;
    options.applyShowPoints = true;
    options.applyShowTangent = true;
    options.applyInterpolate = true;
    options.applyCursorStatus = true;
    options.applyShowLegend = true;
    options.applyTitle = true;
    options.applyTitleColor = true;
    options.titleColor = GXColor::GetStandardColor(46);
    options.applyMajorTickStyle = true;
    options.majorTickStyle = 1;
    options.applyMajorTickColor = true;
    options.majorTickColor = GXColor::GetStandardColor(43);
    options.applyMinorTickStyle = true;
    options.minorTickStyle = 0;
    options.applyMinorTickColor = true;
    options.minorTickColor = GXColor::GetStandardColor(43);
    // In manual sensor set-up new data never lands on graphs by itself.
    options.applyAddNewData = !IsManualSensorConfiguration();
    // The value is false either way; in manual sensor set-up the flag above is also off, so
    // applying the record leaves the graph's present setting alone.
    options.addNewData = false;
    // With the flag off, applying the defaults keeps whatever rainbow setting the graph has.
    options.applyDrawRainbow = false;

    options.xAxis.scaleMode = kLargerOnlyScaleMode;
    options.xAxis.minimum = kLinearLow;
    options.xAxis.maximum = kLinearHigh;
    // Both Y axes start with the same mode and range as the X axis, so a right axis switched on
    // later already has a usable range of 0 to 100.
    for (SGraphYAxisOptions* axis : {&options.leftAxis, &options.rightAxis})
    {
        axis->scaleMode = kLargerOnlyScaleMode;
        axis->minimum = kLinearLow;
        axis->maximum = kLinearHigh;
    }
    options.rightAxis.shown = false;
    return options;
}

SGUIGraphCartesianMultiDlgOptions GUIGraphCartesian::GetSGUIGraphCartesianMultiDlgOptions()
{
    // Each display setting is copied from its member with its apply flag on, so passing the record
    // back unedited writes the same values. A new setting needs a line here and a matching one in
    // the setter.
    SGUIGraphCartesianMultiDlgOptions options;
    options.applyTraceErrorBars = true;
    options.showTraceErrorBars = mShowTraceErrorBars;
    options.applyBaseErrorBars = true;
    options.showBaseErrorBars = mShowBaseErrorBars;
    options.applyPointProtectors = true;
    options.showPointProtectors = mShowPointProtectors;
    options.applyConnectLines = true;
    options.connectLines = mConnectLines;
    options.applyBarGraph = true;
    options.barGraph = mBarGraph;
    options.applyShowPoints = true;
    options.showPoints = mShowPoints;
    options.applyShowTangent = true;
    options.showTangent = mShowTangent;
    options.applyInterpolate = true;
    options.interpolate = mInterpolate;
    options.applyCursorStatus = true;
    options.showCursorStatus = mShowCursorStatus;
    options.applyShowLegend = true;
    options.showLegend = mShowLegend;
    options.applyTitle = true;
    options.title = mTitle;
    options.applyTitleColor = true;
    options.titleColor = mTitleColor;
    options.applyMajorTickStyle = true;
    options.majorTickStyle = mMajorTickStyle;
    options.applyMajorTickColor = true;
    options.majorTickColor = mMajorTickColor;
    options.applyMinorTickStyle = true;
    options.minorTickStyle = mMinorTickStyle;
    options.applyMinorTickColor = true;
    options.minorTickColor = mMinorTickColor;
    options.applyAddNewData = true;
    options.addNewData = GetAddNewData();
    options.applyDrawRainbow = true;
    options.drawRainbow = mDrawRainbow;

    SGraphXAxisOptions& x = options.xAxis;
    if (GDataWorld* world = World())
        x.columnLabels = world->GetUniqueColumnNames(false, true, false);
    // A graph without a base column gets a null here; label, units and number format then keep
    // their initial values.
    GColumn* base = ColumnOf(mBaseColumnID);
    if (base)
    {
        x.label = base->GetNameWithUnits();
        x.numberFormat = base->GetNumberFormat();
        x.units = base->GetUnits();
    }
    x.scaleMode = mXScaleMode;
    x.minimum = mXAxis.minimum;
    x.maximum = mXAxis.maximum;
    x.stripChartWidth = mXAxis.maximum - mXAxis.minimum;
    x.tickAngle = mXAxis.labelRotation;
    // There is no separate switch for this option: it counts as on when the category column id
    // leads to an existing object. The setter compares against the same test.
    x.showAllValuesAsMajorTicks = GetObjectPtrFromID(mXAxis.categoryColumnID) != nullptr;
    x.logarithmic = mXAxis.logarithmic;

    SGraphYAxisOptions& left = options.leftAxis;
    left.xLabel = x.label;
    // The source of the left list depends on the right axis: only while that axis is shown are the
    // left traces asked for separately.
    left.columnIDs = mRightYAxisShown ? GetLeftAxisColumnIDsOfType68(false) : GetPlottedColumnIDs(false);
    left.scaleMode = mYScaleMode;
    left.minimum = mYAxis.minimum;
    left.maximum = mYAxis.maximum;
    left.label = mYLabel;
    // Must follow the assignment of columnIDs, since the helper looks at the length of that list.
    FillSingleColumnFormat(left);
    left.logarithmic = mYAxis.logarithmic;

    SGraphYAxisOptions& right = options.rightAxis;
    right.xLabel = x.label;
    right.columnIDs = mRightAxisColumnIDs;
    right.shown = mRightYAxisShown;
    right.scaleMode = mRightYScaleMode;
    right.minimum = mRightYAxis.minimum;
    right.maximum = mRightYAxis.maximum;
    right.label = mRightYLabel;
    right.logarithmic = mRightYAxis.logarithmic;
    FillSingleColumnFormat(right);
    return options;
}

void GUIGraphCartesian::SetSGUIGraphCartesianMultiDlgOptions(const SGUIGraphCartesianMultiDlgOptions& options)
{
    const SGraphXAxisOptions& x = options.xAxis;
    const SGraphYAxisOptions& left = options.leftAxis;
    const SGraphYAxisOptions& right = options.rightAxis;
    // Collects whether the steps below call for an autoscale, which then runs once at the end. A
    // later step overwrites the request of an earlier one.
    int request = kUnchangedRequest;

    // Held back until the whole record is in place, so that linked graphs don't follow
    // half-applied settings. An early return added below would have to resume broadcasts first.
    SuspendBroadcasts();
    // The logarithmic switches have no apply flag: they are taken from the record every time, so a
    // caller must fill them even for a small change. They come first because the error bar rules
    // and the fallback ranges below read the axes' new state.
    SetXLog(x.logarithmic);
    SetYLog(left.logarithmic);
    SetRightYLog(right.logarithmic);

    if (options.applyTraceErrorBars)
        mShowTraceErrorBars = options.showTraceErrorBars;
    if (options.applyBaseErrorBars)
        mShowBaseErrorBars = options.showBaseErrorBars;
    // Error bars have no meaning on a logarithmic axis.
    if (mXAxis.logarithmic)
        mShowBaseErrorBars = false;
    // One flag serves the traces of both Y axes, so a single logarithmic Y axis turns the bars off
    // for all of them. This has to come after the record's own value was taken, or that value
    // would switch them on again.
    if (mYAxis.logarithmic || mRightYAxis.logarithmic)
        mShowTraceErrorBars = false;
    if (options.applyPointProtectors)
        mShowPointProtectors = options.showPointProtectors;
    if (options.applyConnectLines)
        mConnectLines = options.connectLines;
    if (options.applyBarGraph)
        mBarGraph = options.barGraph;
    if (options.applyShowPoints)
        mShowPoints = options.showPoints;
    if (options.applyShowTangent)
        mShowTangent = options.showTangent;
    // Acts only on a change. It stands after the show-points step on purpose: switching
    // interpolation on overrides a record that says showPoints is false.
    if (options.applyInterpolate && options.interpolate != mInterpolate)
    {
        mInterpolate = options.interpolate;
        // Interpolated values are read from the examine readout.
        if (mInterpolate)
            mShowPoints = true;
    }
    // One option drives two members, the cursor status and the cursor delta.
    if (options.applyCursorStatus)
        mShowCursorStatus = mShowCursorDelta = options.showCursorStatus;
    if (options.applyShowLegend)
        mShowLegend = options.showLegend;

    if (options.applyTitle)
        mTitle = options.title;
    if (options.applyTitleColor)
        mTitleColor = options.titleColor;
    if (options.applyMajorTickStyle)
        mMajorTickStyle = options.majorTickStyle;
    if (options.applyMajorTickColor)
        mMajorTickColor = options.majorTickColor;
    if (options.applyMinorTickStyle)
        mMinorTickStyle = options.minorTickStyle;
    if (options.applyMinorTickColor)
        mMinorTickColor = options.minorTickColor;
    if (options.applyAddNewData)
        SetAddNewData(options.addNewData);
    if (options.applyDrawRainbow)
        mDrawRainbow = options.drawRainbow;

    // --- X axis ---
    if (x.applyScaleMode && x.scaleMode != mXScaleMode)
    {
        // The mode is set before the range because the next steps test mXScaleMode, and a strip
        // chart treats its ends differently.
        request = kByScaleModeRequest;
        SetXScaleMode(x.scaleMode);
    }
    // A strip chart ignores the record's maximum; its right end comes from the present window
    // below.
    if (x.applyMaximum && mXScaleMode != kStripChartMode)
        SetXMax(x.maximum, true);
    if (x.applyMinimum)
    {
        // In this mode the flag for the minimum stands for the window width.
        if (mXScaleMode == kStripChartMode)
        {
            // The window keeps its right end and takes the width.
            const double width = x.stripChartWidth;
            // Read before SetXMax is called, since both new ends are derived from the old right
            // end.
            const double end = mXAxis.maximum;
            double low = 0.0;
            double high = 0.0;
            if (mXAxis.logarithmic)
            {
                // Here the width counts decades. With an end of 10000 and a width of 2 the factor
                // is 100 and the window runs from 100 to 10000. With an end of 50 the low end
                // would be 0.5, so it is held at 1 and the high end becomes 100.
                const double decades = std::pow(10.0, width);
                low = std::max(end / decades, kLogLow);
                high = decades < end ? end : decades;
            }
            else
            {
                // With an end of 100 and a width of 30 the window becomes 70 to 100. With an end
                // of 20 the low end would be -10, so it is held at 0 and the high end grows to 30,
                // which keeps the full width.
                low = std::max(end - width, kLinearLow);
                high = end > width ? end : width;
            }
            SetXMax(high, true);
            SetXMin(low, true);
        }
        else
            SetXMin(x.minimum, true);
    }
    // An axis of zero length can't be scaled, so equal ends are replaced by the standard range.
    // The test runs even when the record changed neither end.
    if (mXAxis.minimum == mXAxis.maximum)
    {
        SetXMin(mXAxis.logarithmic ? kLogLow : kLinearLow, true);
        SetXMax(mXAxis.logarithmic ? kLogHigh : kLinearHigh, true);
    }
    if (x.applyTickAngle)
        mXAxis.labelRotation = x.tickAngle;
    if (x.applyShowAllValues &&
        x.showAllValuesAsMajorTicks != (GetObjectPtrFromID(mXAxis.categoryColumnID) != nullptr))
    {
        // Reached only when the option really changes.
        request = kAllAxesRequest;
        SetShowAllValuesAsMajorTicks(x.showAllValuesAsMajorTicks);
    }

    // --- X column: looked up by label in the data sets of the traces ---
    std::vector<int> traced = left.applyColumns ? left.columnIDs : GetLeftYAxisColumnIDs();
    // Uses the lists the graph will have after this call, although the traces themselves are
    // replaced further down. The X column is thus searched for in the data sets of the new traces,
    // not the old ones.
    const std::vector<int> rightList = right.applyColumns ? right.columnIDs : mRightAxisColumnIDs;
    traced.insert(traced.end(), rightList.begin(), rightList.end());
    std::vector<GDataSet*> sets;
    for (int id : traced)
    {
        GStdObject* object = GetObjectPtrFromID(id);
        // Deleted objects and function models say nothing about which data set to search.
        if (!object || dynamic_cast<GFunctionModel*>(object))
            continue;
        auto* set = dynamic_cast<GDataSet*>(object->GetParent());
        if (!GUtils::Assert(set != nullptr, __FILE__, "GUIGraphCartesian::SetSGUIGraphCartesianMultiDlgOptions",
                            __LINE__))
            continue;
        // Each data set is kept once, in the order of the traces, which later decides which
        // candidate comes first.
        if (std::find(sets.begin(), sets.end(), set) == sets.end())
            sets.push_back(set);
    }
    if (x.applyColumn)
    {
        std::vector<int> candidates;
        // At most one candidate per data set; sets without a column of that label add none.
        for (GDataSet* set : sets)
            if (GColumn* column = set->GetColumnByNameWithUnits(x.label))
                candidates.push_back(column->GetID());
        // When no traced data set has the label, the whole document is searched, but a match
        // counts only if it is the single one. With two or more the choice would be arbitrary, so
        // the base column stays.
        if (candidates.empty())
            if (GDataWorld* world = World())
                if (const std::vector<int> named = world->GetColumnIDsByNameWithUnits(x.label); named.size() == 1)
                    candidates = named;
        // A base column that is already among the candidates is kept. With candidates 12 and 31
        // and base column 31 nothing happens; with base column 8 the graph changes to 12.
        if (!candidates.empty() && !Contains(candidates, mBaseColumnID))
        {
            SetBaseColumnID(candidates.front(), true);
            // A new base column brings other values, so the X axis is fitted at once, except in
            // manual mode, where the range set above must stand.
            if (mXScaleMode != kManualScaleMode)
                DoAutoscale(mXScaleMode, nullptr);
        }
    }

    // --- Left Y axis ---
    if (left.applyColumns && left.columnIDs != GetPlottedColumnIDs(false))
    {
        request = kByScaleModeRequest;
        // Copies of the right axis list and the function models are taken before the traces are
        // replaced, because both are put back afterwards; the record's left list doesn't carry the
        // models.
        const std::vector<int> rightColumns = mRightAxisColumnIDs;
        const std::vector<int> models = GetDistinctFunctionModelIDs();
        ReplaceTraces(left.columnIDs);
        for (int id : models)
            if (id != 0)
                AddTrace(id, 0);
        SetRightYAxisColumnIDs(rightColumns);
    }
    if (left.applyScaleMode && left.scaleMode != mYScaleMode)
    {
        request = kByScaleModeRequest;
        // Set directly on the member; the autoscale for it is left to the request at the end.
        mYScaleMode = left.scaleMode;
    }
    if (left.applyMinimum)
        SetYMin(left.minimum, true, true);
    if (left.applyMaximum)
        SetYMax(left.maximum, true, true);
    if (left.applyLabel)
        mYLabel = left.label;
    // Comes after both ends were set, since either one alone may make them equal for a moment.
    if (mYAxis.minimum == mYAxis.maximum)
    {
        SetYMin(mYAxis.logarithmic ? kLogLow : kLinearLow, true, false);
        SetYMax(mYAxis.logarithmic ? kLogHigh : kLinearHigh, true, false);
    }

    // --- Right Y axis ---
    if (right.applyScaleMode && right.scaleMode != mRightYScaleMode)
    {
        request = kByScaleModeRequest;
        mRightYScaleMode = right.scaleMode;
    }
    if (right.applyMinimum)
        SetRightYMin(right.minimum, true);
    if (right.applyMaximum)
        SetRightYMax(right.maximum, true);
    if (mRightYAxis.minimum == mRightYAxis.maximum)
    {
        SetRightYMin(mRightYAxis.logarithmic ? kLogLow : kLinearLow, true);
        SetRightYMax(mRightYAxis.logarithmic ? kLogHigh : kLinearHigh, true);
    }
    if (right.applyShown)
    {
        if (right.shown)
        {
            // The axis is switched on before columns are assigned to it.
            SetRightYAxis(true);
            if (right.applyColumns)
            {
                if (left.columnIDs != GetLeftYAxisColumnIDs())
                {
                    request = kByScaleModeRequest;
                    // Only ids that resolve to columns are removed, so function model traces
                    // survive the change of columns.
                    for (int id : GetLeftYAxisColumnIDs())
                        if (ColumnOf(id))
                            RemoveTrace(id);
                    for (int id : left.columnIDs)
                    {
                        // A column that moves from right to left must leave the right list before
                        // it is added. With 7 in the right list and 5 and 7 in the new left list,
                        // 7 would otherwise still count as a right axis trace.
                        if (IsOnRightYAxis(id))
                            RemoveFromRightYAxis(id);
                        if (id != 0)
                            AddTrace(id, 0);
                    }
                }
                if (right.columnIDs != mRightAxisColumnIDs)
                {
                    request = kByScaleModeRequest;
                    // The loop runs over a copy, so removing a trace may alter the member list
                    // without upsetting the iteration.
                    for (int id : std::vector<int>(mRightAxisColumnIDs))
                        if (ColumnOf(id))
                            RemoveTrace(id);
                    SetRightYAxisColumnIDs(right.columnIDs);
                }
            }
            if (right.applyLabel)
                mRightYLabel = right.label;
        }
        else
        {
            // The right axis' traces go with it; they do not move left.
            for (int id : std::vector<int>(mRightAxisColumnIDs))
            {
                // Taken off the right axis first and removed as a trace second; the axis itself is
                // hidden only after its last trace is gone.
                RemoveFromRightYAxis(id);
                RemoveTrace(id);
            }
            SetRightYAxis(false);
        }
    }

    // One manual axis holds back this autoscale for the whole graph, as the request isn't limited
    // to a single axis. The right axis has a say only while it is shown.
    if (request != kUnchangedRequest && x.scaleMode != kManualScaleMode && left.scaleMode != kManualScaleMode &&
        (!mRightYAxisShown || right.scaleMode != kManualScaleMode))
        DoAutoscale(request, nullptr);

    // Linked graphs hear of the change only now, when ranges, columns and any autoscale are final;
    // the axis state follows as the last step.
    ResumeBroadcastsAndNotify();
    BroadcastAxisSettings();
}

// --- Checks before a dialog accepts ---

int GUIGraphCartesian::ValidateXAxisOptions(const SGraphXAxisOptions& x)
{
    // Range checks need all three flags; with one missing, part of the range would come from the
    // graph and can't be judged from the record alone.
    const bool rangeGiven = x.applyMinimum && x.applyMaximum && x.applyScaleMode;
    // Two NaN ends don't compare equal, so they pass here and are caught by the number checks
    // below.
    if (rangeGiven && x.scaleMode == kManualScaleMode && x.minimum == x.maximum)
    {
        Show(L"ZUZI_BAD_AXISMINMAX");
        return 1;
    }
    // Only modes 2 and 3 use the typed ends of the X axis, so an unreadable entry doesn't block
    // the other modes.
    const bool fixedEnds =
        x.applyScaleMode && (x.scaleMode == kManualScaleMode || x.scaleMode == kLargerOnlyScaleMode);
    if (fixedEnds && x.applyMinimum && !IsValidNumber(x.minimum))
    {
        Show(L"ZUZI_BAD_AXISMIN");
        return 3;
    }
    if (fixedEnds && x.applyMaximum && !IsValidNumber(x.maximum))
    {
        Show(L"ZUZI_BAD_AXISMAX");
        return 4;
    }
    // An empty label is a question, not an error: the user may accept a graph without an X column.
    // Refusing gives 7, and either answer ends the checks.
    if (x.applyColumn && x.label.empty())
        return GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_NO_XAXIS_TO_DISPLAY")) ? 0 : 7;
    if (x.logarithmic && !x.columnAllowsLog)
    {
        Show(L"ZUZI_BAD_LOGAXISCOLUMN");
        return 11;
    }
    // Autoscaling that includes zero can't work on a logarithmic axis, as zero has no place on it.
    if (x.logarithmic && x.applyScaleMode && x.scaleMode == kAutoscaleWithZeroMode)
    {
        Show(L"ZUZI_BAD_LOG_AUTOSCALE");
        return 11;
    }
    // Both ends must be above zero: 0 to 100 is refused, 0.1 to 100 passes.
    if (rangeGiven && x.logarithmic && (x.maximum <= 0.0 || x.minimum <= 0.0))
    {
        Show(L"ZUZI_BAD_LOGAXISMINMAX");
        return 1;
    }
    if (x.scaleMode == kStripChartMode && !IsValidNumber(x.stripChartWidth))
    {
        Show(L"ZUZI_BAD_STRIPCHART_WIDTH");
        return 12;
    }
    return 0;
}

int GUIGraphCartesian::ValidateYAxisOptions(const SGraphYAxisOptions& y)
{
    const bool rangeGiven = y.applyMinimum && y.applyMaximum && y.applyScaleMode;
    if (rangeGiven && y.scaleMode == kManualScaleMode && y.minimum == y.maximum)
    {
        Show(L"ZUZI_BAD_AXISMINMAX");
        return 2;
    }
    // Unlike on the X axis, the ends are checked in every scale mode as long as their flags are
    // on. Codes 5 and 6 take the place of 3 and 4, so a caller can tell the axes apart.
    if (y.applyMinimum && !IsValidNumber(y.minimum))
    {
        Show(L"ZUZI_BAD_AXISMIN");
        return 5;
    }
    if (y.applyMaximum && !IsValidNumber(y.maximum))
    {
        Show(L"ZUZI_BAD_AXISMAX");
        return 6;
    }
    if (y.applyColumns && y.columnIDs.empty())
        return GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_NO_YAXIS_TO_DISPLAY")) ? 0 : 8;
    if (y.logarithmic && !y.columnsAllowLog)
    {
        Show(L"ZUZI_BAD_LOGAXISCOLUMN");
        return 11;
    }
    if (y.logarithmic && y.applyScaleMode && y.scaleMode == kAutoscaleWithZeroMode)
    {
        Show(L"ZUZI_BAD_LOG_AUTOSCALE");
        return 11;
    }
    if (rangeGiven && y.logarithmic && (y.maximum <= 0.0 || y.minimum <= 0.0))
    {
        Show(L"ZUZI_BAD_LOGAXISMINMAX");
        return 2;
    }
    return 0;
}

int GUIGraphCartesian::ValidateRightYAxisOptions(const SGraphYAxisOptions& right, const SGraphYAxisOptions& left)
{
    // A hidden axis is never checked, so leftover values in its record can't keep a dialog open.
    if (!right.shown)
        return 0;
    const bool rangeGiven = right.applyMinimum && right.applyMaximum && right.applyScaleMode;
    if (rangeGiven && right.scaleMode == kManualScaleMode && right.minimum == right.maximum)
    {
        Show(L"ZUZI_BAD_AXISMINMAX");
        return 2;
    }
    if (right.applyMinimum && !IsValidNumber(right.minimum))
    {
        Show(L"ZUZI_BAD_AXISMIN");
        return 5;
    }
    if (right.applyMaximum && !IsValidNumber(right.maximum))
    {
        Show(L"ZUZI_BAD_AXISMAX");
        return 6;
    }
    // No answer leads to 0 here: a shown right axis needs at least one trace. The answer only
    // selects between 9 and 8, which the caller can treat differently.
    if (right.applyColumns && right.columnIDs.empty())
        return GUtils::YesNo(GTextUtils::GetStringByKey(L"ZUZI_ATLEAST_ONE_TRACE_TO_DISPLAY")) ? 9 : 8;
    if (rangeGiven && right.logarithmic && (right.maximum <= 0.0 || right.minimum <= 0.0))
    {
        Show(L"ZUZI_BAD_LOGAXISMINMAX");
        return 2;
    }
    if (right.logarithmic && !right.columnsAllowLog)
    {
        Show(L"ZUZI_BAD_LOGAXISCOLUMN");
        return 11;
    }
    if (right.logarithmic && right.applyScaleMode && right.scaleMode == kAutoscaleWithZeroMode)
    {
        Show(L"ZUZI_BAD_LOG_AUTOSCALE");
        return 11;
    }
    // A column may be on one Y axis only. With 3 and 4 on the left and 4 and 6 on the right,
    // column 4 gives code 10. The lists are compared only when both are to be applied.
    int code = 0;
    if (right.applyColumns && left.applyColumns)
        for (int id : right.columnIDs)
            if (Contains(left.columnIDs, id))
            {
                Show(L"ZUZI_SAME_TRACES");
                code = 10;
            }
    return code;
}

int GUIGraphCartesian::ValidateSGUIGraphCartesianMultiDlgOptions(const SGUIGraphCartesianMultiDlgOptions& options)
{
    // Each axis is checked only if those before it gave 0, so the user deals with one axis at a
    // time. The right axis comes last and also gets the left record, which it needs to find shared
    // columns.
    int code = ValidateXAxisOptions(options.xAxis);
    if (code == 0)
        code = ValidateYAxisOptions(options.leftAxis);
    if (code == 0)
        code = ValidateRightYAxisOptions(options.rightAxis, options.leftAxis);
    return code;
}
