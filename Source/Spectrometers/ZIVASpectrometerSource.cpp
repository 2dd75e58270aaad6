#include "ZIVASpectrometerSource.h"

ZIVASpectrometerSource::ZIVASpectrometerSource(GStdObject* parent) : ZIVASource(38, parent) {}

// No spectrometer is ever opened yet.
double ZIVASpectrometerSource::GetMaxIntensity()
{
    return 4095.0;
}

// No spectrometer is ever opened yet.
void ZIVASpectrometerSource::GHSpecCloseAllSpectrometers() {}
