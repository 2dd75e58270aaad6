/*
 * Moves the axis settings of a cartesian graph between three borrowed records (X, left Y and right
 * Y) and the controls of a page. Attach supplies the records, SetControls writes them to the page,
 * the handlers keep dependent controls in step, and GetControls reads the page back. Each axis has
 * a pair of linear and a pair of logarithmic limits; typing updates the pair of the current scale,
 * and switching the scale shows the other. Text written by the code goes through WriteText, which
 * keeps the change handlers from taking it for typing.
 */
#include "GGraphCartesianAxesPanel.h"

#include "GApplicationBrain.h"
#include "GAxis.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "SGraphXAxisOptions.h"
#include "SGraphYAxisOptions.h"

#include <algorithm>
#include <cmath>

namespace
{
GDataWorld* DataWorld()
{
    GApplicationBrain* brain = GetAppBrain();
    return brain ? brain->GetDataWorld() : nullptr;
}

// A linear search, used to keep the short ID lists free of duplicates and of data sets that are
// not offered.
bool Contains(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

GColumn* ColumnOf(int id)
{
    // Null both for an ID that no longer resolves and for an object that is not a column.
    return dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
}

bool HoldsNumbers(const GColumn* column)
{
    return column && column->GetDataType() == 0;
}

int CurrentSelection(GXPlatformWindow* window, int comboID)
{
    // Starts at -1, so a combo that reports nothing counts as one without a selection.
    int selection = -1;
    GDialogs::OSGetCurSel(window, comboID, &selection, true);
    return selection;
}
} // namespace

// --- Shared helpers ---

void GGraphCartesianAxesPanel::ReadTriState(GXPlatformWindow* window, int boxID, bool* known, bool* value)
{
    // Works on copies, so a missing control leaves both outputs untouched. A mixed box sets known
    // to false but keeps the old value, because its tick says nothing about it.
    bool determinate = *known;
    bool checked = *value;
    if (!GDialogs::OSGetTriStateCheck(window, boxID, &determinate, &checked))
        return;
    *known = determinate;
    if (determinate)
        *value = checked;
}

std::wstring GGraphCartesianAxesPanel::FormatLimit(double value, const SNumberFormat& format)
{
    return GAxis::FormatNumber(value, format);
}

std::wstring GGraphCartesianAxesPanel::FormatPlain(double value)
{
    return GTextUtils::ConvertNumberToString(value, 3, 0, false);
}

double GGraphCartesianAxesPanel::ParseLimit(const std::wstring& text, const SNumberFormat& format,
                                            double fallBack)
{
    return GColumn::TextToValue(text, format, fallBack);
}

// The entries are the string table texts from the first to the last key. Any negative selection
// becomes -1, which leaves the combo without a choice.
void GGraphCartesianAxesPanel::FillRangeCombo(GXPlatformWindow* window, int comboID, const wchar_t* firstKey,
                                              const wchar_t* lastKey, int selection)
{
    GDialogs::SetListContentsFromStringTable(window, comboID, GTextUtils::GetStringIndexByKey(firstKey),
                                             GTextUtils::GetStringIndexByKey(lastKey), std::wstring(),
                                             selection >= 0 ? selection : -1, true);
}

// The angle is chosen by its text and not by an index, so it must be formatted in the way the
// entries are written. An unknown angle leaves the text empty.
void GGraphCartesianAxesPanel::FillRotationCombo(GXPlatformWindow* window, int comboID, double angle,
                                                 bool known)
{
    // The entries are the texts after the opening key.
    GDialogs::SetListContentsFromStringTable(
        window, comboID, GTextUtils::GetStringIndexByKey(L"ZUZI_XTICK_START_ROTATION") + 1,
        GTextUtils::GetStringIndexByKey(L"ZUZI_XTICK_LAST_ROTATION"),
        known ? FormatPlain(angle) : std::wstring(), -1, true);
}

// Picks the data sets whose columns may be plotted against the base column. If "Time" occurs in
// two data sets, just these two are offered. An empty label, or a name that is not shared, offers
// every data set directly in the data world.
std::vector<int> GGraphCartesianAxesPanel::DataSetsForBaseLabel(const std::wstring& label)
{
    GDataWorld* world = DataWorld();
    if (!world)
        return {};
    if (!label.empty() && world->IsNameInMultipleDataSets(label))
        return world->GetDataSetsWithNamedChild(label);
    std::vector<int> offered;
    for (int id : world->GetChildIDVector())
        if (dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(id)))
            offered.push_back(id);
    return offered;
}

