#include "QZTDate.h"

#include "GTimeUtils.h"
#include "QZTDateFormat.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <charconv>
#include <cmath>
#include <ctime>
#include <time.h>

double QZTDate::OSGetCurrentTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

QZTDateFields QZTDate::OSGetFields() const
{
    QZTDateFields fields;
    // Whole seconds below the time, so that a time before 1970 keeps its day.
    double whole = std::floor(mTime);
    std::tm local{};
    if (!(std::abs(whole) < 9.0e18) || !GTimeUtils::OSGetLocalTime(static_cast<int64_t>(whole), &local))
        return fields;
    fields.year = local.tm_year + 1900;
    fields.month = local.tm_mon + 1;
    fields.day = local.tm_mday;
    fields.hour = local.tm_hour;
    fields.minute = local.tm_min;
    fields.second = local.tm_sec;
    fields.millisecond = 0.0;
    fields.dayOfWeek = local.tm_wday;
    return fields;
}

void QZTDate::OSSetFields(const QZTDateFields& fields)
{
    SetLocalFields(fields, true);
}

bool QZTDate::SetLocalFields(const QZTDateFields& fields, bool preferEarlier)
{
    if (fields.year == INT_MAX || fields.month == INT_MAX || fields.day == INT_MAX ||
        fields.hour == INT_MAX || fields.minute == INT_MAX || fields.second == INT_MAX ||
        fields.year < INT_MIN + 1900)
        return false;
    std::tm local{};
    local.tm_year = fields.year - 1900;
    local.tm_mon = fields.month - 1;
    local.tm_mday = fields.day;
    local.tm_hour = fields.hour;
    local.tm_min = fields.minute;
    local.tm_sec = fields.second;
    int64_t time = 0;
    if (!GTimeUtils::OSMakeLocalTime(local, preferEarlier, &time))
        return false;
    mTime = static_cast<double>(time);
    return true;
}

void QZTDate::OSAddYearsOrMonths(int unit, int count)
{
    if (unit != kYear && unit != kMonth)
        return;
    // The step works on the local calendar, so that the last day of a month
    // stays in the month reached and the wall clock is kept.
    QZTDateFields fields = OSGetFields();
    if (fields.year == INT_MAX)
        return;
    QZTDayNumber date = QZTDayNumber(fields.year, fields.month, fields.day)
                            .AddMonths(unit == kYear ? int64_t(count) * 12 : count);
    if (!date.IsValid())
        return;
    date.GetDate(&fields.year, &fields.month, &fields.day);
    SetLocalFields(fields, true);
}

std::wstring QZTDate::OSGetString(const QZTDateFormat& format) const
{
    QLocale locale;
    QZTDateFields fields = OSGetFields();
    QDate date;
    QTime time;
    if (fields.year != INT_MAX)
    {
        date = QDate(fields.year, fields.month, fields.day);
        time = QTime(fields.hour, fields.minute, fields.second);
    }
    double fraction = std::isfinite(mTime) ? mTime - std::floor(mTime) : 0.0;

    const std::wstring& keys = format.GetKeys();
    std::wstring result;
    size_t pos = 0;
    while (pos < keys.size())
    {
        size_t end = keys.find(L' ', pos);
        std::wstring word = keys.substr(pos, end == std::wstring::npos ? std::wstring::npos : end - pos);
        pos = end == std::wstring::npos ? keys.size() : end + 1;

        int decimals = 0;
        for (int n = 1; n <= 6; ++n)
        {
            size_t at = word.find(L"sec_f" + std::to_wstring(n));
            if (at != std::wstring::npos)
            {
                decimals = n;
                word.erase(at == 0 ? 0 : at - 1);
                break;
            }
        }

        QString picture = QString::fromStdWString(QZTDateFormat(word).GetPicture());
        std::wstring text;
        auto holds = [&word](const wchar_t* part) { return word.find(part) != std::wstring::npos; };
        if (holds(L"date") || holds(L"day") || holds(L"month") || holds(L"year"))
            text = date.isValid() ? locale.toString(date, picture).toStdWString() : std::wstring();
        else if (holds(L"time") || holds(L"hour") || holds(L"ampm") || holds(L"min") || holds(L"sec"))
            text = time.isValid() ? locale.toString(time, picture).toStdWString() : std::wstring();

        if (decimals > 0)
        {
            // The fraction of the second; one that rounds up to a whole second
            // shows as zeros, the seconds being written already.
            char buffer[32];
            auto written =
                std::to_chars(buffer, buffer + sizeof buffer, fraction, std::chars_format::fixed, decimals);
            std::string digits(buffer, written.ptr);
            size_t point = digits.find('.');
            if (point != std::string::npos)
                text += std::wstring(digits.begin() + static_cast<std::ptrdiff_t>(point), digits.end());
        }
        result += text + L" ";
    }
    return result;
}

double QZTDate::OSGetTimeZoneOffset(bool withDaylight)
{
    bool daylight = false;
    long standardOffset = 0;
    GTimeUtils::GetTimeZone(&daylight, &standardOffset, nullptr, nullptr);
    if (withDaylight && daylight)
    {
        time_t now = ::time(nullptr);
        std::tm local{};
        if (::localtime_r(&now, &local))
            return -static_cast<double>(local.tm_gmtoff);
    }
    return static_cast<double>(standardOffset);
}

std::wstring QZTDate::OSGetTimeZoneName()
{
    std::wstring name;
    GTimeUtils::GetTimeZone(nullptr, nullptr, &name, nullptr);
    return name;
}

int QZTDate::OSGetFirstDayOfWeek()
{
    return static_cast<int>(QLocale().firstDayOfWeek()) % 7;
}
