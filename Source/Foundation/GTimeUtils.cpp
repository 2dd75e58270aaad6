/*
 * Turns calendar times, durations and build stamps into text and back, taking unit names, month
 * names and placeholder texts from the string table by key. The present time comes through two
 * replaceable clock pointers, the one state shared here; while a pointer is null the platform's
 * clock answers, so no setup call is needed. Formatting a time of day fills placeholders in a
 * format, and parsing walks the same placeholders to recover an offset in seconds from the base.
 * Both leave the calendar rules to the platform functions, which report times they cannot
 * represent. Build stamps are split into six numbers, which validation, comparison and display
 * then share.
 */
#include "GTimeUtils.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <sstream>

namespace
{
// The three key tables are indexed by the unit number, 0 milliseconds to 3 hours, so their order
// must stay in step with the switches that convert between units.
const wchar_t* const kUnitAbbreviationKeys[] = {L"ZUZI_MILLISECONDS_ABBREVIATION",
                                                L"ZUZI_SECONDS_ABBREVIATION", L"ZUZI_MINUTES_ABBREVIATION",
                                                L"ZUZI_HOURS_ABBREVIATION"};
const wchar_t* const kUnitPluralKeys[] = {L"ZUZI_MILLISECONDS", L"ZUZI_SECONDS", L"ZUZI_MINUTES",
                                          L"ZUZI_HOURS"};
const wchar_t* const kUnitSingularKeys[] = {L"ZUZI_MILLISECOND", L"ZUZI_SECOND", L"ZUZI_MINUTE",
                                            L"ZUZI_HOUR"};

// The compiler's build stamp names its month in English whatever the locale.
const wchar_t* const kBuildMonths[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                       L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};

std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The texts of a run of keys: from the first key up to, not including, the last.
std::vector<std::wstring> KeyRun(const wchar_t* firstKey, const wchar_t* lastKey)
{
    std::vector<std::wstring> run;
    // The run relies on the string table's order: the texts between the two keys must have
    // consecutive indexes. If the last index is not above the first, the run is empty.
    unsigned first = GTextUtils::GetStringIndexByKey(firstKey);
    unsigned last = GTextUtils::GetStringIndexByKey(lastKey);
    for (unsigned index = first; index < last; ++index)
        run.push_back(GTextUtils::GetStringByIndex(index));
    return run;
}

// Pads with a fixed digit, whereas ZeroPadded takes its zero from the string table. Larger values
// are not cut: 7 gives 07 and 123 stays 123.
std::wstring TwoDigits(unsigned long long value)
{
    std::wstring text = std::to_wstring(value);
    return value < 10 ? L"0" + text : text;
}

void ReplaceIn(std::wstring& text, const wchar_t* placeholderKey, const std::wstring& replacement)
{
    GTextUtils::ReplaceAllInPlace(text, Text(placeholderKey), replacement);
}

// Atomic, so a clock can be set on one thread while another reads the time.
std::atomic<GTimeUtils::MillisecondClock> sMillisecondClock{nullptr};
std::atomic<GTimeUtils::SecondsClock> sSecondsClock{nullptr};
} // namespace

// --- Clocks ---

uint32_t GTimeUtils::GetMilliseconds()
{
    // The pointer is loaded once, so the one tested is the one called even if another thread
    // clears the clock in between.
    if (MillisecondClock clock = sMillisecondClock.load())
        return clock();
    return OSGetMilliseconds();
}

void GTimeUtils::SetMillisecondClock(MillisecondClock clock)
{
    sMillisecondClock.store(clock);
}

int64_t GTimeUtils::GetSecondsSince1970()
{
    if (SecondsClock clock = sSecondsClock.load())
        return clock();
    return OSGetSecondsSince1970();
}

void GTimeUtils::SetSecondsClock(SecondsClock clock)
{
    sSecondsClock.store(clock);
}