// Fills the list and opens the data sets that hold chosen columns. With 10, 20 and 30 offered and
// a chosen column in 20, only 20 is opened. IDs of deleted columns are skipped.
void GGraphCartesianAxesPanel::FillDataObjectList(GXPlatformWindow* window, int listID,
                                                  const std::vector<int>& offered, bool known,
                                                  const std::vector<int>& columnIDs)
{
    std::vector<int> chosen;
    std::vector<int> expanded;
    if (known)
        for (int id : columnIDs)
            if (GStdObject* object = GStdObject::GetObjectPtrFromID(id))
            {
                chosen.push_back(id);
                const int dataSet = object->GetParentID();
                if (Contains(offered, dataSet) && !Contains(expanded, dataSet))
                    expanded.push_back(dataSet);
            }
    // Nothing chosen, or nothing chosen within the offered data sets: open them all so that the
    // columns can be seen.
    if (expanded.empty())
        expanded = offered;
    GDialogs::OSSetDataObjectList(window, listID, offered, expanded, chosen);
}

void GGraphCartesianAxesPanel::FillColumnList(GXPlatformWindow* window, int listID,
                                              const SGraphYAxisOptions& axis,
                                              const std::wstring& xColumnLabel)
{
    // Without a data world the list keeps its contents instead of being emptied.
    if (!DataWorld())
        return;
    FillDataObjectList(window, listID, DataSetsForBaseLabel(xColumnLabel), axis.applyColumns, axis.columnIDs);
}

void GGraphCartesianAxesPanel::StoreListSelection(GXPlatformWindow* window, int listID, bool* known,
                                                  std::vector<int>* columnIDs)
{
    std::vector<int> chosen;
    if (!known || !columnIDs || !GDialogs::OSGetDataObjectListSelection(window, listID, &chosen))
        return;
    // When the axes differ in their columns, the selection becomes definite only if it departs
    // from the stored IDs. An untouched empty list over empty IDs thus stays undetermined and is
    // not taken for "no columns".
    if (*known || chosen != *columnIDs)
    {
        *columnIDs = chosen;
        *known = true;
    }
}

void GGraphCartesianAxesPanel::StoreListSelection(GXPlatformWindow* window, int listID,
                                                  SGraphYAxisOptions* axis)
{
    if (axis)
        StoreListSelection(window, listID, &axis->applyColumns, &axis->columnIDs);
}

bool GGraphCartesianAxesPanel::ColumnAllowsLog(const std::wstring& label)
{
    GDataWorld* world = DataWorld();
    // False too when the label names no column or there is no data world.
    return world && HoldsNumbers(world->GetColumnWithUnits(label));
}

// A column that does not hold numbers refuses the log axis at once. Take two IDs, a numeric column
// and a deleted one: the lenient check skips the deleted one and allows the axis, the strict check
// refuses it. If no column decides, as with an empty list, the result is the start value.
bool GGraphCartesianAxesPanel::ColumnsAllowLog(const std::vector<int>& columnIDs, bool strict, bool start)
{
    bool allowed = start;
    for (int id : columnIDs)
    {
        const GColumn* column = ColumnOf(id);
        if (!column && !strict)
            continue;
        if (!HoldsNumbers(column))
            return false;
        allowed = true;
    }
    return allowed;
}

