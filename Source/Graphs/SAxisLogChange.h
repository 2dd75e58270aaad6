// A changed logarithmic flag of an axis (the data of message 255),
// exchanged between linked graphs, gauges and thermometers: which axis (0 X,
// 1 left Y, 2 right Y), the new flag and the object that changed it.
#pragma once

#include <cstdint>

struct SAxisLogChange
{
    std::int32_t axisCode = 0;
    bool logarithmic = false;
    std::int32_t senderID = 0;
};
