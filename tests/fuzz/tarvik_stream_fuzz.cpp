// Bytes from a Tarvik interface as its streams read them, in batches
// through the source's raw I/O: text records, real-time binary rows and
// non-real-time blocks of a layout the input chooses (sensor types, channel
// kinds, transport, packing, column). Whatever arrives, the unread data and
// the 0 after it stay inside the buffer, every record counted is taken once
// with the layout's number of values, and none is left counted after.
#include "FuzzSupport.h"
#include "GPortRef.h"
#include "LocalMutexTransport.h"
#include "ZIVASensor.h"
#include "ZIVATarvikNRTBinaryInputStream.h"
#include "ZIVATarvikRTBinaryInputStream.h"
#include "ZIVATarvikSource.h"
#include "ZIVATarvikTextInputStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A device whose received bytes the target hands over batch by batch.
class MemoryDevice : public LocalMutexTransport
{
public:
    MemoryDevice(int type, const GPortRef* port) : LocalMutexTransport(type, nullptr, port) {}
    ~MemoryDevice() override
    {
        if (mOpen)
            Close();
    }
    std::string mIncoming;

protected:
    int OSBytesAvailable() override { return static_cast<int>(mIncoming.size()); }
    int OSRead(unsigned char* buffer, int* length, int maximum) override
    {
        const int wanted = maximum > 0 ? std::min(*length, maximum) : *length;
        const int count = std::clamp(static_cast<int>(mIncoming.size()), 0, std::max(wanted, 0));
        std::memcpy(buffer, mIncoming.data(), static_cast<size_t>(count));
        mIncoming.erase(0, static_cast<size_t>(count));
        *length = count;
        return 0;
    }
    int OSWrite(const unsigned char*, int*) override { return 0; }
};

class FuzzTarvik : public ZIVATarvikSource
{
public:
    explicit FuzzTarvik(int transportType) : ZIVATarvikSource(nullptr)
    {
        const GPortRef port(GPortRef::kSerial, L"fuzz", L"fuzz");
        mDevice = new MemoryDevice(transportType, &port);
        mDeviceIO = mDevice;
        mDeviceIO->Open(&port);
    }
    MemoryDevice* mDevice;
};

void CheckSound(const ZIVAInputStream& stream, const std::string& input)
{
    FUZZ_CHECK(stream.GetStartOffset() >= 0 && stream.GetByteCount() >= 0 &&
                   stream.GetStartOffset() + stream.GetByteCount() + 1 <= ZIVAInputStream::kCapacity,
               "start " + std::to_string(stream.GetStartOffset()) + " count " +
                   std::to_string(stream.GetByteCount()) + "\ninput: " + Fuzz::Show(input));
    FUZZ_CHECK(*stream.GetEndOfData() == 0, "no 0 after the data\ninput: " + Fuzz::Show(input));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    return 0;
}

// Byte 0: bits 0-1 the stream (text, real-time, non-real-time), bit 2 the
// USB transport, bit 3 packed after first, bits 4-5 the packing less one,
// bit 6 time first (real-time) or a leading voltage, bit 7 the selected
// sensors' set-up. Byte 1: bits 0-2 the number of sensors, the rest the
// batch size. Byte 2 the column, byte 3 the points per block. Then a byte
// per sensor: the low nibble its type code, the high one its channel kind.
// The rest is what the interface sends.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const int kind = data[0] & 3;
    FuzzTarvik source((data[0] & 4) ? 50 : 47);
    const int sensorCount = data[1] & 7;
    if (size < 4 + static_cast<std::size_t>(sensorCount))
        return 0;
    std::vector<std::unique_ptr<ZIVASensor>> owned;
    std::vector<ZIVASensor*> sensors;
    for (int i = 0; i < sensorCount; ++i)
    {
        auto sensor = std::make_unique<ZIVASensor>();
        SSensorRecord record;
        record.typeCode = data[4 + i] & 15;
        record.channelType = (data[4 + i] >> 4) % 3;
        sensor->SetSensorMapRecord(record);
        sensor->SetChannelIndex(1 + i % 6);
        sensors.push_back(sensor.get());
        owned.push_back(std::move(sensor));
    }

    std::unique_ptr<ZIVAInputStream> stream;
    ZIVATarvikBinaryInputStream* binary = nullptr;
    ZIVATarvikNRTBinaryInputStream* nrt = nullptr;
    if (kind == 1 || kind == 2)
    {
        if (kind == 1)
        {
            auto* rt = new ZIVATarvikRTBinaryInputStream(&source);
            rt->SetTimeFirst(data[0] & 64);
            binary = rt;
        }
        else
            binary = nrt = new ZIVATarvikNRTBinaryInputStream(&source);
        stream.reset(binary);
        if (data[0] & 128)
            binary->SetupConvertersForSelectedSensors(sensors, data[0] & 64);
        else
            binary->SetupConverters(sensors);
        if (data[2] & 1)
            binary->WrapConvertersWithUndersample(6, 2);
        binary->SetPacking(((data[0] >> 4) & 3) + 1, data[0] & 8);
        if (nrt)
        {
            nrt->SetColumn(
                static_cast<int>(data[2] >> 1) % (static_cast<int>(binary->GetConverters().size()) + 2) - 1);
            nrt->SetPointsPerBlock(data[3] % 40);
        }
        binary->ResetForNewRun();
    }
    else
        stream = std::make_unique<ZIVATarvikTextInputStream>(&source);

    const std::size_t batch = 1 + (data[1] >> 3) * 97u;
    const std::size_t start = 4 + static_cast<std::size_t>(sensorCount);
    for (std::size_t at = start; at < size || !source.mDevice->mIncoming.empty(); at += batch)
    {
        if (at < size)
            source.mDevice->mIncoming.append(input, at, std::min(batch, size - at));
        const int before = stream->GetByteCount();
        FUZZ_CHECK(stream->AppendAvailableBytes() == 0,
                   "a read of memory failed\ninput: " + Fuzz::Show(input));
        CheckSound(*stream, input);
        const int counted = stream->GetNumBlocks();
        std::vector<std::vector<double>> rows;
        FUZZ_CHECK(stream->ProcessAllRecords(rows) == counted, std::to_string(counted) + " counted, " +
                                                                   std::to_string(rows.size()) +
                                                                   " taken\ninput: " + Fuzz::Show(input));
        CheckSound(*stream, input);
        FUZZ_CHECK(stream->GetNumBlocks() == 0 && stream->CountBlocks() == 0,
                   "a record is left\ninput: " + Fuzz::Show(input));
        for (const auto& row : rows)
        {
            if (kind == 1)
                FUZZ_CHECK(row.size() == binary->GetConverters().size(),
                           "a row of " + std::to_string(row.size()) + "\ninput: " + Fuzz::Show(input));
            else if (nrt)
                FUZZ_CHECK(row.empty() || static_cast<int>(row.size()) == nrt->GetPointsPerBlock(),
                           "a block of " + std::to_string(row.size()) + "\ninput: " + Fuzz::Show(input));
        }
        // A full buffer that holds no record can take nothing more: what
        // the device sends then stays at the transport.
        if (at >= size && stream->GetByteCount() == before && rows.empty())
            break;
    }
    return 0;
}
