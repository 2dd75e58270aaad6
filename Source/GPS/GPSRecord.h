// One waypoint, route point or track point of a receiver.
#pragma once

#include "GPSPosition.h"

#include <cstdint>
#include <string>

struct GPSRecord
{
    // The waypoint's identifier; empty for track points.
    std::wstring name;
    // Track points: seconds since the track's first timed point (0 when the
    // receiver gave no time); waypoints and route points: 0.
    std::int64_t time = 0;
    // Latitude, longitude and altitude are filled; speed and heading stay
    // NaN and the error stays at "no estimate".
    GPSPosition position;
};
