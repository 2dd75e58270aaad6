// The FFT and histogram kernels, which the FFT and histogram sources run again
// on every collected batch:
// - the amplitude spectrum of 1e5 and 1e6 samples with the FFT graph's
//   default options (trend removed, Hann window), beside FFTW's transform of
//   the same real samples (an estimate plan) measured in the same run; the
//   limit is three times FFTW's time (fftw_ratio_limit);
// - the histogram of 1e7 values in 20 and in 20,000 bins, beside one plain
//   pass over the same values (a sum, the memory speed); the limit is a few
//   such passes (memory_pass_limit).
// Without FFTW (libfftw3-dev, installed by scripts/setup --bench) its side is
// skipped with a message.
#include "GMathEngine.h"
#include "GNumericalMethods.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#if DUNMAR_HAVE_FFTW
#include <fftw3.h>
#endif

namespace
{
// A 1 kHz collection of a 50 Hz sine on a drift, with noise.
void Samples(std::int64_t count, std::vector<double>& x, std::vector<double>& y)
{
    std::mt19937_64 random(7);
    std::normal_distribution<double> noise(0.0, 0.05);
    x.resize(static_cast<std::size_t>(count));
    y.resize(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        x[i] = static_cast<double>(i) * 0.001;
        y[i] = 2.0 * std::sin(2 * 3.14159265358979 * 50 * x[i]) + 0.3 * x[i] + noise(random);
    }
}

void BM_SpectrumOurs(benchmark::State& state)
{
    std::vector<double> x, y;
    Samples(state.range(0), x, y);
    std::vector<double> frequencies, amplitudes;
    for (auto _ : state)
    {
        GNumericalMethods::FFT(3, x, y, frequencies, amplitudes);
        benchmark::DoNotOptimize(amplitudes.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpectrumOurs)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The driver returns new vectors each time: the same work plus making them.
void BM_SpectrumDriver(benchmark::State& state)
{
    std::vector<double> x, y;
    Samples(state.range(0), x, y);
    for (auto _ : state)
    {
        auto result = GMathEngine::fft(x, y, 3);
        benchmark::DoNotOptimize(result.second.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpectrumDriver)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SpectrumFFTW(benchmark::State& state)
{
#if DUNMAR_HAVE_FFTW
    std::vector<double> x, y;
    Samples(state.range(0), x, y);
    const int n = static_cast<int>(y.size());
    double* in = fftw_alloc_real(y.size());
    fftw_complex* out = fftw_alloc_complex(y.size() / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
    std::copy(y.begin(), y.end(), in);
    for (auto _ : state)
    {
        fftw_execute(plan);
        benchmark::DoNotOptimize(out);
    }
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
    state.SetItemsProcessed(state.iterations() * state.range(0));
#else
    state.SkipWithError("FFTW is not installed (scripts/setup --bench installs libfftw3-dev)");
#endif
}
BENCHMARK(BM_SpectrumFFTW)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

std::vector<double> Values(std::size_t count)
{
    std::mt19937_64 random(11);
    std::normal_distribution<double> value(20.0, 5.0);
    std::vector<double> values(count);
    for (double& v : values)
        v = value(random);
    return values;
}

void BM_Histogram(benchmark::State& state)
{
    const std::vector<double> values = Values(10000000);
    // 20 or 20,000 bins over the +-5 sigma of the values.
    const double width = 50.0 / static_cast<double>(state.range(0));
    for (auto _ : state)
    {
        auto result = GMathEngine::histogram(width, 0.0, values);
        benchmark::DoNotOptimize(result.second.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_Histogram)->Arg(20)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_MemoryPass(benchmark::State& state)
{
    const std::vector<double> values = Values(10000000);
    for (auto _ : state)
    {
        double sum = std::accumulate(values.begin(), values.end(), 0.0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_MemoryPass)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
void BM_Transform(benchmark::State& state)
{
    std::vector<double> data(2 * static_cast<std::size_t>(state.range(0)), 1.0);
    for (auto _ : state)
    {
        GNumericalMethods::FourierTransform(data.data(), static_cast<unsigned>(state.range(0)));
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(BM_Transform)->Arg(1 << 12)->Arg(1 << 13)->Arg(1 << 16)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
} // namespace
