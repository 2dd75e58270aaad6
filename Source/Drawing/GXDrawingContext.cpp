#include "GXDrawingContext.h"

GRealRect gWindowPageRect;
