#include "ZIVACollectHandlerSlowRT.h"

ZIVACollectHandlerSlowRT::ZIVACollectHandlerSlowRT(ZIVASource* source) : ZIVACollectHandler(source) {}
