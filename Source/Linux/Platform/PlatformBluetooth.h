// The system's Bluetooth stack (BlueZ): searching for devices and reading
// them on the system bus, and connecting to a device's serial-port service
// over RFCOMM. Tests install a stack of their own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One device the stack knows: its object path, its address (most
// significant byte first), its name, whether it is paired and the service
// classes it offers (lower-case UUID texts).
struct PlatformBluetoothDevice
{
    std::string objectPath;
    std::array<std::uint8_t, 6> address{};
    std::string name;
    bool paired = false;
    std::vector<std::string> uuids;
};

class PlatformBluetooth
{
public:
    PlatformBluetooth() = default;
    virtual ~PlatformBluetooth() = default;
    PlatformBluetooth(const PlatformBluetooth&) = delete;
    PlatformBluetooth& operator=(const PlatformBluetooth&) = delete;

    // Runs discovery on the default adapter for the inquiry time, then lists
    // every device the stack knows (paired, connected or just found). False
    // when there is no bus, no stack or no adapter (found out within a
    // second).
    virtual bool Search(std::vector<PlatformBluetoothDevice>& devices);
    // The waits while the inquiry runs; a test stack need not sleep through
    // them.
    virtual void InquiryPause(unsigned milliseconds);
    // True when the stack answers on the bus, with or without an adapter.
    virtual bool Probe();
    // The device at the object path; false when the stack does not know it.
    virtual bool GetDevice(const std::string& objectPath, PlatformBluetoothDevice& device);
    // Finds the RFCOMM channel of the device's serial-port service through
    // its service records and connects a stream socket to it: the connected
    // descriptor (the caller's to close), or -1.
    virtual int ConnectSerialPort(const PlatformBluetoothDevice& device);

    // The stack in use; Install(nullptr) brings BlueZ back. The installed
    // stack stays the caller's; the one it replaces is returned.
    static PlatformBluetooth& Get();
    static PlatformBluetooth* Install(PlatformBluetooth* stack);
};
