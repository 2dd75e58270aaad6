// Broadcast 256: a graph axis took another scale mode.
#pragma once

struct SGraphAutoscaleChange
{
    // 0 X, 1 left Y, 2 right Y.
    int axis = 0;
    int scaleMode = 0;
    int graphID = 0;
};
