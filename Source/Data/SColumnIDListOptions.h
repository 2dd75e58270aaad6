// Where a new column goes: the data sets the user ticked, or a new data set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SColumnIDListOptions
{
    std::vector<std::int32_t> dataSetIDs;
    bool newDataSet = false;
    std::wstring newDataSetName;
};
