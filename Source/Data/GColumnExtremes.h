// The extremes of a long column's valid numbers, kept by blocks of rows in
// a tree: when the row that held an extreme changes, finding it again scans
// the blocks that changed and a path of the tree, not the whole column.
// Rows appended since the last search are taken in at the next one.
#pragma once

#include "GCellVector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GColumnExtremes
{
public:
    // The smallest and the largest valid number, and of those above 0.
    enum EKind
    {
        kMin,
        kMax,
        kMinPositive,
        kMaxPositive,
        kKinds
    };
    // An extreme and the first row that holds it; row -1 when no valid
    // number qualifies (the value is then NaN).
    struct SFound
    {
        double value;
        std::int32_t row;
    };
    // Rows a block holds; a column of fewer is scanned whole each time.
    static constexpr std::size_t kBlockRows = 2048;

    // The extreme of the cells, which are the cells this object was told
    // about, changes and all.
    SFound Find(const GCellVector& cells, EKind kind);
    // The cell of a row changed in place (its value, state or kind).
    void RowChanged(std::uint32_t row);
    // Rows moved, went or were replaced wholesale: the next search starts over.
    void Forget();

    // The extreme of the rows first to last - 1, scanned.
    static SFound Scan(const GCellVector& cells, std::size_t first, std::size_t last, EKind kind);

private:
    struct SBlock
    {
        SFound found[kKinds];
    };
    static SBlock ScanBlock(const GCellVector& cells, std::size_t first, std::size_t last);
    // Of two, the more extreme, the first row on a tie (a holds the earlier rows).
    static SFound Better(const SFound& a, const SFound& b, EKind kind);
    // Brings the blocks and the tree up to the cells.
    void Update(const GCellVector& cells);
    void Rebuild(std::size_t blocks);
    void Refresh(std::size_t block);

    // Rows the blocks cover: every row before it is in a block.
    std::size_t mCovered = 0;
    std::size_t mBlocks = 0;
    // The tree: leaves from mLeaves on, node i the better of 2i and 2i + 1.
    std::size_t mLeaves = 0;
    std::vector<SBlock> mTree;
    std::vector<std::uint8_t> mChanged;
    std::vector<std::uint32_t> mChangedBlocks;
};
