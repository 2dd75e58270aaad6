// Wide numeric punctuation that keeps a locale's decimal point and drops its
// digit grouping: numbers shown to the user never carry thousands separators,
// so every text the program writes can be read back by its own parsers.
#pragma once

#include <cstddef>
#include <locale>
#include <string>

class numpunctNO_COMMAS : public std::numpunct<wchar_t>
{
public:
    // The facet is owned by the locale it is put into (reference count 0).
    explicit numpunctNO_COMMAS(wchar_t decimalPoint, std::size_t refs = 0);

protected:
    wchar_t do_decimal_point() const override;
    std::string do_grouping() const override;

private:
    wchar_t mDecimalPoint;
};
