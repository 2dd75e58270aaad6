// GColumn: row queries and error values.
#include "GColumn.h"

#include "GDataWorld.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

// --- Counts and value lists ---

std::uint32_t GColumn::GetNumRowsWithData() const
{
    std::size_t count = mCells.Size();
    while (count > 0 && mCells.GetState(count - 1) == GCell::kBlank)
        --count;
    return static_cast<std::uint32_t>(count);
}

std::uint32_t GColumn::GetNumRowsToLastNumber() const
{
    for (std::size_t row = mCells.Size(); row-- > 0;)
        if (mCells.GetState(row) != GCell::kBlank && std::isfinite(mCells.GetValue(row)))
            return static_cast<std::uint32_t>(row + 1);
    return 0;
}

std::vector<double> GColumn::GetValidValues() const
{
    return GetValidValuesInRange(0, -1);
}

std::vector<double> GColumn::GetValidValuesInRange(std::int32_t first, std::int32_t last) const
{
    std::vector<double> values;
    const std::size_t count = mCells.Size();
    const std::size_t begin = static_cast<std::size_t>(std::max(first, 0));
    std::size_t end = 0;
    if (last == -1)
        end = count;
    else if (last >= 0)
        end = std::min(count, static_cast<std::size_t>(last) + 1);
    if (begin >= end)
        return values;
    values.reserve(end - begin);
    for (std::size_t row = begin; row < end; ++row)
        if (mCells.IsValidNumber(row))
            values.push_back(mCells.GetValue(row));
    return values;
}

std::vector<double> GColumn::GetValuesWithNaN() const
{
    std::vector<double> values(mCells.Size(), kNaN);
    for (std::size_t row = 0; row < values.size(); ++row)
        if (mCells.IsValidNumber(row))
            values[row] = mCells.GetValue(row);
    return values;
}

// --- Predicates ---

bool GColumn::ContainsText() const
{
    if (mDataType == 4)
        return true;
    // A column of number cells alone holds no text cell.
    if (mCells.IsPlain())
        return false;
    // Valid cells without a number (empty number cells) neither make nor
    // break the answer. Asked on every redraw of a graph of the column: a
    // run of rows of one state and kind at a time.
    bool text = false;
    for (std::size_t row = 0; row < mCells.Size();)
    {
        const std::size_t end = mCells.RunEnd(row);
        if (mCells.GetState(row) == GCell::kValid)
        {
            if (mCells.GetKind(row) == GCell::kNumber)
            {
                const double* values = mCells.Values();
                if (std::any_of(values + row, values + end, [](double v) { return std::isfinite(v); }))
                    return false;
            }
            else if (!text && mCells.GetKind(row) == GCell::kText)
                text = mCells.HasTextIn(row, end);
        }
        row = end;
    }
    return text;
}

bool GColumn::HasValidNumber() const
{
    if (mDataType == 4)
        return false;
    for (std::size_t row = 0; row < mCells.Size(); ++row)
        if (mCells.IsValidNumber(row))
            return true;
    return false;
}

bool GColumn::IsEWEColumnNumber(std::int32_t n) const
{
    if (n == std::numeric_limits<std::int32_t>::max())
        return false; // no int32 n + 1 to write
    return mMatchTag == L"EWE" + GTextUtils::ConvertIntToString(n + 1);
}

bool GColumn::ParsesFormattedText() const
{
    return mGeoRole == 1 || mGeoRole == 2 || (IsTimeOfDay() && mStartTime > 0);
}

// --- Nearest row ---

