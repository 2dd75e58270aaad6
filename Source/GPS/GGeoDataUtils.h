// Geographic display formats of latitude and longitude columns.
#pragma once

class GGeoDataUtils
{
public:
    // The program-wide display of latitudes and longitudes: 0 decimal degrees,
    // 1 degrees and minutes, 2 UTM.
    static int GetGlobalGeoDisplayType() { return sGlobalGeoDisplayType; }
    static void SetGlobalGeoDisplayType(int displayType, bool reformatColumns, bool notify);

private:
    static int sGlobalGeoDisplayType;
};
