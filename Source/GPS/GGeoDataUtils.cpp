/*
 * Converts geographic coordinates between degrees and UTM metres for column text, typed input and
 * axis ticks, and maps roles and display types to document keywords. ConvertLatLongToUTMFlags does
 * the forward projection for the formatters and the axis code; ConvertUTMToLatLong does the
 * reverse for ParseGeoText. A column value is only half of a position, so FormatGeoValue takes the
 * other half from its companion argument or, failing that, from the last value formatted for the
 * other role. Differences keep a separate memory for each end, so their text can depend on the
 * calls made before.
 */
#include "GGeoDataUtils.h"

#include "GAxis.h"
#include "GColumn.h"
#include "GDataWorld.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GStdObject.h"
#include "GTextUtils.h"
#include "GUtils.h"

#include <GeographicLib/TransverseMercator.hpp>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <limits>

// 0 shows the plain number, 1 degrees and minutes, 2 UTM.
int GGeoDataUtils::sGlobalGeoDisplayType = 0;
// Set by FormatGeoValue when it writes a UTM text with a zone. Until then the missing half of a
// position counts as 0 degrees.
double GGeoDataUtils::sLastLatitude = 0.0;
double GGeoDataUtils::sLastLongitude = 0.0;
// -666.0 marks a difference memory not yet set.
double GGeoDataUtils::sFirstLatitude = -666.0;
double GGeoDataUtils::sSecondLatitude = -666.0;
double GGeoDataUtils::sFirstLongitude = -666.0;
double GGeoDataUtils::sSecondLongitude = -666.0;

namespace
{
constexpr int kLatitudeRole = 1;
constexpr int kLongitudeRole = 2;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kRadiansToDegrees = 57.29577951308232;
// The UTM range of latitudes, ends included.
constexpr double kMinLatitudeDegrees = -80.5;
constexpr double kMaxLatitudeDegrees = 84.5;
// With 500000 on the central meridian, these limits allow 400 km to either side of it.
constexpr double kMinEasting = 100000.0;
constexpr double kMaxEasting = 900000.0;
constexpr double kMinNorthing = 0.0;
constexpr double kMaxNorthing = 10000000.0;
constexpr double kFalseEasting = 500000.0;
// Keeps southern northings positive: a point 1000 m south of the equator gets 9999000.
constexpr double kSouthernFalseNorthing = 10000000.0;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

bool IsGeoRole(int role)
{
    return role == kLatitudeRole || role == kLongitudeRole;
}

// Central meridian of a zone in degrees.
double CentralMeridian(int zone)
{
    // The meridians run eastward from 0 to 360 without going negative: zone 31 gives 3, zone 60
    // gives 177, zone 1 gives 183 (that is, 177 W) and zone 30 gives 357.
    return zone >= 31 ? 6.0 * zone - 183.0 : 6.0 * zone + 177.0;
}

std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

std::wstring OutOfRangeText(double value)
{
    return GTextUtils::ReplaceAll(Key(L"ZUZI_GPS_UNIT_UTM_VALUE_OUT_OF_RANGE_FORMAT"),
                                  Key(L"ZUZI_GPS_UNIT_FORMAT_SUB_DEGREES"),
                                  GTextUtils::ConvertNumberToString(value, 1, 1, false));
}

// Metres as whole digits, at least seven of them.
std::wstring MetresText(double metres)
{
    return GGeoDataUtils::PadWithLeadingZeros(GTextUtils::ConvertNumberToString(metres, 0, 1, false), 7);
}

// The number the whole text is (blanks around it allowed), else NaN: "44d"
// is no number.
double WholeNumber(const std::wstring& text)
{
    double value = kNaN;
    return GTextUtils::TryConvertStringToNumber(text, &value) ? value : kNaN;
}

// What the walk of the synthesized easting steps by, finest last.
const std::vector<double>& LongitudeSteps()
{
    static const std::vector<double> steps{0.5, 0.1, 0.05, 0.01};
    return steps;
}
} // namespace

