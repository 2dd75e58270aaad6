// Static time functions: the millisecond tick, calendar time, time units and
// their names, time-of-day texts and the build stamp.
#pragma once

#include <cstdint>
#include <string>

class GTimeUtils
{
public:
    // The system's millisecond tick (unsigned 32 bits, wraps), against which
    // time-outs and rates are measured.
    static std::uint32_t GetMilliseconds();

    // Current local time as hh:mm:ss, 24-hour clock, zero-padded.
    static std::wstring GetCurrentTimeString();
    // Current date in the user's short date format, a blank and the time.
    static std::wstring GetCurrentDateTimeString();
    // The program's build date and time ("Mmm dd yyyy hh:mm:ss").
    static std::wstring GetBuildDateTimeString();
};
