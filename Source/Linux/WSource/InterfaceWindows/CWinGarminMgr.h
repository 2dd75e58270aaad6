// The reader of one open Garmin USB receiver: a thread, time-critical where
// the system allows it, that waits on the receiver's interrupt endpoint and
// puts every packet the receiver sends into the ring: application packets
// (in pieces of up to 64 bytes), the bulk packets that follow "data
// available", and the session-started notice, which it records. Interrupt
// reads wait 100 ms at a time, so that a stop request ends the reader within
// that time; nothing is left pending into a buffer after a call.
#pragma once

#include "CWinGarminPacketCircularBuffer.h"
#include "GQZTThread.h"
#include "GUSBGarminDevice.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class CWinGarminMgr
{
public:
    static constexpr int kInterruptPieceSize = 64;
    static constexpr int kBulkReadSize = 4096;
    static constexpr unsigned kInterruptWaitMs = 100;

    explicit CWinGarminMgr(int capacity = CWinGarminPacketCircularBuffer::kDefaultCapacity);
    // Stops the reader.
    ~CWinGarminMgr();
    CWinGarminMgr(const CWinGarminMgr&) = delete;
    CWinGarminMgr& operator=(const CWinGarminMgr&) = delete;

    // Starts the reader on the open device (a USB-direct handle) and its
    // interrupt-IN and bulk-IN endpoints, stopping one that runs first.
    // False (nothing left running) without a device or when the queue mutex
    // or the thread cannot be made.
    bool StartReader(void* device, std::uint8_t interruptIn, std::uint8_t bulkIn);
    // Asks the reader to stop and waits for it; closes the queue mutex.
    void StopReader();
    bool IsReading() const { return mReader != nullptr; }

    bool IsSessionStarted() const { return mSessionStarted; }
    void SetSessionStarted(bool started) { mSessionStarted = started; }
    CWinGarminPacketCircularBuffer& Ring() { return mRing; }
    // The name of the queue mutex of the running reader.
    const std::wstring& GetQueueMutexName() const { return mQueueMutexName; }

private:
    static int ReaderBody(void* manager);
    void Read();
    // One interrupt transfer of n bytes that starts an application packet.
    void ReadApplicationLayerPacket(const unsigned char* transfer, int n);
    // The rest of the packet's data, in interrupt pieces; false when it did
    // not arrive in full.
    bool ReadRemainderOfApplicationLayerPacketPayload(GUSBGarminDevice::SQueuedPacket& packet,
                                                      std::uint32_t remaining);
    // The bulk packets after "data available", until one comes empty.
    void ReadBulkPackets();
    // An interrupt read that gives up each 100 ms to look at the stop flag:
    // the library's result; 0 with the bytes in *transferred.
    int InterruptRead(unsigned char* buffer, int size, int* transferred);

    std::atomic<bool> mStopFlag{false};
    std::atomic<bool> mSessionStarted{false};
    GQZTThread::OSMutex mQueueMutex = nullptr;
    std::wstring mQueueMutexName;
    std::unique_ptr<GQZTThread> mReader;
    CWinGarminPacketCircularBuffer mRing;
    void* mDevice = nullptr;
    std::uint8_t mInterruptIn = 0;
    std::uint8_t mBulkIn = 0;

    static std::atomic<int> sMutexCounter;
};
