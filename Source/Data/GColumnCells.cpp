// GColumn: the cells, their stores and removals, and the cached extremes and
// sorted test.
//
// The cached extremes never go stale: every store tells them which row
// changed (CellChanged), inserts shift their rows, and an entry that may have
// lost its value is marked unknown and recomputed at the next query. An entry
// that is known and NaN means that no valid number qualifies. Appends keep the
// entries current without a scan, so queries during a collection stay cheap.
#include "GColumn.h"

#include "GDataWorld.h"
#include "GMessageIds.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::uint32_t kLastRow = static_cast<std::uint32_t>(-1);
// The bounds LimitMagnitude keeps values within, taken from it once: the
// numbers of a block that lie within them need no call.
const double kLargestKept = GUtils::LimitMagnitude(std::numeric_limits<double>::infinity());
const double kSmallestKept = GUtils::LimitMagnitude(std::numeric_limits<double>::denorm_min());

bool IsMinimum(int entry)
{
    return entry == 0 || entry == 2; // kMin, kMinPositive
}

bool IsPositiveOnly(int entry)
{
    return entry >= 2; // kMinPositive, kMaxPositive
}
} // namespace

// --- Queries ---

bool GColumn::IsValidCell(std::uint32_t row) const
{
    return row < mCells.Size() && mCells.GetState(row) == GCell::kValid;
}

bool GColumn::IsValidNumber(std::uint32_t row) const
{
    return row < mCells.Size() && mCells.IsValidNumber(row);
}

bool GColumn::IsValidText(std::uint32_t row) const
{
    return IsValidCell(row) && mCells.GetKind(row) == GCell::kText;
}

bool GColumn::HasValue(std::uint32_t row) const
{
    return IsValidNumber(row) || (IsValidText(row) && !mCells.GetText(row).empty());
}

bool GColumn::GetValue(std::uint32_t row, double& value, bool validOnly) const
{
    if (validOnly ? !IsValidNumber(row) : (row >= mCells.Size() || mCells.GetKind(row) != GCell::kNumber))
        return false;
    value = mCells.GetValue(row);
    return true;
}

bool GColumn::GetValueOrRowNumber(std::uint32_t row, double& value) const
{
    if (IsValidNumber(row))
    {
        value = mCells.GetValue(row);
        return true;
    }
    if (IsValidText(row) && !mCells.GetText(row).empty())
    {
        value = static_cast<double>(row) + 1.0;
        return true;
    }
    return false;
}

double GColumn::GetValueAt(std::uint32_t row) const
{
    GUtils::Assert(row < mCells.Size(), __FILE__, "GColumn::GetValueAt", __LINE__);
    return row < mCells.Size() ? mCells.GetValue(row) : kNaN;
}

bool GColumn::GetLastValidValue(double& value) const
{
    for (std::size_t row = mCells.Size(); row-- > 0;)
        if (mCells.IsValidNumber(row))
        {
            value = mCells.GetValue(row);
            return true;
        }
    return false;
}

bool GColumn::GetNthValidValue(std::uint32_t n, double& value) const
{
    const std::int32_t row = GetRowOfNthValidCell(n);
    if (row < 0 || !IsValidNumber(static_cast<std::uint32_t>(row)))
        return false;
    value = mCells.GetValue(static_cast<std::uint32_t>(row));
    return true;
}

std::int32_t GColumn::FindRowAtOrAbove(double x, bool clampToLast) const
{
    const std::size_t count = mCells.Size();
    if (count == 0)
        return -1;
    for (std::size_t row = 0; row < count; ++row)
        if (mCells.GetValue(row) >= x)
            return static_cast<std::int32_t>(row);
    if (clampToLast && x > mCells.GetValue(count - 1))
        return static_cast<std::int32_t>(count - 1);
    return -1;
}

std::int32_t GColumn::GetCellState(std::uint32_t row) const
{
    return row < mCells.Size() ? mCells.GetState(row) : GCell::kValid;
}

bool GColumn::GetText(std::uint32_t row, std::wstring& text) const
{
    if (!IsValidText(row))
        return false;
    text = mCells.GetText(row);
    return true;
}

// --- Stores ---

void GColumn::GrowToInclude(std::uint32_t row)
{
    if (row >= mCells.Size())
        mCells.AppendEmpty(static_cast<std::size_t>(row) + 1 - mCells.Size());
}