// --- The page ---

void GGraphCartesianAxesPanel::Attach(GXPlatformWindow* page, SGraphXAxisOptions* x, SGraphYAxisOptions* left,
                                      SGraphYAxisOptions* right)
{
    // Only keeps the pointers; the records must outlive their use here. The controls are filled by
    // SetControls, which does nothing unless the page and all three records are set.
    mPlatformDialog = page;
    mX = x;
    mLeft = left;
    mRight = right;
}

void GGraphCartesianAxesPanel::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}

void GGraphCartesianAxesPanel::WriteText(int controlID, const std::wstring& text)
{
    // The flag is saved and put back, not simply set to true, so that writes made while the page
    // is still being filled do not switch the handlers on too early.
    const bool ready = mControlsReady;
    mControlsReady = false;
    GDialogs::OSSetControlText(mPlatformDialog, controlID, text);
    mControlsReady = ready;
}

std::wstring GGraphCartesianAxesPanel::ReadText(int controlID, bool* present) const
{
    // The present flag tells a missing control from an empty edit. Callers leave the record alone
    // in the first case.
    std::wstring text;
    *present = GDialogs::OSGetControlText(mPlatformDialog, controlID, &text);
    return text;
}

std::wstring GGraphCartesianAxesPanel::SelectedXColumn() const
{
    std::wstring label;
    // Text in the combo counts only if an entry is selected; otherwise the label is empty and the
    // lists offer all data sets.
    if (CurrentSelection(mPlatformDialog, kXColumnID) >= 0)
        GDialogs::OSGetControlText(mPlatformDialog, kXColumnID, &label);
    return label;
}

// Fills the page from the records. The order matters: the handlers called in between read the
// combos and boxes back into the records, so each control has to be filled before the handler that
// reads it. The column lists come after the base column because it decides which data sets they
// offer.
void GGraphCartesianAxesPanel::SetControls()
{
    GXPlatformWindow* page = mPlatformDialog;
    if (!page || !mX || !mLeft || !mRight)
        return;
    SGraphXAxisOptions& x = *mX;

    // 1. The base column.
    GDialogs::OSSetUnicodeComboContents(page, kXColumnID, x.columnLabels,
                                        x.applyColumn ? x.label : std::wstring(), -1, true);
    // 2. The X pairs and the strip width.
    mXPairs.Fill(x.logarithmic, x.minimum, x.maximum);
    // Outside the strip-chart mode the length of the linear range serves as the first width, so 10
    // to 35 gives 25. The absolute value covers a range that runs backwards.
    mStripWidth =
        x.scaleMode == kStripChartMode ? x.stripChartWidth : std::fabs(mXPairs.linear[1] - mXPairs.linear[0]);
    // 3. The X scaling.
    FillRangeCombo(page, kXScalingID, L"ZUZI_AUTOSCALE_SC_0", L"ZUZI_AUTOSCALE_SC_LAST",
                   x.applyScaleMode ? x.scaleMode : -1);
    // 4. The log boxes.
    GDialogs::OSSetTriStateCheck(page, kXLogID, x.logarithmicKnown, x.logarithmic);
    GDialogs::OSSetTriStateCheck(page, kYLogID, mLeft->logarithmicKnown, mLeft->logarithmic);
    GDialogs::OSSetTriStateCheck(page, kRightLogID, mRight->logarithmicKnown, mRight->logarithmic);
    // 5.
    OnXScaling();
    // 6. The tick-label angle.
    FillRotationCombo(page, kRotationID, x.tickAngle, x.applyTickAngle);
    // 7. All values major; a log axis has neither.
    GDialogs::OSSetTriStateCheck(page, kAllMajorID, x.applyShowAllValues, x.showAllValuesAsMajorTicks);
    // Done here as well as in OnXLog, because the boxes and the angle list have been filled again
    // since that ran.
    if (x.logarithmic)
    {
        GDialogs::OSEnableControl(page, kAllMajorID, false);
        GDialogs::OSEnableControl(page, kRotationID, false);
    }
    // 8. The left Y axis.
    SetYAxis(mLeft, &mLeftPairs, kYLabelID, kYScalingID, kYBottomID, kYTopID);
    // Reads the scaling combo that SetYAxis has just filled, so it cannot come earlier.
    OnYScaling();
    // 9. The right axis box and both column lists.
    GDialogs::OSSetTriStateCheck(page, kRightAxisID, mRight->applyShown, mRight->shown);
    OnRightYAxisChanged();
    const std::wstring xLabel = SelectedXColumn();
    FillColumnList(page, kYColumnsID, *mLeft, xLabel);
    FillColumnList(page, kRightColumnsID, *mRight, xLabel);
    // FillColumnList selects the stored columns again, so the selection of a hidden axis has to be
    // cleared after it.
    if (!mRight->shown)
        GDialogs::OSSetDataObjectListSelection(page, kRightColumnsID, {});
    // 10. The right Y axis.
    SetYAxis(mRight, &mRightPairs, kRightLabelID, kRightScalingID, kRightBottomID, kRightTopID);
    // Also ran within OnRightYAxisChanged, but at that point the right scaling combo was not yet
    // filled. This second call sees the real mode.
    OnRightYScaling();
}

