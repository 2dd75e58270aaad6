// Latitudes and longitudes as text: degrees and minutes, UTM metres with
// zone and band, the tolerant reader of typed positions, the UTM conversion
// and its zone rules, and the metre ticks of geographic axes; in the
// classic locale and for a user with a decimal comma.
#include "BrainFixture.h"
#include "GAxis.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GGeoDataUtils.h"
#include "GTextUtils.h"
#include "ScopedCommaUser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

// Puts the program-wide memories back to their state at start.
class GGeoDataUtilsTestAccess
{
public:
    static void Reset()
    {
        GGeoDataUtils::sLastLatitude = 0.0;
        GGeoDataUtils::sLastLongitude = 0.0;
        GGeoDataUtils::sFirstLatitude = GGeoDataUtils::sSecondLatitude = -666.0;
        GGeoDataUtils::sFirstLongitude = GGeoDataUtils::sSecondLongitude = -666.0;
    }
};

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kLat = 1;
constexpr int kLon = 2;
constexpr int kDD = 0;
constexpr int kDM = 1;
constexpr int kUTM = 2;

std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The degrees-and-minutes text of the table with the two parts filled in.
std::wstring DM(const std::wstring& degrees, const std::wstring& minutes)
{
    return GTextUtils::ReplaceAll(GTextUtils::ReplaceAll(Key(L"ZUZI_GPS_UNIT_DM_FORMAT"),
                                                         Key(L"ZUZI_GPS_UNIT_FORMAT_SUB_DEGREES"), degrees),
                                  Key(L"ZUZI_GPS_UNIT_FORMAT_SUB_MINUTES"), minutes);
}

std::wstring UTM(const std::wstring& metres, const std::wstring& zone)
{
    return GTextUtils::ReplaceAll(GTextUtils::ReplaceAll(Key(L"ZUZI_GPS_UNIT_UTM_COORDINATE_FORMAT"),
                                                         Key(L"ZUZI_GPS_UNIT_UTM_FORMAT_SUB_METERS"), metres),
                                  Key(L"ZUZI_GPS_UNIT_UTM_FORMAT_SUB_ZONE"), zone);
}

std::wstring OutOfRange(const std::wstring& degrees)
{
    return GTextUtils::ReplaceAll(Key(L"ZUZI_GPS_UNIT_UTM_VALUE_OUT_OF_RANGE_FORMAT"),
                                  Key(L"ZUZI_GPS_UNIT_FORMAT_SUB_DEGREES"), degrees);
}

class GeoDataUtils : public BrainFixture
{
protected:
    GeoDataUtils() { GGeoDataUtilsTestAccess::Reset(); }
    ~GeoDataUtils() override { GGeoDataUtilsTestAccess::Reset(); }
};

