// What a date text shows: a blank-separated list of format keys (date_s,
// date_m, date_l, date_f, time_s, time24_s, time_l, time24_l, day_s, month_l,
// year_4, hour_24, ...), each optionally followed by a separator character
// and sec_f1 to sec_f6 for 1 to 6 decimals of the second. The keys turn into
// a picture of the user's locale: d day, M month, y year, h and H hour,
// m minute, s second, AP the a.m./p.m. marker.
#pragma once

#include <string>
#include <vector>

class QZTDateFormat
{
public:
    explicit QZTDateFormat(std::wstring keys = std::wstring()) : mKeys(std::move(keys)) {}
    virtual ~QZTDateFormat() = default;

    // The key text with every key replaced by its picture.
    virtual std::wstring GetPicture() const;
    // The current time written in this format.
    virtual std::wstring GetCurrentDateString() const;

    const std::wstring& GetKeys() const { return mKeys; }
    void SetKeys(const std::wstring& keys) { mKeys = keys; }

    // The user's locale.
    static std::wstring OSGetDateSeparator();
    // 0 month-day-year, 1 day-month-year, 2 year-month-day.
    static int OSGetShortDateOrder();
    static std::wstring OSGetLongDatePicture();
    static std::wstring OSGetTimeSeparator();
    // The locale's time pictures with seconds, its own first.
    static std::vector<std::wstring> OSGetTimePictures();

private:
    std::wstring mKeys;

    // The time key last asked for and the time picture chosen for it; the
    // picture stays when the locale offers none of the kind wanted.
    static std::wstring sWantedTimeKey;
    static std::wstring sTimePicture;
};
