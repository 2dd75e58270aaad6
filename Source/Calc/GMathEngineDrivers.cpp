// GMathEngine: the drivers that prepare vectors for the numeric kernels.
#include "GMathEngine.h"

#include "GNumericalMethods.h"

#include <Eigen/QR>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace
{
// Fewer bins than this are made.
constexpr double kBinLimit = 100000;
// How close to an edge, in bins, a value counts as on it.
constexpr double kEdgeTolerance = 1e-9;
// Up to this many bins the counting is interleaved.
constexpr std::int32_t kInterleavedBins = 4096;
constexpr double kLargest = std::numeric_limits<double>::max();

// The smallest and the greatest finite value; false when there is none.
bool FiniteExtremes(const std::vector<double>& values, double& minimum, double& maximum)
{
    // Four running pairs, free of branches, so that the loop runs in vector
    // registers.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    double low[4] = {kInf, kInf, kInf, kInf};
    double high[4] = {-kInf, -kInf, -kInf, -kInf};
    const double* v = values.data();
    const std::size_t size = values.size();
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4)
        for (std::size_t t = 0; t < 4; ++t)
        {
            const bool finite = std::fabs(v[i + t]) <= kLargest;
            const double asLow = finite ? v[i + t] : kInf;
            const double asHigh = finite ? v[i + t] : -kInf;
            low[t] = asLow < low[t] ? asLow : low[t];
            high[t] = asHigh > high[t] ? asHigh : high[t];
        }
    for (; i < size; ++i)
        if (std::fabs(v[i]) <= kLargest)
        {
            low[0] = v[i] < low[0] ? v[i] : low[0];
            high[0] = v[i] > high[0] ? v[i] : high[0];
        }
    minimum = std::min(std::min(low[0], low[1]), std::min(low[2], low[3]));
    maximum = std::max(std::max(high[0], high[1]), std::max(high[2], high[3]));
    return minimum <= maximum;
}

// Counts the values into count bins from the first edge, in Tallies
// interleaved tallies per bin (value j counts in tally j mod Tallies); values
// that are not finite count past the bins.
template <std::size_t Tallies>
void CountValues(const std::vector<double>& values, double firstEdge, double inverse, std::int32_t count,
                 std::vector<std::uint64_t>& tally)
{
    tally.assign(Tallies * (static_cast<std::size_t>(count) + 1), 0);
    const double lastBin = count - 1;
    // Bins are worked out a block at a time in vector registers, then
    // counted.
    constexpr std::size_t kBlock = 512;
    std::int32_t at[kBlock];
    const double* v = values.data();
    for (std::size_t first = 0; first < values.size(); first += kBlock)
    {
        const std::size_t size = std::min(kBlock, values.size() - first);
        for (std::size_t j = 0; j < size; ++j)
        {
            // Within the tolerance below an edge a value belongs above it
            // (an edge belongs to the bin it starts), so the position is
            // raised by the tolerance before it is truncated. Positions are
            // not below 0 nor past the last bin but by rounding.
            const double value = v[first + j];
            double position = (value - firstEdge) * inverse + kEdgeTolerance;
            position = position > 0 ? position : 0;
            position = position < lastBin ? position : lastBin;
            const std::int32_t bin = static_cast<std::int32_t>(position);
            at[j] = (std::fabs(value) <= kLargest ? bin : count) * static_cast<std::int32_t>(Tallies);
        }
        std::size_t j = 0;
        for (; j + Tallies <= size; j += Tallies)
            for (std::size_t t = 0; t < Tallies; ++t)
                ++tally[static_cast<std::size_t>(at[j + t]) + t];
        for (; j < size; ++j)
            ++tally[static_cast<std::size_t>(at[j]) + j % Tallies];
    }
}
} // namespace

std::pair<std::vector<double>, std::vector<double>> GMathEngine::fft(const std::vector<double>& x,
                                                                     const std::vector<double>& y,
                                                                     unsigned flags,
                                                                     GFourierWorkspace* workspace)
{
    std::pair<std::vector<double>, std::vector<double>> result;
    if (x.size() >= 2 && y.size() >= 2)
        GNumericalMethods::FFT(static_cast<int>(flags), x, y, result.first, result.second, workspace);
    return result;
}

