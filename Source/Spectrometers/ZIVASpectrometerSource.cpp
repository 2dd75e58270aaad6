#include "ZIVASpectrometerSource.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GUtils.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"

#include <algorithm>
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

double ZIVASpectrometerSource::GetMinimumPeriod()
{
    return 0.25;
}

double ZIVASpectrometerSource::GetCollectionPeriod(const GCollectionRecord* record)
{
    return std::max(ZIVASource::GetCollectionPeriod(record), GetMinimumPeriod());
}

// The spectrometer's device layer comes with the spectrometers: no spectrum
// is read yet.
bool ZIVASpectrometerSource::GetValuesFromDevice(std::vector<double>& spectrum)
{
    spectrum.clear();
    return false;
}

std::vector<double> ZIVASpectrometerSource::AdjustValues(const std::vector<double>& raw)
{
    return raw;
}

double ZIVASpectrometerSource::ComputeValueForSensor(ZIVASensor*, const std::vector<double>&,
                                                     const std::vector<double>&, int, bool)
{
    return NAN;
}

double ZIVASpectrometerSource::GetWavelengthFromIndex(int index)
{
    if (!GUtils::Assert(index >= 0 && static_cast<size_t>(index) < mWavelengths.size(), __FILE__,
                        "ZIVASpectrometerSource::GetWavelengthFromIndex", __LINE__))
        return NAN;
    return mWavelengths[static_cast<size_t>(index)];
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

bool ZIVASpectrometerSource::IsSensorIntensityType(const ZIVASensor* sensor)
{
    if (!sensor)
        return false;
    const std::wstring name = sensor->GetIDName();
    return name == L"INTENSITY" || name == L"FLUORESCENCE1" || name == L"FLUORESCENCE2";
}

void ZIVASpectrometerSource::CollectionModeChanged(int, int) {}

void ZIVASpectrometerSource::SetUpGraphForSensor(ZIVASensor*, GUIGraph2D*) {}

std::vector<std::wstring>& ZIVASpectrometerSource::GetAttachedSerialNumbers(std::vector<std::wstring>& list)
{
    list.clear();
    return list;
}

void ZIVASpectrometerSource::GetUnusedPorts(std::vector<std::wstring>* names, std::vector<unsigned>* familyIndices)
{
    if (names)
        names->clear();
    if (familyIndices)
        familyIndices->clear();
}
