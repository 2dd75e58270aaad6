// Calendar dates: alignment to boundaries, calendar steps across daylight-
// saving changes, local fields, and texts in the user's locale. The calendar
// cases run in every zone of the calendar table; cases that name one zone's
// own clock run in that zone.
#include "GUtils.h"
#include "QZTDate.h"
#include "QZTDateFormat.h"
#include "ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
int64_t Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return ScopedTimeZone::Local(y, mo, d, h, mi, s);
}

double Aligned(double time, int unit)
{
    QZTDate date(time);
    date.Align(unit);
    return date.GetTime();
}

double Stepped(double time, int unit, double amount)
{
    QZTDate date(time);
    date.AddInterval(unit, amount);
    return date.GetTime();
}

int64_t Whole(double time)
{
    return static_cast<int64_t>(std::floor(time));
}

// The local time as text, for messages.
std::string Shown(double time)
{
    const time_t t = static_cast<time_t>(std::floor(time));
    std::tm local{};
    ::localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %Z", &local);
    return text;
}

// The moments the clocks of the zone in effect change, from mid-2023 to mid-2025.
std::vector<ScopedTimeZone::Change> ChangesAround2024()
{
    return ScopedTimeZone::Changes(ScopedTimeZone::Local(2023, 7, 1), ScopedTimeZone::Local(2025, 7, 1));
}

class DateTest : public ::testing::TestWithParam<std::string>
{
protected:
    DateTest() : mZone(GetParam().c_str()) {}
    ScopedTimeZone mZone; // en_US
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Zones, DateTest, ::testing::ValuesIn(ScopedTimeZone::CalendarZones()),
                         ScopedTimeZone::TestName);

TEST_P(DateTest, AlignMovesForwardToTheNextBoundaryOrStays)
{
    struct Case
    {
        double from;
        int unit;
        double expected;
    };
    const Case cases[] = {
        // On a boundary already: untouched, fraction of the second included.
        {Local(2024, 6, 3, 10, 0, 0) + 0.25, 4, Local(2024, 6, 3, 10, 0, 0) + 0.25},
        {double(Local(2024, 6, 3, 10, 0, 1)), 4, double(Local(2024, 6, 3, 11))},
        {double(Local(2024, 6, 3, 23, 59, 30)), 4, double(Local(2024, 6, 4))},
        {double(Local(2024, 6, 3, 10, 7)), 7, double(Local(2024, 6, 3, 10, 10))},
        {double(Local(2024, 6, 3, 10, 55, 10)), 7, double(Local(2024, 6, 3, 11))},
        {double(Local(2024, 6, 3, 10, 40, 1)), 5, double(Local(2024, 6, 3, 11))},
        {double(Local(2024, 6, 3, 10, 40)), 6, double(Local(2024, 6, 3, 10, 45))},
        {double(Local(2024, 6, 3, 10, 40, 1)), 8, double(Local(2024, 6, 3, 10, 41))},
        {double(Local(2024, 6, 3, 10, 40, 31)), 9, double(Local(2024, 6, 3, 10, 41))},
        {double(Local(2024, 6, 3, 10, 40, 16)), 10, double(Local(2024, 6, 3, 10, 40, 30))},
        {double(Local(2024, 6, 3, 10, 40, 16)), 11, double(Local(2024, 6, 3, 10, 40, 20))},
        {Local(2024, 6, 3, 10, 40, 16) + 0.75, 12, double(Local(2024, 6, 3, 10, 40, 16))},
        {double(Local(2024, 12, 15, 8)), 3, double(Local(2024, 12, 16))},
        {double(Local(2024, 12, 15, 8)), 1, double(Local(2025, 1, 1))},
        {double(Local(2024, 12, 1)), 1, double(Local(2024, 12, 1))},
        {double(Local(2024, 3, 2)), 0, double(Local(2025, 1, 1))},
        {double(Local(2025, 1, 1)), 0, double(Local(2025, 1, 1))},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Aligned(c.from, c.unit), c.expected)
            << "unit " << c.unit << " from " << Shown(c.from);
}

