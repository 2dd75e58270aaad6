#include "GUSBTarvikDevice.h"

#include "GUtils.h"
#include "Jungo.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace
{
const int kRingWriteLockMs = 10000;
const int kRingReadLockMs = 10;

bool IsTextByte(unsigned char byte)
{
    return (byte >= 0x20 && byte <= 0x7E) || byte == '\r' || byte == '\n';
}
} // namespace

GUSBTarvikDevice::GUSBTarvikDevice(int type, GStdObject* owner, const GPortRef* portRef)
    : GUSBBulkPipeDevice(type, owner, portRef), mListener(std::make_unique<SPipeListener>())
{
    mTextMode = true;
    OSSetTextMode(1);
    mReadPipe = 0x82;
    mWritePipe = 2;
    if (!OSInitialize())
        GUtils::Trace(L"Error - GUSBTarvikDevice constructor, OSInitialize() returned false.", __FILE__,
                      "GUSBTarvikDevice::GUSBTarvikDevice", __LINE__);
}

GUSBTarvikDevice::~GUSBTarvikDevice()
{
    if (mOpen)
        Close();
    OSTerminate();
}

int GUSBTarvikDevice::Message(int message, void* data)
{
    return GDeviceIO::Message(message, data);
}

int GUSBTarvikDevice::OSRead(unsigned char* buffer, int* length, int maximum)
{
    XRead(buffer, length, maximum);
    return 0;
}

int GUSBTarvikDevice::OSBytesAvailable()
{
    if (!mRingMutex || !GQZTThread::OSTryLockMutex(mRingMutex, kRingReadLockMs))
        return 0;
    const int count = mRingCount;
    GQZTThread::OSReleaseMutex(mRingMutex);
    return count;
}

int GUSBTarvikDevice::OSClearIO()
{
    XClearIO();
    return 0;
}

void GUSBTarvikDevice::XClearIO()
{
    if (!mRingMutex)
        return;
    if (!GUtils::Assert(GQZTThread::OSTryLockMutex(mRingMutex, kRingWriteLockMs), __FILE__,
                        "GUSBTarvikDevice::XClearIO", __LINE__))
        return;
    mRingCount = 0;
    if (mRing)
        mRing[0] = 0;
    GQZTThread::OSReleaseMutex(mRingMutex);
}

void GUSBTarvikDevice::XRead(unsigned char* buffer, int* length, int maximum)
{
    if (!GUtils::Assert(buffer != nullptr && length != nullptr, __FILE__, "GUSBTarvikDevice::XRead",
                        __LINE__))
        return;
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::milliseconds(std::max(mReadTimeout.load(), 0));
    const int wanted = maximum > 0 ? std::min(*length, maximum) : *length;
    int got = 0;
    while (got < wanted && mRingMutex)
    {
        std::uint64_t seen = 0;
        {
            const std::lock_guard<std::mutex> lock(mArrivalLock);
            seen = mArrivals;
        }
        if (GQZTThread::OSTryLockMutex(mRingMutex, kRingReadLockMs))
        {
            const int moved = std::min(wanted - got, mRingCount);
            if (moved > 0)
            {
                std::memcpy(buffer + got, mRing.get(), static_cast<size_t>(moved));
                std::memmove(mRing.get(), mRing.get() + moved, static_cast<size_t>(mRingCount - moved));
                mRingCount -= moved;
                got += moved;
            }
            if (mRingCount < mRingCapacity)
                mRing[static_cast<size_t>(mRingCount)] = 0;
            GQZTThread::OSReleaseMutex(mRingMutex);
        }
        if (got >= wanted || std::chrono::steady_clock::now() >= deadline)
            break;
        // Nothing more yet: sleep until the listener stores a packet rather
        // than spin on a mutex that is free at once.
        std::unique_lock<std::mutex> lock(mArrivalLock);
        mArrival.wait_until(lock, deadline, [&] { return mArrivals != seen; });
    }
    *length = got;
}

int GUSBTarvikDevice::XReadCallback(const unsigned char* data, int count, void* context)
{
    auto* self = static_cast<GUSBTarvikDevice*>(context);
    if (!self || !data || count <= 0 || !self->mRingMutex)
        return 0;
    if (!GUtils::Assert(GQZTThread::OSTryLockMutex(self->mRingMutex, kRingWriteLockMs), __FILE__,
                        "GUSBTarvikDevice::XReadCallback", __LINE__))
        return 0;
    self->StorePacket(data, count);
    GQZTThread::OSReleaseMutex(self->mRingMutex);
    {
        const std::lock_guard<std::mutex> lock(self->mArrivalLock);
        ++self->mArrivals;
    }
    self->mArrival.notify_all();
    return 0;
}

void GUSBTarvikDevice::AppendToRing(const unsigned char* data, int count)
{
    std::memcpy(mRing.get() + mRingCount, data, static_cast<size_t>(count));
    mRingCount += count;
    if (mRingCount < mRingCapacity)
        mRing[static_cast<size_t>(mRingCount)] = 0;
}

void GUSBTarvikDevice::StorePacket(const unsigned char* data, int count)
{
    if (!mRing)
        return;
    if (count == kPacketSize && !mTextMode && mBinaryPackets)
    {
        // A group is 16 bytes, of which a value count outside 0..6 would
        // take more than the group or a negative length.
        if (mValuesPerGroup < 0 || mValuesPerGroup > 6)
        {
            GUtils::Trace(L"Values per group out of range: " + std::to_wstring(mValuesPerGroup) +
                              L"; packet dropped",
                          __FILE__, "GUSBTarvikDevice::XReadCallback", __LINE__);
            return;
        }
        int useful = kPacketSize;
        for (int offset = kGroupSize; offset < kPacketSize; offset += kGroupSize)
        {
            if (std::all_of(data + offset, data + offset + kGroupSize,
                            [](unsigned char b) { return b == 0; }))
            {
                useful = offset;
                break;
            }
        }
        const int groupBytes = 2 * mValuesPerGroup + 4;
        for (int offset = 0; offset < useful; offset += kGroupSize)
        {
            if (mRingCapacity - mRingCount < groupBytes)
            {
                GUtils::Trace(L"!!!!!Attempted buffer overwrite in CPCUSBPort!!!!!\n", __FILE__,
                              "GUSBTarvikDevice::XReadCallback", __LINE__);
                continue;
            }
            AppendToRing(data + offset, groupBytes);
        }
        return;
    }
    int kept = std::min(count, mRingCapacity - mRingCount);
    if (mTextMode && kept > 0)
    {
        while (kept > 1 && !IsTextByte(data[kept - 1]))
            --kept;
        if (!std::all_of(data, data + kept, IsTextByte))
            kept = 0;
    }
    if (kept > 0)
        AppendToRing(data, kept);
}

void GUSBTarvikDevice::FreeRing()
{
    mRing.reset();
    mRingCapacity = 0;
    mRingCount = 0;
    if (mRingMutex)
        GQZTThread::OSDestroyMutex(mRingMutex);
    mRingMutex = nullptr;
}
