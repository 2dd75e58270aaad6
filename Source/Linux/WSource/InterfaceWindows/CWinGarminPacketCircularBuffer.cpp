/*
 * Implements a ring of packets on two indexes: equal indexes mean empty, and one slot stays unused
 * to tell full from empty. AddPacket, TakePacket and GetCount each take the mutex through a
 * RingHold and give up when the ring has no mutex or the lock fails.
 */
#include "CWinGarminPacketCircularBuffer.h"

#include "GUtils.h"

namespace
{
// Holds the ring's mutex at time-critical priority, and gives both back.
class RingHold
{
public:
    explicit RingHold(GQZTThread::OSMutex mutex)
        : mMutex(mutex), mPriority(GQZTThread::OSGetCurrentThreadPriority())
    {
        // Raised before the lock and, in the destructor, restored after the release, so the change
        // of priority never falls inside the hold.
        GQZTThread::OSSetCurrentThreadPriority(GQZTThread::kPriorityTimeCritical);
        mHeld = GQZTThread::OSLockMutex(mMutex);
    }
    ~RingHold()
    {
        if (mHeld)
            GQZTThread::OSReleaseMutex(mMutex);
        GQZTThread::OSSetCurrentThreadPriority(mPriority);
    }
    RingHold(const RingHold&) = delete;
    RingHold& operator=(const RingHold&) = delete;
    bool Held() const { return mHeld; }

private:
    GQZTThread::OSMutex mMutex;
    int mPriority;
    bool mHeld = false;
};
} // namespace

// A capacity below 2 becomes 2, the least that can hold a packet beside the unused slot.
CWinGarminPacketCircularBuffer::CWinGarminPacketCircularBuffer(int capacity)
    : mSlots(static_cast<std::size_t>(capacity > 1 ? capacity : 2)), mCapacity(capacity > 1 ? capacity : 2)
{
}

int CWinGarminPacketCircularBuffer::CountHeld() const
{
    const int count = mWriteIndex - mReadIndex;
    // Once the write index has wrapped, the difference is negative: with capacity 10, write 2 and
    // read 8 give -6 + 10 = 4.
    return count < 0 ? count + mCapacity : count;
}

void CWinGarminPacketCircularBuffer::AddPacket(const GUSBGarminDevice::SQueuedPacket& packet)
{
    if (!mMutex)
        return;
    RingHold hold(mMutex);
    if (!hold.Held())
        return;
    if (CountHeld() >= mCapacity - 1)
    {
        // Gives up the oldest packet first; else the write index would catch up with the read
        // index and the full ring would look empty.
        mReadIndex = (mReadIndex + 1) % mCapacity;
        GUtils::Trace(L"CWinGarminacketCircularBuffer measurement buffer overflowed.", __FILE__,
                      "CWinGarminPacketCircularBuffer::AddPacket", __LINE__);
    }
    mSlots[static_cast<std::size_t>(mWriteIndex)] = packet;
    mWriteIndex = (mWriteIndex + 1) % mCapacity;
}

bool CWinGarminPacketCircularBuffer::TakePacket(GUSBGarminDevice::SQueuedPacket& packet)
{
    if (!mMutex)
        return false;
    RingHold hold(mMutex);
    if (!hold.Held() || CountHeld() == 0)
        return false;
    packet = mSlots[static_cast<std::size_t>(mReadIndex)];
    mReadIndex = (mReadIndex + 1) % mCapacity;
    return true;
}

int CWinGarminPacketCircularBuffer::GetCount()
{
    if (!mMutex)
        return 0;
    RingHold hold(mMutex);
    return hold.Held() ? CountHeld() : 0;
}
