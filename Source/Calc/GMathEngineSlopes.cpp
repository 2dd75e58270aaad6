// GMathEngine: the weighted slope at one point, for the derivative column
// functions, the tangent of graph traces and the slope of function models,
// and the check whether a column is evenly spaced, which the slopes and the
// Savitzky-Golay filter share.
#include "GMathEngine.h"
#include "GRealPoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Whether points first to last lie on an even grid of x.
template <typename XAt>
bool EvenlySpaced(int first, int last, XAt xAt)
{
    if (last - first < 2)
        return true;
    const double x0 = xAt(first);
    const double span = xAt(last) - x0;
    const double step = span / (last - first);
    const double allowed = GMathEngine::kEvenSpacing * std::fabs(span);
    for (int j = first + 1; j < last; ++j)
        if (!(std::fabs(xAt(j) - x0 - (j - first) * step) <= allowed))
            return false;
    return true;
}

// The slope at row of the parabola through row and the rows p and q, from
// the two slopes out of row: exact for a quadratic at any spacing. NaN when
// two of the three share an x (or y is not a number).
template <typename XAt, typename YAt>
double ParabolaSlope(int row, int p, int q, XAt xAt, YAt yAt)
{
    const double hp = xAt(p) - xAt(row);
    const double hq = xAt(q) - xAt(row);
    if (hp == 0.0 || hq == 0.0 || hp == hq)
        return kNaN;
    const double sp = (yAt(p) - yAt(row)) / hp;
    const double sq = (yAt(q) - yAt(row)) / hq;
    return (sp * hq - sq * hp) / (hq - hp);
}

// The weighted mean of the slopes across pairs of points around row, over
// n points read through xAt and yAt: pair d (d = 1 .. h, clamped to the
// ends) weighs h - d + 1. On even spacing each is the chord of the pair,
// whose middle is the row away from the ends. On uneven spacing a chord's
// middle is not the row, so each pair gives the slope at the row of the
// parabola through the pair and the row instead (at an end row, through the
// pair and the next point in), unless the row shares its x with one of
// them. A row outside the points reads nothing: a tangent asked of an empty
// trace, or beyond its end, has no slope.
// When onGrid, the points are known to be evenly spaced.
template <typename XAt, typename YAt>
double WeightedSlope(int n, int row, int window, XAt xAt, YAt yAt, bool onGrid = false)
{
    if (n <= 0 || row < 0 || row >= n)
        return kNaN;
    const int h = (window - 1) / 2;
    // The points the slopes read, with the next point in at an end row.
    int first = std::max(row - h, 0);
    int last = std::min(row + h, n - 1);
    if (row == 0)
        last = std::max(last, std::min(2, n - 1));
    if (row == n - 1)
        first = std::min(first, std::max(n - 3, 0));
    const bool even = onGrid || EvenlySpaced(first, last, xAt);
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
        double slope = kNaN;
        if (!even && n >= 3)
            slope = lo == row   ? ParabolaSlope(row, hi > row + 1 ? row + 1 : row + 2, hi, xAt, yAt)
                    : hi == row ? ParabolaSlope(row, lo, lo < row - 1 ? row - 1 : row - 2, xAt, yAt)
                                : ParabolaSlope(row, lo, hi, xAt, yAt);
        // Where no parabola can be drawn (the row shares an x with another
        // point) the chord stands, as it does on even spacing.
        if (std::isnan(slope))
            sum += (yAt(hi) - yAt(lo)) * weight / dx;
        else
            sum += slope * weight;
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

void GMathEngine::WeightedColumnDerivatives(const double* x, const double* y, int n, int window, bool onGrid,
                                            double* out)
{
    auto xAt = [x](int k) { return x[k]; };
    auto yAt = [y](int k) { return y[k]; };
    const int h = (window - 1) / 2;
    if (!onGrid || h < 1 || n <= 2 * h)
    {
        for (int k = 0; k < n; ++k)
            out[k] = WeightedSlope(n, k, window, xAt, yAt, onGrid);
        return;
    }
    // Evenly spaced: away from the ends the pairs need no clamping, and the
    // sums are those of WeightedSlope, term by term.
    double total = 0.0;
    for (int i = 1; i <= h; ++i)
        total += h - i + 1;
    for (int k = 0; k < h; ++k)
        out[k] = WeightedSlope(n, k, window, xAt, yAt, true);
    for (int k = h; k < n - h; ++k)
    {
        double sum = 0.0;
        for (int i = 1; i <= h; ++i)
        {
            const double dx = x[k + i] - x[k - i];
            sum += (y[k + i] - y[k - i]) * static_cast<double>(h - i + 1) / dx;
            if (dx == 0.0)
                sum = kNaN;
        }
        out[k] = sum / total;
    }
    for (int k = n - h; k < n; ++k)
        out[k] = WeightedSlope(n, k, window, xAt, yAt, true);
}

bool GMathEngine::FiniteOnGrid(const double* x, const double* y, std::size_t rows, bool* onGrid)
{
    // One pass of loads, free of branches and of comparisons in the loop: a
    // value times 0 is 0 unless it is infinite or not a number, which stays
    // in the sums; the largest deviation of a spacing is kept apart. Two of
    // each, so that neither waits for the one before.
    const double step = rows >= 2 ? x[1] - x[0] : 0.0;
    double zero[2] = {rows > 0 ? x[0] * 0.0 + y[0] * 0.0 : 0.0, 0.0};
    double deviation[2] = {0.0, 0.0};
    std::size_t i = 1;
    for (; i + 2 <= rows; i += 2)
        for (std::size_t t = 0; t < 2; ++t)
        {
            zero[t] += x[i + t] * 0.0 + y[i + t] * 0.0;
            deviation[t] = std::max(deviation[t], std::fabs((x[i + t] - x[i + t - 1]) - step));
        }
    for (; i < rows; ++i)
    {
        zero[0] += x[i] * 0.0 + y[i] * 0.0;
        deviation[0] = std::max(deviation[0], std::fabs((x[i] - x[i - 1]) - step));
    }
    // A spacing that is not a number comes only from a value that is not
    // finite, which the sums hold.
    const bool finite = zero[0] + zero[1] == 0.0;
    if (onGrid)
        *onGrid = finite && std::max(deviation[0], deviation[1]) <= 0.25 * kEvenSpacing * std::fabs(step);
    return finite;
}
