// The windowed column functions that slide their windows along the rows
// (period, overlapping rate windows) give, bit for bit, what a full scan of
// every window gives: GDataWindow's walk for period, PeakRateInRange over
// each window for rate. The blood-pressure functions share one analysis
// and still follow every change of their columns and settings.
#include "BrainFixture.h"
#include "GDataWindow.h"
#include "GMathEngine.h"
#include "GTreeValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.141592653589793;

class SlidingWindows : public BrainFixture
{
protected:
    SlidingWindows() { Brain(); }
};

GTreeValue Number(double value)
{
    return GTreeValue::MakeScalar(value);
}

// Equal values, NaN equal to NaN, reported by row.
void ExpectSameColumn(const std::vector<double>& expected, const std::vector<double>& actual,
                      const std::string& name)
{
    // A fatal assertion leaves only this helper, so a caller looping over signals and cases goes
    // on to the next one. The comparison is of bits, not of values: 0.0 against -0.0 fails, and so
    // does a NaN with another sign or payload.
    ASSERT_EQ(expected.size(), actual.size()) << name;
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(std::bit_cast<std::uint64_t>(expected[i]), std::bit_cast<std::uint64_t>(actual[i]))
            << name << " row " << i << ": " << expected[i] << " vs " << actual[i];
}

// Every window scanned in full, the way period walked before it slid.
std::vector<double> FullPeriods(const std::vector<double>& y, const std::vector<double>& x, double low,
                                double high, double width)
{
    // The column opens with one NaN for each row before the end of the first window, then takes
    // one period per window, so the first period sits on the row where the first window ends. With
    // x = 0, 1, 2, ... and a width of 20 that is row 20.
    std::vector<double> periods;
    GDataWindow window(y, x);
    window.SetWidth(width);
    // Read after SetWidth, since the end depends on the width. An end of 0 means there is no
    // window to measure, and the column stays empty.
    const std::uint32_t firstEnd = window.GetLastIndex();
    if (firstEnd == 0)
        return periods;
    periods.assign(firstEnd, kNaN);
    while (!window.IsAtEnd())
    {
        // The thresholds arrive in percent and GetPeriod is given fractions: 25 becomes 0.25.
        periods.push_back(window.GetPeriod(low / 100.0, high / 100.0));
        window.Next();
    }
    return periods;
}

// Every rate window scanned in full by PeakRateInRange.
std::vector<double> FullRates(const std::vector<double>& y, const std::vector<double>& x, double width,
                              double level1, double level2, double minimumSwing, double step)
{
    // A row is dropped when either value is not finite, and rows beyond the shorter column are
    // ignored. Every index below counts the rows kept, not the rows of the input.
    std::vector<double> ys;
    std::vector<double> xs;
    for (std::size_t i = 0; i < std::min(y.size(), x.size()); ++i)
        if (std::isfinite(y[i]) && std::isfinite(x[i]))
        {
            ys.push_back(y[i]);
            xs.push_back(x[i]);
        }
    std::vector<double> rates;
    const std::size_t n = xs.size();
    if (n == 0)
        return rates;
    const double xmin = *std::min_element(xs.begin(), xs.end());
    const double xmax = *std::max_element(xs.begin(), xs.end());
    double w = width;
    // Written as a negation so that a NaN width falls back to a tenth of the range just as zero
    // and negative widths do.
    if (!(w > 0))
        w = std::fabs(xmax - xmin) / 10.0;
    // The width can still be 0 here, when all x are equal. Past this check it is positive, which
    // the search for the window's end relies on.
    if (!(w > 0) || xmax - xmin < w)
        return rates;
    // A negative step counts as overlapping, because it is not 0 and lies below the width.
    const bool overlapping = step != 0 && w > step;
    std::size_t start = 0;
    while (start < n && !(xs[n - 1] - xs[start] < w))
    {
        // Finds the first row at least a width away from the start. The start itself is at
        // distance 0, so the result is at least start + 1 and the range up to beyond - 1 is never
        // empty.
        std::size_t beyond = start;
        while (beyond < n && !(std::fabs(xs[beyond] - xs[start]) >= w))
            ++beyond;
        if (beyond >= n)
            break;
        // Pads with NaN so that the rate lands on row beyond. Windows that share an end, as
        // one-row steps over repeated x give, find the column already longer than that, and their
        // rates follow one another on the next rows.
        if (rates.size() < beyond)
            rates.resize(beyond, kNaN);
        rates.push_back(GMathEngine::PeakRateInRange(ys, xs, level1, level2, minimumSwing,
                                                     static_cast<unsigned>(start),
                                                     static_cast<unsigned>(beyond - 1)));
        if (!overlapping)
        {
            // The row that carries the rate belongs to neither window. With x = 0, 1, 2, ... and a
            // width of 2, rows 0 and 1 give the rate at row 2, and the next window starts at row
            // 3.
            start = beyond + 1;
            continue;
        }
        // Moves at least one row, so the loop ends whatever the step. A step of -1 is met at once
        // and slides the window row by row.
        std::size_t next = start + 1;
        while (next < n && !(std::fabs(xs[next] - xs[start]) >= step))
            ++next;
        start = next;
    }
    return rates;
}

