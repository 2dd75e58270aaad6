#include "PlatformDeviceEnum.h"

#include "GUtils.h"

#include <cerrno>
#include <cstdio>
#include <libudev.h>
#include <unistd.h>
#include <utility>

namespace
{
PlatformDeviceEnum* sInstalled = nullptr;

void TraceFailure(const char* call, long error)
{
    char text[120];
    std::snprintf(text, sizeof text, "%s failed. (err=%lx)", call, static_cast<unsigned long>(error));
    GUtils::Trace(std::wstring(text, text + std::char_traits<char>::length(text)), __FILE__,
                  "PlatformDeviceEnum::SerialPorts", __LINE__);
}

std::string Property(udev_device* device, const char* key)
{
    const char* value = udev_device_get_property_value(device, key);
    return value ? value : "";
}
} // namespace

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
                udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
                if (!device)
                    continue;
                const char* node = udev_device_get_devnode(device);
                const char* name = udev_device_get_sysname(device);
                if (node && name && udev_device_get_parent(device))
                {
                    PlatformSerialPort port;
                    port.deviceNode = node;
                    port.name = name;
                    port.model = Property(device, "ID_MODEL_FROM_DATABASE");
                    if (port.model.empty())
                        port.model = Property(device, "ID_MODEL");
                    port.usb = Property(device, "ID_BUS") == "usb";
                    ports.push_back(port);
                }
                udev_device_unref(device);
            }
        }
        udev_enumerate_unref(enumeration);
    }
    udev_unref(context);
    return ports;
}

PlatformDeviceEnum& PlatformDeviceEnum::Get()
{
    static PlatformDeviceEnum machine;
    return sInstalled ? *sInstalled : machine;
}

PlatformDeviceEnum* PlatformDeviceEnum::Install(PlatformDeviceEnum* listing)
{
    return std::exchange(sInstalled, listing);
}
