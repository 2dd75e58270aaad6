#include "GDUDGPSSource.h"

#include "GCollectionRecord.h"
#include "ZIVABrain.h"

GDUDGPSSource::GDUDGPSSource(int type, GStdObject* parent) : ZIVASource(type, parent) {}

// Each receiver family reads its own.
bool GDUDGPSSource::RefreshLocation()
{
    return false;
}

std::wstring GDUDGPSSource::GetSensorIDNameFromChannelIndex(int channel)
{
    switch (channel)
    {
    case 1:
        return L"GPS_LAT";
    case 2:
        return L"GPS_LONG";
    case 3:
        return L"GPS_ALT";
    case 4:
        return L"GPS_SPEED";
    case 5:
        return L"GPS_DIRECTION";
    default:
        return std::wstring();
    }
}

// The receivers' period rules come with them.
double GDUDGPSSource::GetMinimumSamplePeriod(double period, const GCollectionRecord*, bool)
{
    return period;
}

double GDUDGPSSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    return record ? record->GetDeltaT() : NAN;
}

void GDUDGPSSource::GetRemoteRetrievalNames(std::vector<std::wstring>* names, std::vector<unsigned>* familyIndices,
                                            std::vector<std::wstring>* remoteNames,
                                            std::vector<int>* remoteSourceIDs, bool includePorts)
{
    (void)includePorts;
    ZIVABrain::ClearPortOffers(names, familyIndices, remoteNames, remoteSourceIDs);
}

void GDUDGPSSource::GetConsolidatedUnusedPorts(bool genericNames, std::vector<std::wstring>* names,
                                               std::vector<unsigned>* kinds)
{
    (void)genericNames;
    ZIVABrain::ClearPortOffers(names, kinds, nullptr, nullptr);
}

void GDUDGPSSource::GetIndexSelectionForConsolidatedPorts(int index, int* portIndex, int* sourceType)
{
    (void)index;
    if (portIndex)
        *portIndex = -1;
    if (sourceType)
        *sourceType = 39;
}
