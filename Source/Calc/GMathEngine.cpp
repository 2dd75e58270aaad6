#include "GMathEngine.h"

#include "GTextUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every power of ten up to 10^22 is exact in a double.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// How many empty rows a count of c stands for: one for each whole number
// from 0 below c (none for NaN or a count of 0 or less).
std::size_t EmptyRowsBelow(double c)
{
    if (!(c > 0))
        return 0;
    return static_cast<std::size_t>(std::min(std::ceil(c), 1e9));
}

// Writes and reads back numbers in fixed notation with a given number of
// decimals; the buffers are kept from value to value.
class FixedRounder
{
public:
    explicit FixedRounder(int decimals) : mDecimals(std::clamp(decimals, 0, 1100)) {}

    // False when the text does not read back as a number.
    bool Round(double value, double* result)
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

private:
    int mDecimals;
    // The largest double has 309 digits before the point.
    char mNarrow[1500];
    std::wstring mWide;
};
} // namespace

std::vector<double> GMathEngine::step(double start, double increment, double count, double first, double gap)
{
    std::vector<double> values;
    const std::size_t leading = first > 1 ? EmptyRowsBelow(first - 1) : 0;
    const std::size_t gapRows = EmptyRowsBelow(gap);
    const double n = count > 0 ? std::trunc(count) : 0;
    const std::size_t valueCount = n > 0 ? static_cast<std::size_t>(std::min(n, 1e9)) : 0;
    // Reserving the exact size spares the copies of a growing vector; an
    // absurd count is left to grow, so that it fails only when it must.
    const double total = static_cast<double>(leading) + static_cast<double>(valueCount) * (1.0 + gapRows);
    if (total <= 1e8)
        values.reserve(static_cast<std::size_t>(total));
    values.assign(leading, kNaN);

    const int decimals = std::max(GUtils::CountDecimalPlaces(start), GUtils::CountDecimalPlaces(increment));
    FixedRounder rounder(decimals);
    for (std::size_t k = 0; k < valueCount; ++k)
    {
        double value = static_cast<double>(k) * increment + start;
        if (decimals > 0 && !rounder.Round(value, &value))
            break;
        values.push_back(value);
        values.insert(values.end(), gapRows, kNaN);
    }
    return values;
}
