#include "GBrightwingDevice.h"

#include "GUtils.h"

bool GBrightwingDevice::sMicrosoftStackReady = false;

GBrightwingDevice::GBrightwingDevice(int type, GStdObject* owner, const GPortRef* portRef)
    : GBluetoothDevice(type, owner, portRef)
{
    mChannelCount = kChannelCount;
    if (!GBluetoothDevice::OSInitialize())
        GUtils::Trace(L"Error - GBrightwingDevice constructor, OSInitialize() returned false.", __FILE__,
                      "GBrightwingDevice::GBrightwingDevice", __LINE__);
}

void GBrightwingDevice::GetAvailableDevices(std::vector<GPortRef>& ports)
{
    OSGetAvailableDevicesOfType(ports, kNamePrefix, nullptr);
}

void GBrightwingDevice::ResetStackChoiceForTesting()
{
    sChosenStack = kNoStack;
    sMicrosoftStackReady = false;
}