// The worked positions in every display, under a point and a comma user.
TEST_F(GeoDataUtils, WorkedPositionsFormatInEveryDisplay)
{
    for (const bool comma : {false, true})
    {
        SCOPED_TRACE(comma ? "comma user" : "classic");
        std::unique_ptr<ScopedCommaUser> user;
        if (comma)
            user = std::make_unique<ScopedCommaUser>(*Brain().GetPreferences());
        const std::wstring point = comma ? L"," : L".";
        struct Case
        {
            double value;
            int role;
            int display;
            int part;
            double companion;
            std::wstring expected;
        };
        const Case cases[] = {
            {48.8584, kLat, kDM, 2, kNaN, DM(L"48", L"51" + point + L"504")},
            {2.2945, kLon, kDM, 2, kNaN, DM(L"2", L"17" + point + L"670")},
            {-33.8568, kLat, kDM, 2, kNaN, DM(L"-33", L"51" + point + L"408")},
            {-0.5, kLat, kDM, 2, kNaN, DM(L"-0", L"30" + point + L"000")},
            {48.8584, kLat, kDD, 2, kNaN, L"48" + point + L"858"},
            {48.8584, kLat, kUTM, 2, 2.2945, UTM(L"5411955", L"U")},
            {2.2945, kLon, kUTM, 2, 48.8584, UTM(L"0448252", L"31")},
            {2.2945, kLon, kUTM, 1, 48.8584, UTM(L"0448252", L"31U")},
            {2.2945, kLon, kUTM, 0, 48.8584, L"0448252"},
            {48.8584, kLat, kUTM, 3, 2.2945,
             GTextUtils::ReplaceAll(Key(L"ZUZI_GPS_UNIT_UTM_COORDINATE_FORMAT_ZONE_ONLY"),
                                    Key(L"ZUZI_GPS_UNIT_UTM_FORMAT_SUB_ZONE"), L"31U")},
            {-33.8568, kLat, kUTM, 2, 151.2153, UTM(L"6252289", L"H")},
            {151.2153, kLon, kUTM, 2, -33.8568, UTM(L"0334901", L"56")},
            {84.6, kLat, kUTM, 2, 10.0, OutOfRange(L"84" + point + L"6")},
            {-180.5, kLon, kUTM, 2, 10.0, OutOfRange(L"-180" + point + L"5")},
            // The range's southern end is in it (cs2cs: 1062447.131 m), a
            // tenth of a degree beyond is not.
            {-80.5, kLat, kUTM, 2, 10.0, UTM(L"1062447", L"C")},
            {-80.6, kLat, kUTM, 2, 10.0, OutOfRange(L"-80" + point + L"6")},
            // Altitudes and other roles are plain numbers in any display.
            {1234.5, 3, kUTM, 2, kNaN, L"1234" + point + L"500"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.value << " role " << c.role << " display " << c.display);
            EXPECT_EQ(c.expected, GGeoDataUtils::FormatGeoValue(c.value, c.role, c.display, 1, 3, c.part,
                                                                c.companion));
        }
        // The edges of the UTM range format in metres.
        for (const auto& [value, role] : {std::pair{84.5, kLat}, {-180.0, kLon}, {360.0, kLon}})
        {
            const std::wstring text = GGeoDataUtils::FormatGeoValue(value, role, kUTM, 1, 1, 2, 10.0);
            EXPECT_EQ(std::wstring::npos, text.find(OutOfRange(L"")))
                << value << " " << std::string(text.begin(), text.end());
            EXPECT_NE(std::wstring::npos, text.find(L"["));
        }
    }
}

