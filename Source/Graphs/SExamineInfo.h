// The examine readout a graph announces to its page (247, 248): the point,
// the base column's name and units and the data sets of the traces' base
// columns. Receivers that only need the graph read the first field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SExamineInfo
{
    // First: receivers read it through an int pointer.
    std::int32_t graphID = 0;
    double x = 0.0;
    double y = 0.0;
    // Empty when the graph has no base column.
    std::wstring baseColumnName;
    std::wstring baseColumnUnits;
    // Per trace, in trace order, the visible data set of its base column
    // (repeats kept).
    std::vector<std::int32_t> dataSetIDs;
};
