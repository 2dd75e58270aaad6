/*
 * Edits a gauge record in place through its dialog. Initialize fills the controls and loads the
 * dial's ends into the linear or the logarithmic pair, the handlers mark which settings have
 * become definite, and OnOK reads everything back and checks it. The "given" flags run through all
 * of this: a setting whose flag is off has no common value among the gauges, so it is shown as
 * undetermined or left unwritten. Numbers are written and read in the format of the chosen column,
 * so the column has to be settled before the ends are handled.
 */
#include "GGaugeOptionsDlg.h"

#include "GApplicationBrain.h"
#include "GAxis.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SGUIGaugeDlgOptions.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// A missing control gives the fallback, which is also handed to the text conversion. OnLogAxis
// passes the old value to keep it, while OnOK passes NaN so that it can recognise bad input.
double ValueOf(GXPlatformWindow* window, int editID, const SNumberFormat& format, double fallback)
{
    std::wstring text;
    if (!GDialogs::OSGetControlText(window, editID, &text))
        return fallback;
    return GColumn::TextToValue(text, format, fallback);
}
} // namespace

void GGaugeOptionsDlg::Initialize(GXPlatformWindow* window, SGUIGaugeDlgOptions* options)
{
    if (!GUtils::Assert(window != nullptr && options != nullptr, __FILE__, "GGaugeOptionsDlg::Initialize",
                        __LINE__))
        return;
    mPlatformDialog = window;
    mOptions = options;
    GDialogs::OSSetUnicodeComboContents(mPlatformDialog, kColumnComboID, mOptions->columnNames,
                                        mOptions->columnGiven ? mOptions->chosenName : std::wstring(), -1,
                                        true);
    // With differing columns no entry may appear chosen, so the selection is removed explicitly.
    if (!mOptions->columnGiven)
        GDialogs::OSSetCurSel(mPlatformDialog, kColumnComboID, -1, true);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kHideNameID, mOptions->hideColumnNameGiven,
                                 mOptions->hideColumnName);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kAutoscaleID, mOptions->autoscaleGiven,
                                 mOptions->autoscale);
    GDialogs::OSSetTriStateCheck(mPlatformDialog, kLogAxisID, mOptions->logGiven, mOptions->log);
    // The box is set and then hidden. OnOK still reads it, so a logarithmic setting in the record
    // survives the dialog.
    GDialogs::OSShowControl(mPlatformDialog, kLogAxisID, false);
    // Only the pair of the current scale comes from the record. For a linear gauge from 0 to 50
    // the logarithmic pair keeps its defaults of 1 and 1000000.
    if (IsLog())
    {
        mLogLeft = mOptions->minimum;
        mLogRight = mOptions->maximum;
    }
    else
    {
        mLinearLeft = mOptions->minimum;
        mLinearRight = mOptions->maximum;
    }
    // Needs the pair loaded above, since it writes from the members and not from the record.
    ShowScaleValues(false);
}

bool GGaugeOptionsDlg::IsLog() const
{
    // Gauges that differ in their scale count as linear.
    return mOptions && mOptions->logGiven && mOptions->log;
}

GColumn* GGaugeOptionsDlg::GetColumn() const
{
    if (!mOptions || !mOptions->columnGiven)
        return nullptr;
    GApplicationBrain* brain = GetAppBrain();
    GDataWorld* world = brain ? brain->GetDataWorld() : nullptr;
    if (!world)
        return nullptr;
    // The list qualifies names by their data set when several are shown.
    if (GColumn* column = world->GetColumnByFullName(mOptions->chosenName))
        return column;
    // A plain name can occur in several data sets; the first match is taken.
    const std::vector<int> ids = world->FindColumnsByName(mOptions->chosenName);
    return ids.empty() ? nullptr : world->GetColumn(ids.front());
}

// Used both for writing and for reading the edits, so that a text shown by the dialog is read back
// in the same format. Without a column, the default format only gets its time of day pattern
// filled in.
SNumberFormat GGaugeOptionsDlg::GetNumberFormat() const
{
    if (GColumn* column = GetColumn())
        return column->GetNumberFormat();
    SNumberFormat format;
    format.timeOfDayFormat = GTextUtils::GetStringByKey(L"ZUZI_TIME_OF_DAY_FORMAT_TIME");
    return format;
}

void GGaugeOptionsDlg::ShowScaleValues(bool force)
{
    if (!mOptions)
        return;
    const SNumberFormat format = GetNumberFormat();
    const bool log = IsLog();
    if (mOptions->minimumGiven || force)
        GDialogs::OSSetControlText(mPlatformDialog, kLeftID,
                                   GAxis::FormatNumber(log ? mLogLeft : mLinearLeft, format));
    if (mOptions->maximumGiven || force)
        GDialogs::OSSetControlText(mPlatformDialog, kRightID,
                                   GAxis::FormatNumber(log ? mLogRight : mLinearRight, format));
}

