// One line of the auto-ID values file: the auto-ID values of a set of
// connected sensors (sorted, digital ones negative) and the experiment file
// that opens when exactly those sensors are connected.
#pragma once

#include <string>
#include <vector>

struct SAutoIDFileEntry
{
    std::vector<int> values;
    std::wstring fileName;
};
