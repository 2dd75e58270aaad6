// A receiver's position: six doubles in a fixed order, copied as one block.
// NaN is "not known"; a position error of 99999.0 means the receiver gave no
// estimate.
#pragma once

#include <cmath>

struct GPSPosition
{
    static constexpr double kNoErrorEstimate = 99999.0;

    // Degrees, north positive.
    double latitude = NAN;
    // Degrees, east positive.
    double longitude = NAN;
    // Metres.
    double altitude = NAN;
    // Metres per second over ground.
    double speed = NAN;
    // Degrees clockwise from north, 0 to less than 360.
    double heading = NAN;
    // Metres, the receiver's horizontal position error.
    double error = kNoErrorEstimate;
};

static_assert(sizeof(GPSPosition) == 6 * sizeof(double), "positions are copied as six doubles");
