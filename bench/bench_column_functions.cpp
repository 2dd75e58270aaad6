// The column functions a calculated velocity or a smoothed trace runs again
// on every collection tick, over 1,000,000 rows through the library (the
// tree values in and out, missing rows stripped and put back), each beside
// a hand-written loop of the same arithmetic on plain vectors (goal: within
// 3 times).
// - BM_Derivative: derivative with a 7-point window beside weighted central
//   differences over 1 to 3 neighbours, clamped at the ends.
// - BM_SmoothSG: smoothSG with a 7-point window beside a 7-point
//   convolution with the quadratic's weights.
#include "BenchBesideLimit.h"
#include "GMathEngine.h"
#include "GTreeValue.h"
#include "GUtils.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace
{
// The allocator set up as the application sets it at start-up.
const bool sKeepsFreedLargeBlocks = []
{
    GUtils::OSKeepFreedLargeBlocks();
    return true;
}();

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
