// The Tarvik interface's non-real-time handler: the interface stores a fast
// run's points and the program fetches them. Its collection comes with the
// Tarvik handlers.
#pragma once

#include "ZIVACollectHandler.h"

class ZIVACollectHandlerNRT : public ZIVACollectHandler
{
public:
    explicit ZIVACollectHandlerNRT(ZIVASource* source);
};
