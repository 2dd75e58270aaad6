#include "GTextUtils.h"

#include "GApplicationBrain.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GPreferences.h"
#include "GUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

// --- Number and text conversion ---
//
// Doubles are converted with std::to_chars and std::from_chars, which behave
// as printf and strtod in the classic locale whatever locale Qt gave the C
// library; the user's decimal point is put in afterwards. So text meant for
// files never picks up a comma by accident, and the conversions are fast
// enough for columns of millions of values.

namespace
{

// Larger precisions only add zeros; a damaged document must not be able to
// ask for gigabytes of text.
constexpr int kMaxPrecision = 1100;

enum class EConversion
{
    kGeneral,   // %G
    kFixed,     // %f
    kScientific // %E
};

// The decimal point of numbers shown to the user: the preferences' separator,
// a period while there is no application brain.
wchar_t UserDecimalPoint()
{
    GApplicationBrain* brain = GetAppBrain();
    GPreferences* prefs = brain ? brain->GetPreferences() : nullptr;
    return prefs ? prefs->GetDecimalSeparator() : L'.';
}

// Rounded to its digits, a value near the end of the double range can land
// beyond it (-1.519e308 to one digit is -2e+308, which reads back as an
// infinity): its digits are then cut instead of rounded, keeping the text at
// the range's end. The text is a to_chars text with a lower-case exponent
// and the given number of significant digits; the general form drops
// trailing zeros.
void KeepInRange(std::string& text, double value, size_t digits, bool general)
{
    double back = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), back).ec != std::errc::result_out_of_range)
        return;
    char exact[64];
    const std::to_chars_result written =
        std::to_chars(exact, exact + sizeof exact, value, std::chars_format::scientific, 25);
    std::string cut(exact, std::find(exact, written.ptr, 'e'));
    // The sign and digits..., then the first digits of the mantissa only.
    size_t kept = 0;
    size_t end = 0;
    for (; end < cut.size() && kept < digits; ++end)
        if (cut[end] >= '0' && cut[end] <= '9')
            ++kept;
    cut.resize(end);
    if (general && cut.find('.') != std::string::npos)
    {
        while (cut.back() == '0')
            cut.pop_back();
        if (cut.back() == '.')
            cut.pop_back();
    }
    text = cut + std::string(std::find(exact, written.ptr, 'e'), written.ptr);
}

