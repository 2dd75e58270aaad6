// The values of one column, as an equation over columns reads them: the
// column's object ID and one number per row, NaN for a missing value.
#pragma once

#include <cstdint>
#include <vector>

struct SColumnValues
{
    std::int32_t columnID = 0;
    std::vector<double> values;
};
