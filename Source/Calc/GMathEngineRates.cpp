// GMathEngine: the functions that measure a periodic signal over windows of
// x: the peak rate (rate, beatsPerMinute), the period of the extremes and
// the amplitude.
#include "GMathEngine.h"

#include "GColumn.h"
#include "GDataWindow.h"
#include "GStdObject.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "SExtremaScan.h"

#include <algorithm>
#include <bit>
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

// The extremes of a window whose two ends only move forward, kept in two
// monotone queues so that each row enters and leaves once. NaN rows are
// never extremes; an empty window gives -1e99 and 1e99, as a window of
// NaN does when scanned.
class SlidingExtremes
{
public:
    explicit SlidingExtremes(const std::vector<double>& values) : mValues(values) {}

    // The window becomes rows first..last.
    void Move(std::size_t first, std::size_t last)
    {
        for (; mNext <= last; ++mNext)
        {
            const double v = mValues[mNext];
            if (std::isnan(v))
                continue;
            mHighs.Add(mNext, [&](std::size_t k) { return mValues[k] <= v; });
            mLows.Add(mNext, [&](std::size_t k) { return mValues[k] >= v; });
        }
        mHighs.DropBefore(first);
        mLows.DropBefore(first);
    }
    double Maximum() const { return mHighs.Empty() ? -1e99 : std::max(-1e99, mValues[mHighs.Front()]); }
    double Minimum() const { return mLows.Empty() ? 1e99 : std::min(1e99, mValues[mLows.Front()]); }
    // The extremes themselves, of a window holding a number.
    double Highest() const { return mValues[mHighs.Front()]; }
    double Lowest() const { return mValues[mLows.Front()]; }

private:
    // Rows in order, each worse than the one before it; the rows that left
    // the window are dropped in bulk now and then.
    class Queue
    {
    public:
        template <class Beaten> void Add(std::size_t row, Beaten beaten)
        {
            while (mRows.size() > mFront && beaten(mRows.back()))
                mRows.pop_back();
            if (mFront > 4096 && mFront * 2 > mRows.size())
            {
                mRows.erase(mRows.begin(), mRows.begin() + static_cast<std::ptrdiff_t>(mFront));
                mFront = 0;
            }
            mRows.push_back(row);
        }
        void DropBefore(std::size_t first)
        {
            while (mFront < mRows.size() && mRows[mFront] < first)
                ++mFront;
        }
        bool Empty() const { return mFront == mRows.size(); }
        std::size_t Front() const { return mRows[mFront]; }

    private:
        std::vector<std::size_t> mRows;
        std::size_t mFront = 0;
    };

    const std::vector<double>& mValues;
    Queue mHighs;
    Queue mLows;
    std::size_t mNext = 0;
};

