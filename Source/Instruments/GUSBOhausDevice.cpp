/*
 * Ties the transport's system start-up and shutdown to the object's life: a failed start-up is
 * only traced, so the object exists either way, and an open line is closed before OSTerminate
 * runs.
 */
#include "GUSBOhausDevice.h"

#include "GUtils.h"

GUSBOhausDevice::GUSBOhausDevice(int type, GStdObject* owner, const GPortRef* portRef)
    : GDeviceIO(type, owner, portRef)
{
    if (!OSInitialize())
        GUtils::Trace(L"Error - GUSBOhausDevice constructor, OSInitialize() returned false.", __FILE__,
                      "GUSBOhausDevice::GUSBOhausDevice", __LINE__);
}

GUSBOhausDevice::~GUSBOhausDevice()
{
    if (mOpen)
        Close();
    OSTerminate();
}

std::vector<std::wstring> GUSBOhausDevice::GetAvailableDevices()
{
    return {};
}