void GColumn::SetValue(std::uint32_t row, double value)
{
    GrowToInclude(row);
    const std::int32_t oldState = mCells.GetState(row);
    if (std::isfinite(value))
    {
        value = GUtils::LimitMagnitude(value);
        mCells.SetCell(row, GCell(value, GCell::kValid, GCell::kNumber));
        UpdateAutomaticPrecision(value);
        SetLatestValue(value);
    }
    else
    {
        mCells.SetCell(row, GCell(kNaN, GCell::kValid, GCell::kNumber));
    }
    if (oldState == GCell::kStruckOut)
        mCells.SetState(row, GCell::kStruckOut);
    CellChanged(row);
}

void GColumn::SetValues(std::uint32_t firstRow, const std::vector<double>& values)
{
    std::uint32_t row = firstRow;
    for (double value : values)
        SetValue(row++, GUtils::LimitMagnitude(value));
}

void GColumn::SetText(std::uint32_t row, const std::wstring& text)
{
    GrowToInclude(row);
    const bool struckOut = mCells.GetState(row) == GCell::kStruckOut;
    mCells.SetKind(row, GCell::kText);
    mCells.SetText(row, text);
    mCells.SetState(row, struckOut ? GCell::kStruckOut : GCell::kValid);
    CellChanged(row);
}

void GColumn::AppendValue(double value)
{
    value = GUtils::LimitMagnitude(value);
    UpdateAutomaticPrecision(value);
    mCells.AppendNumber(value, GCell::kValid);
    if (std::isfinite(value))
    {
        SetLatestValue(value);
        UpdateCachedStatistics(value, static_cast<std::uint32_t>(mCells.Size() - 1));
    }
}

void GColumn::AppendValueToBlock(double value)
{
    // What AppendValue does, less the cached statistics, with the calls that
    // would change nothing left out: an import appends millions of numbers.
    const double magnitude = std::fabs(value);
    if (!(magnitude <= kLargestKept) || (magnitude < kSmallestKept && value != 0))
        value = GUtils::LimitMagnitude(value);
    if (mAutomaticDecimal && mUseDecimalPlaces && mPrecision <= 8)
        UpdateAutomaticPrecision(value);
    mCells.AppendNumber(value, GCell::kValid);
    if (std::isfinite(value) && value != mLatestValue)
        SetLatestValue(value);
}

void GColumn::AppendValuesToBlock(const double* values, std::size_t count, int mostDecimals)
{
    auto kept = [](double value)
    {
        const double magnitude = std::fabs(value);
        if (!(magnitude <= kLargestKept) || (magnitude < kSmallestKept && value != 0))
            value = GUtils::LimitMagnitude(value);
        return value;
    };
    // The precision takes the most decimals any of the values shows, as it
    // would one append at a time: a number cell appended holds no text that
    // a change of precision would clear.
    // The precision only grows, and a value within it leaves it: the one the
    // appends would leave is the greater of it and the most decimals of any.
    if (mostDecimals >= 0)
    {
        if (mAutomaticDecimal && mUseDecimalPlaces && mPrecision <= 8 && mostDecimals > mPrecision)
        {
            SetPrecision(mostDecimals);
            ClearNumberCellTexts();
        }
    }
    else
        for (std::size_t i = 0; i < count && mAutomaticDecimal && mUseDecimalPlaces && mPrecision <= 8; ++i)
            UpdateAutomaticPrecision(kept(values[i]));
    // The latest value ends as the last finite one, and the readout is
    // marked changed when any of them differed from the latest before.
    const double latestBefore = mLatestValue;
    double firstDiffering = 0, lastFinite = 0;
    bool differs = false, finite = false;
    std::size_t i = 0;
    mCells.AppendNumbers(GCell::kValid,
                         [&](double& value)
                         {
                             if (i == count)
                                 return false;
                             value = kept(values[i++]);
                             if (std::isfinite(value))
                             {
                                 if (!differs && !(value == latestBefore))
                                 {
                                     differs = true;
                                     firstDiffering = value;
                                 }
                                 finite = true;
                                 lastFinite = value;
                             }
                             return true;
                         });
    if (differs)
        SetLatestValue(firstDiffering);
    if (finite)
        SetLatestValue(lastFinite);
}

void GColumn::AppendText(const std::wstring& text)
{
    AppendText(std::wstring(text));
}

