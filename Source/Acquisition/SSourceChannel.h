// A channel of a device source: the data of the controller's per-channel
// commands (calibrate, sensor information, calibration page).
#pragma once

struct SSourceChannel
{
    int sourceID = 0;
    int channel = -1;
};
