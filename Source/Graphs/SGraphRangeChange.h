// Broadcast 254: one end of a graph axis moved.
#pragma once

struct SGraphRangeChange
{
    // 0 X minimum, 1 X maximum, 2 left Y minimum, 3 left Y maximum, 4 right
    // Y minimum, 5 right Y maximum.
    int axis = 0;
    double value = 0.0;
    int graphID = 0;
};
