/*
 * Answers a search by a direct scan when the cells fit in one block, and otherwise from the root
 * of a binary tree over the blocks. RowChanged only notes which block is out of date; the next
 * Find has Update rescan the noted blocks and renew the nodes above them. Each scan gathers all
 * four kinds, so searches for different kinds share the same work. Kept results are not compared
 * with the cells, so changes in place must be reported before the next search, and moved or
 * replaced rows need Forget.
 */
#include "GColumnExtremes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr GColumnExtremes::SFound kNone{kNaN, -1};
} // namespace

GColumnExtremes::SFound GColumnExtremes::Better(const SFound& a, const SFound& b, EKind kind)
{
    // The row decides whether a side holds anything: its value would be NaN, and comparing with
    // NaN is false both ways.
    if (b.row < 0)
        return a;
    if (a.row < 0)
        return b;
    const bool smallest = kind == kMin || kind == kMinPositive;
    // The comparison is strict, so a tie keeps a: for kMin, 3 in row 5 stays ahead of 3 in row
    // 2100.
    return (smallest ? b.value < a.value : b.value > a.value) ? b : a;
}

GColumnExtremes::SBlock GColumnExtremes::ScanBlock(const GCellVector& cells, std::size_t first, std::size_t last)
{
    SBlock block{{kNone, kNone, kNone, kNone}};
    SFound& least = block.found[kMin];
    SFound& most = block.found[kMax];
    SFound& leastPositive = block.found[kMinPositive];
    SFound& mostPositive = block.found[kMaxPositive];
    const bool plain = cells.IsPlain();
    const double* values = cells.Values();
    for (std::size_t row = first; row < last; ++row)
    {
        const double value = values[row];
        // For plain cells the value alone tells whether a row counts; otherwise the cells are
        // asked about the row.
        if (plain ? !std::isfinite(value) : !cells.IsValidNumber(row))
            continue;
        const auto at = static_cast<std::int32_t>(row);
        // Of equal values the first row holds the extreme.
        if (least.row < 0 || value < least.value)
            least = SFound{value, at};
        if (most.row < 0 || value > most.value)
            most = SFound{value, at};
        if (value > 0)
        {
            if (leastPositive.row < 0 || value < leastPositive.value)
                leastPositive = SFound{value, at};
            if (mostPositive.row < 0 || value > mostPositive.value)
                mostPositive = SFound{value, at};
        }
    }
    return block;
}

GColumnExtremes::SFound GColumnExtremes::Scan(const GCellVector& cells, std::size_t first, std::size_t last,
                                              EKind kind)
{
    return ScanBlock(cells, first, last).found[kind];
}

GColumnExtremes::SFound GColumnExtremes::Find(const GCellVector& cells, EKind kind)
{
    if (cells.Size() <= kBlockRows)
    {
        // Dropping the tree sets mCovered to 0, so RowChanged does nothing while the column stays
        // this short.
        Forget();
        return Scan(cells, 0, cells.Size(), kind);
    }
    Update(cells);
    // More than 2048 rows make at least two blocks, so node 1 is a parent here and not a leaf.
    return mTree[1].found[kind];
}

void GColumnExtremes::RowChanged(std::uint32_t row)
{
    // Rows not covered yet need no note, as Update scans them anyway; the test also keeps the
    // index below within mChanged.
    if (row >= mCovered)
        return;
    const std::size_t block = row / kBlockRows;
    // The flag keeps a block from being listed twice, however many of its rows change.
    if (!mChanged[block])
    {
        mChanged[block] = 1;
        mChangedBlocks.push_back(static_cast<std::uint32_t>(block));
    }
}

void GColumnExtremes::Forget()
{
    mCovered = 0;
    mBlocks = 0;
    mLeaves = 0;
    mTree.clear();
    mTree.shrink_to_fit();
    mChanged.clear();
    mChanged.shrink_to_fit();
    mChangedBlocks.clear();
    mChangedBlocks.shrink_to_fit();
}

void GColumnExtremes::Update(const GCellVector& cells)
{
    const std::size_t size = cells.Size();
    // Rows that went without a word: nothing kept can be trusted.
    if (size < mCovered)
        Forget();
    const std::size_t blocks = (size + kBlockRows - 1) / kBlockRows;
    // The first search, or the column outgrew the tree: the tree is made
    // again, twice as large, from what the blocks hold.
    if (blocks > mLeaves)
        Rebuild(blocks);
    const auto mark = [this](std::size_t block)
    {
        if (!mChanged[block])
        {
            mChanged[block] = 1;
            mChangedBlocks.push_back(static_cast<std::uint32_t>(block));
        }
    };
    // A block partly covered takes the rows appended since; new blocks are scanned.
    if (mCovered < size && mCovered % kBlockRows != 0)
        mark(mCovered / kBlockRows);
    // With 3000 rows covered and 5000 present, block 1 was marked above for its appended rows;
    // mBlocks is 2 and blocks is 3, so block 2 is marked here.
    for (std::size_t block = mBlocks; block < blocks; ++block)
        mark(block);
    mBlocks = blocks;
    mCovered = size;
    for (std::uint32_t block : mChangedBlocks)
    {
        const std::size_t first = std::size_t{block} * kBlockRows;
        mTree[mLeaves + block] = ScanBlock(cells, first, std::min(size, first + kBlockRows));
        mChanged[block] = 0;
        // A parent may briefly combine a sibling that is still out of date, but that sibling's own
        // turn renews the same ancestors.
        Refresh(block);
    }
    mChangedBlocks.clear();
}

void GColumnExtremes::Rebuild(std::size_t blocks)
{
    // The leaf count stays a power of two: 5 blocks from an empty tree give 8 leaves in a vector
    // of 16, with node 0 unused.
    std::size_t leaves = std::max<std::size_t>(mLeaves, 1);
    while (leaves < blocks)
        leaves *= 2;
    std::vector<SBlock> tree(2 * leaves, SBlock{{kNone, kNone, kNone, kNone}});
    // Results of changed blocks move along too; their flags survive the resize below, so Update
    // still rescans them.
    for (std::size_t block = 0; block < mBlocks; ++block)
        tree[leaves + block] = mTree[mLeaves + block];
    mTree.swap(tree);
    mLeaves = leaves;
    mChanged.resize(leaves, 0);
    // Runs from the last parent down to the root, so both children are ready before their parent
    // is formed.
    for (std::size_t node = mLeaves - 1; node >= 1; --node)
        for (int kind = 0; kind < kKinds; ++kind)
            mTree[node].found[kind] = Better(mTree[2 * node].found[kind], mTree[2 * node + 1].found[kind],
                                             static_cast<EKind>(kind));
}

void GColumnExtremes::Refresh(std::size_t block)
{
    // With 8 leaves, block 5 is leaf 13 and the path is nodes 6, 3 and 1. The left child goes
    // first, as it holds the earlier rows.
    for (std::size_t node = (mLeaves + block) / 2; node >= 1; node /= 2)
        for (int kind = 0; kind < kKinds; ++kind)
            mTree[node].found[kind] = Better(mTree[2 * node].found[kind], mTree[2 * node + 1].found[kind],
                                             static_cast<EKind>(kind));
}