std::tm GTimeUtils::GetLocalTime(int64_t time)
{
    std::tm fields{};
    if (!OSGetLocalTime(time, &fields))
    {
        // Starts again from zeroed fields in case the failed call wrote some of them. tm_year
        // counts from 1900 and tm_mday from 1, so 70 and 1 mean 1 January 1970.
        fields = std::tm{};
        fields.tm_year = 70;
        fields.tm_mday = 1;
    }
    return fields;
}

std::wstring GTimeUtils::GetCurrentTimeString()
{
    // Goes through GetSecondsSince1970, so a clock set with SetSecondsClock also decides this
    // text.
    std::tm now = GetLocalTime(GetSecondsSince1970());
    return TwoDigits(now.tm_hour) + L":" + TwoDigits(now.tm_min) + L":" + TwoDigits(now.tm_sec);
}

// --- Time units ---

double GTimeUtils::ConvertUnitsToSeconds(double value, int unit)
{
    if (!std::isfinite(value))
        return value;
    switch (unit)
    {
    case 0:
        return value / 1000.0;
    case 2:
        return value * 60.0;
    case 3:
        return value * 3600.0;
    // Seconds need no change, and a unit number outside 0 to 3 is treated as seconds too. Example:
    // 1500 with unit 0 gives 1.5, and 2 with unit 3 gives 7200.
    default:
        return value;
    }
}

double GTimeUtils::ConvertSecondsToUnits(double seconds, int unit)
{
    if (!std::isfinite(seconds))
        return seconds;
    switch (unit)
    {
    case 0:
        return seconds * 1000.0;
    case 2:
        return seconds / 60.0;
    case 3:
        return seconds / 3600.0;
    // Must mirror ConvertUnitsToSeconds, unknown units included, or a value sent through both
    // would not come back.
    default:
        return seconds;
    }
}

std::wstring GTimeUtils::GetTimeUnitString(int unit, bool abbreviated, bool plural)
{
    // Guards the table lookups below against an index outside their four entries.
    if (unit < 0 || unit > 3)
        return std::wstring();
    // The abbreviation has one form, so plural has no effect here.
    if (abbreviated)
        return Text(kUnitAbbreviationKeys[unit]);
    return Text(plural ? kUnitPluralKeys[unit] : kUnitSingularKeys[unit]);
}

std::vector<std::wstring> GTimeUtils::GetTimeUnitStrings(bool abbreviated, bool plural, int firstUnit)
{
    std::vector<std::wstring> names;
    // Scans the four valid units and filters them, so a negative firstUnit gives all four names
    // and one above 3 gives an empty list. For a firstUnit from 0 to 3, entry i names unit
    // firstUnit + i, which matters when a list position is turned back into a unit.
    for (int unit = 0; unit <= 3; ++unit)
        if (unit >= firstUnit)
            names.push_back(GetTimeUnitString(unit, abbreviated, plural));
    return names;
}

int GTimeUtils::GetTimeUnitFromString(const std::wstring& abbreviation)
{
    // Compares with the texts of the current string table, exactly and with regard to case. If two
    // units shared an abbreviation, the smaller unit would win.
    for (int unit = 0; unit <= 3; ++unit)
        if (abbreviation == Text(kUnitAbbreviationKeys[unit]))
            return unit;
    return 1;
}

std::wstring GTimeUtils::ConvertSecondsToUnitsString(double seconds, int unit, bool abbreviated, bool plural)
{
    // An unknown unit shows 0 with an empty name. Without this check ConvertSecondsToUnits would
    // pass the seconds through, and they would appear as a number with no unit.
    double value = unit >= 0 && unit <= 3 ? ConvertSecondsToUnits(seconds, unit) : 0.0;
    return GTextUtils::ConvertNumberToString(value, 3, 0, true) + L" " +
           GetTimeUnitString(unit, abbreviated, plural);
}

SColumnHeader GTimeUtils::GetTimeColumnHeader(int unit)
{
    SColumnHeader header;
    header.name = Text(L"ZUZI_TIME");
    header.shortName = Text(L"ZUZI_SHORT_TIME");
    header.units = GetTimeUnitString(unit, true, false);
    return header;
}