void GGeoDataUtils::SetGlobalGeoDisplayType(int displayType, bool reformatColumns, bool notify)
{
    // Setting the type already in force does nothing, even when reformatting or notifying is asked
    // for.
    if (displayType == sGlobalGeoDisplayType)
        return;
    sGlobalGeoDisplayType = displayType;
    if (reformatColumns)
        if (auto* world = dynamic_cast<GDataWorld*>(GStdObject::GetObjectPtrFromID(6)))
            for (int id : world->GetColumnIDs())
                if (auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(id));
                    column && column->GetGeoRole() != 0)
                    column->SetGeoDisplay(displayType);
    if (notify)
    {
        // Pages, live readouts and the data browser show the new form.
        GMessenger::PostMessageToObject(2, Msg::kRedraw, "GGeoDataUtils::SetGlobalGeoDisplayType", __FILE__,
                                        __LINE__);
        GMessenger::PostMessageToObject(2, Msg::kSensorsChanged, "GGeoDataUtils::SetGlobalGeoDisplayType",
                                        __FILE__, __LINE__);
        GMessenger::PostMessageToObject(8, Msg::kDataSetsChanged, "GGeoDataUtils::SetGlobalGeoDisplayType",
                                        __FILE__, __LINE__);
        GMessenger::PostMessageToObject(2, Msg::kUpdateMainWindow, "GGeoDataUtils::SetGlobalGeoDisplayType",
                                        __FILE__, __LINE__);
    }
}


// --- UTM conversion ---

wchar_t GGeoDataUtils::GetUTMLatitudeBand(double latitude)
{
    // Bands of 8 degrees from 80 S, each holding its southern edge (-8.0 is
    // in M, 0 in N); X, the last, reaches 84 N and the UTM range past its
    // ends (80.5 S, 84.5 N). Beyond them the polar letters A and Z. The
    // edges are whole numbers, compared exactly.
    static const wchar_t kBands[] = L"CDEFGHJKLMNPQRSTUVWX";
    // Tested first because NaN fails every comparison below and would come out as X.
    if (std::isnan(latitude))
        return L'N';
    if (latitude > kMaxLatitudeDegrees)
        return L'Z';
    if (latitude < kMinLatitudeDegrees)
        return L'A';
    // Walks down from X until the band's southern edge is not above the latitude: 47.6 passes 72,
    // 64, 56 and 48 and stops at 40, which is T. Stopping at 0 puts -80.5 to -80 into C.
    int band = 19;
    while (band > 0 && latitude < -80.0 + 8.0 * band)
        --band;
    return kBands[band];
}

wchar_t GGeoDataUtils::GetHemisphereOfBand(wchar_t band)
{
    // Every other character counts as north, including I, which ParseGeoText uses when the text
    // names no band.
    if (band == L'A' || (band >= L'C' && band <= L'H') || (band >= L'J' && band <= L'M'))
        return L'S';
    return L'N';
}

