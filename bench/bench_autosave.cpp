// One recovery save of an experiment of 4 columns x 1,000,000 rows: the
// recovery document and its binary companion, as the autosave timer asks for
// it (message 133). It runs on the main thread every interval during a
// collection, so its time is how long the program stands still then. The
// sizes of both files are reported beside the time.
#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"
#include "GUtils.h"
#include "Registry.h"

#include <benchmark/benchmark.h>

#include <cmath>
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
        static int argc = 1;
        static char name[] = "bench_autosave";
        static char* argv[] = {name, nullptr};
        app = new CWinTarn(argc, argv);
        app->SetUIEnabled(false);
        folder = std::filesystem::temp_directory_path() / "bench_autosave";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "hives");
        std::filesystem::create_directories(folder / "tmp");
        // The recovery files go to a private folder below this one.
        ::setenv("TMPDIR", (folder / "tmp").c_str(), 1);
        Registry::SetHiveFile(Registry::kCurrentUser, (folder / "hives" / "user.ini").wstring());
        Registry::SetHiveFile(Registry::kLocalMachine, (folder / "hives" / "machine.ini").wstring());
        Registry::SetHiveFile(Registry::kUsers, (folder / "hives" / "defaultuser.ini").wstring());
        ::setenv("XDG_DATA_DIRS", "none", 1);
        GTextUtils::DiscardStringTables();
        GFileIO::InitTagTypes();

        frame = new CWinMainFrame();
        auto* view = new CWinChildView(frame);
        frame->setCentralWidget(view);
        frame->SetActiveView(view);
        frame->resize(800, 600);
        app->SetMainFrame(frame);
        brain = new GApplicationBrain(GTopLevelObjectFactory());
        Fill();
    }

    void Fill()
    {
        GDataWorld* world = brain->GetDataWorld();
        world->DeleteAllDataSets();
        auto* dataSet = new GDataSet(world);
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
                column->AppendValue(c == 0   ? t
                                    : c == 1 ? 0.5 + 0.25 * std::sin(t)
                                    : c == 2 ? 0.25 * std::cos(t)
                                             : 21.5 + row % 97 * 0.01);
            }
        }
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
