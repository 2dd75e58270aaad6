// Calibrating readings: every reading of every collecting channel passes
// through its sensor's equation object, so a run of ten million readings
// costs ten million calls. Each equation is measured beside its limit, the
// same arithmetic written inline over the same readings; the numeric inverse
// (a trigger level, a live motion-detector value) beside a plain scan of the
// same table.
#include "BenchFixture.h"
#include "GApplicationBrain.h"
#include "GPreferences.h"
#include "ZIVADataCalibration.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr std::size_t kReadings = 10'000'000;
const std::vector<double> kThermistor = {1.02119e-3, 2.22468e-4, 1.33342e-7};

// The motion equation reads the preferences: the brain needs the
// application object, and its preferences a store in a folder of this run.
void EnsureApplication()
{
    static CWinTarn* app = BenchFixture::StartApplication(
        "bench_calibration", std::filesystem::temp_directory_path() / "bench_calibration" / "hives");
    (void)app;
}

// Readings as the sensors give them: volts within 0.05 to 4.95 V.
const std::vector<double>& Volts()
{
    static const std::vector<double> volts = []
    {
        std::vector<double> values(kReadings);
        for (std::size_t i = 0; i < kReadings; ++i)
            values[i] = 2.5 + 2.45 * std::sin(static_cast<double>(i) * 1e-4);
        return values;
    }();
    return volts;
}

// Echo times of a motion detector: 1 ms to 35 ms.
const std::vector<double>& EchoTimes()
{
    static const std::vector<double> times = []
    {
        std::vector<double> values(kReadings);
        for (std::size_t i = 0; i < kReadings; ++i)
            values[i] = 0.018 + 0.017 * std::sin(static_cast<double>(i) * 1e-4);
        return values;
    }();
    return times;
}

SCalibrationRecord Record(int type, const std::vector<double>& coefficients, const std::wstring& units = L"")
{
    SCalibrationRecord record;
    record.equationType = type;
    record.coefficients = coefficients;
    record.units = units;
    return record;
}

void Calibrate(benchmark::State& state, const SCalibrationRecord& record, const std::vector<double>& readings)
{
    const std::unique_ptr<ZIVADataCalibration> equation =
        ZIVADataCalibration::MakeCalibration(record, nullptr);
    for (auto _ : state)
    {
        double sum = 0.0;
        for (double x : readings)
            sum += equation->CalibrateData(x, false, 0.0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(readings.size()));
}

template <typename Arithmetic>
void Inline(benchmark::State& state, const std::vector<double>& readings, Arithmetic arithmetic)
{
    for (auto _ : state)
    {
        double sum = 0.0;
        for (double x : readings)
            sum += arithmetic(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(readings.size()));
}

void BM_CalibrateLinear(benchmark::State& state)
{
    Calibrate(state, Record(1, {1.5, 20.0}), Volts());
}
BENCHMARK(BM_CalibrateLinear)->Unit(benchmark::kMillisecond);

void BM_InlineLinear(benchmark::State& state)
{
    volatile double k0 = 1.5;
    volatile double k1 = 20.0;
    const double a = k0;
    const double b = k1;
    Inline(state, Volts(), [a, b](double x) { return std::isfinite(x) ? a + b * x : x; });
}
BENCHMARK(BM_InlineLinear)->Unit(benchmark::kMillisecond);

void BM_CalibrateSteinhartHart(benchmark::State& state)
{
    Calibrate(state, Record(12, kThermistor, L"C"), Volts());
}
BENCHMARK(BM_CalibrateSteinhartHart)->Unit(benchmark::kMillisecond);

void BM_InlineSteinhartHart(benchmark::State& state)
{
    const std::vector<double> k = kThermistor;
    Inline(state, Volts(),
           [&k](double x)
           {
               if (!(x > 0.0 && x < 5.0))
                   return std::nan("");
               const double l = std::log(x * 15000.0 / (5.0 - x));
               return 1.0 / (k[0] + k[1] * l + k[2] * l * l * l) - 273.15;
           });
}
BENCHMARK(BM_InlineSteinhartHart)->Unit(benchmark::kMillisecond);

// The air temperature is read from the preferences at every reading.
void BM_CalibrateMotion(benchmark::State& state)
{
    EnsureApplication();
    GApplicationBrain brain{NoTopLevelObjects()};
    Calibrate(state, Record(13, {}), EchoTimes());
}
BENCHMARK(BM_CalibrateMotion)->Unit(benchmark::kMillisecond);

void BM_InlineMotion(benchmark::State& state)
{
    volatile double celsius = 20.0;
    const double v = 331.0 + 0.6 * celsius;
    Inline(state, EchoTimes(), [v](double x) { return std::isfinite(x) ? x * v / 2.0 : x; });
}
BENCHMARK(BM_InlineMotion)->Unit(benchmark::kMillisecond);

// A calibration of no equation: the cost of the call alone.
void BM_CalibratePlain(benchmark::State& state)
{
    Calibrate(state, Record(0, {}), Volts());
}
BENCHMARK(BM_CalibratePlain)->Unit(benchmark::kMillisecond);

void BM_InlinePlain(benchmark::State& state)
{
    Inline(state, Volts(), [](double x) { return x; });
}
BENCHMARK(BM_InlinePlain)->Unit(benchmark::kMillisecond);

// A million values through the numeric inverse of a quadratic, after the one
// table build of the first call.
constexpr int kInverseCalls = 1'000'000;

std::vector<double> InverseValues()
{
    std::vector<double> values(kInverseCalls);
    for (int i = 0; i < kInverseCalls; ++i)
    {
        const double x = 2.5 * (1.0 + std::sin(i * 1e-3));
        values[static_cast<std::size_t>(i)] = 1.0 + 2.0 * x + 0.5 * x * x;
    }
    return values;
}

void BM_NumericInverse(benchmark::State& state)
{
    const std::unique_ptr<ZIVADataCalibration> equation =
        ZIVADataCalibration::MakeCalibration(Record(2, {1.0, 2.0, 0.5}), nullptr);
    const std::vector<double> values = InverseValues();
    equation->UnCalibrateData(2, values[0], false, 0.0);
    for (auto _ : state)
    {
        double sum = 0.0;
        for (double y : values)
            sum += equation->UnCalibrateData(2, y, false, 0.0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kInverseCalls);
}
BENCHMARK(BM_NumericInverse)->Unit(benchmark::kMillisecond);

// The same scan over plain arrays of the same table.
void BM_InlineInverseScan(benchmark::State& state)
{
    std::vector<double> raw(4096);
    std::vector<double> table(4096);
    for (int i = 0; i < 4096; ++i)
    {
        raw[static_cast<std::size_t>(i)] = i * 5.0 / 4095;
        const double x = raw[static_cast<std::size_t>(i)];
        table[static_cast<std::size_t>(i)] = 1.0 + 2.0 * x + 0.5 * x * x;
    }
    const std::vector<double> values = InverseValues();
    for (auto _ : state)
    {
        double sum = 0.0;
        for (double y : values)
        {
            double found = y;
            for (std::size_t i = 0; i + 1 < table.size(); ++i)
            {
                const double a = table[i];
                const double b = table[i + 1];
                if (!std::isfinite(a) || !std::isfinite(b))
                    continue;
                if ((a <= y && y < b) || (b < y && y <= a))
                {
                    found = raw[i];
                    break;
                }
            }
            sum += found;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kInverseCalls);
}
BENCHMARK(BM_InlineInverseScan)->Unit(benchmark::kMillisecond);
} // namespace
