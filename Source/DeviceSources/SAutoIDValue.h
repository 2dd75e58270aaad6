// What a source reports for one channel when it identifies its sensors.
#pragma once

#include <string>

struct SAutoIDValue
{
    int channel = 0;
    // Empty when nothing is plugged in.
    std::wstring sensorIDName;
    int autoIDValue = 0;
};
