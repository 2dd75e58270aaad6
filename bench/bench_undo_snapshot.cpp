// Undo snapshots of an experiment with data: one data set of 4 columns x
// 1,000,000 rows written by GDocument::CreateUndo (text plus the columns'
// cells) and the document rebuilt from it by RestoreUndo. The
// bytes one record holds are reported beside the time, whole and per cell;
// a number cell takes 8 bytes, so bytes_per_cell near 8 means that
// nothing but the cells grows with the data (the cells are shared with the
// columns, not copied, until either side writes them).
//
// Two user steps that record such a snapshot and change no cells, renaming a
// column and inserting a graph, beside their limits: limit_ms (5 ms a step)
// and limit_new_MB (1 MB of new memory a step). A step's new memory is
// measured twice: the bytes its record holds of its own (new_record_MB: the
// text, and the cells it does not share), and the resident size the process
// gained over the steps, per step (rss_gain_MB).
#include "BenchFixture.h"
#include "CWinMainFrame.h"
#include "GCellVector.h"
#include "GDocument.h"
#include "GFileNumberFacet.h"
#include "GPage.h"
#include "GTopLevelObjectFactory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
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

// The resident size in kB (/proc gives KiB).
long ResidentKB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// The bytes an undo record holds that nothing else holds: its text, and the
// cells that it does not share with the column they were taken from.
double NewRecordBytes(GApplicationBrain* brain, const SUndoRecord& record)
{
    double bytes = static_cast<double>(record.text.capacity() * sizeof(wchar_t));
    const std::vector<int> ids = brain->GetDataWorld()->GetAllColumnIDs();
    for (std::size_t i = 0; i < record.cells.size(); ++i)
    {
        const GColumn* column = i < ids.size() ? brain->GetDataWorld()->GetColumn(ids[i]) : nullptr;
        if (!column || !record.cells[i].SharesCellsWith(column->GetCellStore()))
            bytes += static_cast<double>(record.cells[i].GetBytesUsed());
    }
    return bytes;
}

// A user step that records an undo snapshot with the data, timed; the undo
// stack (as deep as the preferences allow) keeps the records the steps made.
template <typename Step> void UndoableStep(benchmark::State& state, Step step)
{
    Fixture& fixture = GetFixture();
    GApplicationBrain* brain = fixture.brain;
    brain->ClearUndoAndRedo();
    const long before = ResidentKB();
    double newBytes = 0;
    int steps = 0;
    for (auto _ : state)
    {
        step(fixture, steps);
        state.PauseTiming();
        newBytes = std::max(newBytes, NewRecordBytes(brain, brain->GetUndoStack().back()));
        ++steps;
        state.ResumeTiming();
    }
    state.counters["new_record_MB"] = newBytes / 1e6;
    state.counters["rss_gain_MB"] = static_cast<double>(ResidentKB() - before) * 1024 / 1e6 / steps;
    state.counters["limit_new_MB"] = 1;
    state.counters["limit_ms"] = 5;
    state.counters["undo_records"] = static_cast<double>(brain->GetUndoStack().size());
    brain->ClearUndoAndRedo();
}

void BM_RenameColumn(benchmark::State& state)
{
    UndoableStep(state,
                 [](Fixture& fixture, int step)
                 {
                     GDataWorld* world = fixture.brain->GetDataWorld();
                     GColumn* column = world->GetColumn(world->GetAllColumnIDs()[1]);
                     if (!world->ChangeObjectName(step % 2 == 0 ? L"Distance" : L"Position", column))
                         throw std::runtime_error("not renamed");
                 });
}

void BM_InsertGraph(benchmark::State& state)
{
    UndoableStep(state,
                 [](Fixture& fixture, int)
                 {
                     if (fixture.brain->GetDocument()->GetCurrentPage()->InsertNewObject(197, nullptr) == 0)
                         throw std::runtime_error("no graph");
                 });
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
BENCHMARK(BM_RenameColumn)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
BENCHMARK(BM_InsertGraph)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();
