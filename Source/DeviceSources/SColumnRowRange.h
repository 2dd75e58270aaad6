// The data of message 95: which rows of a column changed.
#pragma once

#include <cstdint>

struct SColumnRowRange
{
    std::int32_t columnID = 0;
    std::int32_t firstRow = 0;
    std::int32_t lastRow = 0;
    // Set when a running collection added the rows.
    bool fromCollection = false;
};
