// Geographic display formats of latitude and longitude columns: decimal
// degrees, degrees and minutes, and UTM metres with zone and latitude band.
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
    // A latitude (role 1) or longitude (role 2) value in the display type.
    // UTM part: 0 metres only, 1 metres with zone and band, 2 metres with the
    // band (latitude) or the zone (longitude), 3 zone and band only. The
    // companion is the other coordinate of the position, or NaN.
    static std::wstring FormatGeoValue(double value, int geoRole, int geoDisplay, int style, int precision,
                                       int utmPart, double companion);
    // The distance between two latitude or longitude values: metres in UTM,
    // else the formatted absolute difference.
    static std::wstring FormatGeoDifference(double first, double second, int geoRole, int geoDisplay, int style,
                                            int precision);
    // The degrees a typed latitude or longitude stands for; the default when
    // the text cannot be read.
    static double ParseGeoText(const std::wstring& text, int geoRole, int geoDisplay, double defaultValue);

    // --- Axis ticks ---
    // Ticks of a latitude or longitude axis shown in UTM, placed at round
    // metres and labelled "nnnnnnn [zone]"; the companion is the other
    // coordinate of the graph. False, the outputs unchanged or cleared, for
    // an axis that must make its ordinary ticks.
    static bool ComputeUTMAxisTicks(int columnID, double minimum, double maximum, double companion,
                                    std::vector<double>* ticks, std::vector<std::wstring>* labels,
                                    int* minorCount);
    // The easting that longitude b would have in the zone of longitude a, at
    // the latitude: the zone is walked to its edge and the rest extrapolated.
    static double CalculateSynthesizedEastingMaxForLongitudeSpan(double a, double b, double latitude);

    // --- Document keywords ---
    // "lat", "lon", "alt", "spd", "dir" for the roles 1 to 5, "n-a" otherwise.
    static std::wstring GeoRoleToKeyword(int geoRole);
    // 1 to 5 for those five texts, 0 for any other.
    static int KeywordToGeoRole(const std::wstring& keyword);
    // "DM" for 1, "UTM" for 2, "DD" otherwise.
    static std::wstring GeoDisplayTypeToKeyword(int geoDisplay);
    // 1 for "DM", 2 for "UTM", 0 for any other text.
    static int KeywordToGeoDisplayType(const std::wstring& keyword);

    // The text with "0" put in front until it is width characters long.
    static std::wstring PadWithLeadingZeros(const std::wstring& text, int width);

    // --- UTM conversion (WGS 84) ---
    // True when the conversion failed; the band letter is set either way, the
    // other outputs only when the position lies in the UTM range.
    static bool ConvertLatLongToUTM(double latitude, double longitude, wchar_t* band, int* zone, double* northing,
                                    double* easting);
    // True when the conversion failed; the outputs are degrees and written
    // only on success.
    static bool ConvertUTMToLatLong(wchar_t band, int zone, double northing, double easting, double* latitude,
                                    double* longitude);
    static wchar_t GetUTMLatitudeBand(double latitude);
    // 'S' for the southern bands A, C to H and J to M; 'N' for any other.
    static wchar_t GetHemisphereOfBand(wchar_t band);

    // The error flags of the two conversions: 0 on success.
    enum
    {
        kUTMLatitudeError = 0x01,
        kUTMLongitudeError = 0x02,
        kUTMEastingError = 0x04,
        kUTMNorthingError = 0x08,
        kUTMZoneError = 0x10,
        kUTMHemisphereError = 0x20
    };
    // The forward conversion with its flags; zone, northing and easting are
    // written unless the latitude or longitude is out of range.
    static int ConvertLatLongToUTMFlags(double latitude, double longitude, int* zone, double* northing,
                                        double* easting);

private:
    static int sGlobalGeoDisplayType;
    static double sLastLatitude;
    static double sLastLongitude;
    static double sFirstLatitude;
    static double sSecondLatitude;
    static double sFirstLongitude;
    static double sSecondLongitude;

    friend class GGeoDataUtilsTestAccess;
};
