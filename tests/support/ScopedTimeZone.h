// Runs a test under a fixed time zone and user locale, restoring both after.
#pragma once

#include <QLocale>

#include <cstdint>
#include <optional>
#include <string>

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

private:
    std::optional<std::string> mOldZone;
    QLocale mOldLocale;
};
