// One tick of the replay source (message 55) on a data set of four columns of
// 1,000,000 rows (a 1 kHz time column and three sensor-like columns), on a
// millisecond clock stepped by the benchmark:
// - late in the run, at real-time speed: 35 new rows per tick, the count of
//   due rows going on from where the last tick stopped;
// - after the replay time went back (a movie moving it): the time column is
//   scanned from its first row, the most a tick ever scans;
// - every row at once (message 132, just before a save).
// limit_ms is the timer's interval: a timer tick must end well within it.
#include "BenchFixture.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GReplaySource.h"
#include "GReplayWindow.h"
#include "GSourceServer.h"
#include "GTimeUtils.h"
#include "GTopLevelObjectFactory.h"
#include "SReplayRequest.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace
{
constexpr std::uint32_t kRows = 1000000;
constexpr double kTickIntervalMs = 35.0;

std::uint32_t sNow = 1000;

std::uint32_t BenchClock()
{
    return sNow;
}

// The brain with a data world, the data set, a source server and the replay
// window, made once.
// The replay's notifications go to the main-window model and the document; the
// benchmark makes the data world and the source server itself.
class ModelAndDocumentOnly : public GTopLevelObjectFactory
{
public:
    GDataWorld* CreateDataWorld(GApplicationBrain&) const override { return nullptr; }
    GSourceServer* CreateSourceServer(GApplicationBrain&) const override { return nullptr; }
    GTemporaryObjects* CreateTemporaryObjects(GApplicationBrain&) const override { return nullptr; }
    ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return nullptr; }
};

struct Fixture
{
    Fixture()
    {
        app = BenchFixture::StartApplication("bench_replay_source",
                                             std::filesystem::temp_directory_path() / "bench_replay_hives");
        GTimeUtils::SetMillisecondClock(&BenchClock);
        frame = new CWinMainFrame();
        app->SetMainFrame(frame);
        brain = new GApplicationBrain(ModelAndDocumentOnly());
        world = BenchFixture::AddDataWorld(brain);
        server = new GSourceServer(brain);
        brain->InsertObject(server, 0, false);
        window = new GReplayWindow(brain);
        brain->InsertObject(window, 0, false);
        dataSet = BenchFixture::AddDataSet(world);
        for (int c = 0; c < BenchFixture::kRunColumns; ++c)
        {
            GColumn* column =
                BenchFixture::AddColumn(dataSet, BenchFixture::kRunColumnNames[c], c == 0 ? L"s" : L"");
            for (std::uint32_t row = 0; row < kRows; ++row)
            {
                const double t = row * 0.001;
                column->AppendValue(c == 0 ? t : c == 1 ? 0.5 + 0.25 * std::sin(t) : 0.25 * std::cos(t));
            }
        }
    }

    // A configured replay at real-time speed, started at the current tick.
    GReplaySource* NewReplay()
    {
        auto* source = new GReplaySource(server);
        server->AddSource(source);
        SReplayRequest request;
        request.dataSetID = dataSet->GetID();
        request.rate = GReplayWindow::GetRateFromSpeed(1.0);
        request.startTime = sNow;
        source->Configure(&request);
        return source;
    }
    void DeleteReplay(GReplaySource* source) { GStdObject::DeleteChildByID(server, source->GetID()); }

    CWinTarn* app;
    CWinMainFrame* frame;
    GApplicationBrain* brain;
    GDataWorld* world;
    GSourceServer* server;
    GReplayWindow* window;
    GDataSet* dataSet;
};

Fixture& GetFixture()
{
    static Fixture* fixture = new Fixture;
    return *fixture;
}

void BM_ReplayTickLateInTheRun(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    GReplaySource* source = fixture.NewReplay();
    // Half the run is out before the first timed tick.
    sNow += 500000;
    source->Message(55, nullptr);
    for (auto _ : state)
    {
        sNow += static_cast<std::uint32_t>(kTickIntervalMs);
        source->Message(55, nullptr);
    }
    if (source->GetRevealedRows() >= kRows)
        state.SkipWithError("the run ended during the benchmark");
    state.counters["rows_per_tick"] = 35;
    state.counters["limit_ms"] = kTickIntervalMs;
    fixture.DeleteReplay(source);
}
BENCHMARK(BM_ReplayTickLateInTheRun)->Unit(benchmark::kMicrosecond)->Iterations(10000);

void BM_ReplayTickScanningFromTheStart(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    GReplaySource* source = fixture.NewReplay();
    sNow += 999000;
    source->Message(55, nullptr);
    // Before each tick the movie moves the replay time back by one row's
    // time (the offset is the negated value): the count of due rows starts
    // over from the first row and stops near the end.
    double back = 0.0;
    for (auto _ : state)
    {
        back += 0.001;
        source->Message(180, &back);
        source->Message(55, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["limit_ms"] = kTickIntervalMs;
    fixture.DeleteReplay(source);
}
BENCHMARK(BM_ReplayTickScanningFromTheStart)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ReplayEveryRowBeforeASave(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    for (auto _ : state)
    {
        state.PauseTiming();
        GReplaySource* source = fixture.NewReplay();
        sNow += 100000;
        source->Message(55, nullptr);
        state.ResumeTiming();
        source->Message(132, nullptr);
        state.PauseTiming();
        if (fixture.dataSet->GetColumn(fixture.dataSet->GetColumnIDs(true).back())->GetNumCells() != kRows)
            state.SkipWithError("rows missing");
        fixture.DeleteReplay(source);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 4 * kRows);
}
BENCHMARK(BM_ReplayEveryRowBeforeASave)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
