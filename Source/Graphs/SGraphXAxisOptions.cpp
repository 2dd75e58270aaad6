/*
 * Presets the number format, fetching its time-of-day pattern from the string table.
 */
#include "SGraphXAxisOptions.h"

#include "GTextUtils.h"

SGraphXAxisOptions::SGraphXAxisOptions()
{
    numberFormat.style = 3;
    numberFormat.timeOfDayFormat = GTextUtils::GetStringByKey(L"ZUZI_TIME_OF_DAY_FORMAT_TIME");
}
