#include "GFTDISerialDevice.h"

std::vector<std::wstring>& GFTDISerialDevice::GetAvailableDevices(std::vector<std::wstring>& list, int kind,
                                                                  bool flag)
{
    (void)kind;
    (void)flag;
    list.clear();
    return list;
}

int GFTDISerialDevice::IdentifyPort(const std::wstring& displayName, int* kind)
{
    (void)displayName;
    if (kind)
        *kind = 0;
    return -1;
}
