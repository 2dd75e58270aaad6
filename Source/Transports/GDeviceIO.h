// The byte transport of one device: every transport derives from it and
// overrides the platform hooks. A device source owns exactly one.
#pragma once

#include "GPortRef.h"
#include "GStdObject.h"

class GDeviceIO : public GStdObject
{
public:
    // The port reference must be given; the transport keeps a copy.
    GDeviceIO(int type, GStdObject* owner, const GPortRef* portRef);
    // Neither closes the device nor releases its lock: each transport's own
    // destructor closes an open device first.
    ~GDeviceIO() override;

    const char* GetClassName() const override { return "GDeviceIO"; }

    // 0 at once when the device is already open; otherwise the platform
    // open's result, 0 setting the open flag.
    virtual int Open(const GPortRef* portRef);
    // The platform close's result, 0 clearing the open flag.
    virtual int Close();
    // Discards what waits to be read or written, so that a connection test
    // starts clean; transports without buffers have nothing to discard.
    virtual void ClearIO() {}

    bool IsOpen() const { return mOpen; }
    // The device lock that keeps the device to one thread at a time: held by
    // the main thread while the device is open, handed to a collect
    // handler's worker for its life. The per-port lock comes with the
    // transports themselves; until then every lock is granted.
    virtual bool LockDevice(int timeoutMs)
    {
        (void)timeoutMs;
        return true;
    }
    virtual bool UnlockDevice() { return true; }
    // The longest one read waits for the device, in ms.
    virtual int GetReadTimeoutMs() const { return 1000; }
    GPortRef GetPortRef() const { return mPortRef; }

protected:
    virtual int OSOpen(const GPortRef* portRef);
    virtual int OSClose();

    GPortRef mPortRef;
    bool mOpen = false;
};