// Serves both Y axes. The pair is filled even for limits that are not known, while their edits
// stay empty to show that the axes differ.
void GGraphCartesianAxesPanel::SetYAxis(SGraphYAxisOptions* axis, SAxisLimitPairs* pairs, int labelID,
                                        int scalingID, int bottomID, int topID)
{
    pairs->Fill(axis->logarithmic, axis->minimum, axis->maximum);
    if (axis->applyLabel)
        WriteText(labelID, axis->label);
    FillRangeCombo(mPlatformDialog, scalingID, L"ZUZI_AUTOSCALE_0", L"ZUZI_AUTOSCALE_LAST",
                   axis->applyScaleMode ? axis->scaleMode : -1);
    WriteText(bottomID, axis->applyMinimum ? FormatLimit(axis->minimum, axis->numberFormat) : std::wstring());
    WriteText(topID, axis->applyMaximum ? FormatLimit(axis->maximum, axis->numberFormat) : std::wstring());
}

// The old value is the fallback for the conversion. The known flag is only ever turned on here,
// and only for a finite number, so a limit that was never set does not become definite through
// NaN.
void GGraphCartesianAxesPanel::ReadLimit(int editID, const SNumberFormat& format, double* value, bool* known)
{
    bool present = false;
    const std::wstring text = ReadText(editID, &present);
    if (!present)
        return;
    *value = ParseLimit(text, format, *value);
    if (!*known && std::isfinite(*value))
        *known = true;
}

void GGraphCartesianAxesPanel::ReadYAxis(SGraphYAxisOptions* axis, int listID, int scalingID, int bottomID,
                                         int topID, int labelID)
{
    // A list ID of 0 stands for an axis without a column list.
    if (listID != 0)
        StoreListSelection(mPlatformDialog, listID, axis);
    // A layout without the combo leaves the mode as it was.
    int mode = axis->applyScaleMode ? axis->scaleMode : -1;
    GDialogs::OSGetCurSel(mPlatformDialog, scalingID, &mode, true);
    // A combo without a selection leaves the mode undetermined and stores -1, which FillRangeCombo
    // shows again as no choice.
    axis->applyScaleMode = mode >= 0;
    axis->scaleMode = mode;
    ReadLimit(bottomID, axis->numberFormat, &axis->minimum, &axis->applyMinimum);
    ReadLimit(topID, axis->numberFormat, &axis->maximum, &axis->applyMaximum);
    GDialogs::OSGetControlText(mPlatformDialog, labelID, &axis->label);
}

