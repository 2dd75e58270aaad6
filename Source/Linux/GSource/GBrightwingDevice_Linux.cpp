#include "GBrightwingDevice.h"

// The BlueZ link comes with the wireless family: no stack so far.
bool GBrightwingDevice::OSInitialize(int flags)
{
    (void)flags;
    return false;
}
