#include "GFileNumberFacet.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <ios>
#include <string>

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