TEST_F(GeoDataUtils, TheConversionMatchesTheWorkedPositionsAndRoundTrips)
{
    wchar_t band = 0;
    int zone = 0;
    double northing = 0, easting = 0;
    EXPECT_FALSE(GGeoDataUtils::ConvertLatLongToUTM(48.8584, 2.2945, &band, &zone, &northing, &easting));
    EXPECT_EQ(L'U', band);
    EXPECT_EQ(31, zone);
    EXPECT_NEAR(448252.0014, easting, 0.001);
    EXPECT_NEAR(5411954.9099, northing, 0.001);
    double latitude = 0, longitude = 0;
    EXPECT_FALSE(GGeoDataUtils::ConvertUTMToLatLong(band, zone, northing, easting, &latitude, &longitude));
    EXPECT_NEAR(48.8584, latitude, 1e-9);
    EXPECT_NEAR(2.2945, longitude, 1e-9);

    EXPECT_FALSE(GGeoDataUtils::ConvertLatLongToUTM(-33.8568, 151.2153, &band, &zone, &northing, &easting));
    EXPECT_EQ(L'H', band);
    EXPECT_EQ(56, zone);
    EXPECT_GT(northing, 6000000.0);
    EXPECT_FALSE(GGeoDataUtils::ConvertUTMToLatLong(band, zone, northing, easting, &latitude, &longitude));
    EXPECT_NEAR(-33.8568, latitude, 1e-9);
    EXPECT_NEAR(151.2153, longitude, 1e-9);

    // Norway and Svalbard take the zones of their exceptions.
    struct ZoneCase
    {
        double latitude, longitude;
        int zone;
    };
    for (const ZoneCase& c : {ZoneCase{60, 5, 32}, ZoneCase{60, 1, 31}, ZoneCase{78, 15, 33}, ZoneCase{78, 5, 31},
                              ZoneCase{78, 25, 35}, ZoneCase{78, 40, 37}, ZoneCase{50, 5, 31},
                              ZoneCase{10, -177, 1}, ZoneCase{10, 359, 30}, ZoneCase{10, 360, 31}})
    {
        EXPECT_FALSE(GGeoDataUtils::ConvertLatLongToUTM(c.latitude, c.longitude, &band, &zone, &northing, &easting))
            << c.latitude << ", " << c.longitude;
        EXPECT_EQ(c.zone, zone) << c.latitude << ", " << c.longitude;
    }

    // The range's ends, 80.5 S and 84.5 N, belong to it; beyond them the
    // latitude error, the band still set (a polar letter), the outputs
    // untouched.
    EXPECT_FALSE(GGeoDataUtils::ConvertLatLongToUTM(-80.5, 10.0, &band, &zone, &northing, &easting));
    EXPECT_EQ(L'C', band);
    EXPECT_FALSE(GGeoDataUtils::ConvertLatLongToUTM(84.5, 10.0, &band, &zone, &northing, &easting));
    EXPECT_EQ(L'X', band);
    zone = -1;
    EXPECT_TRUE(GGeoDataUtils::ConvertLatLongToUTM(-80.50001, 10.0, &band, &zone, &northing, &easting));
    EXPECT_EQ(L'A', band);
    EXPECT_EQ(-1, zone);
    EXPECT_EQ(GGeoDataUtils::kUTMLatitudeError, GGeoDataUtils::ConvertLatLongToUTMFlags(-80.50001, 10.0, &zone,
                                                                                       &northing, &easting));
    EXPECT_TRUE(GGeoDataUtils::ConvertLatLongToUTM(84.50001, 10.0, &band, &zone, &northing, &easting));
    EXPECT_EQ(L'Z', band);

    // The inverse checks its zone, its metres and the latitude it arrives at.
    latitude = longitude = 99;
    EXPECT_TRUE(GGeoDataUtils::ConvertUTMToLatLong(L'U', 0, 5000000, 500000, &latitude, &longitude));
    EXPECT_TRUE(GGeoDataUtils::ConvertUTMToLatLong(L'U', 61, 5000000, 500000, &latitude, &longitude));
    EXPECT_TRUE(GGeoDataUtils::ConvertUTMToLatLong(L'U', 31, 5000000, 99999, &latitude, &longitude));
    EXPECT_TRUE(GGeoDataUtils::ConvertUTMToLatLong(L'U', 31, 10000001, 500000, &latitude, &longitude));
    EXPECT_TRUE(GGeoDataUtils::ConvertUTMToLatLong(L'U', 31, 9800000, 500000, &latitude, &longitude));
    EXPECT_EQ(99, latitude);
    EXPECT_EQ(99, longitude);
}

