#include "ScopedTimeZone.h"

#include <cstdlib>
#include <ctime>

ScopedTimeZone::ScopedTimeZone(const char* zone, const QLocale& locale)
{
    if (const char* old = std::getenv("TZ"))
        mOldZone = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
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
    fields.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&fields));
}
