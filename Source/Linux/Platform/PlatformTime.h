// The platform's file and calendar times: a file time counts 100-nanosecond
// units since 1 January 1601 in two 32-bit halves; a calendar time holds the
// date and time of day in fields. Both are in whatever time base the caller
// uses (no zone conversion here).
#pragma once

#include <cstdint>

struct FILETIME
{
    std::uint32_t dwLowDateTime = 0;
    std::uint32_t dwHighDateTime = 0;
};

struct SYSTEMTIME
{
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;
    // 0 for Sunday.
    std::uint16_t wDayOfWeek = 0;
    std::uint16_t wDay = 0;
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;
};

// The file time's whole count.
std::uint64_t FileTimeToUInt64(const FILETIME& fileTime);
FILETIME UInt64ToFileTime(std::uint64_t units);
// False, leaving the out-value alone, for file times beyond year 30827 (the
// calendar time's range) or a calendar time out of range (year 1601 to 30827,
// month 1 to 12, a day the month has, hours, minutes, seconds, milliseconds).
bool FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);
bool SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime);
