// Static time functions: the millisecond tick, calendar time, time units and
// their names, time-of-day texts and the build stamp.
#pragma once

#include <string>

class GTimeUtils
{
public:
    // Current local time as hh:mm:ss, 24-hour clock, zero-padded.
    static std::wstring GetCurrentTimeString();
    // Current date in the user's short date format, a blank and the time.
    static std::wstring GetCurrentDateTimeString();
    // The program's build date and time ("Mmm dd yyyy hh:mm:ss").
    static std::wstring GetBuildDateTimeString();
};
