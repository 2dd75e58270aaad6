// The text import's threads reading rows of numbers ahead of the thread
// that fills the columns: they read no further ahead than their bound,
// however far behind the taker falls, so that a file of millions of rows
// costs a few blocks of numbers beside its columns, not a second copy of
// them; and what they read is the file's numbers, block after block.
#include "GPlainNumberRows.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace
{
// Rows "r,-r.25" of two columns, with LF line breaks, of about `bytes`.
std::string Rows(std::size_t bytes, std::size_t* count)
{
    std::string text;
    text.reserve(bytes + 64);
    std::size_t r = 0;
    char line[64];
    while (text.size() < bytes)
    {
        const int n = std::snprintf(line, sizeof line, "%zu,-%zu.25\n", r, r);
        text.append(line, static_cast<std::size_t>(n));
        ++r;
    }
    *count = r;
    return text;
}

struct Separators
{
    bool stops[256] = {};
    bool delimiters[256] = {};
    Separators()
    {
        stops[static_cast<unsigned char>(',')] = stops[static_cast<unsigned char>('\n')] = true;
        stops[static_cast<unsigned char>('\r')] = true;
        delimiters[static_cast<unsigned char>(',')] = true;
    }
};
} // namespace

// A taker that falls behind: the threads stop at their bound (at most two
// blocks per thread, of at most eight threads) and go on only as blocks are
// released, and every row comes out with its numbers, in order.
TEST(PlainNumberRows, TheThreadsReadNoFurtherAheadThanTheirBoundAndEveryRowComesOut)
{
    // More blocks than the bound lets the threads hold, and more than the
    // size from which the import uses them.
    std::size_t count = 0;
    const std::string text = Rows(20 * GPlainNumberRows::kBlockBytes, &count);
    ASSERT_GE(text.size(), GPlainNumberRows::kWorthFrom);
    const Separators separators;
    GPlainNumberRows rows(text, 0, text.size(), text.size(), text.size(), separators.stops,
                          separators.delimiters, 2);
    const std::size_t bound = rows.ReadAheadLimit();
    ASSERT_GE(bound, 1u);
    ASSERT_LE(bound, 16u) << "two blocks for each of at most eight threads";
    ASSERT_GT(rows.BlockCount(), bound);

    // The last block the bound allows read, none released: the threads have
    // taken the blocks up to the bound and no more (a thread that finishes
    // a block takes its next one before anyone sees the block read).
    rows.Take(bound - 1);
    EXPECT_EQ(bound, rows.BlocksTakenAhead());

    std::size_t row = 0;
    for (std::size_t block = 0; block < rows.BlockCount(); ++block)
    {
        const GPlainNumberRows::Block& read = rows.Take(block);
        EXPECT_LE(rows.BlocksTakenAhead(), bound) << "block " << block;
        ASSERT_EQ(2u, read.columns.size());
        // One run fills each block.
        ASSERT_EQ(1u, read.runs.size()) << "block " << block;
        const GPlainNumberRows::Run& run = read.runs.front();
        ASSERT_EQ(rows.BlockStart(block), run.start);
        ASSERT_EQ(run.rows, read.columns[0].size());
        ASSERT_EQ(run.rows, read.columns[1].size());
        for (std::size_t i = 0; i < run.rows; ++i, ++row)
        {
            ASSERT_EQ(static_cast<double>(row), read.columns[0][i]) << row;
            ASSERT_EQ(-(static_cast<double>(row) + 0.25), read.columns[1][i]) << row;
        }
        rows.Release(block);
    }
    EXPECT_EQ(count, row);
}
