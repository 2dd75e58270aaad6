/*
 * Adds a time-unit list to the shared value prompt and narrows the acceptable values to finite
 * ones above 0, a test applied at opening, on each change and on OK.
 */
#include "GSetRadiationIntervalDlg.h"

#include "GDialogs.h"
#include "GTimeUtils.h"
#include "SSetValueDlgData.h"

#include <cmath>

void GSetRadiationIntervalDlg::Initialize(GXPlatformWindow* window, SSetValueDlgData* data)
{
    InitializeValue(window, data);
    if (!data)
        return;
    GDialogs::OSSetListContents(window, kUnitsID, GTimeUtils::GetTimeUnitStrings(false, true, 0),
                                std::wstring(), data->units, true);
}

bool GSetRadiationIntervalDlg::IsAcceptable(double value) const
{
    return std::isfinite(value) && value > 0.0;
}

bool GSetRadiationIntervalDlg::OnOK()
{
    if (!mData)
        return false;
    mData->value = ReadValue();
    int unit = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kUnitsID, &unit, true);
    // With nothing selected the index stays negative and the record keeps its former unit.
    if (unit >= 0)
        mData->units = unit;
    return IsAcceptable(mData->value);
}