TEST_P(DateTest, AlignToFractionsOfASecondKeepsATenthOfTheStepAsSlack)
{
    EXPECT_NEAR(Aligned(12.34, 13), 12.4, 1e-9);
    EXPECT_NEAR(Aligned(12.305, 13), 12.305, 1e-12);
    EXPECT_NEAR(Aligned(12.345, 14), 12.35, 1e-9);
    EXPECT_NEAR(Aligned(-0.25, 13), -0.2, 1e-9);
    // Absolute times of today keep their alignment to the millisecond.
    double now = double(Local(2024, 6, 3, 10)) + 0.1234;
    EXPECT_NEAR(Aligned(now, 15), double(Local(2024, 6, 3, 10)) + 0.124, 1e-6);
}

TEST_P(DateTest, DaysWeeksMonthsAndYearsBeginAtTheFirstSecondOfADayAndStayThere)
{
    // Around every change of the clocks: aligning lands on the first second
    // of a later day (where the clocks skip midnight, the moment they jump
    // to), and aligning that again leaves it where it is.
    for (const ScopedTimeZone::Change& change : ChangesAround2024())
        for (int64_t t = change.at - 5 * 3600; t <= change.at + 5 * 3600; t += 1200)
            for (int unit : {0, 1, 2, 3})
            {
                const double aligned = Aligned(double(t), unit);
                const int64_t whole = Whole(aligned);
                const bool stays = aligned == double(t);
                SCOPED_TRACE("unit " + std::to_string(unit) + " from " + Shown(double(t)) + " to " +
                             Shown(aligned));
                EXPECT_TRUE(stays || ScopedTimeZone::IsFirstSecondOfDay(whole));
                EXPECT_GE(aligned, double(t));
                EXPECT_EQ(Aligned(aligned, unit), aligned);
                if (unit == 3 && !stays)
                {
                    EXPECT_EQ(ScopedTimeZone::Day(whole), ScopedTimeZone::Day(t) + 1);
                }
            }
}

TEST_P(DateTest, ShorterUnitsAlignToTheNearestBoundaryOfTheWallClockAfterTheTime)
{
    // From times around every change: the result shows a multiple of the
    // unit, and no whole minute between the time and the result does. (Every
    // zone of the table changes on a whole minute.)
    const int64_t periods[] = {3600, 1800, 900, 300, 60};
    for (const ScopedTimeZone::Change& change : ChangesAround2024())
        for (int64_t t = change.at - 2 * 3600 + 17; t <= change.at + 2 * 3600; t += 7 * 60)
            for (int unit = 4; unit <= 8; ++unit)
            {
                const int64_t period = periods[unit - 4];
                const double aligned = Aligned(double(t), unit);
                SCOPED_TRACE("unit " + std::to_string(unit) + " from " + Shown(double(t)) + " to " +
                             Shown(aligned));
                ASSERT_EQ(aligned, std::floor(aligned));
                ASSERT_GE(aligned, double(t));
                EXPECT_EQ(ScopedTimeZone::Wall(Whole(aligned)) % period, 0);
                for (int64_t minute = (t / 60 + 1) * 60; minute < Whole(aligned); minute += 60)
                    ASSERT_NE(ScopedTimeZone::Wall(minute) % period, 0)
                        << "skipped " << Shown(double(minute));
            }
}

