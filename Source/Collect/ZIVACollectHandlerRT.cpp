#include "ZIVACollectHandlerRT.h"

ZIVACollectHandlerRT::ZIVACollectHandlerRT(ZIVASource* source) : ZIVACollectHandler(source) {}
