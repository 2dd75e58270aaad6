#include "QZTDate.h"

#include "GUtils.h"

#include <algorithm>
#include <cmath>

namespace
{
// Days from 1970-01-01 to a Gregorian date (months 1 to 12).
int64_t DaysFromCivil(int64_t year, int month, int day)
{
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int64_t* year, int* month, int* day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    *day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = yearOfEra + era * 400 + (*month <= 2);
}

const int64_t kDayZero = DaysFromCivil(1582, 10, 15);

int64_t FloorMod(int64_t value, int64_t divisor)
{
    const int64_t remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

// Times whose whole seconds fit in 64 bits with room to step.
bool InRange(double time)
{
    return std::abs(time) < 9.0e18;
}

// The local wall clock of a whole-second time: its calendar day (days since
// 1970-01-01) and the clock as seconds since 1970 counted as if the zone
// were UTC. False for times beyond the calendar.
struct WallClock
{
    int64_t day = 0;
    int64_t seconds = 0;
};

bool WallClockOf(int64_t time, WallClock* wall)
{
    const QZTDateFields fields = QZTDate(static_cast<double>(time)).OSGetFields();
    if (fields.year == INT_MAX)
        return false;
    wall->day = DaysFromCivil(fields.year, fields.month, fields.day);
    wall->seconds = wall->day * 86400 + fields.hour * 3600 + fields.minute * 60 + fields.second;
    return true;
}

// The wall clock minus the time: the zone's offset east of UTC at that time.
bool OffsetAt(int64_t time, int64_t* offset)
{
    WallClock wall;
    if (!WallClockOf(time, &wall))
        return false;
    *offset = wall.seconds - time;
    return true;
}

// The first second of the offset that follows `offset` in (from, to], where
// the offset at to differs from the one at from.
bool FindChange(int64_t from, int64_t to, int64_t offset, int64_t* change)
{
    while (to - from > 1)
    {
        const int64_t middle = from + (to - from) / 2;
        int64_t at = 0;
        if (!OffsetAt(middle, &at))
            return false;
        (at == offset ? from : to) = middle;
    }
    *change = to;
    return true;
}

// The first second at or after `from` whose wall clock lies a whole number of
// periods after `phase`. The clocks may change on the way: the boundary is
// then the first one on the new clock, never one the clocks skipped or one
// an hour later than the instant the clock shows it.
bool NextWallBoundary(int64_t from, int64_t period, int64_t phase, int64_t* boundary)
{
    WallClock wall;
    if (!WallClockOf(from, &wall))
        return false;
    const int64_t offset = wall.seconds - from;
    int64_t candidate = from + FloorMod(phase - wall.seconds, period);
    int64_t offsetThere = 0;
    if (!OffsetAt(candidate, &offsetThere))
        return false;
    if (offsetThere != offset)
    {
        int64_t change = 0;
        if (!FindChange(from, candidate, offset, &change) || !WallClockOf(change, &wall))
            return false;
        candidate = change + FloorMod(phase - wall.seconds, period);
    }
    *boundary = candidate;
    return true;
}

// The last second at or before `from` whose wall clock lies a whole number of
// periods after `phase`, the clocks changing on the way as above.
bool PreviousWallBoundary(int64_t from, int64_t period, int64_t phase, int64_t* boundary)
{
    WallClock wall;
    if (!WallClockOf(from, &wall))
        return false;
    const int64_t offset = wall.seconds - from;
    int64_t candidate = from - FloorMod(wall.seconds - phase, period);
    int64_t offsetThere = 0;
    if (!OffsetAt(candidate, &offsetThere))
        return false;
    if (offsetThere != offset)
    {
        // The boundary on this clock lies before it began: take the last one
        // of the clock before.
        int64_t change = 0;
        if (!FindChange(candidate, from, offsetThere, &change) || !WallClockOf(change - 1, &wall))
            return false;
        candidate = change - 1 - FloorMod(wall.seconds - phase, period);
    }
    *boundary = candidate;
    return true;
}

// Whether a whole-second time is the first second of its local day: its
// midnight, or where the clocks skip midnight, the moment they jump to.
bool IsFirstSecondOfDay(int64_t time)
{
    WallClock wall;
    WallClock before;
    return WallClockOf(time, &wall) && WallClockOf(time - 1, &before) && before.day < wall.day;
}
} // namespace

QZTDate::QZTDate() : mTime(OSGetCurrentTime()) {}

void QZTDate::Align(int unit)
{
    if (!GUtils::Assert(unit >= 0 && unit < kAlignmentUnitCount, "QZTDate", "QZTDate::Align", __LINE__))
        return;
    if (!std::isfinite(mTime))
        return;

    if (unit == 12)
    {
        mTime = std::floor(mTime);
        return;
    }
    if (unit > 12)
    {
        double step = std::pow(10.0, -(unit - 12));
        double remainder = mTime - std::floor(mTime / step) * step;
        if (!(remainder < step / 10.0))
            mTime += step - remainder;
        return;
    }
    if (!InRange(mTime))
        return;
    const int64_t whole = static_cast<int64_t>(std::floor(mTime));

    if (unit >= 4)
    {
        // The next second whose wall clock shows a multiple of the unit,
        // found on the clock itself: where the clocks go back, that is the
        // boundary right after the time, not the wall-clock time an hour on.
        static const int64_t kPeriods[] = {3600, 1800, 900, 300, 60, 30, 15, 5};
        const int64_t period = kPeriods[unit - 4];
        WallClock wall;
        if (!WallClockOf(whole, &wall))
            return;
        if (FloorMod(wall.seconds, period) == 0)
            return;
        int64_t boundary = 0;
        if (NextWallBoundary(whole, period, 0, &boundary))
            mTime = static_cast<double>(boundary);
        return;
    }

    QZTDateFields fields = OSGetFields();
    if (fields.year == INT_MAX)
        return;
    // A day begins at its midnight or, where the clocks skip midnight, at
    // the moment they jump to: aligning that moment again leaves it.
    const bool dayStart =
        (fields.hour == 0 && fields.minute == 0 && fields.second == 0) || IsFirstSecondOfDay(whole);
    const int64_t today = DaysFromCivil(fields.year, fields.month, fields.day);
    int64_t day = today;
    switch (unit)
    {
    case 0:
        if (dayStart && fields.month == 1 && fields.day == 1)
            return;
        day = DaysFromCivil(int64_t(fields.year) + 1, 1, 1);
        break;
    case 1:
        if (dayStart && fields.day == 1)
            return;
        day = fields.month == 12 ? DaysFromCivil(int64_t(fields.year) + 1, 1, 1)
                                 : DaysFromCivil(fields.year, fields.month + 1, 1);
        break;
    case 2:
    {
        // Weeks begin on the first day of the user's week.
        int daysIntoWeek = (fields.dayOfWeek - OSGetFirstDayOfWeek() + 7) % 7;
        if (dayStart && daysIntoWeek == 0)
            return;
        day = today + 7 - daysIntoWeek;
        break;
    }
    default: // 3
        if (dayStart)
            return;
        day = today + 1;
        break;
    }
    SetToFirstSecondOfDay(day);
}

void QZTDate::AddInterval(int unit, double amount)
{
    if (!std::isfinite(amount) || !std::isfinite(mTime))
        return;
    switch (unit)
    {
    case kYear:
    case kMonth:
    {
        double whole = std::trunc(amount);
        if (whole > INT_MAX || whole < INT_MIN || !InRange(mTime))
            return;
        // The first second of a day stays the first second of its day.
        const bool dayStart = IsFirstSecondOfDay(static_cast<int64_t>(std::floor(mTime)));
        OSAddYearsOrMonths(unit, static_cast<int>(whole));
        const QZTDateFields fields = OSGetFields();
        if (dayStart && fields.year != INT_MAX)
            SetToFirstSecondOfDay(DaysFromCivil(fields.year, fields.month, fields.day));
        break;
    }
    case kWeek:
    case kDay:
    {
        // Whole days move the local calendar day and keep the wall clock, so
        // that midnight stays midnight when the clocks change in between; the
        // first second of a day, where the clocks skip its midnight, becomes
        // the first second of the day reached. What is left is added as seconds.
        double days = unit == kWeek ? amount * 7.0 : amount;
        double whole = std::trunc(days);
        double rest = (days - whole) * 86400.0;
        if (whole != 0.0)
        {
            QZTDateFields fields = OSGetFields();
            if (fields.year == INT_MAX || std::abs(whole) > 1.0e8)
                return;
            const double fraction = mTime - std::floor(mTime);
            const bool dayStart = IsFirstSecondOfDay(static_cast<int64_t>(std::floor(mTime)));
            const int64_t today = DaysFromCivil(fields.year, fields.month, fields.day);
            fields.day += static_cast<int>(whole);
            if (dayStart ? SetToFirstSecondOfDay(today + static_cast<int64_t>(whole))
                         : SetLocalFields(fields, true))
                mTime += fraction;
        }
        mTime += rest;
        break;
    }
    case kHour:
    {
        const double target = mTime + amount * 3600.0;
        // Whole hours keep the minutes and seconds of the wall clock, also
        // where the clocks change by part of an hour: from 01:00 the next
        // hour is 03:00 when the clocks jump from 02:00 to 02:30.
        if (amount == std::trunc(amount) && InRange(mTime) && InRange(target))
        {
            const int64_t from = static_cast<int64_t>(std::floor(mTime));
            const int64_t to = static_cast<int64_t>(std::floor(target));
            WallClock start;
            WallClock end;
            int64_t kept = 0;
            if (WallClockOf(from, &start) && WallClockOf(to, &end) &&
                FloorMod(end.seconds, 3600) != FloorMod(start.seconds, 3600) &&
                (amount > 0 ? NextWallBoundary(to, 3600, start.seconds, &kept)
                            : PreviousWallBoundary(to, 3600, start.seconds, &kept)))
            {
                mTime = static_cast<double>(kept) + (target - std::floor(target));
                break;
            }
        }
        mTime = target;
        break;
    }
    case kMinute:
        mTime += amount * 60.0;
        break;
    case kSecond:
        mTime += amount;
        break;
    case kMillisecond:
        mTime += amount / 1000.0;
        break;
    default:
        break;
    }
}

bool QZTDate::SetToFirstSecondOfDay(int64_t day)
{
    int64_t year = 0;
    int month = 0;
    int dayOfMonth = 0;
    CivilFromDays(day, &year, &month, &dayOfMonth);
    if (year > INT_MAX || year < INT_MIN + 1900)
        return false;
    QZTDateFields midnight;
    midnight.year = static_cast<int>(year);
    midnight.month = month;
    midnight.day = dayOfMonth;
    midnight.hour = 0;
    midnight.minute = 0;
    midnight.second = 0;
    // Of a midnight that occurs twice, the earlier begins the day.
    if (!SetLocalFields(midnight, true))
        return false;
    const int64_t found = static_cast<int64_t>(mTime);
    WallClock wall;
    if (!WallClockOf(found, &wall) || wall.seconds == day * 86400)
        return true;
    // Midnight is skipped that day: the day begins where the clocks jump to,
    // the first second whose wall clock shows the day.
    int64_t before = found - 86400;
    int64_t after = found + 86400;
    WallClock low;
    WallClock high;
    if (!WallClockOf(before, &low) || !WallClockOf(after, &high) || !(low.day < day && high.day >= day))
        return true;
    while (after - before > 1)
    {
        const int64_t middle = before + (after - before) / 2;
        if (!WallClockOf(middle, &wall))
            return true;
        (wall.day >= day ? after : before) = middle;
    }
    mTime = static_cast<double>(after);
    return true;
}

// --- QZTDayNumber ---

QZTDayNumber::QZTDayNumber(int year, int month, int day)
{
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return;
    int64_t number = DaysFromCivil(year, month, day) - kDayZero;
    if (number > INT32_MAX || number <= INT32_MIN)
        return;
    mDay = static_cast<int32_t>(number);
}

void QZTDayNumber::GetDate(int* year, int* month, int* day) const
{
    int64_t y = 0;
    int m = 0;
    int d = 0;
    if (IsValid())
        CivilFromDays(mDay + kDayZero, &y, &m, &d);
    *year = static_cast<int>(y);
    *month = m;
    *day = d;
}

QZTDayNumber QZTDayNumber::AddMonths(int64_t months) const
{
    if (!IsValid())
        return QZTDayNumber();
    int year, month, day;
    GetDate(&year, &month, &day);
    int64_t total = static_cast<int64_t>(year) * 12 + (month - 1) + months;
    int64_t newYear = total >= 0 ? total / 12 : -((-total + 11) / 12);
    int newMonth = static_cast<int>(total - newYear * 12) + 1;
    if (newYear > INT_MAX || newYear < INT_MIN)
        return QZTDayNumber();
    int y = static_cast<int>(newYear);
    return QZTDayNumber(y, newMonth, std::min(day, DaysInMonth(y, newMonth)));
}

bool QZTDayNumber::IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int QZTDayNumber::DaysInMonth(int year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}
