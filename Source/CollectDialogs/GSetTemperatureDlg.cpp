/*
 * Adds a Celsius, Fahrenheit and Kelvin list to the shared value prompt, with the list index
 * serving as the record's unit code. The base checks a changed value only for being finite; the
 * absolute-zero limit depends on the unit, so OnOK applies it.
 */
#include "GSetTemperatureDlg.h"

#include "GDialogs.h"
#include "GTextUtils.h"
#include "SSetValueDlgData.h"

#include <cmath>

void GSetTemperatureDlg::Initialize(GXPlatformWindow* window, SSetValueDlgData* data)
{
    InitializeValue(window, data);
    if (!data)
        return;
    const std::vector<std::wstring> units = {GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_CELSIUS"),
                                             GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_FARENHEIT"),
                                             GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_UNITS_KELVIN")};
    // Any code other than 1 or 2 selects Celsius.
    GDialogs::OSSetListContents(window, kUnitsID, units, std::wstring(),
                                data->units == 1 || data->units == 2 ? data->units : 0, true);
}

bool GSetTemperatureDlg::OnOK()
{
    if (!mData)
        return false;
    mData->value = ReadValue();
    bool result = std::isfinite(mData->value);
    int unit = -1;
    GDialogs::OSGetCurSel(mPlatformDialog, kUnitsID, &unit, true);
    // The unit is settled before the limits are tested: -300 passes as Fahrenheit but is refused
    // as Celsius.
    if (unit >= 0 && unit <= 2)
        mData->units = unit;
    // The limits are whole degrees below absolute zero's fractions.
    if ((mData->units == 2 && mData->value <= 0.0) || (mData->units == 0 && mData->value <= -273.0) ||
        (mData->units == 1 && mData->value <= -459.0))
        result = false;
    return result;
}
