// GMathEngine: the elementary functions of the equation language, element by
// element, and the aggregates and row-wise operations over one column. A
// value that cannot be computed is NaN; only the functions that need a
// column check for one.
#include "GDocument.h"
#include "GMathEngine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

GTreeValue Number(double value)
{
    return GTreeValue::MakeScalar(value);
}

GTreeValue Column(std::vector<double> values)
{
    return GTreeValue::MakeColumn(std::move(values));
}

// The finite values of a column, in order.
std::vector<double> FiniteValues(const std::vector<double>& values)
{
    std::vector<double> finite;
    finite.reserve(values.size());
    for (double x : values)
        if (std::isfinite(x))
            finite.push_back(x);
    return finite;
}

double MeanOfFinite(const std::vector<double>& values)
{
    double sum = 0;
    std::size_t count = 0;
    for (double x : values)
        if (std::isfinite(x))
        {
            sum += x;
            ++count;
        }
    return count == 0 ? kNaN : sum / static_cast<double>(count);
}

double ToDocumentAngle(double radians)
{
    return GDocument::UseRadians() ? radians : (radians * GMathEngine::kHalfTurnDegrees) / GMathEngine::kPi;
}

double Atan2(double y, double x)
{
    if (!std::isfinite(y) || !std::isfinite(x))
        return kNaN;
    return ToDocumentAngle(std::atan2(y, x));
}

// min2 and max2: the argument checks are the caller's. wins(x, y) tells
// whether x is kept over y.
GTreeValue Choose2(const GTreeValue& a, const GTreeValue& b, bool (*wins)(double, double))
{
    std::vector<double> values;
    if (b.IsScalar)
    {
        values.reserve(a.Values.size());
        for (double x : a.Values)
            values.push_back(!std::isfinite(x) ? kNaN : wins(x, b.Scalar) ? x : b.Scalar);
    }
    else
    {
        const std::size_t rows = std::min(a.Values.size(), b.Values.size());
        values.reserve(rows);
        for (std::size_t i = 0; i < rows; ++i)
        {
            const double x = a.Values[i];
            const double y = b.Values[i];
            values.push_back(!std::isfinite(x) || !std::isfinite(y) ? kNaN : wins(x, y) ? x : y);
        }
    }
    return Column(std::move(values));
}

GTreeValue Extreme(const GTreeValue& a, const wchar_t* function, bool (*wins)(double, double))
{
    if (!GMathEngine::CheckColumn(a, 1, function))
        return Number(kNaN);
    double best = kNaN;
    for (double x : a.Values)
        if (std::isfinite(x) && (std::isnan(best) || wins(x, best)))
            best = x;
    return Number(best);
}

bool Less(double x, double y)
{
    return x < y;
}

bool Greater(double x, double y)
{
    return x > y;
}
} // namespace

// --- Element by element ---

GTreeValue GMathEngine::tv_sqrt(const GTreeValue& a)
{
    // -0 passes: its root is -0.
    return ApplyElementwise(a, [](double x) { return std::isfinite(x) && x >= 0 ? std::sqrt(x) : kNaN; });
}

GTreeValue GMathEngine::tv_abs(const GTreeValue& a)
{
    return ApplyElementwise(a, [](double x) { return std::isfinite(x) ? std::fabs(x) : kNaN; });
}

GTreeValue GMathEngine::tv_ln(const GTreeValue& a)
{
    return ApplyElementwise(a, [](double x) { return std::isfinite(x) && x > 0 ? std::log(x) : kNaN; });
}

GTreeValue GMathEngine::tv_log(const GTreeValue& a)
{
    return ApplyElementwise(a, [](double x) { return std::isfinite(x) && x > 0 ? std::log10(x) : kNaN; });
}

GTreeValue GMathEngine::tv_exp(const GTreeValue& a)
{
    // An overflow is left as the infinity it gives.
    return ApplyElementwise(a, [](double x) { return std::isfinite(x) ? std::exp(x) : kNaN; });
}

GTreeValue GMathEngine::tv_ceil(const GTreeValue& a)
{
    return ApplyElementwise(a, [](double x) { return std::isfinite(x) ? std::ceil(x) : kNaN; });
}

GTreeValue GMathEngine::tv_floor(const GTreeValue& a)
{
    return ApplyElementwise(a, [](double x) { return std::isfinite(x) ? std::floor(x) : kNaN; });
}

GTreeValue GMathEngine::tv_round(const GTreeValue& a)
{
    // Halves go up: -2.5 gives -2, 2.5 gives 3.
    return ApplyElementwise(a, [](double x) { return std::isfinite(x) ? std::floor(x + 0.5) : kNaN; });
}

