#include "GMiniGCDevice.h"

#include <cmath>

namespace
{
// The device type the chromatograph's transport has until its own comes.
const int kMiniGCDeviceType = 48;
} // namespace

GMiniGCDevice::GMiniGCDevice(GStdObject* owner, const GPortRef* portRef)
    : GWrenBaseDevice(kMiniGCDeviceType, owner, portRef)
{
}

// The sensor record's read and write come with the chromatograph's device.
int GMiniGCDevice::WriteGCCommand(const std::string&)
{
    return -1;
}

double GMiniGCDevice::ConvertRawToValue(std::int32_t, int, bool)
{
    return std::nan("");
}
