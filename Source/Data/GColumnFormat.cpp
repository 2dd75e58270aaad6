// GColumn: number formats and the text of values.
#include "GColumn.h"

#include "GTextUtils.h"
#include "GTimeUtils.h"

SNumberFormat GColumn::GetNumberFormat()
{
    SNumberFormat format;
    if ((mGeoRole == 1 || mGeoRole == 2) && mGeoDisplay == 2)
    {
        format.style = 1;
        format.precision = 1;
    }
    else
    {
        format.style = GTextUtils::GetPrecisionType(mUseDecimalPlaces, mForceScientific);
        format.precision = mPrecision;
    }
    format.dataType = mDataType;
    format.timeOfDayFormat = mTimeOfDayFormat;
    format.geoRole = mGeoRole;
    format.geoDisplay = mGeoDisplay;
    format.startTime = mStartTime;
    format.geoDecimals = 2;
    format.timeUnit =
        mCollectionTimeUnit != -1 ? mCollectionTimeUnit : GTimeUtils::GetTimeUnitFromString(GetUnits());
    return format;
}

// Typed time-of-day and geographic texts are not read yet: every text gives
// the default.
double GColumn::TextToValue(const std::wstring&, const SNumberFormat&, double defaultValue,
                            std::int32_t* errorPosition, std::int32_t* errorLength)
{
    if (errorPosition)
        *errorPosition = -1;
    if (errorLength)
        *errorLength = 0;
    return defaultValue;
}

// Numbers show in the column's precision until the number formats exist.
std::wstring GColumn::GetValueString(std::uint32_t row)
{
    if (row >= mCells.Size())
        return std::wstring();
    if (mCells.GetKind(row) == GCell::kText || mDataType == 4)
        return GetCellText(row);
    return GTextUtils::ConvertNumberToString(
        mCells.GetValue(row), mPrecision, GTextUtils::GetPrecisionType(mUseDecimalPlaces, mForceScientific),
        false);
}
