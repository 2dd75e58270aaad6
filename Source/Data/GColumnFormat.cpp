// GColumn: number formats and the text of values.
#include "GColumn.h"

#include "GCheckedNumbers.h"
#include "GGeoDataUtils.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// Data types 1 to 3 take the time path. FormatValueWithFormat, FormatDifference and TextToValue
// all test this before the geo role, so a column that has both is handled as time.
bool IsTimeOfDayType(int dataType)
{
    return dataType >= 1 && dataType <= 3;
}

bool IsLatitudeOrLongitude(int geoRole)
{
    return geoRole == 1 || geoRole == 2;
}

std::wstring NotANumberText()
{
    return GTextUtils::GetStringByKey(L"ZUZI_NOT_A_NUMBER");
}
} // namespace

// Takes a snapshot of the column's settings that callers may adjust before formatting:
// GetRowValueFormat and GetRowText change the copy and leave the column untouched.
SNumberFormat GColumn::GetNumberFormat()
{
    SNumberFormat format;
    // With geo display 2, latitude and longitude ignore the column's own precision and style
    // settings and use fixed ones.
    if (IsLatitudeOrLongitude(mGeoRole) && mGeoDisplay == 2)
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
    // A collection time unit of -1 means none is set, and the unit is then worked out from the
    // column's units text.
    format.timeUnit =
        mCollectionTimeUnit != -1 ? mCollectionTimeUnit : GTimeUtils::GetTimeUnitFromString(GetUnits());
    return format;
}

void GColumn::FormatValueWithFormat(double value, std::wstring* out, const SNumberFormat& format)
{
    if (!out)
        return;
    // NaN and infinity skip both the time and the geo branch and end up in the plain number
    // conversion at the bottom.
    if (IsTimeOfDayType(format.dataType) && std::isfinite(value))
    {
        // Rounding down keeps a time from showing a second it has not reached: 59.9 gives 59, and
        // -0.5 gives -1.
        const double seconds = std::floor(GTimeUtils::ConvertUnitsToSeconds(value, format.timeUnit));
        // Only whole seconds that a 64-bit count holds name a time; a value
        // beyond that has no time of day.
        if (std::int64_t whole = 0; GCheckedNumbers::ToInteger(seconds, &whole))
            *out = GTimeUtils::ConvertToTimeOfDayFormat(whole, format.timeOfDayFormat, format.startTime, true);
        else
            *out = NotANumberText();
        return;
    }
    if (IsLatitudeOrLongitude(format.geoRole) && std::isfinite(value))
    {
        *out = GGeoDataUtils::FormatGeoValue(value, format.geoRole, format.geoDisplay, format.style,
                                             format.precision, format.geoDecimals,
                                             std::numeric_limits<double>::quiet_NaN());
        return;
    }
    *out = GTextUtils::ConvertNumberToString(value, format.precision, format.style, false);
}

void GColumn::FormatValue(double value, std::wstring* out, const SNumberFormat* format)
{
    if (!out)
        return;
    // For data type 4 the value is a zero-based row of this same column, so 2.7 yields the text of
    // row 2. A row that fits 32 bits but lies past the last cell leaves *out as the caller passed
    // it.
    if (mDataType == 4)
    {
        // The whole part of the value is the row; what names no row at all
        // (NaN, negative, beyond 32 bits) shows as not a number.
        const double row = std::trunc(value);
        // The negated test also catches NaN, which fails every comparison. It must come before the
        // casts, since converting a double outside the 32-bit range is undefined. A value of -0.5
        // truncates to negative zero and so still names row 0.
        if (!(row >= 0.0 && row < 4294967296.0))
            *out = NotANumberText();
        else if (static_cast<std::uint32_t>(row) < GetNumCells())
            *out = GetCellString(static_cast<std::uint32_t>(row), false);
        return;
    }
    if (format)
        FormatValueWithFormat(value, out, *format);
    else
        FormatValueWithFormat(value, out, GetNumberFormat());
}

