/*
 * Edits a thermometer record in place: the column, its units, the two scale ends and the units of
 * a second scale. Initialize shows the record and files its ends under the linear or the log pair;
 * OnLogAxis swaps the edits between those pairs, and OnColumnCombo refreshes the unit labels. OnOK
 * reads the controls back, checks the ends and reports the first problem. A refused OnOK still
 * leaves the values it read in the record.
 */
#include "GThermometerOptionsDlg.h"

#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SGUIThermometerDlgOptions.h"

#include <cmath>
#include <string>
#include <utility>

namespace
{
std::wstring TextOf(double value)
{
    return GTextUtils::ConvertNumberToString(value, 3, 0, false);
}

// The text starts empty, and OnOK tests the result with isfinite, because the edit may hold no
// number.
double NumberOf(GXPlatformWindow* window, int editID)
{
    std::wstring text;
    GDialogs::OSGetControlText(window, editID, &text);
    return GTextUtils::ConvertStringToNumber(text);
}
} // namespace

void GThermometerOptionsDlg::Initialize(GXPlatformWindow* window, SGUIThermometerDlgOptions* options)
{
    if (!GUtils::Assert(window != nullptr && options != nullptr, __FILE__,
                        "GThermometerOptionsDlg::Initialize", __LINE__))
        return;
    mPlatformDialog = window;
    mOptions = options;
    GDialogs::OSSetUnicodeComboContents(mPlatformDialog, kColumnComboID, mOptions->columnNames,
                                        mOptions->columnGiven ? mOptions->chosenName : std::wstring(), -1,
                                        true);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kHideNameID, mOptions->hideColumnNameGiven,
                                 mOptions->hideColumnName);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kLogAxisID, mOptions->logGiven, mOptions->log);
    // The box is hidden after its state is set, and OnOK still reads the log setting from it.
    GDialogs::OSShowControl(mPlatformDialog, kLogAxisID, false);
    ShowUnits();
    // The record's ends go to the scale in use; on a new dialog the other pair keeps its defaults.
    // A log record from 1 to 1000 leaves the linear pair at 0 and 100.
    if (mOptions->logGiven && mOptions->log)
    {
        mLogBottom = mOptions->minimum;
        mLogTop = mOptions->maximum;
    }
    else
    {
        mLinearBottom = mOptions->minimum;
        mLinearTop = mOptions->maximum;
    }
    if (mOptions->minimumGiven)
        GDialogs::OSSetControlText(mPlatformDialog, kBottomID, TextOf(mOptions->minimum));
    if (mOptions->maximumGiven)
        GDialogs::OSSetControlText(mPlatformDialog, kTopID, TextOf(mOptions->maximum));
    if (mOptions->secondAxisUnitsGiven)
    {
        // These codes are the ones OnOK stores through its axes table, so the two must change
        // together. Any other code gives 0, which is no button of the group.
        const int chosen = mOptions->secondAxisUnits == 1   ? kCelsiusID
                           : mOptions->secondAxisUnits == 2 ? kFahrenheitID
                           : mOptions->secondAxisUnits == 0 ? kNoSecondAxisID
                                                            : 0;
        GDialogs::SetRadioGroup(mPlatformDialog, mSecondAxisGroup, chosen);
    }
}

void GThermometerOptionsDlg::ShowUnits()
{
    // Both ends share one label, blank while the units are not given.
    const std::wstring units = mOptions->columnUnitsGiven ? mOptions->columnUnits : std::wstring();
    GDialogs::OSSetControlText(mPlatformDialog, kTopUnitsID, units);
    GDialogs::OSSetControlText(mPlatformDialog, kBottomUnitsID, units);
}

void GThermometerOptionsDlg::ShowEnds(double bottom, double top)
{
    GDialogs::OSSetControlText(mPlatformDialog, kBottomID, TextOf(bottom));
    GDialogs::OSSetControlText(mPlatformDialog, kTopID, TextOf(top));
}

