// A transport of no real device for the tests of device sources: it counts
// what happens to it in a FakeDevice, which outlives it (its source may
// delete it), and opens unless the device is told to fail.
#pragma once

#include "LocalMutexTransport.h"
#include "GPortRef.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

// What happened to the device behind a fake transport; it outlives the
// transport, which its source may delete.
struct FakeDevice
{
    int transportsMade = 0;
    int openCalls = 0;
    int deviceOpens = 0;
    int closeCalls = 0;
    // Closes asked of the transport from outside, before its destruction.
    int closesBeforeDestruction = 0;
    int transportsDeleted = 0;
    int clears = 0;
    bool open = false;
    bool failOpen = false;
    // Bytes the device has sent that the transport has not read yet. With
    // failReads set a read scribbles over the space it was given, as one
    // that failed part way does, and answers -1.
    std::string incoming;
    bool failReads = false;
    // Every byte written to the device; with failWrites set a write fails.
    std::string written;
    bool failWrites = false;
};

class FakeTransport : public LocalMutexTransport
{
public:
    // The type code is the serial transport's unless told.
    FakeTransport(GStdObject* owner, const GPortRef* portRef, FakeDevice& device, int type = 47)
        : LocalMutexTransport(type, owner, portRef), mDevice(device)
    {
        ++mDevice.transportsMade;
    }
    // Like every transport: an open device is closed before it goes.
    ~FakeTransport() override
    {
        mDestroying = true;
        if (mOpen)
            Close();
        ++mDevice.transportsDeleted;
    }
    int Open(const GPortRef* portRef) override
    {
        ++mDevice.openCalls;
        return GDeviceIO::Open(portRef);
    }
    // The real device mutex, recorded: which thread holds it.
    bool Lock(int milliseconds) override
    {
        if (!GDeviceIO::Lock(milliseconds))
            return false;
        const std::lock_guard<std::mutex> guard(mLockGuard);
        mLockOwner = std::this_thread::get_id();
        ++mLockCount;
        return true;
    }
    bool Unlock() override
    {
        if (!GDeviceIO::Unlock())
            return false;
        const std::lock_guard<std::mutex> guard(mLockGuard);
        if (--mLockCount == 0)
            mLockOwner = std::thread::id();
        return true;
    }
    // The thread holding the device mutex; no thread when it is free.
    std::thread::id LockOwner() const
    {
        const std::lock_guard<std::mutex> guard(mLockGuard);
        return mLockOwner;
    }
    int GetReadTimeoutMs() const override { return mReadTimeoutMs; }
    int mReadTimeoutMs = 0;
    int Close() override
    {
        ++mDevice.closeCalls;
        if (!mDestroying)
            ++mDevice.closesBeforeDestruction;
        return GDeviceIO::Close();
    }

protected:
    int OSOpen(const GPortRef*) override
    {
        if (mDevice.failOpen)
            return -1;
        ++mDevice.deviceOpens;
        mDevice.open = true;
        return 0;
    }
    int OSClose() override
    {
        mDevice.open = false;
        return 0;
    }
    int OSClearIO() override
    {
        ++mDevice.clears;
        return 0;
    }

private:
    FakeDevice& mDevice;
    bool mDestroying = false;
    mutable std::mutex mLockGuard;
    std::thread::id mLockOwner;
    int mLockCount = 0;

protected:
    int OSBytesAvailable() override { return static_cast<int>(mDevice.incoming.size()); }
    int OSRead(unsigned char* buffer, int* length, int maximum) override
    {
        const int wanted = maximum > 0 ? std::min(*length, maximum) : *length;
        if (mDevice.failReads)
        {
            std::memset(buffer, 'X', static_cast<size_t>(std::max(wanted, 0)));
            *length = std::max(wanted, 0);
            return -1;
        }
        const int count = std::clamp(static_cast<int>(mDevice.incoming.size()), 0, std::max(wanted, 0));
        std::memcpy(buffer, mDevice.incoming.data(), static_cast<size_t>(count));
        mDevice.incoming.erase(0, static_cast<size_t>(count));
        *length = count;
        return 0;
    }
    int OSWrite(const unsigned char* bytes, int* length) override
    {
        if (mDevice.failWrites)
            return -1;
        mDevice.written.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(*length));
        return 0;
    }
};
