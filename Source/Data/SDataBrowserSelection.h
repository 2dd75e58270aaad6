// The data browser's selection, read with message 117 and given back with
// message 118 around every change of the data world's contents.
#pragma once

#include <cstdint>
#include <vector>

struct SDataBrowserSelection
{
    // The selected data sets and columns, in list order.
    std::vector<std::int32_t> selected;
    // The data sets whose columns the browser shows.
    std::vector<std::int32_t> expanded;
    // Carried and copied; the browser leaves it empty.
    std::vector<std::int32_t> third;
    // -1 in a record that did not come from the browser, 0 from it.
    std::int32_t firstNumber = 0;
    std::int32_t secondNumber = 0;
};