int GGeoDataUtils::ConvertLatLongToUTMFlags(double latitudeDegrees, double longitudeDegrees, int* zoneOut,
                                            double* northingOut, double* eastingOut)
{
    // The radians serve the longitude check, the choice of zone and the hemisphere test; the
    // projection itself gets the degrees as passed in.
    const double latitude = latitudeDegrees * kDegreesToRadians;
    double longitude = longitudeDegrees * kDegreesToRadians;
    int flags = 0;
    // Written so that NaN fails too.
    if (!(latitudeDegrees >= kMinLatitudeDegrees && latitudeDegrees <= kMaxLatitudeDegrees))
        flags |= kUTMLatitudeError;
    if (!(longitude >= -kPi && longitude <= 2 * kPi))
        flags |= kUTMLongitudeError;
    if (flags)
        return flags;
    // The nudge keeps a longitude on a zone's western edge in that zone; it
    // chooses the zone only, the projection takes the longitude as given.
    if (longitude < 0)
        longitude += (2 * kPi) + 1.0e-10;
    // Negative longitudes have been moved up by a full turn here, so 5 W counts as 355. Whole
    // degrees are cut, not rounded, so the test "over 55 and under 64" below covers 56 up to just
    // under 64.
    const long latitudeWhole = static_cast<long>(latitude * 180.0 / kPi);
    const long longitudeWhole = static_cast<long>(longitude * 180.0 / kPi);
    // 10 E gives 31 + 1.67, zone 32; 122 W has become 238 and gives 39.67 - 29, zone 10.
    long zone = longitude < kPi ? static_cast<long>(31 + ((longitude * 180.0 / kPi) / 6.0))
                                : static_cast<long>(((longitude * 180.0 / kPi) / 6.0) - 29);
    // Just below 180 degrees the quotient can round up to 30 and give 61, which wraps to zone 1.
    if (zone > 60)
        zone = 1;
    // Southern Norway and Svalbard.
    if (latitudeWhole > 55 && latitudeWhole < 64 && longitudeWhole > -1 && longitudeWhole < 3)
        zone = 31;
    // Widens zone 32 westward: 60 N 5 E would be in zone 31 by the plain rule and gets 32.
    if (latitudeWhole > 55 && latitudeWhole < 64 && longitudeWhole > 2 && longitudeWhole < 12)
        zone = 32;
    if (latitudeWhole > 71 && longitudeWhole > -1 && longitudeWhole < 9)
        zone = 31;
    // From 72 N, the odd zones 31, 33, 35 and 37 share the longitudes from 0 to 42 E, and 32, 34
    // and 36 do not occur. At 78 N 10 E the zone is 33 instead of 32.
    if (latitudeWhole > 71 && longitudeWhole > 8 && longitudeWhole < 21)
        zone = 33;
    if (latitudeWhole > 71 && longitudeWhole > 20 && longitudeWhole < 33)
        zone = 35;
    if (latitudeWhole > 71 && longitudeWhole > 32 && longitudeWhole < 42)
        zone = 37;

    double x = 0, y = 0;
    // Forward gives x from the central meridian and y from the equator, without the false offsets,
    // which are added below.
    GeographicLib::TransverseMercator::UTM().Forward(CentralMeridian(static_cast<int>(zone)), latitudeDegrees,
                                                     longitudeDegrees, x, y);
    const double easting = x + kFalseEasting;
    // The equator itself counts as north and gets northing 0, in step with GetUTMLatitudeBand,
    // which puts 0 in N.
    const double northing = y + (latitude < 0 ? kSouthernFalseNorthing : 0.0);
    if (easting < kMinEasting || easting > kMaxEasting)
        flags |= kUTMEastingError;
    if (northing < kMinNorthing || northing > kMaxNorthing)
        flags |= kUTMNorthingError;
    // The outputs are written even when the easting or northing is flagged, whereas a latitude or
    // longitude error has returned above with them untouched. FormatGeoValue and
    // FormatGeoDifference rely on both.
    if (zoneOut)
        *zoneOut = static_cast<int>(zone);
    if (northingOut)
        *northingOut = northing;
    if (eastingOut)
        *eastingOut = easting;
    return flags;
}

bool GGeoDataUtils::ConvertLatLongToUTM(double latitude, double longitude, wchar_t* band, int* zone,
                                        double* northing, double* easting)
{
    // The result is true on failure, any flag counting as one. The band is set regardless, so a
    // latitude past the range still yields A or Z.
    if (band)
        *band = GetUTMLatitudeBand(latitude);
    return ConvertLatLongToUTMFlags(latitude, longitude, zone, northing, easting) != 0;
}

