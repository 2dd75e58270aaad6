// The settings of one output of a handheld Solvanta's function generator:
// the record exchanged with the source, packed into the unit's 12-byte
// parameter block and read back from it. A fresh record is a silent output
// at 440 Hz and level 10.
#pragma once

#include <cstdint>

struct VQFGenParams
{
    // 0 sine, 1 square, 2 triangle, 3 ramp up, 4 ramp down, 5 DC, 6 off.
    int waveform = 6;
    // Sent only when the caller asks for it (-1 goes out otherwise).
    std::int32_t syncValue = -1;
    // The output level code, 0 to 100; one byte on the wire.
    int amplitude = 10;
    // Hertz; millihertz on the wire.
    double frequency = 440.0;
    // The one-byte parameter: the DC offset in steps of 0.2 V.
    int offset = 0;
};
