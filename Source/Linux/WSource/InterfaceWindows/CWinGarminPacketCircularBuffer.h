// The ring a Garmin receiver's reader thread fills with the packets it
// receives: fixed slots, guarded by the manager's queue mutex; whoever holds
// the mutex runs at time-critical priority meanwhile, so that the reader is
// never kept waiting behind a slow consumer. A full ring (capacity - 1
// packets) drops its oldest packet for the newest. Without a mutex the ring
// is closed and every operation does nothing.
#pragma once

#include "GQZTThread.h"
#include "GUSBGarminDevice.h"

#include <vector>

class CWinGarminPacketCircularBuffer
{
public:
    static constexpr int kDefaultCapacity = 10000;

    explicit CWinGarminPacketCircularBuffer(int capacity = kDefaultCapacity);

    // Opens the ring on the mutex (null closes it); the mutex stays the
    // manager's.
    void SetMutex(GQZTThread::OSMutex mutex) { mMutex = mutex; }
    GQZTThread::OSMutex GetMutex() const { return mMutex; }
    void AddPacket(const GUSBGarminDevice::SQueuedPacket& packet);
    // Takes the oldest packet; false when none waits.
    bool TakePacket(GUSBGarminDevice::SQueuedPacket& packet);
    int GetCount();
    int GetCapacity() const { return mCapacity; }

private:
    int CountHeld() const;

    GQZTThread::OSMutex mMutex = nullptr;
    std::vector<GUSBGarminDevice::SQueuedPacket> mSlots;
    int mWriteIndex = 0;
    int mReadIndex = 0;
    int mCapacity;
};
