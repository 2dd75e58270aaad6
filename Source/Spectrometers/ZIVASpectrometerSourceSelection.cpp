// The spectrometer source's wavelength selection.
#include "ZIVASpectrometerSource.h"

void ZIVASpectrometerSource::SelectWavelengths() {}
