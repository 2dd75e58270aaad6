// The rows selected in one column of a data table.
#pragma once

#include <cstdint>
#include <vector>

struct SColumnSelection
{
    std::int32_t columnID = 0;
    // One range per entry: its first and last row (0-based); a last row of -1
    // runs through the last row, and a last row below the first reads the
    // range backwards.
    std::vector<std::int32_t> starts;
    std::vector<std::int32_t> ends;
};
