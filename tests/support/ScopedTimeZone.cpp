/*
 * Switches TZ and Qt's default locale for a scope, and answers calendar questions through the C
 * library. Wall turns a time into local clock seconds, Day divides those into days, and the
 * searches for day starts and clock changes probe these two by halving. The static methods read
 * whatever zone is in effect, so they need a live object to give that zone's answers.
 */
#include "ScopedTimeZone.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>

ScopedTimeZone::ScopedTimeZone(const char* zone, const QLocale& locale)
{
    if (const char* old = std::getenv("TZ"))
        mOldZone = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
    // mOldLocale was default-constructed before this body ran, so it holds the default locale from
    // before.
    QLocale::setDefault(locale);
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (mOldZone)
        ::setenv("TZ", mOldZone->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    QLocale::setDefault(mOldLocale);
}

int64_t ScopedTimeZone::Local(int year, int month, int day, int hour, int minute, int second)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // A negative value leaves it to mktime to decide whether daylight time applies.
    fields.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&fields));
}

const std::vector<std::string>& ScopedTimeZone::CalendarZones()
{
    static const std::vector<std::string> zones = {
        "America/New_York", "Europe/Berlin", "Australia/Lord_Howe", "Pacific/Chatham", "America/Santiago",
        "Asia/Beirut",      "UTC",
    };
    return zones;
}

std::string ScopedTimeZone::TestName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

int64_t ScopedTimeZone::Wall(int64_t time)
{
    const time_t t = static_cast<time_t>(time);
    std::tm local{};
    ::localtime_r(&t, &local);
    // Reading the local fields back as UTC adds the zone's offset: at two hours east, time 0 gives
    // 7200.
    return static_cast<int64_t>(::timegm(&local));
}

int64_t ScopedTimeZone::Day(int64_t time)
{
    const int64_t wall = Wall(time);
    // Rounds down for times before 1970: wall second -1 has quotient 0 and remainder -1, giving
    // day -1, while -86400 divides evenly and stays day -1.
    return wall / 86400 - (wall % 86400 < 0 ? 1 : 0);
}

bool ScopedTimeZone::IsFirstSecondOfDay(int64_t time)
{
    return Day(time - 1) < Day(time);
}

int64_t ScopedTimeZone::FirstSecondOfDay(int64_t day)
{
    // The day's midnight lies within 14 hours of midnight UTC; the first
    // second whose local day is the day, found by halving.
    int64_t before = day * 86400 - 2 * 86400;
    int64_t after = day * 86400 + 2 * 86400;
    // Day(before) stays below the day and Day(after) at or above it, so they end one second apart
    // around the boundary.
    while (after - before > 1)
    {
        const int64_t middle = before + (after - before) / 2;
        (Day(middle) >= day ? after : before) = middle;
    }
    return after;
}

std::vector<ScopedTimeZone::Change> ScopedTimeZone::Changes(int64_t from, int64_t to)
{
    std::vector<Change> changes;
    auto offset = [](int64_t t) { return Wall(t) - t; };
    const int64_t step = 3 * 3600;
    for (int64_t t = from; t < to; t += step)
    {
        const int64_t end = std::min(t + step, to);
        // Only the ends of a step are compared, so two changes within it that cancel out go
        // unseen.
        if (offset(t) == offset(end))
            continue;
        int64_t before = t;
        int64_t after = end;
        while (after - before > 1)
        {
            const int64_t middle = before + (after - before) / 2;
            (offset(middle) == offset(t) ? before : after) = middle;
        }
        // The halving leaves after as the first second with the new offset and before as the last
        // with the old.
        changes.push_back({after, offset(before), offset(after)});
    }
    return changes;
}
