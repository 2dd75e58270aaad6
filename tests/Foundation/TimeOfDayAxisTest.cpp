// Time-of-day axes: reading interval entries, choosing the interval for a
// span, the ticks, labels and extended label of an axis, ticks across the
// changes of the clocks, the guards against intervals that never advance,
// and the shipped interval table. The axes are drawn in every zone of the
// calendar table.
#include "GAbsoluteTimeHelper.h"
#include "GColumn.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "ScopedTimeZone.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace
{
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

// The installed string tables with the interval table replaced by the given
// entries, for as long as it lives.
class IntervalTable
{
public:
    explicit IntervalTable(const std::vector<std::string>& entries)
    {
        const std::filesystem::path installed = GTextUtils::ConvertWideToNarrow(GUtils::OSGetSupportFolder());
        for (const char* name : {"UserSettings.txt", "LocalizableStrings.txt", "EnglishStrings.txt"})
            std::filesystem::copy_file(installed / name, mFolder.Path() / name);
        std::string overrides = "\nZUZI_ILT_ENTRY_COUNT \"" + std::to_string(entries.size()) + "\"\n";
        for (size_t i = 0; i < entries.size(); ++i)
            overrides += "ZUZI_ILT_ENTRY" + std::to_string(i) + " \"" + entries[i] + "\"\n";
        const std::filesystem::path english = mFolder.Path() / "EnglishStrings.txt";
        TestFolder::WriteBytes(english, TestFolder::ReadBytes(english) + overrides);
        GTextUtils::LoadStringTablesFromFolder(
            GTextUtils::ConvertNarrowToWide(mFolder.Path().string() + "/"));
        GAbsoluteTimeHelper::DiscardIntervalTable();
    }
    ~IntervalTable()
    {
        GTextUtils::DiscardStringTables();
        GAbsoluteTimeHelper::DiscardIntervalTable();
    }

private:
    TestFolder mFolder;
};

class TimeOfDayAxisTest : public ::testing::TestWithParam<std::string>
{
protected:
    TimeOfDayAxisTest() : mZone(GetParam().c_str()), mColumn(nullptr)
    {
        mColumn.SetCollectionTimeUnit(1);
        mColumn.SetStartTime(ScopedTimeZone::Local(2024, 6, 3));
    }
    ~TimeOfDayAxisTest() override { GAbsoluteTimeHelper::DiscardIntervalTable(); }

    struct Ticks
    {
        bool computed = false;
        std::vector<double> values;
        std::vector<std::wstring> labels;
        std::wstring extended;
        int minorCount = -1;
    };
    Ticks Compute(double minimum, double maximum)
    {
        Ticks t;
        t.computed = GAbsoluteTimeHelper::ComputeTimeOfDayTicks(mColumn.GetID(), minimum, maximum, &t.values,
                                                                &t.labels, &t.extended, &t.minorCount);
        return t;
    }

    // The ticks of an axis from the first to the last calendar time, for a
    // column that counts seconds from the base; the ticks that lie inside the
    // axis, as calendar times.
    std::vector<int64_t> TicksInside(int64_t base, int64_t first, int64_t last)
    {
        mColumn.SetStartTime(base);
        Ticks t = Compute(double(first - base), double(last - base));
        EXPECT_TRUE(t.computed);
        std::vector<int64_t> inside;
        for (double value : t.values)
            if (value >= double(first - base) && value <= double(last - base))
            {
                EXPECT_EQ(value, std::floor(value));
                inside.push_back(base + static_cast<int64_t>(value));
            }
        for (size_t i = 1; i < t.values.size(); ++i)
            EXPECT_GT(t.values[i], t.values[i - 1]);
        return inside;
    }

    ScopedTimeZone mZone; // en_US
    GColumn mColumn;      // seconds from local midnight of Monday 3 June 2024
};

// The moments the clocks of the zone in effect change in 2024.
std::vector<ScopedTimeZone::Change> ChangesOf2024()
{
    return ScopedTimeZone::Changes(ScopedTimeZone::Local(2024, 1, 1), ScopedTimeZone::Local(2025, 1, 1));
}

std::string Shown(int64_t time)
{
    const time_t t = static_cast<time_t>(time);
    std::tm local{};
    ::localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %Z", &local);
    return text;
}

const char* const kFiveMinutes = "span='minute' spanx='30' maj='minute' majx='5' minorcount='4' "
                                 "align='fiveminutes' fmt='time24_s' fmtx='date_l'";
const char* const kHours = "span='hour' spanx='1' maj='hour' majx='1' minorcount='3' align='hour' "
                           "fmt='time24_s' fmtx='date_l'";
} // namespace

