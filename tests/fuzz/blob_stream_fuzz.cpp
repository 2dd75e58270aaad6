// Bytes from a wireless sensor, as its transport's reader hands them to the
// blob source in batches: the stream is cut into blobs, samples are filed
// per channel and responses into the response ring, whatever arrives.
// Nothing is read or written outside a blob or a ring (a packet that claims
// more samples than it holds among them); every sample read back is a
// 16-bit count times 16; no ring holds more than it can; and the responses
// filed read back without a crash.
#include "FuzzSupport.h"
#include "GCircularBuffer.h"
#include "GDeviceIO.h"
#include "LocalMutexTransport.h"
#include "GPortRef.h"
#include "ZIVABrightwingSource.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// A device of eight channels that takes every byte written.
class MemoryDevice : public LocalMutexTransport
{
public:
    explicit MemoryDevice(const GPortRef* port) : LocalMutexTransport(47, nullptr, port) { mChannelCount = 8; }
    ~MemoryDevice() override
    {
        if (mOpen)
            Close();
    }

protected:
    int OSWrite(const unsigned char*, int*) override { return 0; }
};

class FuzzBrightwing : public ZIVABrightwingSource
{
public:
    FuzzBrightwing() : ZIVABrightwingSource(nullptr)
    {
        const GPortRef port(GPortRef::kStackAddress, L"fuzz", L"fuzz");
        InitDevice(&port);
        mDeviceIO->Open(&port);
    }
    int ResponseBytes() const { return mResponseBuffer->GetNumBytesAvailable(); }

protected:
    GDeviceIO* NewLinkDevice(const GPortRef* port) override { return new MemoryDevice(port); }
};

unsigned char Checksum(const unsigned char* blob, int length)
{
    unsigned sum = blob[0] + blob[1] + blob[2];
    for (int i = 4; i < length; ++i)
        sum += blob[i];
    return static_cast<unsigned char>(sum);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Start(argc, argv);
    return 0;
}

// Byte 0: bit 0 aligns the stream first (the echo of the synchronisation
// command); the other bits and byte 1 choose the batch sizes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    FuzzBrightwing source;
    unsigned char counter = 0;
    source.SendCmd(ZIVABlobSource::kSynchronize, nullptr, 0, &counter);
    if (data[0] & 1)
    {
        unsigned char echo[26] = {0xB8, 26, 0, 0, 26, counter};
        std::memcpy(echo + 6, ZIVABlobSource::kSyncPattern, ZIVABlobSource::kSyncPatternLength);
        echo[3] = Checksum(echo, 26);
        ZIVABlobSource::BlobReadCallback(echo, 26, &source);
        FUZZ_CHECK(source.IsSynchronized(), "the echo did not align the stream");
        unsigned char type = 0;
        FUZZ_CHECK(source.GetNextResponse(nullptr, nullptr, &type, nullptr, &counter, 100, nullptr) == 0 && type == 26,
                   "the echo is not the synchronisation's response");
    }
    const std::size_t batch = 1 + ((data[0] >> 1) * 256u + data[1]) % 600;
    std::vector<unsigned char> bytes(data + 2, data + size);
    for (std::size_t at = 0; at < bytes.size(); at += batch)
    {
        const std::size_t count = std::min(batch, bytes.size() - at);
        ZIVABlobSource::BlobReadCallback(bytes.data() + at, static_cast<int>(count), &source);
    }

    for (int channel = 0; channel < 8; ++channel)
    {
        const int waiting = source.GetNumMeasurementsAvailable(channel);
        FUZZ_CHECK(waiting >= 0 && waiting <= source.GetBufferLength(),
                   "channel " + std::to_string(channel) + " holds " + std::to_string(waiting) +
                       "\ninput: " + Fuzz::Show(input));
        for (int sample : source.ReadAvailableMeasurements(channel, -1))
            FUZZ_CHECK(sample >= 0 && sample <= 65535 * 16 && sample % 16 == 0,
                       "sample " + std::to_string(sample) + " is no 16-bit count times 16\ninput: " +
                           Fuzz::Show(input));
    }
    // Each read takes at least a header, or gives up on an unfinished
    // response after its short wait.
    for (int reads = 0; source.ResponseBytes() > 0 && reads < 2000; ++reads)
    {
        unsigned char payload[300];
        int length = sizeof payload;
        source.GetNextResponse(payload, &length, nullptr, nullptr, nullptr, 5, nullptr);
        FUZZ_CHECK(length >= 0 && length <= static_cast<int>(sizeof payload), "copied " + std::to_string(length));
    }
    return 0;
}
