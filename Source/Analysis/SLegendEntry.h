// How one line of a graph's legend is drawn: its colour, and the sample line
// and point symbol before its text.
#pragma once

#include "GXColor.h"

struct SLegendEntry
{
    // Of the text, the sample line and the symbol.
    GXColor color;
    // The point-symbol type (0 for a function model: none).
    int symbol = 0;
    // Inches.
    double symbolSize = 0.1;
    // False for a line without sample and symbol (a peak frequency).
    bool drawSample = true;
};
