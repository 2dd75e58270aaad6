#include "QZTDate.h"

#include "GUtils.h"

#include <algorithm>
#include <cmath>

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

    QZTDateFields fields = OSGetFields();
    if (fields.year == INT_MAX)
        return;
    const bool midnight = fields.hour == 0 && fields.minute == 0 && fields.second == 0;
    auto clearTimeOfDay = [&fields]
    {
        fields.hour = 0;
        fields.minute = 0;
        fields.second = 0;
    };
    auto upToMultiple = [](int value, int k) { return value - value % k + k; };

    switch (unit)
    {
    case 0:
        if (midnight && fields.month == 1 && fields.day == 1)
            return;
        ++fields.year;
        fields.month = 1;
        fields.day = 1;
        clearTimeOfDay();
        break;
    case 1:
        if (midnight && fields.day == 1)
            return;
        ++fields.month;
        fields.day = 1;
        clearTimeOfDay();
        break;
    case 2:
    {
        // Weeks begin on the first day of the user's week.
        int daysIntoWeek = (fields.dayOfWeek - OSGetFirstDayOfWeek() + 7) % 7;
        if (midnight && daysIntoWeek == 0)
            return;
        fields.day += 7 - daysIntoWeek;
        clearTimeOfDay();
        break;
    }
    case 3:
        if (midnight)
            return;
        ++fields.day;
        clearTimeOfDay();
        break;
    case 4:
        if (fields.minute == 0 && fields.second == 0)
            return;
        ++fields.hour;
        fields.minute = 0;
        fields.second = 0;
        break;
    case 5:
    case 6:
    case 7:
    {
        const int k = unit == 5 ? 30 : unit == 6 ? 15 : 5;
        if (fields.minute % k == 0 && fields.second == 0)
            return;
        fields.minute = upToMultiple(fields.minute, k);
        fields.second = 0;
        break;
    }
    case 8:
        if (fields.second == 0)
            return;
        ++fields.minute;
        fields.second = 0;
        break;
    default: // 9, 10, 11
    {
        const int k = unit == 9 ? 30 : unit == 10 ? 15 : 5;
        if (fields.second % k == 0)
            return;
        fields.second = upToMultiple(fields.second, k);
        break;
    }
    }
    fields.millisecond = 0.0;
    // Aligning moves forward: of a wall-clock time that occurs twice, the
    // earlier is taken unless it lies before the date.
    const double original = mTime;
    if (SetLocalFields(fields, true) && mTime < original)
        SetLocalFields(fields, false);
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
        if (whole > INT_MAX || whole < INT_MIN)
            return;
        OSAddYearsOrMonths(unit, static_cast<int>(whole));
        break;
    }
    case kWeek:
    case kDay:
    {
        // Whole days move the local calendar day and keep the wall clock, so
        // that midnight stays midnight when the clocks change in between; what
        // is left is added as seconds.
        double days = unit == kWeek ? amount * 7.0 : amount;
        double whole = std::trunc(days);
        double rest = (days - whole) * 86400.0;
        if (whole != 0.0)
        {
            QZTDateFields fields = OSGetFields();
            if (fields.year == INT_MAX || std::abs(whole) > 1.0e8)
                return;
            double fraction = mTime - std::floor(mTime);
            fields.day += static_cast<int>(whole);
            if (SetLocalFields(fields, true))
                mTime += fraction;
        }
        mTime += rest;
        break;
    }
    case kHour:
        mTime += amount * 3600.0;
        break;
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

// --- QZTDayNumber ---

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
} // namespace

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
