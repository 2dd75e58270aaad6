#include "ZIVACollectHandlerSlowRT.h"

ZIVACollectHandlerSlowRT::ZIVACollectHandlerSlowRT(ZIVASource* source) : ZIVACollectHandlerTarvik(source) {}

ZIVACollectHandlerSlowRT::~ZIVACollectHandlerSlowRT()
{
    EndWorker();
}

int ZIVACollectHandlerSlowRT::PrepareForStart()
{
    ZIVACollectHandler::PrepareForStart();
    return 0;
}

int ZIVACollectHandlerSlowRT::DoRetrieveData()
{
    return 0;
}

bool ZIVACollectHandlerSlowRT::UsesBurst() const
{
    return false;
}

bool ZIVACollectHandlerSlowRT::TakeBurst(std::vector<double>&)
{
    return false;
}

bool ZIVACollectHandlerSlowRT::TakeDirectReadings(std::vector<double>&)
{
    return false;
}
