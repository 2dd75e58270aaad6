// The data of message 283: a sensor switched to another range, so the
// displays of its column rescale from the old display range to the new one.
#pragma once

struct SDisplayRangeChange
{
    double oldMinimum = 0.0;
    double oldMaximum = 0.0;
    double newMinimum = 0.0;
    double newMaximum = 0.0;
    int columnID = 0;
};
