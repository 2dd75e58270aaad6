// A named, ordered list of points: a route, or a track.
#pragma once

#include "GPSRecord.h"

#include <cstdint>
#include <string>
#include <vector>

struct GPSRoute
{
    // The route's identifier or the track's name.
    std::wstring name;
    // Tracks: calendar time (seconds since 1970 UTC) of the first timed
    // point, used while decoding; 0 = not yet set.
    std::int64_t timeBase = 0;
    // In the order received (tracks: time order).
    std::vector<GPSRecord> points;
};