// Reads the page into the records. The scaling mode has to be read before the left end, whose
// meaning depends on it, and the boxes before the right axis and the log checks, which rely on the
// fresh values.
void GGraphCartesianAxesPanel::GetControls()
{
    GXPlatformWindow* page = mPlatformDialog;
    if (!page || !mX || !mLeft || !mRight)
        return;
    SGraphXAxisOptions& x = *mX;

    // 1. The base column.
    if (CurrentSelection(page, kXColumnID) >= 0)
    {
        x.applyColumn = true;
        GDialogs::OSGetControlText(page, kXColumnID, &x.label);
    }
    else
        x.applyColumn = false;
    // 2. The X scaling.
    const int mode = CurrentSelection(page, kXScalingID);
    // With no selection only the flag is cleared. The last mode stays in the record, and the
    // strip-chart test below still uses it.
    x.applyScaleMode = mode >= 0;
    if (mode >= 0)
        x.scaleMode = mode;
    // 3. The left end, which is the strip's width in the strip-chart mode.
    bool present = false;
    const std::wstring leftText = ReadText(kXLeftID, &present);
    if (present)
    {
        x.minimum = ParseLimit(leftText, x.numberFormat, x.minimum);
        // In the strip-chart mode the edit holds a width: "60" stores 60. A text that gives no
        // finite number keeps the old width.
        if (x.scaleMode == kStripChartMode)
            if (const double width = GTextUtils::ConvertStringToNumber(leftText); std::isfinite(width))
                x.stripChartWidth = width;
        if (!x.applyMinimum && std::isfinite(x.minimum))
            x.applyMinimum = true;
    }
    // 4. The right end.
    ReadLimit(kXRightID, x.numberFormat, &x.maximum, &x.applyMaximum);
    // 5. The tick-label angle.
    const std::wstring angle = ReadText(kRotationID, &present);
    // An empty angle means that it is undetermined, so the stored angle and its flag are left
    // alone.
    if (present && !angle.empty())
    {
        x.applyTickAngle = true;
        x.tickAngle = GTextUtils::ConvertStringToNumber(angle);
    }
    // 6.
    ReadTriState(page, kAllMajorID, &x.applyShowAllValues, &x.showAllValuesAsMajorTicks);
    // 6 to 8. The left Y axis.
    ReadYAxis(mLeft, kYColumnsID, kYScalingID, kYBottomID, kYTopID, kYLabelID);
    // 9. The log boxes and the right axis box.
    ReadTriState(page, kXLogID, &x.logarithmicKnown, &x.logarithmic);
    ReadTriState(page, kYLogID, &mLeft->logarithmicKnown, &mLeft->logarithmic);
    ReadTriState(page, kRightLogID, &mRight->logarithmicKnown, &mRight->logarithmic);
    // Read before the test below, so that a right axis switched on just now has its settings
    // collected.
    ReadTriState(page, kRightAxisID, &mRight->applyShown, &mRight->shown);
    // 10. The right Y axis, while shown.
    if (mRight->shown)
        ReadYAxis(mRight, kRightColumnsID, kRightScalingID, kRightBottomID, kRightTopID, kRightLabelID);
    // 11. Whether the columns allow the log axes asked for.
    if (x.logarithmic)
        x.columnAllowsLog = ColumnAllowsLog(x.label);
    // The left check is lenient and skips columns that are gone. The right one below is strict, so
    // a single missing column refuses its log axis. Both start from the stored answer, which
    // stands if the list is empty.
    if (mLeft->logarithmic)
        mLeft->columnsAllowLog = ColumnsAllowLog(mLeft->columnIDs, false, mLeft->columnsAllowLog);
    if (mRight->logarithmic)
        mRight->columnsAllowLog = ColumnsAllowLog(mRight->columnIDs, true, mRight->columnsAllowLog);
}

// --- Handlers ---

