#include "ZIVACollectHandlerNRT.h"

#include "ZIVATarvikNRTMultiQuery.h"

ZIVACollectHandlerNRT::ZIVACollectHandlerNRT(ZIVASource* source) : ZIVACollectHandlerTarvik(source) {}

ZIVACollectHandlerNRT::~ZIVACollectHandlerNRT()
{
    EndWorker();
}

std::wstring ZIVACollectHandlerNRT::CheckConfigForCollect(const GCollectionRecord*, bool)
{
    return std::wstring();
}

int ZIVACollectHandlerNRT::PrepareForStart()
{
    return ZIVACollectHandler::PrepareForStart();
}

void ZIVACollectHandlerNRT::StopCollection()
{
    ZIVACollectHandler::StopCollection();
    mQuerySet.reset();
}

int ZIVACollectHandlerNRT::DoRetrieveData()
{
    return 0;
}

void ZIVACollectHandlerNRT::DoThreadRestart() {}

void ZIVACollectHandlerNRT::RepeatStop() {}

int ZIVACollectHandlerNRT::RepeatStart1()
{
    return 0;
}

int ZIVACollectHandlerNRT::DoProcessCollectBuffer()
{
    return 0;
}

int ZIVACollectHandlerNRT::FinishRetrieval()
{
    return 0;
}

void ZIVACollectHandlerNRT::MakeQuerySet(unsigned) {}
