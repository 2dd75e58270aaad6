// GMathEngine: the functions that measure a periodic signal over windows of
// x: the peak rate (rate, beatsPerMinute), the period of the extremes and
// the amplitude.
#include "GMathEngine.h"

#include "GColumn.h"
#include "GDataWindow.h"
#include "GStdObject.h"
#include "GTimeUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

// The rows below the shorter length where y and x are both finite.
void Compact(const std::vector<double>& y, const std::vector<double>& x, std::vector<double>& ys,
             std::vector<double>& xs)
{
    const std::size_t rows = std::min(y.size(), x.size());
    ys.reserve(rows);
    xs.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i)
        if (std::isfinite(y[i]) && std::isfinite(x[i]))
        {
            ys.push_back(y[i]);
            xs.push_back(x[i]);
        }
}

// The window width: a width not above 0 (or NaN) stands for a tenth of the
// x range; 0 when there is nothing to measure (no range, or a width beyond
// it).
double WindowWidth(const std::vector<double>& xs, double width)
{
    const double xmin = GUtils::FindMinimum(xs);
    const double xmax = GUtils::FindMaximum(xs);
    double w = width;
    if (!(w > 0))
        w = std::fabs(xmax - xmin) / 10.0;
    if (!(w > 0) || xmax - xmin < w)
        return 0;
    return w;
}

// The first index from `from` on whose x lies at least w from x[from]; n
// when there is none.
std::size_t FirstBeyond(const std::vector<double>& xs, std::size_t from, double w)
{
    const std::size_t n = xs.size();
    std::size_t b = from;
    while (b < n && !(std::fabs(xs[b] - xs[from]) >= w))
        ++b;
    return b;
}

// The value at position `at` of the result, after NaN at the positions
// before it that hold nothing yet.
void PlaceAt(std::vector<double>& values, std::size_t at, double value)
{
    if (values.size() < at)
        values.resize(at, kNaN);
    values.push_back(value);
}

// The peak rate of every window of the compacted (y, x): one rate per
// window at the position of the first point after it.
std::vector<double> WindowedRates(const std::vector<double>& y, const std::vector<double>& x, double width,
                                  double level1, double level2, double minimumSwing, double step)
{
    std::vector<double> rates;
    std::vector<double> ys;
    std::vector<double> xs;
    Compact(y, x, ys, xs);
    const std::size_t n = xs.size();
    if (n == 0)
        return rates;
    const double w = WindowWidth(xs, width);
    if (w == 0)
        return rates;
    const bool overlapping = step != 0 && w > step;
    std::size_t start = 0;
    while (start < n)
    {
        if (xs[n - 1] - xs[start] < w)
            break;
        const std::size_t beyond = FirstBeyond(xs, start, w);
        // xs[n-1] lies w or more from the start, so some point does.
        if (beyond >= n)
            break;
        PlaceAt(rates, beyond,
                GMathEngine::PeakRateInRange(ys, xs, level1, level2, minimumSwing,
                                             static_cast<unsigned>(start),
                                             static_cast<unsigned>(beyond - 1)));
        if (overlapping)
        {
            std::size_t next = start + 1;
            while (next < n && !(std::fabs(xs[next] - xs[start]) >= step))
                ++next;
            start = next;
        }
        else
            // The point that ends a window belongs to none.
            start = beyond + 1;
    }
    return rates;
}

// rate and beatsPerMinute: two columns, then five numbers.
bool CheckRateArguments(const GTreeValue* const arguments[7], const wchar_t* function)
{
    if (!GMathEngine::CheckColumn(*arguments[0], 1, function) ||
        !GMathEngine::CheckColumn(*arguments[1], 2, function))
        return false;
    for (int i = 2; i < 7; ++i)
        if (!GMathEngine::CheckNumber(*arguments[i], i + 1, function))
            return false;
    return true;
}

// period and amplitude: the two columns, then the width, level 2 and
// level 1, each reported by its own position.
bool CheckWindowArguments(const GTreeValue& y, const GTreeValue& x, const GTreeValue& level1,
                          const GTreeValue& level2, const GTreeValue& width, const wchar_t* function)
{
    return GMathEngine::CheckColumn(y, 1, function) && GMathEngine::CheckColumn(x, 2, function) &&
           GMathEngine::CheckNumber(width, 5, function) && GMathEngine::CheckNumber(level2, 4, function) &&
           GMathEngine::CheckNumber(level1, 3, function);
}
} // namespace

