#include "ZIVACollectHandlerNRT.h"

ZIVACollectHandlerNRT::ZIVACollectHandlerNRT(ZIVASource* source) : ZIVACollectHandler(source) {}
