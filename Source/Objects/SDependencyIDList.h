// The record of a dependency collection: each object asked adds the IDs of
// the objects it depends on to the list.
#pragma once

#include <vector>

struct SDependencyIDList
{
    // Passed along unchanged to every object asked.
    bool flag = false;
    std::vector<int> ids;
};