std::pair<std::vector<double>, std::vector<double>> GMathEngine::histogram(double binWidth, double binStart,
                                                                           const std::vector<double>& values)
{
    std::pair<std::vector<double>, std::vector<double>> result;
    const double width = std::fabs(binWidth);
    // A width of 0 would divide by zero below.
    if (!std::isfinite(width) || width == 0 || !std::isfinite(binStart) || values.empty())
        return result;

    // One pass for the extremes, one to count, each in blocks that run in
    // vector registers.
    double minimum = 0;
    double maximum = 0;
    if (!FiniteExtremes(values, minimum, maximum))
        return result;

    // Positions in bins are taken by the reciprocal of the width, which costs
    // far less than a division; a value on an edge may come out an ulp off
    // it, and the tolerance puts it back.
    const double inverse = 1.0 / width;
    const double firstEdge = binStart + width * std::floor((minimum - binStart) / width);
    const double span = (maximum - firstEdge) * inverse;
    // Counted in floating point: a huge span must not reach an integer
    // conversion.
    if (!std::isfinite(firstEdge) || !(span < kBinLimit))
        return result;
    double bins = std::ceil(span);
    if (bins - span < kEdgeTolerance)
        bins += 1;
    if (!(bins < kBinLimit))
        return result;
    const std::int32_t count = static_cast<std::int32_t>(bins);

    // Consecutive values often fall in one bin: counting them in interleaved
    // tallies keeps each increment from waiting for the one before.
    std::vector<std::uint64_t> tally;
    if (count <= kInterleavedBins)
        CountValues<4>(values, firstEdge, inverse, count, tally);
    else
        CountValues<1>(values, firstEdge, inverse, count, tally);
    const std::size_t tallies = tally.size() / (static_cast<std::size_t>(count) + 1);

    std::vector<double>& centres = result.first;
    std::vector<double>& counts = result.second;
    centres.resize(static_cast<std::size_t>(count));
    counts.resize(static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < centres.size(); ++k)
    {
        centres[k] = static_cast<double>(k) * width + firstEdge + width / 2.0;
        std::uint64_t sum = 0;
        for (std::size_t t = 0; t < tallies; ++t)
            sum += tally[k * tallies + t];
        counts[k] = static_cast<double>(sum);
    }
    return result;
}

namespace
{
// The weights applied at every interior point; W fixed lets the compiler
// unroll the sum for the common windows.
// A derivative's sum is divided by its spacing factor; a smoothing's is not.
template <int W>
void ConvolveInterior(const double* c, const double* y, int first, int last, double scale, bool divide,
                      double* out)
{
    constexpr int half = (W - 1) / 2;
    double weights[W];
    for (int j = 0; j < W; ++j)
        weights[j] = c[j];
    for (int p = first; p < last; ++p)
    {
        const double* window0 = y + (p - half);
        double value = 0.0;
        for (int j = 0; j < W; ++j)
            value += weights[j] * window0[j];
        out[p] = value;
    }
    if (divide)
        for (int p = first; p < last; ++p)
            out[p] /= scale;
}

void ConvolveInterior(const double* c, const double* y, int points, int first, int last, double scale,
                      bool divide, double* out)
{
    switch (points)
    {
    case 3: return ConvolveInterior<3>(c, y, first, last, scale, divide, out);
    case 5: return ConvolveInterior<5>(c, y, first, last, scale, divide, out);
    case 7: return ConvolveInterior<7>(c, y, first, last, scale, divide, out);
    case 9: return ConvolveInterior<9>(c, y, first, last, scale, divide, out);
    case 11: return ConvolveInterior<11>(c, y, first, last, scale, divide, out);
    case 13: return ConvolveInterior<13>(c, y, first, last, scale, divide, out);
    case 15: return ConvolveInterior<15>(c, y, first, last, scale, divide, out);
    default: break;
    }
    const int half = (points - 1) / 2;
    for (int p = first; p < last; ++p)
    {
        const double* window0 = y + (p - half);
        double value = 0.0;
        for (int j = 0; j < points; ++j)
            value += c[j] * window0[j];
        out[p] = divide ? value / scale : value;
    }
}

// The least-squares polynomial of a window of points fitted on their own x,
// by a column-pivoting QR factorisation of its design matrix (the normal
// equations of uneven points lose up to half the digits), and its
// derivative at one x. The matrices are kept from window to window.
class OwnXFit
{
public:
    OwnXFit(int points, int order) : mDesign(points, order + 1), mQR(points, order + 1), mOrder(order) {}

