// The bracket drawn at one end of an analysis box's range on a graph's plot
// (element-local rectangle).
#pragma once

#include "GRealRect.h"

#include <cstdint>

struct SHelperBracket
{
    bool isStart = false;
    GRealRect rect;
    std::int32_t helperID = 0;
};
