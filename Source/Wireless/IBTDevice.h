// What a Bluetooth device asks of the stack it goes through: one binding
// per stack, owned by the device it serves. Results are 0 for success and
// -1 for failure.
#pragma once

class GPortRef;

class IBTDevice
{
public:
    virtual ~IBTDevice() = default;
    // Readies the binding; false leaves a device that cannot open.
    virtual bool Initialize() = 0;
    virtual void Uninitialize() = 0;
    // Connects to the device of the port its device was made for (the
    // argument is not used).
    virtual int Open(const GPortRef* portRef) = 0;
    virtual int Close() = 0;
    virtual int ClearIO() = 0;
    // Received bytes reach the device through its read callback only: the
    // bindings treat these two as programming errors.
    virtual int BytesAvailable() = 0;
    virtual int Read(unsigned char* buffer, int* length, int maximum) = 0;
    // *length in: the bytes; out: the bytes sent (0 on failure).
    virtual int Write(const unsigned char* bytes, int* length) = 0;
};
