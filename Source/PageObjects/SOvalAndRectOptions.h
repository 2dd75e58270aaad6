// The settings of an oval or rectangle that the shared options dialog edits
// and the shapes apply: each value is taken only when its apply flag is set,
// so that one dialog can change a mixed selection in what the user touched.
#pragma once

#include "GXColor.h"

#include <cstdint>

struct SOvalAndRectOptions
{
    // 0 oval, 1 rectangle.
    std::uint8_t shapeKind = 0;
    bool applyThickness = true;
    // Points.
    std::int32_t thickness = 3;
    bool applyEdgeColor = true;
    GXColor edgeColor;
    // Applies the content colour and its transparency together.
    bool applyContent = true;
    GXColor contentColor;
    bool contentTransparent = true;
};
