// A transport for a balance on a USB driver of its own (type 51). Nothing
// makes one: balances are reached on serial ports and FTDI adapters. Every
// system operation is a stub: it opens and closes (answering 1), never has
// bytes waiting, and fails every read, write and clear.
#pragma once

#include "GDeviceIO.h"

#include <string>
#include <vector>

class GUSBOhausDevice : public GDeviceIO
{
public:
    static constexpr int kDeviceType = 51;

    GUSBOhausDevice(int type, GStdObject* owner, const GPortRef* portRef);
    ~GUSBOhausDevice() override;

    const char* GetClassName() const override { return "GUSBOhausDevice"; }

    // No such balances are listed.
    static std::vector<std::wstring> GetAvailableDevices();

protected:
    bool OSInitialize() override;
    void OSTerminate() override;
    int OSOpen(const GPortRef* portRef) override;
    int OSClose() override;
    int OSBytesAvailable() override;
    int OSRead(unsigned char* buffer, int* length, int maximum) override;
    int OSWrite(const unsigned char* bytes, int* length) override;
    int OSClearIO() override;
};
