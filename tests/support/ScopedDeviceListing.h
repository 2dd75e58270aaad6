// The machine's device listing replaced, for the scope, by the serial ports,
// devices and event-queue state a test sets.
#pragma once

#include "PlatformDeviceEnum.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class ScopedDeviceListing : public PlatformDeviceEnum
{
public:
    ScopedDeviceListing() : mBefore(Install(this)) {}
    ~ScopedDeviceListing() override { Install(mBefore); }

    std::optional<std::vector<PlatformSerialPort>> SerialPorts() override { return serialPorts; }
    std::optional<std::vector<PlatformDevice>> Devices(const std::string& subsystem) override
    {
        if (fails)
            return std::nullopt;
        const auto found = devices.find(subsystem);
        return found == devices.end() ? std::vector<PlatformDevice>{} : found->second;
    }
    bool InstallEventsPending() override { return pending; }

    // A serial port on a USB device of the vendor and product, named as the
    // node without "/dev/".
    void AddSerialPort(const std::string& node, unsigned vendor = 0, unsigned product = 0)
    {
        PlatformSerialPort port;
        port.deviceNode = node;
        port.name = node.rfind("/dev/", 0) == 0 ? node.substr(5) : node;
        port.model = vendor ? "USB serial adapter" : "Serial port";
        port.usb = vendor != 0;
        port.usbVendor = vendor;
        port.usbProduct = product;
        serialPorts.push_back(port);
    }
    void RemoveSerialPort(const std::string& node)
    {
        for (auto port = serialPorts.begin(); port != serialPorts.end(); ++port)
            if (port->deviceNode == node)
            {
                serialPorts.erase(port);
                return;
            }
    }

    std::vector<PlatformSerialPort> serialPorts;
    // By subsystem ("hidraw", "usb").
    std::map<std::string, std::vector<PlatformDevice>> devices;
    // Devices() gives no list at all.
    bool fails = false;
    bool pending = false;

private:
    PlatformDeviceEnum* mBefore;
};
