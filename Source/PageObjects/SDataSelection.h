// A data table's selection as it is handed between the table, its callers
// and the graphs (message 123): the records in order and where it came from.
#pragma once

#include "SColumnSelection.h"

#include <cstdint>
#include <vector>

struct SDataSelection
{
    // The records describe a selection.
    bool hasSelection = false;
    std::vector<SColumnSelection> records;
    // The object that made the selection: a graph's ID, 0 for the table.
    std::int32_t originID = 0;
};