// A finite value in one printf-style conversion, classic locale, upper-case
// exponent of at least three digits (1.5E+003).
std::string Convert(double value, EConversion conversion, int precision)
{
    if (conversion != EConversion::kFixed && precision <= 0)
        precision = 6;
    precision = std::clamp(precision, 0, kMaxPrecision);
    const std::chars_format format = conversion == EConversion::kGeneral ? std::chars_format::general
                                     : conversion == EConversion::kFixed ? std::chars_format::fixed
                                                                         : std::chars_format::scientific;
    char buffer[kMaxPrecision + 400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    std::string text(buffer, result.ptr);
    if (conversion != EConversion::kFixed && std::fabs(value) > 1e307)
        KeepInRange(text, value,
                    static_cast<size_t>(std::max(precision, 1)) +
                        (conversion == EConversion::kGeneral ? 0 : 1),
                    conversion == EConversion::kGeneral);
    const size_t e = text.find('e');
    if (e != std::string::npos)
    {
        text[e] = 'E';
        const size_t digits = e + 2; // past the exponent's sign
        if (text.size() - digits < 3)
            text.insert(digits, 3 - (text.size() - digits), '0');
    }
    return text;
}

std::wstring Widen(const std::string& text, wchar_t decimalPoint)
{
    std::wstring wide(text.size(), L'\0');
    for (size_t i = 0; i < text.size(); ++i)
        wide[i] = text[i] == '.' ? decimalPoint : static_cast<wchar_t>(text[i]);
    return wide;
}

std::wstring FormatFixed(double value, int precision, wchar_t decimalPoint)
{
    std::string text = Convert(value, EConversion::kFixed, precision);
    // A value that rounds to zero shows no sign: "0.00", never "-0.00".
    if (value > -1 && value <= 0 && text.find_first_of("123456789") == std::string::npos && !text.empty() &&
        text[0] == '-')
        text.erase(0, 1);
    if (text.size() >= 10)
    {
        std::string shorter = precision == 0 ? Convert(value, EConversion::kGeneral, 6)
                                             : Convert(value, EConversion::kScientific, precision);
        if (shorter.size() < text.size())
            text = std::move(shorter);
    }
    return Widen(text, decimalPoint);
}

template <typename Char> bool IsClassicSpace(Char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <typename Char> bool IsDigit(Char c)
{
    return c >= '0' && c <= '9';
}

// The characters of a number as from_chars reads them: on the stack for any
// number of ordinary length, so that reading millions of them allocates nothing.
class SNumberText
{
public:
    void push_back(char c)
    {
        if (mSize < sizeof mSmall)
            mSmall[mSize] = c;
        else
        {
            if (mLarge.empty())
                mLarge.assign(mSmall, mSize);
            mLarge.push_back(c);
        }
        ++mSize;
    }
    const char* data() const { return mSize <= sizeof mSmall ? mSmall : mLarge.data(); }
    std::size_t size() const { return mSize; }

private:
    char mSmall[64];
    std::string mLarge;
    std::size_t mSize = 0;
};

// Reads the number at the start of [p, end): blanks, an optional sign, digits
// with an optional ".", an optional exponent. "inf", "nan", hexadecimal and
// grouped forms are not numbers. On success *stop is the first character after
// the number and *value its value: ±0 for magnitudes below the double range,
// NaN (and false) for magnitudes above it.
template <typename Char>
bool ReadLeadingNumber(const Char* p, const Char* end, double* value, const Char** stop)
{
    *value = std::numeric_limits<double>::quiet_NaN();
    while (p != end && IsClassicSpace(*p))
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
    {
        negative = *p == '-';
        ++p;
    }
    if constexpr (std::is_same_v<Char, char>)
    {
        // Narrow text after the sign is the very form from_chars reads (it
        // begins with a digit, so no sign, "inf" or "nan" follows): it is
        // read where it stands. Out of range, the magnitude is needed below.
        if (p != end && (IsDigit(*p) || (*p == '.' && p + 1 != end && IsDigit(p[1]))))
        {
            double v = 0;
            const std::from_chars_result result = std::from_chars(p, end, v, std::chars_format::general);
            if (result.ec == std::errc())
            {
                *stop = result.ptr;
                *value = negative ? -v : v;
                return true;
            }
        }
    }
    SNumberText number;
    // Decimal exponent of the first significant digit, for out-of-range values.
    long magnitude = 0;
    bool significant = false;
    size_t digits = 0;
    for (; p != end && IsDigit(*p); ++p, ++digits)
    {
        number.push_back(static_cast<char>(*p));
        if (significant)
            ++magnitude;
        else if (*p != '0')
            significant = true;
    }
    if (p != end && *p == '.')
    {
        number.push_back('.');
        ++p;
        for (; p != end && IsDigit(*p); ++p, ++digits)
        {
            number.push_back(static_cast<char>(*p));
            if (!significant)
            {
                --magnitude;
                significant = *p != '0';
            }
        }
    }
    if (digits == 0)
        return false;
    if (p != end && (*p == 'e' || *p == 'E'))
    {
        const Char* q = p + 1;
        bool negativeExponent = false;
        if (q != end && (*q == '+' || *q == '-'))
        {
            negativeExponent = *q == '-';
            ++q;
        }
        if (q != end && IsDigit(*q))
        {
            number.push_back('e');
            if (negativeExponent)
                number.push_back('-');
            long exponent = 0;
            for (; q != end && IsDigit(*q); ++q)
            {
                number.push_back(static_cast<char>(*q));
                exponent = std::min(exponent * 10 + (*q - '0'), 100000000L);
            }
            magnitude += negativeExponent ? -exponent : exponent;
            p = q;
        }
    }
    *stop = p;
    double v = 0;
    const std::from_chars_result result =
        std::from_chars(number.data(), number.data() + number.size(), v, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
    {
        if (magnitude >= 0)
            return false; // beyond the largest double
        v = 0;
    }
    *value = negative ? -v : v;
    return true;
}

template <typename Char> bool OnlySpaces(const Char* p, const Char* end)
{
    return std::all_of(p, end, [](Char c) { return IsClassicSpace(c); });
}

// The 32-bit integer at the start of the text (blanks and a sign before it);
// false, with 0, when there is none or it is out of range.
template <typename Char> bool ReadLeadingInteger(const Char* p, const Char* end, int* value)
{
    int result = 0;
    while (p != end && IsClassicSpace(*p))
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
    {
        negative = *p == '-';
        ++p;
    }
    bool ok = p != end && IsDigit(*p);
    std::int64_t magnitude = 0;
    for (; ok && p != end && IsDigit(*p); ++p)
    {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > std::int64_t(std::numeric_limits<int>::max()) + 1)
            ok = false;
    }
    if (ok)
    {
        const std::int64_t signedValue = negative ? -magnitude : magnitude;
        ok = signedValue <= std::numeric_limits<int>::max();
        if (ok)
            result = static_cast<int>(signedValue);
    }
    if (value)
        *value = result;
    return ok;
}

template <typename T> std::string IntegerText(T value)
{
    char buffer[16];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

std::wstring GTextUtils::ConvertNumberToString(double value, int precision, int formatType, bool period)
{
    std::wstring text;
    if (!std::isfinite(value))
        text = GetStringByKey(L"ZUZI_NOT_A_NUMBER");
    else
    {
        const wchar_t decimalPoint = UserDecimalPoint();
        if (precision < 0)
            formatType = 0;
        if (formatType == 3)
            formatType = precision <= 7 ? 1 : 0;
        switch (formatType)
        {
        case 0:
            text = Widen(Convert(value, EConversion::kGeneral, 12), decimalPoint);
            break;
        case 1:
            text = FormatFixed(value, precision, decimalPoint);
            break;
        case 2:
            text = ConvertNumberToSignificantFigures(value, precision);
            break;
        case 4:
            text = Widen(Convert(value, EConversion::kScientific, std::max(precision, 1)), decimalPoint);
            break;
        default:
            break;
        }
    }
    if (period)
    {
        const wchar_t separator = UserDecimalPoint();
        if (separator != L'.')
            text = ReplaceAll(text, std::wstring(1, separator), L".");
    }
    return text;
}

std::wstring GTextUtils::ConvertNumberToPrecisionString(double value, int precision, bool decimalPlaces)
{
    return ConvertNumberToString(value, precision, decimalPlaces ? 1 : 2, false);
}

std::wstring GTextUtils::ConvertNumberToRoundedString(double value, int n)
{
    unsigned exponent = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    double p = 1;
    for (double base = 10; exponent != 0; exponent >>= 1, base *= base)
        if (exponent & 1)
            p *= base;
    if (n < 0)
        p = 1 / p;
    return ConvertNumberToString(std::floor(value * p + 0.5) / p, 3, 0, false);
}

std::wstring GTextUtils::ConvertNumberToSignificantFigures(double value, int n)
{
    if (!std::isfinite(value))
        return GetStringByKey(L"ZUZI_NOT_A_NUMBER");
    n = std::min(n, kMaxPrecision);
    std::wstring text = Widen(Convert(value, EConversion::kGeneral, n), UserDecimalPoint());
    const size_t mantissaEnd = std::min(text.find(L'E'), text.size());
    wchar_t separator = L'.';
    GMessenger::SendMessage(Msg::kGetDecimalPoint, &separator);
    const size_t first = text.find_first_of(L"123456789");
    if (first == std::wstring::npos)
        return text;
    int count = 0;
    for (size_t i = first; i < mantissaEnd; ++i)
        if (text[i] != L'-' && text[i] != separator)
            ++count;
    if (count < n)
    {
        std::wstring zeros;
        if (text.find(separator) == std::wstring::npos)
            zeros.push_back(separator);
        zeros.append(static_cast<size_t>(n - count), L'0');
        text.insert(mantissaEnd, zeros);
    }
    return text;
}

std::wstring GTextUtils::ConvertIntToString(int value)
{
    return ConvertNarrowToWide(IntegerText(value));
}

std::wstring GTextUtils::ConvertUnsignedToString(unsigned value)
{
    return ConvertNarrowToWide(IntegerText(value));
}

std::string GTextUtils::ConvertIntToNarrowString(int value)
{
    return IntegerText(value);
}

std::string GTextUtils::ConvertUnsignedToNarrowString(unsigned value)
{
    return IntegerText(value);
}

std::wstring GTextUtils::ConvertNarrowBufferToString(const char* buffer, unsigned maxLength)
{
    if (!buffer)
        return std::wstring();
    return ConvertNarrowToWide(std::string(buffer, ::strnlen(buffer, maxLength)));
}

void GTextUtils::CopyToNarrowBuffer(const std::wstring& text, char* buffer, unsigned length, bool terminate)
{
    if (!buffer || length == 0)
        return;
    std::string narrow = ConvertWideToNarrow(text);
    narrow.resize(::strnlen(narrow.c_str(), narrow.size()));
    // A text cut to fit ends at a whole character, never inside one.
    const size_t room = terminate ? length - 1 : length;
    if (narrow.size() > room)
    {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(narrow[cut]) & 0xC0) == 0x80)
            --cut;
        narrow.resize(cut);
    }
    std::strncpy(buffer, narrow.c_str(), length);
    if (terminate)
        buffer[length - 1] = '\0';
}

bool GTextUtils::TryConvertStringToNumber(const std::wstring& text, double* value)
{
    return TryConvertStringToNumber(text.data(), text.data() + text.size(), value);
}

bool GTextUtils::TryConvertStringToNumber(const wchar_t* begin, const wchar_t* end, double* value)
{
    const wchar_t separator = UserDecimalPoint();
    if (separator == L'.' || std::find(begin, end, separator) == end)
        return ParseNumberText(begin, end, value);
    std::wstring withPeriod(begin, end);
    std::replace(withPeriod.begin(), withPeriod.end(), separator, L'.');
    return ParseNumberText(withPeriod, value);
}

namespace
{
template <typename Char> bool ParseNumber(const Char* begin, const Char* end, double* value)
{
    const Char* stop = end;
    double v = 0;
    bool ok = ReadLeadingNumber(begin, end, &v, &stop);
    if (ok)
    {
        ok = OnlySpaces(stop, end);
        if (ok)
            v = GUtils::LimitMagnitude(v);
    }
    if (value)
        *value = v;
    return ok;
}
} // namespace

bool GTextUtils::ParseNumberText(const std::wstring& text, double* value)
{
    return ParseNumber(text.data(), text.data() + text.size(), value);
}

bool GTextUtils::ParseNumberText(const wchar_t* begin, const wchar_t* end, double* value)
{
    return ParseNumber(begin, end, value);
}

bool GTextUtils::ParseNumberText(const char* begin, const char* end, double* value)
{
    return ParseNumber(begin, end, value);
}

double GTextUtils::ConvertStringToNumber(const std::wstring& text)
{
    double value = std::numeric_limits<double>::quiet_NaN();
    TryConvertStringToNumber(text, &value);
    return value;
}

double GTextUtils::ConvertNarrowStringToNumber(const std::string& text)
{
    const char* stop = nullptr;
    double value = 0;
    ReadLeadingNumber(text.data(), text.data() + text.size(), &value, &stop);
    return value;
}

bool GTextUtils::IsInteger(const std::wstring& text, int* value)
{
    return ReadLeadingInteger(text.data(), text.data() + text.size(), value);
}

bool GTextUtils::IsNarrowInteger(const std::string& text, int* value)
{
    return ReadLeadingInteger(text.data(), text.data() + text.size(), value);
}

int GTextUtils::ConvertStringToInteger(const std::wstring& text)
{
    int value = 0;
    return IsInteger(text, &value) ? value : 0;
}

int GTextUtils::ConvertNarrowStringToInteger(const std::string& text)
{
    int value = 0;
    return IsNarrowInteger(text, &value) ? value : 0;
}

bool GTextUtils::IsAllDigits(const std::wstring& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](wchar_t c) { return IsDigit(c); });
}

