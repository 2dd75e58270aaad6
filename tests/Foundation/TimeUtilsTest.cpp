// Time utilities: the clocks, time units and their names, elapsed-time texts,
// time-of-day texts and their parsing across daylight-saving changes, the
// build stamp and the time zone, with the installed string tables. The
// time-of-day cases run in every zone of the calendar table; cases that name
// one zone's own clock run in Europe/Berlin.
#include "GApplicationBrain.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "ScopedFakeClock.h"
#include "ScopedTimeZone.h"
#include "TestBrains.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cwchar>
#include <random>
#include <sstream>
#include <thread>

namespace
{
class TimeUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override { GTextUtils::DiscardStringTables(); }
    ScopedTimeZone mZone; // Europe/Berlin
};

class TimeOfDayTest : public ::testing::TestWithParam<std::string>
{
protected:
    TimeOfDayTest() : mZone(GetParam().c_str()) {}
    void SetUp() override { GTextUtils::DiscardStringTables(); }
    ScopedTimeZone mZone;
};

// The text of a time in a format with the date, and the seconds it stands
// for relative to a base.
std::wstring Text(int64_t time, const std::wstring& format, int64_t base)
{
    return GTimeUtils::ConvertToTimeOfDayFormat(time - base, format, base, true);
}

std::wstring Parsed(const std::wstring& text, const std::wstring& format, int64_t base)
{
    return GTimeUtils::ParseTimeOfDayText(text, format, base);
}

// Traces written while it lives.
class TraceCapture
{
public:
    TraceCapture() { GUtils::SetDebugDumpStream(&mText); }
    ~TraceCapture() { GUtils::SetDebugDumpStream(nullptr); }
    std::wstring Text() const { return mText.str(); }

private:
    std::wostringstream mText;
};

std::wstring Format(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The formats of a run of keys.
std::vector<std::wstring> Formats(const wchar_t* first, const wchar_t* last)
{
    std::vector<std::wstring> formats;
    for (unsigned i = GTextUtils::GetStringIndexByKey(first); i < GTextUtils::GetStringIndexByKey(last); ++i)
        formats.push_back(GTextUtils::GetStringByIndex(i));
    return formats;
}
} // namespace

