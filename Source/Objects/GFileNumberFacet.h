// The number formatting of every file stream: the classic locale, with the
// exponent of a floating-point number written with at least three digits
// ("1e-005"), as documents have always held them. Readers accept exponents
// of any length. A double in the default notation is written with the
// stream's precision when that text reads back as the same double (the
// usual case, so the bytes of documents stay as they were), and otherwise
// with the fewest significant digits that do: numbers survive a save exactly.
#pragma once

#include <cstddef>
#include <ios>
#include <locale>

class GFileNumberFacet : public std::num_put<wchar_t>
{
public:
    explicit GFileNumberFacet(std::size_t refs = 0) : std::num_put<wchar_t>(refs) {}

    // The classic locale with this facet: imbue it in every stream that
    // writes a file or a document's text.
    static const std::locale& GetFileLocale();

    // The significant digits file streams write (the ZUZI_FILE_IO_PRECISION
    // setting, truncated): 1 to 40, and 12 for a setting past that range or
    // not a number.
    static std::streamsize GetFileIOPrecision();

    // Room that FormatDouble needs.
    static constexpr std::size_t kFormatBufferSize = 128;
    // A finite double as a file stream in the default notation writes it
    // (precision 1 to 40), "E" for the exponent when uppercase; returns the
    // end of the text written into the buffer.
    static char* FormatDouble(double value, int precision, bool uppercase, char* buffer);

protected:
    iter_type do_put(iter_type out, std::ios_base& io, char_type fill, double value) const override;
    iter_type do_put(iter_type out, std::ios_base& io, char_type fill, long double value) const override;

private:
    template <typename T> iter_type PutFloat(iter_type out, std::ios_base& io, char_type fill, T value) const;
};
