// Naming the columns of a data set that all ask for one name (a file whose
// columns have no names): 500 columns added to a data set, each given the
// first free "Column N" (GDataSet::AddDataObject through
// MakeUniqueDataObjectName). The limit beside it is the same names made
// with a set of plain strings.
#include "BenchFixture.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_set>

namespace
{
constexpr int kColumns = 500;

struct Fixture
{
    Fixture()
    {
        app =
            BenchFixture::StartApplication("bench_data_object_names", std::filesystem::temp_directory_path() /
                                                                          "bench_data_object_names_hives");
        brain = new GApplicationBrain(NoTopLevelObjects());
        world = BenchFixture::AddDataWorld(brain);
    }
    CWinTarn* app;
    GApplicationBrain* brain;
    GDataWorld* world;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture();
    return *fixture;
}

void BM_AddColumnsOfOneName(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    for (auto _ : state)
    {
        auto* dataSet = new GDataSet(fixture.world);
        fixture.world->InsertObject(dataSet, 0, false);
        for (int c = 0; c < kColumns; ++c)
        {
            auto* column = new GColumn(dataSet);
            column->SetName(L"Column", false);
            dataSet->AddDataObject(column, false);
        }
        benchmark::DoNotOptimize(dataSet->GetChildCount());
        state.PauseTiming();
        fixture.world->RemoveChildByID(dataSet->GetID());
        delete dataSet;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddColumnsOfOneName)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LimitPlainNames(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::unordered_set<std::wstring> taken;
        for (int c = 0; c < kColumns; ++c)
        {
            std::wstring candidate = L"Column";
            for (int counter = 2; taken.count(candidate); ++counter)
                candidate = L"Column " + std::to_wstring(counter);
            taken.insert(candidate);
        }
        benchmark::DoNotOptimize(taken.size());
    }
}
BENCHMARK(BM_LimitPlainNames)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

BENCHMARK_MAIN();
