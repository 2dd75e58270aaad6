// Static time functions: the millisecond tick, calendar time, time units and
// their names, time-of-day texts and the build stamp.
#pragma once

#include <cstdint>

class GTimeUtils
{
public:
    // --- Millisecond tick ---
    // The system's millisecond tick (unsigned 32 bits, wraps), against which
    // time-outs and rates are measured.
    static std::uint32_t GetMilliseconds();
};
