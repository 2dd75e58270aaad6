#include "GFileNumberFacet.h"

#include "GCheckedNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <ios>
#include <limits>
#include <string>
#include <type_traits>

namespace
{
// Formats into a character buffer with the standard rules.
class BufferNumPut : public std::num_put<wchar_t, wchar_t*>
{
public:
    BufferNumPut() : std::num_put<wchar_t, wchar_t*>(1) {}
    ~BufferNumPut() override = default;
};

const BufferNumPut& BufferFormatter()
{
    static const BufferNumPut formatter;
    return formatter;
}

// Pads the exponent of the formatted number in [text, text + size) to three
// digits, in place (the buffer has room for two more characters); returns the
// new size.
std::size_t WidenExponent(wchar_t* text, std::size_t size, std::ios_base::fmtflags flags)
{
    std::ios_base::fmtflags field = flags & std::ios_base::floatfield;
    if (field == (std::ios_base::fixed | std::ios_base::scientific) || field == std::ios_base::fixed)
        return size; // hexadecimal floats and fixed notation carry no decimal exponent
    std::size_t e = 0;
    while (e < size && text[e] != L'e' && text[e] != L'E')
        ++e;
    if (e == size)
        return size;
    std::size_t digits = e + 1;
    if (digits < size && (text[digits] == L'-' || text[digits] == L'+'))
        ++digits;
    std::size_t count = 0;
    while (digits + count < size && text[digits + count] >= L'0' && text[digits + count] <= L'9')
        ++count;
    if (count == 0 || count >= 3)
        return size;
    std::size_t add = 3 - count;
    std::wmemmove(text + digits + add, text + digits, size - digits);
    std::wmemset(text + digits, L'0', add);
    return size + add;
}
} // namespace

namespace
{
// Whether the text of a number, as a stream writes it, reads back as the value.
template <typename Char> bool ReadsBack(const Char* text, std::size_t size, double value)
{
    char narrow[GFileNumberFacet::kFormatBufferSize];
    std::size_t length = 0;
    for (std::size_t i = 0; i < size && length < sizeof narrow; ++i)
        if (text[i] != '+' || i != 0) // from_chars takes no leading plus sign
            narrow[length++] = static_cast<char>(text[i]);
    double parsed = 0;
    const std::from_chars_result result = std::from_chars(narrow, narrow + length, parsed);
    return result.ec == std::errc() && result.ptr == narrow + length && parsed == value;
}

// The significant digits of the shortest text that reads back as the value.
int ShortestDigits(double value)
{
    char text[64];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    int digits = 0;
    for (const char* p = text; p != result.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            ++digits;
    return std::max(digits, 1);
}

// Digits beyond these never change which double a text reads as.
constexpr int kExactDigits = 17;
} // namespace

namespace
{
// The general form of a finite normal double (or zero) at the precision,
// written from its shortest round-trip digits, or null where that text may
// differ from the general form's or from the form that FormatDouble settles
// on. With k shortest digits and a precision q of at most 15, the rounding
// of the value to q digits is those digits: they lie within half an ulp of
// the value (2^-53 of it), far nearer than half a step of q digits (over
// 5e-16 of it). So the general form at the precision is the shortest text
// when k <= precision <= 15. A longer shortest text means that no text at
// the precision reads back, and FormatDouble takes the fewest digits that
// do: k digits, which for k <= 15 are again the shortest ones, and for
// k = 17 too (17 digits always read back, and the shortest text is the
// nearest of its length). For k = 16 the nearest 16 digits may fail to read
// back only where the value's neighbours are unequally far, at a power of
// two: those are left to the general path.
char* FormatFromShortest(double value, int precision, bool uppercase, char* buffer)
{
    if (!std::isfinite(value) || (value != 0 && std::fabs(value) < std::numeric_limits<double>::min()))
        return nullptr;
    // The shortest digits: "d[.ddd]e±XX".
    char shortest[40];
    const std::to_chars_result written =
        std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific);
    if (written.ec != std::errc())
        return nullptr;
    const char* p = shortest;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    const char first = *p++;
    const char* rest = p; // the digits after the first
    if (*p == '.')
        rest = ++p;
    // The exponent has a sign and two or three digits.
    p = written.ptr - 4;
    if (*p != 'e')
        --p;
    if (p < rest || *p != 'e')
        return nullptr;
    const char* const restEnd = p;
    const int count = 1 + static_cast<int>(restEnd - rest);
    if (count > 17)
        return nullptr;
    int exponent = 0;
    for (const char* e = p + 2; e != written.ptr; ++e)
        exponent = exponent * 10 + (*e - '0');
    if (p[1] == '-')
        exponent = -exponent;

    int q = 0;
    if (count <= precision)
    {
        if (precision > 15)
            return nullptr;
        q = precision;
    }
    else if (count <= 15 || count == 17)
        q = count;
    else
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        if ((bits & 0xFFFFFFFFFFFFFull) == 0)
            return nullptr; // a power of two
        q = count;
    }

