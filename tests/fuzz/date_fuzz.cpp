// Dates and times of day in cells and documents: any text against any
// format reads without a crash to a whole number of seconds or to nothing,
// and a date written in one of the program's dated formats reads back to
// the same second (within fifty years of the base, where two-digit years
// name one century, and away from the hour the clocks go back), in zones
// with daylight time in either half of the year, odd offsets and none.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "TestBrains.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace
{
std::vector<std::wstring> sFormats;
const char* const kZones[] = {"America/New_York",
                              "Europe/Berlin",
                              "Australia/Lord_Howe",
                              "Pacific/Chatham",
                              "America/Santiago",
                              "Asia/Beirut",
                              "UTC"};
int sZone = -1;

void UseZone(int zone)
{
    if (zone == sZone)
        return;
    sZone = zone;
    ::setenv("TZ", kZones[zone], 1);
    ::tzset();
}

bool SameWallClock(std::int64_t a, std::int64_t b)
{
    const std::tm x = GTimeUtils::GetLocalTime(a);
    const std::tm y = GTimeUtils::GetLocalTime(b);
    return x.tm_year == y.tm_year && x.tm_mon == y.tm_mon && x.tm_mday == y.tm_mday &&
           x.tm_hour == y.tm_hour && x.tm_min == y.tm_min && x.tm_sec == y.tm_sec;
}

bool IsWholeNumber(const std::wstring& text)
{
    std::size_t i = !text.empty() && text[0] == L'-' ? 1 : 0;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < L'0' || text[i] > L'9')
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    new GApplicationBrain(TopLevelObjects(TopLevelObjects::kNone));
    const unsigned first = GTextUtils::GetStringIndexByKey(L"ZUZI_TIME_OF_DAY_FORMAT_DATE_AND_TIME");
    const unsigned last = GTextUtils::GetStringIndexByKey(L"ZUZI_TIME_OF_DAY_FORMAT_DATE_AND_TIME_LAST");
    for (unsigned i = first; i < last; ++i)
        sFormats.push_back(GTextUtils::GetStringByIndex(i));
    if (sFormats.size() < 5)
        Fuzz::Fail("the dated formats of the string table", "found " + std::to_string(sFormats.size()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    UseZone(provider.ConsumeIntegralInRange<int>(0, std::size(kZones) - 1));
    const std::size_t formatIndex = provider.ConsumeIntegralInRange<std::size_t>(0, sFormats.size());
    // Times from 1970 to 2069; a base of 0 (none) or in that range, or any at all.
    const std::int64_t last = 3155759999; // 2069-12-31 23:59:59 UTC
    const std::int64_t t = provider.ConsumeIntegralInRange<std::int64_t>(0, last);
    const std::uint8_t baseKind = provider.ConsumeIntegral<std::uint8_t>();
    const std::int64_t base = baseKind % 4 == 0   ? 0
                              : baseKind % 4 == 3 ? provider.ConsumeIntegral<std::int64_t>()
                                                  : provider.ConsumeIntegralInRange<std::int64_t>(1, last);
    const std::wstring format = formatIndex < sFormats.size()
                                    ? sFormats[formatIndex]
                                    : GTextUtils::ConvertNarrowToWide(provider.ConsumeRandomLengthString(40));
    const std::wstring text = GTextUtils::ConvertNarrowToWide(provider.ConsumeRemainingBytesAsString());
    const std::string where = std::string("zone ") + kZones[sZone] + ", format \"" + Fuzz::Show(format) +
                              "\", base " + std::to_string(base);

    // Any text against the format.
    const std::wstring parsed = GTimeUtils::ParseTimeOfDayText(text, format, base);
    FUZZ_CHECK(parsed.empty() || IsWholeNumber(parsed),
               where + ", text \"" + Fuzz::Show(text) + "\" read as \"" + Fuzz::Show(parsed) + "\"");
    GTimeUtils::ConvertToTimeOfDayFormat(static_cast<std::int64_t>(std::uint64_t(size) - std::uint64_t(base)),
                                         format, base, size % 2 == 0);

    // A time written in a dated format reads back to the same second.
    if (formatIndex == sFormats.size() || base < 0 || base > last)
        return 0;
    const std::int64_t reference = base > 0 ? base : GTimeUtils::GetSecondsSince1970();
    const int year = GTimeUtils::GetLocalTime(t).tm_year + 1900;
    const int referenceYear = GTimeUtils::GetLocalTime(reference).tm_year + 1900;
    if (std::abs(year - referenceYear) > 49)
        return 0;
    for (std::int64_t other : {t - 3600, t - 1800, t + 1800, t + 3600})
        if (SameWallClock(other, t))
            return 0; // a wall-clock time that occurs twice names only one of the two
    const std::wstring written = GTimeUtils::ConvertToTimeOfDayFormat(t - base, format, base, true);
    const std::wstring back = GTimeUtils::ParseTimeOfDayText(written, format, base);
    FUZZ_CHECK(back == std::to_wstring(t - base), where + ", time " + std::to_string(t) + " written \"" +
                                                      Fuzz::Show(written) + "\" reads back \"" +
                                                      Fuzz::Show(back) + "\"");
    return 0;
}