std::wstring GTimeUtils::ConvertSecondsToElapsedTimeString(double seconds, bool withUnits,
                                                           bool withMilliseconds, bool withSeconds,
                                                           bool withMinutes)
{
    // A negative duration shows as its magnitude after a minus sign; what is
    // not a number shows as no time.
    std::wstring sign;
    // Must come before the sign test and the cast below: a NaN compares false with everything, and
    // converting it to an integer is undefined.
    if (!std::isfinite(seconds))
        seconds = 0.0;
    if (seconds < 0.0)
    {
        sign = L"-";
        seconds = -seconds;
    }
    // Whole milliseconds first, so that a value such as 1.001 s (1000.999...
    // thousandths in binary) does not lose its last millisecond; the count is
    // 64 bits wide and clamped far beyond any real duration.
    const double maxMilliseconds = 9.0e15;
    // The clamp precedes the cast because a double too large for the integer type has no defined
    // conversion. The limit lies below 2^53, so whole milliseconds up to it are exact in a double.
    double totalMs = std::trunc(std::min(seconds * 1000.0 + 1e-7, maxMilliseconds));
    unsigned long long ms = static_cast<unsigned long long>(totalMs);
    unsigned long long s = ms / 1000;
    ms %= 1000;

    // Example: 90061.5 s is 90061 whole seconds and 500 ms, which splits into 1 day, 1 hour, 1
    // minute and 1 second, shown as 1:01:01:01.500 with all parts on and units off.
    unsigned long long days = s / 86400;
    unsigned long long hours = (s / 3600) % 24;
    unsigned long long minutes = (s / 60) % 60;
    unsigned long long secs = s % 60;

    std::wstring text;
    if (days > 0)
    {
        text += std::to_wstring(days);
        if (withUnits)
            text += Text(L"ZUZI_DAYS_ABBREVIATION");
        text += L":";
    }
    // Once a larger part is shown, the smaller ones must appear even when zero, or the positions
    // would be misread: exactly one day is 1:00:00:00, not 1:00. The minutes below follow the same
    // rule.
    if (days > 0 || hours > 0)
    {
        text += TwoDigits(hours);
        if (withUnits)
            text += Text(L"ZUZI_HOURS_ABBREVIATION");
        text += L":";
    }
    // Seconds and milliseconds are nested in here, so with withMinutes off their flags have no
    // effect and the text ends at the hours.
    if (withMinutes)
    {
        if (minutes > 0 || hours > 0 || days > 0)
        {
            text += TwoDigits(minutes);
            if (withUnits)
                text += Text(L"ZUZI_MINUTES_ABBREVIATION_SHORT");
            text += L":";
        }
        if (withSeconds)
        {
            text += TwoDigits(secs);
            // Milliseconds are padded to three digits by hand, since they stand after a decimal
            // point: 7 ms must read .007, not .7.
            if (withMilliseconds)
                text += L"." + std::wstring(ms < 10 ? L"00" : ms < 100 ? L"0" : L"") + std::to_wstring(ms);
            if (withUnits)
                text += Text(L"ZUZI_SECONDS_ABBREVIATION");
        }
    }
    // Without the smallest parts the text would end in a separator.
    if (!text.empty() && text.back() == L':')
        text.pop_back();
    // A duration with no part to show, such as 30 minutes without minutes, gives an empty text
    // rather than a lone minus sign.
    return text.empty() ? text : sign + text;
}

// --- Time of day ---

std::wstring GTimeUtils::ZeroPadded(int value)
{
    std::wstring text = std::to_wstring(value);
    return value >= 0 && value < 10 ? Text(L"ZUZI_0") + text : text;
}

std::wstring GTimeUtils::GetShortMonthName(int month)
{
    if (month < 0 || month > 11)
        return std::wstring();
    // Relies on the twelve month names standing one after another in the string table, January
    // first.
    return GTextUtils::GetStringByIndex(GTextUtils::GetStringIndexByKey(L"ZUZI_SHORT_MONTH_NAME") +
                                        static_cast<unsigned>(month));
}

