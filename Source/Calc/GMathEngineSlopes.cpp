// GMathEngine: the weighted slope at one point, for the derivative column
// functions, the tangent of graph traces and the slope of function models.
#include "GMathEngine.h"
#include "GRealPoint.h"

#include <algorithm>
#include <limits>

namespace
{
// The weighted mean of the central differences around row over n points
// read through xAt and yAt. A row outside the points reads nothing: a
// tangent asked of an empty trace, or beyond its end, has no slope.
template <typename XAt, typename YAt>
double WeightedSlope(int n, int row, int window, XAt xAt, YAt yAt)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    if (n <= 0 || row < 0 || row >= n)
        return kNaN;
    const int h = (window - 1) / 2;
    double sum = 0.0;
    double total = 0.0;
    for (int i = 1; i <= h; ++i)
    {
        const int lo = row - i < 1 ? 0 : row - i;
        const int hi = row + i >= n - 1 ? n - 1 : row + i;
        const double dx = xAt(hi) - xAt(lo);
        if (dx == 0.0)
            return kNaN;
        const double weight = h - i + 1;
        sum += (yAt(hi) - yAt(lo)) * weight / dx;
        total += weight;
    }
    return total >= 1.0 ? sum / total : kNaN;
}
} // namespace

double GMathEngine::WeightedDerivativeAt(const std::vector<GRealPoint>& points, int row, int window)
{
    const GRealPoint* p = points.data();
    return WeightedSlope(
        static_cast<int>(std::min<std::size_t>(points.size(), std::numeric_limits<int>::max())), row, window,
        [p](int k) { return p[k].x; }, [p](int k) { return p[k].y; });
}

double GMathEngine::WeightedColumnDerivativeAt(const std::vector<double>& x, const std::vector<double>& y, int row,
                                               int window)
{
    const double* xs = x.data();
    const double* ys = y.data();
    const std::size_t n = std::min({x.size(), y.size(), static_cast<std::size_t>(std::numeric_limits<int>::max())});
    return WeightedSlope(static_cast<int>(n), row, window, [xs](int k) { return xs[k]; },
                         [ys](int k) { return ys[k]; });
}