struct Signal
{
    std::string name;
    std::vector<double> y;
    std::vector<double> x;
};

// Signals whose windows meet the cases that matter: noise moving the
// extremes, stretches with no row between the thresholds, missing rows,
// flat stretches, repeated x, values past 1e99, very short columns.
std::vector<Signal> Signals()
{
    std::vector<Signal> signals;
    // The fixed seed gives both tests the same signals. The noisy shapes draw from one generator
    // in turn, so a new one placed between them changes the noise of those after it.
    std::mt19937_64 random(7);
    std::normal_distribution<double> noise(0.0, 0.05);
    // The returned pointer goes into the vector and holds only until the next add, which may
    // reallocate it. Edit a signal before adding another.
    auto add = [&](const std::string& name, std::size_t rows, auto shape)
    {
        Signal s{name, {}, {}};
        for (std::size_t i = 0; i < rows; ++i)
        {
            s.x.push_back(static_cast<double>(i) * 0.01);
            s.y.push_back(shape(i, s.x.back()));
        }
        signals.push_back(s);
        return &signals.back();
    };
    add("noisy sine", 3000, [&](std::size_t, double t) { return std::sin(2 * kPi * 1.3 * t) + noise(random); });
    add("square", 1200, [](std::size_t i, double) { return (i / 37) % 2 ? 2.0 : -1.0; });
    add("square with spikes", 1200,
        [](std::size_t i, double) { return ((i / 23) % 2 ? 5.0 : 1.0) + (i % 23 == 11 ? 0.5 : 0.0); });
    Signal* gaps = add("sine with missing rows", 2000,
                       [](std::size_t i, double t) { return i % 17 == 3 ? kNaN : 3 + std::sin(7 * t); });
    // A gap of 120 rows, 1.2 in x, is longer than the narrower windows.
    for (std::size_t i = 400; i < 520; ++i)
        gaps->y[i] = kNaN;
    add("flat", 500, [](std::size_t, double) { return 4.0; });
    add("huge", 800, [](std::size_t, double t) { return 1e200 * std::sin(9 * t); });
    add("negative", 900, [&](std::size_t, double t) { return -10 + std::cos(5 * t) + noise(random); });
    // Three rows share each x, in steps of 0.03.
    Signal* repeated = add("repeated x", 1500, [](std::size_t, double t) { return std::sin(11 * t); });
    for (std::size_t i = 0; i < repeated->x.size(); ++i)
        repeated->x[i] = std::floor(static_cast<double>(i) / 3) * 0.03;
    add("tiny", 3, [](std::size_t i, double) { return static_cast<double>(i % 2); });
    add("one", 1, [](std::size_t, double) { return 1.0; });
    return signals;
}

TEST_F(SlidingWindows, PeriodEqualsTheFullScanOfEveryWindow)
{
    struct Case
    {
        double low;
        double high;
        double width;
    };
    // Fractions of the extremes (in percent), and widths from a row's
    // spacing to most of the signal, exactly on row positions too.
    const Case cases[] = {{10, 10, 2.0},  {25, 25, 1.0},  {5, 40, 3.0},   {10, 10, 0.01}, {10, 10, 0.5},
                          {60, 60, 2.0},  {0, 0, 4.0},    {150, 150, 2.0}, {10, 10, -1.0}, {10, 10, 0.0},
                          {10, 10, 29.0}, {10, 10, 1e9}};
    // Only the noisy sine, with an x range of 29.99, is longer than the width of 29; 1e9 exceeds
    // them all.
    for (const Signal& s : Signals())
        for (const Case& c : cases)
        {
            const GTreeValue result = GMathEngine::tv_period(GTreeValue::MakeColumn(s.y), GTreeValue::MakeColumn(s.x),
                                                             Number(c.low), Number(c.high), Number(c.width));
            ExpectSameColumn(FullPeriods(s.y, s.x, c.low, c.high, c.width), result.Values,
                             s.name + " " + std::to_string(c.low) + "/" + std::to_string(c.high) + " width " +
                                 std::to_string(c.width));
        }
}