TEST_F(TimeUtilsTest, ClocksCountFromTheirOwnOrigins)
{
    static_assert(sizeof(GTimeUtils::GetSecondsSince1970()) == 8, "calendar time is 64 bits wide");
    const uint32_t tick = GTimeUtils::GetMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const uint32_t elapsed = GTimeUtils::GetMilliseconds() - tick; // unsigned: correct across a wrap
    EXPECT_GE(elapsed, 25u);
    EXPECT_LT(elapsed, 5000u);

    EXPECT_LE(std::llabs(GTimeUtils::GetSecondsSince1970() - static_cast<int64_t>(::time(nullptr))), 1);

    // Processor seconds are seconds, whatever the library's clock unit. Spin
    // until the clock reports 50 ms of work, however busy the machine is: a
    // unit too small never gets there, one too large gets there before that
    // much wall time has passed (one busy thread cannot use more).
    const double start = GTimeUtils::GetProcessorSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    const auto giveUp = wallStart + std::chrono::seconds(60);
    volatile double sink = 0.0;
    double used = 0.0;
    while (used < 0.05 && std::chrono::steady_clock::now() < giveUp) {
        for (int i = 0; i < 1000; ++i)
            sink = sink + std::sqrt(sink + 1.0);
        used = GTimeUtils::GetProcessorSeconds() - start;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    EXPECT_GE(used, 0.05);
    EXPECT_LE(used, wall + 0.01);
}

TEST_F(TimeUtilsTest, AFakeMillisecondClockStandsInForTheTickWhileItLives)
{
    {
        ScopedFakeClock clock(0xFFFFFFF0u);
        EXPECT_EQ(0xFFFFFFF0u, GTimeUtils::GetMilliseconds());
        clock.Advance(0x20);
        EXPECT_EQ(0x10u, GTimeUtils::GetMilliseconds()); // wraps like the real tick
        clock.Set(7);
        EXPECT_EQ(7u, GTimeUtils::GetMilliseconds());
    }
    // The real tick is back: it moves on its own.
    const uint32_t tick = GTimeUtils::GetMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(GTimeUtils::GetMilliseconds() - tick, 15u);
}

TEST_F(TimeUtilsTest, AFakeCalendarClockDrivesTheTextsOfNowInEveryZone)
{
    struct Case
    {
        const char* zone;
        int64_t time;
        const wchar_t* dateTime;
        bool daylight;
    } cases[] = {
        {"Europe/Berlin", 1623758400, L"6/15/21 14:00:00", true},  // 12:00 UTC in summer
        {"Europe/Berlin", 1610711999, L"1/15/21 12:59:59", false}, // 11:59:59 UTC in winter
        {"America/New_York", 1623758400, L"6/15/21 08:00:00", true},
        {"Asia/Tokyo", 1623787200, L"6/16/21 05:00:00", false},        // already the next day
        {"Pacific/Honolulu", 1609459200, L"12/31/20 14:00:00", false}, // still the old year
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.zone);
        ScopedTimeZone zone(c.zone);
        ScopedFakeClock clock(1000, c.time);
        EXPECT_EQ(c.time, GTimeUtils::GetSecondsSince1970());
        EXPECT_EQ(c.dateTime, GTimeUtils::GetCurrentDateTimeString());
        EXPECT_EQ(std::wstring(c.dateTime).substr(std::wcslen(c.dateTime) - 8),
                  GTimeUtils::GetCurrentTimeString());
        bool daylight = !c.daylight;
        GTimeUtils::GetTimeZone(&daylight, nullptr, nullptr, nullptr);
        EXPECT_EQ(c.daylight, daylight);
    }

    {
        // Advancing the tick moves the calendar on, parts of seconds adding up.
        ScopedFakeClock clock(0, 100);
        clock.Advance(600);
        EXPECT_EQ(100, GTimeUtils::GetSecondsSince1970());
        clock.Advance(600);
        EXPECT_EQ(101, GTimeUtils::GetSecondsSince1970());
        EXPECT_EQ(1200u, GTimeUtils::GetMilliseconds());
        clock.SetSeconds(-5);
        EXPECT_EQ(-5, clock.Seconds());
        clock.Set(3);
        EXPECT_EQ(-5, GTimeUtils::GetSecondsSince1970()) << "setting the tick leaves the calendar";
    }
    // The real calendar is back.
    EXPECT_LE(std::llabs(GTimeUtils::GetSecondsSince1970() - static_cast<int64_t>(::time(nullptr))), 1);
}

TEST_F(TimeUtilsTest, CurrentTimeTextsAndTimeZone)
{
    const std::wstring time = GTimeUtils::GetCurrentTimeString();
    ASSERT_EQ(time.size(), 8u);
    EXPECT_EQ(time[2], L':');
    EXPECT_EQ(time[5], L':');
    const std::wstring dateTime = GTimeUtils::GetCurrentDateTimeString();
    EXPECT_GT(dateTime.size(), 10u);
    EXPECT_EQ(dateTime[dateTime.size() - 9], L' ');

    bool daylight = true;
    long offset = 0;
    std::wstring standardName, daylightName;
    GTimeUtils::GetTimeZone(&daylight, &offset, &standardName, &daylightName);
    EXPECT_EQ(offset, -3600);
    EXPECT_EQ(standardName, L"CET");
    EXPECT_EQ(daylightName, L"CEST");
    EXPECT_EQ(daylight, GTimeUtils::GetLocalTime(GTimeUtils::GetSecondsSince1970()).tm_isdst > 0);
    GTimeUtils::GetTimeZone(nullptr, nullptr, nullptr, nullptr);
}

TEST_F(TimeUtilsTest, UnitConversions)
{
    EXPECT_TRUE(std::isnan(GTimeUtils::ConvertUnitsToSeconds(std::nan(""), 0)));
    EXPECT_EQ(GTimeUtils::ConvertUnitsToSeconds(INFINITY, 3), INFINITY);
    EXPECT_EQ(GTimeUtils::ConvertUnitsToSeconds(90, 2), 5400);
    EXPECT_EQ(GTimeUtils::ConvertUnitsToSeconds(1500, 0), 1.5);
    EXPECT_EQ(GTimeUtils::ConvertUnitsToSeconds(2, 3), 7200);
    EXPECT_EQ(GTimeUtils::ConvertUnitsToSeconds(7.25, 7), 7.25);
    EXPECT_EQ(GTimeUtils::ConvertSecondsToUnits(1.5, 0), 1500);
    EXPECT_EQ(GTimeUtils::ConvertSecondsToUnits(90, 2), 1.5);
    EXPECT_EQ(GTimeUtils::ConvertSecondsToUnits(5400, 3), 1.5);
    EXPECT_EQ(GTimeUtils::ConvertSecondsToUnits(7.25, -1), 7.25);
}

