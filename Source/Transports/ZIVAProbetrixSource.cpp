#include "ZIVAProbetrixSource.h"

#include "GCollectionRecord.h"
#include "GProbetrixDevice.h"
#include "ZIVACollectHandlerProbetrix.h"

#include <cmath>

namespace
{
const int kProbetrixSourceType = 42;
}

ZIVAProbetrixSource::ZIVAProbetrixSource(GStdObject* parent) : ZIVASource(kProbetrixSourceType, parent) {}

ZIVAProbetrixSource::~ZIVAProbetrixSource()
{
    // The handler's worker calls this source's operations.
    ShutDownActivity();
}

GProbetrixDevice* ZIVAProbetrixSource::GetProbetrixDevice() const
{
    return dynamic_cast<GProbetrixDevice*>(GetDeviceIO());
}

void ZIVAProbetrixSource::DUDCreateCollectHandler()
{
    DUDDeleteCollectHandlers();
    DUDAddCollectHandler(new ZIVACollectHandlerProbetrix(this));
}

// The interface's period rules come with it.
double ZIVAProbetrixSource::GetMinimumSamplePeriod(double period, const GCollectionRecord*, bool)
{
    return period;
}

double ZIVAProbetrixSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    return record ? record->GetDeltaT() : NAN;
}
