// The collection road under load: the test family's worker on its thread
// delivers 40 ms batches of two sensors' rows (10,000 or 100,000 rows a
// second) while the main thread runs the 30 ms transfer into the latest run,
// in that proportion but without sleeping, until 1,000,000 rows are in the
// latest run. Each tick's DUDProcessCollectedData is timed: its median
// (median_ms) and its worst (worst_ms), which must stay within limit_ms (5 ms)
// to the last tick. Beside it, append_ms: the median time of appending the
// same values to the columns directly, and its worst (append_worst_ms): the
// columns' fresh memory is paid for on both roads. A second run has two sources on the
// same times (the second finds its times already there). Every value sent
// must arrive exactly once, in order, or the run reports an error.
// BM_CollectionTickContinuous is the same road for a continuous run, whose
// rows are not known at the start (its thinning set above the run's rows):
// its worst tick has the same limit as the timed run's beside it.
// BM_CollectionUITick runs the same road through the controller's own 30 ms
// tick (DoCollectionUIUpdate, with its messages to the windows): 300 rows of
// time and four values per tick until 1,000,000 rows; median_ms and worst_ms
// are those of the last 1,000 ticks.
#include "BenchFixture.h"
#include "../tests/support/CollectFamily.h"

#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTopLevelObjectFactory.h"
#include "SCalibrationRecord.h"
#include "SSensorRecord.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASource.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr std::uint64_t kRows = 1000000;
constexpr std::uint32_t kSensors = 2;
constexpr double kTickLimitMs = 5.0;

class BenchController : public ZIVABrain
{
public:
    GDataSet* GetLatestDataSetPtr() const override { return mLatest; }
    GDataSet* FindOrCreateLatestDataSet() override { return mLatest; }
    void GetCollectionSourcePtrs(std::vector<ZIVASource*>& sources, std::wstring*) override { sources = mSources; }
    bool IsCollecting() const override { return true; }

    GDataSet* mLatest = nullptr;
    std::vector<ZIVASource*> mSources;
};

class Factory : public GTopLevelObjectFactory
{
public:
    ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new BenchController; }
    mutable BenchController* made = nullptr;
};

// The bench has no page to refuse the display updates.
class BenchBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    bool OSCanUpdateUI() override { return true; }
};

struct App
{
    App()
    {
        // A continuous run of the benchmark's rows keeps them all.
        const std::filesystem::path settings =
            std::filesystem::temp_directory_path() /
            ("bench_collection_tick_strings_" + std::to_string(::getpid()) + ".txt");
        std::ofstream(settings) << "ZUZI_CONTINUOUS_NUM_POINT_THRESHOLD \"" << 2 * kRows << "\"\n";
        app = BenchFixture::StartApplication("bench_collection_tick",
                                             std::filesystem::temp_directory_path() / "bench_collection_hives");
        BenchFixture::StartMainFrame(app);
        brain = new BenchBrain(factory);
        BenchFixture::UseClassicNumbers(brain);
        GTextUtils::ReadStringsFromFile(settings.wstring());
        std::filesystem::remove(settings);
        ZIVASource::ForgetCollectionTuning();
        controller = factory.made;
        if (!controller->GetCollectionRecord(false))
            controller->CreateDefaultCollectionRecord();
    }
    CWinTarn* app = nullptr;
    Factory factory;
    GApplicationBrain* brain = nullptr;
    BenchController* controller = nullptr;
};

App& TheApp()
{
    static App* app = new App();
    return *app;
}

