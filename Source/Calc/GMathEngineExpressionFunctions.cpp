// GMathEngine: the power operator, the random columns, subset, the logic
// functions over truth values, the row shift and TTest.
#include "GMathEngine.h"

#include "GColumn.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The largest number the random generator gives.
constexpr double kRandomMaximum = 32767;

GTreeValue Number(double value)
{
    return GTreeValue::MakeScalar(value);
}

GTreeValue Column(std::vector<double> values)
{
    return GTreeValue::MakeColumn(std::move(values));
}

double Power(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b) ? std::pow(a, b) : kNaN;
}

// How many values the count argument of randInt and randReal asks for: a
// column's rows, or a number rounded down; none for a NaN, an infinity or a
// number below 0. Beyond GColumn::kMostRows, -1.
double CountOf(const GTreeValue& count)
{
    double n = 0;
    if (!count.IsScalar)
        n = static_cast<double>(count.Values.size());
    else if (std::isfinite(count.Scalar))
        n = std::floor(count.Scalar);
    if (n > GColumn::kMostRows)
        return -1;
    return std::max(n, 0.0);
}

// randInt and randReal: the checks, then count values drawn between the
// lower and the higher bound (rounded down first when whole is set), or
// NaN for each when a bound is not finite. The bounds stay doubles: a huge
// one has no integer to become.
template <typename Draw>
GTreeValue RandomColumn(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c, const wchar_t* function,
                        bool whole, Draw draw)
{
    if (!GMathEngine::CheckNumber(a, 1, function) || !GMathEngine::CheckNumber(b, 2, function))
        return Number(kNaN);
    const double wanted = CountOf(c);
    if (wanted < 0)
    {
        GMathEngine::ReportArgumentError(L"ZUZI_ARGUMENT_TOO_MANY_ROWS", 3, function);
        return Number(kNaN);
    }
    const auto count = static_cast<std::size_t>(wanted);
    const double x = whole ? std::floor(a.Scalar) : a.Scalar;
    const double y = whole ? std::floor(b.Scalar) : b.Scalar;
    if (!std::isfinite(x) || !std::isfinite(y))
        return Column(std::vector<double>(count, kNaN));
    const double lo = std::min(x, y);
    const double hi = std::max(x, y);
    std::vector<double> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(draw(static_cast<double>(GMathEngine::Rand()), lo, hi));
    return Column(std::move(values));
}

// A truth value is exactly 1 or exactly 0 (-0 included).
bool IsTruthValue(double x)
{
    return x == 1 || x == 0;
}

// Row by row up to the longer column; a missing row or one that holds no
// truth value gives NaN.
GTreeValue Logic(const GTreeValue& a, const GTreeValue& b, const wchar_t* function, bool (*op)(bool, bool))
{
    if (!GMathEngine::CheckColumn(a, 1, function) || !GMathEngine::CheckColumn(b, 2, function))
        return Number(0);
    const std::size_t rows = std::max(a.Values.size(), b.Values.size());
    std::vector<double> values;
    values.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i)
    {
        const double x = i < a.Values.size() ? a.Values[i] : kNaN;
        const double y = i < b.Values.size() ? b.Values[i] : kNaN;
        if (!IsTruthValue(x) || !IsTruthValue(y))
            values.push_back(kNaN);
        else
            values.push_back(op(x == 1, y == 1) ? 1 : 0);
    }
    return Column(std::move(values));
}
} // namespace

GTreeValue GMathEngine::tv_power(const GTreeValue& a, const GTreeValue& b)
{
    return ApplyPairwise(a, b, Power);
}

GTreeValue GMathEngine::tv_randInt(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c)
{
    return RandomColumn(a, b, c, L"randInt", true,
                        [](double draw, double lo, double hi) { return lo + std::fmod(draw, hi - lo + 1); });
}

GTreeValue GMathEngine::tv_randReal(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c)
{
    // Both ends can come up: the draws run from 0 to the maximum inclusive.
    return RandomColumn(a, b, c, L"randReal", false,
                        [](double draw, double lo, double hi) { return draw * (hi - lo) / kRandomMaximum + lo; });
}

GTreeValue GMathEngine::tv_subset(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c)
{
    if (!CheckColumn(a, 1, L"subset"))
        return Number(kNaN);
    // A column is no whole number either.
    if (!b.IsScalar || b.Scalar != std::floor(b.Scalar))
    {
        ReportArgumentError(L"ZUZI_ARGUMENT_SHOULD_BE_INTEGER", 2, L"subset");
        return Number(kNaN);
    }
    if (!CheckNumber(c, 3, L"subset"))
        return Number(kNaN);
    // The start counts from 1, whatever its sign; counts are kept as
    // doubles so that no start or step is too large for them.
    double next = std::max(std::floor(std::fabs(b.Scalar) - 1), 0.0);
    double stride = std::floor(std::fabs(c.Scalar));
    if (!(stride >= 1))
        stride = 1;
    std::vector<double> values;
    values.reserve(a.Values.size());
    // Only finite cells count toward the step.
    double valid = -1;
    for (double x : a.Values)
    {
        if (!std::isfinite(x))
        {
            values.push_back(kNaN);
            continue;
        }
        valid += 1;
        if (valid == next)
        {
            values.push_back(x);
            next += stride;
        }
        else
            values.push_back(kNaN);
    }
    return Column(std::move(values));
}

GTreeValue GMathEngine::tv_AND(const GTreeValue& a, const GTreeValue& b)
{
    return Logic(a, b, L"AND", [](bool x, bool y) { return x && y; });
}

GTreeValue GMathEngine::tv_OR(const GTreeValue& a, const GTreeValue& b)
{
    return Logic(a, b, L"OR", [](bool x, bool y) { return x || y; });
}

GTreeValue GMathEngine::tv_XOR(const GTreeValue& a, const GTreeValue& b)
{
    return Logic(a, b, L"XOR", [](bool x, bool y) { return x != y; });
}

GTreeValue GMathEngine::tv_NOT(const GTreeValue& a)
{
    if (!CheckColumn(a, 1, L"NOT"))
        return Number(0);
    std::vector<double> values;
    values.reserve(a.Values.size());
    for (double x : a.Values)
        values.push_back(x == 1 ? 0 : x == 0 ? 1 : kNaN);
    return Column(std::move(values));
}

GTreeValue GMathEngine::tv_Value(const GTreeValue& a, const GTreeValue& b)
{
    if (!a.IsScalar || a.Scalar != std::floor(a.Scalar))
    {
        ReportArgumentError(L"ZUZI_ARGUMENT_SHOULD_BE_INTEGER", 1, L"Value");
        return Number(0);
    }
    if (!CheckColumn(b, 2, L"Value"))
        return Number(0);
    const std::vector<double>& v = b.Values;
    std::vector<double> values(v.size(), kNaN);
    // A shift as long as the column or longer leaves nothing to move, and is
    // never converted: it may be too large for any integer.
    if (std::fabs(a.Scalar) < static_cast<double>(v.size()))
    {
        const auto shift = static_cast<std::ptrdiff_t>(a.Scalar);
        const auto rows = static_cast<std::ptrdiff_t>(v.size());
        for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(0, -shift); i < rows && i + shift < rows; ++i)
            values[static_cast<std::size_t>(i)] = v[static_cast<std::size_t>(i + shift)];
    }
    return Column(std::move(values));
}

GTreeValue GMathEngine::tv_TTest(const GTreeValue&, const GTreeValue&, const GTreeValue&, const GTreeValue&)
{
    // A t-test has no result over columns: the scalar 0, whatever the values.
    return GTreeValue();
}
