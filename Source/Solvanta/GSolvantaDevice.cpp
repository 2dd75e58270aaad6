#include "GSolvantaDevice.h"

GSolvantaDevice::GSolvantaDevice(GStdObject* owner, const GPortRef* portRef)
    : GDeviceIO(kTypeCode, owner, portRef)
{
}

bool GSolvantaDevice::LockAudioDevice(int)
{
    return false;
}

bool GSolvantaDevice::UnlockAudioDevice()
{
    return false;
}
