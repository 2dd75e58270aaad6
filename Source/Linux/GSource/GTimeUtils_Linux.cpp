#include "GTimeUtils.h"

#include "GTextUtils.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <time.h>

namespace
{
// The wall clock of local fields as a count of seconds, as if the zone were
// UTC; normalises out-of-range fields.
bool WallClockSeconds(std::tm fields, time_t* seconds)
{
    fields.tm_isdst = 0;
    errno = 0;
    *seconds = ::timegm(&fields);
    return !(*seconds == static_cast<time_t>(-1) && errno != 0);
}

// Whether the calendar time shows the given wall clock in the local zone.
bool ShowsWallClock(time_t time, time_t wall)
{
    std::tm local{};
    time_t shown = 0;
    return ::localtime_r(&time, &local) && WallClockSeconds(local, &shown) && shown == wall;
}
} // namespace

// --- Clocks ---

uint32_t GTimeUtils::OSGetMilliseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Wraps after 2^32 ms, as the tick always has; callers subtract as unsigned.
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

int64_t GTimeUtils::OSGetSecondsSince1970()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec);
}

double GTimeUtils::GetProcessorSeconds()
{
    timespec used{};
    if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0)
        return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

std::wstring GTimeUtils::GetCurrentDateTimeString()
{
    const std::tm now = GetLocalTime(GetSecondsSince1970());
    const QDate today(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
    QString date = QLocale().toString(today, QLocale::ShortFormat).left(256);
    return date.toStdWString() + L" " + GetCurrentTimeString();
}

void GTimeUtils::GetTimeZone(bool* daylight, long* standardOffset, std::wstring* standardName,
                             std::wstring* daylightName)
{
    ::tzset();
    const time_t now = static_cast<time_t>(GetSecondsSince1970());
    std::tm local{};
    bool known = ::localtime_r(&now, &local) != nullptr;
    if (daylight)
        *daylight = known && local.tm_isdst > 0;
    if (standardOffset)
        *standardOffset = ::timezone;
    if (standardName)
        *standardName = GTextUtils::ConvertNarrowToWide(::tzname[0] ? ::tzname[0] : "");
    if (daylightName)
        *daylightName = GTextUtils::ConvertNarrowToWide(::tzname[1] ? ::tzname[1] : "");
}

// --- Platform ---

bool GTimeUtils::OSGetLocalTime(int64_t time, std::tm* fields)
{
    time_t t = static_cast<time_t>(time);
    return ::localtime_r(&t, fields) != nullptr;
}

bool GTimeUtils::OSMakeLocalTime(const std::tm& fields, bool preferEarlier, int64_t* time)
{
    time_t wall = 0;
    if (!WallClockSeconds(fields, &wall))
        return false;
    // Ask for both seasons and keep the answers that show the wall clock asked
    // for: two of them when the clocks go back (daylight time is the earlier,
    // wherever it is kept), none inside the hour skipped when they go forward.
    time_t found[2];
    bool shows[2];
    for (int isDaylight = 0; isDaylight < 2; ++isDaylight)
    {
        std::tm attempt = fields;
        attempt.tm_isdst = isDaylight;
        found[isDaylight] = ::mktime(&attempt);
        shows[isDaylight] = ShowsWallClock(found[isDaylight], wall);
    }
    if (shows[0] && shows[1])
    {
        time_t earlier = std::min(found[0], found[1]);
        time_t later = std::max(found[0], found[1]);
        *time = preferEarlier ? earlier : later;
        return true;
    }
    if (shows[0] || shows[1])
    {
        *time = shows[0] ? found[0] : found[1];
        return true;
    }
    // A skipped wall-clock time: the library moves it past the change.
    std::tm attempt = fields;
    attempt.tm_isdst = -1;
    errno = 0;
    time_t t = ::mktime(&attempt);
    if (t == static_cast<time_t>(-1) && errno != 0)
        return false;
    *time = t;
    return true;
}
