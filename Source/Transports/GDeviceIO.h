// The byte transport of one device: every transport derives from it and
// overrides the platform hooks. A device source owns exactly one.
//
// The device belongs to one thread at a time through the device mutex, a
// recursive mutex named after the port's location and shared by every
// instance of the program: Open leaves the opening thread holding it; that
// thread hands it to a worker with Unlock (the worker then calls Lock) and
// takes it back the same way; Close gives it up. The public byte operations
// belong to the thread that holds it: from any other thread (a worker that
// has not let the device go) they fail with -1, read nothing and touch no
// device.
#pragma once

#include "GPortRef.h"
#include "GQZTThread.h"
#include "GStdObject.h"

#include <atomic>
#include <cstdint>

class GDeviceIO : public GStdObject
{
public:
    // Handed each batch of received bytes on the transport's reader thread,
    // with their count and the context given at registration; its answer is
    // not used.
    typedef int (*ReadCallback)(const unsigned char* bytes, int count, void* context);

    // The port reference must be given; the transport keeps a copy.
    GDeviceIO(int type, GStdObject* owner, const GPortRef* portRef);
    // Does not close the device (each transport's own destructor closes an
    // open device first), but gives up a device mutex still held, so that a
    // transport deleted without Close cannot keep the port from every other
    // thread and instance.
    ~GDeviceIO() override;

    const char* GetClassName() const override { return "GDeviceIO"; }
    // 339 text mode, 340 binary packets, 341 values per group, 343 transfer
    // size, 344 status; the rest go to the object base.
    int Message(int message, void* data) override;

    // 0 at once when the device is already open. Otherwise takes the device
    // mutex (-1 when another thread or instance holds the port) and answers
    // the platform open's result, 0 setting the open flag; the opening
    // thread keeps the mutex.
    virtual int Open(const GPortRef* portRef);
    // The platform close's result, 0 clearing the open flag; gives the
    // device mutex up.
    virtual int Close();
    // Bytes received and not yet read.
    virtual int BytesAvailable();
    // Reads into the buffer; *length in: the bytes wanted, out: the bytes
    // read. The maximum is the transport's own further limit. 0, or -1 when
    // the device failed.
    virtual int Read(unsigned char* buffer, int* length, int maximum);
    // The text's bytes, without its terminator.
    virtual int Write(const char* text);
    // Writes the bytes in pieces of at most 1024 (the most a device takes at
    // once). *length is left as it was. 0 when all went, -1 when a piece
    // failed.
    virtual int Write(const unsigned char* bytes, int* length);
    // Discards input that waits to be read. 0 on success.
    virtual int ClearIO();
    // Takes the device mutex, waiting up to the time-out; false when the
    // transport has none (not open) or another thread holds it.
    virtual bool Lock(int milliseconds);
    // Releases one hold of the device mutex; false without a mutex or when
    // this thread holds none.
    virtual bool Unlock();

    // Transports that deliver received bytes on their own reader thread call
    // the function with every batch; null stops the deliveries. 0.
    virtual int SetCallback(ReadCallback callback, void* context);
    // A value kept for the transport: the priority level (0..4) its reader
    // thread runs at. Stored and returned.
    virtual int SetAuxValue(int value);
    int GetAuxValue() const { return mAuxValue; }
    // Whether replies come fast enough for the tight exchange timing; the
    // serial transport says not.
    virtual bool IsFastLink() { return true; }

    // Channels the device delivers samples on (1 unless the transport says).
    int GetChannelCount() const { return mChannelCount; }
    bool IsOpen() const { return mOpen; }
    bool HasMutex() const { return mHaveMutex; }
    bool IsTextMode() const { return mTextMode; }
    bool IsBinaryPackets() const { return mBinaryPackets; }
    int GetValuesPerGroup() const { return mValuesPerGroup; }
    // The longest one read waits for the device, in ms; owners change it
    // around particular exchanges.
    virtual int GetReadTimeoutMs() const { return mReadTimeout; }
    virtual void SetReadTimeoutMs(int milliseconds) { mReadTimeout = milliseconds; }
    GPortRef GetPortRef() const { return mPortRef; }
    // The owner may replace it (a calculator source once it knows the
    // calculator's machine id).
    void SetPortRef(const GPortRef& portRef) { mPortRef = portRef; }
    // The name of the device mutex of a location: backslashes are left out.
    static std::wstring GetMutexName(const std::wstring& location);
    // Its owner found the line gone (a write failed, the line hung up): it
    // is not written to or read from again until it is opened again. Any
    // thread may mark it.
    void MarkLineGone() { mLineGone = true; }
    bool IsLineGone() const { return mLineGone.load(); }

protected:
    // Releases what the transport holds of the system; each transport's
    // destructor calls it after closing.
    virtual void OSTerminate() {}
    virtual int OSOpen(const GPortRef* portRef);
    virtual int OSClose();
    virtual int OSBytesAvailable() { return 0; }
    // Every transport that reads or writes overrides these two; the base
    // ones are programming errors.
    virtual int OSRead(unsigned char* buffer, int* length, int maximum);
    // Writes one piece of at most 1024 bytes; *length in: the bytes, out: the
    // bytes written. 0, or -1 when the device did not take them.
    virtual int OSWrite(const unsigned char* bytes, int* length);
    virtual int OSClearIO() { return -1; }
    virtual int OSSetTransferSize(uint16_t size);
    virtual int OSGetStatus() { return 0; }
    virtual int OSSetTextMode(unsigned char textMode);
    // Makes the device mutex and takes it; true when taken.
    virtual bool CreateAndLockMutex();
    // Releases one hold and closes the mutex.
    virtual void UnlockAndDestroyMutex();

    // The transport's system or library handle; each transport gives it its
    // own meaning.
    intptr_t mDevice = 0;
    // Set by the thread that talks to the device, read by the one that waits
    // for it to let go.
    std::atomic<int> mReadTimeout{2000};
    GPortRef mPortRef;
    int mAuxValue = 1;
    ReadCallback mReadCallback = nullptr;
    void* mReadContext = nullptr;
    bool mTextMode = false;
    int mValuesPerGroup = 1;
    bool mBinaryPackets = false;
    bool mHaveMutex = false;
    GQZTThread::OSMutex mMutex = nullptr;
    bool mOpen = false;
    // The holds this transport has of the mutex: all belong to the one
    // thread that holds it. Another transport of the same port on that
    // thread shares the mutex, so closing gives up these holds only.
    std::atomic<int> mHolds{0};
    // The blob source makes one sample ring per channel.
    int mChannelCount = 1;
    std::atomic<bool> mLineGone{false};

private:
    // Runs a hook on the thread that holds the device. A transport without
    // a mutex is a programming error; a device that another thread holds
    // answers -1 (with *refused set when given) and runs no hook.
    template <class Hook> int RunLocked(const char* operation, int line, Hook hook, bool* refused = nullptr);

public:
    // The system still sets up newly attached devices (drivers, device
    // nodes), so that enumerating them now could miss some; false when the
    // system cannot tell.
    static bool InstallEventsPending();
};
