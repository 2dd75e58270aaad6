#include "ZIVAMiniGCSource.h"

#include "GCollectionRecord.h"
#include "ZIVACollectHandlerMiniGC.h"

#include <cmath>

namespace
{
const int kMiniGCSourceType = 34;
}

ZIVAMiniGCSource::ZIVAMiniGCSource(GStdObject* parent) : ZIVAWrenBaseSource(kMiniGCSourceType, parent) {}

void ZIVAMiniGCSource::DUDCreateCollectHandler()
{
    DUDDeleteCollectHandlers();
    DUDAddCollectHandler(new ZIVACollectHandlerMiniGC(this));
}

void ZIVAMiniGCSource::SetGCParameters(double, double, double, double, double, double) {}

void ZIVAMiniGCSource::WriteGCCommand(const std::wstring&) {}

double ZIVAMiniGCSource::GetMinimumSamplePeriod(double period, const GCollectionRecord*, bool)
{
    return period;
}

double ZIVAMiniGCSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    return record ? record->GetDeltaT() : NAN;
}

int ZIVAMiniGCSource::DUDReadSensorDDSMemory(unsigned char*, int, int, int, int)
{
    return -1;
}

int ZIVAMiniGCSource::DUDWriteSensorDDSMemory(const unsigned char*, int, int, int, int)
{
    return -1;
}
