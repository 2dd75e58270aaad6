// The function-generator settings of an interface's analog output.
#pragma once

struct SAnalogOutSettings
{
    // 0 off, 1 DC, 2 ramp up, 3 ramp down, 4 triangle, 5 square, 6 sine.
    int waveform = 0;
    // Hertz.
    double frequency = 1.0;
    // Volts.
    double amplitude = 2.0;
    // Follow the document's frequency and amplitude constants.
    bool createConstant = false;
};