// Every element is the two-argument arctangent of its pair, as two numbers
// give it: the quadrant follows the signs of both, and a point on an axis
// has its angle there.
GTreeValue GMathEngine::tv_atan2(const GTreeValue& a, const GTreeValue& b)
{
    std::vector<double> y;
    std::vector<double> x;
    if (a.IsScalar && b.IsScalar)
    {
        y.push_back(a.Scalar);
        x.push_back(b.Scalar);
    }
    else if (a.IsScalar)
    {
        y.assign(b.Values.size(), a.Scalar);
        x = b.Values;
    }
    else if (b.IsScalar)
    {
        y = a.Values;
        x.assign(a.Values.size(), b.Scalar);
    }
    else
    {
        // The shorter column is padded with missing values.
        y = a.Values;
        x = b.Values;
        const std::size_t rows = std::max(y.size(), x.size());
        y.resize(rows, kNaN);
        x.resize(rows, kNaN);
    }
    if (y.size() == 1)
        return Number(Atan2(y[0], x[0]));
    std::vector<double> values;
    values.reserve(y.size());
    for (std::size_t i = 0; i < y.size(); ++i)
        values.push_back(Atan2(y[i], x[i]));
    return Column(std::move(values));
}

GTreeValue GMathEngine::tv_modulo(const GTreeValue& a, const GTreeValue& b)
{
    return ApplyPairwise(a, b, &FlooredModulo);
}

// --- Rows left out ---

GTreeValue GMathEngine::tv_collapse(const GTreeValue& a)
{
    if (a.IsScalar)
        return Number(std::isfinite(a.Scalar) ? a.Scalar : kNaN);
    return Column(FiniteValues(a.Values));
}

GTreeValue GMathEngine::tv_collapseIndirect(const GTreeValue& a, const GTreeValue& b)
{
    if (!CheckColumn(a, 1, L"collapseIndirect") || !CheckColumn(b, 2, L"collapseIndirect"))
        return Number(kNaN);
    std::vector<double> values;
    const std::size_t rows = std::min(a.Values.size(), b.Values.size());
    for (std::size_t i = 0; i < rows; ++i)
        if (std::isfinite(b.Values[i]))
            values.push_back(a.Values[i]);
    return Column(std::move(values));
}

// --- Over a column ---

GTreeValue GMathEngine::tv_sum(const GTreeValue& a)
{
    if (a.IsScalar)
        return Number(a.Scalar);
    std::vector<double> totals;
    totals.reserve(a.Values.size());
    double total = 0;
    for (double x : a.Values)
    {
        if (std::isfinite(x))
            total += x;
        totals.push_back(total);
    }
    return Column(std::move(totals));
}

GTreeValue GMathEngine::tv_mean(const GTreeValue& a)
{
    if (a.IsScalar)
        return Number(a.Scalar);
    return Number(MeanOfFinite(a.Values));
}

GTreeValue GMathEngine::tv_median(const GTreeValue& a)
{
    if (a.IsScalar)
        return Number(a.Scalar);
    std::vector<double> sorted = FiniteValues(a.Values);
    const std::size_t n = sorted.size();
    if (n == 0)
        return Number(kNaN);
    std::sort(sorted.begin(), sorted.end());
    if (n % 2 == 1)
        return Number(sorted[n / 2]);
    return Number((sorted[n / 2 - 1] + sorted[n / 2]) / 2);
}

// The sample standard deviation of the finite values.
GTreeValue GMathEngine::tv_stddev(const GTreeValue& a)
{
    if (!CheckColumn(a, 1, L"stddev"))
        return Number(kNaN);
    if (a.Values.size() < 2)
        return Number(kNaN);
    const double mean = MeanOfFinite(a.Values);
    double squares = 0;
    std::size_t n = 0;
    for (double x : a.Values)
        if (std::isfinite(x))
        {
            squares += (x - mean) * (x - mean);
            ++n;
        }
    return Number(n > 1 ? std::sqrt(squares / static_cast<double>(n - 1)) : kNaN);
}

GTreeValue GMathEngine::tv_min(const GTreeValue& a)
{
    return Extreme(a, L"min", &Less);
}

GTreeValue GMathEngine::tv_max(const GTreeValue& a)
{
    return Extreme(a, L"max", &Greater);
}

GTreeValue GMathEngine::tv_min2(const GTreeValue& a, const GTreeValue& b)
{
    if (!CheckColumn(a, 1, L"min2"))
        return Number(kNaN);
    return Choose2(a, b, &Less);
}

GTreeValue GMathEngine::tv_max2(const GTreeValue& a, const GTreeValue& b)
{
    if (!CheckColumn(a, 1, L"max2"))
        return Number(kNaN);
    return Choose2(a, b, &Greater);
}

// Each row less the last finite row before it: a blank row gives NaN, and
// the row after it is taken from the last value before the blank.
GTreeValue GMathEngine::tv_delta(const GTreeValue& a)
{
    if (a.IsScalar || a.Values.empty())
        return Number(kNaN);
    std::vector<double> values;
    values.reserve(a.Values.size());
    values.push_back(kNaN);
    double previous = a.Values[0];
    for (std::size_t i = 1; i < a.Values.size(); ++i)
    {
        const double x = a.Values[i];
        values.push_back(std::isfinite(x) && std::isfinite(previous) ? x - previous : kNaN);
        if (std::isfinite(x))
            previous = x;
    }
    return Column(std::move(values));
}

GTreeValue GMathEngine::tv_numRows(const GTreeValue& a)
{
    if (a.IsScalar)
        return Number(1);
    return Number(a.Values.empty() ? kNaN : static_cast<double>(a.Values.size()));
}