TEST_F(SlidingWindows, OverlappingRatesEqualTheFullScanOfEveryWindow)
{
    struct Case
    {
        double width;
        double level1;
        double level2;
        double minimumSwing;
        double step;
    };
    // The levels come in either order, equal, and outside 0 to 100. A minimum swing of 1e9 is
    // exceeded only by the "huge" signal, and a width of 0 takes a tenth of the range.
    const Case cases[] = {{2.0, 70, 30, 0, 0.01},  {2.0, 50, 50, 0, 0.05}, {1.0, 90, 10, 0, 0.3},
                          {3.0, 30, 70, 0.5, 0.02}, {0, 70, 30, 0, 0.01},   {2.0, 70, 30, 1e9, 0.01},
                          {2.0, 70, 30, 0, -1.0},   {0.02, 70, 30, 0, 0.01}, {2.0, 120, -20, 0, 0.07}};
    for (const Signal& s : Signals())
        for (const Case& c : cases)
        {
            const GTreeValue result =
                GMathEngine::tv_rate(GTreeValue::MakeColumn(s.y), GTreeValue::MakeColumn(s.x), Number(c.width),
                                     Number(c.level1), Number(c.level2), Number(c.minimumSwing), Number(c.step));
            ExpectSameColumn(FullRates(s.y, s.x, c.width, c.level1, c.level2, c.minimumSwing, c.step),
                             result.Values,
                             s.name + " width " + std::to_string(c.width) + " levels " + std::to_string(c.level1) +
                                 "/" + std::to_string(c.level2) + " step " + std::to_string(c.step));
        }
}

// A cuff recording: the rise to 180 at 5 s, then a deflation of 2.5 a
// second carrying 0.2 s pulses 1.2 times a second under a rising and
// falling envelope; 100 rows a second.
void Recording(std::vector<double>& P, std::vector<double>& T)
{
    P.clear();
    T.clear();
    for (int i = 0; i <= 6000; ++i)
    {
        const double t = i / 100.0;
        double p = t < 5 ? 36 * t : 180 - 2.5 * (t - 5);
        if (t > 8.5)
        {
            // Seconds since the current pulse began; one starts every 1/1.2, about 0.83 s.
            const double phase = std::fmod(t - 8.5, 1 / 1.2);
            // The envelope grows from 0.5 at 8.5 s to 3 at 25 s and is back at 0.5 at 50 s.
            const double envelope = t < 25 ? 0.5 + 2.5 * (t - 8.5) / 16.5 : 3 - 2.5 * (t - 25) / 25;
            // Each pulse is a triangle: nothing at phase 0, the full envelope at 0.1, half of it
            // at 0.05 and 0.15.
            if (phase < 0.2)
                p += envelope * (1 - std::fabs(phase - 0.1) / 0.1);
        }
        T.push_back(t);
        P.push_back(p);
    }
}

TEST_F(SlidingWindows, BloodPressureFunctionsFollowTheirColumnsAndSettings)
{
    std::vector<double> P;
    std::vector<double> T;
    Recording(P, T);
    // Captures P and T by reference, so each call sees the edits made since the last. It runs the
    // search directly and holds all six column functions to that result.
    auto expectDirect = [&](const std::string& when)
    {
        double systolic = 0;
        double diastolic = 0;
        double pulse = 0;
        double mean = 0;
        std::vector<double> oscillations;
        std::vector<double> peaks;
        GMathEngine::FindSystolicAndDiastolic(P, T, &systolic, &diastolic, &pulse, &mean, &oscillations, &peaks);
        // With nothing found, the column functions give a single NaN row rather than an empty
        // column.
        if (oscillations.empty())
            oscillations.push_back(kNaN);
        if (peaks.empty())
            peaks.push_back(kNaN);
        const GTreeValue p = GTreeValue::MakeColumn(P);
        const GTreeValue t = GTreeValue::MakeColumn(T);
        ExpectSameColumn({systolic}, {GMathEngine::tv_systolic(p, t).Scalar}, when + " systolic");
        ExpectSameColumn({diastolic}, {GMathEngine::tv_diastolic(p, t).Scalar}, when + " diastolic");
        ExpectSameColumn({pulse}, {GMathEngine::tv_pulse(p, t).Scalar}, when + " pulse");
        ExpectSameColumn({mean}, {GMathEngine::tv_meanArterialPressure(p, t).Scalar}, when + " mean");
        ExpectSameColumn(oscillations, GMathEngine::tv_Oscillations(p, t).Values, when + " oscillations");
        ExpectSameColumn(peaks, GMathEngine::tv_OscillatoryPeaks(p, t).Values, when + " peaks");
        // The directly computed value, so a caller can check that an edit really moved the result.
        // Without that, an outdated shared analysis could still match.
        return systolic;
    };
    const double first = expectDirect("first");
    EXPECT_TRUE(std::isfinite(first));
    // One pressure row changed: the largest, so the deflation starts later.
    P[1000] = 400;
    EXPECT_NE(std::bit_cast<std::uint64_t>(first), std::bit_cast<std::uint64_t>(expectDirect("changed row")));
    // A missing row, then a setting that moves the systolic point.
    P[3000] = kNaN;
    expectDirect("missing row");
    // The columns stay as they are from here to the next check, so the setting alone has to bring
    // about a new analysis.
    const double before = expectDirect("before setting");
    SetSetting("ZUZI_BP_SYSTOLIC_PEAK_FRACTION", "0.2");
    EXPECT_NE(std::bit_cast<std::uint64_t>(before), std::bit_cast<std::uint64_t>(expectDirect("setting")));
    // A shorter time column.
    T.resize(3000);
    // The pressures now outnumber the times, 6001 rows against 3000.
    expectDirect("shorter times");
}
} // namespace