void GColumn::FormatDifference(double a, double b, std::wstring* out, const SNumberFormat& format)
{
    if (!out)
        return;
    const bool bothFinite = std::isfinite(a) && std::isfinite(b);
    if (IsTimeOfDayType(format.dataType) && bothFinite)
    {
        // A time difference keeps its sign, b minus a, whereas the plain number path at the end
        // shows the absolute difference.
        double d = GTimeUtils::ConvertUnitsToSeconds(b - a, format.timeUnit);
        // Each amount added is about half the smallest part still shown, so
        // that part is rounded instead of cut off.
        bool withUnits = true;
        bool withFraction = true;
        bool withSeconds = true;
        bool withMinutes = true;
        // The limits are three days, one day and two hours in seconds. For 90000 (25 hours) the
        // second branch adds 29.9 and drops seconds, then the next test adds 0.5 and drops the
        // fraction, so 90030.4 is converted.
        if (d > 259200.0)
        {
            d += 1794.0;
            withMinutes = false;
        }
        else if (d > 86400.0)
        {
            d += 29.9;
            withSeconds = false;
        }
        // A separate test, not another else, so the longer spans handled above also lose their
        // fraction.
        if (d > 7200.0)
        {
            d += 0.5;
            withFraction = false;
        }
        *out = GTimeUtils::ConvertSecondsToElapsedTimeString(d, withUnits, withFraction, withSeconds,
                                                             withMinutes);
        return;
    }
    if (IsLatitudeOrLongitude(format.geoRole) && bothFinite)
    {
        *out = GGeoDataUtils::FormatGeoDifference(a, b, format.geoRole, format.geoDisplay, format.style,
                                                  format.precision);
        return;
    }
    *out = GTextUtils::ConvertNumberToString(std::fabs(b - a), format.precision, format.style, false);
}

// Reverses the formatting for the same SNumberFormat. Only geo text that fails to parse keeps
// defaultValue and reports an error; the other two paths return whatever their conversion gives.
double GColumn::TextToValue(const std::wstring& text, const SNumberFormat& format, double defaultValue,
                            std::int32_t* errorPosition, std::int32_t* errorLength)
{
    double result = defaultValue;
    // Both outputs are optional and are reset first, so a position of -1 with length 0 means no
    // error was reported.
    if (errorPosition)
        *errorPosition = -1;
    if (errorLength)
        *errorLength = 0;
    if (IsTimeOfDayType(format.dataType))
    {
        // The parser returns text holding a number of seconds, which is converted to a number and
        // then to the column's unit.
        const double seconds = GTextUtils::ConvertStringToNumber(
            GTimeUtils::ParseTimeOfDayText(text, format.timeOfDayFormat, format.startTime));
        result = GTimeUtils::ConvertSecondsToUnits(seconds, format.timeUnit);
    }
    else if (IsLatitudeOrLongitude(format.geoRole))
    {
        // NaN is passed as the fallback, not defaultValue, so that a failed parse can be told
        // apart from a real coordinate.
        const double value = GGeoDataUtils::ParseGeoText(text, format.geoRole, format.geoDisplay,
                                                         std::numeric_limits<double>::quiet_NaN());
        if (std::isfinite(value))
            result = value;
        else
        {
            // The whole text is marked as wrong: "abc" gives position 0 and length 3.
            if (errorPosition)
                *errorPosition = 0;
            if (errorLength)
                *errorLength = static_cast<std::int32_t>(text.size());
        }
    }
    else
        result = GTextUtils::ConvertStringToNumber(text);
    return result;
}

// --- The text of a row ---

SNumberFormat GColumn::GetRowValueFormat(bool raw, bool decimalDegrees)
{
    SNumberFormat format = GetNumberFormat();
    // GetNumberFormat may have forced the precision to 1 for geo display 2, so switching to
    // display 0 must also restore the column's own precision.
    if (decimalDegrees && IsLatitudeOrLongitude(mGeoRole))
    {
        format.geoDisplay = 0;
        format.precision = mPrecision;
    }
    // Replaces the style in every case, so the fixed style for geo display 2 never survives here.
    format.style = raw ? 0 : GTextUtils::GetPrecisionType(mUseDecimalPlaces, mForceScientific);
    return format;
}

