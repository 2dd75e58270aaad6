// Opening a document whose data set has many columns: 1,000 and 100,000
// columns of three rows each, saved by the program and read back by
// OpenFile (the experiment open before, the same document, is closed by the
// open as a user's would be).
//
// The limit, in the same run: the time per column of the 100,000-column
// document stays within twice that of the 1,000-column one
// (limit_us_per_column on the wider one is twice the narrower one's
// us_per_column), so that opening grows linearly with the columns.
//
// The idle program's heartbeat with each document open (the menus and
// toolbar buttons asked whether they are enabled, the queue delivered):
// the 100,000-column document's heartbeat within 1.5 times the
// 1,000-column one's (limit_us_per_heartbeat), so that an idle program
// costs nothing more for its columns.
#include "BenchFixture.h"
#include "CWinChildView.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDocument.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace
{
struct Fixture
{
    Fixture()
    {
        folder = std::filesystem::temp_directory_path() / "bench_wide_document";
        std::filesystem::remove_all(folder);
        app = BenchFixture::StartApplication("bench_wide_document", folder / "hives");
        frame = BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(GTopLevelObjectFactory());
        BenchFixture::UseClassicNumbers(brain);
    }

    // The document of one data set of the given columns; its file.
    GFileRef Save(int columns)
    {
        GDataWorld* world = brain->GetDataWorld();
        world->DeleteAllDataSets();
        GDataSet* dataSet = BenchFixture::AddDataSet(world);
        for (int c = 0; c < columns; ++c)
        {
            GColumn* column = BenchFixture::AddColumn(dataSet, (L"Channel " + std::to_wstring(c)).c_str());
            for (int row = 0; row < 3; ++row)
                column->AppendValue(c + row * 0.25);
        }
        const GFileRef file((folder / ("Wide-" + std::to_string(columns) + ".tvrk")).wstring(), 0);
        brain->GetDocument()->DoSaveCurrentFile(0, false, &file, L"", true, true);
        return file;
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

// Microseconds per column of the 1,000-column document, for the limit of the wider.
double gNarrowMicrosecondsPerColumn = 0;

void BM_OpenWideDocument(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    const int columns = static_cast<int>(state.range(0));
    const GFileRef file = fixture.Save(columns);
    GDocument* document = fixture.brain->GetDocument();
    double microseconds = 0;
    for (auto _ : state)
    {
        document->SetModified(false);
        const auto start = std::chrono::steady_clock::now();
        if (!document->OpenFile(&file, false, L"", false))
            state.SkipWithError("not opened");
        microseconds +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    const double perColumn = microseconds / static_cast<double>(state.iterations()) / columns;
    state.counters["columns"] = static_cast<double>(fixture.brain->GetDataWorld()->GetColumnIDs().size());
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file.GetPath()));
    state.counters["us_per_column"] = perColumn;
    if (columns == 1000)
        gNarrowMicrosecondsPerColumn = perColumn;
    else if (gNarrowMicrosecondsPerColumn > 0)
        state.counters["limit_us_per_column"] = 2 * gNarrowMicrosecondsPerColumn;
}
} // namespace

BENCHMARK(BM_OpenWideDocument)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

namespace
{
double gNarrowMicrosecondsPerHeartbeat = 0;

void BM_HeartbeatOfWideDocument(benchmark::State& state)
{
    constexpr int kHeartbeats = 20;
    Fixture& fixture = GetFixture();
    // The window's menus and toolbars, which the heartbeat asks.
    static const bool created = fixture.frame->OnCreate() == 0;
    if (!created)
        return state.SkipWithError("the window's menus were not made");
    const int columns = static_cast<int>(state.range(0));
    const GFileRef file = fixture.Save(columns);
    GDocument* document = fixture.brain->GetDocument();
    document->SetModified(false);
    if (!document->OpenFile(&file, false, L"", false))
        return state.SkipWithError("not opened");
    BenchFixture::Settle();
    double microseconds = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kHeartbeats; ++i)
            CWinChildView::OnTimer(CWinChildView::kHeartbeatTimerID);
        microseconds +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    const double perHeartbeat = microseconds / static_cast<double>(state.iterations()) / kHeartbeats;
    state.counters["columns"] = static_cast<double>(fixture.brain->GetDataWorld()->GetColumnIDs().size());
    state.counters["us_per_heartbeat"] = perHeartbeat;
    if (columns == 1000)
        gNarrowMicrosecondsPerHeartbeat = perHeartbeat;
    else if (gNarrowMicrosecondsPerHeartbeat > 0)
        state.counters["limit_us_per_heartbeat"] = 1.5 * gNarrowMicrosecondsPerHeartbeat;
}
} // namespace

BENCHMARK(BM_HeartbeatOfWideDocument)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
