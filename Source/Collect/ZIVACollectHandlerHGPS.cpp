#include "ZIVACollectHandlerHGPS.h"

#include "GDUDHGPSSource.h"

ZIVACollectHandlerHGPS::ZIVACollectHandlerHGPS(ZIVASource* source) : ZIVACollectHandlerGPS(source) {}

ZIVACollectHandlerHGPS::~ZIVACollectHandlerHGPS()
{
    EndWorker();
}

int ZIVACollectHandlerHGPS::PrepareForStart()
{
    if (const int prepared = PrepareAndStartWorker("ZIVACollectHandlerHGPS::PrepareForStart"); prepared != 0)
        return prepared;
    if (auto* source = dynamic_cast<GDUDHGPSSource*>(mSource))
        source->ResetPosition();
    return 0;
}
