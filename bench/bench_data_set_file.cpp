// Saving and opening a data set of four columns of 1,000,000 rows each (a
// time column and three sensor-like columns) through the document stream,
// plain and gzip-compressed: the cost of every save and open of a large run.
// file_bytes reports the size of the file written.
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileRef.h"
#include "GQZTStream.h"
#include "GTextUtils.h"
#include "Registry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
constexpr std::uint32_t kRows = 1000000;

// The brain, its document and a data world with the data set, made once.
struct Fixture
{
    Fixture()
    {
        static int argc = 1;
        static char name[] = "bench_data_set_file";
        static char* argv[] = {name, nullptr};
        app = new CWinTarn(argc, argv);
        app->SetUIEnabled(false);
        // Preferences of a folder of this run, and no shared data folder.
        const std::filesystem::path hives = std::filesystem::temp_directory_path() / "bench_data_set_hives";
        std::filesystem::create_directories(hives);
        Registry::SetHiveFile(Registry::kCurrentUser, (hives / "user.ini").wstring());
        Registry::SetHiveFile(Registry::kLocalMachine, (hives / "machine.ini").wstring());
        Registry::SetHiveFile(Registry::kUsers, (hives / "defaultuser.ini").wstring());
        ::setenv("XDG_DATA_DIRS", "none", 1);
        GFileIO::InitTagTypes();
        brain = new GApplicationBrain;
        document = new GDocument(false);
        brain->InsertObject(document, 0, false);
        world = new GDataWorld(brain);
        brain->InsertObject(world, 0, false);
        dataSet = new GDataSet(world);
        dataSet->SetName(L"Run 1");
        world->InsertObject(dataSet, 0, false);
        const wchar_t* names[] = {L"Time", L"Position", L"Velocity", L"Temperature"};
        for (int c = 0; c < 4; ++c)
        {
            auto* column = new GColumn(dataSet);
            column->SetName(names[c], false);
            dataSet->InsertObject(column, 0, false);
            for (std::uint32_t row = 0; row < kRows; ++row)
            {
                const double t = row * 0.001;
                // A 1 kHz time column, then values with the digits sensors give.
                const double value = c == 0   ? t
                                     : c == 1 ? 0.5 + 0.25 * std::sin(t)
                                     : c == 2 ? 0.25 * std::cos(t)
                                              : std::round((21.5 + std::sin(t / 10)) * 1000) / 1000;
                column->AppendValue(value);
            }
        }
    }
    CWinTarn* app;
    GApplicationBrain* brain;
    GDocument* document;
    GDataWorld* world;
    GDataSet* dataSet;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

std::wstring Path(bool compress)
{
    auto p = std::filesystem::temp_directory_path() /
             (compress ? "bench_data_set.tvrk.gz" : "bench_data_set.tvrk");
    return GTextUtils::ConvertNarrowToWide(p.string());
}

void Save(bool compress)
{
    Fixture& fixture = GetFixture();
    GFileRef ref(Path(compress), 0);
    ref.OSOpenFStream(GFileRef::kOut, compress);
    std::wostream& stream = *ref.GetStream();
    stream.precision(12);
    GFileIO::sNestingDepth = 0;
    fixture.dataSet->WriteToXDUDStream(stream);
    ref.CloseFStream();
}

void BM_SaveDataSet(benchmark::State& state)
{
    const bool compress = state.range(0) != 0;
    GetFixture();
    for (auto _ : state)
        Save(compress);
    state.SetItemsProcessed(state.iterations() * 4 * kRows);
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(GTextUtils::ConvertWideToNarrow(Path(compress))));
}
BENCHMARK(BM_SaveDataSet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenDataSet(benchmark::State& state)
{
    const bool compress = state.range(0) != 0;
    Fixture& fixture = GetFixture();
    Save(compress);
    std::uint32_t rows = 0;
    for (auto _ : state)
    {
        GFileRef ref(Path(compress), 0);
        ref.OSOpenFStream(GFileRef::kIn, false);
        GFileIO reader(*ref.GetStream(), 0, L"bench");
        reader.GetNextTag(); // DataSet
        auto* read = new GDataSet(fixture.world);
        read->ReadFromFile(reader);
        rows = 0;
        for (int id : read->GetColumnIDs(true))
            rows += read->GetColumn(id)->GetNumCells();
        ref.CloseFStream();
        state.PauseTiming();
        delete read;
        state.ResumeTiming();
    }
    if (rows != 4 * kRows)
        state.SkipWithError("rows lost");
    state.SetItemsProcessed(state.iterations() * 4 * kRows);
}
BENCHMARK(BM_OpenDataSet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
