// The bound an automatic precision is kept by: whether a number's text with
// nine decimals can hold more of them than a precision shows, decided
// without writing the text. Every collected point and every cell read
// passes here, so it stays inline.
#pragma once

#include <cmath>

namespace GDecimalPlaces
{
// True when the nine-decimal text of the finite value surely has no more
// decimals (trailing zeros left out) than precision, 0 to 8; false when
// only the text can tell. A whole number has none. Below 4e6, when
// value * 10^precision lies within allowance of a whole number N, the
// value lies within 5e-10 of N / 10^precision even after the product's
// rounding error, so its nine-decimal text is that of N / 10^precision.
inline bool SurelyWithin(double value, int precision)
{
    if (value == std::trunc(value))
        return true;
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const double magnitude = std::fabs(value);
    if (!(magnitude < 4e6) || precision < 0 || precision > 8)
        return false;
    const double scaled = value * kPowers[precision];
    const double allowance = (5e-10 - magnitude * 1.2e-16) * kPowers[precision];
    // The nearest whole number, by adding and taking away 1.5 * 2^52 (exact
    // below 2^51, as |scaled| < 4e14 is): the library's rounding is a call.
    constexpr double kRounder = 6755399441055744.0;
    const double nearest = (scaled + kRounder) - kRounder;
    return std::fabs(scaled - nearest) < allowance;
}
} // namespace GDecimalPlaces
