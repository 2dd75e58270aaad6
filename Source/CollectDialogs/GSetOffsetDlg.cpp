/*
 * Adds a fixed units caption to the shared value prompt and, on OK, stores the edit's number and
 * returns whether it is finite.
 */
#include "GSetOffsetDlg.h"

#include "GDialogs.h"
#include "GTextUtils.h"
#include "SSetValueDlgData.h"

#include <cmath>

void GSetOffsetDlg::Initialize(GXPlatformWindow* window, SSetValueDlgData* data)
{
    InitializeValue(window, data);
    if (!data)
        return;
    // Units 1 shows meters; any other code shows feet.
    GDialogs::OSSetControlText(window, kUnitsID,
                               GTextUtils::GetStringByKey(data->units == 1 ? L"ZUZI_SENSORMAP_UNITS_METERS"
                                                                           : L"ZUZI_SENSORMAP_UNITS_FEET"));
}

bool GSetOffsetDlg::OnOK()
{
    if (!mData)
        return false;
    mData->value = ReadValue();
    return std::isfinite(mData->value);
}
