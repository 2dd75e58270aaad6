// The record of the motion detectors' air-temperature dialog: the
// temperature in its unit (0 Celsius, 1 Fahrenheit), both edited.
#pragma once

struct SSetTemperatureDlgData
{
    double value = 0.0;
    int unit = 0;
};