TEST_P(DateTest, WeeksBeginOnTheFirstDayOfTheUsersWeek)
{
    // Wednesday 11 December 2024.
    double wednesday = double(Local(2024, 12, 11, 10));
    EXPECT_DOUBLE_EQ(Aligned(wednesday, 2), double(Local(2024, 12, 15)));
    EXPECT_DOUBLE_EQ(Aligned(double(Local(2024, 12, 15)), 2), double(Local(2024, 12, 15)));
    EXPECT_DOUBLE_EQ(Aligned(double(Local(2024, 12, 15, 0, 0, 1)), 2), double(Local(2024, 12, 22)));

    ScopedTimeZone german(GetParam().c_str(), QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(Aligned(wednesday, 2), double(Local(2024, 12, 16)));
    EXPECT_DOUBLE_EQ(Aligned(double(Local(2024, 12, 16)), 2), double(Local(2024, 12, 16)));
}

TEST_P(DateTest, MonthAndYearStepsFollowTheLocalCalendar)
{
    struct Case
    {
        int64_t from;
        int unit;
        double amount;
        int64_t expected;
    };
    const Case cases[] = {
        {Local(2023, 1, 31, 10), QZTDate::kMonth, 1, Local(2023, 2, 28, 10)},
        {Local(2024, 1, 31, 10), QZTDate::kMonth, 1, Local(2024, 2, 29, 10)},
        {Local(2008, 2, 29), QZTDate::kYear, 1, Local(2009, 2, 28)},
        {Local(2024, 3, 31, 8), QZTDate::kMonth, -2, Local(2024, 1, 31, 8)},
        {Local(2024, 11, 30), QZTDate::kMonth, 3, Local(2025, 2, 28)},
        {Local(2024, 1, 15), QZTDate::kMonth, -13, Local(2022, 12, 15)},
        {Local(2024, 1, 15), QZTDate::kYear, 2.9, Local(2026, 1, 15)},
        // Local midnight stays midnight across a change of the clocks.
        {Local(2024, 3, 1), QZTDate::kMonth, 1, Local(2024, 4, 1)},
        {Local(2024, 10, 1), QZTDate::kMonth, 1, Local(2024, 11, 1)},
        {Local(2024, 8, 1), QZTDate::kMonth, 2, Local(2024, 10, 1)},
        // The last day of January, local time, even where it is another day
        // in UTC at that local time.
        {Local(2024, 1, 31, 0, 30), QZTDate::kMonth, 1, Local(2024, 2, 29, 0, 30)},
        {Local(2024, 1, 31, 23, 30), QZTDate::kMonth, 1, Local(2024, 2, 29, 23, 30)},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Stepped(double(c.from), c.unit, c.amount), double(c.expected))
            << "unit " << c.unit << " amount " << c.amount << " from " << Shown(double(c.from));
}

TEST_P(DateTest, DayAndWeekStepsKeepTheWallClockShorterStepsCountSeconds)
{
    EXPECT_DOUBLE_EQ(Stepped(double(Local(2024, 6, 3)), QZTDate::kWeek, 1), double(Local(2024, 6, 10)));
    EXPECT_DOUBLE_EQ(Stepped(double(Local(2024, 6, 10, 13)), QZTDate::kWeek, -1),
                     double(Local(2024, 6, 3, 13)));
    // The fraction of the second survives a day step; half days add seconds.
    EXPECT_DOUBLE_EQ(Stepped(Local(2024, 6, 3) + 0.5, QZTDate::kDay, 1), Local(2024, 6, 4) + 0.5);
    EXPECT_DOUBLE_EQ(Stepped(double(Local(2024, 6, 3)), QZTDate::kDay, 1.5), double(Local(2024, 6, 4, 12)));

    const double t = double(Local(2024, 6, 3, 1, 30));
    EXPECT_DOUBLE_EQ(Stepped(t, QZTDate::kHour, 1), t + 3600);
    EXPECT_DOUBLE_EQ(Stepped(t, QZTDate::kHour, -2.5), t - 9000);
    EXPECT_DOUBLE_EQ(Stepped(t, QZTDate::kMinute, -5), t - 300);
    EXPECT_DOUBLE_EQ(Stepped(t, QZTDate::kSecond, 2.5), t + 2.5);
    EXPECT_DOUBLE_EQ(Stepped(t, QZTDate::kMillisecond, 500), t + 0.5);
    // Amounts that are not numbers, and unknown units, leave the date.
    EXPECT_DOUBLE_EQ(Stepped(t, QZTDate::kDay, std::nan("")), t);
    EXPECT_DOUBLE_EQ(Stepped(t, QZTDate::kMonth, INFINITY), t);
    EXPECT_DOUBLE_EQ(Stepped(t, 9, 1), t);
}

TEST_P(DateTest, StepsAcrossTheChangesOfTheClocks)
{
    for (const ScopedTimeZone::Change& change : ChangesAround2024())
    {
        SCOPED_TRACE("change at " + Shown(double(change.at)));
        // Day and week steps from the first second of a day land on the first
        // second of the day reached, both ways.
        const int64_t changeDay = ScopedTimeZone::Day(change.at);
        for (int64_t from = changeDay - 9; from <= changeDay + 2; ++from)
            for (int days : {1, 2, 7, -1, -7})
            {
                const int64_t start = ScopedTimeZone::FirstSecondOfDay(from);
                const int unit = days % 7 == 0 ? QZTDate::kWeek : QZTDate::kDay;
                const double stepped = Stepped(double(start), unit, unit == QZTDate::kWeek ? days / 7 : days);
                EXPECT_EQ(stepped, double(ScopedTimeZone::FirstSecondOfDay(from + days)))
                    << days << " days from " << Shown(double(start));
            }
        // Midday keeps its wall clock.
        const int64_t noonBefore = ScopedTimeZone::FirstSecondOfDay(changeDay - 1) + 12 * 3600;
        EXPECT_EQ(ScopedTimeZone::Wall(Whole(Stepped(double(noonBefore), QZTDate::kDay, 2))),
                  ScopedTimeZone::Wall(noonBefore) + 2 * 86400);
        // Whole hours keep the minutes and seconds of the wall clock, and move.
        for (int64_t t = change.at - 3 * 3600; t <= change.at + 3 * 3600; t += 1800)
            for (int hours : {1, 2, -1})
            {
                const double stepped = Stepped(double(t), QZTDate::kHour, hours);
                EXPECT_EQ(ScopedTimeZone::Wall(Whole(stepped)) % 3600, ScopedTimeZone::Wall(t) % 3600)
                    << hours << " hours from " << Shown(double(t)) << " gave " << Shown(stepped);
                EXPECT_TRUE(hours > 0 ? stepped > double(t) : stepped < double(t));
                EXPECT_LE(std::abs(stepped - double(t)), std::abs(hours) * 3600 + 3600);
            }
    }
}

TEST(DateWhereClocksSkipMidnight, TheDayBeginsWhereTheClocksJumpTo)
{
    // Days whose midnight the clocks skip: the day begins at 01:00 (00:15 in
    // Kathmandu, 00:06:28 in Sao Paulo), which is a boundary of the day, of
    // the week where that day is the first day of the week (Sunday here), of
    // the month and of the year where it is their first day. The days around
    // it begin at midnight.
    const struct
    {
        const char* zone;
        int year, month, day;
        int hour, minute, second; // where the day begins
        bool sunday;
        int daysToTheSameDayNextMonth;
    } cases[] = {
        {"America/Havana", 2024, 3, 10, 1, 0, 0, true, 31},
        {"America/Santiago", 2024, 9, 8, 1, 0, 0, true, 30},
        {"Asia/Beirut", 2024, 3, 31, 1, 0, 0, true, 30}, // to 30 April
        {"Africa/Cairo", 2024, 4, 26, 1, 0, 0, false, 30},
        {"America/Asuncion", 2024, 10, 6, 1, 0, 0, true, 31},
        {"Asia/Kathmandu", 1986, 1, 1, 0, 15, 0, false, 31},
        {"America/Sao_Paulo", 1914, 1, 1, 0, 6, 28, false, 31},
    };
    for (const auto& c : cases)
    {
        ScopedTimeZone zone(c.zone);
        SCOPED_TRACE(c.zone);
        const int64_t start = Local(c.year, c.month, c.day, c.hour, c.minute, c.second);
        ASSERT_TRUE(ScopedTimeZone::IsFirstSecondOfDay(start)) << Shown(double(start));
        const int64_t dayBefore = ScopedTimeZone::FirstSecondOfDay(ScopedTimeZone::Day(start) - 1);
        const int64_t dayAfter = ScopedTimeZone::FirstSecondOfDay(ScopedTimeZone::Day(start) + 1);
        EXPECT_EQ(ScopedTimeZone::Wall(dayAfter) % 86400, 0);

        EXPECT_EQ(Aligned(double(dayBefore + 3600 * 5), 3), double(start));
        EXPECT_EQ(Aligned(double(start), 3), double(start));
        EXPECT_EQ(Aligned(double(start + 1), 3), double(dayAfter));
        if (c.sunday)
        {
            EXPECT_EQ(Aligned(double(start), 2), double(start));
        }
        else
        {
            EXPECT_GT(Aligned(double(start), 2), double(start));
        }
        if (c.day == 1)
        {
            EXPECT_EQ(Aligned(double(dayBefore + 7), 1), double(start));
            EXPECT_EQ(Aligned(double(start), 1), double(start));
            EXPECT_EQ(Aligned(double(start), 0), double(start));
        }
        // Steps of a day: from the midnight before to the first second of the
        // day, and on to the midnights after.
        EXPECT_EQ(Stepped(double(dayBefore), QZTDate::kDay, 1), double(start));
        EXPECT_EQ(Stepped(double(start), QZTDate::kDay, 1), double(dayAfter));
        EXPECT_EQ(Stepped(double(start), QZTDate::kDay, -1), double(dayBefore));
        EXPECT_EQ(Stepped(double(start), QZTDate::kWeek, 1),
                  double(ScopedTimeZone::FirstSecondOfDay(ScopedTimeZone::Day(start) + 7)));
        EXPECT_EQ(Stepped(double(start), QZTDate::kMonth, 1),
                  double(ScopedTimeZone::FirstSecondOfDay(ScopedTimeZone::Day(start) +
                                                          c.daysToTheSameDayNextMonth)));
    }
}

TEST(DateInBerlin, AlignAndStepAcrossTheChangesOf2024)
{
    ScopedTimeZone zone("Europe/Berlin");
    struct Case
    {
        double from;
        int unit;
        double expected;
    };
    const Case cases[] = {
        // The next midnight of the day the clocks go forward, and back.
        {double(Local(2024, 3, 30, 15)), 3, double(Local(2024, 3, 31))},
        {double(Local(2024, 3, 31, 1, 30)), 3, double(Local(2024, 4, 1))},
        {double(Local(2024, 10, 27, 12)), 3, double(Local(2024, 10, 28))},
        // Hours on the day the clocks go forward: 01:30 CET is followed by 03:00 CEST.
        {double(Local(2024, 3, 31, 1, 30)), 4, double(Local(2024, 3, 31, 1, 30) + 1800)},
        // Three minutes before the clocks go back, the next five minutes are
        // three minutes later (02:00 CET), not an hour and three minutes.
        {double(Local(2024, 10, 27, 1, 57) + 3600), 7, double(Local(2024, 10, 27, 1, 57) + 3600 + 180)},
        {double(Local(2024, 10, 27, 1, 57) + 3600), 4, double(Local(2024, 10, 27, 1, 57) + 3600 + 180)},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Aligned(c.from, c.unit), c.expected)
            << "unit " << c.unit << " from " << Shown(c.from);

    // In the repeated hour: 02:12 CET comes after 02:12 CEST; the next
    // five-minute boundary of the later one is 02:15 CET, not the earlier
    // 02:15 CEST.
    double first = double(Local(2024, 10, 27, 1, 12) + 3600); // 02:12 CEST
    double second = first + 3600;                             // 02:12 CET
    EXPECT_DOUBLE_EQ(Aligned(first, 7), first + 180);
    EXPECT_DOUBLE_EQ(Aligned(second, 7), second + 180);

    // Day ticks stay at midnight through both changes of 2024.
    QZTDate day(double(Local(2024, 3, 30)));
    for (int expectedDay : {31, 1, 2})
    {
        day.AddInterval(QZTDate::kDay, 1);
        EXPECT_DOUBLE_EQ(day.GetTime(), double(Local(2024, expectedDay == 31 ? 3 : 4, expectedDay)));
    }
    EXPECT_DOUBLE_EQ(Stepped(double(Local(2024, 10, 26, 12)), QZTDate::kDay, 2),
                     double(Local(2024, 10, 28, 12)));
    EXPECT_DOUBLE_EQ(Stepped(double(Local(2024, 3, 25)), QZTDate::kWeek, 1), double(Local(2024, 4, 1)));
    EXPECT_DOUBLE_EQ(Stepped(double(Local(2024, 4, 1)), QZTDate::kWeek, -1), double(Local(2024, 3, 25)));
    const double t = double(Local(2024, 3, 31, 1, 30));
    EXPECT_DOUBLE_EQ(Stepped(t, QZTDate::kHour, 1), t + 3600);
}

TEST(DateOnLordHowe, WholeHoursStayWholeHoursWhenTheClocksChangeByHalfAnHour)
{
    // 7 April 2024 the clocks go back from 02:00 to 01:30, 6 October they go
    // forward from 02:00 to 02:30.
    ScopedTimeZone zone("Australia/Lord_Howe");
    const double one = double(Local(2024, 4, 7, 1)); // daylight time
    const double twoAfterTheChange = one + 5400;     // 02:00 standard time
    EXPECT_EQ(Stepped(one, QZTDate::kHour, 1), twoAfterTheChange);
    EXPECT_EQ(Stepped(twoAfterTheChange, QZTDate::kHour, 1), twoAfterTheChange + 3600);
    EXPECT_EQ(Stepped(twoAfterTheChange, QZTDate::kHour, -1), one);
    const double oneSpring = double(Local(2024, 10, 6, 1));
    EXPECT_EQ(Stepped(oneSpring, QZTDate::kHour, 1), double(Local(2024, 10, 6, 3)));
    EXPECT_EQ(Stepped(double(Local(2024, 10, 6, 3)), QZTDate::kHour, -1), oneSpring);
    EXPECT_EQ(Aligned(double(Local(2024, 10, 6, 1, 50)), 4), double(Local(2024, 10, 6, 3)));
}

TEST(DateInBerlin, FieldsUseTheOffsetOfTheirOwnDate)
{
    ScopedTimeZone zone("Europe/Berlin");
    // 12:00 UTC is 13:00 in winter and 14:00 in summer, whatever the season now.
    QZTDateFields winter = QZTDate(1704110400.0).OSGetFields(); // 2024-01-01 12:00 UTC
    QZTDateFields summer = QZTDate(1719835200.0).OSGetFields(); // 2024-07-01 12:00 UTC
    EXPECT_EQ(winter.hour, 13);
    EXPECT_EQ(summer.hour, 14);
    EXPECT_EQ(summer.year, 2024);
    EXPECT_EQ(summer.month, 7);
    EXPECT_EQ(summer.day, 1);
    EXPECT_EQ(summer.dayOfWeek, 1); // Monday
    EXPECT_EQ(summer.millisecond, 0.0);

    // Before 1970 the day is that of the whole second below the time.
    QZTDateFields before = QZTDate(-3600.5).OSGetFields();
    EXPECT_EQ(before.year, 1969);
    EXPECT_EQ(before.hour, 23);
    EXPECT_EQ(before.second, 59);

    QZTDate date(0.0);
    summer.second = 30;
    summer.millisecond = 400;
    date.OSSetFields(summer);
    EXPECT_DOUBLE_EQ(date.GetTime(), 1719835230.0);

    // Dates far outside any calendar give unset fields.
    QZTDateFields none = QZTDate(1e300).OSGetFields();
    EXPECT_EQ(none.year, INT_MAX);
}

TEST(DateInBerlin, TimeZoneOffsetAndName)
{
    ScopedTimeZone zone("Europe/Berlin");
    EXPECT_EQ(QZTDate::OSGetTimeZoneOffset(false), -3600.0);
    time_t now = ::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    EXPECT_EQ(QZTDate::OSGetTimeZoneOffset(true), local.tm_isdst > 0 ? -7200.0 : -3600.0);
    EXPECT_EQ(QZTDate::OSGetTimeZoneName(), L"CET");
}

TEST(DateErrors, AnUnknownAlignmentUnitIsAnInternalError)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QZTDate date(1000.0);
    EXPECT_EXIT(date.Align(QZTDate::kAlignmentUnitCount),
                ::testing::ExitedWithCode(GUtils::kFatalErrorExitCode), "");
    EXPECT_EXIT(date.Align(-1), ::testing::ExitedWithCode(GUtils::kFatalErrorExitCode), "");
}

