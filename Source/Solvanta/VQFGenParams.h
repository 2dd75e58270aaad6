// The settings of one output of a handheld Solvanta's function generator:
// the record exchanged with the source, packed into the unit's 12-byte
// parameter block and read back from it.
#pragma once

#include <cstdint>

struct VQFGenParams
{
    // 0 sine, 1 square, 2 triangle, 3 ramp up, 4 ramp down, 5 DC.
    int waveform = 0;
    // Sent only when the caller asks for it (-1 goes out otherwise).
    std::int32_t syncValue = -1;
    // Percent, one byte on the wire.
    int amplitude = 0;
    // Hertz; millihertz on the wire.
    double frequency = 0.0;
    // The one-byte parameter: the DC offset in steps of 0.2 V.
    int offset = 0;
};
