// The device source of the spectrometers (type code 38). Only its class-wide
// registry's shut-down exists so far.
#pragma once

#include "ZIVASource.h"

class ZIVASpectrometerSource : public ZIVASource
{
public:
    // Closes every spectrometer the spectrometer layer has open; once, when
    // the application brain is deleted.
    static void GHSpecCloseAllSpectrometers();
};
