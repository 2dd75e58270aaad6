// Number parsing (cells, settings, device texts, support files): every
// reader of a decimal number agrees with strtod in the classic locale on
// the value and on where the number ends; integers agree with strtol; a
// user with a decimal comma reads the same numbers written with a comma;
// and a double written as a file writes it reads back bit for bit.
#include "FuzzSupport.h"
#include "GApplicationBrain.h"
#include "GFileNumberFacet.h"
#include "GPreferences.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "TestBrains.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace
{
locale_t sClassic;
GApplicationBrain* sBrain;

class CommaPunct : public std::numpunct<wchar_t>
{
protected:
    wchar_t do_decimal_point() const override { return L','; }
    wchar_t do_thousands_sep() const override { return L'.'; }
    std::string do_grouping() const override { return "\3"; }
};

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

std::string Bits(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// What strtod makes of the text: its value, how many characters it took, and
// whether that was a decimal number (not hexadecimal, an infinity or NaN,
// which the readers of this program do not take as numbers).
struct Reference
{
    double value = 0;
    std::size_t taken = 0;
    bool decimal = false;
    bool overflow = false;
};

Reference Strtod(const std::string& text)
{
    Reference r;
    char* end = nullptr;
    errno = 0;
    r.value = ::strtod_l(text.c_str(), &end, sClassic);
    r.taken = static_cast<std::size_t>(end - text.c_str());
    r.overflow = errno == ERANGE && std::isinf(r.value);
    r.decimal = r.taken > 0 && text.substr(0, r.taken).find_first_of("xXiInN") == std::string::npos;
    return r;
}

bool OnlyBlanks(const std::string& text)
{
    return text.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    sClassic = ::newlocale(LC_ALL_MASK, "C", nullptr);
    sBrain = new GApplicationBrain(TopLevelObjects(TopLevelObjects::kNone));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The text up to the first zero byte (the C readers stop there too).
    const std::string text(reinterpret_cast<const char*>(data),
                           ::strnlen(reinterpret_cast<const char*>(data), size));
    const std::wstring wide(text.begin(), text.end()); // bytes as characters: no decoding in the way
    const Reference ref = Strtod(text);
    const std::string where = "text \"" + Fuzz::Show(text) + "\" strtod " + Bits(ref.value) + " taking " +
                              std::to_string(ref.taken);

    // The leading number of a cell or a setting.
    const double leading = GTextUtils::ConvertNarrowStringToNumber(text);
    if (ref.decimal && !ref.overflow)
        FUZZ_CHECK(SameBits(leading, ref.value), where + ", read " + Bits(leading));
    else if (ref.decimal)
        FUZZ_CHECK(std::isnan(leading), where + ", beyond the range read " + Bits(leading));
    else if (ref.taken == 0)
        FUZZ_CHECK(std::isnan(leading), where + ", no number read " + Bits(leading));

    // The device texts' reader follows strtod in all but hexadecimal.
    char* end = nullptr;
    const double device = GTextUtils::ParseNarrowNumber(text.c_str(), &end);
    const std::size_t deviceTaken = static_cast<std::size_t>(end - text.c_str());
    if (text.substr(0, ref.taken).find_first_of("xX") == std::string::npos)
        FUZZ_CHECK(SameBits(device, ref.value) && deviceTaken == ref.taken,
                   where + ", device reader " + Bits(device) + " taking " + std::to_string(deviceTaken));

    // A whole text as one number, with "." and with the user's decimal comma.
    double whole = 0;
    const bool isNumber = GTextUtils::ParseNumberText(wide, &whole);
    const bool expected = ref.decimal && !ref.overflow && OnlyBlanks(text.substr(ref.taken));
    FUZZ_CHECK(isNumber == expected, where + (isNumber ? ", read as a number" : ", not read as a number"));
    if (isNumber)
        FUZZ_CHECK(SameBits(whole, GUtils::LimitMagnitude(ref.value)), where + ", whole text " + Bits(whole));
    if (wide.find(L',') == std::wstring::npos)
    {
        std::wstring comma = wide;
        for (wchar_t& c : comma)
            if (c == L'.')
                c = L',';
        GPreferences& prefs = *sBrain->GetPreferences();
        prefs.mNumberLocale = std::locale(std::locale::classic(), new CommaPunct);
        prefs.UpdateDecimalPoint();
        double commaValue = 0;
        const bool commaNumber = GTextUtils::TryConvertStringToNumber(comma, &commaValue);
        prefs.mNumberLocale = std::locale::classic();
        prefs.UpdateDecimalPoint();
        FUZZ_CHECK(commaNumber == isNumber && (!isNumber || SameBits(commaValue, whole)),
                   where + ", comma user read " + Bits(commaValue));
    }

    // Integers as strtol reads them, within 32 bits.
    int integer = 0;
    const bool isInteger = GTextUtils::IsNarrowInteger(text, &integer);
    char* intEnd = nullptr;
    errno = 0;
    const long refInteger = ::strtol(text.c_str(), &intEnd, 10);
    const bool refIsInteger =
        intEnd != text.c_str() && errno != ERANGE && refInteger >= INT_MIN && refInteger <= INT_MAX;
    FUZZ_CHECK(isInteger == refIsInteger && (!isInteger || integer == refInteger),
               "text \"" + Fuzz::Show(text) + "\" integer " + std::to_string(integer) + " strtol " +
                   std::to_string(refInteger));

    // The input's first eight bytes as a double, written as a file writes it
    // at every precision, read back bit for bit.
    if (size >= 9)
    {
        double value = 0;
        std::memcpy(&value, data + 1, sizeof value);
        if (std::isfinite(value))
        {
            const int precision = 1 + data[0] % 40;
            char buffer[GFileNumberFacet::kFormatBufferSize];
            char* written = GFileNumberFacet::FormatDouble(value, precision, data[0] & 0x80, buffer);
            const std::string file(buffer, written);
            FUZZ_CHECK(SameBits(GTextUtils::ConvertNarrowStringToNumber(file), value),
                       Bits(value) + " written at precision " + std::to_string(precision) + " as \"" + file +
                           "\"");
        }
    }
    return 0;
}
