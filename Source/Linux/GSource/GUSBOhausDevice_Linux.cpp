// No driver of its own reaches a balance here: the stubs answer as a device
// that is never there.
#include "GUSBOhausDevice.h"

#include "GPortKind.h"

bool GUSBOhausDevice::OSInitialize()
{
    return true;
}

void GUSBOhausDevice::OSTerminate() {}

int GUSBOhausDevice::OSOpen(const GPortRef* portRef)
{
    if (!GPortKind::IsOneOf(portRef ? *portRef : mPortRef, {GPortRef::kUSB}, GetClassName()))
        return -1;
    return 1;
}

int GUSBOhausDevice::OSClose()
{
    return 1;
}

int GUSBOhausDevice::OSBytesAvailable()
{
    return 0;
}

int GUSBOhausDevice::OSRead(unsigned char*, int*, int)
{
    return -1;
}

int GUSBOhausDevice::OSWrite(const unsigned char*, int*)
{
    return -1;
}

int GUSBOhausDevice::OSClearIO()
{
    return -1;
}