void GGraphCartesianAxesPanel::OnXScaling()
{
    GXPlatformWindow* page = mPlatformDialog;
    if (!page || !mX)
        return;
    // The record's mode is the default, so a page without the combo keeps its mode.
    int mode = mX->scaleMode;
    GDialogs::OSGetCurSel(page, kXScalingID, &mode, true);
    mX->scaleMode = mode;
    // The edits take input only where it has a use: as limits or, in the strip-chart mode, as a
    // width.
    const bool typed = UsesTypedLimits(mode) || mode == kStripChartMode;
    GDialogs::OSEnableControl(page, kXLeftID, typed);
    GDialogs::OSEnableControl(page, kXRightID, typed);
    // A strip chart has a width instead of two ends, so the left edit is relabelled to carry the
    // width and the right one is hidden. The other modes undo this below.
    if (mode == kStripChartMode)
    {
        WriteText(kXLeftLabelID, GTextUtils::GetStringByKey(L"ZUZI_WIDTH_LABEL"));
        GDialogs::OSShowControl(page, kXRightID, false);
        GDialogs::OSShowControl(page, kXRightLabelID, false);
        WriteText(kXLeftID, FormatPlain(mStripWidth));
        // A strip chart is never logarithmic.
        GDialogs::OSSetTriStateCheck(page, kXLogID, true, false);
        GDialogs::OSEnableControl(page, kXLogID, false);
        // Takes the box just cleared into the record and enables the controls that a log axis
        // blocks. It writes no limits in this mode, so the width in the left edit survives.
        OnXLog();
        return;
    }
    WriteText(kXLeftLabelID, GTextUtils::GetStringByKey(L"ZUZI_LEFT_LABEL"));
    WriteText(kXRightLabelID, GTextUtils::GetStringByKey(L"ZUZI_RIGHT_LABEL"));
    GDialogs::OSShowControl(page, kXRightID, true);
    GDialogs::OSShowControl(page, kXRightLabelID, true);
    GDialogs::OSEnableControl(page, kXLogID, true);
    OnXLog();
    // Chosen after OnXLog, which may have changed the scale. The two edits are then written once
    // more, now in the axis's own number format and empty where the limit is not known.
    const double* pair = mXPairs.Of(mX->logarithmic);
    WriteText(kXLeftID, mX->applyMinimum ? FormatLimit(pair[0], mX->numberFormat) : std::wstring());
    WriteText(kXRightID, mX->applyMaximum ? FormatLimit(pair[1], mX->numberFormat) : std::wstring());
}

void GGraphCartesianAxesPanel::OnXLog()
{
    GXPlatformWindow* page = mPlatformDialog;
    if (!page || !mX)
        return;
    // A click on a mixed box has to end in a definite state. This comes before the read, which
    // ignores the tick of a mixed box.
    GDialogs::OSResolveTriStateCheck(page, kXLogID, &mX->logarithmicKnown);
    ReadTriState(page, kXLogID, &mX->logarithmicKnown, &mX->logarithmic);
    const bool log = mX->logarithmic;
    // A log axis has neither all-major ticks nor rotated labels, so the box is cleared, the angle
    // goes back to 0 and both controls are disabled at the end.
    if (log)
    {
        GDialogs::OSSetTriStateCheck(page, kAllMajorID, true, false);
        WriteText(kXLeftID, FormatPlain(mXPairs.logarithmic[0]));
        WriteText(kXRightID, FormatPlain(mXPairs.logarithmic[1]));
        mX->tickAngle = 0.0;
        FillRotationCombo(page, kRotationID, mX->tickAngle, mX->applyTickAngle);
    }
    else if (mX->scaleMode != kStripChartMode)
    {
        // Skipped for a strip chart, where the left edit holds the width and not a limit.
        WriteText(kXLeftID, FormatPlain(mXPairs.linear[0]));
        WriteText(kXRightID, FormatPlain(mXPairs.linear[1]));
    }
    GDialogs::OSEnableControl(page, kAllMajorID, !log);
    GDialogs::OSEnableControl(page, kRotationID, !log);
}

