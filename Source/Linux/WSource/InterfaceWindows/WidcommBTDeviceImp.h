// The binding of a Bluetooth device to the maker's wireless library. The
// library exists only for Windows and its stand-in here has no connection
// calls: a device of this binding has no connection, so it cannot open,
// and every call that needs one fails.
#pragma once

#include "IBTDevice.h"

#include <cstdint>

class GBluetoothDevice;

class WidcommBTDeviceImp : public IBTDevice
{
public:
    explicit WidcommBTDeviceImp(GBluetoothDevice* device);
    // Closes the device when it is open.
    ~WidcommBTDeviceImp() override;
    WidcommBTDeviceImp(const WidcommBTDeviceImp&) = delete;
    WidcommBTDeviceImp& operator=(const WidcommBTDeviceImp&) = delete;

    // True, with the connection the library gives (none here).
    bool Initialize() override;
    void Uninitialize() override;
    int Open(const GPortRef* portRef) override;
    int Close() override;
    int ClearIO() override;
    int BytesAvailable() override;
    int Read(unsigned char* buffer, int* length, int maximum) override;
    int Write(const unsigned char* bytes, int* length) override;

private:
    GBluetoothDevice* mDevice;
    // The library's connection handle, 0 for none.
    std::uint32_t mConnection = 0;
};
