#include "ZIVASpectrometerSource.h"

ZIVASpectrometerSource::ZIVASpectrometerSource(GStdObject* parent) : ZIVASource(38, parent) {}

// No spectrometer is ever opened yet.
double ZIVASpectrometerSource::GetMaxIntensity()
{
    return 4095.0;
}

// No spectrometer is ever opened yet.
void ZIVASpectrometerSource::GHSpecCloseAllSpectrometers() {}

double ZIVASpectrometerSource::GetMinimumSamplePeriod(double, const GCollectionRecord*, bool)
{
    return 0.0;
}

int ZIVASpectrometerSource::GetSynchronizationClass()
{
    return 0;
}

double ZIVASpectrometerSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    return GetCollectionPeriod(record);
}