// The latitude bands of UTM: 8 degrees each from 80 S, lettered C to X
// without I and O, each holding its southern edge, X reaching 84 N and the
// range's ends 80.5 S and 84.5 N; A and Z beyond. Every edge and the
// nearest latitude below it.
TEST_F(GeoDataUtils, BandsAndHemispheres)
{
    const std::wstring bands = L"CDEFGHJKLMNPQRSTUVWX";
    for (int b = 0; b < 20; ++b)
    {
        const double edge = -80.0 + 8.0 * b;
        EXPECT_EQ(bands[b], GGeoDataUtils::GetUTMLatitudeBand(edge)) << edge;
        const double below = std::nextafter(edge, -90.0);
        EXPECT_EQ(b == 0 ? L'C' : bands[b - 1], GGeoDataUtils::GetUTMLatitudeBand(below)) << below;
    }
    struct Case
    {
        double latitude;
        wchar_t band;
    };
    for (const Case& c : {Case{84.0, L'X'}, Case{84.5, L'X'}, Case{std::nextafter(84.5, 90.0), L'Z'},
                          Case{90.0, L'Z'}, Case{-80.5, L'C'}, Case{std::nextafter(-80.5, -90.0), L'A'},
                          Case{-90.0, L'A'}, Case{-7.9, L'M'}, Case{48.9, L'U'}, Case{-33.9, L'H'},
                          Case{-0.0, L'N'}})
        EXPECT_EQ(c.band, GGeoDataUtils::GetUTMLatitudeBand(c.latitude)) << c.latitude;
    for (wchar_t band : std::wstring(L"ACDEFGHJKLM"))
        EXPECT_EQ(L'S', GGeoDataUtils::GetHemisphereOfBand(band)) << static_cast<char>(band);
    for (wchar_t band : std::wstring(L"BINPQRSTUVWXZ1 "))
        EXPECT_EQ(L'N', GGeoDataUtils::GetHemisphereOfBand(band)) << static_cast<char>(band);
}

// Positions west of Greenwich, where the zone is chosen from the longitude
// plus a turn: their eastings and northings as PROJ 9.1.1's cs2cs gives them
// (+proj=utm +zone=Z [+south] +datum=WGS84 -f "%.6f"), computed once, to
// 10 micrometres; the zone's western edge (6 W) and 180 W among them.
TEST_F(GeoDataUtils, PositionsWestOfGreenwichConvertAsPROJConvertsThem)
{
    const struct
    {
        double latitude;
        double longitude;
        int zone;
        wchar_t band;
        double easting;
        double northing;
    } cases[] = {
        {51.5007, -0.1246, 30, L'U', 699567.539549, 5709427.562504},
        {40.7128, -74.0060, 18, L'T', 583959.372324, 4507350.998243},
        {-22.9068, -43.1729, 23, L'K', 687394.593291, 7465634.127714},
        {64.1466, -21.9426, 27, L'W', 454138.376516, 7113689.868974},
        {21.3069, -157.8583, 4, L'Q', 618417.090182, 2356542.457414},
        {-33.4489, -70.6693, 19, L'H', 344846.720310, 6297700.155610},
        {40, -6.0, 30, L'T', 243900.352030, 4432069.056899},
        {10, -180, 1, L'P', 171071.263941, 1106908.854243},
        {-0.5, -0.000001, 30, L'M', 833965.790309, 9944658.611835},
        {83.9, -30.5, 25, L'X', 529650.446857, 9317573.468215},
    };
    for (const auto& c : cases)
    {
        wchar_t band = 0;
        int zone = 0;
        double northing = 0, easting = 0;
        EXPECT_FALSE(GGeoDataUtils::ConvertLatLongToUTM(c.latitude, c.longitude, &band, &zone, &northing, &easting))
            << c.latitude << ", " << c.longitude;
        EXPECT_EQ(c.zone, zone) << c.latitude << ", " << c.longitude;
        EXPECT_EQ(c.band, band) << c.latitude << ", " << c.longitude;
        EXPECT_NEAR(c.easting, easting, 1e-5) << c.latitude << ", " << c.longitude;
        EXPECT_NEAR(c.northing, northing, 1e-5) << c.latitude << ", " << c.longitude;
    }
}

