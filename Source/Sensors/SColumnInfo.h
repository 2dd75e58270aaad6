// One column that a sensor calibration describes (a calculated column of a
// calibration), also used by a column to remember the sensor it belonged to.
#pragma once

#include <cstdint>
#include <string>

struct SColumnInfo
{
    std::wstring name;
    std::wstring shortName;
    std::wstring units;
    std::wstring equation;
    double yMin = 0.0;
    double yMax = 0.0;
    bool trace = false;
    bool liveReadouts = true;
    bool stripChart = false;
    std::int32_t decimalPlaces = 3;
    bool autoAddDigitalMeter = false;
    bool autoAddGauge = false;
    bool autoAddThermometer = false;
};
