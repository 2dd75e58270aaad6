#include "ZIVASpectrometerSource.h"

#include "GApplicationBrain.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <string>
#include <vector>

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

bool ZIVASpectrometerSource::HasFullSpectrum()
{
    const ZIVABrain* controller = GetDUDBrain(false);
    if (!controller)
        return false;
    std::vector<ZIVASensor*> sensors;
    controller->GetSensorPtrVector(sensors, std::wstring(L"OO_FULL"), GetID());
    return !sensors.empty();
}

void ZIVASpectrometerSource::CollectionModeChanged(int, int) {}

void ZIVASpectrometerSource::SetUpGraphForSensor(ZIVASensor*, GUIGraph2D*) {}
