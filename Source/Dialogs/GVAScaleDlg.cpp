/*
 * Shows a length and its units from a borrowed record and writes both back. Each edit of the
 * length goes into the record at once and switches the OK button, and OnOK reads the edits again.
 */
#include "GVAScaleDlg.h"

#include "GDialogs.h"
#include "GHelp.h"
#include "GTextUtils.h"
#include "SVAScaleOptions.h"

#include <cmath>

void GVAScaleDlg::Initialize(GXPlatformWindow* window, SVAScaleOptions* options)
{
    mPlatformDialog = window;
    mOptions = options;
    if (!mOptions)
        return;
    GDialogs::OSSetControlText(mPlatformDialog, kDistanceID,
                               GTextUtils::ConvertNumberToString(mOptions->value, 3, 0, false));
    if (mOptions->units.empty())
        mOptions->units = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_METERS");
    GDialogs::OSSetControlText(mPlatformDialog, kUnitsID, mOptions->units);
}

double GVAScaleDlg::ReadDistance() const
{
    std::wstring text;
    GDialogs::OSGetControlText(mPlatformDialog, kDistanceID, &text);
    return GTextUtils::ConvertStringToNumber(text);
}

void GVAScaleDlg::OnDistanceChanged()
{
    if (!mOptions)
        return;
    mOptions->value = ReadDistance();
    GDialogs::OSEnableControl(mPlatformDialog, kOKID, std::isfinite(mOptions->value));
}

bool GVAScaleDlg::OnOK()
{
    if (!mOptions)
        return false;
    mOptions->value = ReadDistance();
    // The sign is dropped only on OK, not while typing: -2.5 becomes 2.5. Infinity is left as it
    // is and refused below.
    if (std::isfinite(mOptions->value) && mOptions->value < 0.0)
        mOptions->value = std::fabs(mOptions->value);
    // The units are stored even when the length is refused.
    GDialogs::OSGetControlText(mPlatformDialog, kUnitsID, &mOptions->units);
    return std::isfinite(mOptions->value);
}

void GVAScaleDlg::OnHelp()
{
    GHelp::OSDisplayHTMLHelpPage(kHelpTopic);
}
