/*
 * Runs the options of a graph's x axis: the column, the scaling, the limits, the tick labels and
 * the log box. mPairs holds one pair of limits for the linear and one for the log scale, and
 * mStripWidth holds the strip chart's width, so switching does not mix them. The text handlers and
 * WriteText share mControlsReady, which tells the user's typing from the dialog's own writes. OnOK
 * reads the controls afresh into the record and ends with the validation.
 */
#include "GXOptionsDlg.h"

#include "GDialogs.h"
#include "GGraphCartesianAxesPanel.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUIGraphCartesian.h"
#include "SGraphXAxisOptions.h"

#include <cmath>

namespace
{
using Axes = GGraphCartesianAxesPanel;

// A two-state box into the value; false, the value kept, without the box.
bool ReadBox(GXPlatformWindow* window, int boxID, bool* value)
{
    bool enabled = false;
    // The call serves as a test that the box exists; the enabled state is not used, so a disabled
    // box is read too.
    if (!GDialogs::OSIsControlEnabled(window, boxID, &enabled))
        return false;
    bool checked = false;
    GDialogs::OSIsButtonChecked(window, boxID, &checked);
    *value = checked;
    return true;
}
} // namespace

void GXOptionsDlg::WriteText(int controlID, const std::wstring& text)
{
    // Text set by code also raises the change notice, which OnLeftTextChanged and
    // OnRightTextChanged must ignore. The earlier state is put back, not true, so a write made
    // before the controls are ready leaves the flag clear.
    const bool ready = mControlsReady;
    mControlsReady = false;
    GDialogs::OSSetControlText(mPlatformDialog, controlID, text);
    mControlsReady = ready;
}

void GXOptionsDlg::Initialize(GXPlatformWindow* window, SGraphXAxisOptions* record)
{
    mPlatformDialog = window;
    mRecord = record;
    if (!window || !record)
        return;
    SGraphXAxisOptions& x = *record;
    GDialogs::OSSetUnicodeComboContents(window, kColumnID, x.columnLabels,
                                        x.applyColumn ? x.label : std::wstring(), -1, true);
    mPairs.Fill(x.logarithmic, x.minimum, x.maximum);
    // Outside the strip chart the width starts as the linear span: limits 2 and 12 give 10, and so
    // do 12 and 2.
    mStripWidth = x.scaleMode == Axes::kStripChartMode ? x.stripChartWidth
                                                       : std::fabs(mPairs.linear[1] - mPairs.linear[0]);
    Axes::FillRangeCombo(window, kScalingID, L"ZUZI_AUTOSCALE_SC_0", L"ZUZI_AUTOSCALE_SC_LAST",
                         x.applyScaleMode ? x.scaleMode : -1);
    GDialogs::OSSetButtonChecked(window, kLogID, x.logarithmic);
    // Must follow the scaling list and the log box, since it reads the one and may clear the
    // other. It can also change x.logarithmic, which the lines below use.
    OnScaling();
    Axes::FillRotationCombo(window, kRotationID, x.tickAngle, x.applyTickAngle);
    GDialogs::OSSetButtonChecked(window, kAllMajorID, x.showAllValuesAsMajorTicks);
    GDialogs::OSEnableControl(window, kAllMajorID, !x.logarithmic);
}

void GXOptionsDlg::OnScaling()
{
    GXPlatformWindow* window = mPlatformDialog;
    if (!window || !mRecord)
        return;
    SGraphXAxisOptions& x = *mRecord;
    GDialogs::OSGetCurSel(window, kScalingID, &x.scaleMode, true);
    const bool typed = Axes::UsesTypedLimits(x.scaleMode) || x.scaleMode == Axes::kStripChartMode;
    GDialogs::OSEnableControl(window, kLeftID, typed);
    GDialogs::OSEnableControl(window, kRightID, typed);
    if (x.scaleMode == Axes::kStripChartMode)
    {
        WriteText(kLeftLabelID, GTextUtils::GetStringByKey(L"ZUZI_WIDTH_LABEL"));
        GDialogs::OSShowControl(window, kRightID, false);
        GDialogs::OSShowControl(window, kRightLabelID, false);
        WriteText(kLeftID, Axes::FormatPlain(mStripWidth));
        // A strip chart is never logarithmic.
        GDialogs::OSSetButtonChecked(window, kLogID, false);
        GDialogs::OSEnableControl(window, kLogID, false);
        // Takes the cleared box into the record and enables the major-tick box; OnLog writes no
        // limits in this mode, so the width stays in the field.
        OnLog();
        return;
    }
    WriteText(kLeftLabelID, GTextUtils::GetStringByKey(L"ZUZI_LEFT_LABEL"));
    WriteText(kRightLabelID, GTextUtils::GetStringByKey(L"ZUZI_RIGHT_LABEL"));
    GDialogs::OSShowControl(window, kRightID, true);
    GDialogs::OSShowControl(window, kRightLabelID, true);
    GDialogs::OSEnableControl(window, kLogID, true);
    const double* pair = mPairs.Of(x.logarithmic);
    // A limit not marked to apply shows as an empty field; WriteText keeps that blank from
    // reaching mPairs.
    WriteText(kLeftID, x.applyMinimum ? Axes::FormatLimit(pair[0], x.numberFormat) : std::wstring());
    WriteText(kRightID, x.applyMaximum ? Axes::FormatLimit(pair[1], x.numberFormat) : std::wstring());
}

