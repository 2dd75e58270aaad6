// What the interface windows ask of the controller beyond connecting
// sensors: the firmware version as shown, removing a sensor, zeroing and
// the output commands.
#include "ZIVABrain.h"

#include "GTextUtils.h"
#include "SSourceChannel.h"

#include <cmath>

std::wstring ZIVABrain::FormatFirmwareVersion(double version)
{
    if (!std::isfinite(version))
        return std::wstring();
    const std::wstring text = GTextUtils::ConvertNumberToString(version * 100.0, 3, 0, false);
    return text.size() > 2 ? text.substr(2) : std::wstring();
}

// Until the removal by the user comes with calibration and removal, the
// sensor simply leaves its channel.
bool ZIVABrain::UserRemoveSensor(int sourceID, int channel)
{
    if (!GetSensorForChannelIndex(sourceID, channel))
        return false;
    RemoveSensorFromChannel(sourceID, channel, false, false);
    return true;
}

// Zeroing comes with sensor calibration.
void ZIVABrain::ZeroSensorAtChannel(const SSourceChannel* address)
{
    (void)address;
}

// The output commands come with analog and digital output.
void ZIVABrain::UserAnalogOut(int sourceID)
{
    (void)sourceID;
}

void ZIVABrain::UserDigitalOut(int sourceID, int channel)
{
    (void)sourceID;
    (void)channel;
}