// Same value, NaN included.
bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The period of every window of a row-by-row walk along ascending x, as
// GDataWindow gives it, in time proportional to the rows plus the extremes
// the windows hold. A row strictly between the thresholds closes every
// stretch, so a scan from any start agrees with one long scan after the
// first such row: each window scans only up to that row itself and takes
// the rest from a scan kept while its thresholds stay the same.
std::vector<double> SlidingPeriods(const std::vector<double>& y, const std::vector<double>& x, double width,
                                   double valleyFraction, double peakFraction)
{
    const std::size_t count = x.size();
    std::vector<double> periods;
    // The last row of the window starting at s: the row before the first
    // one past x[s] + width (the start row always belongs).
    std::size_t past = 1;
    auto lastOf = [&](std::size_t s)
    {
        const double end = x[s] + width;
        past = std::max(past, s + 1);
        while (past < count && !(end < x[past]))
            ++past;
        return past - 1;
    };
    const std::size_t firstEnd = lastOf(0);
    if (firstEnd == 0)
        return periods;
    periods.reserve(count);
    periods.assign(firstEnd, kNaN);

    SlidingExtremes extremes(y);
    // The long scan, its extremes and the rows that closed them.
    SExtremaScan kept;
    bool keptValid = false;
    std::size_t keptNext = 0;
    std::vector<std::size_t> keptExtremes[2];
    std::vector<std::size_t> keptClosers[2];
    std::vector<std::size_t> own[2];
    // For each row the long scan has read: its state after the row, and for
    // a row in a closed stretch the row that closed it and the extreme of the
    // stretch from the row on.
    constexpr std::size_t kOpen = static_cast<std::size_t>(-1);
    std::vector<std::uint8_t> keptState(count);
    std::vector<std::size_t> regionEnd(count, kOpen);
    std::vector<std::size_t> tailExtreme(count);
    for (std::size_t s = 0; s + 1 < count; ++s)
    {
        const double end = x[s] + width;
        if (std::isnan(end) || end > x.back())
            break;
        const std::size_t last = lastOf(s);
        extremes.Move(s, last);
        const double maximum = extremes.Maximum();
        const double minimum = extremes.Minimum();
        const double high = maximum - std::fabs(peakFraction * maximum);
        const double low = minimum + std::fabs(valleyFraction * minimum);
        if (!keptValid || !SameBits(kept.high, high) || !SameBits(kept.low, low))
        {
            kept = SExtremaScan{};
            kept.high = high;
            kept.low = low;
            keptValid = true;
            keptNext = s;
            for (int k = 0; k < 2; ++k)
            {
                keptExtremes[k].clear();
                keptClosers[k].clear();
            }
        }
        for (; keptNext <= last; ++keptNext)
        {
            const auto before = kept.state;
            const std::size_t regionStart = kept.regionStart;
            kept.Step(y, keptNext,
                      [&](bool peak, std::size_t at)
                      {
                          keptExtremes[peak].push_back(at);
                          keptClosers[peak].push_back(keptNext);
                      });
            keptState[keptNext] = static_cast<std::uint8_t>(kept.state);
            regionEnd[keptNext] = kOpen;
            if (before != SExtremaScan::kOutside && kept.state != before)
            {
                // The stretch is closed: the extreme of each of its tails,
                // the first one on a tie as the scan takes it.
                const bool high = before == SExtremaScan::kHigh;
                std::size_t best = keptNext - 1;
                for (std::size_t i = keptNext; i-- > regionStart;)
                {
                    if (high ? y[i] >= y[best] : y[i] <= y[best])
                        best = i;
                    tailExtreme[i] = best;
                    regionEnd[i] = keptNext;
                }
            }
        }

        // This window's own scan, up to the first row between the thresholds,
        // or straight from the long scan when the start row lies inside one
        // of its stretches of the same kind: the two scans leave that
        // stretch together, this one with the extreme of its tail.
        own[0].clear();
        own[1].clear();
        std::size_t joined = last + 1;
        SExtremaScan scan;
        scan.high = high;
        scan.low = low;
        scan.Enter(s, y[s]);
        if (scan.state == SExtremaScan::kOutside)
            joined = s;
        else if (keptState[s] == static_cast<std::uint8_t>(scan.state))
        {
            if (regionEnd[s] != kOpen)
            {
                joined = regionEnd[s];
                if (tailExtreme[s] != s)
                    own[scan.state == SExtremaScan::kHigh].push_back(tailExtreme[s]);
            }
        }
        else
        {
            scan = SExtremaScan{};
            scan.high = high;
            scan.low = low;
            for (std::size_t i = s; i <= last; ++i)
            {
                scan.Step(y, i, [&](bool peak, std::size_t at) { own[peak].push_back(at); });
                if (!(y[i] >= high) && !(y[i] <= low))
                {
                    joined = i;
                    break;
                }
            }
        }
        // The long scan's extremes closed after that row, inside the window.
        std::size_t from[2] = {0, 0};
        std::size_t to[2] = {0, 0};
        for (int k = 0; k < 2; ++k)
            if (joined <= last)
            {
                const auto& closers = keptClosers[k];
                from[k] = static_cast<std::size_t>(std::upper_bound(closers.begin(), closers.end(), joined) -
                                                   closers.begin());
                to[k] = static_cast<std::size_t>(std::upper_bound(closers.begin(), closers.end(), last) -
                                                 closers.begin());
            }
        const std::size_t peaks = own[1].size() + (to[1] - from[1]);
        const std::size_t valleys = own[0].size() + (to[0] - from[0]);
        const int k = peaks > valleys ? 1 : 0;
        if (std::max(peaks, valleys) < 2)
        {
            periods.push_back(kNaN);
            continue;
        }
        // Summed in order, as the window's own scan sums them.
        double sum = 0.0;
        bool first = true;
        std::size_t previous = 0;
        auto add = [&](std::size_t at)
        {
            if (!first)
                sum += x[at] - x[previous];
            first = false;
            previous = at;
        };
        for (std::size_t at : own[k])
            add(at);
        for (std::size_t j = from[k]; j < to[k]; ++j)
            add(keptExtremes[k][j]);
        periods.push_back(sum / static_cast<double>(std::max(peaks, valleys) - 1));
    }
    return periods;
}

