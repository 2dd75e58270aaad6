// A calculated column ("Position"+1)*"Time" (six nodes) over two columns of
// 1,000,000 rows: the source's whole recomputation (inputs gathered, tree
// evaluated, column rewritten, one broadcast) beside a hand-written loop that
// reads the same cells, computes, writes them and broadcasts once (goal:
// within 3 times). And the partial recomputation after 10 new rows of the
// inputs, what one tick of a running collection costs.
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "GCalcColumnSource.h"
#include "GUtils.h"
#include "SColumnRowRange.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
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

constexpr std::uint32_t kRows = 1'000'000;

struct Fixture
{
    Fixture()
    {
        app = BenchFixture::StartApplication("bench_calc_column",
                                             std::filesystem::temp_directory_path() / "bench_calc_column_hives");
        brain = new GApplicationBrain(NoTopLevelObjects());
        BenchFixture::UseClassicNumbers(brain);
        world = BenchFixture::AddDataWorld(brain);
        dataSet = BenchFixture::AddDataSet(world);
        const std::vector<GColumn*> run = BenchFixture::AddRunColumns(dataSet, kRows);
        time = run[0];
        position = run[1];
        output = BenchFixture::AddColumn(dataSet, L"Result");
        byHand = BenchFixture::AddColumn(dataSet, L"By hand");
        source = new GCalcColumnSource(nullptr);
        source->SetEquation(L"(\"Position\"+1)*\"Time\"");
        source->SetOutputColumnID(output->GetID());
        output->SetDataSourceID(source->GetID());
        source->FilterData(nullptr);
    }
    CWinTarn* app;
    GApplicationBrain* brain;
    GDataWorld* world;
    GDataSet* dataSet;
    GColumn* time;
    GColumn* position;
    GColumn* output;
    GColumn* byHand;
    GCalcColumnSource* source;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

// What the source does, written out for this one equation.
void ByHand(Fixture& f)
{
    const std::uint32_t rows = std::min(f.position->GetNumCells(), f.time->GetNumCells());
    for (std::uint32_t row = 0; row < rows; ++row)
    {
        double p = 0;
        double t = 0;
        const bool valid = f.position->GetValue(row, p, true) && f.time->GetValue(row, t, true);
        f.byHand->SetValue(row, valid ? (p + 1) * t : std::numeric_limits<double>::quiet_NaN());
    }
    f.byHand->Broadcast(94, f.byHand);
}

void BM_FilterData(benchmark::State& state)
{
    Fixture& f = GetFixture();
    RunBesideLimit(
        state, [&] { f.source->FilterData(nullptr); }, [&] { ByHand(f); });
    if (f.output->GetNumCells() != kRows || f.output->GetValueAt(kRows - 1) != f.byHand->GetValueAt(kRows - 1))
        state.SkipWithError("the source and the loop differ");
}
BENCHMARK(BM_FilterData)->UseManualTime()->Unit(benchmark::kMillisecond);

// Ten new rows in both inputs, then the update a collection tick sends.
void BM_UpdateAfterTenRows(benchmark::State& state)
{
    Fixture& f = GetFixture();
    std::uint32_t rows = f.position->GetNumCells();
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < 10; ++i, ++rows)
        {
            f.time->AppendValue(BenchFixture::SensorValue(0, rows));
            f.position->AppendValue(BenchFixture::SensorValue(1, rows));
        }
        SColumnRowRange changed{f.position->GetID(), static_cast<std::int32_t>(rows - 10),
                                static_cast<std::int32_t>(rows - 1), true};
        state.ResumeTiming();
        f.source->Update(&changed);
    }
    if (f.output->GetNumCells() != rows)
        state.SkipWithError("the output did not grow with its inputs");
}
BENCHMARK(BM_UpdateAfterTenRows)->Unit(benchmark::kMillisecond);
} // namespace