void GColumn::AppendText(std::wstring&& text)
{
    SetLatestValue(static_cast<double>(mCells.Size()));
    mCells.Append(GCell(0.0, GCell::kValid, GCell::kText, std::move(text)));
}

void GColumn::AppendEmptyCell()
{
    mCells.AppendEmpty(1);
}

void GColumn::AppendEmptyCells(std::uint32_t count)
{
    mCells.AppendEmpty(count);
}

void GColumn::AppendCell(const GCell& cell)
{
    mCells.Append(cell);
    const auto row = static_cast<std::uint32_t>(mCells.Size() - 1);
    if (mCells.IsValidNumber(row))
        UpdateCachedStatistics(cell.value, row);
}

void GColumn::InsertValue(std::uint32_t row, double value)
{
    UpdateAutomaticPrecision(value);
    if (std::isfinite(value))
        SetLatestValue(value);
    InsertCell(row, GCell(value, GCell::kValid, GCell::kNumber));
}

void GColumn::InsertText(std::uint32_t row, const std::wstring& text)
{
    SetLatestValue(static_cast<double>(row));
    InsertCell(row, GCell(0.0, GCell::kValid, GCell::kText, text));
}

void GColumn::InsertCell(std::uint32_t row, const GCell& cell)
{
    if (row < mCells.Size())
    {
        mCells.Insert(row, cell);
        ShiftStatisticRows(row);
        if (row < mSortCheckedRows)
            mSortCheckNeeded = true;
    }
    else
    {
        GrowToInclude(row);
        mCells.SetCell(row, cell);
    }
    if (mCells.IsValidNumber(row))
        UpdateCachedStatistics(cell.value, row);
}

void GColumn::ReplaceData(const std::vector<double>& values, std::uint32_t first, std::uint32_t last)
{
    if (values.empty())
        return;
    ClearData(true);
    // Indexes outside the vector are clamped rather than read past its end.
    const std::size_t end =
        last == 0xFFFF ? values.size() - 1 : std::min<std::size_t>(last, values.size() - 1);
    mCells.Reserve(end + 1 > first ? end + 1 - first : 0);
    for (std::size_t i = first; i <= end; ++i)
        AppendValue(values[i]);
}

void GColumn::SetCellFromText(std::uint32_t row, const std::wstring& text)
{
    GrowToInclude(row);
    if (text.empty())
    {
        mCells.SetCell(row,
                       GCell(kNaN, GCell::kBlank, GCell::kText, GTextUtils::GetStringByKey(L"ZUZI_BLANK")));
        CellChanged(row);
        return;
    }
    if (ParsesFormattedText())
    {
        const double value = TextToValue(text, GetNumberFormat(), kNaN);
        if (std::isfinite(value))
        {
            SetValue(row, value);
            return;
        }
    }
    double number = kNaN;
    if (mDataType != 4 && GTextUtils::TryConvertStringToNumber(text, &number))
    {
        SetValue(row, number);
        return;
    }
    SetLatestValue(static_cast<double>(row));
    mCells.SetKind(row, GCell::kText);
    mCells.SetText(row, text);
    mCells.SetState(row, GCell::kValid);
    CellChanged(row);
}

// --- Removal and states ---

bool GColumn::NormalizeRowRange(std::uint32_t& first, std::uint32_t& last) const
{
    const auto count = static_cast<std::uint32_t>(mCells.Size());
    if (first >= count && (last == kLastRow || first < last))
        return false;
    if (last == kLastRow)
        last = count - 1;
    if (last < first)
        std::swap(first, last);
    if (count == 0)
    {
        last = 0;
        first = kLastRow;
    }
    else if (last > count - 1)
    {
        last = count - 1;
    }
    return last >= first;
}

void GColumn::DeleteRows(std::uint32_t first, std::uint32_t last)
{
    if (!NormalizeRowRange(first, last))
        return;
    if (first == 0 && last == mCells.Size() - 1)
        mCells.Clear();
    else
        mCells.Erase(first, static_cast<std::size_t>(last) + 1);
    InvalidateCachedStatistics();
    Broadcast(Msg::kColumnChanged, this);
}

void GColumn::ClearData(bool broadcast)
{
    if (broadcast)
    {
        DeleteRows(0, kLastRow);
        return;
    }
    mCells.Clear();
    // An empty column's extremes are known: there are none.
    InvalidateCachedStatistics();
}

void GColumn::DeleteAllData()
{
    DeleteRows(0, kLastRow);
}

