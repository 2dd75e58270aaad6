// The Tarvik real-time handler's worker path: 1,000,000 records of four 5 V
// channels (the readings, the time and the trailing byte of a serial
// Tarvik) from an in-memory transport through the real-time binary stream
// and DoProcessCollectBuffer (each value calibrated through its sensor's
// linear calibration, the rows through the pending ring into the shared
// data, which is emptied after every step as the source's tick would),
// beside calibrating the same 4,000,000 raw values through the same sensors
// in a plain loop. records_per_s is the path's rate. Beside the same
// calibrations the path decodes every value through its converter, moves
// each row through the pending ring and appends it to the shared data,
// each step about as costly as the calibration: it must stay within eight
// times the plain loop.
//
// `ratio` is the median of the path's times over the median of the limit's;
// `ratio_allowed` is what the path must stay within.
#include "BenchBesideLimit.h"
#include "BenchFixture.h"
#include "../tests/support/MemoryTransport.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GSourceServer.h"
#include "GTopLevelObjectFactory.h"
#include "SCalibrationRecord.h"
#include "SSensorRecord.h"
#include "ZIVABrain.h"
#include "ZIVACollectHandlerRT.h"
#include "ZIVASensor.h"
#include "ZIVATarvikRTBinaryInputStream.h"
#include "ZIVATarvikSource.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using BenchBesideLimit::RunBesideLimit;

constexpr int kRecords = 1000000;
constexpr int kSensors = 4;
// 0.004 s in the interface's 0.1 ms units.
constexpr unsigned kTimeStamp = 40;

class BenchController : public ZIVABrain
{
public:
    GDataSet* GetLatestDataSetPtr() const override { return mLatest; }
    GDataSet* FindOrCreateLatestDataSet() override { return mLatest; }
    void GetCollectionSourcePtrs(std::vector<ZIVASource*>& sources, std::wstring*) override { sources = mSources; }

    GDataSet* mLatest = nullptr;
    std::vector<ZIVASource*> mSources;
};

class Factory : public GTopLevelObjectFactory
{
public:
    ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new BenchController; }
    mutable BenchController* made = nullptr;
};

// A Tarvik whose transport is the memory.
class MemoryTarvik : public ZIVATarvikSource
{
public:
    explicit MemoryTarvik(GStdObject* parent) : ZIVATarvikSource(parent)
    {
        const GPortRef port(GPortRef::kSerial, L"bench_tarvik_rt", L"bench_tarvik_rt");
        mPortRef = port;
        mMemory = new MemoryTransport(this, &port);
        mDeviceIO = mMemory;
        mDeviceIO->Open(&port);
        mDeviceNumber = 0;
    }
    MemoryTransport* mMemory;
};

std::string Records()
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(kRecords) * (2 * kSensors + 5));
    for (int record = 0; record < kRecords; ++record)
    {
        for (int sensor = 0; sensor < kSensors; ++sensor)
        {
            const unsigned reading = static_cast<unsigned>((record * 7 + sensor * 300) % 4096) << 4;
            bytes += static_cast<char>(reading >> 8);
            bytes += static_cast<char>(reading);
        }
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>(kTimeStamp >> shift);
        bytes += '\x5A';
    }
    return bytes;
}

