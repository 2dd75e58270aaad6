#include "GFixedRounder.h"

#include "GTextUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{
// Every power of ten up to 10^22 is exact in a double.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
} // namespace

GFixedRounder::GFixedRounder(int decimals) : mDecimals(std::clamp(decimals, 0, 1100)) {}

bool GFixedRounder::Round(double value, double* result)
{
    // The text holds round(value x 10^d) as its digits, and reading it
    // gives the double nearest that integer / 10^d. Away from a tie the
    // integer is nearbyint of the computed product (whose error is below
    // half its ulp), and for integers below 2^52 and d up to 22 the
    // quotient is exact before its one rounding: the same double, without
    // the text. Near a tie, or for larger numbers, the text decides.
    if (mDecimals <= 22)
    {
        const double power = kPowersOfTen[mDecimals];
        const double scaled = value * power;
        const double magnitude = std::fabs(scaled);
        if (magnitude < 0x1p52)
        {
            const double fromTie = std::fabs(scaled - std::floor(scaled) - 0.5);
            if (fromTie > magnitude * 0x1p-48 + 0x1p-40)
            {
                *result = std::nearbyint(scaled) / power;
                return true;
            }
        }
    }
    const std::to_chars_result written =
        std::to_chars(mNarrow, mNarrow + sizeof mNarrow, value, std::chars_format::fixed, mDecimals);
    if (written.ec != std::errc())
        return false;
    mWide.assign(mNarrow, written.ptr);
    return GTextUtils::TryConvertStringToNumber(mWide, result);
}