bool GGeoDataUtils::ConvertUTMToLatLong(wchar_t band, int zone, double northing, double easting,
                                        double* latitudeOut, double* longitudeOut)
{
    // True means failure here too, and the outputs are written only after every check has passed.
    // The range tests are negated so that NaN metres fail them.
    const wchar_t hemisphere = GetHemisphereOfBand(band);
    int flags = 0;
    if (zone < 1 || zone > 60)
        flags |= kUTMZoneError;
    if (hemisphere != L'N' && hemisphere != L'S')
        flags |= kUTMHemisphereError;
    if (!(easting >= kMinEasting && easting <= kMaxEasting))
        flags |= kUTMEastingError;
    if (!(northing >= kMinNorthing && northing <= kMaxNorthing))
        flags |= kUTMNorthingError;
    if (flags)
        return true;
    double latitude = 0, longitude = 0;
    // The false offsets come off first: northing 9999000 in the south becomes -1000, which is 1000
    // m below the equator.
    GeographicLib::TransverseMercator::UTM().Reverse(
        CentralMeridian(zone), easting - kFalseEasting,
        northing - (hemisphere == L'S' ? kSouthernFalseNorthing : 0.0), latitude, longitude);
    // A northing within its limits can still lie beyond 84.5 degrees, so the latitude is checked
    // again after the projection.
    if (!(latitude >= kMinLatitudeDegrees && latitude <= kMaxLatitudeDegrees))
        return true;
    if (latitudeOut)
        *latitudeOut = latitude;
    if (longitudeOut)
        *longitudeOut = longitude;
    return false;
}

std::wstring GGeoDataUtils::PadWithLeadingZeros(const std::wstring& text, int width)
{
    // Text already wide enough comes back whole, never cut. The width is tested before the cast,
    // which would turn a negative one into a huge size.
    if (width <= 0 || text.size() >= static_cast<size_t>(width))
        return text;
    return std::wstring(static_cast<size_t>(width) - text.size(), L'0') + text;
}

// --- Text forms ---

std::wstring GGeoDataUtils::FormatGeoValue(double value, int geoRole, int geoDisplay, int style, int precision,
                                           int utmPart, double companion)
{
    if (!IsGeoRole(geoRole) || (geoDisplay != 1 && geoDisplay != 2))
        return GTextUtils::ConvertNumberToString(value, precision, style, false);
    if (geoDisplay == 1)
    {
        // Cut toward zero so that the minutes count away from it: -12.5 gives -12 and 30, where
        // floor alone would give -13.
        const double degrees = value >= 0 ? std::floor(value) : std::ceil(value);
        const double minutes = std::fabs(value - degrees) * 60.0;
        std::wstring text = Key(L"ZUZI_GPS_UNIT_DM_FORMAT");
        text = GTextUtils::ReplaceAll(text, Key(L"ZUZI_GPS_UNIT_FORMAT_SUB_DEGREES"),
                                      GTextUtils::ConvertNumberToString(degrees, 0, 0, false));
        return GTextUtils::ReplaceAll(text, Key(L"ZUZI_GPS_UNIT_FORMAT_SUB_MINUTES"),
                                      GTextUtils::ConvertNumberToString(minutes, precision, style, false));
    }
    const bool latitudeRole = geoRole == kLatitudeRole;
    // The tests are negated so that NaN also ends up as the out-of-range text.
    if (latitudeRole ? !(value >= -80.5 && value <= 84.5) : !(value >= -180.0 && value <= 360.0))
        return OutOfRangeText(value);
    // Easting depends on the latitude and the zone on the longitude, so both halves are needed
    // even though one is shown. A companion that is not finite gives way to the remembered value.
    const double latitude = latitudeRole ? value : (std::isfinite(companion) ? companion : sLastLatitude);
    const double longitude = latitudeRole ? (std::isfinite(companion) ? companion : sLastLongitude) : value;
    int zone = 0;
    double northing = 0, easting = 0;
    const wchar_t band = GetUTMLatitudeBand(latitude);
    // Only a position outside the projection delivers no metres; the
    // easting and northing range flags still leave usable values.
    if (ConvertLatLongToUTMFlags(latitude, longitude, &zone, &northing, &easting) &
        (kUTMLatitudeError | kUTMLongitudeError))
        return OutOfRangeText(value);
    const std::wstring metres = MetresText(latitudeRole ? northing : easting);
    // Metres alone return before the memory update at the end, so such calls do not change the
    // position used for later values.
    if (utmPart == 0)
        return metres;
    const std::wstring zoneNumber = GTextUtils::ConvertIntToString(zone);
    std::wstring zoneText;
    // At 52 N 5 E the zone text is 31U. Part 2 splits it between the columns, U for the latitude
    // and 31 for the longitude; part 3 shows 31U without metres; other nonzero parts show it with
    // them.
    if (utmPart == 2)
        zoneText = latitudeRole ? std::wstring(1, band) : zoneNumber;
    else
        zoneText = zoneNumber + band;
    std::wstring text;
    if (utmPart == 3)
        text = GTextUtils::ReplaceAll(Key(L"ZUZI_GPS_UNIT_UTM_COORDINATE_FORMAT_ZONE_ONLY"),
                                      Key(L"ZUZI_GPS_UNIT_UTM_FORMAT_SUB_ZONE"), zoneText);
    else
    {
        text = GTextUtils::ReplaceAll(Key(L"ZUZI_GPS_UNIT_UTM_COORDINATE_FORMAT"),
                                      Key(L"ZUZI_GPS_UNIT_UTM_FORMAT_SUB_METERS"), metres);
        text = GTextUtils::ReplaceAll(text, Key(L"ZUZI_GPS_UNIT_UTM_FORMAT_SUB_ZONE"), zoneText);
    }
    (latitudeRole ? sLastLatitude : sLastLongitude) = value;
    return text;
}

