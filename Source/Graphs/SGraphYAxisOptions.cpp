/*
 * Prepares a Y axis number format whose time pattern comes from the string table.
 */
#include "SGraphYAxisOptions.h"

#include "GTextUtils.h"

SGraphYAxisOptions::SGraphYAxisOptions()
{
    numberFormat.style = 3;
    numberFormat.timeOfDayFormat = GTextUtils::GetStringByKey(L"ZUZI_TIME_OF_DAY_FORMAT_TIME");
}