TEST_F(TimeUtilsTest, UnitNamesAndHeaders)
{
    EXPECT_EQ(GTimeUtils::GetTimeUnitString(0, true, true), L"ms");
    EXPECT_EQ(GTimeUtils::GetTimeUnitString(2, false, true), L"minutes");
    EXPECT_EQ(GTimeUtils::GetTimeUnitString(3, false, false), L"hour");
    EXPECT_EQ(GTimeUtils::GetTimeUnitString(4, true, false), L"");
    EXPECT_EQ(GTimeUtils::GetTimeUnitStrings(true, false, 2), (std::vector<std::wstring>{L"min", L"h"}));
    EXPECT_EQ(GTimeUtils::GetTimeUnitStrings(false, true, 0).size(), 4u);
    EXPECT_EQ(GTimeUtils::GetTimeUnitFromString(L"ms"), 0);
    EXPECT_EQ(GTimeUtils::GetTimeUnitFromString(L"h"), 3);
    EXPECT_EQ(GTimeUtils::GetTimeUnitFromString(L"fortnights"), 1);
    EXPECT_EQ(GTimeUtils::ConvertSecondsToUnitsString(90, 2, true, false), L"1.5 min");
    EXPECT_EQ(GTimeUtils::ConvertSecondsToUnitsString(2.5, 0, false, true), L"2500 milliseconds");
    EXPECT_EQ(GTimeUtils::ConvertSecondsToUnitsString(100, 3, true, true), L"0.0277777777778 h");
    EXPECT_EQ(GTimeUtils::ConvertSecondsToUnitsString(2.5, 9, false, true), L"0 ");

    SColumnHeader header = GTimeUtils::GetTimeColumnHeader(1);
    EXPECT_EQ(header.name, L"Time");
    EXPECT_EQ(header.shortName, L"t");
    EXPECT_EQ(header.units, L"s");
    EXPECT_EQ(GTimeUtils::GetTimeColumnHeader(5).units, L"");
}

TEST_F(TimeUtilsTest, ElapsedTimeTexts)
{
    struct Case
    {
        double seconds;
        bool units, milliseconds, withSeconds, minutes;
        const wchar_t* text;
    };
    const Case cases[] = {
        {5.25, false, true, true, true, L"05.250"},
        {65, false, true, true, true, L"01:05.000"},
        {93784.5, false, true, true, true, L"1:02:03:04.500"},
        {3600, false, true, true, true, L"01:00:00.000"},
        {0, false, false, true, true, L"00"},
        {0, false, true, true, true, L"00.000"},
        {86400, true, false, true, true, L"1d:00h:00m:00s"},
        {1.001, false, true, true, true, L"01.001"},
        {0.05, false, true, true, true, L"00.050"},
        {-65, false, true, true, true, L"-01:05.000"},
        // Without seconds or minutes the text ends at the last part shown.
        {93784.5, false, true, false, true, L"1:02:03"},
        {93784.5, true, true, true, false, L"1d:02h"},
        {59, false, true, true, false, L""},
        // Durations beyond 2^32 s keep their days.
        {5e9, false, false, true, true, L"57870:08:53:20"},
        {std::nan(""), false, true, true, true, L"00.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GTimeUtils::ConvertSecondsToElapsedTimeString(c.seconds, c.units, c.milliseconds,
                                                                c.withSeconds, c.minutes),
                  c.text)
            << c.seconds;
}

