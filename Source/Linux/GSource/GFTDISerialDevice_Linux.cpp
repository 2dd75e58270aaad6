// FTDI adapters are the serial ports whose USB device, as udev knows it,
// carries the adapter's vendor and product ids.
#include "GFTDISerialDevice.h"

#include "GTextUtils.h"
#include "PlatformDeviceEnum.h"

std::vector<std::wstring> GFTDISerialDevice::OSGetFTDIPortNames()
{
    std::vector<std::wstring> names;
    const std::optional<std::vector<PlatformSerialPort>> ports = PlatformDeviceEnum::Get().SerialPorts();
    if (!ports)
        return names;
    for (const PlatformSerialPort& port : *ports)
        if (port.usbVendor == kVendorID && port.usbProduct == kProductID)
        {
            // Named as the serial port list names it, without the device
            // folder.
            std::wstring name = GTextUtils::ConvertNarrowToWide(port.name);
            if (name.rfind(L"/dev/", 0) == 0)
                name.erase(0, 5);
            names.push_back(name);
        }
    return names;
}
