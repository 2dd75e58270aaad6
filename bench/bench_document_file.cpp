// Saving and opening a whole experiment through the document: a data set of
// 4 columns x 1,000,000 rows written by DoSaveCurrentFile and read back by
// OpenFile, as a plain and as a gzip file, with the progress monitor on.
// The file's size is reported beside the time.
#include "BenchFixture.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"
#include "GUtils.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// Times the saving and opening of one large experiment through the document, once plain and once
// compressed. A shared fixture starts the application once, points it at a private copy of the
// support folder and fills a data world with generated columns. Before its timed loop each
// benchmark sets the compression and fills the world again, so neither relies on what the other
// left behind. The file's size is read from disk after the loop.
constexpr std::uint32_t kRows = 1000000;

struct Fixture
{
    Fixture()
    {
        folder = std::filesystem::temp_directory_path() / "bench_document_file";
        // What an earlier run left must go first: the copy below has no overwrite option and would
        // fail on files already there, and old compression entries would pile up.
        std::filesystem::remove_all(folder);
        app = BenchFixture::StartApplication("bench_document_file", folder / "hives");
        // A copy of the support folder, whose settings the benchmark changes.
        std::filesystem::copy(std::filesystem::path(GUtils::OSGetSupportFolder()), folder / "Support",
                              std::filesystem::copy_options::recursive);
        GUtils::OSSetSupportFolder((folder / "Support").wstring() + L"/");
        GTextUtils::DiscardStringTables();

        frame = BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(GTopLevelObjectFactory());
        Fill();
    }

    // The experiment to save: one data set of four columns.
    void Fill()
    {
        GDataWorld* world = brain->GetDataWorld();
        // Fill runs again before each benchmark, so the old data sets go first; otherwise the
        // cells would grow past four columns of kRows.
        world->DeleteAllDataSets();
        GDataSet* dataSet = BenchFixture::AddDataSet(world);
        for (int c = 0; c < BenchFixture::kRunColumns; ++c)
        {
            GColumn* column = BenchFixture::AddColumn(dataSet, BenchFixture::kRunColumnNames[c]);
            for (std::uint32_t row = 0; row < kRows; ++row)
            {
                const double t = row * 0.001;
                // Row 1500 gives a time of 1.5. The last column climbs in steps of 0.01 from 21.5
                // to 22.46 and starts over every 97 rows, so row 100 gives 21.53.
                column->AppendValue(c == 0   ? t
                                    : c == 1 ? 0.5 + 0.25 * std::sin(t)
                                    : c == 2 ? 0.25 * std::cos(t)
                                             : 21.5 + row % 97 * 0.01);
            }
        }
    }

    // Appends an entry to the copied strings file, so the newest one stands last. The stream is
    // closed before the tables are discarded, so that the entry is on file when they are next
    // read.
    void SetCompression(bool compress)
    {
        std::ofstream english(folder / "Support" / "EnglishStrings.txt", std::ios::app | std::ios::binary);
        english << "\nZUZI_FILE_USE_COMPRESSION \"" << (compress ? 1 : 0) << "\"\n";
        english.close();
        GTextUtils::DiscardStringTables();
    }

    GFileRef File(bool compress) const
    {
        return GFileRef((folder / (compress ? "Run-gzip.tvrk" : "Run-plain.tvrk")).wstring(), 0);
    }

    CWinTarn* app;
    CWinMainFrame* frame;
    GApplicationBrain* brain;
    std::filesystem::path folder;
};

Fixture& GetFixture()
{
    // Built on first use and never deleted, so no destructor runs at exit.
    static Fixture* fixture = new Fixture;
    return *fixture;
}

void BM_SaveDocument(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    const bool compress = state.range(0) != 0;
    fixture.SetCompression(compress);
    fixture.Fill();
    GDocument* document = fixture.brain->GetDocument();
    const GFileRef file = fixture.File(compress);
    for (auto _ : state)
    {
        document->SetModified(true);
        benchmark::DoNotOptimize(document->DoSaveCurrentFile(0, false, &file, L"", true, true));
    }
    state.counters["cells"] = 4.0 * kRows;
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file.GetPath()));
}

void BM_OpenDocument(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    const bool compress = state.range(0) != 0;
    fixture.SetCompression(compress);
    fixture.Fill();
    GDocument* document = fixture.brain->GetDocument();
    const GFileRef file = fixture.File(compress);
    // Saved outside the timed loop, so opening needs no earlier save benchmark.
    document->DoSaveCurrentFile(0, false, &file, L"", true, true);
    for (auto _ : state)
    {
        document->SetModified(false);
        benchmark::DoNotOptimize(document->OpenFile(&file, false, L"", false));
    }
    state.counters["cells_read"] = static_cast<double>(fixture.brain->GetDataWorld()->GetTotalColumnPoints());
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file.GetPath()));
}
} // namespace

// Argument 0 is the plain file, 1 the gzip file. Real time counts waits for the disk, which CPU
// time would leave out.
BENCHMARK(BM_SaveDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_OpenDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
