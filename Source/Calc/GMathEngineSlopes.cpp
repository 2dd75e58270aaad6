// GMathEngine: the weighted slope at a point of a trace or a model.
#include "GMathEngine.h"
#include "GRealPoint.h"

#include <limits>

double GMathEngine::WeightedDerivativeAt(const std::vector<GRealPoint>& points, int row, int window)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const int n = static_cast<int>(points.size());
    if (n == 0 || row < 0 || row >= n)
        return kNaN;
    const int h = (window - 1) / 2;
    double sum = 0.0;
    double total = 0.0;
    for (int i = 1; i <= h; ++i)
    {
        const int lo = row - i < 1 ? 0 : row - i;
        const int hi = row + i >= n - 1 ? n - 1 : row + i;
        const double dx = points[hi].x - points[lo].x;
        if (dx == 0.0)
            return kNaN;
        const double weight = h - i + 1;
        sum += (points[hi].y - points[lo].y) * weight / dx;
        total += weight;
    }
    return total >= 1.0 ? sum / total : kNaN;
}