std::wstring GGeoDataUtils::FormatGeoDifference(double first, double second, int geoRole, int geoDisplay,
                                                int style, int precision)
{
    // Outside UTM the difference of the degrees is itself formatted as a value. UTM needs both
    // ends in metres first, hence the separate path below.
    if (!IsGeoRole(geoRole) || geoDisplay != 2)
        return FormatGeoValue(std::fabs(second - first), geoRole, geoDisplay, style, precision, 0, kNaN);
    // Each memory is filled from the last formatted position only while still unset; afterwards
    // metresOf alone changes it.
    for (double* memory : {&sFirstLatitude, &sSecondLatitude})
        if (*memory == -666.0)
            *memory = sLastLatitude;
    for (double* memory : {&sFirstLongitude, &sSecondLongitude})
        if (*memory == -666.0)
            *memory = sLastLongitude;
    const bool latitudeRole = geoRole == kLatitudeRole;
    // The metres of one end; that end's memory then takes the value.
    const auto metresOf = [latitudeRole](double value, double& latitudeMemory, double& longitudeMemory) {
        int zone = 0;
        // These stay NaN when the latitude or longitude is refused, because the conversion then
        // returns without writing them.
        double northing = kNaN, easting = kNaN;
        if (latitudeRole)
        {
            ConvertLatLongToUTMFlags(value, longitudeMemory, &zone, &northing, &easting);
            latitudeMemory = value;
            return northing;
        }
        ConvertLatLongToUTMFlags(latitudeMemory, value, &zone, &northing, &easting);
        longitudeMemory = value;
        return easting;
    };
    // Each end has its own memory of the other coordinate. After a latitude difference from 47 to
    // 48, the next longitude difference projects its first end at 47 and its second at 48.
    const double metres1 = metresOf(first, sFirstLatitude, sFirstLongitude);
    const double metres2 = metresOf(second, sSecondLatitude, sSecondLongitude);
    // An end outside the projection has no metres: the difference shows as
    // not a number.
    return GTextUtils::ConvertNumberToString(std::fabs(metres2 - metres1), precision, style, false);
}