// The thresholds PeakRateInRange sets from a window's extremes.
struct SRateThresholds
{
    double upper;
    double lower;
};
SRateThresholds RateThresholds(double lo, double hi, double level1, double level2)
{
    const double range = hi - lo;
    return {lo + range * std::max(level1, level2) / 100, lo + range * std::min(level1, level2) / 100};
}

// The peak finder of PeakRateInRange, one row at a time: peak(row) for a
// new peak, moved(row) when the open peak moves to a higher row.
struct SPeakScan
{
    SRateThresholds levels{};
    bool armed = true;
    double peakValue = 0;
    template <class Peak, class Moved> void Step(double v, std::size_t p, Peak peak, Moved moved)
    {
        if (v >= levels.upper)
        {
            if (armed)
            {
                peak(p);
                peakValue = v;
                armed = false;
            }
            if (v > peakValue)
            {
                moved(p);
                peakValue = v;
            }
        }
        else if (v <= levels.lower)
            armed = true;
    }
};

// The rates of overlapping windows over ascending x, each as
// PeakRateInRange gives it, in time proportional to the rows. A row at or
// below the lower threshold (and under the upper) re-arms every scan, so a
// scan from any start agrees with one long scan after the first such row:
// each window scans only up to that row itself and takes the rest from a
// scan kept while its thresholds stay the same.
std::vector<double> SlidingRates(const std::vector<double>& ys, const std::vector<double>& xs, double w,
                                 double level1, double level2, double minimumSwing, double step)
{
    std::vector<double> rates;
    const std::size_t n = xs.size();
    // Every rate stands at a row: one block, never grown and copied.
    rates.reserve(n);
    SlidingExtremes extremes(ys);
    SPeakScan kept;
    bool keptValid = false;
    std::size_t keptNext = 0;
    // Every row the long scan's peaks stood at, and where each peak's rows
    // begin among them.
    std::vector<std::size_t> keptRows;
    std::vector<std::size_t> keptPeaks;
    std::vector<std::size_t> own;
    // For each row the long scan has read: whether it was armed before the
    // row, the first row from it on at either threshold (up to pending), and
    // for a row in an excursion that has ended, the row that re-armed and
    // the highest row of the excursion from the row on.
    // Rows held in 32 bits (the caller sends longer columns elsewhere): half
    // the memory to fill for a long column.
    constexpr std::uint32_t kOpen = static_cast<std::uint32_t>(-1);
    std::vector<std::uint8_t> armedBefore(n);
    std::vector<std::uint32_t> nextEvent(n);
    std::vector<std::uint32_t> rearmedAt(n, kOpen);
    std::vector<std::uint32_t> tailPeak(n);
    std::size_t pending = 0;
    std::size_t excursion = 0;
    std::size_t beyond = 0;
    std::size_t start = 0;
    while (start < n)
    {
        if (xs[n - 1] - xs[start] < w)
            break;
        beyond = std::max(beyond, start);
        while (beyond < n && !(std::fabs(xs[beyond] - xs[start]) >= w))
            ++beyond;
        if (beyond >= n)
            break;
        const std::size_t last = beyond - 1;
        extremes.Move(start, last);
        const double lo = extremes.Lowest();
        const double hi = extremes.Highest();
        double rate = 0;
        if (hi - lo > minimumSwing)
        {
            const SRateThresholds levels = RateThresholds(lo, hi, level1, level2);
            if (!keptValid || !SameBits(kept.levels.upper, levels.upper) ||
                !SameBits(kept.levels.lower, levels.lower))
            {
                kept = SPeakScan{};
                kept.levels = levels;
                keptValid = true;
                keptNext = start;
                pending = start;
                keptRows.clear();
                keptPeaks.clear();
            }
            for (; keptNext <= last; ++keptNext)
            {
                const bool wasArmed = kept.armed;
                const double v = ys[keptNext];
                armedBefore[keptNext] = wasArmed;
                rearmedAt[keptNext] = kOpen;
                kept.Step(
                    v, keptNext,
                    [&](std::size_t p)
                    {
                        keptPeaks.push_back(keptRows.size());
                        keptRows.push_back(p);
                    },
                    [&](std::size_t p)
                    {
                        if (keptRows.back() != p)
                            keptRows.push_back(p);
                    });
                if (v >= levels.upper || v <= levels.lower)
                {
                    for (; pending <= keptNext; ++pending)
                        nextEvent[pending] = static_cast<std::uint32_t>(keptNext);
                }
                if (wasArmed && !kept.armed)
                    excursion = keptNext;
                else if (!wasArmed && kept.armed)
                {
                    // The excursion is over: the highest row of each of its
                    // tails, the first one on a tie as the scan takes it.
                    std::size_t best = keptNext - 1;
                    for (std::size_t i = keptNext; i-- > excursion;)
                    {
                        if (ys[i] >= ys[best])
                            best = i;
                        tailPeak[i] = static_cast<std::uint32_t>(best);
                        rearmedAt[i] = static_cast<std::uint32_t>(keptNext);
                    }
                }
            }

            // This window's own scan agrees with the long one from the
            // start row when the long one is armed there; otherwise up to the
            // first row at either threshold: a re-arming row joins them, a
            // firing one gives this scan its own first peak, the highest row
            // from it to where its excursion ends.
            own.clear();
            std::size_t sharedFrom = last + 1;
            if (armedBefore[start])
                sharedFrom = start;
            else if (start < pending)
            {
                const std::size_t event = nextEvent[start];
                if (!(ys[event] >= levels.upper))
                    sharedFrom = event + 1;
                else if (rearmedAt[event] != kOpen)
                {
                    own.push_back(tailPeak[event]);
                    sharedFrom = rearmedAt[event] + 1;
                }
                else
                {
                    std::size_t best = event;
                    for (std::size_t i = event + 1; i <= last; ++i)
                        if (ys[i] > ys[best])
                            best = i;
                    own.push_back(best);
                }
            }
            // The long scan's peaks found from there on; it has read up to
            // the window's last row, so each stands where it does now.
            const std::size_t from = static_cast<std::size_t>(
                std::partition_point(keptPeaks.begin(), keptPeaks.end(),
                                     [&](std::size_t k) { return keptRows[k] < sharedFrom; }) -
                keptPeaks.begin());
            const std::size_t to = keptPeaks.size();
            auto rowAt = [&](std::size_t peak)
            { return peak + 1 < keptPeaks.size() ? keptRows[keptPeaks[peak + 1] - 1] : keptRows.back(); };
            const std::size_t found = own.size() + (to - from);
            if (found >= 2)
            {
                const std::size_t first = own.empty() ? rowAt(from) : own.front();
                const std::size_t final = to > from ? rowAt(to - 1) : own.back();
                const double dx = xs[final] - xs[first];
                if (dx != 0)
                    rate = static_cast<double>(found - 1) / dx;
            }
        }
        PlaceAt(rates, beyond, rate);
        std::size_t next = start + 1;
        while (next < n && !(std::fabs(xs[next] - xs[start]) >= step))
            ++next;
        start = next;
    }
    return rates;
}

