// The Tarvik interface's slow real-time handler: a timed run whose interval is
// long enough for the program to ask for each point. Its collection comes with
// the Tarvik handlers.
#pragma once

#include "ZIVACollectHandler.h"

class ZIVACollectHandlerSlowRT : public ZIVACollectHandler
{
public:
    explicit ZIVACollectHandlerSlowRT(ZIVASource* source);
};
