// A sensor the automatic set-up must not connect again while its channel
// reports the same auto-ID value (the user removed it, or a set-up left it
// out).
#pragma once

struct SRememberedChannelSensor
{
    int sourceID = 0;
    int channel = -1;
    int autoIDValue = 0;
};
