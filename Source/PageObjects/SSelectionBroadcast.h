// What a data table tells the graphs of a column's selected range (message
// 122, broadcast by the column): the first and last valid value in it.
#pragma once

#include <cstdint>

struct SSelectionBroadcast
{
    std::int32_t columnID = 0;
    // The object that made the selection: a graph's ID, 0 for the table.
    std::int32_t originID = 0;
    double firstValue = 0.0;
    double lastValue = 0.0;
};
