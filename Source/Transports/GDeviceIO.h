// The byte transport of one device: every transport derives from it and
// overrides the platform hooks. A device source owns exactly one.
#pragma once

#include "GPortRef.h"
#include "GStdObject.h"

class GDeviceIO : public GStdObject
{
public:
    // Handed each batch of received bytes on the transport's reader thread,
    // with their count and the context given at registration; its answer is
    // not used.
    typedef int (*ReadCallback)(const unsigned char* bytes, int count, void* context);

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
    // 0 on success.
    virtual int ClearIO() { return 0; }
    // Writes the bytes under the device lock, in pieces of at most 1024 (the
    // largest a device takes at once). 0 when all went; -1 when the lock or a
    // piece could not be had in time, *count then holding what was written.
    virtual int Write(const unsigned char* bytes, int* count);
    // Transports that deliver received bytes on their own reader thread call
    // the function with every batch; null stops the deliveries. 0.
    virtual int SetReadCallback(ReadCallback callback, void* context);
    // The priority level (0..4) the reader thread runs at; the level is
    // returned.
    virtual int SetReaderThreadPriority(int level);
    int GetReaderThreadPriority() const { return mReaderPriority; }
    // Channels the device delivers samples on (1 unless the transport says).
    int GetChannelCount() const { return mChannelCount; }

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
    virtual int GetReadTimeoutMs() const { return mReadTimeout; }
    virtual void SetReadTimeoutMs(int milliseconds) { mReadTimeout = milliseconds; }
    // Reads up to *count bytes, waiting up to the read time-out for the
    // first; *count becomes the number read. 0, or -1 when the device failed.
    // The flag is the transport's own (how it waits).
    virtual int Read(unsigned char* buffer, int* count, int flag);
    // Bytes received and not yet read.
    virtual int BytesAvailable() { return 0; }
    GPortRef GetPortRef() const { return mPortRef; }

protected:
    virtual int OSOpen(const GPortRef* portRef);
    virtual int OSClose();
    // Writes one piece of at most 1024 bytes: the bytes written, -1 when the
    // device did not take them in time. Nothing to write to in the base.
    virtual int OSWrite(const unsigned char* bytes, int count);

    GPortRef mPortRef;
    bool mOpen = false;
    int mReadTimeout = 2000;
    int mChannelCount = 1;
    int mReaderPriority = 1;
    ReadCallback mReadCallback = nullptr;
    void* mReadContext = nullptr;
};
