// The FFT and histogram kernels, which the FFT and histogram sources run again
// over whole columns on every collected batch.
// - BM_Spectrum: the amplitude spectrum of 1e5 and 1e6 samples with the FFT
//   graph's default options (trend removed, Hann window) into the caller's
//   vectors with a workspace kept between spectra (as the FFT source keeps
//   one), and in the same iterations FFTW's transform of the same real
//   samples (an estimate plan made beforehand); fftw_ratio is our time over
//   FFTW's, fftw_ratio_limit the limit. A second argument of 1 runs our
//   baseline kernels, as on a processor without AVX2 and FMA. Without FFTW
//   (libfftw3-dev, installed by scripts/setup --bench) its side is left out
//   with a label saying so.
// - BM_SpectrumDriver: GMathEngine::fft with a kept workspace, the same work
//   returning new vectors.
// - BM_FirstSpectrum: a spectrum with a new workspace each time (the first
//   of a source, its memory not yet touched) beside one with a kept
//   workspace; first_over_kept is the ratio of the two.
// - BM_Transform: the complex transform alone, in place.
// - BM_Histogram: 1e7 values in 20 and in 20,000 bins, and in the same
//   iterations one plain pass over the values (a sum); memory_passes is the
//   histogram's time in such passes (it makes two: the extremes, then the
//   counting).
#include "GFourierWorkspace.h"
#include "GMathEngine.h"
#include "GNumericalMethods.h"
#include "GNumericalMethodsFFTKernels.h"

#include <benchmark/benchmark.h>

#include <chrono>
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
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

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

void BM_Spectrum(benchmark::State& state)
{
    std::vector<double> x, y;
    Samples(state.range(0), x, y);
    std::vector<double> frequencies, amplitudes;
    GFourierWorkspace workspace;
    SetFourierBaselineKernelsOnly(state.range(1) == 1);
#if DUNMAR_HAVE_FFTW
    const int n = static_cast<int>(y.size());
    double* in = fftw_alloc_real(y.size());
    fftw_complex* out = fftw_alloc_complex(y.size() / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
    std::copy(y.begin(), y.end(), in);
#endif
    double ours = 0;
    double theirs = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        GNumericalMethods::FFT(3, x, y, frequencies, amplitudes, &workspace);
        benchmark::DoNotOptimize(amplitudes.data());
        ours += Seconds(start);
#if DUNMAR_HAVE_FFTW
        const Clock::time_point fftwStart = Clock::now();
        fftw_execute(plan);
        benchmark::DoNotOptimize(out);
        theirs += Seconds(fftwStart);
#endif
    }
    SetFourierBaselineKernelsOnly(false);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000 * ours / iterations;
#if DUNMAR_HAVE_FFTW
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
    state.counters["fftw_ms"] = 1000 * theirs / iterations;
    state.counters["fftw_ratio"] = ours / theirs;
    state.counters["fftw_ratio_limit"] = 3;
#else
    (void)theirs;
    state.SetLabel("FFTW is not installed (scripts/setup --bench installs libfftw3-dev): our side only");
#endif
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Spectrum)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SpectrumDriver(benchmark::State& state)
{
    std::vector<double> x, y;
    Samples(state.range(0), x, y);
    GFourierWorkspace workspace;
    for (auto _ : state)
    {
        auto result = GMathEngine::fft(x, y, 3, &workspace);
        benchmark::DoNotOptimize(result.second.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpectrumDriver)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FirstSpectrum(benchmark::State& state)
{
    std::vector<double> x, y;
    Samples(state.range(0), x, y);
    std::vector<double> frequencies, amplitudes;
    GFourierWorkspace kept;
    double first = 0;
    double again = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        GNumericalMethods::FFT(3, x, y, frequencies, amplitudes);
        benchmark::DoNotOptimize(amplitudes.data());
        first += Seconds(start);
        const Clock::time_point keptStart = Clock::now();
        GNumericalMethods::FFT(3, x, y, frequencies, amplitudes, &kept);
        benchmark::DoNotOptimize(amplitudes.data());
        again += Seconds(keptStart);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["first_ms"] = 1000 * first / iterations;
    state.counters["kept_ms"] = 1000 * again / iterations;
    state.counters["first_over_kept"] = first / again;
}
BENCHMARK(BM_FirstSpectrum)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Transform(benchmark::State& state)
{
    std::vector<double> data(2 * static_cast<std::size_t>(state.range(0)), 1.0);
    for (auto _ : state)
    {
        GNumericalMethods::FourierTransform(data.data(), static_cast<unsigned>(state.range(0)));
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(BM_Transform)->Arg(1 << 16)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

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
    double histogram = 0;
    double pass = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        auto result = GMathEngine::histogram(width, 0.0, values);
        benchmark::DoNotOptimize(result.second.data());
        histogram += Seconds(start);
        const Clock::time_point passStart = Clock::now();
        double sum = std::accumulate(values.begin(), values.end(), 0.0);
        benchmark::DoNotOptimize(sum);
        pass += Seconds(passStart);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["histogram_ms"] = 1000 * histogram / iterations;
    state.counters["pass_ms"] = 1000 * pass / iterations;
    state.counters["memory_passes"] = histogram / pass;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_Histogram)->Arg(20)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
