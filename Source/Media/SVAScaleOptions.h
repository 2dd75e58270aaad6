// What the scale dialog of a video analysis shows and edits: the real length
// of the scale line drawn on a movie or picture, and its units.
#pragma once

#include <string>

struct SVAScaleOptions
{
    double value = 1.0;
    std::wstring units;
};
