// One entry of a label made of several data objects' names: its text, the
// colour it is drawn in, and its size as the text pen that chose it measured.
#pragma once

#include "GXColor.h"

#include <string>

struct SDisplayString
{
    std::wstring text;
    GXColor color;
    // Logical units.
    double width = 0.0;
    double height = 0.0;
};
