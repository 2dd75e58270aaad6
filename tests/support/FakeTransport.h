// A transport of no real device for the tests of device sources: it counts
// what happens to it in a FakeDevice, which outlives it (its source may
// delete it), and opens unless the device is told to fail.
#pragma once

#include "GDeviceIO.h"
#include "GPortRef.h"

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
};

class FakeTransport : public GDeviceIO
{
public:
    FakeTransport(GStdObject* owner, const GPortRef* portRef, FakeDevice& device)
        : GDeviceIO(47, owner, portRef), mDevice(device)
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
    void ClearIO() override { ++mDevice.clears; }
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

private:
    FakeDevice& mDevice;
    bool mDestroying = false;
};
