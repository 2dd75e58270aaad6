// The machine's device listing replaced, for the scope, by the serial ports,
// devices and event-queue state a test sets. Its change watching is a pipe:
// Change() makes the descriptor readable as a udev event would, and
// ReadChanges calls the handler once per change.
#pragma once

#include "PlatformDeviceEnum.h"

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

class ScopedDeviceListing : public PlatformDeviceEnum
{
public:
    ScopedDeviceListing() : mBefore(Install(this)) {}
    ~ScopedDeviceListing() override
    {
        Install(mBefore);
        ClosePipe();
    }

    int MonitorChanges(std::function<void()> handler) override
    {
        mHandler = std::move(handler);
        if (!mHandler)
        {
            ClosePipe();
            return -1;
        }
        if (mPipe[0] < 0 && ::pipe2(mPipe, O_NONBLOCK | O_CLOEXEC) != 0)
            mPipe[0] = mPipe[1] = -1;
        return mPipe[0];
    }
    void ReadChanges() override
    {
        char byte = 0;
        while (mPipe[0] >= 0 && ::read(mPipe[0], &byte, 1) == 1)
            if (mHandler)
                mHandler();
    }
    // A device came or went: the watcher hears it when it reads.
    void Change()
    {
        const char byte = 1;
        if (mPipe[1] >= 0)
            (void)!::write(mPipe[1], &byte, 1);
    }
    bool IsWatched() const { return static_cast<bool>(mHandler); }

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
    void ClosePipe()
    {
        for (int& end : mPipe)
            if (end >= 0)
            {
                ::close(end);
                end = -1;
            }
    }

    PlatformDeviceEnum* mBefore;
    std::function<void()> mHandler;
    int mPipe[2] = {-1, -1};
};
