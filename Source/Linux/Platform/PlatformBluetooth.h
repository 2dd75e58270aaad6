// Searching for Bluetooth devices through the system's stack (BlueZ on the
// system bus). Tests install a stack of their own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One device the stack knows: its object path, its address (most
// significant byte first) and its name.
struct PlatformBluetoothDevice
{
    std::string objectPath;
    std::array<std::uint8_t, 6> address{};
    std::string name;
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

    // The stack in use; Install(nullptr) brings BlueZ back. The installed
    // stack stays the caller's; the one it replaces is returned.
    static PlatformBluetooth& Get();
    static PlatformBluetooth* Install(PlatformBluetooth* stack);
};
