// A calculated column ("Position"+1)*"Time" (six nodes) over two columns of
// 1,000,000 rows: the source's whole recomputation (inputs gathered, tree
// evaluated, column rewritten, one broadcast) beside a hand-written loop that
// reads the same cells, computes, writes them and broadcasts once (goal:
// within 3 times). And the partial recomputation after 10 new rows of the
// inputs, what one tick of a running collection costs. And a tick of 30
// new rows at 1,000,000 rows beside the same tick at 1,000 rows (goal:
// within 2 times, a tick's cost not growing with the run), for a plain
// equation and for one with a derivative and a smoothing.
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "GCalcColumnSource.h"
#include "SColumnRowRange.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace
{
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

// A run of its own rows with a calculated column of the equation.
struct Run
{
    Run(GDataWorld* world, const wchar_t* name, std::uint32_t rows, const wchar_t* equation)
    {
        GDataSet* dataSet = BenchFixture::AddDataSet(world, name);
        const std::vector<GColumn*> columns = BenchFixture::AddRunColumns(dataSet, rows);
        time = columns[0];
        position = columns[1];
        output = BenchFixture::AddColumn(dataSet, L"Result");
        source = new GCalcColumnSource(nullptr);
        source->SetEquation(equation);
        source->SetOutputColumnID(output->GetID());
        output->SetDataSourceID(source->GetID());
        source->FilterData(nullptr);
    }
    // The rows of one tick, then the updates of the inputs the tick sends.
    double Tick(std::uint32_t added)
    {
        const std::uint32_t first = position->GetNumCells();
        for (std::uint32_t row = first; row < first + added; ++row)
        {
            time->AppendValue(BenchFixture::SensorValue(0, row));
            position->AppendValue(BenchFixture::SensorValue(1, row));
        }
        const auto start = std::chrono::steady_clock::now();
        for (GColumn* input : {time, position})
        {
            SColumnRowRange changed{input->GetID(), static_cast<std::int32_t>(first),
                                    static_cast<std::int32_t>(first + added - 1), true};
            source->Update(&changed);
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    GColumn* time;
    GColumn* position;
    GColumn* output;
    GCalcColumnSource* source;
};

void BM_TickOfThirtyRowsBesideASmallRun(benchmark::State& state)
{
    Fixture& f = GetFixture();
    const wchar_t* equation = state.range(0) == 0 ? L"(\"Position\"+1)*\"Time\""
                                                  : L"derivative(\"Position\",\"Time\")+smoothAve(\"Position\")";
    static int runs = 0;
    ++runs;
    const std::wstring large = L"Large " + std::to_wstring(runs);
    const std::wstring small = L"Small " + std::to_wstring(runs);
    Run big(f.world, large.c_str(), kRows, equation);
    Run little(f.world, small.c_str(), 1000, equation);
    std::vector<double> bigSeconds, littleSeconds;
    for (auto _ : state)
    {
        bigSeconds.push_back(big.Tick(30));
        state.SetIterationTime(bigSeconds.back());
        littleSeconds.push_back(little.Tick(30));
    }
    state.counters["median_ms"] = BenchBesideLimit::Median(bigSeconds) * 1000;
    state.counters["limit_ms"] = BenchBesideLimit::Median(littleSeconds) * 1000;
    BenchBesideLimit::HoldToLimit(state, "ratio", BenchBesideLimit::Median(bigSeconds) / BenchBesideLimit::Median(littleSeconds), 2);
    // The ticks left the column as one whole evaluation gives it.
    const std::uint32_t rows = big.output->GetNumCells();
    const double nearEnd = big.output->GetValueAt(rows - 20);
    big.source->FilterData(nullptr);
    if (rows != big.position->GetNumCells() || big.output->GetNumCells() != rows ||
        big.output->GetValueAt(rows - 20) != nearEnd)
        state.SkipWithError("the ticks and a whole evaluation differ");
}
BENCHMARK(BM_TickOfThirtyRowsBesideASmallRun)->Arg(0)->Arg(1)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);
} // namespace
