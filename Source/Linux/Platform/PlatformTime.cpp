/*
 * Converts through a single 64-bit count, split into whole days, which std::chrono turns into a
 * date, and a remainder divided into hours down to milliseconds. The way back checks the fields,
 * then adds the same parts up. Outputs are written only after the checks pass.
 */
#include "PlatformTime.h"

#include <chrono>

namespace
{
constexpr std::uint64_t kUnitsPerMillisecond = 10'000;
constexpr std::uint64_t kUnitsPerSecond = 10'000'000;
constexpr std::uint64_t kUnitsPerDay = kUnitsPerSecond * 86'400;
// 1 January 1601 counted from 1 January 1970.
constexpr std::chrono::sys_days Epoch1601 = std::chrono::sys_days(std::chrono::year(1601) / 1 / 1);
} // namespace

std::uint64_t FileTimeToUInt64(const FILETIME& fileTime)
{
    // Widened before the shift, because shifting a 32-bit value by 32 is undefined.
    return (static_cast<std::uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
}

FILETIME UInt64ToFileTime(std::uint64_t units)
{
    FILETIME fileTime;
    fileTime.dwLowDateTime = static_cast<std::uint32_t>(units & 0xFFFFFFFFu);
    fileTime.dwHighDateTime = static_cast<std::uint32_t>(units >> 32);
    return fileTime;
}

bool FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime)
{
    if (!fileTime || !systemTime)
        return false;
    const std::uint64_t units = FileTimeToUInt64(*fileTime);
    // For 1 January 1970 the count is 116444736000000000, which gives 134774 days after the epoch.
    const std::chrono::sys_days day = Epoch1601 + std::chrono::days(static_cast<long long>(units / kUnitsPerDay));
    const std::chrono::year_month_day date(day);
    if (static_cast<int>(date.year()) > 30827)
        return false;
    const std::uint64_t inDay = units % kUnitsPerDay;
    systemTime->wYear = static_cast<std::uint16_t>(static_cast<int>(date.year()));
    systemTime->wMonth = static_cast<std::uint16_t>(static_cast<unsigned>(date.month()));
    systemTime->wDay = static_cast<std::uint16_t>(static_cast<unsigned>(date.day()));
    systemTime->wDayOfWeek = static_cast<std::uint16_t>(std::chrono::weekday(day).c_encoding());
    // Needs no remainder by 24, since inDay is less than one day.
    systemTime->wHour = static_cast<std::uint16_t>(inDay / (kUnitsPerSecond * 3600));
    systemTime->wMinute = static_cast<std::uint16_t>(inDay / (kUnitsPerSecond * 60) % 60);
    systemTime->wSecond = static_cast<std::uint16_t>(inDay / kUnitsPerSecond % 60);
    // Units below a millisecond are dropped, so converting there and back can lose up to 9999
    // units.
    systemTime->wMilliseconds = static_cast<std::uint16_t>(inDay / kUnitsPerMillisecond % 1000);
    return true;
}

bool SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime)
{
    if (!systemTime || !fileTime)
        return false;
    const std::chrono::year_month_day date(std::chrono::year(systemTime->wYear), std::chrono::month(systemTime->wMonth),
                                           std::chrono::day(systemTime->wDay));
    // A date such as 30 February fails ok(). Years before 1601 must be refused, as their negative
    // day count would wrap when made unsigned. wDayOfWeek is ignored.
    if (!date.ok() || systemTime->wYear < 1601 || systemTime->wYear > 30827 || systemTime->wHour > 23 ||
        systemTime->wMinute > 59 || systemTime->wSecond > 59 || systemTime->wMilliseconds > 999)
        return false;
    const auto days = static_cast<std::uint64_t>((std::chrono::sys_days(date) - Epoch1601).count());
    // Year 30827 gives about 9.2e18 units, which still fits in 64 bits.
    const std::uint64_t units = days * kUnitsPerDay +
                                (systemTime->wHour * 3600ull + systemTime->wMinute * 60ull + systemTime->wSecond) *
                                    kUnitsPerSecond +
                                systemTime->wMilliseconds * kUnitsPerMillisecond;
    *fileTime = UInt64ToFileTime(units);
    return true;
}
