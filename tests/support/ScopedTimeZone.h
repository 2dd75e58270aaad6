// Runs a test under a fixed time zone and user locale, restoring both after,
// and tells the calendar tests about the zone: its wall clock and the moments
// its clocks change.
#pragma once

#include <QLocale>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone = "Europe/Berlin",
                            const QLocale& locale = QLocale(QLocale::English, QLocale::UnitedStates));
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    // The calendar time of a local wall clock, as the C library reads it
    // (daylight saving decided by the library).
    static int64_t Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // --- The zone in effect, as the C library sees it ---
    // The zones the calendar cases run in: daylight time in the north and in
    // the south, a change of half an hour, a zone 45 minutes off the hour,
    // clocks that skip midnight or go back to the day before, and none.
    static const std::vector<std::string>& CalendarZones();
    // The name of a zone as a test name ("Australia/Lord_Howe" gives
    // "Australia_Lord_Howe").
    static std::string TestName(const ::testing::TestParamInfo<std::string>& info);

    // The wall clock of a time as seconds since 1970, counted as if the zone
    // were UTC.
    static int64_t Wall(int64_t time);
    // The local calendar day of a time, in days since 1970-01-01.
    static int64_t Day(int64_t time);
    // Whether a time is the first second of its local day: its midnight, or
    // where the clocks skip midnight, the moment they jump to.
    static bool IsFirstSecondOfDay(int64_t time);
    // The first second of a local calendar day (days since 1970-01-01).
    static int64_t FirstSecondOfDay(int64_t day);

    // A change of the clocks: its first second and the offsets east of UTC
    // before and after it.
    struct Change
    {
        int64_t at;
        int64_t before;
        int64_t after;
    };
    // The changes in [from, to) (at most one in any three hours).
    static std::vector<Change> Changes(int64_t from, int64_t to);

private:
    std::optional<std::string> mOldZone;
    QLocale mOldLocale;
};
