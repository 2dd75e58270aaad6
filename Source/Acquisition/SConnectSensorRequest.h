// A sensor the automatic set-up wants on a channel: where, which sensor and
// the auto-ID value the channel reported.
#pragma once

#include <string>

struct SConnectSensorRequest
{
    int sourceID = 0;
    int channel = -1;
    // The sensor catalogue's ID name.
    std::wstring sensorIDName;
    int autoIDValue = 0;
    // The set-up's own mark; connecting does not read it.
    bool flag = false;
};
