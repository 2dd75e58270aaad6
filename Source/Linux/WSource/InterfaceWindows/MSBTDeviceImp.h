// The binding of a Bluetooth device to the system's stack (BlueZ): its link
// is an RFCOMM socket to the sensor's serial-port service, made by the
// manager it owns. Received bytes reach the device only through its read
// callback, on the manager's listener thread.
#pragma once

#include "IBTDevice.h"

#include <memory>

class CWinBluetoothMgr;
class GBluetoothDevice;
struct PlatformBluetoothDevice;

class MSBTDeviceImp : public IBTDevice
{
public:
    explicit MSBTDeviceImp(GBluetoothDevice* device);
    // Closes the device when it is open.
    ~MSBTDeviceImp() override;
    MSBTDeviceImp(const MSBTDeviceImp&) = delete;
    MSBTDeviceImp& operator=(const MSBTDeviceImp&) = delete;

    // Makes the manager: true.
    bool Initialize() override;
    void Uninitialize() override;
    // Connects to the sensor that the device's port names: only a port found
    // by the search (it carries the stack's object path of the device), and
    // only when the stack knows that device as a Brightwing sensor with the
    // port's address and a serial-port service. One attempt.
    int Open(const GPortRef* portRef) override;
    int Close() override;
    // Nothing is held here: 0.
    int ClearIO() override;
    int BytesAvailable() override;
    int Read(unsigned char* buffer, int* length, int maximum) override;
    int Write(const unsigned char* bytes, int* length) override;

    CWinBluetoothMgr* GetManager() const { return mManager.get(); }

private:
    // The stack's record of the sensor the port names, when it is one.
    bool FindSensor(const GPortRef& port, PlatformBluetoothDevice& sensor) const;

    GBluetoothDevice* mDevice;
    std::unique_ptr<CWinBluetoothMgr> mManager;
};
