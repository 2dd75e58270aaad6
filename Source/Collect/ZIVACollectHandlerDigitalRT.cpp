#include "ZIVACollectHandlerDigitalRT.h"

ZIVACollectHandlerDigitalRT::ZIVACollectHandlerDigitalRT(ZIVASource* source) : ZIVACollectHandler(source) {}