std::wstring GTextUtils::SplitTrailingInteger(const std::wstring& text, int* value)
{
    int number = 0;
    std::wstring result = text;
    const size_t blank = text.rfind(L' ');
    if (blank != std::wstring::npos)
    {
        const std::wstring tail = text.substr(blank + 1);
        if (!tail.empty() && IsInteger(tail, nullptr))
        {
            number = ConvertStringToInteger(tail);
            result = text.substr(0, blank);
        }
    }
    if (value)
        *value = number;
    return result;
}

std::wstring GTextUtils::GetTextAtPlaceholder(const std::wstring& text, const std::wstring& templateText,
                                              const std::wstring& placeholder)
{
    const size_t at = templateText.find(placeholder);
    if (at == std::wstring::npos)
        return std::wstring();
    const std::wstring prefix = templateText.substr(0, at);
    const std::wstring suffix = templateText.substr(at + placeholder.size());
    const size_t prefixAt = text.find(prefix);
    const size_t suffixAt = text.rfind(suffix);
    if (prefixAt == std::wstring::npos || suffixAt == std::wstring::npos)
        return std::wstring();
    const size_t start = prefixAt + prefix.size();
    // Prefix and suffix may overlap in a short text: nothing stands between them.
    if (suffixAt < start)
        return std::wstring();
    return text.substr(start, suffixAt - start);
}