std::int32_t GColumn::GetNearestValidRow(double x, std::int32_t direction) const
{
    const std::size_t count = mCells.Size();
    if (count == 0)
        return -1;
    if (ContainsText())
    {
        // x is a position from 1. What names no position answers nothing,
        // and a position before the first row the first valid row; the rest
        // is limited to the rows before it is turned into rows.
        if (!std::isfinite(x))
            return -1;
        if (x < 1.0)
            return GetRowOfNthValidCell(0);
        const double e = std::min(x - 1.0, static_cast<double>(count - 1));
        const auto lo = static_cast<std::size_t>(std::floor(e));
        const auto hi = static_cast<std::size_t>(std::ceil(e));
        std::int64_t below = -1;
        for (std::size_t row = lo + 1; row-- > 0;)
            if (mCells.GetState(row) == GCell::kValid)
            {
                below = static_cast<std::int64_t>(row);
                break;
            }
        // Rows further up only lie further away, so the first valid row above
        // decides: it wins only when strictly nearer than the one below.
        for (std::size_t row = hi; row < count; ++row)
            if (mCells.GetState(row) == GCell::kValid)
            {
                if (below < 0 || static_cast<double>(row) - e < e - static_cast<double>(below))
                    return static_cast<std::int32_t>(row);
                break;
            }
        return static_cast<std::int32_t>(below);
    }
    std::int32_t nearest = -1;
    double best = 0.0;
    for (std::size_t row = 0; row < count; ++row)
    {
        if (!mCells.IsValidNumber(row))
            continue;
        const double v = mCells.GetValue(row);
        if ((direction == 0 && !(v < x)) || (direction == 1 && !(v > x)))
            continue;
        const double distance = std::fabs(x - v);
        if (std::isnan(distance))
            continue;
        if (nearest < 0 || distance < best)
        {
            nearest = static_cast<std::int32_t>(row);
            best = distance;
        }
    }
    return nearest;
}

// --- Error bars ---

double GColumn::GetCalculatedErrorValue(std::uint32_t row, GColumn* errorColumn)
{
    if (!mUseErrorCalculations)
        return 0.0;
    double error = mErrorValue;
    if (!mErrorConstant)
    {
        // The world is needed only to find the error column: callers that
        // ask for many rows look it up once and pass it.
        if (!errorColumn)
        {
            GDataWorld* world = FindDataWorld();
            if (!GUtils::Assert(world != nullptr, __FILE__, "GColumn::GetCalculatedErrorValue", __LINE__))
                return 0.0;
            errorColumn = mErrorColumnID != 0 ? world->GetColumn(mErrorColumnID) : nullptr;
        }
        if (!errorColumn)
            error = 0.0;
        else if (errorColumn->IsValidNumber(row))
            error = errorColumn->mCells.GetValue(row);
    }
    if (!mErrorFixed)
    {
        const double value = IsValidNumber(row) ? mCells.GetValue(row) : 0.0;
        error = std::fabs(error * value / 100.0);
    }
    return error;
}

// --- Row labels of text axes ---

std::int32_t GColumn::GetRowFromText(const std::wstring& text) const
{
    const std::wstring prefix = GTextUtils::GetStringByKey(L"ZUZI_ROW");
    if (!prefix.empty() && text.compare(0, prefix.size(), prefix) == 0)
        return GTextUtils::ConvertStringToInteger(text.substr(prefix.size()));
    const std::size_t count = mCells.Size();
    for (std::size_t row = 0; row < count; ++row)
        if (mCells.GetText(row) == text)
            return static_cast<std::int32_t>(row + 1);
    const int n = GTextUtils::ConvertStringToInteger(text);
    return n >= 0 && static_cast<std::size_t>(n) < count ? n : -1;
}

std::wstring GColumn::GetRowLabelAt(double position) const
{
    const double p = std::round(position);
    if (!(std::fabs(position - p) <= 1.1e-99) || !(p >= 1.0) || p > static_cast<double>(mCells.Size()))
        return std::wstring();
    const auto row = static_cast<std::size_t>(p) - 1;
    return mCells.GetState(row) == GCell::kValid ? mCells.GetText(row) : std::wstring();
}

std::wstring GColumn::FormatValueString(double value, const SNumberFormat* format)
{
    std::wstring text;
    FormatValue(value, &text, format);
    return text;
}

// --- Duplicated broadcast targets ---

bool GColumn::BroadcastToDuplicateObjects(int oldID)
{
    GStdObject* object = GetObjectPtrFromID(oldID);
    if (!GUtils::Assert(object != nullptr, __FILE__, "GColumn::BroadcastToDuplicateObjects", __LINE__))
        return false;
    return object->GetType() != 71 && object->GetType() != 72;
}