struct Bench
{
    Bench()
    {
        CWinTarn* app =
            BenchFixture::StartApplication("bench_tarvik_rt", std::filesystem::temp_directory_path() / "bench_tarvik_rt");
        BenchFixture::StartMainFrame(app);
        brain = new GApplicationBrain(factory);
        BenchFixture::UseClassicNumbers(brain);
        controller = factory.made;
        if (!controller->GetCollectionRecord(false))
            controller->CreateDefaultCollectionRecord();
        GDataSet* latest = BenchFixture::AddDataSet(brain->GetDataWorld(), L"Latest");
        latest->SetLatest(true);
        controller->mLatest = latest;
        BenchFixture::AddColumn(latest, L"Time", L"s")->SetMatchTag(L"Time");
        GCollectionRecord& record = *controller->GetCollectionRecord(true);
        record.SetCollectMode(0);
        record.SetTriggerEnabled(false);
        record.SetSampleAtZero(true);
        record.SetOversampling(false);
        record.SetDuration(4000.0);
        record.SetDeltaT(0.004);
        record.UpdateNumSamples();

        source = new MemoryTarvik(brain->GetSourceServer());
        brain->GetSourceServer()->AddSource(source);
        controller->mSources.push_back(source);
        for (int channel = 1; channel <= kSensors; ++channel)
        {
            GColumn* column = BenchFixture::AddColumn(latest, (L"Sensor " + std::to_wstring(channel)).c_str());
            SSensorRecord sensorRecord;
            sensorRecord.idName = L"TMP";
            sensorRecord.typeCode = 2;
            auto* sensor = new ZIVASensor(sensorRecord, source->GetID(), channel, SCalibrationRecord());
            SCalibrationRecord calibration;
            calibration.equationType = 1;
            calibration.coefficients = {-1.0 * channel, 2.0};
            sensor->SetCurrentCalibration(calibration);
            sensor->SetColumnMatches({{column->GetID(), std::wstring()}});
            controller->InsertSensor(sensor);
            sensors.push_back(sensor);
        }
        handler = new ZIVACollectHandlerRT(source);
        source->DUDAddCollectHandler(handler);
        prepared = handler->PrepareForStart() == 0;
        bytes = Records();
    }
    Factory factory;
    GApplicationBrain* brain = nullptr;
    BenchController* controller = nullptr;
    MemoryTarvik* source = nullptr;
    std::vector<ZIVASensor*> sensors;
    ZIVACollectHandlerRT* handler = nullptr;
    bool prepared = false;
    std::string bytes;
};

Bench& TheBench()
{
    static Bench* bench = new Bench();
    return *bench;
}

void BM_TarvikRealTimeRecords(benchmark::State& state)
{
    Bench& bench = TheBench();
    if (!bench.prepared)
    {
        state.SkipWithError("the handler was not prepared");
        return;
    }
    ZIVACollectHandlerRT& handler = *bench.handler;
    std::size_t rows = 0;
    double lastTime = 0.0;
    std::vector<double> calibrated(static_cast<std::size_t>(kRecords) * kSensors);
    RunBesideLimit(
        state,
        [&]
        {
            handler.GetBinaryInputStream()->ResetForNewRun();
            handler.StartCollection();
            bench.source->mMemory->Feed(bench.bytes);
            rows = 0;
            while (bench.source->mMemory->GetBytesLeft() > 0 || handler.GetInputStream()->GetNumBlocks() > 0)
            {
                handler.DoRetrieveData();
                const StLockSharedData lock(&handler, 100);
                std::vector<SCollectSharedData>& shared = handler.GetSharedData();
                rows += shared[0].values.size();
                if (!shared[0].values.empty())
                    lastTime = shared[0].values.back();
                for (SCollectSharedData& record : shared)
                    record.values.clear();
            }
        },
        [&]
        {
            std::size_t at = 0;
            for (int record = 0; record < kRecords; ++record)
                for (int sensor = 0; sensor < kSensors; ++sensor)
                {
                    const double volts = ((record * 7 + sensor * 300) % 4096) * (5.0 / 4095.0);
                    calibrated[at++] = bench.sensors[static_cast<std::size_t>(sensor)]->CalibrateValue(volts);
                }
            benchmark::DoNotOptimize(calibrated.data());
        },
        8.0);
    if (rows != static_cast<std::size_t>(kRecords))
        state.SkipWithError("not every record became a row");
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["last_time_s"] = lastTime;
    state.counters["records_per_s"] = benchmark::Counter(static_cast<double>(kRecords) * state.iterations(),
                                                         benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK(BM_TarvikRealTimeRecords)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
