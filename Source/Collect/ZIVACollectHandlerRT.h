// The Tarvik interface's real-time handler: the interface streams every point
// as it measures it. Its collection comes with the Tarvik handlers.
#pragma once

#include "ZIVACollectHandler.h"

class ZIVACollectHandlerRT : public ZIVACollectHandler
{
public:
    explicit ZIVACollectHandlerRT(ZIVASource* source);
};
