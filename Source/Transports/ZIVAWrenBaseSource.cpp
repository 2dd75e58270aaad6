#include "ZIVAWrenBaseSource.h"

#include "GCollectionRecord.h"
#include "GWrenBaseDevice.h"
#include "ZIVACollectHandlerWrenBase.h"

#include <cmath>

namespace
{
const int kReplyMs = 1000;
}

ZIVAWrenBaseSource::ZIVAWrenBaseSource(int type, GStdObject* parent) : ZIVASource(type, parent) {}

ZIVAWrenBaseSource::~ZIVAWrenBaseSource()
{
    // The handler's worker calls this source's operations.
    ShutDownActivity();
}

GWrenBaseDevice* ZIVAWrenBaseSource::GetWrenDevice() const
{
    return dynamic_cast<GWrenBaseDevice*>(GetDeviceIO());
}

bool ZIVAWrenBaseSource::StopAndClear()
{
    GWrenBaseDevice* device = GetWrenDevice();
    if (!device)
        return true;
    if (device->SendCmdAndGetResponse(GWrenBaseDevice::kStopMeasurements, nullptr, 0, nullptr, nullptr, kReplyMs) !=
        0)
        return false;
    return device->ClearDeviceIO() == 0;
}

void ZIVAWrenBaseSource::DUDCreateCollectHandler()
{
    DUDDeleteCollectHandlers();
    DUDAddCollectHandler(new ZIVACollectHandlerWrenBase(this));
}

// The family's period rules come with its devices.
double ZIVAWrenBaseSource::GetMinimumSamplePeriod(double period, const GCollectionRecord*, bool)
{
    return period;
}

double ZIVAWrenBaseSource::CalculateLegalSamplePeriod(const GCollectionRecord* record)
{
    return record ? record->GetDeltaT() : NAN;
}
