#include "GMiniGCDevice.h"

GMiniGCDevice::GMiniGCDevice(GStdObject* owner, const GPortRef* portRef) : GWrenBaseDevice(owner, portRef) {}

// The sensor record's read and write come with the chromatograph's device.
int GMiniGCDevice::WriteGCCommand(const std::string&)
{
    return -1;
}