std::wstring GColumn::FormatRowValue(std::uint32_t row, bool raw)
{
    return FormatRowValue(row, raw, GetRowValueFormat(raw, false));
}

std::wstring GColumn::FormatRowValue(std::uint32_t row, bool raw, const SNumberFormat& format)
{
    double value;
    // A row without a value gives an empty string.
    if (!GetValue(row, value, !raw))
        return std::wstring();
    std::wstring text;
    // The value is the cell's own number, never a row: a text column's
    // number cells are formatted as numbers.
    FormatValueWithFormat(value, &text, format);
    return text;
}

std::wstring GColumn::GetCellString(std::uint32_t row, bool raw)
{
    if (row >= GetNumCells())
        return std::wstring();
    // Data type 4 goes straight to the stored text. FormatValue relies on this when it looks up a
    // row, as the lookup cannot lead back into formatting.
    if (mDataType != 4 && mCells.GetKind(row) == GCell::kNumber)
        return IsLeftEmpty(row) ? std::wstring() : FormatRowValue(row, raw);
    return mCells.GetText(row);
}

// Lets a caller build the format once and reuse it for many rows; the overload above builds one
// for each number cell.
std::wstring GColumn::GetCellString(std::uint32_t row, bool raw, const SNumberFormat& format)
{
    if (row >= GetNumCells())
        return std::wstring();
    if (mDataType != 4 && mCells.GetKind(row) == GCell::kNumber)
        return IsLeftEmpty(row) ? std::wstring() : FormatRowValue(row, raw, format);
    return mCells.GetText(row);
}

std::wstring GColumn::GetValueString(std::uint32_t row)
{
    if (row >= GetNumCells())
        return std::wstring();
    // Data type 4 leaves here, so the number given to FormatValue below is never taken as a row.
    if (mCells.GetKind(row) == GCell::kText || mDataType == 4)
        return GetCellText(row);
    if (IsLeftEmpty(row))
        return std::wstring();
    std::wstring text;
    FormatValue(mCells.GetValue(row), &text);
    return text;
}

// A NaN in a number cell counts as a blank and shows as empty text, except in a computed column,
// where it is formatted like other values.
bool GColumn::IsLeftEmpty(std::uint32_t row) const
{
    return row < mCells.Size() && mCells.GetKind(row) == GCell::kNumber && std::isnan(mCells.GetValue(row)) &&
           !IsComputedColumn();
}

// Stored text wins over a number. On false, text is left unchanged.
bool GColumn::GetRowText(std::uint32_t row, std::wstring& text, bool raw)
{
    if (IsValidText(row))
    {
        text = mCells.GetText(row);
        return true;
    }
    double value;
    if (!GetValue(row, value, !raw))
        return false;
    SNumberFormat format = GetNumberFormat();
    if (raw)
        format.style = 0;
    // The cell's own number, never a row (see FormatRowValue).
    FormatValueWithFormat(value, &text, format);
    return true;
}

// Rows are one-based here, unlike in FormatValue: 3.0 gives the text of index 2.
std::wstring GColumn::GetRowTextForValue(double value)
{
    const double row = std::round(value);
    std::wstring text;
    // The tolerance is so small that only whole numbers pass: 2.5 is rejected, as are NaN and
    // infinity, whose difference is NaN. The range test keeps the cast and the subtraction of 1
    // within bounds.
    if (!(std::fabs(value - row) < 1.1e-99) || row < 1.0 || row > static_cast<double>(GetNumCells()))
        return text;
    const auto index = static_cast<std::uint32_t>(row) - 1;
    // The result can be ignored, because text is still empty when GetRowText fails.
    if (IsValidCell(index))
        GetRowText(index, text, false);
    return text;
}