// Swaps the shown ends when the scale changes. With 0 and 50 shown on a linear scale, ticking the
// box stores these in the linear pair and shows the logarithmic one; unticking brings 0 and 50
// back.
void GGaugeOptionsDlg::OnLogAxis()
{
    if (!mOptions)
        return;
    GDialogs::OSResolveTriStateCheck(mPlatformDialog, kLogAxisID, &mOptions->logGiven);
    bool checked = false;
    GDialogs::OSIsButtonChecked(mPlatformDialog, kLogAxisID, &checked);
    const SNumberFormat format = GetNumberFormat();
    // What the edits held belongs to the scale just left.
    double& left = checked ? mLinearLeft : mLogLeft;
    double& right = checked ? mLinearRight : mLogRight;
    // The old value is the fallback, so a text that cannot be read leaves the stored end alone.
    left = ValueOf(mPlatformDialog, kLeftID, format, left);
    right = ValueOf(mPlatformDialog, kRightID, format, right);
    // The edits follow the box, so the shown pair is the new scale's.
    mOptions->log = checked;
    // Forced, because both edits must now show the new scale even if the gauges had no common end
    // before.
    ShowScaleValues(true);
}

void GGaugeOptionsDlg::OnColumnCombo()
{
    if (!mOptions)
        return;
    GDialogs::GetNameChoice(mPlatformDialog, kColumnComboID, mOptions->columnNames, &mOptions->columnGiven,
                            &mOptions->chosenName);
    // The new column may have another number format, so the ends are written again in that format.
    ShowScaleValues(false);
}

void GGaugeOptionsDlg::OnHideName()
{
    // A click makes a mixed box definite, and the flag records that. The tick itself is read in
    // OnOK.
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kHideNameID, &mOptions->hideColumnNameGiven);
}

void GGaugeOptionsDlg::OnAutoscale()
{
    if (mOptions)
        GDialogs::OSResolveTriStateCheck(mPlatformDialog, kAutoscaleID, &mOptions->autoscaleGiven);
}

void GGaugeOptionsDlg::OnLeftChange()
{
    // An edit makes the end definite even if the gauges differed before. The value is not read
    // until OnOK, which skips ends that are not marked.
    if (mOptions)
        mOptions->minimumGiven = true;
}

void GGaugeOptionsDlg::OnRightChange()
{
    if (mOptions)
        mOptions->maximumGiven = true;
}

// Returns false after a message when an end is unusable. The record is filled while the checks
// run, so its ends count only after a true result.
bool GGaugeOptionsDlg::OnOK()
{
    if (!mOptions)
        return false;
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kHideNameID, &mOptions->hideColumnNameGiven,
                                 &mOptions->hideColumnName);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kAutoscaleID, &mOptions->autoscaleGiven,
                                 &mOptions->autoscale);
    GDialogs::OSGetTriStateCheck(mPlatformDialog, kLogAxisID, &mOptions->logGiven, &mOptions->log);
    const bool log = mOptions->logGiven && mOptions->log;
    const SNumberFormat format = GetNumberFormat();
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // Shows the message, puts the focus on the edit at fault and yields false, so that each check
    // can return its result directly.
    const auto refuse = [this](const wchar_t* key, int focusID)
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(key));
        GDialogs::OSSetFocus(mPlatformDialog, focusID);
        return false;
    };
    if (mOptions->minimumGiven)
    {
        mOptions->minimum = ValueOf(mPlatformDialog, kLeftID, format, nan);
        if (!std::isfinite(mOptions->minimum))
            return refuse(L"ZUZI_WARNING_INVALIDMIN", kLeftID);
        // On a logarithmic scale an end must be at least 1: 0.5 is refused, 1 is accepted. The
        // linear scale has no such bound.
        if (log && mOptions->minimum < 1)
            return refuse(L"ZUZI_WARNING_BAD_LOG_VALUE_LEFT", kLeftID);
    }
    if (mOptions->maximumGiven)
    {
        mOptions->maximum = ValueOf(mPlatformDialog, kRightID, format, nan);
        if (!std::isfinite(mOptions->maximum))
            return refuse(L"ZUZI_WARNING_INVALIDMAX", kRightID);
        if (log && mOptions->maximum < 1)
            return refuse(L"ZUZI_WARNING_BAD_LOG_VALUE_RIGHT", kRightID);
    }
    // Left above right is allowed: the dial then runs backwards.
    if (mOptions->minimumGiven && mOptions->maximumGiven &&
        GUtils::IsNearlyEqual(mOptions->minimum, mOptions->maximum))
        return refuse(L"ZUZI_WARNING_BADLEFTRIGHT", kLeftID);
    // Reached with one or both ends not given too; the comparison above needs both, as there is
    // nothing to compare a missing end with.
    return true;
}

void GGaugeOptionsDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