// A UTM text without its companion takes the last position formatted; the
// first after start lies on the equator.
TEST_F(GeoDataUtils, AMissingCompanionIsTheLastPositionFormatted)
{
    wchar_t band = 0;
    int zone = 0;
    double northing = 0, easting = 0;
    GGeoDataUtils::ConvertLatLongToUTM(0.0, 2.2945, &band, &zone, &northing, &easting);
    EXPECT_EQ(UTM(GGeoDataUtils::PadWithLeadingZeros(GTextUtils::ConvertNumberToString(easting, 0, 1, false), 7),
                  L"31"),
              GGeoDataUtils::FormatGeoValue(2.2945, kLon, kUTM, 1, 1, 2, kNaN));
    // Part 0 does not count as formatted.
    GGeoDataUtils::FormatGeoValue(48.8584, kLat, kUTM, 1, 1, 0, 2.2945);
    EXPECT_NE(UTM(L"0448252", L"31"), GGeoDataUtils::FormatGeoValue(2.2945, kLon, kUTM, 1, 1, 2, kNaN));
    GGeoDataUtils::FormatGeoValue(48.8584, kLat, kUTM, 1, 1, 2, 2.2945);
    EXPECT_EQ(UTM(L"0448252", L"31"), GGeoDataUtils::FormatGeoValue(2.2945, kLon, kUTM, 1, 1, 2, kNaN));
    EXPECT_EQ(UTM(L"5411955", L"U"), GGeoDataUtils::FormatGeoValue(48.8584, kLat, kUTM, 1, 1, 2, kNaN));
    // A companion beyond the projection leaves nothing to show in metres.
    EXPECT_EQ(OutOfRange(L"2.3"), GGeoDataUtils::FormatGeoValue(2.2945, kLon, kUTM, 1, 1, 2, 85.0));
}

TEST_F(GeoDataUtils, DifferencesAreMetresInUTMAndDegreesOtherwise)
{
    EXPECT_EQ(L"0.500", GGeoDataUtils::FormatGeoDifference(48.0, 48.5, kLat, kDD, 1, 3));
    EXPECT_EQ(DM(L"0", L"30.0"), GGeoDataUtils::FormatGeoDifference(48.5, 48.0, kLat, kDM, 1, 1));
    // One hundredth of a degree of latitude near Paris is about 1112 m.
    GGeoDataUtils::FormatGeoValue(2.2945, kLon, kUTM, 1, 1, 2, 48.8584);
    const std::wstring metres = GGeoDataUtils::FormatGeoDifference(48.85, 48.86, kLat, kUTM, 1, 1);
    double value = 0;
    ASSERT_TRUE(GTextUtils::TryConvertStringToNumber(metres, &value)) << std::string(metres.begin(), metres.end());
    EXPECT_NEAR(1111.9, value, 1.0);
    EXPECT_EQ(metres.size() - 2, metres.find(L'.'));
}

TEST_F(GeoDataUtils, TypedPositionsAreReadTolerantly)
{
    for (const bool comma : {false, true})
    {
        std::unique_ptr<ScopedCommaUser> user;
        if (comma)
            user = std::make_unique<ScopedCommaUser>(*Brain().GetPreferences());
        struct Case
        {
            std::wstring text;
            int role;
            int display;
            double expected;
        };
        const double kDefault = -999.0;
        const Case cases[] = {
            {L"44d30mS", kLat, kDD, -44.5},
            {L"44\u00B030'S", kLat, kDM, -44.5},
            {L"44 D 30 M s", kLat, kDM, -44.5},
            {L"-44d30m", kLat, kDM, -44.5},
            {L"44d30mN", kLat, kDM, 44.5},
            {L"-44d30mn", kLat, kDM, 44.5},
            {L"10d15mW", kLon, kDM, -10.25},
            {L"-10d15me", kLon, kDM, 10.25},
            {comma ? L"44,5" : L"44.5", kLat, kDD, 44.5},
            {L"44d", kLat, kDM, kDefault},
            {L"95", kLat, kDD, kDefault},
            {L"170", kLon, kDD, 170.0},
            {L"181", kLon, kDD, kDefault},
            {L"north", kLat, kDD, kDefault},
            {L"250", 3, kDD, 250.0},
            {L"44d30m", kLat, 3, kDefault},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.expected, GGeoDataUtils::ParseGeoText(c.text, c.role, c.display, kDefault))
                << std::string(c.text.begin(), c.text.end()) << (comma ? " comma" : "");
    }
}