int GTextUtils::ConvertHexStringToInteger(const std::wstring& text)
{
    std::uint32_t result = 0;
    for (wchar_t c : text)
    {
        std::uint32_t digit;
        if (c >= L'0' && c <= L'9')
            digit = static_cast<std::uint32_t>(c - L'0');
        else if (c >= L'a' && c <= L'f')
            digit = static_cast<std::uint32_t>(c - L'a' + 10);
        else if (c >= L'A' && c <= L'F')
            digit = static_cast<std::uint32_t>(c - L'A' + 10);
        else
            return 0;
        result = result * 16 + digit;
    }
    return static_cast<int>(result);
}

wchar_t GTextUtils::ConvertNibbleToHexDigit(int value)
{
    if (value < 0 || value > 15)
        return L'0';
    return static_cast<wchar_t>(value < 10 ? L'0' + value : L'a' + value - 10);
}

std::wstring GTextUtils::ConvertIntToHexString(int value, bool twoDigits)
{
    const int d1 = value / 4096;
    int rest = value % 4096;
    const int d2 = rest / 256;
    rest %= 256;
    const int d3 = rest / 16;
    const int d4 = rest % 16;
    std::wstring text;
    if (!twoDigits)
    {
        text.push_back(ConvertNibbleToHexDigit(d1));
        text.push_back(ConvertNibbleToHexDigit(d2));
    }
    text.push_back(ConvertNibbleToHexDigit(d3));
    text.push_back(ConvertNibbleToHexDigit(d4));
    return text;
}
