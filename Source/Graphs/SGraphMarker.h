// A point symbol another window pins on a graph's plot (element-local
// position).
#pragma once

#include "GXColor.h"

#include <cstdint>

struct SGraphMarker
{
    bool shown = false;
    double x = 0.0;
    double y = 0.0;
    std::int32_t symbol = 1;
    GXColor color{0, 0, 0, 0xFFFF, 46};
};
