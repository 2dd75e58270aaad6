#include "ZIVACollectHandlerMiniGC.h"

#include "GMiniGCDevice.h"
#include "GUtils.h"
#include "ZIVASource.h"

ZIVACollectHandlerMiniGC::ZIVACollectHandlerMiniGC(ZIVASource* source) : ZIVACollectHandlerWrenBase(source)
{
    mOversampling.ReadSettings();
}

ZIVACollectHandlerMiniGC::~ZIVACollectHandlerMiniGC()
{
    EndWorker();
}

int ZIVACollectHandlerMiniGC::PrepareForStart()
{
    const int prepared = ZIVACollectHandlerWrenBase::PrepareForStart();
    auto* device = mSource ? dynamic_cast<GMiniGCDevice*>(mSource->GetDeviceIO()) : nullptr;
    if (GUtils::Assert(device != nullptr, __FILE__, "ZIVACollectHandlerMiniGC::PrepareForStart", __LINE__))
    {
        device->WriteGCCommand("RUN");
        mRunStarted = true;
    }
    return prepared;
}

void ZIVACollectHandlerMiniGC::StopCollection()
{
    ZIVACollectHandlerWrenBase::StopCollection();
    auto* device = mSource ? dynamic_cast<GMiniGCDevice*>(mSource->GetDeviceIO()) : nullptr;
    if (device && mRunStarted)
    {
        device->WriteGCCommand("STOP");
        mRunStarted = false;
    }
}

int ZIVACollectHandlerMiniGC::DoRetrieveData()
{
    return RetrieveReadings(mOversampling);
}

bool ZIVACollectHandlerMiniGC::IsPolledCollection()
{
    return mOversampling.IsOversampling(mSamplePeriod);
}

int ZIVACollectHandlerMiniGC::SetMeasurementPeriod(double period)
{
    return SetOversampledMeasurementPeriod(period, mOversampling);
}
