// Listing the machine's devices through udev, and hearing them come and go.
// Tests install a listing of their own in place of the machine's.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct udev;
struct udev_monitor;

// A serial port udev knows: its device node, its system name ("ttyUSB0"),
// its model text (empty when udev has none), whether it sits on USB and, when
// it does, the vendor and product of its USB device (0 when unknown).
struct PlatformSerialPort
{
    std::string deviceNode;
    std::string name;
    std::string model;
    bool usb = false;
    unsigned usbVendor = 0;
    unsigned usbProduct = 0;
};

// A present device of one subsystem: its node (empty when it has none), its
// system path, the vendor, product and revision of its USB or HID identity,
// and the hardware id Windows would give it ("USB\VID_2457&PID_1002&REV_0100",
// "HID\VID_...").
struct PlatformDevice
{
    std::string deviceNode;
    std::string systemPath;
    unsigned vendor = 0;
    unsigned product = 0;
    unsigned revision = 0;
    std::string hardwareID;
};

class PlatformDeviceEnum
{
public:
    PlatformDeviceEnum() = default;
    virtual ~PlatformDeviceEnum();
    PlatformDeviceEnum(const PlatformDeviceEnum&) = delete;
    PlatformDeviceEnum& operator=(const PlatformDeviceEnum&) = delete;

    // The serial ports with a parent device (virtual consoles and
    // pseudo-terminals have none); nothing when udev gives no list at all,
    // such as without its database. Failures on the way are traced.
    virtual std::optional<std::vector<PlatformSerialPort>> SerialPorts();
    // The present devices of the kind: "hidraw" lists the human-interface
    // devices' raw nodes, "usb" the USB devices themselves (not their
    // interfaces). Nothing when udev gives no list.
    virtual std::optional<std::vector<PlatformDevice>> Devices(const std::string& subsystem);
    // udev still works through device events (drivers being bound, nodes
    // being made); false without udev.
    virtual bool InstallEventsPending();

    // Watches USB devices, serial lines and human-interface devices coming
    // and going: the handler hears each device added, removed, bound to or
    // unbound from its driver, once ReadChanges takes the event. The
    // descriptor to watch for readability, -1 when changes cannot be
    // watched (no udev). Watching again replaces the handler; an empty
    // handler stops the watching.
    virtual int MonitorChanges(std::function<void()> handler);
    // Takes the events waiting, without waiting for more.
    virtual void ReadChanges();

    // "USB\VID_2457&PID_1002&REV_0100" of the bus name and the numbers.
    static std::string MakeHardwareID(const char* bus, unsigned vendor, unsigned product, unsigned revision);

    // The listing in use; Install(nullptr) brings udev back. The installed
    // listing stays the caller's; the one it replaces is returned.
    static PlatformDeviceEnum& Get();
    static PlatformDeviceEnum* Install(PlatformDeviceEnum* listing);

private:
    udev* mMonitorContext = nullptr;
    udev_monitor* mMonitor = nullptr;
    std::function<void()> mChangeHandler;
};