double GGeoDataUtils::ParseGeoText(const std::wstring& text, int geoRole, int geoDisplay, double defaultValue)
{
    // For other roles the text is read as a plain number and defaultValue plays no part.
    if (!IsGeoRole(geoRole))
        return GTextUtils::ConvertStringToNumber(text);
    const bool latitudeRole = geoRole == kLatitudeRole;
    if (geoDisplay == 0 || geoDisplay == 1)
    {
        std::wstring work;
        for (wchar_t c : text)
            if (c != L' ')
                work += c;
        static const std::pair<const wchar_t*, const wchar_t*> kReplacements[] = {
            {L"D", L"d"}, {L"M", L"m"}, {L"\u00B0", L"d"}, {L"'", L"m"},
            {L"e", L"E"}, {L"n", L"N"}, {L"w", L"W"}, {L"s", L"S"}};
        for (const auto& [from, to] : kReplacements)
            work = GTextUtils::ReplaceAll(work, from, to);
        double value = kNaN;
        bool withMinutes = false;
        const size_t d = work.find(L'd');
        if (d != std::wstring::npos)
        {
            const int degrees = GTextUtils::ConvertStringToInteger(work.substr(0, d));
            work = work.substr(d + 1);
            const size_t m = work.find(L'm');
            if (m != std::wstring::npos)
            {
                withMinutes = true;
                const double minutes = WholeNumber(work.substr(0, m));
                // Minutes move the value away from zero: "-12d30m" gives -12 - 0.5 = -12.5.
                value = degrees < 0 ? degrees - minutes / 60.0 : degrees + minutes / 60.0;
            }
        }
        // Without both marks the original text must be a number by itself: "12.5" is read, "44d"
        // leaves NaN and so gives the default.
        if (!withMinutes)
            value = WholeNumber(text);
        const wchar_t negative = latitudeRole ? L'S' : L'W';
        const wchar_t positive = latitudeRole ? L'N' : L'E';
        // The letter fixes the sign rather than flipping it: "12d30mS" and "-12d30mS" both give
        // -12.5, while "-12d30mN" gives 12.5.
        if (work.find(negative) != std::wstring::npos)
        {
            if (value >= 0)
                value = -value;
        }
        else if (work.find(positive) != std::wstring::npos && value < 0)
            value = -value;
        // NaN needs its own test, since comparing it with the limit is false and would let it
        // through.
        if (!std::isfinite(value) || std::fabs(value) > (latitudeRole ? 90.0 : 180.0))
            return defaultValue;
        return value;
    }
    if (geoDisplay != 2)
        return defaultValue;
    std::wstring work;
    for (wchar_t c : text)
        if (c != L' ')
            work += static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    // Used when the text has no brackets: zone 10, and a band that counts as north.
    int zone = 10;
    wchar_t band = L'I';
    const size_t open = work.find(L'[');
    const size_t close = work.find(L']');
    if (open != std::wstring::npos && close != std::wstring::npos)
    {
        const std::wstring inside = close > open ? work.substr(open + 1, close - open - 1) : std::wstring();
        // "[31U]" gives zone 31 and band U. Numbers below 1 are raised to 1, while those above 60
        // are refused by ConvertUTMToLatLong. The zone shifts only the longitude, so a latitude
        // text can do with the band letter alone.
        zone = std::max(1, GTextUtils::ConvertStringToInteger(inside));
        if (!inside.empty())
            band = inside.back();
        // The metres are what stands outside the brackets, as the formatter
        // writes them.
        work.erase(std::min(open, close), std::max(open, close) - std::min(open, close) + 1);
    }
    const double metres = WholeNumber(work);
    if (!std::isfinite(metres))
        return defaultValue;
    double latitude = 0, longitude = 0;
    // The text holds one coordinate, so the other is fixed: easting 100000 for a latitude,
    // northing 0 for a longitude. The degrees returned are those of that position.
    const bool failed = latitudeRole ? ConvertUTMToLatLong(band, zone, metres, 100000.0, &latitude, &longitude)
                                     : ConvertUTMToLatLong(band, zone, 0.0, metres, &latitude, &longitude);
    if (failed)
        return defaultValue;
    return latitudeRole ? latitude : longitude;
}

