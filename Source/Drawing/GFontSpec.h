// A font description independent of any device. Only the size exists so far;
// the rest of the description comes with the drawing toolkit.
#pragma once

class GFontSpec
{
public:
    // Points (1/72 inch).
    int size = 12;
};
