#include "QZTDate.h"

#include "GTimeUtils.h"
#include "QZTDateFormat.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <time.h>
#include <vector>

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
    if (!(std::abs(whole) < 9.0e18) || !GTimeUtils::OSGetLocalTime(static_cast<int64_t>(whole), &local) ||
        local.tm_year > INT_MAX - 1901)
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

namespace
{
// The number of decimals of the second that a word asks for ("sec_f1" to
// "sec_f6"), cutting the suffix and the separator before it off the word.
int TakeDecimals(std::wstring& word)
{
    for (int n = 1; n <= 6; ++n)
    {
        size_t at = word.find(L"sec_f" + std::to_wstring(n));
        if (at != std::wstring::npos)
        {
            word.erase(at == 0 ? 0 : at - 1);
            return n;
        }
    }
    return 0;
}

// Whether a picture holds one of the letters outside its quoted texts.
bool HasPictureLetter(const QString& picture, const char* letters)
{
    bool quoted = false;
    for (QChar c : picture)
    {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c.unicode() > 0 && c.unicode() < 128 &&
                 std::strchr(letters, static_cast<char>(c.unicode())))
            return true;
    }
    return false;
}

std::vector<std::wstring> Words(const std::wstring& keys)
{
    std::vector<std::wstring> words;
    size_t pos = 0;
    while (pos < keys.size())
    {
        size_t end = keys.find(L' ', pos);
        words.push_back(keys.substr(pos, end == std::wstring::npos ? std::wstring::npos : end - pos));
        pos = end == std::wstring::npos ? keys.size() : end + 1;
    }
    return words;
}
} // namespace

std::wstring QZTDate::OSGetString(const QZTDateFormat& format) const
{
    std::vector<std::wstring> words = Words(format.GetKeys());
    std::vector<int> decimals;
    int mostDecimals = 0;
    for (std::wstring& word : words)
    {
        decimals.push_back(TakeDecimals(word));
        mostDecimals = std::max(mostDecimals, decimals.back());
    }

    // With decimals the time is first rounded to them, so that a time a hair
    // below a whole second (ticks stepped by tenths) shows that second with
    // zeros, and its date, not the second before.
    double shown = mTime;
    const double scale = std::pow(10.0, mostDecimals);
    if (mostDecimals > 0 && std::abs(mTime * scale) < 1e15)
        shown = std::round(mTime * scale) / scale;
    QZTDateFields fields = QZTDate(shown).OSGetFields();
    QDate date;
    QTime time;
    if (fields.year != INT_MAX)
    {
        date = QDate(fields.year, fields.month, fields.day);
        time = QTime(fields.hour, fields.minute, fields.second);
    }
    const double fraction = std::isfinite(shown) ? shown - std::floor(shown) : 0.0;

    QLocale locale;
    std::wstring result;
    for (size_t i = 0; i < words.size(); ++i)
    {
        const std::wstring& word = words[i];
        QString picture = QString::fromStdWString(QZTDateFormat(word).GetPicture());
        std::wstring text;
        auto holds = [&word](const wchar_t* part) { return word.find(part) != std::wstring::npos; };
        if (holds(L"date") || holds(L"day") || holds(L"month") || holds(L"year"))
            text = date.isValid() ? locale.toString(date, picture).toStdWString() : std::wstring();
        else if (holds(L"time") || holds(L"hour") || holds(L"ampm") || holds(L"min") || holds(L"sec"))
        {
            // "h" is the 12-hour clock, also in a word of its own: the locale
            // library counts it on the 24-hour clock unless the same picture
            // holds the a.m./p.m. marker.
            QTime shownTime = time;
            if (time.isValid() && HasPictureLetter(picture, "h") && !HasPictureLetter(picture, "HAa"))
                shownTime = QTime((time.hour() + 11) % 12 + 1, time.minute(), time.second());
            text = shownTime.isValid() ? locale.toString(shownTime, picture).toStdWString() : std::wstring();
        }

        if (decimals[i] > 0)
        {
            // The point and the decimals, without the leading digit.
            char buffer[32];
            auto written = std::to_chars(buffer, buffer + sizeof buffer, fraction, std::chars_format::fixed,
                                         decimals[i]);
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
        const time_t now = static_cast<time_t>(GTimeUtils::GetSecondsSince1970());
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
