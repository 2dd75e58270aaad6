/*
 * Serves the temperature probe through the Wren base, directing sensor memory calls to page 1 and
 * turning signed counts into volts.
 */
#include "GUSBDirectTempDevice.h"

#include "GUtils.h"

GUSBDirectTempDevice::GUSBDirectTempDevice(int type, GStdObject* owner, const GPortRef* portRef)
    : GWrenBaseDevice(type, owner, portRef)
{
    if (!OSInitialize())
        GUtils::Trace(L"Error - GUSBDirectTempDevice constructor, OSInitialize() returned false.", __FILE__,
                      "GUSBDirectTempDevice::GUSBDirectTempDevice", __LINE__);
}

int GUSBDirectTempDevice::ReadSensorMemory(unsigned char* buffer, int address, int length, int timeoutMs, int flags)
{
    return GWrenBaseDevice::ReadNonVolatileMemory(1, buffer, address, length, timeoutMs, flags);
}

int GUSBDirectTempDevice::WriteSensorMemory(unsigned char* buffer, int address, int length, int timeoutMs,
                                            int flags)
{
    return WriteSensorMemoryImage(1, buffer, address, length, timeoutMs, flags);
}

double GUSBDirectTempDevice::ConvertRawToValue(std::int32_t raw, int, bool)
{
    // Maps the signed 16-bit span onto 0 to 5 V, centred on 2.5: -32768 gives 0, 0 gives 2.5 and
    // 32767 just under 5. The cast comes first, so the product cannot overflow an integer.
    return static_cast<double>(raw) * 5.0 / 65536.0 + 2.5;
}

std::vector<std::wstring> GUSBDirectTempDevice::GetAvailableDevices()
{
    return {};
}
