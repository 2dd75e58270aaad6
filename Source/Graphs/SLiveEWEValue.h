// One live value of an events-with-entry collection shown on a graph: in a
// list of these the first entry's value is the X value, every later entry
// the live Y value of the column it names.
#pragma once

#include <cstdint>

struct SLiveEWEValue
{
    double value = 0.0;
    std::int32_t columnID = 0;
};