// --- Document keywords ---

namespace
{
// The order is the role number minus one, so both lookups below depend on it.
const wchar_t* const kRoleKeywords[] = {L"lat", L"lon", L"alt", L"spd", L"dir"};
} // namespace

std::wstring GGeoDataUtils::GeoRoleToKeyword(int geoRole)
{
    if (geoRole >= 1 && geoRole <= 5)
        return kRoleKeywords[geoRole - 1];
    return L"n-a";
}

int GGeoDataUtils::KeywordToGeoRole(const std::wstring& keyword)
{
    for (int role = 1; role <= 5; ++role)
        if (keyword == kRoleKeywords[role - 1])
            return role;
    // Unknown words give 0, and so does "n-a", which makes the two functions inverse for roles 0
    // to 5. The match is case-sensitive.
    return 0;
}

std::wstring GGeoDataUtils::GeoDisplayTypeToKeyword(int geoDisplay)
{
    if (geoDisplay == 1)
        return L"DM";
    if (geoDisplay == 2)
        return L"UTM";
    return L"DD";
}

int GGeoDataUtils::KeywordToGeoDisplayType(const std::wstring& keyword)
{
    if (keyword == L"DM")
        return 1;
    if (keyword == L"UTM")
        return 2;
    return 0;
}

// --- Axis ticks ---

double GGeoDataUtils::CalculateSynthesizedEastingMaxForLongitudeSpan(double a, double b, double latitude)
{
    // Eastings start over in each zone, so a span across zones has no common scale. This walks
    // from a to near the edge of its zone and extends the metres per degree found there to b. For
    // 5 to 8 E it walks to just short of 6 and scales those metres by 3 / (last - a).
    const bool swapped = b < a;
    if (swapped)
        std::swap(a, b);
    const auto traceFailure = [] {
        GUtils::Trace(L"***UTM conversion error.", __FILE__, "GGeoDataUtils::CalculateSynthesizedEastingMax", __LINE__);
    };
    int zone0 = 0;
    double northing = 0, easting0 = 0;
    if (ConvertLatLongToUTMFlags(latitude, a, &zone0, &northing, &easting0))
        traceFailure();
    double last = a;
    // Each finer step goes on from where the coarser one stopped, so the walk ends about 0.01
    // degrees or less from the edge.
    for (double step : LongitudeSteps())
    {
        // Each step size walks at most across one zone (6 degrees).
        for (int count = 0; count < 1000; ++count)
        {
            // Preset because a refused position leaves zone unwritten; it then equals zone0, and
            // only the flags test below ends the walk.
            int zone = zone0;
            const double next = last + step;
            const int flags = ConvertLatLongToUTMFlags(latitude, next, &zone, &northing, nullptr);
            if (flags)
                traceFailure();
            // A position outside the projection ends the walk as the zone's
            // edge would.
            if ((flags & (kUTMLatitudeError | kUTMLongitudeError)) || zone != zone0)
                break;
            // Holds when b lies beyond the zone of a, which is why ComputeUTMAxisTicks calls this
            // only for ends in different zones.
            GUtils::Assert(next < b, __FILE__, "GGeoDataUtils::CalculateSynthesizedEastingMax", __LINE__);
            last = next;
        }
    }
    double easting1 = easting0;
    int zone = 0;
    if (ConvertLatLongToUTMFlags(latitude, last, &zone, &northing, &easting1))
        traceFailure();
    // Without a walk this equals the easting at a. For an ascending span ComputeUTMAxisTicks then
    // finds no range and returns false.
    double result = easting1;
    // An edge closer to a than the finest step leaves nothing to scale by.
    if (last - a > 0.0)
        result = easting0 + (easting1 - easting0) * (b - a) / (last - a);
    return swapped ? -result : result;
}