std::wstring GTimeUtils::ConvertToTimeOfDayFormat(int64_t value, const std::wstring& format, int64_t base,
                                                  bool withDate)
{
    // Bases and values come from documents: a time that would lie before 1970
    // (or beyond any calendar) shows as the base, and a base before 1970 as 1970.
    int64_t t = 0;
    // On overflow the sum in t is meaningless, so the overflow test comes first and t is replaced
    // before use.
    if (__builtin_add_overflow(value, base, &t) || t < 0)
        t = base < 0 ? 0 : base;
    std::tm fields{};
    // A second fallback for a sum that is not negative but lies beyond what the platform can break
    // down. GetLocalTime has its own fallback, so fields are filled in either case.
    if (!OSGetLocalTime(t, &fields))
        fields = GetLocalTime(base < 0 ? 0 : base);

    std::wstring text = format;
    if (withDate)
    {
        // The year is shown by its last two digits: tm_year 125 is 2025 and gives 25.
        // ParseTimeOfDayText has to choose the century again. The sum is made in 64 bits so that a
        // tm_year near the int limit cannot overflow.
        ReplaceIn(text, L"ZUZI_TIME_OF_DAY_FORMAT_YEAR_SUB",
                  ZeroPadded(static_cast<int>((int64_t(fields.tm_year) + 1900) % 100)));
        ReplaceIn(text, L"ZUZI_TIME_OF_DAY_FORMAT_MONTH_SUB", ZeroPadded(fields.tm_mon + 1));
        ReplaceIn(text, L"ZUZI_TIME_OF_DAY_FORMAT_MONTH_ABBR_SUB", GetShortMonthName(fields.tm_mon));
        ReplaceIn(text, L"ZUZI_TIME_OF_DAY_FORMAT_DAY_SUB", ZeroPadded(fields.tm_mday));
    }
    else
    {
        // Without a date its placeholders vanish, and the delimiters that stood between them are
        // blanked below. This happens before the time fields go in, so the inserted values are not
        // searched for delimiters.
        ReplaceIn(text, L"ZUZI_TIME_OF_DAY_FORMAT_YEAR_SUB", std::wstring());
        ReplaceIn(text, L"ZUZI_TIME_OF_DAY_FORMAT_MONTH_SUB", std::wstring());
        ReplaceIn(text, L"ZUZI_TIME_OF_DAY_FORMAT_MONTH_ABBR_SUB", std::wstring());
        ReplaceIn(text, L"ZUZI_TIME_OF_DAY_FORMAT_DAY_SUB", std::wstring());
        std::wstring blank = Text(L"ZUZI_BLANK");
        for (const std::wstring& delimiter : KeyRun(L"ZUZI_TIME_OF_DAY_FORMAT_REMOVABLE_DELIMITER",
                                                    L"ZUZI_TIME_OF_DAY_FORMAT_REMOVABLE_DELIMITER_LAST"))
            GTextUtils::ReplaceAllInPlace(text, delimiter, blank);
    }
    ReplaceIn(text, L"ZUZI_TIME_OF_DAY_FORMAT_HOUR_SUB", ZeroPadded(fields.tm_hour));
    ReplaceIn(text, L"ZUZI_TIME_OF_DAY_FORMAT_MINUTE_SUB", ZeroPadded(fields.tm_min));
    ReplaceIn(text, L"ZUZI_TIME_OF_DAY_FORMAT_SECOND_SUB", ZeroPadded(fields.tm_sec));
    return text;
}

