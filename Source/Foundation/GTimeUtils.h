// Static time functions: the clocks, the four time units and their names,
// elapsed-time texts, time-of-day texts relative to a base calendar time, the
// program's build stamp and the local time zone.
//
// Calendar time is a signed 64-bit count of seconds since 1970-01-01 UTC.
// Time units: 0 milliseconds, 1 seconds, 2 minutes, 3 hours.
#pragma once

#include "SColumnHeader.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class GTimeUtils
{
public:
    // --- Clocks ---
    // Millisecond tick of a monotonic clock; wraps after 2^32 ms. Any thread.
    static uint32_t GetMilliseconds();
    // Tests step the tick by hand: while a clock is set, GetMilliseconds
    // answers it; null brings the real tick back.
    using MillisecondClock = uint32_t (*)();
    static void SetMillisecondClock(MillisecondClock clock);
    // Calendar time now. Every text and query of the present date and time
    // reads it.
    static int64_t GetSecondsSince1970();
    // Tests fix the calendar time the same way: while a clock is set,
    // GetSecondsSince1970 answers it; null brings the real time back.
    using SecondsClock = int64_t (*)();
    static void SetSecondsClock(SecondsClock clock);
    // Processor time used by the process. Any thread.
    static double GetProcessorSeconds();
    // Local calendar fields of a calendar time, each time with the zone offset
    // in effect at that time. A time beyond the library's range gives
    // 1 January 1970, 00:00:00.
    static std::tm GetLocalTime(int64_t time);
    // Current local time as hh:mm:ss, 24-hour clock. Any thread.
    static std::wstring GetCurrentTimeString();
    // Current date in the user's short date format, a blank and the time.
    static std::wstring GetCurrentDateTimeString();
    // Whether daylight time is in effect now, the zone's standard offset in
    // seconds west of UTC, and the standard and daylight zone names. Null
    // pointers are skipped.
    static void GetTimeZone(bool* daylight, long* standardOffset, std::wstring* standardName,
                            std::wstring* daylightName);

    // --- Time units ---
    static double ConvertUnitsToSeconds(double value, int unit);
    static double ConvertSecondsToUnits(double seconds, int unit);
    static std::wstring GetTimeUnitString(int unit, bool abbreviated, bool plural);
    static std::vector<std::wstring> GetTimeUnitStrings(bool abbreviated, bool plural, int firstUnit);
    // The unit whose abbreviation equals the text; seconds for any other text.
    static int GetTimeUnitFromString(const std::wstring& abbreviation);
    static std::wstring ConvertSecondsToUnitsString(double seconds, int unit, bool abbreviated, bool plural);
    static SColumnHeader GetTimeColumnHeader(int unit);
    // Days, hours, minutes, seconds and milliseconds separated by colons and a
    // point, e.g. 1:02:03:04.500.
    static std::wstring ConvertSecondsToElapsedTimeString(double seconds, bool withUnits,
                                                          bool withMilliseconds, bool withSeconds,
                                                          bool withMinutes);

    // --- Time of day ---
    // The local time base + value written into a format of placeholder texts.
    static std::wstring ConvertToTimeOfDayFormat(int64_t value, const std::wstring& format, int64_t base,
                                                 bool withDate);
    // The inverse: seconds from the base to the time the text stands for, as
    // decimal integer text (empty when the text names no representable time).
    // Where the text can stand for more than one time, the one nearest the
    // base is taken (nearest now when the base is not above 0): a two-digit
    // year in the nearest century, a wall-clock time that occurs twice as the
    // nearer occurrence. Years of three or more digits are taken as written.
    static std::wstring ParseTimeOfDayText(const std::wstring& text, const std::wstring& format,
                                           int64_t base);

    // --- Build stamp ---
    static std::wstring GetBuildDateTimeString();
    // Reads "Mmm dd yyyy hh:mm:ss" or a text holding "svn" and YYYYMMDD;
    // returns whether the date is valid.
    static bool ConvertBuildDateTime(const std::wstring& text, int* year, int* month, int* day, int* hour,
                                     int* minute, int* second);
    // -1, 0 or 1; -1 when either text holds no valid date.
    static int CompareBuildDateTimes(const std::wstring& a, const std::wstring& b);
    static std::wstring FormatBuildDate(const std::wstring& text);

    // --- Platform ---
    // The real millisecond tick.
    static uint32_t OSGetMilliseconds();
    // The real calendar time.
    static int64_t OSGetSecondsSince1970();
    // Local fields of a calendar time; false when it is out of range.
    static bool OSGetLocalTime(int64_t time, std::tm* fields);
    // The calendar time of local fields, out-of-range fields carried into the
    // next larger unit; the library decides daylight saving. Of the two times
    // a wall-clock time names when the clocks go back, the earlier is taken
    // when preferEarlier is set. False when the fields lie out of range.
    static bool OSMakeLocalTime(const std::tm& fields, bool preferEarlier, int64_t* time);

private:
    // The text at the index of ZUZI_SHORT_MONTH_NAME + month (0 January).
    static std::wstring GetShortMonthName(int month);
    static std::wstring ZeroPadded(int value);
};
