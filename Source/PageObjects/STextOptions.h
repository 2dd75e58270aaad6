// The options of a text box that its options dialog and the page apply:
// the background colour and its transparency, set together under one mark.
// The font options come with the text box's own text layout.
#pragma once

#include "GXColor.h"

struct STextOptions
{
    // Whether applying the record sets the background.
    bool applyBackground = true;
    GXColor backgroundColor{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0};
    bool backgroundTransparent = false;
};