// Cuts format and text at the same delimiters and writes each text piece into the field its format
// piece names. Fields start as the base's, so what the text omits keeps the base's value. With a
// colon as delimiter, 12:34 against hour, minute and second and a base of 08:00:10 means 12:34:10,
// giving 16440 on a day without a clock change.
std::wstring GTimeUtils::ParseTimeOfDayText(const std::wstring& text, const std::wstring& format,
                                            int64_t base)
{
    // A base before 1970 (read from a document) is a calendar time like any other.
    std::tm fields = GetLocalTime(base);
    // A two-digit year, when the text has one.
    int shortYear = -1;

    const std::wstring yearSub = Text(L"ZUZI_TIME_OF_DAY_FORMAT_YEAR_SUB");
    const std::wstring monthSub = Text(L"ZUZI_TIME_OF_DAY_FORMAT_MONTH_SUB");
    const std::wstring monthAbbrSub = Text(L"ZUZI_TIME_OF_DAY_FORMAT_MONTH_ABBR_SUB");
    const std::wstring daySub = Text(L"ZUZI_TIME_OF_DAY_FORMAT_DAY_SUB");
    const std::wstring hourSub = Text(L"ZUZI_TIME_OF_DAY_FORMAT_HOUR_SUB");
    const std::wstring minuteSub = Text(L"ZUZI_TIME_OF_DAY_FORMAT_MINUTE_SUB");
    const std::wstring secondSub = Text(L"ZUZI_TIME_OF_DAY_FORMAT_SECOND_SUB");
    const std::vector<std::wstring> delimiters =
        KeyRun(L"ZUZI_TIME_OF_DAY_FORMAT_DELIMITER", L"ZUZI_TIME_OF_DAY_FORMAT_DELIMITER_LAST");

    size_t formatPos = 0;
    size_t textPos = 0;
    // textPos may equal the text's length, when the text ends in a delimiter; substr accepts that
    // position and gives an empty piece.
    while (formatPos < format.size() && textPos <= text.size())
    {
        // The delimiter that comes next in the format ends the piece, whatever
        // its place in the run, so that a format may mix its delimiters freely.
        size_t formatEnd = std::wstring::npos;
        std::wstring delimiter;
        for (const std::wstring& candidate : delimiters)
        {
            // An empty delimiter would be found at the current position and move neither position
            // forward, so the loop would never end.
            if (candidate.empty())
                continue;
            size_t at = format.find(candidate, formatPos);
            // npos is the largest size_t, so a delimiter that is not found never wins. On a tie
            // the one earlier in the run is kept, even if a longer one starts at the same place.
            if (at < formatEnd)
            {
                formatEnd = at;
                delimiter = candidate;
            }
        }
        size_t textEnd = std::wstring::npos;
        if (formatEnd != std::wstring::npos)
            textEnd = text.find(delimiter, textPos);
        // A text that stops early (12:34 against hours, minutes and seconds)
        // gives its rest to this piece and ends here.
        bool last = formatEnd == std::wstring::npos || textEnd == std::wstring::npos;
        std::wstring formatPiece = format.substr(
            formatPos, formatEnd == std::wstring::npos ? std::wstring::npos : formatEnd - formatPos);
        std::wstring textPiece =
            text.substr(textPos, textEnd == std::wstring::npos ? std::wstring::npos : textEnd - textPos);

        // An empty piece leaves its field as the base had it; between two adjacent delimiters
        // nothing is set to zero.
        if (!formatPiece.empty() && !textPiece.empty())
        {
            // Numbers far beyond any field stay far beyond it without overflowing.
            const int number = std::clamp(GTextUtils::ConvertStringToInteger(textPiece), -1000000, 1000000);
            // The format piece must equal a placeholder exactly. Any other piece matches no
            // branch, and its text is passed over.
            if (formatPiece == yearSub)
            {
                if (number >= 0 && number <= 99)
                    shortYear = number; // its century is settled below
                else if (number >= 100)
                    fields.tm_year = number - 1900; // a year written out in full
            }
            else if (formatPiece == monthSub)
                fields.tm_mon = number - 1;
            else if (formatPiece == monthAbbrSub)
            {
                // Uppercase on both sides makes the match ignore case. A name that matches no
                // month leaves the base's month in place.
                std::wstring upper = GTextUtils::ConvertToUppercase(textPiece);
                for (int month = 0; month < 12; ++month)
                    if (upper == GTextUtils::ConvertToUppercase(GetShortMonthName(month)))
                        fields.tm_mon = month;
            }
            else if (formatPiece == daySub)
                fields.tm_mday = number;
            else if (formatPiece == hourSub)
                fields.tm_hour = number;
            else if (formatPiece == minuteSub)
                fields.tm_min = number;
            else if (formatPiece == secondSub)
                fields.tm_sec = number;
        }
        if (last)
            break;
        formatPos = formatEnd + delimiter.size();
        textPos = textEnd + delimiter.size();
    }

    // Of the times the text can stand for, the one nearest the base (or now,
    // for a column without one): a two-digit year is taken in the century
    // that puts it nearest, and a wall-clock time that occurs twice, when the
    // clocks go back, as the nearer occurrence. Daylight saving is otherwise
    // that of the parsed date itself.
    const int64_t reference = base > 0 ? base : GetSecondsSince1970();
    std::vector<int> years{fields.tm_year};
    if (shortYear >= 0)
    {
        // With a reference in 2025 the century is 2000, so 98 stands for 1898, 1998 or 2098, and
        // the distance test below picks 1998. The double remainder rounds down for negative years
        // too: -5 gives -100, not 0.
        const int referenceYear = GetLocalTime(reference).tm_year + 1900;
        const int century = referenceYear - ((referenceYear % 100) + 100) % 100;
        years = {century - 100 + shortYear - 1900, century + shortYear - 1900,
                 century + 100 + shortYear - 1900};
    }
    bool found = false;
    int64_t parsed = 0;
    uint64_t nearest = 0;
    for (int year : years)
        for (bool earlier : {true, false})
        {
            fields.tm_year = year;
            int64_t candidate = 0;
            // fields is passed as const, so each attempt starts from the parsed month, day and
            // time rather than from values adjusted for another year. A year that cannot be
            // represented is skipped, and the others may still succeed.
            if (!OSMakeLocalTime(fields, earlier, &candidate))
                continue;
            // Unsigned subtraction of the smaller from the larger holds any distance between two
            // 64-bit times, where a signed one could overflow.
            const uint64_t distance = candidate >= reference ? uint64_t(candidate) - uint64_t(reference)
                                                             : uint64_t(reference) - uint64_t(candidate);
            // The strict comparison keeps the first of two equally near candidates: the earlier
            // year, or the earlier occurrence when the clocks go back.
            if (!found || distance < nearest)
            {
                found = true;
                parsed = candidate;
                nearest = distance;
            }
        }
    if (!found)
        return std::wstring();
    int64_t difference = 0;
    // The offset is taken from the base itself, not from the reference: for a base of 0 or below,
    // the present time helps to choose the candidate but does not enter the result.
    if (__builtin_sub_overflow(parsed, base, &difference))
        return std::wstring();
    return std::to_wstring(difference);
}

