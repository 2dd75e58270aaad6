// Geographic display formats of latitude and longitude columns.
#pragma once

#include <string>
#include <vector>

class GGeoDataUtils
{
public:
    // The program-wide display of latitudes and longitudes: 0 decimal degrees,
    // 1 degrees and minutes, 2 UTM.
    static int GetGlobalGeoDisplayType() { return sGlobalGeoDisplayType; }
    static void SetGlobalGeoDisplayType(int displayType, bool reformatColumns, bool notify);

    // --- Text forms ---
    // A latitude or longitude value in the display type; second is passed as
    // NaN by the data model.
    static std::wstring FormatGeoValue(double value, int geoRole, int geoDisplay, int style, int precision,
                                       int geoDecimals, double second);
    // The difference of two latitude or longitude values in the display type.
    static std::wstring FormatGeoDifference(double a, double b, int geoRole, int geoDisplay, int style,
                                            int precision);
    // The value a latitude or longitude text stands for; NaN when it cannot be read.
    static double ParseGeoValue(const std::wstring& text, int geoRole, int geoDisplay, double defaultValue,
                                std::wstring* message = nullptr);

    // --- Axis ticks ---
    // Ticks and labels of a latitude or longitude axis from low to high in
    // the program-wide display type; otherMinimum is the minimum of the
    // graph's other axis. False, with the outputs unchanged, for a column it
    // does not handle: the axis then makes ordinary ticks.
    static bool ComputeGeoTicks(int columnID, double low, double high, double otherMinimum,
                                std::vector<double>* ticks, std::vector<std::wstring>* labels,
                                std::wstring* caption, int* minorCount);

    // --- Document codes ---
    // "lat", "lon", "alt", "spd", "dir" for the roles 1 to 5, "n-a" otherwise.
    static std::wstring GetGeoRoleCode(int geoRole);
    // 1 to 5 for those five texts, 0 for any other.
    static int GetGeoRoleFromCode(const std::wstring& code);
    // "DM" for 1, "UTM" for 2, "DD" otherwise.
    static std::wstring GetGeoDisplayCode(int geoDisplay);
    // 1 for "DM", 2 for "UTM", 0 for any other text.
    static int GetGeoDisplayFromCode(const std::wstring& code);

private:
    static int sGlobalGeoDisplayType;
};
