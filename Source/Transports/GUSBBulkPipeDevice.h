// The transport base of devices reached through the USB driver kit's bulk
// pipes: one IN pipe that a listener thread reads, one OUT pipe written to.
// The USB Tarvik transport is its concrete class and does the pipe work; the
// hooks here do nothing and succeed.
#pragma once

#include "GDeviceIO.h"

class GUSBBulkPipeDevice : public GDeviceIO
{
public:
    GUSBBulkPipeDevice(int type, GStdObject* owner, const GPortRef* portRef);
    // Closes the device when it is open.
    ~GUSBBulkPipeDevice() override;

    const char* GetClassName() const override { return "GUSBBulkPipeDevice"; }
    int GetReadPipe() const { return mReadPipe; }
    int GetWritePipe() const { return mWritePipe; }

protected:
    bool OSInitialize();
    void OSTerminate() override;
    int OSOpen(const GPortRef* portRef) override;
    int OSClose() override;
    int OSBytesAvailable() override;
    int OSRead(unsigned char* buffer, int* length, int maximum) override;
    int OSWrite(const unsigned char* bytes, int* length) override;
    int OSClearIO() override;
    // A control request on the pipes; 0.
    virtual int OSPipeControl(int request, int value);

    // The IN and OUT pipe numbers; the concrete transport sets them.
    int mReadPipe = 0;
    int mWritePipe = 0;
};
