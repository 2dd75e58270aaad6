// GDataSet: sorting the rows of its columns by one column.
#include "GCell.h"
#include "GCellVector.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GMessageIds.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// One row of the sort column: its value and the row it had.
struct SSortRow
{
    double value;
    std::int32_t row;
};

// The former rows in their sorted order. The rows are first dealt into the
// ranks of the order (one counting pass), then each rank is sorted on its
// own: texts by text, read in place in the column's store, the others by
// value. So a column of numbers sorts as plain 16-byte records compared by
// value alone.
template <bool Ascending> std::vector<std::int32_t> SortedRowOrder(const GCellVector& cells)
{
    constexpr int kRanks = GCell::kSortRanks;
    const std::size_t count = cells.Size();
    std::vector<std::uint8_t> ranks(count);
    std::size_t starts[kRanks + 1] = {};
    for (std::size_t row = 0; row < count; ++row)
    {
        const int rank =
            GCell::SortRank(cells.GetValue(row), cells.GetState(row), cells.GetKind(row), Ascending);
        ranks[row] = static_cast<std::uint8_t>(rank);
        ++starts[rank + 1];
    }
    for (int rank = 0; rank < kRanks; ++rank)
        starts[rank + 1] += starts[rank];

    std::vector<SSortRow> rows(count);
    std::size_t next[kRanks];
    std::copy(starts, starts + kRanks, next);
    for (std::size_t row = 0; row < count; ++row)
        rows[next[ranks[row]]++] = SSortRow{cells.GetValue(row), static_cast<std::int32_t>(row)};

    for (int rank = 0; rank < kRanks; ++rank)
    {
        const auto first = rows.begin() + static_cast<std::ptrdiff_t>(starts[rank]);
        const auto last = rows.begin() + static_cast<std::ptrdiff_t>(starts[rank + 1]);
        if (first == last)
            continue;
        if (GCell::IsTextRank(rank, Ascending))
            std::sort(first, last,
                      [&cells](const SSortRow& a, const SSortRow& b)
                      {
                          return GCell::PrecedesInRank(cells.GetText(static_cast<std::size_t>(a.row)),
                                                       cells.GetText(static_cast<std::size_t>(b.row)),
                                                       Ascending);
                      });
        // The other ranks hold numbers, or only missing ones, which all tie.
        else if (!std::isnan(first->value))
            std::sort(first, last,
                      [](const SSortRow& a, const SSortRow& b)
                      { return GCell::PrecedesInRank(a.value, b.value, Ascending); });
    }

    std::vector<std::int32_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = rows[i].row;
    return order;
}
} // namespace

void GDataSet::Sort(int sortColumnID, const std::vector<int>& columnIDs, bool ascending)
{
    GColumn* sortColumn = GetColumn(sortColumnID);
    if (!GUtils::Assert(sortColumn != nullptr, __FILE__, "GDataSet::Sort", __LINE__))
        return;
    const std::vector<std::int32_t> order = ascending ? SortedRowOrder<true>(sortColumn->GetCellStore())
                                                      : SortedRowOrder<false>(sortColumn->GetCellStore());
    for (int id : columnIDs)
    {
        GColumn* column = GetColumn(id);
        if (GUtils::Assert(column != nullptr, __FILE__, "GDataSet::Sort", __LINE__))
            column->ReorderRows(order);
    }
    // Announced only once every column is rearranged: a calculated column
    // that recomputes on the first notice reads all its inputs in the new
    // order. A listener may delete a column meanwhile, so each is looked up
    // again.
    for (int id : columnIDs)
        if (GColumn* column = GetColumn(id))
            column->Broadcast(Msg::kColumnChanged, column);
}