// The peak rate of every window of the compacted (y, x): one rate per
// window at the position of the first point after it.
std::vector<double> WindowedRates(const std::vector<double>& y, const std::vector<double>& x, double width,
                                  double level1, double level2, double minimumSwing, double step)
{
    std::vector<double> rates;
    // Columns of the same length with every row finite are their own
    // compacted copies: none is made.
    std::vector<double> compactedY;
    std::vector<double> compactedX;
    auto finite = [](double v) { return std::isfinite(v); };
    const bool whole =
        y.size() == x.size() && std::all_of(y.begin(), y.end(), finite) && std::all_of(x.begin(), x.end(), finite);
    if (!whole)
        Compact(y, x, compactedY, compactedX);
    const std::vector<double>& ys = whole ? y : compactedY;
    const std::vector<double>& xs = whole ? x : compactedX;
    const std::size_t n = xs.size();
    if (n == 0)
        return rates;
    const double w = WindowWidth(xs, width);
    if (w == 0)
        return rates;
    const bool overlapping = step != 0 && w > step;
    if (overlapping && n < std::numeric_limits<std::uint32_t>::max() && std::is_sorted(xs.begin(), xs.end()))
        return SlidingRates(ys, xs, w, level1, level2, minimumSwing, step);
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
    // Ascending positions let the window's two ends slide.
    bool ascending = std::isfinite(e.Scalar);
    for (std::size_t i = 1; ascending && i < x.size(); ++i)
        ascending = x[i - 1] <= x[i];
    if (ascending)
        return GTreeValue::MakeColumn(SlidingPeriods(y, x, e.Scalar, lowFraction, highFraction));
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
