// The number formatting of every file stream: the classic locale, with the
// exponent of a floating-point number written with at least three digits
// ("1e-005"), as documents have always held them. Readers accept exponents
// of any length.
#pragma once

#include <locale>

class GFileNumberFacet : public std::num_put<wchar_t>
{
public:
    explicit GFileNumberFacet(std::size_t refs = 0) : std::num_put<wchar_t>(refs) {}

    // The classic locale with this facet: imbue it in every stream that
    // writes a file or a document's text.
    static const std::locale& GetFileLocale();

protected:
    iter_type do_put(iter_type out, std::ios_base& io, char_type fill, double value) const override;
    iter_type do_put(iter_type out, std::ios_base& io, char_type fill, long double value) const override;

private:
    template <typename T> iter_type PutFloat(iter_type out, std::ios_base& io, char_type fill, T value) const;
};
