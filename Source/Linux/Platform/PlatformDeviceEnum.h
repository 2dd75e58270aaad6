// Listing the machine's devices through udev. Tests install a listing of
// their own in place of the machine's.
#pragma once

#include <optional>
#include <string>
#include <vector>

// A serial port udev knows: its device node, its system name ("ttyUSB0"),
// its model text (empty when udev has none) and whether it sits on USB.
struct PlatformSerialPort
{
    std::string deviceNode;
    std::string name;
    std::string model;
    bool usb = false;
};

class PlatformDeviceEnum
{
public:
    PlatformDeviceEnum() = default;
    virtual ~PlatformDeviceEnum() = default;
    PlatformDeviceEnum(const PlatformDeviceEnum&) = delete;
    PlatformDeviceEnum& operator=(const PlatformDeviceEnum&) = delete;

    // The serial ports with a parent device (virtual consoles and
    // pseudo-terminals have none); nothing when udev gives no list at all,
    // such as without its database. Failures on the way are traced.
    virtual std::optional<std::vector<PlatformSerialPort>> SerialPorts();

    // The listing in use; Install(nullptr) brings udev back. The installed
    // listing stays the caller's; the one it replaces is returned.
    static PlatformDeviceEnum& Get();
    static PlatformDeviceEnum* Install(PlatformDeviceEnum* listing);
};
