// The record of the one-value prompts of the channel menus: the value and
// its unit code, both edited. The code's meaning is the prompt's: count
// interval 0 ms, 1 s, 2 min, 3 h; temperature 0 Celsius, 1 Fahrenheit,
// 2 Kelvin; motion detector offset 0 feet, 1 meters.
#pragma once

struct SSetValueDlgData
{
    double value = 0.0;
    int units = 0;
};
