/*
 * Turns a format's keys into a picture of the user's locale by plain text replacement on a copy of
 * the key text. Date keys go first, then either one time key or one entry of the table of single
 * fields, and last the a.m./p.m., minute and second keys. The locale's separators and pictures
 * come from the OSGet functions, and the chosen time picture sits in a static shared by all
 * formats. For the current date, the format is handed to a QZTDate of the present moment, which
 * writes the text.
 */
#include "QZTDateFormat.h"

#include "GTextUtils.h"
#include "QZTDate.h"

std::wstring QZTDateFormat::sWantedTimeKey;
std::wstring QZTDateFormat::sTimePicture;

namespace
{
bool Holds(const std::wstring& text, const wchar_t* key)
{
    return text.find(key) != std::wstring::npos;
}

// The same picture on the 24-hour clock, without the a.m./p.m. marker.
std::wstring TwentyFourHourClock(std::wstring picture)
{
    // The number of letters stays, so "hh" becomes "HH" and keeps its two digits.
    for (wchar_t& c : picture)
        if (c == L'h')
            c = L'H';
    // The forms with a blank come before the bare marker, so that the blank goes too: "h:mm:ss AP"
    // ends as "H:mm:ss", not with a trailing blank.
    for (const wchar_t* marker : {L" AP", L"AP ", L"AP", L" ap", L"ap ", L"ap"})
        GTextUtils::ReplaceAllInPlace(picture, marker, std::wstring());
    return picture;
}

// Removes the first "s" that stands alone.
void EraseSingleS(std::wstring& picture)
{
    // An "s" with another "s" beside it is left alone, so "ss" is never cut in half.
    for (size_t at = 0; at < picture.size(); ++at)
        if (picture[at] == L's' && (at == 0 || picture[at - 1] != L's') &&
            (at + 1 == picture.size() || picture[at + 1] != L's'))
        {
            picture.erase(at, 1);
            return;
        }
}
} // namespace

// With separator "/" and date order 0, "date_s hour_24:min" becomes "MM/dd/yy HH:mm": the date key
// first, then the hour from the table, then the minute.
std::wstring QZTDateFormat::GetPicture() const
{
    std::wstring text = mKeys;

    if (Holds(text, L"date_s"))
    {
        std::wstring separator = OSGetDateSeparator();
        std::wstring picture;
        switch (OSGetShortDateOrder())
        {
        case 1:
            picture = L"dd" + separator + L"MM" + separator + L"yy";
            break;
        case 2:
            picture = L"yy" + separator + L"MM" + separator + L"dd";
            break;
        default:
            picture = L"MM" + separator + L"dd" + separator + L"yy";
            break;
        }
        GTextUtils::ReplaceAllInPlace(text, L"date_s", picture);
    }

    if (Holds(text, L"date_f"))
        GTextUtils::ReplaceAllInPlace(text, L"date_f", OSGetLongDatePicture());
    else if (Holds(text, L"date_l") || Holds(text, L"date_m"))
    {
        // The long date without its weekday, and without what separated the
        // weekday from the rest.
        std::wstring picture = GTextUtils::ReplaceAll(OSGetLongDatePicture(), L"dddd", std::wstring());
        // Cuts everything before the first date letter: "dddd, MMMM d, yyyy" has become ", MMMM d,
        // yyyy" and now starts at "MMMM". A picture without such a letter ends up empty.
        size_t start = picture.find_first_of(L"Mdy");
        picture.erase(0, start == std::wstring::npos ? picture.size() : start);
        GTextUtils::ReplaceAllInPlace(text, L"date_l", picture);
        if (Holds(text, L"date_m"))
            GTextUtils::ReplaceAllInPlace(text, L"date_m", GTextUtils::ReplaceAll(picture, L"MMMM", L"MMM"));
    }

    const wchar_t* timeKey = nullptr;
    for (const wchar_t* key : {L"time_s", L"time24_s", L"time_l", L"time24_l"})
        if (Holds(text, key))
        {
            timeKey = key;
            break;
        }
    if (timeKey)
    {
        const std::wstring key = timeKey;
        const bool twelveHour = key == L"time_s" || key == L"time_l";
        const bool shortForm = key == L"time_s" || key == L"time24_s";
        sWantedTimeKey = key;
        // A picture without a capital H counts as 12-hour. From "H:mm:ss" and "h:mm:ss AP", time_s
        // takes the second and time24_s the first.
        std::vector<std::wstring> pictures = OSGetTimePictures();
        bool found = false;
        for (const std::wstring& picture : pictures)
            if ((picture.find(L'H') == std::wstring::npos) == twelveHour)
            {
                sTimePicture = picture;
                found = true;
                break;
            }
        // A locale that keeps only one clock: a 24-hour locale keeps its own
        // clock for the 12-hour keys, while the 24-hour keys always get one.
        if (!found && !pictures.empty())
            sTimePicture = twelveHour ? pictures.front() : TwentyFourHourClock(pictures.front());

        // Works on a copy, so that cutting the seconds below leaves the shared picture whole. If
        // the locale gave no pictures, this is the one from an earlier call, or empty text if
        // there was none.
        std::wstring picture = sTimePicture;
        if (shortForm)
        {
            // The search starts at the last minute letter, so the separator between hour and
            // minute survives: "h:mm:ss AP" becomes "h:mmss AP", then "h:mm AP" once "ss" is gone.
            size_t lastM = picture.rfind(L'm');
            std::wstring separator = OSGetTimeSeparator();
            if (lastM != std::wstring::npos && !separator.empty())
            {
                size_t at = picture.find(separator, lastM);
                if (at != std::wstring::npos)
                    picture.erase(at, separator.size());
            }
            size_t at = picture.find(L"ss");
            if (at != std::wstring::npos)
                picture.erase(at, 2);
            // Covers pictures that write the second with one letter: "H:mm:s" is "H:mms" by now
            // and becomes "H:mm".
            EraseSingleS(picture);
        }
        GTextUtils::ReplaceAllInPlace(text, key, picture);
    }
    else
    {
        // Longer keys stand before the bare key they begin with. If "day" came first, "day_l"
        // would turn into "dd_l" instead of "dddd".
        static const wchar_t* const kKeys[][2] = {
            {L"day_s", L"ddd"},   {L"day_m", L"ddd"},   {L"day_l", L"dddd"},   {L"day", L"dd"},
            {L"month_s", L"MMM"}, {L"month_m", L"MMM"}, {L"month_l", L"MMMM"}, {L"month", L"MM"},
            {L"year_2", L"yy"},   {L"year_4", L"yyyy"}, {L"hour_24", L"HH"},   {L"hour", L"hh"}};
        for (const auto& entry : kKeys)
            if (Holds(text, entry[0]))
            {
                GTextUtils::ReplaceAllInPlace(text, entry[0], entry[1]);
                break;
            }
    }

    GTextUtils::ReplaceAllInPlace(text, L"ampm", L"AP");
    GTextUtils::ReplaceAllInPlace(text, L"min", L"mm");
    // A decimals suffix stays in the picture: "sec_f3" becomes "ss_f3".
    GTextUtils::ReplaceAllInPlace(text, L"sec", L"ss");
    return text;
}

std::wstring QZTDateFormat::GetCurrentDateString() const
{
    return QZTDate().OSGetString(*this);
}