    // The derivative-th derivative at x = at of the polynomial through the
    // points x[0 .. count - 1], y[0 .. count - 1]; NaN when they do not hold
    // the polynomial (fewer distinct x than it has coefficients).
    double DerivativeAt(const double* x, const double* y, int count, double at, int derivative)
    {
        const auto [lowest, highest] = std::minmax_element(x, x + count);
        // x centred on the window and scaled to [-1, 1], so that the powers
        // stay of one size.
        const double centre = 0.5 * (*lowest + *highest);
        const double radius = 0.5 * (*highest - *lowest);
        if (!(radius > 0))
            return std::numeric_limits<double>::quiet_NaN();
        for (int j = 0; j < count; ++j)
        {
            const double t = (x[j] - centre) / radius;
            double power = 1.0;
            for (int k = 0; k <= mOrder; ++k)
            {
                mDesign(j, k) = power;
                power *= t;
            }
        }
        mQR.compute(mDesign);
        if (mQR.rank() <= mOrder)
            return std::numeric_limits<double>::quiet_NaN();
        const Eigen::VectorXd coefficients = mQR.solve(Eigen::Map<const Eigen::VectorXd>(y, count));
        // d/dx of sum c_k t^k is the sum of c_k k! / (k - d)! t^(k - d) over
        // the radius to the d.
        const double t = (at - centre) / radius;
        double value = 0.0;
        for (int k = mOrder; k >= derivative; --k)
        {
            double factor = 1.0;
            for (int f = k - derivative + 1; f <= k; ++f)
                factor *= f;
            value = value * t + factor * coefficients(k);
        }
        return value / std::pow(radius, derivative);
    }

private:
    Eigen::MatrixXd mDesign;
    Eigen::ColPivHouseholderQR<Eigen::MatrixXd> mQR;
    int mOrder;
};

// Whether the points first .. last lie on an even grid (see
// GMathEngine::kEvenSpacing) whose step is step.
bool WindowOnGrid(const double* x, int first, int last, double step)
{
    const double span = x[last] - x[first];
    const double own = span / (last - first);
    if (!(std::fabs(own - step) <= GMathEngine::kEvenSpacing * std::fabs(step)))
        return false;
    const double allowed = GMathEngine::kEvenSpacing * std::fabs(span);
    for (int j = first + 1; j < last; ++j)
        if (!(std::fabs(x[j] - x[first] - (j - first) * own) <= allowed))
            return false;
    return true;
}
} // namespace

