#include "GUSBGarminDevice.h"

// The receivers' USB transport is not part of this platform yet: none found.
std::vector<std::wstring>& GUSBGarminDevice::OSGetAvailableDevices(std::vector<std::wstring>& list)
{
    list.clear();
    return list;
}
