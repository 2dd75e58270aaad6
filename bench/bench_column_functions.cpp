// The column functions a calculated velocity or a smoothed trace runs again
// on every collection tick, over 1,000,000 rows through the library (the
// tree values in and out, missing rows stripped and put back), each beside
// a hand-written loop of the same arithmetic on plain vectors (goal: within
// 3 times).
// - BM_Derivative: derivative with a 7-point window beside weighted central
//   differences over 1 to 3 neighbours, clamped at the ends.
// - BM_SmoothSG: smoothSG with a 7-point window beside a 7-point
//   convolution with the quadratic's weights.
// - BM_Period: period over 5 s windows starting at every row of a noisy
//   swing beside one pass that slides the window's extremes and scans once.
// - BM_RateOverlapping: rate over 5 s windows every 10 ms, the same way.
// - BM_BloodPressureSix: the six blood-pressure functions after a change of
//   the pressure column beside one analysis giving all six outputs.
#include "BenchBesideLimit.h"
#include "GMathEngine.h"
#include "GTreeValue.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace
{
using BenchBesideLimit::RunBesideLimit;

constexpr std::size_t kRows = 1'000'000;

// A 1 kHz collection of a position with noise.
void Samples(std::vector<double>& x, std::vector<double>& y)
{
    std::mt19937_64 random(11);
    std::normal_distribution<double> noise(0.0, 0.01);
    x.resize(kRows);
    y.resize(kRows);
    for (std::size_t i = 0; i < kRows; ++i)
    {
        x[i] = static_cast<double>(i) * 0.001;
        y[i] = 0.5 * 9.8 * x[i] * x[i] + noise(random);
    }
}

void BM_Derivative(benchmark::State& state)
{
    std::vector<double> x;
    std::vector<double> y;
    Samples(x, y);
    const GTreeValue xs = GTreeValue::MakeColumn(x);
    const GTreeValue ys = GTreeValue::MakeColumn(y);
    std::vector<double> out(kRows);
    RunBesideLimit(
        state,
        [&]
        {
            GTreeValue slopes = GMathEngine::tv_derivative(ys, xs);
            benchmark::DoNotOptimize(slopes.Values.data());
        },
        [&]
        {
            const long n = static_cast<long>(kRows);
            for (long k = 0; k < n; ++k)
            {
                double sum = 0;
                double total = 0;
                for (long i = 1; i <= 3; ++i)
                {
                    const long lo = k - i < 0 ? 0 : k - i;
                    const long hi = k + i > n - 1 ? n - 1 : k + i;
                    const double c = static_cast<double>(4 - i);
                    sum += (y[hi] - y[lo]) * c / (x[hi] - x[lo]);
                    total += c;
                }
                out[k] = sum / total;
            }
            benchmark::DoNotOptimize(out.data());
        });
}
BENCHMARK(BM_Derivative)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SmoothSG(benchmark::State& state)
{
    std::vector<double> x;
    std::vector<double> y;
    Samples(x, y);
    const GTreeValue xs = GTreeValue::MakeColumn(x);
    const GTreeValue ys = GTreeValue::MakeColumn(y);
    std::vector<double> out(kRows);
    static constexpr double kWeights[7] = {-2 / 21.0, 3 / 21.0, 6 / 21.0, 7 / 21.0, 6 / 21.0, 3 / 21.0, -2 / 21.0};
    RunBesideLimit(
        state,
        [&]
        {
            GTreeValue smoothed = GMathEngine::tv_smoothSG(ys, xs);
            benchmark::DoNotOptimize(smoothed.Values.data());
        },
        [&]
        {
            for (std::size_t k = 3; k + 3 < kRows; ++k)
            {
                double value = 0;
                for (std::size_t j = 0; j < 7; ++j)
                    value += kWeights[j] * y[k - 3 + j];
                out[k] = value;
            }
            benchmark::DoNotOptimize(out.data());
        });
}
BENCHMARK(BM_SmoothSG)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

// A pendulum's swing at 1 kHz: a 1.6 s period with noise, over 1,000,000
// rows, measured over 5 s windows.
void Swing(std::vector<double>& x, std::vector<double>& y)
{
    std::mt19937_64 random(5);
    std::normal_distribution<double> noise(0.0, 0.01);
    x.resize(kRows);
    y.resize(kRows);
    for (std::size_t i = 0; i < kRows; ++i)
    {
        x[i] = static_cast<double>(i) * 0.001;
        y[i] = std::sin(2 * 3.141592653589793 * x[i] / 1.6) + noise(random);
    }
}

// The extremes of a window sliding forward, in two monotone queues kept in
// plain vectors.
struct PlainExtremes
{
    std::vector<std::size_t> highs;
    std::vector<std::size_t> lows;
    std::size_t highFront = 0;
    std::size_t lowFront = 0;
    void Add(const std::vector<double>& y, std::size_t i)
    {
        while (highs.size() > highFront && y[highs.back()] <= y[i])
            highs.pop_back();
        highs.push_back(i);
        while (lows.size() > lowFront && y[lows.back()] >= y[i])
            lows.pop_back();
        lows.push_back(i);
    }
    void DropBefore(std::size_t s)
    {
        while (highs[highFront] < s)
            ++highFront;
        while (lows[lowFront] < s)
            ++lowFront;
    }
};

// period over 5 s windows starting at every row beside one pass of the same
// arithmetic: the window's ends and extremes slid along, the thresholds
// they set, one scan for peaks and valleys and the mean spacing of those
// inside each window.
void BM_Period(benchmark::State& state)
{
    std::vector<double> x;
    std::vector<double> y;
    Swing(x, y);
    const GTreeValue xs = GTreeValue::MakeColumn(x);
    const GTreeValue ys = GTreeValue::MakeColumn(y);
    const double width = 5.0;
    std::vector<double> out;
    out.reserve(kRows);
    RunBesideLimit(
        state,
        [&]
        {
            GTreeValue periods = GMathEngine::tv_period(ys, xs, GTreeValue::MakeScalar(10),
                                                        GTreeValue::MakeScalar(10), GTreeValue::MakeScalar(width));
            benchmark::DoNotOptimize(periods.Values.data());
        },
        [&]
        {
            out.clear();
            PlainExtremes extremes;
            std::vector<std::size_t> peaks;
            std::size_t firstPeak = 0;
            int state = 0; // 0 between, 1 low, 2 high
            std::size_t regionStart = 0;
            std::size_t candidate = 0;
            std::size_t next = 0;
            std::size_t scanned = 0;
            for (std::size_t s = 0; s + 1 < kRows && x[s] + width <= x.back(); ++s)
            {
                const double end = x[s] + width;
                for (; next < kRows && x[next] <= end; ++next)
                    extremes.Add(y, next);
                extremes.DropBefore(s);
                const double maximum = y[extremes.highs[extremes.highFront]];
                const double minimum = y[extremes.lows[extremes.lowFront]];
                const double high = maximum - std::fabs(0.1 * maximum);
                const double low = minimum + std::fabs(0.1 * minimum);
                // The scan reads the rows the window has gained.
                for (; scanned < next; ++scanned)
                {
                    const double v = y[scanned];
                    if (state == 2 && v >= high)
                    {
                        if (y[candidate] < v)
                            candidate = scanned;
                        continue;
                    }
                    if (state == 1 && v <= low)
                    {
                        if (y[candidate] > v)
                            candidate = scanned;
                        continue;
                    }
                    if (state == 2 && candidate != regionStart)
                        peaks.push_back(candidate);
                    state = v >= high ? 2 : v <= low ? 1 : 0;
                    regionStart = candidate = scanned;
                }
                while (firstPeak < peaks.size() && peaks[firstPeak] < s)
                    ++firstPeak;
                double sum = 0;
                for (std::size_t k = firstPeak + 1; k < peaks.size(); ++k)
                    sum += x[peaks[k]] - x[peaks[k - 1]];
                out.push_back(peaks.size() - firstPeak >= 2
                                  ? sum / static_cast<double>(peaks.size() - firstPeak - 1)
                                  : std::nan(""));
            }
            benchmark::DoNotOptimize(out.data());
        });
}
BENCHMARK(BM_Period)->UseManualTime()->Unit(benchmark::kMillisecond);

// rate over 5 s windows that start every 10 ms (levels 70 and 30) beside
// one pass of the same arithmetic: the windows' ends and extremes slid
// along, the thresholds they set, one scan for the peaks and the count and
// spacing of those inside each window.
void BM_RateOverlapping(benchmark::State& state)
{
    std::vector<double> x;
    std::vector<double> y;
    Swing(x, y);
    const GTreeValue xs = GTreeValue::MakeColumn(x);
    const GTreeValue ys = GTreeValue::MakeColumn(y);
    const double width = 5.0;
    const double step = 0.01;
    std::vector<double> out;
    out.reserve(kRows);
    auto scalar = [](double v) { return GTreeValue::MakeScalar(v); };
    RunBesideLimit(
        state,
        [&]
        {
            GTreeValue rates = GMathEngine::tv_rate(ys, xs, scalar(width), scalar(70), scalar(30), scalar(0),
                                                    scalar(step));
            benchmark::DoNotOptimize(rates.Values.data());
        },
        [&]
        {
            out.clear();
            PlainExtremes extremes;
            std::vector<std::size_t> peaks;
            std::size_t firstPeak = 0;
            bool armed = true;
            double peakValue = 0;
            std::size_t scanned = 0;
            std::size_t beyond = 0;
            for (std::size_t start = 0; start < kRows; start += 10)
            {
                for (; beyond < kRows && x[beyond] - x[start] < width; ++beyond)
                    extremes.Add(y, beyond);
                if (beyond >= kRows)
                    break;
                extremes.DropBefore(start);
                const double hi = y[extremes.highs[extremes.highFront]];
                const double lo = y[extremes.lows[extremes.lowFront]];
                const double upper = lo + (hi - lo) * 70 / 100;
                const double lower = lo + (hi - lo) * 30 / 100;
                for (; scanned < beyond; ++scanned)
                {
                    const double v = y[scanned];
                    if (v >= upper)
                    {
                        if (armed)
                        {
                            peaks.push_back(scanned);
                            peakValue = v;
                            armed = false;
                        }
                        if (v > peakValue)
                        {
                            peaks.back() = scanned;
                            peakValue = v;
                        }
                    }
                    else if (v <= lower)
                        armed = true;
                }
                while (firstPeak < peaks.size() && peaks[firstPeak] < start)
                    ++firstPeak;
                const std::size_t found = peaks.size() - firstPeak;
                if (out.size() < beyond)
                    out.resize(beyond, std::nan(""));
                out.push_back(found >= 2 ? static_cast<double>(found - 1) / (x[peaks.back()] - x[peaks[firstPeak]])
                                         : 0.0);
            }
            benchmark::DoNotOptimize(out.data());
        });
}
BENCHMARK(BM_RateOverlapping)->UseManualTime()->Unit(benchmark::kMillisecond);

// A cuff recording at 1 kHz, 1,000,000 rows: the rise to 180 in 5 s, then a
// slow deflation carrying pulses 1.2 times a second under an envelope that
// rises and falls.
void CuffRecording(std::vector<double>& P, std::vector<double>& T)
{
    std::mt19937_64 random(3);
    std::normal_distribution<double> noise(0.0, 0.02);
    P.resize(kRows);
    T.resize(kRows);
    const double end = static_cast<double>(kRows - 1) * 0.001;
    for (std::size_t i = 0; i < kRows; ++i)
    {
        const double t = static_cast<double>(i) * 0.001;
        double p = t < 5 ? 36 * t : 180 - 130 * (t - 5) / (end - 5);
        if (t > 8.5)
        {
            const double phase = std::fmod(t - 8.5, 1 / 1.2);
            const double envelope = 0.5 + 2.5 * std::sin(3.141592653589793 * (t - 8.5) / (end - 8.5));
            if (phase < 0.2)
                p += envelope * (1 - std::fabs(phase - 0.1) / 0.1);
        }
        T[i] = t;
        P[i] = p + noise(random);
    }
}

// The six blood-pressure functions of a document over one recording beside
// one analysis that gives all six outputs.
void BM_BloodPressureSix(benchmark::State& state)
{
    std::vector<double> P;
    std::vector<double> T;
    CuffRecording(P, T);
    const GTreeValue ps = GTreeValue::MakeColumn(P);
    const GTreeValue ts = GTreeValue::MakeColumn(T);
    RunBesideLimit(
        state,
        [&]
        {
            // A column changed: the first function of the six analyses it.
            const GTreeValue changed = GTreeValue::MakeColumn(P);
            double sum = GMathEngine::tv_systolic(changed, ts).Scalar + GMathEngine::tv_diastolic(changed, ts).Scalar +
                         GMathEngine::tv_pulse(changed, ts).Scalar +
                         GMathEngine::tv_meanArterialPressure(changed, ts).Scalar;
            GTreeValue oscillations = GMathEngine::tv_Oscillations(changed, ts);
            GTreeValue peaks = GMathEngine::tv_OscillatoryPeaks(changed, ts);
            benchmark::DoNotOptimize(sum);
            benchmark::DoNotOptimize(oscillations.Values.data());
            benchmark::DoNotOptimize(peaks.Values.data());
            // The next change of the column.
            P[0] = P[0] == 0 ? -0.0 : 0.0;
        },
        [&]
        {
            double systolic = 0;
            double diastolic = 0;
            double pulse = 0;
            double mean = 0;
            std::vector<double> oscillations;
            std::vector<double> peaks;
            GMathEngine::FindSystolicAndDiastolic(ps.Values, ts.Values, &systolic, &diastolic, &pulse, &mean,
                                                  &oscillations, &peaks);
            benchmark::DoNotOptimize(systolic + diastolic + pulse + mean);
            benchmark::DoNotOptimize(oscillations.data());
            benchmark::DoNotOptimize(peaks.data());
        });
}
BENCHMARK(BM_BloodPressureSix)->UseManualTime()->Unit(benchmark::kMillisecond);
