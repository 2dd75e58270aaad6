// Undo snapshots of an experiment with data: one data set of 4 columns x
// 1,000,000 rows written by GDocument::CreateUndo (text plus the columns'
// cells copied whole) and the document rebuilt from it by RestoreUndo. The
// bytes one record holds are reported beside the time, whole and per cell;
// a cell's compact slot is 16 bytes, so bytes_per_cell near 16 means that
// nothing but the cells grows with the data.
#include "BenchFixture.h"
#include "CWinMainFrame.h"
#include "GCellVector.h"
#include "GDocument.h"
#include "GFileNumberFacet.h"
#include "GTopLevelObjectFactory.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t kRows = 1000000;

struct Fixture
{
    Fixture()
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_undo_snapshot";
        std::filesystem::remove_all(folder);
        app = BenchFixture::StartApplication("bench_undo_snapshot", folder / "hives");
        frame = BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(GTopLevelObjectFactory());

        GDataWorld* world = brain->GetDataWorld();
        world->DeleteAllDataSets();
        BenchFixture::AddRunColumns(BenchFixture::AddDataSet(world), kRows);
    }

    // One snapshot with data, written as the brain writes one.
    void Snapshot(std::wstring& text, std::vector<GCellVector>& cells)
    {
        std::wostringstream stream;
        stream.imbue(GFileNumberFacet::GetFileLocale());
        stream.precision(12);
        brain->GetDocument()->CreateUndo(stream, cells, true, false);
        text = stream.str();
    }

    CWinTarn* app;
    CWinMainFrame* frame;
    GApplicationBrain* brain;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

double RecordBytes(const std::wstring& text, const std::vector<GCellVector>& cells)
{
    double bytes = static_cast<double>(text.size() * sizeof(wchar_t));
    for (const GCellVector& column : cells)
        bytes += static_cast<double>(column.GetBytesUsed());
    return bytes;
}

void BM_CreateUndo(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::wstring text;
    std::vector<GCellVector> cells;
    for (auto _ : state)
    {
        fixture.Snapshot(text, cells);
        benchmark::DoNotOptimize(cells.data());
    }
    const double bytes = RecordBytes(text, cells);
    state.counters["record_bytes"] = bytes;
    state.counters["bytes_per_cell"] = bytes / (double(BenchFixture::kRunColumns) * kRows);
    state.counters["text_bytes"] = static_cast<double>(text.size() * sizeof(wchar_t));
}

void BM_RestoreUndo(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    std::wstring text;
    std::vector<GCellVector> cells;
    fixture.Snapshot(text, cells);
    GDocument* document = fixture.brain->GetDocument();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<GCellVector> copy = cells;
        std::wistringstream stream(text);
        state.ResumeTiming();
        document->RestoreUndo(&stream, std::move(copy), true, true);
    }
    state.counters["cells_restored"] =
        static_cast<double>(fixture.brain->GetDataWorld()->GetTotalColumnPoints());
    state.counters["record_bytes"] = RecordBytes(text, cells);
}
} // namespace

BENCHMARK(BM_CreateUndo)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_RestoreUndo)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
