// The settings of an arrowhead that the annotation options dialog edits
// with the annotation's own: each value is taken only when its apply flag is
// set. The two flags about the graph tell the dialog whether to show and
// enable the right-axis choice; an arrowhead never takes them.
#pragma once

#include <cstdint>

struct SGUIArrowheadOptions
{
    bool applyRightAxis = true;
    bool rightAxis = false;
    // The object marked is a two-dimensional graph that shows its right Y axis.
    bool graphHasRightAxis = true;
    // The object marked is a two-dimensional graph.
    bool isOnGraph = true;
    bool applyPointerType = true;
    // 0 draws nothing, 1 a filled triangle; the further types the dialog
    // lists draw nothing either.
    std::int32_t pointerType = 0;
};
