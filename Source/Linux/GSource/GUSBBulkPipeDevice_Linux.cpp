// The pipes themselves are the concrete transport's: nothing of the system
// is held here.
#include "GUSBBulkPipeDevice.h"

bool GUSBBulkPipeDevice::OSInitialize()
{
    return true;
}

void GUSBBulkPipeDevice::OSTerminate() {}

int GUSBBulkPipeDevice::OSOpen(const GPortRef*)
{
    return 0;
}

int GUSBBulkPipeDevice::OSClose()
{
    return 0;
}

int GUSBBulkPipeDevice::OSBytesAvailable()
{
    return 0;
}

int GUSBBulkPipeDevice::OSRead(unsigned char*, int* length, int)
{
    // Nothing comes through here.
    if (length)
        *length = 0;
    return 0;
}

int GUSBBulkPipeDevice::OSWrite(const unsigned char*, int*)
{
    return 0;
}

int GUSBBulkPipeDevice::OSClearIO()
{
    return 0;
}

int GUSBBulkPipeDevice::OSPipeControl(int, int)
{
    return 0;
}
