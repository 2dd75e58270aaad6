// Undo snapshots of an experiment with data: one data set of 4 columns x
// 1,000,000 rows written by GDocument::CreateUndo (text plus the columns'
// cells copied whole) and the document rebuilt from it by RestoreUndo. The
// bytes one record holds are reported beside the time, whole and per row.
#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GCellVector.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"
#include "GUtils.h"
#include "Registry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t kRows = 1000000;
constexpr int kColumns = 4;

struct Fixture
{
    Fixture()
    {
        static int argc = 1;
        static char name[] = "bench_undo_snapshot";
        static char* argv[] = {name, nullptr};
        app = new CWinTarn(argc, argv);
        app->SetUIEnabled(false);
        folder = std::filesystem::temp_directory_path() / "bench_undo_snapshot";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "hives");
        Registry::SetHiveFile(Registry::kCurrentUser, (folder / "hives" / "user.ini").wstring());
        Registry::SetHiveFile(Registry::kLocalMachine, (folder / "hives" / "machine.ini").wstring());
        Registry::SetHiveFile(Registry::kUsers, (folder / "hives" / "defaultuser.ini").wstring());
        ::setenv("XDG_DATA_DIRS", "none", 1);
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
        for (int c = 0; c < kColumns; ++c)
        {
            auto* column = new GColumn(dataSet);
            column->SetName(names[c], false);
            dataSet->InsertObject(column, 0, false);
            column->ReserveMoreCells(kRows);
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
    std::filesystem::path folder;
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
    state.counters["bytes_per_row"] = bytes / (double(kColumns) * kRows);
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