TEST(IntervalEntry, ReadsPairsOrKeepsTheDefaults)
{
    // Absent names take the defaults of a read text.
    SIntervalTableEntry empty(L"");
    EXPECT_EQ(empty.span, 1.0);
    EXPECT_EQ(empty.majorUnit, 0);
    EXPECT_EQ(empty.majorMultiple, 1.0);
    EXPECT_EQ(empty.minorCount, 1);
    EXPECT_EQ(empty.alignmentUnit, 8);
    EXPECT_EQ(empty.format, L"date_f");
    EXPECT_EQ(empty.extendedFormat, L"date_f");

    SIntervalTableEntry full(L"span='day' spanx='2' maj='ms' majx='0.5' minorcount='3' align='fraction1000' "
                             L"fmt='time24_l.sec_f3' fmtx='date_l'\tother='ignored'");
    EXPECT_EQ(full.span, 172800.0);
    EXPECT_EQ(full.majorUnit, 7);
    EXPECT_EQ(full.majorMultiple, 0.5);
    EXPECT_EQ(full.minorCount, 3);
    EXPECT_EQ(full.alignmentUnit, 15);
    EXPECT_EQ(full.format, L"time24_l.sec_f3");
    EXPECT_EQ(full.extendedFormat, L"date_l");

    EXPECT_DOUBLE_EQ(SIntervalTableEntry(L"span='year'").span, 365.25 * 86400);
    EXPECT_DOUBLE_EQ(SIntervalTableEntry(L"span='month' spanx='6'").span, 365.25 * 86400 / 2);
    EXPECT_EQ(SIntervalTableEntry(L"span='week'").span, 604800.0);
    // Words that are not listed leave the field as it was before the text.
    SIntervalTableEntry unknown(L"span='fortnight' maj='fortnight' align='noon'");
    EXPECT_EQ(unknown.span, 1.0);
    EXPECT_EQ(unknown.majorUnit, 4);
    EXPECT_EQ(unknown.alignmentUnit, 4);
    // Numbers that are not numbers.
    EXPECT_TRUE(std::isnan(SIntervalTableEntry(L"majx='many'").majorMultiple));
    EXPECT_EQ(SIntervalTableEntry(L"minorcount='some'").minorCount, 0);
    // Anything between "=" and the opening quote is passed over; a later pair
    // replaces an earlier one; a quote after a backslash belongs to the value;
    // blanks before "=" belong to the name.
    EXPECT_EQ(SIntervalTableEntry(L"fmt='a' fmt=x'b\\'c'").format, L"b\\'c");
    EXPECT_EQ(SIntervalTableEntry(L"fmt ='a'").format, L"date_f");

    // Malformed texts keep the defaults of an entry that read nothing.
    for (const wchar_t* text :
         {L"'span'='day'", L"span='day' fmt='open", L"span", L"='day' a='b'", L"span='day' x"})
    {
        SIntervalTableEntry broken(text);
        EXPECT_EQ(broken.span, 1.0) << text;
        EXPECT_EQ(broken.majorUnit, 4) << text;
        EXPECT_EQ(broken.majorMultiple, 1.0) << text;
        EXPECT_EQ(broken.minorCount, 0) << text;
        EXPECT_EQ(broken.alignmentUnit, 4) << text;
        EXPECT_EQ(broken.format, L"") << text;
        EXPECT_EQ(broken.extendedFormat, L"") << text;
    }
}