    char* out = buffer;
    if (negative)
        *out++ = '-';
    if (exponent < -4 || exponent >= q)
    {
        *out++ = first;
        if (count > 1)
        {
            *out++ = '.';
            out = std::copy(rest, restEnd, out);
        }
        *out++ = uppercase ? 'E' : 'e';
        *out++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        *out++ = static_cast<char>('0' + magnitude / 100);
        *out++ = static_cast<char>('0' + magnitude / 10 % 10);
        *out++ = static_cast<char>('0' + magnitude % 10);
    }
    else if (exponent >= 0)
    {
        // The whole part takes the first exponent + 1 digits, zeros after
        // the last; the others follow the point.
        *out++ = first;
        const int moreWhole = exponent;
        const int fromRest = std::min(moreWhole, count - 1);
        out = std::copy(rest, rest + fromRest, out);
        out = std::fill_n(out, moreWhole - fromRest, '0');
        if (count - 1 > moreWhole)
        {
            *out++ = '.';
            out = std::copy(rest + moreWhole, restEnd, out);
        }
    }
    else
    {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -exponent - 1, '0');
        *out++ = first;
        out = std::copy(rest, restEnd, out);
    }
    return out;
}
} // namespace

char* GFileNumberFacet::FormatDouble(double value, int precision, bool uppercase, char* buffer)
{
    if (char* end = FormatFromShortest(value, precision, uppercase, buffer))
        return end;
    auto format = [&](int digits)
    {
        const std::to_chars_result result =
            std::to_chars(buffer, buffer + kFormatBufferSize - 4, value, std::chars_format::general, digits);
        char* end = result.ptr;
        char* e = std::find(buffer, end, 'e');
        if (e != end)
        {
            if (uppercase)
                *e = 'E';
            char* digitsStart = e + 2; // past the exponent's sign
            const std::size_t count = static_cast<std::size_t>(end - digitsStart);
            if (count < 3)
            {
                const std::size_t add = 3 - count;
                std::memmove(digitsStart + add, digitsStart, count);
                std::memset(digitsStart, '0', add);
                end += add;
            }
        }
        return end;
    };
    char* end = format(precision);
    if (!std::isfinite(value) || ReadsBack(buffer, static_cast<std::size_t>(end - buffer), value))
        return end;
    for (int digits = ShortestDigits(value); digits <= kExactDigits; ++digits)
    {
        end = format(digits);
        if (ReadsBack(buffer, static_cast<std::size_t>(end - buffer), value))
            break;
    }
    return end;
}

const std::locale& GFileNumberFacet::GetFileLocale()
{
    static const std::locale locale(std::locale::classic(), new GFileNumberFacet);
    return locale;
}

template <typename T>
GFileNumberFacet::iter_type GFileNumberFacet::PutFloat(iter_type out, std::ios_base& io, char_type fill,
                                                       T value) const
{
    std::streamsize width = io.width(0);
    std::streamsize precision = std::max<std::streamsize>(io.precision(), 0);
    std::ios_base::fmtflags field = io.flags() & std::ios_base::floatfield;
    // General and scientific notation take at most the precision's digits, a
    // sign, a point and the exponent; fixed notation of a huge value is far
    // longer, so it gets a buffer that holds any value.
    wchar_t small[160];
    std::wstring large;
    wchar_t* text = small;
    if (field == std::ios_base::fixed || precision > 100)
    {
        large.assign(static_cast<std::size_t>(precision) + 5000, L'\0');
        text = large.data();
    }
    wchar_t* end = BufferFormatter().put(text, io, fill, value);
    if constexpr (std::is_same_v<T, double>)
    {
        // A double that does not read back from its text gets the fewest
        // digits that do.
        if (field == std::ios_base::fmtflags() && std::isfinite(value) &&
            !ReadsBack(text, static_cast<std::size_t>(end - text), value))
        {
            const std::streamsize asked = io.precision();
            for (int digits = ShortestDigits(value); digits <= kExactDigits; ++digits)
            {
                io.precision(digits);
                end = BufferFormatter().put(text, io, fill, value);
                if (ReadsBack(text, static_cast<std::size_t>(end - text), value))
                    break;
            }
            io.precision(asked);
        }
    }
    std::size_t size = WidenExponent(text, static_cast<std::size_t>(end - text), io.flags());

    std::size_t pad = width > 0 && static_cast<std::size_t>(width) > size ? width - size : 0;
    std::ios_base::fmtflags adjust = io.flags() & std::ios_base::adjustfield;
    std::size_t split = 0; // characters written before the padding
    if (adjust == std::ios_base::left)
        split = size;
    else if (adjust == std::ios_base::internal && size > 0 && (text[0] == L'-' || text[0] == L'+'))
        split = 1;
    for (std::size_t i = 0; i < split; ++i)
        *out++ = text[i];
    for (std::size_t i = 0; i < pad; ++i)
        *out++ = fill;
    for (std::size_t i = split; i < size; ++i)
        *out++ = text[i];
    return out;
}

GFileNumberFacet::iter_type GFileNumberFacet::do_put(iter_type out, std::ios_base& io, char_type fill,
                                                     double value) const
{
    return PutFloat(out, io, fill, value);
}

GFileNumberFacet::iter_type GFileNumberFacet::do_put(iter_type out, std::ios_base& io, char_type fill,
                                                     long double value) const
{
    return PutFloat(out, io, fill, value);
}

std::streamsize GFileNumberFacet::GetFileIOPrecision()
{
    constexpr int kDefault = 12;
    const int precision = GCheckedNumbers::GetIntegerByKey(L"ZUZI_FILE_IO_PRECISION", kDefault);
    return precision >= 1 && precision <= 40 ? precision : kDefault;
}
