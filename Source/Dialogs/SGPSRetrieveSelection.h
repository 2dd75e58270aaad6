// What the Garmin source hands to the GPS retrieve dialog and gets back: the
// kind of data chosen, the receiver's names of each kind in its order, and
// the chosen indexes into the list of that kind.
#pragma once

#include <string>
#include <vector>

struct SGPSRetrieveSelection
{
    enum
    {
        kWaypoints = 0,
        kRoutes = 1,
        kTracks = 2
    };
    int kind = kWaypoints;
    std::vector<std::wstring> waypointNames;
    std::vector<std::wstring> routeNames;
    std::vector<std::wstring> trackNames;
    // Ascending.
    std::vector<int> selected;
};
