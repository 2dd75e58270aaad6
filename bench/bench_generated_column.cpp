// Generating a column of 1,000,000 values with decimals (0 to 99,999.9 by
// 0.1): every value is written with its decimals and read back, so that no
// binary error builds up. The stepped sequence alone, the generation into a
// number column, and into a text column (each value as its text). The
// number run checks afterwards that every value is the nearest double to
// its one-decimal text.
#include "BenchFixture.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMathEngine.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
constexpr double kStart = 0;
constexpr double kEnd = 99999.9;
constexpr double kIncrement = 0.1;
constexpr std::int64_t kValues = 1000000;

// The brain and a data world with one data set, made once.
struct Fixture
{
    Fixture()
    {
        app = BenchFixture::StartApplication(
            "bench_generated_column", std::filesystem::temp_directory_path() / "bench_generated_hives");
        brain = new GApplicationBrain(NoTopLevelObjects());
        world = BenchFixture::AddDataWorld(brain);
        dataSet = BenchFixture::AddDataSet(world);
    }
    GColumn* NewColumn(bool text)
    {
        GColumn* column = BenchFixture::AddColumn(dataSet, text ? L"Labels" : L"Values");
        column->SetDataType(text ? 4 : 0);
        return column;
    }
    CWinTarn* app;
    GApplicationBrain* brain;
    GDataWorld* world;
    GDataSet* dataSet;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

// True when every value is the double that its text with one decimal reads as.
bool EveryValueIsItsText(const GColumn& column)
{
    for (std::uint32_t row = 0; row < column.GetNumCells(); ++row)
    {
        const double value = column.GetValueAt(row);
        char text[64];
        const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
        double read = 0;
        std::from_chars(text, written.ptr, read);
        if (read != value || value != static_cast<double>(row) / 10)
            return false;
    }
    return true;
}

void BM_StepSequence(benchmark::State& state)
{
    GetFixture();
    std::size_t size = 0;
    for (auto _ : state)
    {
        const std::vector<double> values = GMathEngine::step(kStart, kIncrement, kValues, 1, 0);
        size = values.size();
        benchmark::DoNotOptimize(values.data());
    }
    if (size != kValues)
        state.SkipWithError("wrong count");
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_StepSequence)->Unit(benchmark::kMillisecond);

void BM_GenerateColumn(benchmark::State& state)
{
    const bool text = state.range(0) != 0;
    GColumn* column = GetFixture().NewColumn(text);
    for (auto _ : state)
        column->GenerateData(0, kStart, kEnd, kIncrement, 0, 0);
    if (column->GetNumCells() != kValues)
        state.SkipWithError("wrong count");
    else if (!text && !EveryValueIsItsText(*column))
        state.SkipWithError("a value is not its one-decimal text");
    state.SetItemsProcessed(state.iterations() * kValues);
    state.counters["precision"] = column->GetPrecision();
}
BENCHMARK(BM_GenerateColumn)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
