#include "ZIVASpectrometerSource.h"

// No spectrometer is ever opened yet.
void ZIVASpectrometerSource::GHSpecCloseAllSpectrometers() {}
