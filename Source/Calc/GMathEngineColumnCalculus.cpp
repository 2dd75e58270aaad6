// GMathEngine: the column functions that work along x: the running
// integral, the two smoothings and the six derivatives. The window sizes
// are the document's, read at every call, so a changed setting applies to
// the next evaluation without parsing the equation again.
#include "GMathEngine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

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

// The (y, x) functions take two columns; the first argument that is a
// number is reported under the function's name.
bool CheckColumns(const GTreeValue& y, const GTreeValue& x, const wchar_t* function)
{
    return GMathEngine::CheckColumn(y, 1, function) && GMathEngine::CheckColumn(x, 2, function);
}

unsigned WindowSetting(int points)
{
    return static_cast<unsigned>(std::max(points, 0));
}

// The weighted slope at every row where x and y are finite, NaN at the
// other rows, and nothing after the last such row.
std::vector<double> WeightedDerivative(const std::vector<double>& x, const std::vector<double>& y, int window)
{
    // Where every row is finite the columns are their own stripped copies:
    // none is made, so a long column costs no memory beyond its result.
    const std::size_t rows = std::min(x.size(), y.size());
    bool onGrid = false;
    if (rows <= static_cast<std::size_t>(std::numeric_limits<int>::max()) &&
        GMathEngine::FiniteOnGrid(x.data(), y.data(), rows, &onGrid))
    {
        std::vector<double> slopes(rows);
        GMathEngine::WeightedColumnDerivatives(x.data(), y.data(), static_cast<int>(rows), window, onGrid,
                                               slopes.data());
        return slopes;
    }
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<std::uint32_t> gaps;
    GMathEngine::StripOutNANs(x, y, &xs, &ys, &gaps);
    GMathEngine::FiniteOnGrid(xs.data(), ys.data(), xs.size(), &onGrid);
    const int n = static_cast<int>(xs.size());
    std::vector<double> kept(xs.size());
    GMathEngine::WeightedColumnDerivatives(xs.data(), ys.data(), n, window, onGrid, kept.data());
    std::vector<double> slopes;
    slopes.reserve(std::min(x.size(), y.size()));
    for (int k = 0; k < n; ++k)
    {
        slopes.insert(slopes.end(), gaps[k], kNaN);
        slopes.push_back(kept[k]);
    }
    return slopes;
}

// Three-point differences that allow uneven spacing, exact for a quadratic:
// the first derivative, or the second when second is set. The first and last
// usable points have no neighbour on one side and hold NaN.
std::vector<double> TimeShiftDerivative(const std::vector<double>& x, const std::vector<double>& y, bool second)
{
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<std::uint32_t> gaps;
    GMathEngine::StripOutNANs(x, y, &xs, &ys, &gaps);
    std::vector<double> values;
    const std::size_t n = xs.size();
    if (n < 4)
        return values;
    values.reserve(std::min(x.size(), y.size()));
    values.insert(values.end(), gaps[0] + 1, kNaN);
    for (std::size_t k = 1; k + 1 < n; ++k)
    {
        values.insert(values.end(), gaps[k], kNaN);
        const double hl = xs[k] - xs[k - 1];
        const double hr = xs[k + 1] - xs[k];
        const double span = xs[k + 1] - xs[k - 1];
        const double dl = ys[k] - ys[k - 1];
        const double dr = ys[k + 1] - ys[k];
        if (hl == 0 || hr == 0 || span == 0)
            values.push_back(kNaN);
        else if (second)
            values.push_back(2 * (dr / hr - dl / hl) / span);
        else
            values.push_back((hr * dl / hl + hl * dr / hr) / span);
    }
    // The blank rows before the last point keep its NaN at its own row.
    values.insert(values.end(), gaps[n - 1] + 1, kNaN);
    return values;
}
} // namespace

GTreeValue GMathEngine::tv_integral(const GTreeValue& a, const GTreeValue& b)
{
    if (!CheckColumns(a, b, L"integral"))
        return Number(kNaN);
    const std::vector<double>& y = a.Values;
    const std::vector<double>& x = b.Values;
    if (y.empty() || x.empty())
        return Number(kNaN);
    const std::size_t n = std::min(x.size(), y.size());
    std::vector<double> area;
    area.reserve(n);
    double total = 0;
    double px = kNaN;
    double py = kNaN;
    for (std::size_t i = 0; i < n; ++i)
    {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]))
        {
            // A blank row is bridged by the trapezoid from the last point.
            area.push_back(kNaN);
            continue;
        }
        if (std::isfinite(px) && std::isfinite(py))
        {
            total += (y[i] + py) / 2 * (x[i] - px);
            area.push_back(total);
        }
        else
            area.push_back(0);
        px = x[i];
        py = y[i];
    }
    return Column(std::move(area));
}

