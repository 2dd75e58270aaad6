/*
 * Asks udev for the serial ports or the devices of one subsystem, and turns its device events into
 * calls of a handler. Each listing opens a udev context of its own, scans, copies the answers into
 * plain structs and releases the context again, so a listing holds no udev pointers. Watching
 * instead keeps a context and a monitor in the object: MonitorChanges makes them and hands out a
 * descriptor, and ReadChanges drains the monitor once that descriptor is readable. Callers reach
 * an object through Get, which prefers one put in place by Install.
 */
#include "PlatformDeviceEnum.h"

#include "GCheckedNumbers.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <libudev.h>
#include <unistd.h>
#include <utility>

namespace
{
// Null means udev itself answers. The pointer is not owned, so an installed object must stay alive
// until another Install takes it out.
PlatformDeviceEnum* sInstalled = nullptr;

// Takes a positive errno value. The libudev calls here that return a status return it negated, so
// their callers pass -error, while calls that return a pointer leave the value in errno. The
// number is written in hexadecimal: a status of -13 is passed as 13 and appears as err=d.
void TraceFailure(const char* call, long error, const char* method = "PlatformDeviceEnum::SerialPorts")
{
    std::string text;
    // When formatting fails, the bare name of the call is still traced.
    if (!GCheckedNumbers::Format(&text, "%s failed. (err=%lx)", call, static_cast<unsigned long>(error)))
        text = call;
    GUtils::Trace(GTextUtils::ConvertNarrowToWide(text), __FILE__, method, __LINE__);
}

// A hexadecimal system attribute ("idVendor", "bcdDevice"); 0 when absent.
unsigned HexAttribute(udev_device* device, const char* name)
{
    const char* value = device ? udev_device_get_sysattr_value(device, name) : nullptr;
    // Base 16 is given outright because the attributes carry no 0x prefix: "2457" becomes 0x2457,
    // not decimal 2457. Text that is not a number also gives 0.
    return value ? static_cast<unsigned>(std::strtoul(value, nullptr, 16)) : 0;
}

// The USB device a device sits on, or null.
udev_device* USBParent(udev_device* device)
{
    // The parent belongs to the child device and carries no reference of its own, so callers must
    // not unref it nor use it after the child is released.
    return udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
}

// Vendor and product of a human-interface device from its HID_ID
// ("0003:00002457:00001002": bus, vendor, product); false when it has none.
bool HIDIdentity(udev_device* device, unsigned& vendor, unsigned& product)
{
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr);
    const char* id = hid ? udev_device_get_property_value(hid, "HID_ID") : nullptr;
    unsigned bus = 0;
    // The bus is read only to get past it to the two numbers behind it. All three must parse; on
    // false the outputs may be untouched or partly filled, so callers must not use them.
    return id && std::sscanf(id, "%x:%x:%x", &bus, &vendor, &product) == 3;
}

std::string Property(udev_device* device, const char* key)
{
    const char* value = udev_device_get_property_value(device, key);
    // A missing property becomes empty text, because a std::string cannot be built from a null
    // pointer.
    return value ? value : "";
}
} // namespace

// No value means there was no database or no context. Once the context exists, a failing step is
// traced and an empty list is returned, unlike Devices, which gives no value in that case.
std::optional<std::vector<PlatformSerialPort>> PlatformDeviceEnum::SerialPorts()
{
    // Without the database udev knows no models, and no port could be listed.
    if (::access("/run/udev/data", F_OK) != 0)
        return std::nullopt;
    udev* context = udev_new();
    if (!context)
    {
        TraceFailure("udev_new", errno);
        return std::nullopt;
    }
    std::vector<PlatformSerialPort> ports;
    udev_enumerate* enumeration = udev_enumerate_new(context);
    if (!enumeration)
        TraceFailure("udev_enumerate_new", errno);
    else
    {
        int error = udev_enumerate_add_match_subsystem(enumeration, "tty");
        if (error < 0)
            TraceFailure("udev_enumerate_add_match_subsystem", -error);
        else if ((error = udev_enumerate_scan_devices(enumeration)) < 0)
            TraceFailure("udev_enumerate_scan_devices", -error);
        else
        {
            udev_list_entry* entry = nullptr;
            udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration))
            {
                // The scan yields only system paths. A device unplugged since the scan can no
                // longer be opened and is skipped.
                udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
                if (!device)
                    continue;
                const char* node = udev_device_get_devnode(device);
                const char* name = udev_device_get_sysname(device);
                // All three are needed for a port to be listed. The parent test is what keeps out
                // virtual consoles, which have nodes and names too.
                if (node && name && udev_device_get_parent(device))
                {
                    PlatformSerialPort port;
                    port.deviceNode = node;
                    port.name = name;
                    // The hardware database's model text is preferred; the name the device reports
                    // for itself is the fallback.
                    port.model = Property(device, "ID_MODEL_FROM_DATABASE");
                    if (port.model.empty())
                        port.model = Property(device, "ID_MODEL");
                    port.usb = Property(device, "ID_BUS") == "usb";
                    // Looked up separately from ID_BUS, so the numbers are filled in whenever a
                    // USB device is found among the parents, whatever the flag says.
                    if (udev_device* usb = USBParent(device))
                    {
                        port.usbVendor = HexAttribute(usb, "idVendor");
                        port.usbProduct = HexAttribute(usb, "idProduct");
                    }
                    ports.push_back(port);
                }
                // Node and name point into the device, so it can be released only after they were
                // copied into the port.
                udev_device_unref(device);
            }
        }
        udev_enumerate_unref(enumeration);
    }
    udev_unref(context);
    return ports;
}

