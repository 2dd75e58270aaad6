// The buffered measurement source of interfaces that exchange framed
// packets ("blobs") over a byte stream. The host sends command blobs; the
// device answers with response blobs and, while it measures, sends
// measurement blobs. The transport's reader thread hands every received
// batch to BlobReadCallback, which cuts the stream into blobs, files the
// samples into one ring buffer per channel and the responses into a
// response ring; senders wait on their own threads for their response.
// One priority lock guards the rings and the blob being received.
#pragma once

#include "ZIVABufferedMeasurementSource.h"

#include <atomic>
#include <cstdint>
#include <vector>

class GCircularBuffer;
struct SPriorityMutex;

class ZIVABlobSource : public ZIVABufferedMeasurementSource
{
public:
    // Command types of the protocol.
    enum : unsigned char
    {
        kStartMeasurements = 24,
        kStopMeasurements = 25,
        kSynchronize = 26,
        kSetMeasurementPeriod = 27,
        kGetMeasurementPeriod = 28,
        kWriteNonVolatileMemory = 33,
        kReadNonVolatileMemory = 39
    };
    static constexpr int kSyncPatternLength = 20;
    // The bytes the device echoes to a synchronisation command.
    static const unsigned char kSyncPattern[kSyncPatternLength];
    // The low 8 bits of the sum of bytes 0 to 2 and 4 to length - 1.
    static unsigned char Checksum(const unsigned char* blob, int length);

    ZIVABlobSource(int type, GStdObject* parent);
    // Closes the device (its reader stops calling back), then frees the
    // rings and the lock.
    ~ZIVABlobSource() override;

    const char* GetClassName() const override { return "ZIVABlobSource"; }

    // The family makes its transport first; this prepares the rings and the
    // lock and registers the read callback. The transport.
    int InitDevice(const GPortRef* portRef) override;

    int SendCmd(unsigned char type, const unsigned char* data, int length, unsigned char* counter) override;
    int GetNextResponse(unsigned char* destination, int* length, unsigned char* commandType, bool* error,
                        const unsigned char* expectedSignature, int timeoutMs, const bool* abort) override;
    int SendCmdAndGetResponse(unsigned char type, const unsigned char* data, int length, unsigned char* destination,
                              int* destinationLength, int timeoutMs, const bool* abort) override;
    int SetMeasurementPeriod(double period, int channel, int timeoutMs) override;
    // 1,000,000 s when the device does not say.
    double GetMeasurementPeriod(int channel, int timeoutMs) override;
    int GetNumMeasurementsAvailable(int channel) override;
    std::vector<int> ReadAvailableMeasurements(int channel, int maximum) override;
    // The blobs carry no time stamps: timeStamps is left as it is.
    int ReadMeasurements(int channel, int* destination, std::int64_t* timeStamps, int maximum, int* count) override;
    int GetLatestMeasurement(int channel) override;
    // Empties the transport and every ring; the stream stays aligned.
    int ClearIO() override;
    int ClearMeasurementBuffer(int channel) override;
    int ClearResponseBuffer() override;
    // In pieces of at most 6144 bytes (reads) and 244 bytes (writes).
    int ReadNonVolatileMemory(int memoryID, unsigned char* destination, int address, int count, int timeoutMs,
                              const bool* abort) override;
    int WriteNonVolatileMemory(int memoryID, const unsigned char* bytes, int address, int count, int timeoutMs,
                               const bool* abort) override;

    // Tells the device which channels to measure; nothing to tell here.
    virtual int SetSensorMask() { return 0; }
    // Files a measurement blob's samples (the lock is held); the count of
    // measurement blobs filed.
    virtual int ProcessMeasurementBlob(const unsigned char* blob);

    // The function registered with the transport (context: the source).
    static int BlobReadCallback(const unsigned char* bytes, int count, void* context);

    bool IsSynchronized() const { return mSynchronized.load(); }
    int GetMeasurementBlobCount() const { return mMeasurementBlobCount.load(); }
    // What was lost on the way in, since construction: blobs discarded for
    // a length or counts they cannot have, responses that did not fit the
    // response ring, bytes dropped because the lock was not had, and the
    // samples of a channel overwritten before they were read.
    int GetDiscardedBlobCount() const { return mDiscardedBlobs.load(); }
    int GetDroppedResponseCount() const { return mDroppedResponses.load(); }
    int GetDroppedByteCount() const { return mDroppedBytes.load(); }
    virtual std::uint32_t GetOverwrittenSamples(int channel);
    int GetChannelBufferCount() const { return static_cast<int>(mChannelBuffers.size()); }

protected:
    // Closes the device and drops its callback, so that its reader calls
    // nothing more: a derived source's destructor calls it first, while the
    // source is still whole for the virtual calls a blob makes.
    void StopDeviceReading();
    // Takes the lock (2000 ms) at its priority; false when not had.
    bool LockBlobs(int& savedLevel);
    void UnlockBlobs(int savedLevel);
    // Forgets the alignment: bytes feed the sync ring until the echo of the
    // synchronisation command with the counter arrives.
    void ResetSynchronization(unsigned char counter);
    // Discards the blob being received and waits for the next echo; the
    // lock is held.
    void LoseAlignment(const wchar_t* why);

    std::vector<GCircularBuffer*> mChannelBuffers;
    std::vector<int> mLatestSamples;
    GCircularBuffer* mResponseBuffer = nullptr;
    SPriorityMutex* mLock = nullptr;
    std::atomic<int> mMeasurementBlobCount{0};

private:
    // Feeds bytes to the sync ring until the echo; the bytes consumed.
    int SeekSynchronization(const unsigned char* bytes, int count);
    // Appends bytes to the blob being received; the bytes consumed.
    int CollectBlob(const unsigned char* bytes, int count);
    void FileBlob();

    unsigned char mBlob[255] = {};
    GCircularBuffer* mSyncRing = nullptr;
    std::atomic<bool> mSynchronized{false};
    int mCollected = 0;
    unsigned char mSyncCounter = 0;
    std::atomic<unsigned char> mRollingCounter{255};
    std::atomic<int> mDiscardedBlobs{0};
    std::atomic<int> mDroppedResponses{0};
    std::atomic<int> mDroppedBytes{0};
};
