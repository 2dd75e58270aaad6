#include "GMathEngine.h"

#include "GFixedRounder.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// How many empty rows a count of c stands for: one for each whole number
// from 0 below c (none for NaN or a count of 0 or less).
std::size_t EmptyRowsBelow(double c)
{
    if (!(c > 0))
        return 0;
    return static_cast<std::size_t>(std::min(std::ceil(c), 1e9));
}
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
    GFixedRounder rounder(decimals);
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
