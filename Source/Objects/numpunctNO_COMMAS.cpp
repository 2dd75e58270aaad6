/*
 * Supplies wide-character number formatting with the decimal point given at construction and with
 * no digit grouping.
 */
#include "numpunctNO_COMMAS.h"

numpunctNO_COMMAS::numpunctNO_COMMAS(wchar_t decimalPoint, std::size_t refs)
    : std::numpunct<wchar_t>(refs), mDecimalPoint(decimalPoint)
{
}

wchar_t numpunctNO_COMMAS::do_decimal_point() const
{
    return mDecimalPoint;
}

std::string numpunctNO_COMMAS::do_grouping() const
{
    return std::string();
}