TEST_P(TimeOfDayTest, TimeOfDayParsingRelativeToAMidnightBase)
{
    const std::wstring hms = Format(L"ZUZI_TIME_OF_DAY_FORMAT_TIME");
    ASSERT_EQ(hms, L"hh:mm:ss");
    const int64_t midnight = ScopedTimeZone::Local(2024, 6, 3);
    EXPECT_EQ(GTimeUtils::ParseTimeOfDayText(L"12:34:56", hms, midnight), L"45296");
    EXPECT_EQ(GTimeUtils::ConvertToTimeOfDayFormat(45296, hms, midnight, false), L"12:34:56");

    // On the days the clocks change, the hours of the day are fewer or more,
    // and the text and the value still agree both ways; also where the day
    // begins at 01:00 because the clocks skip midnight.
    for (const ScopedTimeZone::Change& change :
         ScopedTimeZone::Changes(ScopedTimeZone::Local(2024, 1, 1), ScopedTimeZone::Local(2025, 1, 1)))
    {
        const int64_t day = ScopedTimeZone::Day(change.at);
        const int64_t start = ScopedTimeZone::FirstSecondOfDay(day);
        // 12:34:56 of that day, whatever the clocks did before.
        const int64_t wanted = day * 86400 + 45296;
        int64_t noon = wanted - (ScopedTimeZone::Wall(start) - start);
        noon += wanted - ScopedTimeZone::Wall(noon);
        ASSERT_EQ(ScopedTimeZone::Wall(noon), wanted);
        EXPECT_EQ(GTimeUtils::ParseTimeOfDayText(L"12:34:56", hms, start), std::to_wstring(noon - start));
        EXPECT_EQ(GTimeUtils::ConvertToTimeOfDayFormat(noon - start, hms, start, false), L"12:34:56");
    }
    // A summer base and a winter date.
    const std::wstring dated = Format(L"ZUZI_TIME_OF_DAY_FORMAT_DATE_AND_TIME");
    ASSERT_EQ(dated, L"MM/DD/YY hh:mm:ss");
    EXPECT_EQ(GTimeUtils::ParseTimeOfDayText(L"01/15/24 12:00:00", dated, midnight),
              std::to_wstring(ScopedTimeZone::Local(2024, 1, 15, 12) - midnight));

    struct Case
    {
        const wchar_t* text;
        const wchar_t* format;
        int64_t expected; // seconds after the base's midnight
    };
    const Case cases[] = {
        // The text may stop early; the rest keeps the base's fields.
        {L"12:34", L"hh:mm:ss", 45240},
        {L"7", L"hh:mm:ss", 25200},
        // A format that begins with a delimiter has an empty first piece.
        {L":10:20", L":hh:mm", 37200},
        // Out-of-range fields carry into the next larger unit.
        {L"23:59:75", L"hh:mm:ss", 86415},
        // Pieces that are no numbers count as 0.
        {L"xx:30:00", L"hh:mm:ss", 1800},
        // A piece that is no placeholder is ignored.
        {L"noon/12:00", L"when/hh:mm", 43200},
        // Absurd numbers carry as far as they go, without overflow.
        {L"0:0:-2147483648", L"hh:mm:ss", -1000000},
        // The time of day first, the date after.
        {L"06:00:00 06/04/24", L"hh:mm:ss MM/DD/YY", 86400 + 21600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GTimeUtils::ParseTimeOfDayText(c.text, c.format, midnight), std::to_wstring(c.expected))
            << c.text;
}

TEST_F(TimeUtilsTest, TimeOfDayOnTheDaysTheClocksChange)
{
    // 31 March 2024 has 23 hours, 27 October 25.
    const std::wstring hms = L"hh:mm:ss";
    const int64_t spring = ScopedTimeZone::Local(2024, 3, 31);
    const int64_t autumn = ScopedTimeZone::Local(2024, 10, 27);
    EXPECT_EQ(GTimeUtils::ParseTimeOfDayText(L"12:34:56", hms, spring), L"41696");
    EXPECT_EQ(GTimeUtils::ConvertToTimeOfDayFormat(41696, hms, spring, false), L"12:34:56");
    EXPECT_EQ(GTimeUtils::ParseTimeOfDayText(L"12:34:56", hms, autumn), L"48896");
    EXPECT_EQ(GTimeUtils::ConvertToTimeOfDayFormat(48896, hms, autumn, false), L"12:34:56");
}

TEST_P(TimeOfDayTest, TimeOfDayTextsWithAndWithoutTheDate)
{
    GApplicationBrain brain{
        TopLevelObjects(TopLevelObjects::kNone)}; // upper-casing follows the user's locale
    const int64_t base = ScopedTimeZone::Local(2011, 1, 5);
    const int64_t value = 14 * 3600 + 3 * 60 + 9;
    struct Case
    {
        const wchar_t* format;
        const wchar_t* withDate;
        const wchar_t* withoutDate;
    };
    const Case cases[] = {
        {L"MM/DD/YY hh:mm:ss", L"01/05/11 14:03:09", L"14:03:09"},
        {L"DD.MM.YY hh:mm:ss", L"05.01.11 14:03:09", L"14:03:09"},
        {L"YY-MM-DD hh:mm:ss", L"11-01-05 14:03:09", L"14:03:09"},
        {L"DD Mmm YY hh:mm:ss", L"05 Jan 11 14:03:09", L"14:03:09"},
        {L"Mmm DD, YY hh:mm:ss", L"Jan 05, 11 14:03:09", L"14:03:09"},
        {L"hh:mm", L"14:03", L"14:03"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GTimeUtils::ConvertToTimeOfDayFormat(value, c.format, base, true), c.withDate) << c.format;
        EXPECT_EQ(GTimeUtils::ConvertToTimeOfDayFormat(value, c.format, base, false), c.withoutDate)
            << c.format;
    }
    // Month abbreviations are read in any case; an unknown one leaves the month.
    const int64_t other = ScopedTimeZone::Local(2011, 3, 1);
    EXPECT_EQ(GTimeUtils::ParseTimeOfDayText(L"05 jAN 11 14:03:09", L"DD Mmm YY hh:mm:ss", other),
              std::to_wstring(base + value - other));
    EXPECT_EQ(GTimeUtils::ParseTimeOfDayText(L"05 Foo 11 14:03:09", L"DD Mmm YY hh:mm:ss", other),
              std::to_wstring(ScopedTimeZone::Local(2011, 3, 5, 14, 3, 9) - other));
}

TEST_F(TimeUtilsTest, TimesBefore1970AndNegativeBasesAreClampedNotFatal)
{
    const std::wstring dated = L"MM/DD/YY hh:mm:ss";
    const int64_t base = ScopedTimeZone::Local(2024, 6, 3, 8);
    // A value that would lie before 1970 shows the base itself.
    EXPECT_EQ(GTimeUtils::ConvertToTimeOfDayFormat(-base - 10, dated, base, true), L"06/03/24 08:00:00");
    EXPECT_EQ(GTimeUtils::ConvertToTimeOfDayFormat(INT64_MAX, dated, base, true), L"06/03/24 08:00:00");
    // A negative base read from a document: the sum still counts when it is
    // not negative, else the text shows the start of 1970.
    EXPECT_EQ(GTimeUtils::ConvertToTimeOfDayFormat(20, dated, -10, true), L"01/01/70 01:00:10");
    EXPECT_EQ(GTimeUtils::ConvertToTimeOfDayFormat(5, dated, -10, true), L"01/01/70 01:00:00");
    EXPECT_EQ(GTimeUtils::ParseTimeOfDayText(L"01/01/1970 01:00:10", dated, -10), L"20");
}

TEST_P(TimeOfDayTest, TwoDigitYearsAreTakenInTheCenturyNearestTheBase)
{
    const std::wstring format = L"DD/MM/YY";
    struct Case
    {
        const wchar_t* text;
        int baseYear;
        int year;
        int day;
    };
    const Case cases[] = {
        {L"03/06/99", 2024, 1999, 3},
        {L"03/06/00", 2024, 2000, 3},
        {L"03/06/35", 2024, 2035, 3},
        {L"03/06/36", 2024, 2036, 3},
        {L"03/06/50", 2024, 2050, 3},
        {L"03/06/69", 2024, 2069, 3},
        {L"15/06/70", 2024, 2070, 15},
        {L"03/06/73", 2024, 2073, 3},
        // Fifty years either way: the nearer date decides.
        {L"01/06/74", 2024, 2074, 1},
        {L"15/06/74", 2024, 1974, 15},
        {L"03/06/30", 1990, 2030, 3},
        {L"03/06/45", 1990, 1945, 3},
        {L"03/06/99", 2150, 2199, 3},
        {L"03/06/49", 2150, 2149, 3},
        // Years written out in full stay as they are.
        {L"03/06/2040", 2024, 2040, 3},
        {L"03/06/1950", 2024, 1950, 3},
        {L"03/06/2099", 1980, 2099, 3},
    };
    for (const Case& c : cases)
    {
        const int64_t base = ScopedTimeZone::Local(c.baseYear, 6, 3);
        EXPECT_EQ(GTimeUtils::ParseTimeOfDayText(c.text, format, base),
                  std::to_wstring(ScopedTimeZone::Local(c.year, 6, c.day) - base))
            << c.text << " from " << c.baseYear;
    }

    // Without a base (0 or less), the years nearest now; the time of day is
    // still the base's.
    const int thisYear = GTimeUtils::GetLocalTime(GTimeUtils::GetSecondsSince1970()).tm_year + 1900;
    for (int year : {thisYear - 40, thisYear - 1, thisYear + 1, thisYear + 40})
    {
        const std::wstring text =
            L"15/06/" + std::wstring(year % 100 < 10 ? L"0" : L"") + std::to_wstring(year % 100);
        for (int64_t base : {int64_t(0), int64_t(-86400)})
        {
            const std::tm clock = GTimeUtils::GetLocalTime(base);
            EXPECT_EQ(
                GTimeUtils::ParseTimeOfDayText(text, format, base),
                std::to_wstring(
                    ScopedTimeZone::Local(year, 6, 15, clock.tm_hour, clock.tm_min, clock.tm_sec) - base))
                << year;
        }
    }
}

TEST_P(TimeOfDayTest, AWallClockTimeThatOccursTwiceIsTheOccurrenceNearestTheBase)
{
    const std::wstring format = L"MM/DD/YY hh:mm:ss";
    int repeated = 0;
    for (const ScopedTimeZone::Change& change :
         ScopedTimeZone::Changes(ScopedTimeZone::Local(2023, 7, 1), ScopedTimeZone::Local(2025, 7, 1)))
    {
        if (change.after >= change.before)
            continue;
        // A minute before the clocks go back, and the same wall clock after.
        const int64_t first = change.at - 60;
        const int64_t second = first + (change.before - change.after);
        const std::wstring text = Text(first, format, 0);
        ASSERT_EQ(Text(second, format, 0), text);
        ++repeated;
        for (int64_t base : {first - 200 * 86400, first - 86400, first - 3600, first, change.at})
            EXPECT_EQ(Parsed(text, format, base), std::to_wstring(first - base)) << base - first;
        for (int64_t base : {second, second + 3600, second + 86400, second + 200 * 86400})
            EXPECT_EQ(Parsed(text, format, base), std::to_wstring(second - base)) << base - second;
    }
    EXPECT_EQ(repeated > 0, GetParam() != "UTC");
}

TEST_P(TimeOfDayTest, DatedFormatsRoundTripWithinFiftyYearsOfTheBase)
{
    GApplicationBrain brain{TopLevelObjects(TopLevelObjects::kNone)};
    std::vector<std::wstring> formats =
        Formats(L"ZUZI_TIME_OF_DAY_FORMAT_DATE_AND_TIME", L"ZUZI_TIME_OF_DAY_FORMAT_DATE_AND_TIME_LAST");
    ASSERT_GE(formats.size(), 5u);

    // Times spread over the whole range, and the seconds around every change
    // of the clocks.
    std::vector<int64_t> times;
    std::mt19937_64 random(1970);
    const int64_t first = 0;
    const int64_t last = ScopedTimeZone::Local(2069, 12, 31, 23, 59, 59);
    std::uniform_int_distribution<int64_t> anyTime(first, last);
    for (int i = 0; i < 400; ++i)
        times.push_back(anyTime(random));
    for (int year = 1980; year <= 2065; year += 5)
        for (const ScopedTimeZone::Change& change : ScopedTimeZone::Changes(
                 ScopedTimeZone::Local(year, 1, 1), ScopedTimeZone::Local(year + 1, 1, 1)))
            for (int64_t t : {change.at - 2, change.at - 1, change.at, change.at + 1})
                times.push_back(t);
    times.push_back(first);
    times.push_back(last);

    // A wall-clock time that occurs twice cannot name both moments.
    auto repeated = [](int64_t t)
    {
        for (int64_t other : {t - 3600, t - 1800, t + 1800, t + 3600})
            if (ScopedTimeZone::Wall(other) == ScopedTimeZone::Wall(t))
                return true;
        return false;
    };
    auto year = [](int64_t t) { return GTimeUtils::GetLocalTime(t).tm_year + 1900; };

    int checked = 0;
    const int64_t now = GTimeUtils::GetSecondsSince1970();
    for (int64_t base :
         {int64_t(0), ScopedTimeZone::Local(2000, 1, 1), ScopedTimeZone::Local(2024, 7, 1, 12)})
        for (const std::wstring& format : formats)
            for (int64_t t : times)
            {
                // Two-digit years name the century nearest the base (or now).
                if (repeated(t) || std::abs(year(t) - year(base > 0 ? base : now)) > 49)
                    continue;
                const std::wstring text = GTimeUtils::ConvertToTimeOfDayFormat(t - base, format, base, true);
                ASSERT_EQ(GTimeUtils::ParseTimeOfDayText(text, format, base), std::to_wstring(t - base))
                    << GTextUtils::ConvertWideToNarrow(text) << " in "
                    << GTextUtils::ConvertWideToNarrow(format) << " from base " << base;
                ++checked;
            }
    EXPECT_GT(checked, 5000);
}

INSTANTIATE_TEST_SUITE_P(Zones, TimeOfDayTest, ::testing::ValuesIn(ScopedTimeZone::CalendarZones()),
                         ScopedTimeZone::TestName);

TEST_F(TimeUtilsTest, BuildStamps)
{
    int y, mo, d, h, mi, s;
    EXPECT_TRUE(GTimeUtils::ConvertBuildDateTime(L"Jan  5 2011 14:03:09", &y, &mo, &d, &h, &mi, &s));
    EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, s}), std::vector<int>({2011, 1, 5, 14, 3, 9}));
    EXPECT_TRUE(GTimeUtils::ConvertBuildDateTime(L"build svn20110105 release", &y, &mo, &d, &h, &mi, &s));
    EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, s}), std::vector<int>({2011, 1, 5, 0, 0, 0}));
    EXPECT_TRUE(
        GTimeUtils::ConvertBuildDateTime(GTimeUtils::GetBuildDateTimeString(), &y, &mo, &d, &h, &mi, &s));

    {
        TraceCapture traces;
        EXPECT_FALSE(GTimeUtils::ConvertBuildDateTime(L"svn19990101", &y, &mo, &d, &h, &mi, &s));
        EXPECT_EQ(y, 1999); // what was read stays
        EXPECT_NE(traces.Text().find(L"svn19990101 was NOT valid!"), std::wstring::npos) << traces.Text();
    }
    EXPECT_FALSE(GTimeUtils::ConvertBuildDateTime(L"Foo  5 2011 14:03:09", &y, &mo, &d, &h, &mi, &s));
    EXPECT_FALSE(GTimeUtils::ConvertBuildDateTime(L"svn2011", &y, &mo, &d, &h, &mi, &s));
    EXPECT_FALSE(GTimeUtils::ConvertBuildDateTime(L"", &y, &mo, &d, &h, &mi, &s));

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(GTimeUtils::ConvertBuildDateTime(L"svn20110105", &y, nullptr, &d, &h, &mi, &s),
                ::testing::ExitedWithCode(GUtils::kFatalErrorExitCode),
                "internal error in GTimeUtils::ConvertBuildDateTime ");

    struct Case
    {
        const wchar_t* a;
        const wchar_t* b;
        int expected;
    };
    const Case cases[] = {
        {L"svn20110105", L"Jan  5 2011 14:03:09", -1},
        {L"Jan  5 2011 14:03:09", L"svn20110105", 1},
        {L"Jan  5 2011 14:03:09", L"Jan  5 2011 14:03:09", 0},
        {L"Jan  5 2011 14:03:10", L"Jan  5 2011 14:03:09", 1},
        {L"Dec 31 2010 23:59:59", L"Jan  1 2011 00:00:00", -1},
        {L"svn19990101", L"svn20110105", -1},
        {L"svn20110105", L"svn19990101", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GTimeUtils::CompareBuildDateTimes(c.a, c.b), c.expected) << c.a << " / " << c.b;

    EXPECT_EQ(GTimeUtils::FormatBuildDate(L"Jan  5 2011 14:03:09"), L"Jan  5 2011 14:03:09");
    EXPECT_EQ(GTimeUtils::FormatBuildDate(L"rev svn20110105"), L"Jan 5, 2011");
    EXPECT_EQ(GTimeUtils::FormatBuildDate(L"rev svn19990105"), L"");
}
