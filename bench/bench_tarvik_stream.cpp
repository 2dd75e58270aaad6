// Reading a real-time binary collection of the Tarvik: the buffer filled
// from the transport (49,998 bytes: 3,846 blocks of four 5 V readings, the
// time and the trailing byte) and taken record by record into one reused
// vector, as a collection handler's worker does, beside a plain loop that
// decodes the same bytes by arithmetic into a vector. Packed records (4
// blocks each) run too. The stream makes one virtual call per value,
// keeps its records' bookkeeping and copies the bytes once into its
// buffer; it must stay within six times the plain loop.
//
// `ratio` is the median of the path's times over the median of the limit's;
// `ratio_allowed` is what the path must stay within.
#include "GDeviceIO.h"
#include "GPortRef.h"
#include "SSensorRecord.h"
#include "ZIVASensor.h"
#include "ZIVATarvikRTBinaryInputStream.h"
#include "ZIVATarvikSource.h"

#include "BenchBesideLimit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using BenchBesideLimit::RunBesideLimit;

constexpr int kSensors = 4;
constexpr int kBlockSize = 2 * kSensors + 4 + 1;
constexpr int kBlocks = 49998 / kBlockSize;

class MemoryDevice : public GDeviceIO
{
public:
    explicit MemoryDevice(const GPortRef* port) : GDeviceIO(47, nullptr, port) {}
    ~MemoryDevice() override
    {
        if (mOpen)
            Close();
    }
    std::string mIncoming;

protected:
    int OSOpen(const GPortRef*) override { return 0; }
    int OSClose() override { return 0; }
    int OSBytesAvailable() override { return static_cast<int>(mIncoming.size()); }
    int OSRead(unsigned char* buffer, int* length, int maximum) override
    {
        const int count = std::min({*length, maximum, static_cast<int>(mIncoming.size())});
        std::memcpy(buffer, mIncoming.data(), static_cast<size_t>(count));
        mIncoming.erase(0, static_cast<size_t>(count));
        *length = count;
        return 0;
    }
};

class MemoryTarvik : public ZIVATarvikSource
{
public:
    MemoryTarvik() : ZIVATarvikSource(nullptr)
    {
        const GPortRef port(GPortRef::kSerial, L"bench_tarvik_stream", L"bench_tarvik_stream");
        mDevice = new MemoryDevice(&port);
        mDeviceIO = mDevice;
        mDeviceIO->Open(&port);
    }
    MemoryDevice* mDevice;
};

std::string Blocks()
{
    std::string bytes;
    for (int block = 0; block < kBlocks; ++block)
    {
        for (int sensor = 0; sensor < kSensors; ++sensor)
        {
            const unsigned reading = static_cast<unsigned>((block * 7 + sensor * 300) % 4096) << 4;
            bytes += static_cast<char>(reading >> 8);
            bytes += static_cast<char>(reading);
        }
        const unsigned time = static_cast<unsigned>(block) * 10;
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>(time >> shift);
        bytes += '\x5A';
    }
    return bytes;
}

// The same decoding written out, each row's values averaged over the
// packing and the times summed.
double PlainDecode(const std::string& bytes, int packing, std::vector<double>& row)
{
    double sum = 0;
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const int records = kBlocks / packing;
    for (int record = 0; record < records; ++record)
    {
        row.assign(kSensors + 1, 0.0);
        for (int block = 0; block < packing; ++block)
        {
            for (int sensor = 0; sensor < kSensors; ++sensor, at += 2)
                row[static_cast<size_t>(sensor)] += ((at[0] << 8 | at[1]) >> 4) * (5.0 / 4095.0);
            row[kSensors] +=
                static_cast<int>(static_cast<unsigned>(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3]) /
                10000.0;
            at += 5;
        }
        for (int sensor = 0; sensor < kSensors; ++sensor)
            row[static_cast<size_t>(sensor)] /= packing;
        sum += row[0];
    }
    return sum;
}

void BM_RealTimeRecords(benchmark::State& state)
{
    const int packing = static_cast<int>(state.range(0));
    static MemoryTarvik* source = new MemoryTarvik;
    std::vector<std::unique_ptr<ZIVASensor>> sensors;
    std::vector<ZIVASensor*> list;
    for (int i = 0; i < kSensors; ++i)
    {
        sensors.push_back(std::make_unique<ZIVASensor>());
        SSensorRecord record;
        record.typeCode = 2;
        sensors.back()->SetSensorMapRecord(record);
        list.push_back(sensors.back().get());
    }
    auto stream = std::make_unique<ZIVATarvikRTBinaryInputStream>(source);
    stream->SetupConverters(list);
    stream->SetPacking(packing, false);
    const std::string bytes = Blocks();
    std::vector<double> values;
    std::vector<double> row;
    long records = 0;
    RunBesideLimit(
        state,
        [&]
        {
            stream->ResetForNewRun();
            source->mDevice->mIncoming = bytes;
            stream->AppendAvailableBytes();
            records = 0;
            while (stream->GetNumBlocks() > 0)
            {
                stream->ProcessNextRecord(values);
                ++records;
            }
            benchmark::DoNotOptimize(values.data());
        },
        [&] { benchmark::DoNotOptimize(PlainDecode(bytes, packing, row)); }, 6.0);
    state.counters["records"] = static_cast<double>(records);
}
} // namespace

BENCHMARK(BM_RealTimeRecords)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(51)->UseManualTime();