double GMathEngine::PeakRateInRange(const std::vector<double>& y, const std::vector<double>& x, double level1,
                                    double level2, double minimumSwing, unsigned first, unsigned last,
                                    std::vector<unsigned>* peaks, double* swing)
{
    const std::size_t rows = std::min(y.size(), x.size());
    if (rows == 0 || first >= rows)
        return 0;
    last = static_cast<unsigned>(std::min<std::size_t>(last, rows - 1));
    if (last < first)
        return 0;

    double lo = y[first];
    double hi = y[first];
    for (std::size_t i = first + std::size_t{1}; i <= last; ++i)
    {
        if (y[i] <= lo)
            lo = y[i];
        if (y[i] >= hi)
            hi = y[i];
    }
    const double range = hi - lo;
    if (!(range > minimumSwing))
        return 0;
    const double upper = lo + range * std::max(level1, level2) / 100;
    const double lower = lo + range * std::min(level1, level2) / 100;

    // Armed until a peak is taken; re-armed only once y has fallen to the
    // lower threshold, so a signal wobbling between the two counts once.
    std::vector<unsigned> found;
    bool armed = true;
    double peakValue = 0;
    for (std::size_t p = first; p <= last; ++p)
    {
        const double v = y[p];
        if (v >= upper)
        {
            if (armed)
            {
                found.push_back(static_cast<unsigned>(p));
                peakValue = v;
                armed = false;
            }
            if (v > peakValue)
            {
                found.back() = static_cast<unsigned>(p);
                peakValue = v;
            }
        }
        else if (v <= lower)
            armed = true;
    }

    double rate = 0;
    if (found.size() >= 2)
    {
        const double dx = x[found.back()] - x[found.front()];
        if (dx != 0)
            rate = static_cast<double>(found.size() - 1) / dx;
    }
    if (peaks)
        *peaks = found;
    if (swing)
        *swing = std::fabs(hi - lo);
    return rate;
}

GTreeValue GMathEngine::tv_rate(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c,
                                const GTreeValue& d, const GTreeValue& e, const GTreeValue& f,
                                const GTreeValue& g)
{
    const GTreeValue* const arguments[7] = {&a, &b, &c, &d, &e, &f, &g};
    if (!CheckRateArguments(arguments, L"rate"))
        return Number(kNaN);
    return GTreeValue::MakeColumn(
        WindowedRates(a.Values, b.Values, c.Scalar, d.Scalar, e.Scalar, f.Scalar, g.Scalar));
}

GTreeValue GMathEngine::tv_beatsPerMinute(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c,
                                          const GTreeValue& d, const GTreeValue& e, const GTreeValue& f,
                                          const GTreeValue& g)
{
    const GTreeValue* const arguments[7] = {&a, &b, &c, &d, &e, &f, &g};
    if (!CheckRateArguments(arguments, L"beatsPerMinute"))
        return Number(kNaN);
    // The times and their units come from the column itself, so the second
    // argument must name one: an expression has no units.
    auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(b.ColumnID));
    if (b.ColumnID == 0 || !column)
        return Number(kNaN);
    std::vector<double> seconds = column->GetValidValues();
    const int unit = GTimeUtils::GetTimeUnitFromString(column->GetUnits());
    if (unit != 1)
        for (double& t : seconds)
            t = GTimeUtils::ConvertUnitsToSeconds(t, unit);
    std::vector<double> beats =
        WindowedRates(a.Values, seconds, c.Scalar, d.Scalar, e.Scalar, f.Scalar, g.Scalar);
    for (double& r : beats)
        r *= 60;
    return GTreeValue::MakeColumn(std::move(beats));
}

GTreeValue GMathEngine::tv_period(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c,
                                  const GTreeValue& d, const GTreeValue& e)
{
    if (!CheckWindowArguments(a, b, c, d, e, L"period"))
        return Number(0);
    const std::vector<double>& y = a.Values;
    const std::vector<double>& x = b.Values;
    if (y.empty() || y.size() != x.size())
        return Number(kNaN);
    const double lowFraction = c.Scalar / 100.0;
    const double highFraction = d.Scalar / 100.0;
    GDataWindow window(y, x);
    window.SetWidth(e.Scalar);
    const std::uint32_t firstEnd = window.GetLastIndex();
    std::vector<double> periods;
    if (firstEnd == 0)
        return GTreeValue::MakeColumn(std::move(periods));
    periods.reserve(y.size());
    periods.assign(firstEnd, kNaN);
    // The period of the window starting at row s sits at row firstEnd + s.
    while (!window.IsAtEnd())
    {
        periods.push_back(window.GetPeriod(lowFraction, highFraction));
        window.Next();
    }
    return GTreeValue::MakeColumn(std::move(periods));
}

GTreeValue GMathEngine::tv_amplitude(const GTreeValue& a, const GTreeValue& b, const GTreeValue& c,
                                     const GTreeValue& d, const GTreeValue& e)
{
    if (!CheckWindowArguments(a, b, c, d, e, L"amplitude"))
        return Number(kNaN);
    std::vector<double> amplitudes;
    std::vector<double> ys;
    std::vector<double> xs;
    Compact(a.Values, b.Values, ys, xs);
    const std::size_t n = xs.size();
    const double w = n == 0 ? 0 : WindowWidth(xs, e.Scalar);
    std::size_t start = 0;
    while (w > 0 && start < n)
    {
        if (xs[n - 1] - xs[start] < w)
            break;
        const std::size_t beyond = FirstBeyond(xs, start, w);
        if (beyond >= n)
            break;
        // The swing of the window; a flat one leaves it at 0.
        double swing = 0;
        PeakRateInRange(ys, xs, c.Scalar / 100, d.Scalar / 100, 0, static_cast<unsigned>(start),
                        static_cast<unsigned>(beyond - 1), nullptr, &swing);
        PlaceAt(amplitudes, beyond, swing);
        start = beyond + 1;
    }
    return GTreeValue::MakeColumn(std::move(amplitudes));
}