bool GGeoDataUtils::ComputeUTMAxisTicks(int columnID, double minimum, double maximum, double companion,
                                        std::vector<double>* ticks, std::vector<std::wstring>* labels,
                                        int* minorCount)
{
    // Each return of false comes before the outputs are cleared, so the caller's lists stay as
    // they were.
    if (!ticks || !labels || !minorCount)
        return false;
    auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(columnID));
    if (!column || !IsGeoRole(column->GetGeoRole()) || column->GetGeoDisplay() != 2)
        return false;
    const bool latitudeRole = column->GetGeoRole() == kLatitudeRole;
    // The metres of a position given by the axis value and the companion.
    struct Point
    {
        bool failed = true;
        wchar_t band = L' ';
        int zone = 0;
        double northing = 0, easting = 0;
    };
    const auto convert = [&](double value) {
        Point p;
        // A NaN companion makes the conversion fail, and the axis then gets no UTM ticks.
        p.failed = latitudeRole ? ConvertLatLongToUTM(value, companion, &p.band, &p.zone, &p.northing, &p.easting)
                                : ConvertLatLongToUTM(companion, value, &p.band, &p.zone, &p.northing, &p.easting);
        return p;
    };
    const Point low = convert(minimum);
    const Point high = convert(maximum);
    if (low.failed || high.failed)
        return false;
    double metresMin = latitudeRole ? low.northing : low.easting;
    double metresMax = latitudeRole ? high.northing : high.easting;
    bool synthesized = false;
    // Only eastings start over from zone to zone, so a latitude axis never needs the synthesized
    // scale.
    if (!latitudeRole && low.zone != high.zone)
    {
        // Zone numbers are compared as they stand, so an axis running from zone 60 into zone 1 is
        // 59 apart and is refused.
        if (std::abs(high.zone - low.zone) > 2)
            return false;
        metresMax = CalculateSynthesizedEastingMaxForLongitudeSpan(minimum, maximum, companion);
        synthesized = true;
    }
    // Equal ends must stop here, because the range is divided by below.
    if (!(metresMax != metresMin) || !std::isfinite(metresMax - metresMin))
        return false;
    std::vector<double> metreTicks;
    int minors = 0;
    GAxis::ComputeAxisTicks(metresMin, metresMax, &metreTicks, &minors, false, 0);
    if (metreTicks.size() < 2)
        return false;
    const double range = metresMax - metresMin;
    // Ticks are chosen at round metres and placed in degrees by proportion. If 10 to 11 degrees
    // spans 500000 to 600000 m, a first tick at 520000 lies at 10.2, and a spacing of 20000 m
    // makes the step 0.2.
    double degrees = minimum + (maximum - minimum) * (metreTicks[0] - metresMin) / range;
    const double step = (maximum - minimum) * (metreTicks[1] - metreTicks[0]) / range;
    ticks->clear();
    labels->clear();
    for (double metres : metreTicks)
    {
        const Point p = convert(degrees);
        std::wstring label;
        if (!p.failed)
        {
            // On a synthesized scale the tick metres run on past the zone's edge and are no real
            // eastings, so the label shows the easting of the tick's position in its own zone.
            const double shown = synthesized ? p.easting : metres;
            label = PadWithLeadingZeros(GTextUtils::ConvertNumberToString(std::trunc(shown), 0, 1, false), 7) +
                    L" [" + (latitudeRole ? std::wstring(1, p.band) : GTextUtils::ConvertIntToString(p.zone)) +
                    L"]";
        }
        // A tick whose conversion failed is kept with an empty label, so that both lists stay the
        // same length.
        ticks->push_back(degrees);
        labels->push_back(label);
        degrees += step;
    }
    *minorCount = minors;
    return true;
}