void GColumn::ClearCells(std::uint32_t first, std::uint32_t last)
{
    if (!NormalizeRowRange(first, last))
        return;
    ClearNumberCellTexts();
    const std::wstring blank = GTextUtils::GetStringByKey(L"ZUZI_BLANK");
    for (std::uint32_t row = first;; ++row)
    {
        SetCellFromText(row, blank);
        SetCellState(row, GCell::kBlank);
        if (row == last)
            break;
    }
    InvalidateCachedStatistics();
    Broadcast(Msg::kColumnChanged, this);
}

void GColumn::SetRowsStruckOut(std::uint32_t first, std::uint32_t last, bool strike, bool broadcast)
{
    if (mCells.IsEmpty() || !NormalizeRowRange(first, last))
        return;
    mCells.SetStates(first, static_cast<std::size_t>(last) + 1, strike ? GCell::kStruckOut : GCell::kValid);
    InvalidateCachedStatistics();
    if (broadcast)
        Broadcast(Msg::kColumnChanged, this);
}

void GColumn::SetCellState(std::uint32_t row, std::int32_t state)
{
    if (!GUtils::Assert(row < mCells.Size(), __FILE__, "GColumn::SetCellState", __LINE__))
        return;
    mCells.SetState(row, state);
    CellChanged(row);
}

void GColumn::SetCell(std::uint32_t row, const GCell& cell)
{
    GrowToInclude(row);
    mCells.SetCell(row, cell);
    CellChanged(row);
}

std::uint32_t GColumn::GetNumValidCells() const
{
    // Every row of a plain store is in state valid.
    if (mCells.IsPlain())
        return static_cast<std::uint32_t>(mCells.Size());
    std::uint32_t count = 0;
    for (std::size_t row = 0; row < mCells.Size(); ++row)
        if (mCells.GetState(row) == GCell::kValid)
            ++count;
    return count;
}

std::int32_t GColumn::GetRowOfNthValidCell(std::uint32_t n) const
{
    for (std::size_t row = 0; row < mCells.Size(); ++row)
        if (mCells.GetState(row) == GCell::kValid && n-- == 0)
            return static_cast<std::int32_t>(row);
    return -1;
}

// --- Statistics ---

void GColumn::SetStatisticsUnknown()
{
    for (SStatistic& entry : mStatistics)
        entry = SStatistic{kNaN, -1, false};
}

void GColumn::SetStatisticsEmpty()
{
    for (SStatistic& entry : mStatistics)
        entry = SStatistic{kNaN, -1, true};
}

void GColumn::InvalidateCachedStatistics()
{
    mExtremes.reset();
    if (mCells.IsEmpty())
        SetStatisticsEmpty();
    else
        SetStatisticsUnknown();
    mSortCheckNeeded = true;
    mSorted = false;
}

void GColumn::UpdateCachedStatistics(double value, std::uint32_t row)
{
    if (row < mSortCheckedRows)
        mSortCheckNeeded = true;
    if (!std::isfinite(value))
        return;
    const auto at = static_cast<std::int32_t>(row);
    for (int i = 0; i < kStatisticCount; ++i)
    {
        SStatistic& entry = mStatistics[i];
        // An unknown entry is recomputed from the cells anyway.
        if (!entry.known || (IsPositiveOnly(i) && !(value > 0)))
            continue;
        const bool better = IsMinimum(i) ? value < entry.value : value > entry.value;
        // Of equal values the first row holds the extreme, as a recomputation finds it.
        if (std::isnan(entry.value) || better || (value == entry.value && at < entry.row))
            entry = SStatistic{value, at, true};
    }
}

void GColumn::ForgetStatisticsAt(std::uint32_t row)
{
    const auto at = static_cast<std::int32_t>(row);
    for (SStatistic& entry : mStatistics)
        if (entry.known && entry.row == at)
            entry = SStatistic{kNaN, -1, false};
}

void GColumn::CellChanged(std::uint32_t row)
{
    if (mExtremes)
        mExtremes->RowChanged(row);
    const auto at = static_cast<std::int32_t>(row);
    const bool valid = mCells.IsValidNumber(row);
    const double value = valid ? mCells.GetValue(row) : kNaN;
    for (int i = 0; i < kStatisticCount; ++i)
    {
        SStatistic& entry = mStatistics[i];
        if (!entry.known || entry.row != at)
            continue;
        // The row held this extreme: it still does when its new value is at
        // least as extreme; otherwise another row may hold it now.
        const bool qualifies = valid && (!IsPositiveOnly(i) || value > 0);
        if (qualifies && (IsMinimum(i) ? value <= entry.value : value >= entry.value))
            entry.value = value;
        else
            entry = SStatistic{kNaN, -1, false};
    }
    UpdateCachedStatistics(value, row);
}

