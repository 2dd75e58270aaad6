// A toolbar record of the main-window model: which toolbar, its item codes
// and a flag. Nothing fills them on this platform.
#pragma once

#include <vector>

struct SToolbarStruct
{
    // -1 while the record is unused.
    int toolbarID = -1;
    std::vector<int> items;
    bool flag = false;
};
