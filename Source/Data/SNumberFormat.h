// How a column turns its numbers into text and back: a number style with its
// precision, a time-of-day display or a latitude/longitude display.
#pragma once

#include <cstdint>
#include <string>

struct SNumberFormat
{
    // The styles of GTextUtils::ConvertNumberToString: 0 general, 1 decimal
    // places, 2 significant figures, 3 automatic, 4 scientific.
    std::int32_t style = 0;
    std::int32_t precision = 0;
    std::int32_t dataType = 0; // 0 number, 1 to 3 time of day, 4 text
    std::wstring timeOfDayFormat;
    std::int32_t geoRole = 0;
    std::int32_t geoDisplay = 0;
    std::int32_t timeUnit = 1; // 0 ms, 1 s, 2 min, 3 h
    std::int64_t startTime = 0;
    std::int32_t geoDecimals = 2;
};