void GGraphCartesianAxesPanel::OnYScaling()
{
    // Limits can be typed only in the modes that use them; otherwise the edits are shown but
    // disabled.
    const bool typed = UsesTypedLimits(CurrentSelection(mPlatformDialog, kYScalingID));
    GDialogs::OSEnableControl(mPlatformDialog, kYBottomID, typed);
    GDialogs::OSEnableControl(mPlatformDialog, kYTopID, typed);
}

void GGraphCartesianAxesPanel::OnRightYScaling()
{
    // The right axis must be shown as well. The field labels follow the same rule, so they are
    // grey whenever the limits cannot be typed.
    const bool on = mRight && mRight->shown;
    const bool typed = on && UsesTypedLimits(CurrentSelection(mPlatformDialog, kRightScalingID));
    for (int id : {kRightBottomID, kRightTopID, kRightLabelLabelID, kRightColumnsLabelID,
                   kRightScalingLabelID, kRightBottomLabelID, kRightTopLabelID})
        GDialogs::OSEnableControl(mPlatformDialog, id, typed);
}

// A new base column can change which data sets are offered. The current selections are stored
// first because refilling the lists draws them from the records and would otherwise lose them.
void GGraphCartesianAxesPanel::OnXColumn()
{
    StoreListSelection(mPlatformDialog, kYColumnsID, mLeft);
    StoreListSelection(mPlatformDialog, kRightColumnsID, mRight);
    const std::wstring xLabel = SelectedXColumn();
    if (mLeft)
        FillColumnList(mPlatformDialog, kYColumnsID, *mLeft, xLabel);
    if (mRight)
        FillColumnList(mPlatformDialog, kRightColumnsID, *mRight, xLabel);
}

void GGraphCartesianAxesPanel::OnYLog()
{
    if (!mLeft)
        return;
    GDialogs::OSResolveTriStateCheck(mPlatformDialog, kYLogID, &mLeft->logarithmicKnown);
    ReadTriState(mPlatformDialog, kYLogID, &mLeft->logarithmicKnown, &mLeft->logarithmic);
    // Shows the limits kept for the new scale. What was typed for the old one is already in its
    // own pair through the text handlers, so switching back restores it.
    ShowPair(&mLeftPairs, mLeft->logarithmic, kYBottomID, kYTopID);
}

void GGraphCartesianAxesPanel::OnRightYLog()
{
    if (!mRight)
        return;
    GDialogs::OSResolveTriStateCheck(mPlatformDialog, kRightLogID, &mRight->logarithmicKnown);
    ReadTriState(mPlatformDialog, kRightLogID, &mRight->logarithmicKnown, &mRight->logarithmic);
    // Works like the left axis, but on the right axis's own pair, so the two scales can be
    // switched independently.
    ShowPair(&mRightPairs, mRight->logarithmic, kRightBottomID, kRightTopID);
}

// Writes through WriteText, so the formatted text is not parsed and stored over the exact values
// in the pair.
void GGraphCartesianAxesPanel::ShowPair(SAxisLimitPairs* pairs, bool log, int bottomID, int topID)
{
    const double* pair = pairs->Of(log);
    WriteText(bottomID, FormatPlain(pair[0]));
    WriteText(topID, FormatPlain(pair[1]));
}

void GGraphCartesianAxesPanel::OnRightYAxisClicked()
{
    if (!mRight)
        return;
    GDialogs::OSResolveTriStateCheck(mPlatformDialog, kRightAxisID, &mRight->applyShown);
    ReadTriState(mPlatformDialog, kRightAxisID, &mRight->applyShown, &mRight->shown);
    // The click only settles the record; what follows from it is applied in the method below,
    // which SetControls calls as well, without a click.
    OnRightYAxisChanged();
}