std::vector<double> GMathEngine::SavitzkyGolayFilter(const std::vector<double>& x, const std::vector<double>& y,
                                                     unsigned window, unsigned order, int derivative)
{
    std::vector<double> filtered;
    // Most columns have no blank row: their own storage serves, with no
    // copies and no gaps to put back.
    const std::size_t allRows = std::min(x.size(), y.size());
    bool allEven = false;
    const bool noGaps = FiniteOnGrid(x.data(), y.data(), allRows, &allEven);
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<std::uint32_t> gaps;
    if (!noGaps)
        StripOutNANs(x, y, &xs, &ys, &gaps);
    const double* xp = noGaps ? x.data() : xs.data();
    const double* yp = noGaps ? y.data() : ys.data();
    const std::size_t n = noGaps ? allRows : xs.size();
    // The weights exist up to order 6, and only for a derivative the
    // polynomial has.
    if (n <= order || window <= 1 || order > 6 || derivative < 0 || derivative > static_cast<int>(order))
        return filtered;

    std::size_t w = std::min<std::size_t>(window, n);
    if (w % 2 == 0)
        --w;
    // A polynomial of order m needs m + 1 points; an odd order thus gets a
    // window of order + 2, which the points may not reach.
    if (w <= order)
        w = order + 1;
    if (w % 2 == 0)
        ++w;
    if (w > n)
        return filtered;
    const int half = static_cast<int>((w - 1) / 2);
    const int points = static_cast<int>(w);
    const int count = static_cast<int>(n);

    // The kernel counts its weights from 1.
    std::vector<double> symmetric(w + 1, 0.0);
    GNumericalMethods::SavitskyGolay(symmetric.data(), points, half, half, derivative, static_cast<int>(order));
    std::vector<double> oneSided(w + 1, 0.0);

    // The weights hold for points on the grid of the first two points'
    // spacing; a derivative in offsets is one in x divided by that step (its
    // sign too: x may fall). A window off that grid is fitted on its own x.
    const double step = n >= 2 ? xp[1] - xp[0] : std::numeric_limits<double>::quiet_NaN();
    if (!noGaps)
        FiniteOnGrid(xp, yp, n, &allEven);
    double scale = 1.0;
    if (derivative > 0)
        scale = derivative == 1 ? step : 0.5 * step * step;
    auto onGrid = [&](int first) { return allEven || WindowOnGrid(xp, first, first + points - 1, step); };
    std::optional<OwnXFit> ownX;
    auto fitOwnX = [&](int first, int p)
    {
        if (!ownX)
            ownX.emplace(points, static_cast<int>(order));
        return ownX->DerivativeAt(xp + first, yp + first, points, xp[p], derivative);
    };

    // Every row up to the last kept point gets its entry; the dropped ones
    // hold NaN. The kept points are filtered into the front first and then
    // spread out from the back, each moving only towards the end.
    std::size_t rows = n;
    for (std::uint32_t gap : gaps)
        rows += gap;
    filtered.resize(rows);
    double* out = filtered.data();
    // The points within half a window of an end take weights of their own.
    auto filterNearEnd = [&](int p)
    {
        const int nl = p < half ? p : 2 * half - (count - 1 - p);
        const int nr = 2 * half - nl;
        if (!onGrid(p - nl))
        {
            out[p] = fitOwnX(p - nl, p);
            return;
        }
        std::fill(oneSided.begin(), oneSided.end(), 0.0);
        GNumericalMethods::SavitskyGolay(oneSided.data(), points, nl, nr, derivative, static_cast<int>(order));
        const double* c = oneSided.data() + 1;
        const double* window0 = yp + (p - nl);
        double value = 0.0;
        for (int j = 0; j < points; ++j)
            value += c[j] * window0[j];
        out[p] = derivative > 0 ? value / scale : value;
    };
    // The window fits the points, so the interior is never empty.
    for (int p = 0; p < half; ++p)
        filterNearEnd(p);
    if (allEven)
        ConvolveInterior(symmetric.data() + 1, yp, points, half, count - half, scale, derivative > 0, out);
    else
        // Runs of windows on the grid are convolved, the rest fitted.
        for (int p = half; p < count - half;)
        {
            int end = p;
            while (end < count - half && onGrid(end - half))
                ++end;
            ConvolveInterior(symmetric.data() + 1, yp, points, p, end, scale, derivative > 0, out);
            for (p = end; p < count - half && !onGrid(p - half); ++p)
                out[p] = fitOwnX(p - half, p);
        }
    for (int p = count - half; p < count; ++p)
        filterNearEnd(p);
    if (!noGaps)
    {
        std::size_t row = rows;
        for (std::size_t p = n; p-- > 0;)
        {
            out[--row] = out[p];
            for (std::uint32_t g = 0; g < gaps[p]; ++g)
                out[--row] = std::numeric_limits<double>::quiet_NaN();
        }
    }
    return filtered;
}
