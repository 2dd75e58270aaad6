/*
 * Edits the step held in a borrowed record. ReadStep is the single test of the typed text:
 * OnStepChanged uses it to enable OK, and OnOK repeats it before storing, so the button and the
 * stored value follow one rule.
 */
#include "GSetDeltaDlg.h"

#include "GDialogs.h"
#include "GTextUtils.h"
#include "SSetDeltaDlgOptions.h"

#include <cmath>

void GSetDeltaDlg::Initialize(GXPlatformWindow* window, SSetDeltaDlgOptions* options)
{
    mPlatformDialog = window;
    mOptions = options;
    if (!mOptions)
        return;
    GDialogs::OSSetControlText(mPlatformDialog, kInstructionsID,
                               GTextUtils::GetStringByKey(L"ZUZI_SET_DELTA_INSTRUCTIONS"));
    // The piece to be replaced is itself looked up by key and must occur in the coefficient text
    // for the name to appear.
    GDialogs::OSSetControlText(mPlatformDialog, kCoefficientID,
                               GTextUtils::ReplaceAll(GTextUtils::GetStringByKey(L"ZUZI_SET_DELTA_COEFFICIENT"),
                                                      GTextUtils::GetStringByKey(L"ZUZI_SET_DELTA_COEFFICIENT_SUB"),
                                                      mOptions->coefficientName));
    GDialogs::OSSetControlText(mPlatformDialog, kStepID, GTextUtils::ConvertNumberToString(mOptions->step, 3, 0, false));
    // The starting text goes through the same test, so a stored step of 0 opens with OK disabled.
    OnStepChanged();
}

// Negative steps pass, such as -0.5. The output is written only on success.
bool GSetDeltaDlg::ReadStep(double* step) const
{
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, kStepID, &text);
    double value = 0.0;
    if (!GTextUtils::TryConvertStringToNumber(text, &value) || !std::isfinite(value) || value == 0.0)
        return false;
    *step = value;
    return true;
}

void GSetDeltaDlg::OnStepChanged()
{
    double step = 0.0;
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, ReadStep(&step));
}

bool GSetDeltaDlg::OnOK()
{
    double step = 0.0;
    if (!mOptions || !ReadStep(&step))
        return false;
    mOptions->step = step;
    return true;
}