GTreeValue GMathEngine::tv_smoothAve(const GTreeValue& a)
{
    if (a.IsScalar)
        return a;
    const std::vector<double>& v = a.Values;
    const long long n = static_cast<long long>(v.size());
    long long w = GetNumSmoothingPoints();
    if (w >= n)
        w = n;
    if (w % 2 == 0)
        --w;
    if (n >= 3 && w > 1)
    {
        const long long h = (w - 1) / 2;
        std::vector<double> smoothed;
        smoothed.reserve(v.size());
        for (long long i = 0; i < n; ++i)
        {
            long long start = i <= h ? 0 : i - h;
            long long end = start + w - 1;
            // Near the ends the window is held inside the column, so that
            // every row is an average of w rows.
            if (end >= n - 1)
            {
                end = n - 1;
                start = n - w;
            }
            double sum = 0;
            double weights = 0;
            for (long long j = start; j <= end; ++j)
            {
                if (!std::isfinite(v[j]))
                    continue;
                const double weight = 2.0 * static_cast<double>(w - std::llabs(i - j));
                sum += weight * v[j];
                weights += weight;
            }
            smoothed.push_back(weights > 0 ? sum / weights : kNaN);
        }
        return Column(std::move(smoothed));
    }
    if (n == 1)
        return Column(v);
    if (n == 2)
    {
        const double mean = (v[0] + v[1]) / 2;
        return Column({mean, mean});
    }
    return Column({kNaN});
}

GTreeValue GMathEngine::tv_smoothSG(const GTreeValue& a, const GTreeValue& b)
{
    if (!CheckColumns(a, b, L"smoothSG"))
        return Number(kNaN);
    return Column(SavitzkyGolayFilter(b.Values, a.Values, WindowSetting(GetNumSmoothingPoints()), 2, 0));
}

GTreeValue GMathEngine::tv_derivative(const GTreeValue& a, const GTreeValue& b)
{
    if (!CheckColumns(a, b, L"derivative"))
        return Number(kNaN);
    return Column(WeightedDerivative(b.Values, a.Values, GetNumDerivativePoints()));
}

GTreeValue GMathEngine::tv_secondDerivative(const GTreeValue& a, const GTreeValue& b)
{
    if (!CheckColumns(a, b, L"secondDerivative"))
        return Number(kNaN);
    const int window = GetNumDerivativePoints();
    const std::vector<double> first = WeightedDerivative(b.Values, a.Values, window);
    return Column(WeightedDerivative(b.Values, first, window));
}

namespace
{
// The Savitzky-Golay derivatives fit a quartic, which a window below 5
// points cannot hold: a quadratic there.
std::vector<double> SavitzkyGolayDerivative(const GTreeValue& y, const GTreeValue& x, int derivative)
{
    const int window = GMathEngine::GetNumDerivativePoints();
    return GMathEngine::SavitzkyGolayFilter(x.Values, y.Values, WindowSetting(window), window < 5 ? 2 : 4,
                                            derivative);
}
} // namespace

GTreeValue GMathEngine::tv_derivativeSG(const GTreeValue& a, const GTreeValue& b)
{
    if (!CheckColumns(a, b, L"derivativeSG"))
        return Number(kNaN);
    return Column(SavitzkyGolayDerivative(a, b, 1));
}

GTreeValue GMathEngine::tv_secondDerivativeSG(const GTreeValue& a, const GTreeValue& b)
{
    if (!CheckColumns(a, b, L"secondDerivativeSG"))
        return Number(kNaN);
    return Column(SavitzkyGolayDerivative(a, b, 2));
}

GTreeValue GMathEngine::tv_derivativeTimeShift(const GTreeValue& a, const GTreeValue& b)
{
    if (!CheckColumns(a, b, L"derivativeTimeShift"))
        return Number(kNaN);
    return Column(TimeShiftDerivative(b.Values, a.Values, false));
}

GTreeValue GMathEngine::tv_secondDerivativeTimeShift(const GTreeValue& a, const GTreeValue& b)
{
    if (!CheckColumns(a, b, L"secondDerivativeTimeShift"))
        return Number(kNaN);
    return Column(TimeShiftDerivative(b.Values, a.Values, true));
}
