// GColumn: generated values, computed columns and automatic precision.
#include "GColumn.h"

#include "GCalcColumnSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>

// Only the settings are stored: the values are not generated yet.
bool GColumn::GenerateData(int type, double start, double end, double increment, std::uint32_t nameStart,
                           std::uint32_t number)
{
    mGenerateType = type;
    mGenerateStart = start;
    mGenerateEnd = end;
    mGenerateIncrement = increment;
    mNameStart = static_cast<int>(nameStart);
    mNumber = static_cast<int>(number);
    mGenerateValues = true;
    return true;
}

bool GColumn::IsCalculatedColumn() const
{
    return GetDataSourceType() == 26;
}

bool GColumn::IsHistogramColumn() const
{
    return GetDataSourceType() == 27;
}

bool GColumn::IsFFTColumn() const
{
    return GetDataSourceType() == 28;
}

bool GColumn::IsComputedColumn() const
{
    const int type = GetDataSourceType();
    return type == 26 || type == 27 || type == 28;
}

int GColumn::GetLiveValueWindow()
{
    if (auto* source = dynamic_cast<GCalcColumnSource*>(GetObjectPtrFromID(mDataSourceID)))
        return source->GetLiveValueWindow();
    return 1;
}

void GColumn::UpdateAutomaticPrecision(double value)
{
    if (!mAutomaticDecimal || !mUseDecimalPlaces || mPrecision > 8 || !std::isfinite(value))
        return;
    // Every collected point passes here, so the text is written only when a
    // bound shows that it may hold more decimals than the precision. A whole
    // number has none. Below 4e6, when value * 10^precision lies within
    // allowance of a whole number N, the value lies within 5e-10 of
    // N / 10^precision even after the product's rounding error, so its
    // nine-decimal text is that of N / 10^precision.
    if (value == std::trunc(value))
        return;
    static const double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const double magnitude = std::fabs(value);
    if (magnitude < 4e6 && mPrecision >= 0)
    {
        const double scaled = value * kPowers[mPrecision];
        const double allowance = (5e-10 - magnitude * 1.2e-16) * kPowers[mPrecision];
        if (std::fabs(scaled - std::nearbyint(scaled)) < allowance)
            return;
    }
    char text[512];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 9);
    if (written.ec != std::errc())
        return;
    const char* point = std::find(text, written.ptr, '.');
    if (point == written.ptr)
        return;
    const char* end = written.ptr;
    while (end > point + 1 && end[-1] == '0')
        --end;
    const int decimals = static_cast<int>(end - point - 1);
    if (decimals > mPrecision)
    {
        SetPrecision(decimals);
        ClearNumberCellTexts();
    }
}