TEST(DayNumberTest, CountsGregorianDaysFromTheCalendarReform)
{
    EXPECT_EQ(QZTDayNumber(1582, 10, 15).GetDayNumber(), 0);
    EXPECT_EQ(QZTDayNumber(1582, 10, 16).GetDayNumber(), 1);
    EXPECT_EQ(QZTDayNumber(1970, 1, 1).GetDayNumber(), 141427);
    EXPECT_FALSE(QZTDayNumber(2023, 2, 29).IsValid());
    EXPECT_FALSE(QZTDayNumber(2024, 13, 1).IsValid());
    EXPECT_TRUE(QZTDayNumber(2000, 2, 29).IsValid());
    EXPECT_FALSE(QZTDayNumber(1900, 2, 29).IsValid());

    int y, m, d;
    QZTDayNumber(2024, 1, 31).AddMonths(1).GetDate(&y, &m, &d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20240229);
    QZTDayNumber(2024, 1, 31).AddMonths(-1).GetDate(&y, &m, &d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20231231);
    QZTDayNumber(2024, 5, 31).AddMonths(-27).GetDate(&y, &m, &d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20220228);
    EXPECT_FALSE(QZTDayNumber().AddMonths(1).IsValid());
}

TEST(DatePictures, PicturesFromTheUsersLocale)
{
    ScopedTimeZone zone;
    struct Case
    {
        const wchar_t* keys;
        const wchar_t* picture;
    };
    const Case english[] = {
        {L"date_s", L"MM/dd/yy"},
        {L"date_l", L"MMMM d, yyyy"},
        {L"date_m", L"MMM d, yyyy"},
        {L"time_l", L"h:mm:ss AP"},
        {L"time_s", L"h:mm AP"},
        {L"time24_l", L"H:mm:ss"},
        {L"time24_s", L"H:mm"},
        {L"day_l", L"dddd"},
        {L"day_s", L"ddd"},
        {L"month_l", L"MMMM"},
        {L"month", L"MM"},
        {L"year_2", L"yy"},
        {L"year_4", L"yyyy"},
        {L"hour_24:min", L"HH:mm"},
        {L"hour:min:sec", L"hh:mm:ss"},
        {L"ampm", L"AP"},
        {L"nothing", L"nothing"},
    };
    for (const Case& c : english)
        EXPECT_EQ(QZTDateFormat(c.keys).GetPicture(), c.picture) << c.keys;

    // A 24-hour locale keeps its own clock for the 12-hour keys.
    ScopedTimeZone german("Europe/Berlin", QLocale(QLocale::German, QLocale::Germany));
    const Case germanCases[] = {
        {L"date_s", L"dd.MM.yy"}, {L"time_l", L"HH:mm:ss"},    {L"time_s", L"HH:mm"},
        {L"time24_s", L"HH:mm"},  {L"date_m", L"d. MMM yyyy"},
    };
    for (const Case& c : germanCases)
        EXPECT_EQ(QZTDateFormat(c.keys).GetPicture(), c.picture) << c.keys;

    ScopedTimeZone swedish("Europe/Berlin", QLocale(QLocale::Swedish, QLocale::Sweden));
    EXPECT_EQ(QZTDateFormat(L"date_s").GetPicture(), L"yy-MM-dd");
}

