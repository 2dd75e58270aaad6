#include "GSolvantaDevice.h"

GSolvantaDevice::GSolvantaDevice(GStdObject* owner, const GPortRef* portRef)
    : GDeviceIO(kTypeCode, owner, portRef)
{
}

std::vector<std::wstring> GSolvantaDevice::GetAvailableDevices(int)
{
    return {};
}

bool GSolvantaDevice::LockAudioDevice(int)
{
    return false;
}

bool GSolvantaDevice::UnlockAudioDevice()
{
    return false;
}
