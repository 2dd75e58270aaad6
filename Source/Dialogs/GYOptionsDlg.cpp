/*
 * Moves a Y-axis record into the dialog's controls and back, editing it in place. Initialize fills
 * the controls and both limit pairs. While the dialog is open, typed limits go into the pair of
 * the present log state, and OnLog switches the pair shown. OnOK then reads the controls afresh
 * into the same record and validates it last.
 */
#include "GYOptionsDlg.h"

#include "GDialogs.h"
#include "GGraphCartesianAxesPanel.h"
#include "GHelp.h"
#include "GUIGraphCartesian.h"
#include "SGraphYAxisOptions.h"

#include <cmath>

namespace
{
using Axes = GGraphCartesianAxesPanel;
} // namespace

// The braces fill Controls by position, so the IDs must keep its member order: columns, scaling,
// bottom, top, label, log.
GYOptionsDlg::GYOptionsDlg()
    : GYOptionsDlg(Controls{kColumnsID, kScalingID, kBottomID, kTopID, kLabelID, kLogID})
{
}

GYOptionsDlg::GYOptionsDlg(const Controls& controls) : mControls(controls) {}

void GYOptionsDlg::WriteText(int controlID, const std::wstring& text)
{
    // With the flag down, StoreTypedLimit ignores a change notification caused by this write. The
    // former value is restored, not plain true, so a nested write cannot lift the guard early.
    const bool ready = mControlsReady;
    mControlsReady = false;
    GDialogs::OSSetControlText(mPlatformDialog, controlID, text);
    mControlsReady = ready;
}

void GYOptionsDlg::Initialize(GXPlatformWindow* window, SGraphYAxisOptions* record)
{
    mPlatformDialog = window;
    mRecord = record;
    if (!window || !record)
        return;
    const SGraphYAxisOptions& y = *record;
    Axes::FillColumnList(window, mControls.columns, y, y.xLabel);
    Axes::FillRangeCombo(window, mControls.scaling, L"ZUZI_AUTOSCALE_0", L"ZUZI_AUTOSCALE_LAST",
                         y.applyScaleMode ? y.scaleMode : -1);
    WriteText(mControls.bottom,
              y.applyMinimum ? Axes::FormatLimit(y.minimum, y.numberFormat) : std::wstring());
    WriteText(mControls.top, y.applyMaximum ? Axes::FormatLimit(y.maximum, y.numberFormat) : std::wstring());
    // A linear record of 0 to 50 fills the linear pair and resets the logarithmic one to 1 and
    // 1000000; ticking the log box shows those, and unticking it brings 0 and 50 back.
    mPairs.Fill(y.logarithmic, y.minimum, y.maximum);
    OnScaling();
    if (y.applyLabel)
        WriteText(mControls.label, y.label);
    GDialogs::OSSetButtonChecked(window, mControls.log, y.logarithmic);
}

void GYOptionsDlg::OnScaling()
{
    int mode = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, mControls.scaling, &mode, true);
    const bool typed = Axes::UsesTypedLimits(mode);
    GDialogs::OSEnableControl(mPlatformDialog, mControls.bottom, typed);
    GDialogs::OSEnableControl(mPlatformDialog, mControls.top, typed);
}

void GYOptionsDlg::OnLog()
{
    if (!mRecord)
        return;
    bool enabled = false;
    if (!GDialogs::OSIsControlEnabled(mPlatformDialog, mControls.log, &enabled))
        return;
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, mControls.log, &checked);
    // Stored at once because StoreTypedLimit picks the pair by this flag: later typing must land
    // in the pair now shown.
    mRecord->logarithmic = checked;
    mRecord->logarithmicKnown = true;
    const double* pair = mPairs.Of(checked);
    WriteText(mControls.bottom, Axes::FormatPlain(pair[0]));
    WriteText(mControls.top, Axes::FormatPlain(pair[1]));
}

void GYOptionsDlg::StoreTypedLimit(int editID, int index)
{
    if (!mControlsReady || !mRecord)
        return;
    std::wstring text;
    if (!GDialogs::OSGetControlText(mPlatformDialog, editID, &text))
        return;
    double* pair = mPairs.Of(mRecord->logarithmic);
    pair[index] = Axes::ParseLimit(text, mRecord->numberFormat, pair[index]);
}

void GYOptionsDlg::OnBottomTextChanged()
{
    StoreTypedLimit(mControls.bottom, 0);
}

void GYOptionsDlg::OnTopTextChanged()
{
    StoreTypedLimit(mControls.top, 1);
}

void GYOptionsDlg::ReadAxis()
{
    GXPlatformWindow* window = mPlatformDialog;
    SGraphYAxisOptions& y = *mRecord;
    int mode = -1;
    GDialogs::OSGetCurSel(window, mControls.scaling, &mode, true);
    // A mode of -1 is stored with its flag off, matching Initialize, which hands the combo -1 for
    // that state.
    y.applyScaleMode = mode >= 0;
    y.scaleMode = mode;
    std::wstring text;
    if (GDialogs::OSGetControlText(window, mControls.bottom, &text))
        y.minimum = Axes::ParseLimit(text, y.numberFormat, y.minimum);
    // An infinite or NaN limit is marked as not applied, and Initialize shows such a limit as an
    // empty field.
    y.applyMinimum = std::isfinite(y.minimum);
    if (GDialogs::OSGetControlText(window, mControls.top, &text))
        y.maximum = Axes::ParseLimit(text, y.numberFormat, y.maximum);
    y.applyMaximum = std::isfinite(y.maximum);
    GDialogs::OSGetControlText(window, mControls.label, &y.label);
    bool enabled = false;
    if (GDialogs::OSIsControlEnabled(window, mControls.log, &enabled))
    {
        bool checked = false;
        GDialogs::OSIsButtonChecked(window, mControls.log, &checked);
        y.logarithmic = checked;
        y.logarithmicKnown = true;
    }
    // Refreshed for a log axis only; a linear one keeps the former value.
    if (y.logarithmic)
        y.columnsAllowLog = Axes::ColumnsAllowLog(y.columnIDs, true, true);
}

bool GYOptionsDlg::OnOK()
{
    if (!mPlatformDialog || !mRecord)
        return false;
    // The columns go first because ReadAxis tests the record's columnIDs. The record keeps what
    // was read even when validation fails and the dialog stays open.
    Axes::StoreListSelection(mPlatformDialog, mControls.columns, mRecord);
    ReadAxis();
    return GUIGraphCartesian::ValidateYAxisOptions(*mRecord) == 0;
}

void GYOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