// --- Build stamp ---

bool GTimeUtils::ConvertBuildDateTime(const std::wstring& text, int* year, int* month, int* day, int* hour,
                                      int* minute, int* second)
{
    if (!GUtils::Assert(year && month && day && hour && minute && second, "GTimeUtils",
                        "GTimeUtils::ConvertBuildDateTime", __LINE__))
        return false;
    *year = *month = *day = *hour = *minute = *second = 0;

    // This form has fixed positions after the marker: svn20240315 gives 2024, 3 and 15. The time
    // stays at 0, which is midnight.
    size_t svn = text.find(L"svn");
    if (svn != std::wstring::npos)
    {
        auto digits = [&](size_t offset, size_t count)
        {
            size_t from = svn + offset;
            // substr throws when it starts beyond the end, so a text cut short gives 0 instead.
            // For svn2024 the day becomes 0 and the range check rejects the stamp.
            return from <= text.size() ? GTextUtils::ConvertStringToInteger(text.substr(from, count)) : 0;
        };
        *year = digits(3, 4);
        *month = digits(7, 2);
        *day = digits(9, 2);
    }
    else
    {
        std::wstring words = text;
        // Turning colons into blanks makes hour, minute and second separate words for the stream.
        for (wchar_t& c : words)
            if (c == L':')
                c = L' ';
        std::wistringstream in(words);
        in.imbue(std::locale::classic());
        std::wstring monthWord;
        in >> monthWord;
        for (int m = 0; m < 12; ++m)
            if (monthWord == kBuildMonths[m])
                *month = m + 1;
        // The order is that of the stamp, day before year. Words are read with blanks skipped, so
        // the extra blank before a one-digit day does no harm. When words run out, the remaining
        // fields keep 0: Mar 15 2024 alone is valid and means midnight.
        for (int* field : {day, year, hour, minute, second})
        {
            std::wstring word;
            if (!(in >> word))
                break;
            *field = GTextUtils::ConvertStringToInteger(word);
        }
    }

    // A year, month or day left at 0 fails here, while a missing time passes. On failure the
    // outputs still hold what was read, so callers must go by the return value.
    bool valid = *year > 2000 && *month >= 1 && *month <= 12 && *day >= 1 && *day <= 31 && *hour >= 0 &&
                 *hour <= 24 && *minute >= 0 && *minute <= 59 && *second >= 0 && *second <= 59;
    if (!valid)
        GUtils::Trace(text + L" was NOT valid!", "GTimeUtils", "GTimeUtils::ConvertBuildDateTime", __LINE__);
    return valid;
}

