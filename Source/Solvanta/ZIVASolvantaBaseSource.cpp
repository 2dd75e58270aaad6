#include "ZIVASolvantaBaseSource.h"

#include "GUtils.h"

#include <cmath>

void ZIVASolvantaBaseSource::GetUnusedPortsOfType(int, bool, std::vector<std::wstring>* names,
                                                  std::vector<int>* portTypes)
{
    if (!GUtils::Assert(names != nullptr, __FILE__, "ZIVASolvantaBaseSource::GetUnusedPortsOfType", __LINE__))
        return;
    names->clear();
    if (portTypes)
        portTypes->clear();
}

double ZIVASolvantaBaseSource::GetMeasurementTick(int)
{
    return std::nan("");
}

double ZIVASolvantaBaseSource::GetMinimumSamplePeriod(double, const GCollectionRecord*, bool)
{
    return 0.0;
}

int ZIVASolvantaBaseSource::GetSynchronizationClass()
{
    return 0;
}

double ZIVASolvantaBaseSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    return GetCollectionPeriod(record);
}

void ZIVASolvantaBaseSource::GetRemoteRetrievalNames(std::vector<std::wstring>* names,
                                                     std::vector<unsigned>* familyIndices,
                                                     std::vector<std::wstring>* remoteNames,
                                                     std::vector<int>* remoteSourceIDs, bool includePorts)
{
    (void)includePorts;
    for (auto* list : {names, remoteNames})
        if (list)
            list->clear();
    if (familyIndices)
        familyIndices->clear();
    if (remoteSourceIDs)
        remoteSourceIDs->clear();
}

bool ZIVASolvantaBaseSource::IsRegisteredMini(const std::wstring& location)
{
    (void)location;
    return false;
}
