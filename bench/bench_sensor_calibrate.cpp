// A sensor's per-reading work: every reading of a collecting channel passes
// through ZIVASensor::CalibrateValue (the equation, the display conversion,
// the zero offset) on the collection worker. Ten million readings through a
// sensor, each beside its limit: the bare equation object over the same
// readings, and for a converted sensor the bare equation followed by the
// same conversion tree.
#include "GTreeNode.h"
#include "SSensorRecord.h"
#include "ZIVADataCalibration.h"
#include "ZIVASensor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr std::size_t kReadings = 10'000'000;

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

SCalibrationRecord Celsius()
{
    SCalibrationRecord record;
    record.idName = L"C";
    record.equationType = 1;
    record.coefficients = {-20.0, 30.0};
    record.units = L"\u00B0C";
    record.prettyUnits = L"\u00B0C";
    return record;
}

// °C to °F: x * 1.8 + 32.
std::shared_ptr<GTreeNode> FahrenheitTree()
{
    auto* product = new GTreeNode(GTreeNode::kTypeMultiply, 0.0, "");
    product->AddChild(new GTreeNode(GTreeNode::kTypeVariable, 0.0, "x"));
    product->AddChild(new GTreeNode(GTreeNode::kTypeNumber, 1.8, ""));
    auto* sum = new GTreeNode(GTreeNode::kTypeAdd, 0.0, "");
    sum->AddChild(product);
    sum->AddChild(new GTreeNode(GTreeNode::kTypeNumber, 32.0, ""));
    return GTreeNode::ShareTree(sum);
}

enum class Setup
{
    Plain,
    Converted,
    Zeroed
};

std::unique_ptr<ZIVASensor> MakeSensor(Setup setup)
{
    SSensorRecord record;
    record.idName = L"TMP";
    record.calibrations = {Celsius()};
    SUnitRecord fahrenheit;
    fahrenheit.fromUnits = L"\u00B0C";
    fahrenheit.toUnits = L"\u00B0F";
    fahrenheit.expression = FahrenheitTree();
    record.unitConversions = {fahrenheit};
    record.unitConversionIndex = setup == Setup::Converted ? 0 : -1;
    auto sensor = std::make_unique<ZIVASensor>();
    sensor->SetSensorMapRecord(record);
    sensor->SetCurrentCalibration(Celsius());
    if (setup == Setup::Zeroed)
    {
        sensor->SetPendingZero(true);
        sensor->CalibrateValue(2.5);
    }
    return sensor;
}

void Sensor(benchmark::State& state, Setup setup)
{
    const std::unique_ptr<ZIVASensor> sensor = MakeSensor(setup);
    const std::vector<double>& readings = Volts();
    for (auto _ : state)
    {
        double sum = 0.0;
        for (double x : readings)
            sum += sensor->CalibrateValue(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(readings.size()));
}

void BM_SensorCalibrateLinear(benchmark::State& state)
{
    Sensor(state, Setup::Plain);
}
BENCHMARK(BM_SensorCalibrateLinear)->Unit(benchmark::kMillisecond);

void BM_SensorCalibrateLinearZeroed(benchmark::State& state)
{
    Sensor(state, Setup::Zeroed);
}
BENCHMARK(BM_SensorCalibrateLinearZeroed)->Unit(benchmark::kMillisecond);

// The limit of both: the equation object alone.
void BM_BareLinear(benchmark::State& state)
{
    const std::unique_ptr<ZIVADataCalibration> equation =
        ZIVADataCalibration::MakeCalibration(Celsius(), nullptr);
    const std::vector<double>& readings = Volts();
    for (auto _ : state)
    {
        double sum = 0.0;
        for (double x : readings)
            sum += equation->CalibrateData(x, false, 0.0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(readings.size()));
}
BENCHMARK(BM_BareLinear)->Unit(benchmark::kMillisecond);

void BM_SensorCalibrateLinearConverted(benchmark::State& state)
{
    Sensor(state, Setup::Converted);
}
BENCHMARK(BM_SensorCalibrateLinearConverted)->Unit(benchmark::kMillisecond);

// Its limit: the equation object, then the same tree evaluated at the value.
void BM_BareLinearThenTree(benchmark::State& state)
{
    const std::unique_ptr<ZIVADataCalibration> equation =
        ZIVADataCalibration::MakeCalibration(Celsius(), nullptr);
    const std::shared_ptr<GTreeNode> tree = FahrenheitTree();
    const std::vector<double> none;
    const std::vector<double>& readings = Volts();
    for (auto _ : state)
    {
        double sum = 0.0;
        for (double x : readings)
        {
            double value = std::numeric_limits<double>::quiet_NaN();
            GTreeNode::EvaluateTreeAtX(tree.get(), equation->CalibrateData(x, false, 0.0), none, &value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(readings.size()));
}
BENCHMARK(BM_BareLinearThenTree)->Unit(benchmark::kMillisecond);
} // namespace