int GTimeUtils::CompareBuildDateTimes(const std::wstring& a, const std::wstring& b)
{
    int fa[6];
    int fb[6];
    // The arrays start uninitialised, and the calls fill them in the order year, month, day, hour,
    // minute, second. An unreadable text also gives -1, so -1 alone does not prove that a is
    // older.
    if (!ConvertBuildDateTime(a, &fa[0], &fa[1], &fa[2], &fa[3], &fa[4], &fa[5]) ||
        !ConvertBuildDateTime(b, &fb[0], &fb[1], &fb[2], &fb[3], &fb[4], &fb[5]))
        return -1;
    for (int i = 0; i < 3; ++i)
        if (fa[i] != fb[i])
            return fa[i] < fb[i] ? -1 : 1;
    // One number per time of day settles the order in a single comparison. A stamp in the svn form
    // counts as midnight, so svn20240315 comes before Mar 15 2024 10:00:00.
    int secondsA = fa[3] * 3600 + fa[4] * 60 + fa[5];
    int secondsB = fb[3] * 3600 + fb[4] * 60 + fb[5];
    return secondsA < secondsB ? -1 : secondsA > secondsB ? 1 : 0;
}

std::wstring GTimeUtils::FormatBuildDate(const std::wstring& text)
{
    // A stamp in the other form is handed back as it stands, without a validity check; only an svn
    // stamp can give an empty text here.
    if (text.find(L"svn") == std::wstring::npos)
        return text;
    int year, month, day, hour, minute, second;
    if (!ConvertBuildDateTime(text, &year, &month, &day, &hour, &minute, &second))
        return std::wstring();
    std::wstring date = Text(L"ZUZI_QDUD_DATE");
    ReplaceIn(date, L"ZUZI_QDUD_DATE_YEAR_SUB", std::to_wstring(year));
    // The stamp counts months from 1, GetShortMonthName from 0.
    ReplaceIn(date, L"ZUZI_QDUD_DATE_MONTH_SUB", GetShortMonthName(month - 1));
    ReplaceIn(date, L"ZUZI_QDUD_DATE_DAY_SUB", std::to_wstring(day));
    return date;
}

std::wstring GTimeUtils::GetBuildDateTimeString()
{
    // The compiler puts in the date and time at which this source file was compiled, so the stamp
    // moves only when the file is compiled again. The blank between the two gives the form
    // ConvertBuildDateTime reads word by word.
    return GTextUtils::ConvertNarrowToWide(std::string(__DATE__) + " " + __TIME__);
}
