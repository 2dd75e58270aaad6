// The function-generator settings of an interface's analog output.
#pragma once

#include <cmath>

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

    // The ranges the interface can produce: 0.5 to 166 Hz (anything that is
    // not a number becomes the top), 0 to 4 V, waveforms 0 to 6 (others off).
    static double ClampFrequency(double frequency)
    {
        if (std::isnan(frequency) || frequency >= 166.0)
            return 166.0;
        return frequency <= 0.5 ? 0.5 : frequency;
    }
    static double ClampAmplitude(double amplitude)
    {
        if (std::isnan(amplitude) || amplitude >= 4.0)
            return 4.0;
        return amplitude <= 0.0 ? 0.0 : amplitude;
    }
    static int ClampWaveform(int waveform) { return waveform >= 0 && waveform <= 6 ? waveform : 0; }
};
