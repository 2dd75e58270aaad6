// Numbers that come from outside (a device's reply, a file, the settings)
// turned into integers and texts of a fixed size. A double cast to an integer
// it does not fit is undefined behaviour, and a printf-style format into a
// buffer that is too small gives no text at all (or a cut one): every such
// turn goes through here, where a number that does not fit is an answer the
// caller handles, never a wrong integer or a string read past its buffer.
#pragma once

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

class GCheckedNumbers
{
public:
    // True, with *integer set, when the number is finite and, truncated toward
    // zero, lies within T's range; otherwise false and *integer is left as it was.
    template <typename T> static bool ToInteger(double number, T* integer)
    {
        static_assert(std::is_integral_v<T>, "an integer type");
        if (!std::isfinite(number))
            return false;
        const double whole = std::trunc(number);
        // 2^digits is exact in a double for every integer type, unlike T's
        // largest value (2^63 - 1 rounds up to 2^63).
        const double beyond = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double lowest = std::is_signed_v<T> ? -beyond : 0.0;
        if (whole < lowest || whole >= beyond)
            return false;
        if (integer)
            *integer = static_cast<T>(whole);
        return true;
    }

    // The number as ToInteger gives it, or `otherwise` when it does not fit.
    template <typename T> static T ToIntegerOr(double number, T otherwise)
    {
        T integer = otherwise;
        ToInteger(number, &integer);
        return integer;
    }

    // A 32-bit field's number as its bits: every value of a signed or an
    // unsigned 32-bit integer (the two ways a writer may have put the same
    // field) gives the field's 32 bits; anything else is false.
    static bool ToBits32(double number, std::uint32_t* bits)
    {
        std::int32_t negative = 0;
        if (ToInteger(number, bits))
            return true;
        if (!ToInteger(number, &negative))
            return false;
        if (bits)
            *bits = static_cast<std::uint32_t>(negative);
        return true;
    }

    // The number rounded half away from zero, or `otherwise` when the rounded
    // number does not fit.
    template <typename T> static T RoundToIntegerOr(double number, T otherwise)
    {
        return ToIntegerOr<T>(std::round(number), otherwise);
    }

    // The number truncated and held to T's range (NaN gives `whenNaN`): for
    // values where the nearest that fits is the sound answer.
    template <typename T> static T ClampToInteger(double number, T whenNaN)
    {
        if (std::isnan(number))
            return whenNaN;
        T integer = whenNaN;
        if (ToInteger(number, &integer))
            return integer;
        return number < 0 ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max();
    }

    // A setting of the string tables (GTextUtils::GetNumberByKey) truncated to
    // an integer, or the default when it is not a number of the type's range
    // (a setting of 1e20, or of -1 for a count).
    static int GetIntegerByKey(const std::wstring& key, int defaultValue);
    static unsigned GetUnsignedByKey(const std::wstring& key, unsigned defaultValue);

    // The number with `decimals` digits after the point (0 to 17), in the
    // classic form ("-1.5", "1e81" written out in full); "nan", "inf" or "-inf"
    // for a number that is not finite. Needs no buffer of a guessed size.
    static std::wstring FormatFixed(double number, int decimals);

    // The number's digits in base 10 or 16 (lower case unless `upper`), with
    // zeros in front up to `width` (at most 64): for names, addresses and
    // serial numbers, a text that cannot fail.
    static std::string Digits(unsigned long long number, int base = 10, int width = 0, bool upper = false);

    // printf-style formatting into a text of whatever length it takes. False
    // (text left empty) when the format fails; never a cut text.
    static bool Format(std::string* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static bool FormatList(std::string* text, const char* format, va_list arguments);
};
