// GMathEngine: the drivers that prepare vectors for the numeric kernels.
#include "GMathEngine.h"

#include "GNumericalMethods.h"

#include <cmath>
#include <cstddef>

namespace
{
// Fewer bins than this are made.
constexpr double kBinLimit = 100000;
// How close to an edge, in bins, a value counts as on it.
constexpr double kEdgeTolerance = 1e-9;
} // namespace

std::pair<std::vector<double>, std::vector<double>>
GMathEngine::fft(const std::vector<double>& x, const std::vector<double>& y, unsigned flags)
{
    std::pair<std::vector<double>, std::vector<double>> result;
    if (x.size() >= 2 && y.size() >= 2)
        GNumericalMethods::FFT(static_cast<int>(flags), x, y, result.first, result.second);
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

    bool found = false;
    double minimum = 0;
    double maximum = 0;
    for (double v : values)
    {
        if (!std::isfinite(v))
            continue;
        if (!found)
        {
            minimum = maximum = v;
            found = true;
        }
        else if (v < minimum)
            minimum = v;
        else if (v > maximum)
            maximum = v;
    }
    if (!found)
        return result;

    const double firstEdge = binStart + width * std::floor((minimum - binStart) / width);
    const double span = (maximum - firstEdge) / width;
    // Counted in floating point: a huge span must not reach an integer
    // conversion.
    if (!std::isfinite(firstEdge) || !(span < kBinLimit))
        return result;
    double bins = std::ceil(span);
    if (bins - span < kEdgeTolerance)
        bins += 1;
    if (!(bins < kBinLimit))
        return result;

    const std::size_t count = static_cast<std::size_t>(bins);
    std::vector<double>& centres = result.first;
    std::vector<double>& counts = result.second;
    centres.resize(count);
    counts.assign(count, 0.0);
    for (std::size_t k = 0; k < count; ++k)
        centres[k] = static_cast<double>(k) * width + firstEdge + width / 2.0;
    for (double v : values)
    {
        if (!std::isfinite(v))
            continue;
        double position = (v - firstEdge) / width;
        const double above = std::ceil(position);
        if (above - position < kEdgeTolerance)
            position = above;
        // Rounding can put the smallest value a hair below the first edge or
        // the greatest past the last bin; they belong to the end bins.
        std::size_t bin = position > 0 ? static_cast<std::size_t>(position) : 0;
        if (bin >= count)
            bin = count - 1;
        counts[bin] += 1.0;
    }
    return result;
}
