/*
 * Sets up and tears down the bulk-pipe base.
 */
#include "GUSBBulkPipeDevice.h"

#include "GUtils.h"

GUSBBulkPipeDevice::GUSBBulkPipeDevice(int type, GStdObject* owner, const GPortRef* portRef)
    : GDeviceIO(type, owner, portRef)
{
    if (!OSInitialize())
        GUtils::Trace(L"Error - GUSBBulkPipeDevice constructor, OSInitialize() returned false.", __FILE__,
                      "GUSBBulkPipeDevice::GUSBBulkPipeDevice", __LINE__);
}

GUSBBulkPipeDevice::~GUSBBulkPipeDevice()
{
    // Derived parts are already destroyed, so virtual calls from here reach this class's hooks.
    if (mOpen)
        Close();
    OSTerminate();
}
