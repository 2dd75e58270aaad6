// A changed end of a value range (the data of message 254), exchanged
// between linked graphs, gauges and thermometers: which end (0 X minimum,
// 1 X maximum, 2 left-Y minimum, 3 left-Y maximum, 4 and 5 right Y), its
// new value and the object that changed it.
#pragma once

#include <cstdint>

struct SAxisRangeChange
{
    std::int32_t endCode = 0;
    double value = 0.0;
    std::int32_t senderID = 0;
};