void GColumn::ShiftStatisticRows(std::uint32_t fromRow)
{
    // The blocks of rows no longer hold the rows they held.
    mExtremes.reset();
    for (SStatistic& entry : mStatistics)
        if (entry.known && entry.row >= static_cast<std::int32_t>(fromRow))
            ++entry.row;
}

void GColumn::RecomputeMinimum(bool positiveOnly)
{
    const GColumnExtremes::SFound found =
        FindExtreme(positiveOnly ? GColumnExtremes::kMinPositive : GColumnExtremes::kMin);
    mStatistics[positiveOnly ? kMinPositive : kMin] = SStatistic{found.value, found.row, true};
}

void GColumn::RecomputeMaximum(bool positiveOnly)
{
    const GColumnExtremes::SFound found =
        FindExtreme(positiveOnly ? GColumnExtremes::kMaxPositive : GColumnExtremes::kMax);
    mStatistics[positiveOnly ? kMaxPositive : kMax] = SStatistic{found.value, found.row, true};
}

GColumnExtremes::SFound GColumn::FindExtreme(GColumnExtremes::EKind kind)
{
    // A short column is scanned; a long one keeps its blocks, so that the
    // extreme of a column whose extreme row was edited is found again at
    // the cost of the blocks that changed.
    if (mCells.Size() <= GColumnExtremes::kBlockRows)
        return GColumnExtremes::Scan(mCells, 0, mCells.Size(), kind);
    if (!mExtremes)
        mExtremes = std::make_unique<GColumnExtremes>();
    return mExtremes->Find(mCells, kind);
}

bool GColumn::GetMin(double& value, std::int32_t* row, bool positiveOnly)
{
    const SStatistic& entry = mStatistics[positiveOnly ? kMinPositive : kMin];
    if (!entry.known)
        RecomputeMinimum(positiveOnly);
    value = entry.value;
    if (row)
        *row = entry.row;
    return std::isfinite(entry.value);
}

bool GColumn::GetMax(double& value, std::int32_t* row, bool positiveOnly)
{
    const SStatistic& entry = mStatistics[positiveOnly ? kMaxPositive : kMax];
    if (!entry.known)
        RecomputeMaximum(positiveOnly);
    value = entry.value;
    if (row)
        *row = entry.row;
    return std::isfinite(entry.value);
}

bool GColumn::GetValidMinMax(double out[2], bool withErrorBars)
{
    if (!withErrorBars)
    {
        GetMin(out[0], nullptr, false);
        return GetMax(out[1], nullptr, false);
    }
    GDataWorld* world = FindDataWorld();
    if (!GUtils::Assert(world != nullptr, __FILE__, "GColumn::GetValidMinMax", __LINE__))
        return false;
    GColumn* errorColumn = world->GetColumn(mErrorColumnID);
    bool found = false;
    for (std::size_t row = 0; row < mCells.Size(); ++row)
    {
        if (!mCells.IsValidNumber(row))
            continue;
        const double value = mCells.GetValue(row);
        const double error = GetCalculatedErrorValue(static_cast<std::uint32_t>(row), errorColumn);
        if (!found || value - error < out[0])
            out[0] = value - error;
        if (!found || value + error > out[1])
            out[1] = value + error;
        found = true;
    }
    return found;
}

bool GColumn::IsSorted()
{
    if (mSortCheckNeeded || mSortCheckedRows > mCells.Size())
    {
        mSortCheckNeeded = false;
        mSorted = true;
        mSortCheckedRows = 0;
        mSortLastValue = kNaN;
    }
    // Rows appended since the last test are tested now; the earlier ones
    // keep their result.
    const std::size_t count = mCells.Size();
    for (std::size_t row = mSortCheckedRows; mSorted && row < count; ++row)
    {
        if (!mCells.IsValidNumber(row))
            continue;
        const double value = mCells.GetValue(row);
        if (value < mSortLastValue)
            mSorted = false;
        mSortLastValue = value;
    }
    mSortCheckedRows = static_cast<std::uint32_t>(count);
    return mSorted;
}
