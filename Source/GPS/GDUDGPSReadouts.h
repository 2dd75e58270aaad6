// The live latitude, longitude and altitude of a GPS interface window:
// each channel's primary column's live text with its units, shown only
// while the live readouts run.
#pragma once

#include "GXPlatformWindow.h"

#include <string>

class GDUDGPSReadouts
{
public:
    // The readouts of channels 1 to 3 of the source into the three
    // controls; empty texts while the live readouts do not run, or for a
    // channel without a sensor or column.
    static void Show(GXPlatformWindow* dialog, int sourceID, const int (&controlIDs)[3]);
    // The channel's readout text: live text, space, units; empty without a
    // sensor or column.
    static std::wstring ReadoutText(int sourceID, int channel);
};