std::optional<std::vector<PlatformDevice>> PlatformDeviceEnum::Devices(const std::string& subsystem)
{
    if (::access("/run/udev/data", F_OK) != 0)
        return std::nullopt;
    udev* context = udev_new();
    if (!context)
    {
        TraceFailure("udev_new", errno, "PlatformDeviceEnum::Devices");
        return std::nullopt;
    }
    // Stays without a value until the scan has succeeded, so a caller can tell a failed listing
    // from one that found no devices.
    std::optional<std::vector<PlatformDevice>> devices;
    const bool hid = subsystem == "hidraw";
    udev_enumerate* enumeration = udev_enumerate_new(context);
    int error = 0;
    // Each step runs only if the one before it succeeded, and the first failure is traced. For
    // "usb" the extra DEVTYPE match drops the interfaces, which udev lists in the same subsystem
    // as their devices.
    if (!enumeration)
        TraceFailure("udev_enumerate_new", errno, "PlatformDeviceEnum::Devices");
    else if ((error = udev_enumerate_add_match_subsystem(enumeration, subsystem.c_str())) < 0)
        TraceFailure("udev_enumerate_add_match_subsystem", -error, "PlatformDeviceEnum::Devices");
    else if (!hid && subsystem == "usb" &&
             (error = udev_enumerate_add_match_property(enumeration, "DEVTYPE", "usb_device")) < 0)
        TraceFailure("udev_enumerate_add_match_property", -error, "PlatformDeviceEnum::Devices");
    else if ((error = udev_enumerate_scan_devices(enumeration)) < 0)
        TraceFailure("udev_enumerate_scan_devices", -error, "PlatformDeviceEnum::Devices");
    else
    {
        devices.emplace();
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration))
        {
            udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
            if (!device)
                continue;
            PlatformDevice found;
            const char* node = udev_device_get_devnode(device);
            found.deviceNode = node ? node : "";
            found.systemPath = udev_device_get_syspath(device);
            // A raw HID node has no bcdDevice of its own, so its revision comes from the USB
            // device above it. A node without one, such as a Bluetooth keyboard, gets revision 0
            // but is still listed.
            udev_device* usb = hid ? USBParent(device) : device;
            bool known = true;
            if (hid)
                known = HIDIdentity(device, found.vendor, found.product);
            else
            {
                found.vendor = HexAttribute(device, "idVendor");
                found.product = HexAttribute(device, "idProduct");
            }
            found.revision = HexAttribute(usb, "bcdDevice");
            // A raw node without a readable HID_ID is left out. Devices of other subsystems are
            // kept even when their numbers are missing and read as 0.
            if (known)
            {
                found.hardwareID =
                    MakeHardwareID(hid ? "HID" : "USB", found.vendor, found.product, found.revision);
                devices->push_back(found);
            }
            udev_device_unref(device);
        }
    }
    if (enumeration)
        udev_enumerate_unref(enumeration);
    udev_unref(context);
    return devices;
}

bool PlatformDeviceEnum::InstallEventsPending()
{
    udev* context = udev_new();
    if (!context)
        return false;
    bool pending = false;
    if (udev_queue* queue = udev_queue_new(context))
    {
        // Without a running udev there is no queue to wait for.
        pending = udev_queue_get_udev_is_active(queue) && !udev_queue_get_queue_is_empty(queue);
        udev_queue_unref(queue);
    }
    udev_unref(context);
    return pending;
}

