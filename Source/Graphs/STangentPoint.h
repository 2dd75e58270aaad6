// The tangent of one examined trace: the point of tangency and the slope
// there.
#pragma once

struct STangentPoint
{
    double x = 0.0;
    double y = 0.0;
    double slope = 0.0;
};
