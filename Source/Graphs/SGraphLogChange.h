// Broadcast 255: a graph axis became logarithmic or linear.
#pragma once

struct SGraphLogChange
{
    // 0 X, 1 left Y, 2 right Y.
    int axis = 0;
    bool logarithmic = false;
    int graphID = 0;
};
