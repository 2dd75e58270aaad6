// One recovery save of an experiment of 4 columns x 1,000,000 rows: the
// recovery document and its binary companion, as the autosave timer asks for
// it (message 133). It runs on the main thread every interval during a
// collection, so its time is how long the program stands still then. The
// sizes of both files are reported beside the time.
#include "BenchFixture.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
constexpr std::uint32_t kRows = 1000000;

struct Fixture
{
    Fixture()
    {
        folder = std::filesystem::temp_directory_path() / "bench_autosave";
        std::filesystem::remove_all(folder);
        // The recovery files go to a private folder below this one.
        std::filesystem::create_directories(folder / "tmp");
        ::setenv("TMPDIR", (folder / "tmp").c_str(), 1);
        app = BenchFixture::StartApplication("bench_autosave", folder / "hives");

        frame = BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(GTopLevelObjectFactory());

        // The experiment: one data set of four columns.
        GDataWorld* world = brain->GetDataWorld();
        world->DeleteAllDataSets();
        BenchFixture::AddRunColumns(BenchFixture::AddDataSet(world), kRows);
    }

    CWinTarn* app;
    CWinMainFrame* frame;
    GApplicationBrain* brain;
    std::filesystem::path folder;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

void BM_RecoverySave(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    GDocument* document = fixture.brain->GetDocument();
    document->SetModified(true);
    for (auto _ : state)
        fixture.brain->Message(133, nullptr);
    const std::wstring recovery = fixture.brain->GetAutoSaveFileRef().GetPath();
    const std::filesystem::path path(GTextUtils::ConvertWideToNarrow(recovery));
    state.counters["cells"] = 4.0 * kRows;
    state.counters["document_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["companion_bytes"] =
        static_cast<double>(std::filesystem::file_size(std::filesystem::path(path.string() + ".bin")));
}
} // namespace

BENCHMARK(BM_RecoverySave)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