TEST_P(DateTest, LocaleTextHasOneBlankEndedTextPerWord)
{
    QZTDate date(Local(2024, 12, 13, 10, 7, 3) + 0.25);
    QZTDate afternoon(double(Local(2024, 12, 13, 14, 3, 9)));
    QZTDate afterMidnight(double(Local(2024, 12, 13, 0, 30, 5)));
    struct Case
    {
        const QZTDate* date;
        const wchar_t* keys;
        const wchar_t* text;
    };
    const Case cases[] = {
        {&date, L"date_s time_l", L"12/13/24 10:07:03 AM "},
        {&date, L"day_l date_m year_4", L"Friday Dec 13, 2024 2024 "},
        {&date, L"time_l.sec_f3", L"10:07:03 AM.250 "},
        {&date, L"time24_l:sec_f2", L"10:07:03.25 "},
        {&date, L"nothing", L" "},
        {&date, L"nothing date_s", L" 12/13/24 "},
        {&date, L"hour_24:min ampm", L"10:07 AM "},
        {&date, L"", L""},
        // "hour" is the 12-hour clock, with or without the marker beside it.
        {&afternoon, L"hour", L"02 "},
        {&afternoon, L"hour ampm", L"02 PM "},
        {&afternoon, L"hour:min:sec", L"02:03:09 "},
        {&afternoon, L"hour_24 ampm", L"14 PM "},
        {&afternoon, L"time_s", L"2:03 PM "},
        {&afterMidnight, L"hour ampm", L"12 AM "},
        {&afterMidnight, L"hour_24", L"00 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.date->OSGetString(QZTDateFormat(c.keys)), c.text) << c.keys;

    // Shown with decimals, the time is rounded to them first: a time a hair
    // below a whole second shows that second.
    QZTDate late(Local(2024, 12, 13, 10, 7, 3) + 0.96);
    EXPECT_EQ(late.OSGetString(QZTDateFormat(L"time24_l.sec_f1")), L"10:07:04.0 ");
    EXPECT_EQ(late.OSGetString(QZTDateFormat(L"time24_l time24_l.sec_f2")), L"10:07:03 10:07:03.96 ");
    EXPECT_EQ(late.OSGetString(QZTDateFormat(L"time24_l time24_l.sec_f1")), L"10:07:04 10:07:04.0 ");
    QZTDate stepped(double(Local(2024, 12, 13, 23, 59, 59)));
    for (int i = 0; i < 10; ++i)
        stepped.AddInterval(QZTDate::kMillisecond, 100);
    EXPECT_EQ(stepped.OSGetString(QZTDateFormat(L"date_s time24_l.sec_f1")), L"12/14/24 0:00:00.0 ");

    std::wstring now = QZTDateFormat(L"date_s").GetCurrentDateString();
    EXPECT_EQ(now.size(), 9u);
    EXPECT_EQ(now.back(), L' ');
}

TEST(DateInBerlin, EachDateIsShownInItsOwnSeason)
{
    ScopedTimeZone zone("Europe/Berlin");
    EXPECT_EQ(QZTDate(1719835200.0).OSGetString(QZTDateFormat(L"time24_l")), L"14:00:00 ");
    EXPECT_EQ(QZTDate(1704110400.0).OSGetString(QZTDateFormat(L"time24_l")), L"13:00:00 ");
}
