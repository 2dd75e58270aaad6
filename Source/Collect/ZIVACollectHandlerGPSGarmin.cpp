#include "ZIVACollectHandlerGPSGarmin.h"

#include "GDUDGPSCore.h"
#include "GDUDGPSGarminSource.h"

ZIVACollectHandlerGPSGarmin::ZIVACollectHandlerGPSGarmin(ZIVASource* source) : ZIVACollectHandlerGPS(source) {}

ZIVACollectHandlerGPSGarmin::~ZIVACollectHandlerGPSGarmin()
{
    EndWorker();
}

int ZIVACollectHandlerGPSGarmin::PrepareForStart()
{
    if (const int prepared = PrepareAndStartWorker("ZIVACollectHandlerGPSGarmin::PrepareForStart"); prepared != 0)
        return prepared;
    if (auto* source = dynamic_cast<GDUDGPSGarminSource*>(mSource))
        source->GPSStartCollect();
    return 0;
}

void ZIVACollectHandlerGPSGarmin::StartCollection()
{
    if (auto* source = dynamic_cast<GDUDGPSGarminSource*>(mSource))
        source->GPSCore()->ResetAttachTimer();
    ZIVACollectHandler::StartCollection();
}

void ZIVACollectHandlerGPSGarmin::StartLiveReadouts()
{
    ZIVACollectHandler::StartLiveReadouts();
    if (auto* source = dynamic_cast<GDUDGPSGarminSource*>(mSource))
        source->StartGPSLiveReadouts();
}

void ZIVACollectHandlerGPSGarmin::StopLiveReadouts()
{
    ZIVACollectHandler::StopLiveReadouts();
    if (auto* source = dynamic_cast<GDUDGPSGarminSource*>(mSource))
        source->StopGPSLiveReadouts();
}