TEST_P(TimeOfDayAxisTest, ChoosesTheFirstIntervalBelowTheSpan)
{
    IntervalTable table({"span='day'", "span='hour'", "span='minute'"});
    auto spanOf = [](double span)
    {
        const SIntervalTableEntry* entry = GAbsoluteTimeHelper::DetermineIntervalsBasedOnSpan(span);
        return entry ? entry->span : -1.0;
    };
    EXPECT_EQ(spanOf(7200), 3600);
    EXPECT_EQ(spanOf(3600), 60);
    EXPECT_EQ(spanOf(86401), 86400);
    EXPECT_EQ(spanOf(30), -1);
    EXPECT_EQ(spanOf(std::nan("")), -1);
    TraceCapture traces;
    EXPECT_EQ(spanOf(0), 60);
    EXPECT_EQ(spanOf(-7200), 3600);
    EXPECT_NE(traces.Text().find(L"*** DetermineIntervalsBasedOnSpan got 0 span. Substituting 3600 seconds."),
              std::wstring::npos);
    EXPECT_NE(traces.Text().find(
                  L"*** DetermineIntervalsBasedOnSpan got negative span. Substituting absolute value."),
              std::wstring::npos);
}

TEST_P(TimeOfDayAxisTest, TicksStartTwoIntervalsBeforeTheAlignedMinimumAndEndPastTheMaximum)
{
    IntervalTable table({kHours, kFiveMinutes});
    // 10:07 to 10:52.
    Ticks t = Compute(10 * 3600 + 7 * 60, 10 * 3600 + 52 * 60);
    ASSERT_TRUE(t.computed);
    std::vector<double> expected;
    std::vector<std::wstring> labels;
    for (int minute = 0; minute <= 55; minute += 5)
    {
        expected.push_back(10 * 3600 + minute * 60);
        labels.push_back(L"10:" + std::wstring(minute < 10 ? L"0" : L"") + std::to_wstring(minute) + L" ");
    }
    EXPECT_EQ(t.values, expected);
    EXPECT_EQ(t.labels, labels);
    EXPECT_EQ(t.minorCount, 4);
    EXPECT_EQ(t.extended, L"June 3, 2024 ");

    // The same axis of a column kept in minutes, and drawn from right to left.
    mColumn.SetCollectionTimeUnit(-1);
    mColumn.SetUnits(L"min");
    Ticks minutes = Compute(652, 607);
    ASSERT_TRUE(minutes.computed);
    ASSERT_EQ(minutes.values.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(minutes.values[i], expected[i] / 60);
}

TEST_P(TimeOfDayAxisTest, AnAxisAcrossMidnightNamesBothDays)
{
    IntervalTable table({kHours});
    Ticks t = Compute(23 * 3600, 25 * 3600);
    ASSERT_TRUE(t.computed);
    EXPECT_EQ(t.extended, L"June 3, 2024  - June 4, 2024 ");
    EXPECT_EQ(t.labels.front(), L"21:00 ");
    EXPECT_EQ(t.labels.back(), L"2:00 ");
    EXPECT_EQ(t.values.back(), 26 * 3600);
}

TEST_P(TimeOfDayAxisTest, DayTicksStayAtMidnightWhenTheClocksChange)
{
    IntervalTable table({"span='day' spanx='3' maj='day' majx='1' minorcount='3' align='day' fmt='date_s' "
                         "fmtx='date_m'"});
    const int64_t base = ScopedTimeZone::Local(2024, 3, 28);
    mColumn.SetStartTime(base);
    Ticks t = Compute(12 * 3600, 5 * 86400);
    ASSERT_TRUE(t.computed);
    ASSERT_GE(t.values.size(), 6u);
    // Each tick begins a day (at midnight, or where the clocks skip it, at
    // the moment they jump to), one day after the other.
    for (size_t i = 0; i < t.values.size(); ++i)
    {
        const int64_t tick = base + static_cast<int64_t>(t.values[i]);
        EXPECT_TRUE(ScopedTimeZone::IsFirstSecondOfDay(tick)) << Shown(tick);
        EXPECT_EQ(ScopedTimeZone::Day(tick), ScopedTimeZone::Day(base) + int64_t(i) - 1) << Shown(tick);
    }
    EXPECT_EQ(t.labels[0], L"03/27/24 ");
    EXPECT_EQ(t.extended, L"Mar 28, 2024  - Apr 2, 2024 ");
}

TEST_P(TimeOfDayAxisTest, TicksAcrossEachChangeAreEveryBoundaryOfTheWallClockInTheAxis)
{
    IntervalTable table(
        {"span='day' maj='day' majx='1' minorcount='1' align='day' fmt='date_s' fmtx='date_m'",
         "span='hour' spanx='3' maj='hour' majx='1' minorcount='3' align='hour' "
         "fmt='time24_s' fmtx='date_l'",
         kFiveMinutes});
    // Every zone of the table changes its clocks on a whole minute, by whole
    // minutes: every boundary lies on a whole minute.
    auto boundaries = [](int64_t first, int64_t last, int64_t period)
    {
        std::vector<int64_t> found;
        for (int64_t minute = (first + 59) / 60 * 60; minute <= last; minute += 60)
            if (ScopedTimeZone::Wall(minute) % period == 0)
                found.push_back(minute);
        return found;
    };
    for (const ScopedTimeZone::Change& change : ChangesOf2024())
    {
        SCOPED_TRACE("change at " + Shown(change.at));
        const int64_t base = ScopedTimeZone::FirstSecondOfDay(ScopedTimeZone::Day(change.at) - 5);
        // Five-minute ticks from three minutes before the change to forty after.
        const int64_t a = change.at - 180;
        const int64_t b = change.at + 2400;
        EXPECT_EQ(TicksInside(base, a, b), boundaries(a, b, 300));
        // Whole hours, across the six hours around the change.
        EXPECT_EQ(TicksInside(base, change.at - 3 * 3600 - 60, change.at + 3 * 3600),
                  boundaries(change.at - 3 * 3600 - 60, change.at + 3 * 3600, 3600));
        // The first second of every day, across the week around the change.
        const int64_t from = change.at - 3 * 86400 - 7200;
        const int64_t to = change.at + 4 * 86400;
        std::vector<int64_t> days;
        for (int64_t day = ScopedTimeZone::Day(from) + (ScopedTimeZone::IsFirstSecondOfDay(from) ? 0 : 1);
             day <= ScopedTimeZone::Day(to); ++day)
            days.push_back(ScopedTimeZone::FirstSecondOfDay(day));
        EXPECT_EQ(TicksInside(base, from, to), days);
    }
}

TEST_P(TimeOfDayAxisTest, TicksOfTenThousandthsOfASecondDoNotDrift)
{
    // Each tick is counted from the aligned start: adding a ten-thousandth
    // of a second to a calendar time of today two hundred times over would
    // drift by the rounding of every addition, and the labels with it.
    IntervalTable table({"span='second' spanx='0.0003' maj='ms' majx='0.1' minorcount='1' "
                         "align='fraction10000' fmt='time24_l.sec_f4' fmtx='date_l'"});
    Ticks t = Compute(45296.1234, 45296.1434); // 12:34:56.1234 to .1434
    ASSERT_TRUE(t.computed);
    ASSERT_EQ(t.values.size(), 204u);
    for (size_t k = 0; k < t.values.size(); ++k)
    {
        EXPECT_NEAR(t.values[k], 45296.1232 + 0.0001 * double(k), 1e-6) << k;
        EXPECT_EQ(t.labels[k], L"12:34:56." + std::to_wstring(1232 + k) + L" ") << k;
    }
}

TEST_P(TimeOfDayAxisTest, WithoutColumnOutputsRangeOrIntervalNothingIsComputed)
{
    IntervalTable table({kHours, kFiveMinutes});
    std::vector<double> values{1.0};
    std::vector<std::wstring> labels{L"kept"};
    std::wstring extended = L"kept";
    int minor = 7;
    auto unchanged = [&]
    { return values.size() == 1 && labels[0] == L"kept" && extended == L"kept" && minor == 7; };
    const int id = mColumn.GetID();
    GStdObject other(70, nullptr);

    EXPECT_FALSE(GAbsoluteTimeHelper::ComputeTimeOfDayTicks(0, 0, 3600, &values, &labels, &extended, &minor));
    EXPECT_FALSE(GAbsoluteTimeHelper::ComputeTimeOfDayTicks(other.GetID(), 0, 3600, &values, &labels,
                                                            &extended, &minor));
    EXPECT_FALSE(
        GAbsoluteTimeHelper::ComputeTimeOfDayTicks(id, 0, 3600, nullptr, &labels, &extended, &minor));
    EXPECT_FALSE(GAbsoluteTimeHelper::ComputeTimeOfDayTicks(id, 0, 3600, &values, &labels, nullptr, &minor));
    EXPECT_FALSE(GAbsoluteTimeHelper::ComputeTimeOfDayTicks(id, 60, 60, &values, &labels, &extended, &minor));
    EXPECT_FALSE(
        GAbsoluteTimeHelper::ComputeTimeOfDayTicks(id, 0, std::nan(""), &values, &labels, &extended, &minor));
    EXPECT_FALSE(
        GAbsoluteTimeHelper::ComputeTimeOfDayTicks(id, 0, INFINITY, &values, &labels, &extended, &minor));
    // Ten seconds: no interval of the table serves so short a span.
    EXPECT_FALSE(GAbsoluteTimeHelper::ComputeTimeOfDayTicks(id, 0, 10, &values, &labels, &extended, &minor));
    EXPECT_TRUE(unchanged());
}

TEST_P(TimeOfDayAxisTest, IntervalsThatWouldNotAdvanceAreGuardedAndTheTickCountCapped)
{
    IntervalTable table({"span='day' maj='day' majx='0' align='day' fmt='date_s'",
                         "span='hour' maj='month' majx='0.5' align='day' fmt='date_s'",
                         "span='minute' maj='hour' majx='nothing' align='hour' fmt='time24_s'",
                         "span='second' maj='ms' majx='1' align='fraction1000' fmt='time24_s'"});
    // A zero multiple steps one day; half a month steps a whole month; a
    // multiple that is no number steps one hour.
    Ticks days = Compute(0, 4 * 86400);
    ASSERT_TRUE(days.computed);
    EXPECT_EQ(days.values.size(), 8u);
    Ticks months = Compute(0, 7200);
    ASSERT_TRUE(months.computed);
    EXPECT_EQ(months.values.size(), 4u);
    Ticks hours = Compute(0, 300);
    ASSERT_TRUE(hours.computed);
    EXPECT_EQ(hours.values.size(), 4u);
    // One-millisecond ticks over a whole minute stop at the cap.
    Ticks many = Compute(0, 59.5);
    ASSERT_TRUE(many.computed);
    EXPECT_EQ(many.values.size(), GAbsoluteTimeHelper::kMaxTicks);
}

TEST_P(TimeOfDayAxisTest, TheShippedTableServesSpansFromMillisecondsToCenturies)
{
    GAbsoluteTimeHelper::DiscardIntervalTable();
    GTextUtils::DiscardStringTables();
    // Every entry key exists and reads as a well-formed entry.
    const int count = GTextUtils::ConvertStringToInteger(GTextUtils::GetStringByKey(L"ZUZI_ILT_ENTRY_COUNT"));
    ASSERT_GT(count, 10);
    double previousSpan = INFINITY;
    for (int i = 0; i < count; ++i)
    {
        const std::wstring key = L"ZUZI_ILT_ENTRY" + std::to_wstring(i);
        SIntervalTableEntry entry(GTextUtils::GetStringByKey(key.c_str()));
        EXPECT_FALSE(entry.format.empty()) << i;
        EXPECT_NE(entry.format, L"date_f") << i; // it was read, not defaulted
        EXPECT_LT(entry.span, previousSpan) << i;
        EXPECT_GT(entry.majorMultiple, 0.0) << i;
        previousSpan = entry.span;
    }

    // Across spans from a millisecond to fifty years, each axis gets a handful
    // of ticks that cover it.
    mColumn.SetStartTime(ScopedTimeZone::Local(2000, 1, 1));
    const double start = 86400.0 * 365 * 10 + 12345.678;
    for (double span = 1e-3; span < 50 * 365.25 * 86400; span *= 1.7)
    {
        Ticks t = Compute(start, start + span);
        ASSERT_TRUE(t.computed) << span;
        EXPECT_GE(t.values.size(), 4u) << span;
        EXPECT_LE(t.values.size(), 20u) << span;
        EXPECT_LE(t.values.front(), start) << span;
        EXPECT_GT(t.values.back(), start + span) << span;
        EXPECT_EQ(t.labels.size(), t.values.size());
        EXPECT_FALSE(t.extended.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, TimeOfDayAxisTest, ::testing::ValuesIn(ScopedTimeZone::CalendarZones()),
                         ScopedTimeZone::TestName);