void GThermometerOptionsDlg::OnLogAxis()
{
    if (!mOptions)
        return;
    GDialogs::OSResolveTriStateCheck(mPlatformDialog, kLogAxisID, &mOptions->logGiven);
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kLogAxisID, &checked);
    // What the edits held belongs to the scale just left.
    if (checked)
    {
        // Saves the edits before ShowEnds overwrites them. With 0 and 50 in the edits, checking
        // the box keeps them and shows 1 and 1000000 by default; unchecking it brings 0 and 50
        // back.
        mLinearBottom = NumberOf(mPlatformDialog, kBottomID);
        mLinearTop = NumberOf(mPlatformDialog, kTopID);
        ShowEnds(mLogBottom, mLogTop);
    }
    else
    {
        mLogBottom = NumberOf(mPlatformDialog, kBottomID);
        mLogTop = NumberOf(mPlatformDialog, kTopID);
        ShowEnds(mLinearBottom, mLinearTop);
    }
}

void GThermometerOptionsDlg::OnColumnCombo()
{
    if (!mOptions)
        return;
    // Set before the lookup, so the choice counts even when no column is found under that name.
    mOptions->columnGiven = true;
    std::wstring name;
    GDialogs::OSGetControlText(mPlatformDialog, kColumnComboID, &name);
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    GColumn* column = world ? world->GetColumnByFullName(name) : nullptr;
    if (!column)
        return;
    const std::wstring units = column->GetUnits();
    // The flag is tested too: a column with empty units must still set it when the units were not
    // given before.
    if (mOptions->columnUnitsGiven && units == mOptions->columnUnits)
        return;
    mOptions->columnUnitsGiven = true;
    mOptions->columnUnits = units;
    ShowUnits();
}

void GThermometerOptionsDlg::OnHideName()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kHideNameID, &mOptions->hideColumnNameGiven);
}

void GThermometerOptionsDlg::OnSecondAxis(int chosenID)
{
    GDialogs::SetRadioGroup(mPlatformDialog, mSecondAxisGroup, chosenID);
}

bool GThermometerOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    GDialogs::GetNameChoice(mPlatformDialog, kColumnComboID, mOptions->columnNames, &mOptions->columnGiven,
                            &mOptions->chosenName);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kHideNameID, &mOptions->hideColumnNameGiven,
                                 &mOptions->hideColumnName);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kLogAxisID, &mOptions->logGiven, &mOptions->log);
    const bool log = mOptions->logGiven && mOptions->log;

    const wchar_t* problem = nullptr;
    int focusID = 0;
    if (mOptions->minimumGiven)
    {
        mOptions->minimum = NumberOf(mPlatformDialog, kBottomID);
        // The finite test comes first because NaN compares false with 1 and would pass the log
        // test. On a log scale 0.5 is refused and 1 is accepted.
        if (!std::isfinite(mOptions->minimum))
            problem = L"ZUZI_THERMOMETER_WARNING_INVALIDMIN";
        else if (log && mOptions->minimum < 1)
            problem = L"ZUZI_WARNING_BAD_LOG_VALUE_BOTTOM";
        focusID = kBottomID;
    }
    // Skipped once the bottom has failed, so its message and focus are not replaced by those of
    // the top.
    if (!problem && mOptions->maximumGiven)
    {
        mOptions->maximum = NumberOf(mPlatformDialog, kTopID);
        if (!std::isfinite(mOptions->maximum))
            problem = L"ZUZI_THERMOMETER_WARNING_INVALIDMAX";
        else if (log && mOptions->maximum < 1)
            problem = L"ZUZI_WARNING_BAD_LOG_VALUE_TOP";
        focusID = kTopID;
    }
    // Needs both ends read above; equal ends such as 20 and 20 would give a scale without length.
    if (!problem && mOptions->minimumGiven && mOptions->maximumGiven &&
        GUtils::IsNearlyEqual(mOptions->minimum, mOptions->maximum))
    {
        problem = L"ZUZI_WARNING_BADTOPBOTTOM";
        focusID = kBottomID;
    }

    // The second scale is taken whatever the ends gave.
    bool checked = false;
    const std::pair<int, int> axes[] = {{kFahrenheitID, 2}, {kCelsiusID, 1}, {kNoSecondAxisID, 0}};
    for (const auto& axis : axes)
        if (GDialogs::OSIsButtonChecked(mPlatformDialog, axis.first, &checked))
        {
            mOptions->secondAxisUnitsGiven = true;
            mOptions->secondAxisUnits = axis.second;
            break;
        }

    if (problem)
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(problem));
        GDialogs::OSSetFocus(mPlatformDialog, focusID);
        return false;
    }
    return true;
}

void GThermometerOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
