// What the parameter control options dialog edits of the selected parameter
// controls: the constant shown and the look. A set flag is cleared by the
// caller where the controls differ; the dialog sets it again when the user
// touches that choice, and the caller applies only values whose flag is set.
#pragma once

#include "GXColor.h"

#include <string>

struct SGUIConstantDlgOptions
{
    // A constant is shown; its name is the constant's.
    bool constantChosen = false;
    std::wstring constantName;
    bool fontSet = false;
    std::wstring fontName;
    bool boldSet = false;
    bool bold = false;
    bool italicSet = false;
    bool italic = false;
    bool textColorSet = false;
    GXColor textColor{0, 0, 0, 0xFFFF, 0};
    bool backgroundSet = false;
    GXColor backgroundColor{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0};
    bool transparentBackground = false;
};