// The main thread's own processor time: a tick that took long on the wall
// clock but not here was waiting for the processor (a loaded machine).
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One run to kRows rows with the given sources sampling the same times.
void RunCollection(benchmark::State& state, int sourceCount, bool continuous = false)
{
    App& app = TheApp();
    const double rate = static_cast<double>(state.range(0));
    const std::uint64_t rowsPerBatch = static_cast<std::uint64_t>(rate * 0.04);
    std::vector<double> tickMs;
    std::vector<double> tickCpuMs;
    std::vector<double> appendMs;
    std::string error;
    for (auto _ : state)
    {
        state.PauseTiming();
        GDataWorld* world = app.brain->GetDataWorld();
        GDataSet* latest = BenchFixture::AddDataSet(world, L"Latest");
        latest->SetLatest(true);
        app.controller->mLatest = latest;
        GColumn* time = BenchFixture::AddColumn(latest, L"Time", L"s");
        time->SetMatchTag(L"Time");
        GCollectionRecord& record = *app.controller->GetCollectionRecord(true);
        record.SetCollectMode(0);
        record.SetContinuous(continuous);
        record.SetTriggerEnabled(false);
        record.SetSampleAtZero(true);
        record.SetDeltaT(1.0 / rate);
        // The run's length gives its rows, and the start their room.
        record.SetDuration(static_cast<double>(kRows - 1) / rate);
        app.controller->SetEndTime(0.0);
        std::vector<CollectionSource*> sources;
        std::vector<std::vector<GColumn*>> columns;
        app.controller->mSources.clear();
        for (int s = 0; s < sourceCount; ++s)
        {
            auto* source = new CollectionSource(32 + s, app.brain->GetSourceServer());
            app.brain->GetSourceServer()->AddSource(source);
            source->Connect();
            auto* handler = new CollectionHandler(source);
            handler->mRowsPerBatch = rowsPerBatch;
            handler->mTotalRows = kRows;
            source->DUDAddCollectHandler(handler);
            columns.emplace_back();
            for (std::uint32_t j = 0; j < kSensors; ++j)
            {
                GColumn* column = BenchFixture::AddColumn(latest, (L"Sensor " + std::to_wstring(s * 10 + j)).c_str());
                column->SetSensorInputColumn(true);
                column->SetDataSourceID(source->GetID());
                SSensorRecord sensorRecord;
                sensorRecord.idName = L"TMP";
                auto* sensor = new ZIVASensor(sensorRecord, source->GetID(), static_cast<int>(j) + 1,
                                              SCalibrationRecord());
                sensor->SetColumnMatches({{column->GetID(), std::wstring()}});
                app.controller->InsertSensor(sensor);
                columns.back().push_back(column);
            }
            sources.push_back(source);
            app.controller->mSources.push_back(source);
        }
        for (CollectionSource* source : sources)
        {
            source->DUDPrepareCollection();
            static_cast<CollectionHandler*>(source->GetCollectHandler(0))->StartRetrievalThread(false);
        }
        std::vector<ZIVASource*> started(sources.begin(), sources.end());
        app.controller->SynchronizedStartSources(started);
        for (CollectionSource* source : sources)
            source->DUDStartCollection();
        state.ResumeTiming();

        using Clock = std::chrono::steady_clock;
        std::uint64_t ticks = 0;
        while (time->GetNumCells() < kRows && ticks < 10 * kRows / rowsPerBatch)
        {
            ++ticks;
            const std::uint64_t batches = ticks * 30 / 40;
            state.PauseTiming();
            for (CollectionSource* source : sources)
            {
                auto* handler = static_cast<CollectionHandler*>(source->GetCollectHandler(0));
                handler->AllowBatches(batches);
                handler->WaitForBatches(batches);
            }
            state.ResumeTiming();
            for (CollectionSource* source : sources)
            {
                const double cpu = ThreadCpuMs();
                const Clock::time_point start = Clock::now();
                source->DUDProcessCollectedData();
                tickMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                tickCpuMs.push_back(ThreadCpuMs() - cpu);
            }
        }

        state.PauseTiming();
        // Every value once, in order; then the same values appended straight
        // into fresh columns, a tick's worth at a time.
        if (time->GetNumCells() != kRows)
            error = "the run did not reach its rows";
        for (std::size_t s = 0; s < columns.size() && error.empty(); ++s)
            for (std::uint32_t j = 0; j < kSensors && error.empty(); ++j)
            {
                const GColumn* column = columns[s][j];
                if (column->GetNumCells() != kRows)
                    error = "a sensor column lacks rows";
                for (std::uint32_t row = 0; row < column->GetNumCells() && error.empty(); ++row)
                    if (column->GetValueAt(row) != static_cast<double>(row) * 10.0 + j)
                        error = "a value arrived out of order, twice or not at all";
            }
        for (std::uint32_t row = 1; row < time->GetNumCells() && error.empty(); ++row)
            if (!(time->GetValueAt(row) > time->GetValueAt(row - 1)))
                error = "the times are not increasing";
        GDataSet* direct = BenchFixture::AddDataSet(world, L"Direct");
        direct->SetLatest(false);
        std::vector<GColumn*> directColumns;
        for (std::uint32_t c = 0; c <= kSensors * static_cast<std::uint32_t>(sourceCount); ++c)
        {
            directColumns.push_back(BenchFixture::AddColumn(direct, (L"D" + std::to_wstring(c)).c_str()));
            directColumns.back()->ReserveBackedCells(kRows);
        }
        const std::uint64_t perTick = static_cast<std::uint64_t>(rate * 0.03);
        for (std::uint64_t first = 0; first < kRows; first += perTick)
        {
            const Clock::time_point start = Clock::now();
            const std::uint64_t last = std::min(kRows, first + perTick);
            for (std::uint64_t row = first; row < last; ++row)
                for (std::size_t c = 0; c < directColumns.size(); ++c)
                    directColumns[c]->AppendValue(c == 0 ? static_cast<double>(row) / rate
                                                         : static_cast<double>(row) * 10.0 + static_cast<double>(c));
            appendMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        for (CollectionSource* source : sources)
            source->DUDStopCollection();
        app.controller->mSources.clear();
        app.controller->DeleteAllSensors();
        app.brain->GetSourceServer()->DeleteAllSources();
        world->DeleteDataSet(L"Direct", false);
        world->DeleteDataSet(L"Latest", false);
        app.controller->mLatest = nullptr;
        state.ResumeTiming();
    }
    if (!error.empty())
        state.SkipWithError(error.c_str());
    state.counters["median_ms"] = Median(tickMs);
    state.counters["worst_ms"] = tickMs.empty() ? 0.0 : *std::max_element(tickMs.begin(), tickMs.end());
    state.counters["limit_ms"] = kTickLimitMs;
    state.counters["append_ms"] = Median(appendMs);
    state.counters["append_worst_ms"] = appendMs.empty() ? 0.0 : *std::max_element(appendMs.begin(), appendMs.end());
    state.counters["ticks"] = static_cast<double>(tickMs.size());
    state.counters["worst_cpu_ms"] =
        tickCpuMs.empty() ? 0.0 : *std::max_element(tickCpuMs.begin(), tickCpuMs.end());
    state.counters["over_limit"] =
        static_cast<double>(std::count_if(tickMs.begin(), tickMs.end(), [](double ms) { return ms > kTickLimitMs; }));
    state.counters["worst_at"] = tickMs.empty() ? 0.0
                                                : static_cast<double>(std::max_element(tickMs.begin(), tickMs.end()) -
                                                                      tickMs.begin());
}

// The controller's own tick over one source of four sensors, 300 rows a tick.
void BM_CollectionUITick(benchmark::State& state)
{
    constexpr std::uint32_t kUISensors = 4;
    constexpr std::uint64_t kRowsPerTick = 300;
    constexpr std::size_t kLastTicks = 1000;
    App& app = TheApp();
    std::vector<double> tickMs;
    std::string error;
    for (auto _ : state)
    {
        state.PauseTiming();
        tickMs.clear();
        GDataWorld* world = app.brain->GetDataWorld();
        GDataSet* latest = BenchFixture::AddDataSet(world, L"Latest");
        latest->SetLatest(true);
        app.controller->mLatest = latest;
        GColumn* time = BenchFixture::AddColumn(latest, L"Time", L"s");
        time->SetMatchTag(L"Time");
        GCollectionRecord& record = *app.controller->GetCollectionRecord(true);
        record.SetCollectMode(0);
        record.SetContinuous(false);
        record.SetRepeat(false);
        record.SetTriggerEnabled(false);
        record.SetSampleAtZero(true);
        record.SetDeltaT(0.03 / static_cast<double>(kRowsPerTick));
        // The run's length gives its rows, and the start their room.
        record.SetDuration(static_cast<double>(kRows - 1) * 0.03 / static_cast<double>(kRowsPerTick));
        app.controller->SetEndTime(0.0);
        auto* source = new CollectionSource(32, app.brain->GetSourceServer());
        app.brain->GetSourceServer()->AddSource(source);
        source->Connect();
        auto* handler = new CollectionHandler(source);
        handler->mRowsPerBatch = kRowsPerTick;
        handler->mTotalRows = kRows;
        source->DUDAddCollectHandler(handler);
        std::vector<GColumn*> columns;
        for (std::uint32_t j = 0; j < kUISensors; ++j)
        {
            GColumn* column = BenchFixture::AddColumn(latest, (L"Sensor " + std::to_wstring(j)).c_str());
            column->SetSensorInputColumn(true);
            column->SetDataSourceID(source->GetID());
            SSensorRecord sensorRecord;
            sensorRecord.idName = L"TMP";
            auto* sensor =
                new ZIVASensor(sensorRecord, source->GetID(), static_cast<int>(j) + 1, SCalibrationRecord());
            sensor->SetColumnMatches({{column->GetID(), std::wstring()}});
            app.controller->InsertSensor(sensor);
            columns.push_back(column);
        }
        app.controller->mSources = {source};
        source->DUDPrepareCollection();
        handler->StartRetrievalThread(false);
        std::vector<ZIVASource*> started{source};
        app.controller->SynchronizedStartSources(started);
        // Without the checks: the chosen sources start as they are.
        app.controller->StartCollection(false);
        // The ticks come from here, not from the timer.
        app.controller->StopUITimers();
        state.ResumeTiming();

        using Clock = std::chrono::steady_clock;
        std::uint64_t ticks = 0;
        while (time->GetNumCells() < kRows && ticks < 2 * kRows / kRowsPerTick)
        {
            ++ticks;
            state.PauseTiming();
            handler->AllowBatches(ticks);
            handler->WaitForBatches(ticks);
            state.ResumeTiming();
            const Clock::time_point start = Clock::now();
            app.controller->DoCollectionUIUpdate();
            tickMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }

        state.PauseTiming();
        if (time->GetNumCells() != kRows)
            error = "the run did not reach its rows";
        for (std::uint32_t j = 0; j < kUISensors && error.empty(); ++j)
        {
            if (columns[j]->GetNumCells() != kRows)
                error = "a sensor column lacks rows";
            for (std::uint32_t row = 0; row < columns[j]->GetNumCells() && error.empty(); ++row)
                if (columns[j]->GetValueAt(row) != static_cast<double>(row) * 10.0 + j)
                    error = "a value arrived out of order, twice or not at all";
        }
        source->DUDStopCollection();
        app.brain->AllowSleep();
        app.brain->StopAutoSaveTimerAndSave();
        app.controller->mSources.clear();
        app.controller->DeleteAllSensors();
        app.brain->GetSourceServer()->DeleteAllSources();
        world->DeleteDataSet(L"Latest", false);
        app.controller->mLatest = nullptr;
        state.ResumeTiming();
    }
    if (!error.empty())
        state.SkipWithError(error.c_str());
    const std::vector<double> last(tickMs.end() - static_cast<std::ptrdiff_t>(std::min(kLastTicks, tickMs.size())),
                                   tickMs.end());
    state.counters["median_ms"] = Median(last);
    state.counters["worst_ms"] = last.empty() ? 0.0 : *std::max_element(last.begin(), last.end());
    state.counters["limit_ms"] = kTickLimitMs;
    state.counters["ticks"] = static_cast<double>(tickMs.size());
    state.counters["over_limit"] =
        static_cast<double>(std::count_if(last.begin(), last.end(), [](double ms) { return ms > kTickLimitMs; }));
}

void BM_CollectionTick(benchmark::State& state)
{
    RunCollection(state, 1);
}

void BM_CollectionTickTwoSources(benchmark::State& state)
{
    RunCollection(state, 2);
}

void BM_CollectionTickContinuous(benchmark::State& state)
{
    RunCollection(state, 1, true);
}
} // namespace

BENCHMARK(BM_CollectionTick)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectionTickContinuous)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectionTickTwoSources)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectionUITick)->Iterations(1)->Unit(benchmark::kMillisecond);
