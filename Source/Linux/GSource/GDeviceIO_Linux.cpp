// The device transport's system questions: udev tells whether it is still
// working through device events.
#include "GDeviceIO.h"

#include "PlatformDeviceEnum.h"

bool GDeviceIO::InstallEventsPending()
{
    return PlatformDeviceEnum::Get().InstallEventsPending();
}
