#include "ZIVABrain.h"

#include "GUtils.h"

std::wstring ZIVABrain::GetAutoOpenPortNames() const
{
    return std::wstring();
}

// The controller has no sensors, runs or collection settings yet.
ZIVASensor* ZIVABrain::GetSensorForColumnID(int) const
{
    return nullptr;
}

GDataSet* ZIVABrain::GetLatestDataSetPtr() const
{
    return nullptr;
}

GCollectionRecord* ZIVABrain::GetCollectionRecord(bool mustExist) const
{
    if (mustExist)
        GUtils::Assert(false, __FILE__, "ZIVABrain::GetCollectionRecord", __LINE__);
    return nullptr;
}
