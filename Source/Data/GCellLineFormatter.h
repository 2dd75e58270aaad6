// The lines of a column's number cells as a document holds them, as ASCII
// bytes: a cell at a time, or the rows of a long column in stretches
// formatted side by side on threads of their own and handed back in order,
// while the caller writes the stretches before (a save of millions of cells
// spends most of its time making their text).
//
// The threads only read the cells, which must stay unchanged meanwhile.
#pragma once

#include "GFileNumberFacet.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class GCellVector;

class GCellLineFormatter
{
public:
    static constexpr std::size_t kMaxNaNLength = 64;
    // The longest line: "Z", two integers, a number and a line break.
    static constexpr std::size_t kMaxLine = 40 + GFileNumberFacet::kFormatBufferSize + kMaxNaNLength;
    // Rows of a stretch, and the fewest rows worth formatting side by side.
    static constexpr std::size_t kStretchRows = std::size_t{1} << 14;
    static constexpr std::size_t kSideBySideRows = 4 * kStretchRows;

    // precision: that of valid numbers; notANumber: the text of a missing
    // number (every interface language reads the English one back).
    GCellLineFormatter(int precision, const std::wstring& notANumber);

    // The line of a cell, written at `at` (room for kMaxLine bytes): its
    // end, or null where its line is not made here: a text cell, or a
    // missing number whose text is not short ASCII.
    char* Format(char* at, std::int32_t state, std::int32_t kind, double value) const;

    // Given a stretch's lines: its bytes, the row after the last of them,
    // and the stretch's end (from the first row Format does not take to the
    // end, the rows are the caller's to write). False stops the formatting.
    using Take = std::function<bool(const char* bytes, std::size_t size, std::size_t formattedEnd,
                                    std::size_t stretchEnd)>;
    // Formats the rows from first to last in stretches side by side and
    // hands each to take, in order, on this thread. False, with nothing
    // done, when no thread can be had or the rows are too few to be worth
    // it.
    bool FormatSideBySide(const GCellVector& cells, std::size_t first, std::size_t last, const Take& take) const;

private:
    int mPrecision;
    bool mNaNFits = false;
    std::string mNaN;
};
