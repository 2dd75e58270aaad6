// Human-interface devices as the spectrometer layer reaches them: opened by
// their raw device node, written one output report at a time, read one input
// report at a time with a time-out, and asked for their identity. Here this
// is hidapi over the kernel's hidraw nodes. Tests install devices of their
// own.
//
// Reports: an output report begins with its report id (0 for a device
// without numbered reports), followed by its payload. An input report of a
// device without numbered reports comes without the id, as its payload only.
#pragma once

#include <cstddef>
#include <string>

class PlatformHID
{
public:
    // An open device; null is none.
    typedef void* Handle;

    virtual ~PlatformHID();

    // Opens the device node ("/dev/hidraw3") for reading and writing; null
    // when it cannot be opened. hidraw has no sharing modes: every opener
    // gets its own queue of input reports.
    virtual Handle Open(const std::string& path);
    virtual void Close(Handle device);
    // Writes one output report, its id first; true when all of it was sent.
    virtual bool Write(Handle device, const unsigned char* report, std::size_t length);
    // Reads the next input report into the buffer (at most size bytes): the
    // number of bytes read, 0 when none came within the time-out (0: only
    // what is waiting already), -1 when the device failed or is gone.
    virtual int Read(Handle device, unsigned char* buffer, std::size_t size, int timeoutMs);
    // The USB identity of the device.
    virtual bool GetAttributes(Handle device, unsigned& vendorID, unsigned& productID);
    virtual bool GetProductString(Handle device, std::wstring& text);
    virtual bool GetManufacturerString(Handle device, std::wstring& text);

    // The devices in use; Install(nullptr) brings hidapi back. The installed
    // object stays the caller's; the one it replaces is returned.
    static PlatformHID& Get();
    static PlatformHID* Install(PlatformHID* hid);
};
