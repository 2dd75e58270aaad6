// The font settings a text-only box (the examine box, the legend) takes from
// its options dialog or from another box of its kind.
#pragma once

#include <string>

struct SHelperTextOptions
{
    bool applyFace = true;
    std::wstring face;
    bool applySize = true;
    // Points.
    int size = 12;
};
