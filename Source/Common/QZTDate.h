// A calendar date-time value: seconds since 1970-01-01 UTC (fractions
// allowed) that can be moved to a calendar boundary, stepped by calendar
// intervals, split into local calendar fields and written as locale text.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

class QZTDateFormat;

// Local calendar fields; unset fields hold INT_MAX.
struct QZTDateFields
{
    int year = INT_MAX;
    int month = INT_MAX; // 1 to 12
    int day = INT_MAX;   // 1 to 31
    int hour = INT_MAX;
    int minute = INT_MAX;
    int second = INT_MAX;
    double millisecond = 0.0;
    int dayOfWeek = INT_MAX; // 0 Sunday to 6 Saturday
};

class QZTDate
{
public:
    // Interval units of steps.
    enum
    {
        kYear = 0,
        kMonth = 1,
        kWeek = 2,
        kDay = 3,
        kHour = 4,
        kMinute = 5,
        kSecond = 6,
        kMillisecond = 7
    };
    // Alignment units: 0 year, 1 month, 2 week, 3 day, 4 hour, 5 half hour,
    // 6 quarter hour, 7 five minutes, 8 minute, 9 half minute, 10 quarter
    // minute, 11 five seconds, 12 second, 13 to 18 a tenth down to a
    // millionth of a second.
    enum
    {
        kAlignmentUnitCount = 19
    };

    // Now.
    QZTDate();
    explicit QZTDate(double time) : mTime(time) {}
    virtual ~QZTDate() = default;

    double GetTime() const { return mTime; }
    void SetTime(double time) { mTime = time; }

    // Moves the time forward to the next boundary of the unit unless it lies
    // on one already. Days, weeks, months and years begin at the first second
    // of a day (where the clocks skip midnight, the moment they jump to);
    // shorter units at the first second after the time whose wall clock shows
    // a multiple of the unit.
    void Align(int unit);
    // Years and months step by the calendar, days and weeks by the local wall
    // clock (the first second of a day stays the first second of its day),
    // whole hours by their length but on the minutes and seconds of the wall
    // clock, shorter units by their length in seconds.
    void AddInterval(int unit, double amount);

    static double OSGetCurrentTime();
    // The local wall clock of the time, with the zone offset of that time.
    QZTDateFields OSGetFields() const;
    // The inverse; sub-second parts are lost. Of a wall-clock time that occurs
    // twice the earlier is taken.
    void OSSetFields(const QZTDateFields& fields);
    // unit 0 years, 1 months; the day of month is clamped to the new month.
    void OSAddYearsOrMonths(int unit, int count);
    // One text per word of the format's key text, each followed by a blank.
    std::wstring OSGetString(const QZTDateFormat& format) const;
    // UTC minus local time of the present moment, in seconds; the daylight
    // bias is included when asked for and in effect now.
    static double OSGetTimeZoneOffset(bool withDaylight);
    static std::wstring OSGetTimeZoneName();
    // The first day of the user's week, 0 Sunday to 6 Saturday.
    static int OSGetFirstDayOfWeek();

private:
    bool SetLocalFields(const QZTDateFields& fields, bool preferEarlier);
    // The first second of a local calendar day (days since 1970-01-01).
    bool SetToFirstSecondOfDay(int64_t day);

    double mTime;
};

// A proleptic Gregorian day count, day 0 being 1582-10-15; the calendar
// arithmetic behind the month and year steps.
class QZTDayNumber
{
public:
    static constexpr int32_t kInvalid = INT32_MIN;

    QZTDayNumber() = default;
    // Invalid when the date is no date or before the count begins.
    QZTDayNumber(int year, int month, int day);

    bool IsValid() const { return mDay != kInvalid; }
    int32_t GetDayNumber() const { return mDay; }
    void GetDate(int* year, int* month, int* day) const;
    // Whole months later (earlier when negative), the day of month clamped
    // to the length of the month reached.
    QZTDayNumber AddMonths(int64_t months) const;

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

private:
    int32_t mDay = kInvalid;
};