void GGraphCartesianAxesPanel::OnRightYAxisChanged()
{
    if (!mRight)
        return;
    GXPlatformWindow* page = mPlatformDialog;
    const bool on = mRight->shown;
    // A hidden axis must not keep a selection or a ticked log box. The box gets a definite
    // unticked state, which GetControls then stores as not logarithmic.
    if (!on)
    {
        GDialogs::OSSetDataObjectListSelection(page, kRightColumnsID, {});
        GDialogs::OSSetTriStateCheck(page, kRightLogID, true, false);
    }
    for (int id : {kRightLabelID, kRightColumnsID, kRightScalingID, kRightLogID})
        GDialogs::OSEnableControl(page, id, on);
    GDialogs::OSSetDataObjectListActive(page, kRightColumnsID, on);
    // The limits and the labels depend on both the shown state and the scaling mode, so they are
    // left to this method.
    OnRightYScaling();
}

void GGraphCartesianAxesPanel::OnAllMajorClicked()
{
    // Only records that the choice is now definite; GetControls reads the tick.
    if (mX)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kAllMajorID, &mX->applyShowAllValues);
}

void GGraphCartesianAxesPanel::OnYLabelEdited()
{
    // Marks the label as definite once it is edited. GetControls reads the text itself.
    if (mLeft)
        mLeft->applyLabel = true;
}

// Puts a typed limit into the pair of the current scale, index 0 for the left or bottom end and 1
// for the right or top end. Typing 20 into the left edit of a log axis changes only the first
// logarithmic limit; the linear one waits unchanged.
void GGraphCartesianAxesPanel::StoreTypedLimit(int editID, SAxisLimitPairs* pairs, bool log, int index,
                                               const SNumberFormat& format)
{
    // Ignores texts written by the code itself, for which WriteText has cleared the flag.
    if (!mControlsReady)
        return;
    bool present = false;
    const std::wstring text = ReadText(editID, &present);
    if (!present)
        return;
    double* pair = pairs->Of(log);
    pair[index] = ParseLimit(text, format, pair[index]);
}

void GGraphCartesianAxesPanel::OnXLeftTextChanged()
{
    if (!mControlsReady || !mX)
        return;
    // The same edit has two meanings, and the width must not end up among the limits. In modes
    // without typed limits the text is ignored.
    if (mX->scaleMode == kStripChartMode)
    {
        bool present = false;
        const std::wstring text = ReadText(kXLeftID, &present);
        if (present)
            mStripWidth = GTextUtils::ConvertStringToNumber(text);
    }
    else if (UsesTypedLimits(mX->scaleMode))
        StoreTypedLimit(kXLeftID, &mXPairs, mX->logarithmic, 0, mX->numberFormat);
}

void GGraphCartesianAxesPanel::OnXRightTextChanged()
{
    // Needs no strip-chart case, because the right edit is hidden in that mode.
    if (mX)
        StoreTypedLimit(kXRightID, &mXPairs, mX->logarithmic, 1, mX->numberFormat);
}

void GGraphCartesianAxesPanel::OnYBottomTextChanged()
{
    // The scale comes from the record, which OnYLog keeps current, so the limit lands in the pair
    // that is shown.
    if (mLeft)
        StoreTypedLimit(kYBottomID, &mLeftPairs, mLeft->logarithmic, 0, mLeft->numberFormat);
}

void GGraphCartesianAxesPanel::OnYTopTextChanged()
{
    if (mLeft)
        StoreTypedLimit(kYTopID, &mLeftPairs, mLeft->logarithmic, 1, mLeft->numberFormat);
}

void GGraphCartesianAxesPanel::OnRightBottomTextChanged()
{
    if (mRight)
        StoreTypedLimit(kRightBottomID, &mRightPairs, mRight->logarithmic, 0, mRight->numberFormat);
}

void GGraphCartesianAxesPanel::OnRightTopTextChanged()
{
    if (mRight)
        StoreTypedLimit(kRightTopID, &mRightPairs, mRight->logarithmic, 1, mRight->numberFormat);
}
