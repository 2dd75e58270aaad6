// The options of a text annotation that its options dialog and the page
// apply: the text box's, the edge, how many arrowheads it has and theirs.
// Each value is taken only when its apply flag is set.
#pragma once

#include "GXColor.h"
#include "SGUIArrowheadOptions.h"
#include "SGUITextDlgOptions.h"

#include <cstdint>

struct SGUITextAnnotationDlgOptions
{
    SGUITextDlgOptions textOptions;
    bool applyEdgeThickness = true;
    // Points.
    std::int32_t edgeThickness = 0;
    bool applyEdgeColor = true;
    GXColor edgeColor{0, 0, 0, 0xFFFF, 0};
    bool applyShowEdge = true;
    bool showEdge = true;
    bool applyArrowheadCount = true;
    // The dialog offers 0 to 9.
    std::int32_t arrowheadCount = 1;
    SGUIArrowheadOptions arrowheadOptions;
};