// What the UTM formatter writes reads back: the metres stand outside the
// bracketed zone.
TEST_F(GeoDataUtils, UTMTextsReadBackWhatTheFormatterWrote)
{
    const std::wstring easting = GGeoDataUtils::FormatGeoValue(2.2945, kLon, kUTM, 1, 1, 1, 48.8584);
    const double longitude = GGeoDataUtils::ParseGeoText(easting, kLon, kUTM, kNaN);
    double expected = 0;
    GGeoDataUtils::ConvertUTMToLatLong(L'U', 31, 0.0, 448252.0, nullptr, &expected);
    EXPECT_NEAR(expected, longitude, 1e-9);
    // A latitude text is read at easting 100000 in its zone.
    const double latitude = GGeoDataUtils::ParseGeoText(L"5411955 [31u]", kLat, kUTM, kNaN);
    GGeoDataUtils::ConvertUTMToLatLong(L'U', 31, 5411955.0, 100000.0, &expected, nullptr);
    EXPECT_NEAR(expected, latitude, 1e-9);
    // Without brackets zone 10 and band I; a zone below 1 becomes 1.
    GGeoDataUtils::ConvertUTMToLatLong(L'I', 10, 5411955.0, 100000.0, &expected, nullptr);
    EXPECT_NEAR(expected, GGeoDataUtils::ParseGeoText(L"5411955", kLat, kUTM, kNaN), 1e-9);
    GGeoDataUtils::ConvertUTMToLatLong(L'U', 1, 5411955.0, 100000.0, &expected, nullptr);
    EXPECT_NEAR(expected, GGeoDataUtils::ParseGeoText(L"5411955 [U]", kLat, kUTM, kNaN), 1e-9);
    EXPECT_EQ(-1.0, GGeoDataUtils::ParseGeoText(L"[31U]", kLat, kUTM, -1.0));
    EXPECT_EQ(-1.0, GGeoDataUtils::ParseGeoText(L"99999999 [31U]", kLat, kUTM, -1.0));
}

TEST_F(GeoDataUtils, KeywordsAndPadding)
{
    for (int role = 0; role <= 6; ++role)
        EXPECT_EQ(role >= 1 && role <= 5 ? role : 0,
                  GGeoDataUtils::KeywordToGeoRole(GGeoDataUtils::GeoRoleToKeyword(role)));
    EXPECT_EQ(L"n-a", GGeoDataUtils::GeoRoleToKeyword(0));
    EXPECT_EQ(0, GGeoDataUtils::KeywordToGeoRole(L"LAT"));
    EXPECT_EQ(L"DD", GGeoDataUtils::GeoDisplayTypeToKeyword(3));
    EXPECT_EQ(2, GGeoDataUtils::KeywordToGeoDisplayType(L"UTM"));
    EXPECT_EQ(0, GGeoDataUtils::KeywordToGeoDisplayType(L"utm"));
    EXPECT_EQ(L"0448252", GGeoDataUtils::PadWithLeadingZeros(L"448252", 7));
    EXPECT_EQ(L"12345678", GGeoDataUtils::PadWithLeadingZeros(L"12345678", 7));
}

// --- Axis ticks in metres ---

class GeoAxis : public GeoDataUtils
{
protected:
    GColumn* GeoColumn(int role, int display)
    {
        GDataSet* run = Brain().GetDataWorld()->CreateDataSet(L"Run");
        GColumn* column = run->CreateColumn(role == kLat ? L"Latitude" : L"Longitude");
        column->SetGeoRole(role, display);
        return column;
    }
};