PlatformDeviceEnum::~PlatformDeviceEnum()
{
    // A virtual call in a destructor runs this class's own version, so an override in a derived
    // class is not reached and must release its own resources.
    MonitorChanges({});
}

int PlatformDeviceEnum::MonitorChanges(std::function<void()> handler)
{
    // The handler is stored before anything else, so watching again with a monitor already open
    // only swaps it and returns the same descriptor.
    mChangeHandler = std::move(handler);
    if (!mChangeHandler)
    {
        if (mMonitor)
            udev_monitor_unref(mMonitor);
        if (mMonitorContext)
            udev_unref(mMonitorContext);
        mMonitor = nullptr;
        // Both pointers are cleared so that stopping twice is harmless and a later call starts
        // anew.
        mMonitorContext = nullptr;
        return -1;
    }
    if (mMonitor)
        return udev_monitor_get_fd(mMonitor);
    mMonitorContext = udev_new();
    if (!mMonitorContext)
    {
        TraceFailure("udev_new", errno, "PlatformDeviceEnum::MonitorChanges");
        return -1;
    }
    mMonitor = udev_monitor_new_from_netlink(mMonitorContext, "udev");
    int error = 0;
    if (!mMonitor)
        TraceFailure("udev_monitor_new_from_netlink", errno, "PlatformDeviceEnum::MonitorChanges");
    else
    {
        // The filters are set before receiving is enabled, so that events of other subsystems do
        // not reach the socket.
        for (const char* subsystem : {"usb", "tty", "hidraw"})
            if ((error = udev_monitor_filter_add_match_subsystem_devtype(mMonitor, subsystem, nullptr)) < 0)
                break;
        if (error < 0)
            TraceFailure("udev_monitor_filter_add_match_subsystem_devtype", -error,
                         "PlatformDeviceEnum::MonitorChanges");
        else if ((error = udev_monitor_enable_receiving(mMonitor)) < 0)
            TraceFailure("udev_monitor_enable_receiving", -error, "PlatformDeviceEnum::MonitorChanges");
    }
    if (!mMonitor || error < 0)
    {
        // Without a monitor the devices are still found by the polls the
        // heartbeat makes.
        MonitorChanges({});
        return -1;
    }
    return udev_monitor_get_fd(mMonitor);
}

// Meant to be called when the descriptor from MonitorChanges is readable. It handles the whole
// backlog, calling the handler once for each matching event; other actions, such as "change", are
// taken off the socket and dropped.
void PlatformDeviceEnum::ReadChanges()
{
    if (!mMonitor)
        return;
    // The monitor's socket does not block: it answers null once drained.
    while (udev_device* device = udev_monitor_receive_device(mMonitor))
    {
        const char* action = udev_device_get_action(device);
        const std::string what = action ? action : "";
        // Released before the handler runs, since the handler may tear down the monitor and
        // context; the action was copied for the same reason.
        udev_device_unref(device);
        if ((what == "add" || what == "remove" || what == "bind" || what == "unbind") && mChangeHandler)
        {
            // The handler may stop the watching.
            const std::function<void()> handler = mChangeHandler;
            // A copy is called because MonitorChanges, when called from inside the handler,
            // replaces the stored function, which would otherwise be destroyed while running.
            handler();
            if (!mMonitor)
                return;
        }
    }
}

std::string PlatformDeviceEnum::MakeHardwareID(const char* bus, unsigned vendor, unsigned product,
                                               unsigned revision)
{
    // Each number is cut to its low 16 bits to fit a four-digit field: 0x12457 is written as 2457.
    // A null bus gives an id that starts at the backslash.
    return std::string(bus ? bus : "") + "\\VID_" + GCheckedNumbers::Digits(vendor & 0xFFFF, 16, 4, true) + "&PID_" +
           GCheckedNumbers::Digits(product & 0xFFFF, 16, 4, true) + "&REV_" +
           GCheckedNumbers::Digits(revision & 0xFFFF, 16, 4, true);
}

PlatformDeviceEnum& PlatformDeviceEnum::Get()
{
    // Built on the first call and kept until the process ends.
    static PlatformDeviceEnum machine;
    return sInstalled ? *sInstalled : machine;
}

PlatformDeviceEnum* PlatformDeviceEnum::Install(PlatformDeviceEnum* listing)
{
    // Handing back the previous pointer lets a caller restore it afterwards, so installs can be
    // nested.
    return std::exchange(sInstalled, listing);
}
