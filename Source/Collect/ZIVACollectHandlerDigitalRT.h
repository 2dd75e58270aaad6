// The Tarvik interface's digital real-time handler. Only one interface may
// collect this way at a time; its running time and multichannel query come
// with the Tarvik digital family.
#pragma once

#include "ZIVACollectHandler.h"

class ZIVACollectHandlerDigitalRT : public ZIVACollectHandler
{
public:
    explicit ZIVACollectHandlerDigitalRT(ZIVASource* source);
};