void GXOptionsDlg::OnLog()
{
    GXPlatformWindow* window = mPlatformDialog;
    if (!window || !mRecord)
        return;
    SGraphXAxisOptions& x = *mRecord;
    ReadBox(window, kLogID, &x.logarithmic);
    x.logarithmicKnown = true;
    // Each scale shows its own pair: linear limits 0 and 10 come back after a visit to the log
    // scale.
    if (x.logarithmic)
    {
        GDialogs::OSSetButtonChecked(window, kAllMajorID, false);
        WriteText(kLeftID, Axes::FormatPlain(mPairs.logarithmic[0]));
        WriteText(kRightID, Axes::FormatPlain(mPairs.logarithmic[1]));
    }
    else if (x.scaleMode != Axes::kStripChartMode)
    {
        WriteText(kLeftID, Axes::FormatPlain(mPairs.linear[0]));
        WriteText(kRightID, Axes::FormatPlain(mPairs.linear[1]));
    }
    GDialogs::OSEnableControl(window, kAllMajorID, !x.logarithmic);
}

void GXOptionsDlg::OnLeftTextChanged()
{
    if (!mControlsReady || !mRecord)
        return;
    std::wstring text;
    if (!GDialogs::OSGetControlText(mPlatformDialog, kLeftID, &text))
        return;
    // The width is kept apart, so typing it does not disturb the limits of either scale.
    if (mRecord->scaleMode == Axes::kStripChartMode)
        mStripWidth = Axes::ParseLimit(text, mRecord->numberFormat, mStripWidth);
    else
    {
        double* pair = mPairs.Of(mRecord->logarithmic);
        pair[0] = Axes::ParseLimit(text, mRecord->numberFormat, pair[0]);
    }
}

void GXOptionsDlg::OnRightTextChanged()
{
    if (!mControlsReady || !mRecord)
        return;
    std::wstring text;
    if (!GDialogs::OSGetControlText(mPlatformDialog, kRightID, &text))
        return;
    // No strip-chart case is needed, as OnScaling hides this field there.
    double* pair = mPairs.Of(mRecord->logarithmic);
    pair[1] = Axes::ParseLimit(text, mRecord->numberFormat, pair[1]);
}

bool GXOptionsDlg::OnOK()
{
    GXPlatformWindow* window = mPlatformDialog;
    if (!window || !mRecord)
        return false;
    SGraphXAxisOptions& x = *mRecord;
    // 1. The column and the scaling.
    int selection = -1;
    GDialogs::OSGetCurSel(window, kColumnID, &selection, true);
    x.applyColumn = selection >= 0;
    if (selection >= 0)
        GDialogs::OSGetControlText(window, kColumnID, &x.label);
    selection = -1;
    GDialogs::OSGetCurSel(window, kScalingID, &selection, true);
    x.applyScaleMode = selection >= 0;
    if (selection >= 0)
        x.scaleMode = selection;
    // 2. The left field: the strip's width in the strip-chart scaling.
    std::wstring text;
    // The scaling must be read before this field, because it decides whether the text is a width
    // or a minimum.
    if (GDialogs::OSGetControlText(window, kLeftID, &text))
    {
        if (x.scaleMode == Axes::kStripChartMode)
            x.stripChartWidth = GTextUtils::ConvertStringToNumber(text);
        else
            x.minimum = Axes::ParseLimit(text, x.numberFormat, x.minimum);
    }
    // A NaN or infinite limit clears its flag.
    x.applyMinimum = std::isfinite(x.minimum);
    // 3. The right field.
    if (GDialogs::OSGetControlText(window, kRightID, &text))
        x.maximum = Axes::ParseLimit(text, x.numberFormat, x.maximum);
    x.applyMaximum = std::isfinite(x.maximum);
    // 4. The tick labels and the log box.
    if (GDialogs::OSGetControlText(window, kRotationID, &text) && !text.empty())
    {
        // Reached only with some text; a blank field keeps the earlier angle and flag.
        x.applyTickAngle = true;
        x.tickAngle = GTextUtils::ConvertStringToNumber(text);
    }
    ReadBox(window, kAllMajorID, &x.showAllValuesAsMajorTicks);
    if (ReadBox(window, kLogID, &x.logarithmic))
        x.logarithmicKnown = true;
    // Depends on the label read in step 1; with a linear scale columnAllowsLog keeps its earlier
    // value.
    if (x.logarithmic)
        x.columnAllowsLog = Axes::ColumnAllowsLog(x.label);
    // 5.
    return GUIGraphCartesian::ValidateXAxisOptions(x) == 0;
}

void GXOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
