// One heat-pulser channel whose pulse timer runs.
#pragma once

class GQZTTimer;

struct SHeatPulseEntry
{
    // -1 for a finished entry.
    int channel = -1;
    // Owned by the source.
    GQZTTimer* timer = nullptr;
    int pendingPulses = 0;
};