TEST_F(GeoAxis, ALatitudeAxisIsLabelledInNorthingWithItsBand)
{
    GColumn* latitude = GeoColumn(kLat, kUTM);
    std::vector<double> ticks;
    std::vector<std::wstring> labels;
    int minors = -1;
    ASSERT_TRUE(GGeoDataUtils::ComputeUTMAxisTicks(latitude->GetID(), 48.80, 48.90, 2.2945, &ticks, &labels,
                                                   &minors));
    ASSERT_GE(ticks.size(), 2u);
    ASSERT_EQ(ticks.size(), labels.size());
    for (size_t i = 0; i < ticks.size(); ++i)
    {
        ASSERT_EQ(11u, labels[i].size()) << i;
        EXPECT_EQ(L" [U]", labels[i].substr(7));
        // The tick lies at the northing its label gives.
        double northing = 0;
        int zone = 0;
        wchar_t band = 0;
        GGeoDataUtils::ConvertLatLongToUTM(ticks[i], 2.2945, &band, &zone, &northing, nullptr);
        EXPECT_NEAR(std::stod(std::string(labels[i].begin(), labels[i].begin() + 7)), northing, 1.0);
    }
    EXPECT_GE(minors, 0);

    // Degrees, or a companion beyond the projection: the ordinary ticks.
    GColumn* degrees = GeoColumn(kLat, kDD);
    EXPECT_FALSE(GGeoDataUtils::ComputeUTMAxisTicks(degrees->GetID(), 48.8, 48.9, 2.3, &ticks, &labels, &minors));
    EXPECT_FALSE(GGeoDataUtils::ComputeUTMAxisTicks(latitude->GetID(), 48.8, 48.9, kNaN, &ticks, &labels, &minors));
    EXPECT_FALSE(GGeoDataUtils::ComputeUTMAxisTicks(0, 48.8, 48.9, 2.3, &ticks, &labels, &minors));
}

TEST_F(GeoAxis, ALongitudeSpanAcrossTwoZonesUsesTheSynthesizedEasting)
{
    GColumn* longitude = GeoColumn(kLon, kUTM);
    std::vector<double> ticks;
    std::vector<std::wstring> labels;
    int minors = 0;
    // 5.5 to 6.5 degrees east crosses from zone 31 into zone 32.
    ASSERT_TRUE(GGeoDataUtils::ComputeUTMAxisTicks(longitude->GetID(), 5.5, 6.5, 45.0, &ticks, &labels, &minors));
    ASSERT_GE(ticks.size(), 2u);
    bool zone31 = false, zone32 = false;
    for (size_t i = 0; i < ticks.size(); ++i)
    {
        zone31 = zone31 || labels[i].find(L"[31]") != std::wstring::npos;
        zone32 = zone32 || labels[i].find(L"[32]") != std::wstring::npos;
        if (i > 0)
        {
            EXPECT_GT(ticks[i], ticks[i - 1]);
        }
    }
    EXPECT_TRUE(zone31);
    EXPECT_TRUE(zone32);
    // The synthesized easting carries on past the zone's edge.
    int zone = 0;
    double easting5 = 0;
    GGeoDataUtils::ConvertLatLongToUTMFlags(45.0, 5.5, &zone, nullptr, &easting5);
    const double synthesized = GGeoDataUtils::CalculateSynthesizedEastingMaxForLongitudeSpan(5.5, 6.5, 45.0);
    EXPECT_NEAR(easting5 + 78800.0, synthesized, 1500.0);
    EXPECT_EQ(-synthesized, GGeoDataUtils::CalculateSynthesizedEastingMaxForLongitudeSpan(6.5, 5.5, 45.0));
    // Three zones apart: ordinary ticks.
    EXPECT_FALSE(GGeoDataUtils::ComputeUTMAxisTicks(longitude->GetID(), 5.5, 20.5, 45.0, &ticks, &labels, &minors));
}

// A start closer to the zone's edge than the finest step gives the walked
// easting instead of a division by zero.
TEST_F(GeoAxis, AStartAtTheZoneEdgeGivesTheWalkedEasting)
{
    int zone = 0;
    double easting = 0;
    GGeoDataUtils::ConvertLatLongToUTMFlags(45.0, 5.995, &zone, nullptr, &easting);
    const double synthesized = GGeoDataUtils::CalculateSynthesizedEastingMaxForLongitudeSpan(5.995, 7.0, 45.0);
    EXPECT_TRUE(std::isfinite(synthesized));
    EXPECT_EQ(easting, synthesized);
}
} // namespace
