// GMathEngine: the functions that make or fill columns row by row: the
// stepped sequences, interpolate, integer and constant.
#include "GMathEngine.h"

#include "GColumn.h"
#include "GFixedRounder.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The least count of reference rows that counts as more than a whole one.
constexpr double kNearZero = 1.1e-99;

GTreeValue Number(double value)
{
    return GTreeValue::MakeScalar(value);
}

GTreeValue Column(std::vector<double> values)
{
    return GTreeValue::MakeColumn(std::move(values));
}

// A number above 0; a column is let through.
bool CheckPositiveUnlessColumn(const GTreeValue& value, int argument, const wchar_t* function)
{
    return !value.IsScalar || GMathEngine::CheckPositive(value, argument, function);
}

double Truncate(double x)
{
    if (!std::isfinite(x))
        return x;
    return x > 0 ? std::floor(std::fabs(x)) : -std::floor(std::fabs(x));
}
} // namespace

GTreeValue GMathEngine::tv_step(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c,
                                const GTreeValue& d, const GTreeValue& e)
{
    const wchar_t* name = L"step";
    if (!CheckNumber(a, 1, name) || !CheckNonZero(b, 2, name) || !CheckPositiveUnlessColumn(c, 3, name) ||
        !CheckPositive(d, 4, name) || !CheckNonNegative(e, 5, name))
        return Number(kNaN);
    const double count = c.IsScalar ? c.Scalar : static_cast<double>(c.Values.size());
    return Column(step(a.Scalar, b.Scalar, count, d.Scalar, e.Scalar));
}

GTreeValue GMathEngine::tv_stepColumnBased(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c,
                                           const GTreeValue& d, const GTreeValue& e)
{
    const wchar_t* name = L"stepColumnBased";
    if (!CheckColumn(a, 1, name) || !CheckNumber(b, 2, name) || !CheckNonZero(c, 3, name) ||
        !CheckPositiveUnlessColumn(d, 4, name) || !CheckNonNegative(e, 5, name))
        return Number(kNaN);
    const std::vector<double>& reference = a.Values;
    const double start = b.Scalar;
    const double increment = c.Scalar;
    // A column as the first row has no number of its own: its scalar, 0.
    const double first = d.Scalar;
    const double gap = e.Scalar;
    const std::size_t length = reference.size();
    std::vector<double> values;
    values.reserve(length);

    // Walks the reference from row r, a NaN for each row, until the row
    // that is the (limit + 1)-th with a value, where the walk stops.
    std::size_t r = 0;
    auto skip = [&](double limit)
    {
        double count = 0;
        for (; r < length; ++r)
        {
            if (std::isfinite(reference[r]))
                ++count;
            if (count > limit + kNearZero)
                return;
            values.push_back(kNaN);
        }
    };
    skip(first - 1);
    const int decimals = std::max(GUtils::CountDecimalPlaces(start), GUtils::CountDecimalPlaces(increment));
    GFixedRounder rounder(decimals);
    // The last row of the reference never takes a value.
    for (std::size_t k = 0; r + 1 < length; ++k)
    {
        double value = static_cast<double>(k) * increment + start;
        if (decimals > 0 && !rounder.Round(value, &value))
            break;
        values.push_back(value);
        ++r;
        skip(gap);
    }
    return Column(std::move(values));
}

GTreeValue GMathEngine::tv_interpolate(const GTreeValue& a)
{
    if (!CheckColumn(a, 1, L"interpolate"))
        return Number(kNaN);
    std::vector<double> values = a.Values;
    const std::size_t n = values.size();
    std::size_t first = 0;
    while (first < n && !std::isfinite(values[first]))
        ++first;
    if (first == n)
        return Column(std::move(values));
    std::fill(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(first), values[first]);
    // From each finite row to the next, linear in the row index; after the
    // last one, its value.
    std::size_t from = first;
    for (std::size_t j = first + 1; j < n; ++j)
    {
        if (!std::isfinite(values[j]))
            continue;
        const double span = static_cast<double>(j - from);
        for (std::size_t k = from + 1; k < j; ++k)
            values[k] = values[from] + static_cast<double>(k - from) * (values[j] - values[from]) / span;
        from = j;
    }
    std::fill(values.begin() + static_cast<std::ptrdiff_t>(from) + 1, values.end(), values[from]);
    return Column(std::move(values));
}

GTreeValue GMathEngine::tv_integer(const GTreeValue& a)
{
    return ApplyElementwise(a, Truncate);
}

GTreeValue GMathEngine::tv_constant(const GTreeValue& a, const GTreeValue& b)
{
    if (!CheckNumber(a, 1, L"constant"))
        return Number(kNaN);
    double count = 0;
    if (!b.IsScalar)
        count = static_cast<double>(b.Values.size());
    else if (std::isfinite(b.Scalar))
        count = std::floor(b.Scalar);
    if (count > GColumn::kMostRows)
    {
        ReportArgumentError(L"ZUZI_ARGUMENT_TOO_MANY_ROWS", 2, L"constant");
        return Number(kNaN);
    }
    // A negative count makes no rows.
    count = std::max(count, 0.0);
    return Column(std::vector<double>(static_cast<std::size_t>(count), a.Scalar));
}
