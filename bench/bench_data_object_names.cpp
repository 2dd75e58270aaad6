// Naming the columns of a data set that all ask for one name (a file whose
// columns have no names): 500 columns added to a data set, each given the
// first free "Column N" (GDataSet::AddDataObject through
// MakeUniqueDataObjectName). The limit beside it is the same names made
// with a set of plain strings.
#include "BenchTopLevelObjects.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFileIO.h"
#include "Registry.h"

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
        static int argc = 1;
        static char name[] = "bench_data_object_names";
        static char* argv[] = {name, nullptr};
        app = new CWinTarn(argc, argv);
        app->SetUIEnabled(false);
        const std::filesystem::path hives =
            std::filesystem::temp_directory_path() / "bench_data_object_names_hives";
        std::filesystem::create_directories(hives);
        Registry::SetHiveFile(Registry::kCurrentUser, (hives / "user.ini").wstring());
        Registry::SetHiveFile(Registry::kLocalMachine, (hives / "machine.ini").wstring());
        Registry::SetHiveFile(Registry::kUsers, (hives / "defaultuser.ini").wstring());
        ::setenv("XDG_DATA_DIRS", "none", 1);
        GFileIO::InitTagTypes();
        brain = new GApplicationBrain(NoTopLevelObjects());
        world = new GDataWorld(brain);
        brain->InsertObject(world, 0, false);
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
