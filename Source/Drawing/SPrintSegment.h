// One column of one block of rows of a printed data table.
#pragma once

#include <cstdint>

struct SPrintSegment
{
    // Rows, 0-based, the last one included.
    std::uint32_t firstRow = 0;
    std::uint32_t lastRow = 0;
    std::int32_t columnID = 0;
    // Logical units.
    double width = 0.0;
};
