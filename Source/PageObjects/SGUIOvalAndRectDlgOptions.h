// The settings of the ovals or rectangles that the shape options dialog
// edits. Each value comes with an apply flag: the page fills the record from
// the first shape and clears the flag of a setting another selected shape
// differs in, and applies only flagged values.
#pragma once

#include "GXColor.h"

#include <cstdint>

struct SGUIOvalAndRectDlgOptions
{
    // Rectangles (true) or ovals (false): titles the dialog and chooses its help.
    bool isRectangle = false;
    bool applyThickness = true;
    // The edge thickness's position in the thickness list: 0 the hairline,
    // 1 to 6 pixels; -1 after OK without a choice.
    std::int32_t thickness = 0;
    bool applyEdgeColor = true;
    GXColor edgeColor{0, 0, 0, 0xFFFF, 46};
    // The interior colour and its transparency go together.
    bool applyInterior = true;
    GXColor interiorColor{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 41};
    bool interiorTransparent = true;
};
