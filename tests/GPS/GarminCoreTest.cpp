// The Garmin protocol core over a serial line against the simulated receiver
// (peer_gps): frames both ways, the connection test with its product data,
// protocol array and position probe, the position reports, the downloads of
// waypoints, routes and tracks, and a receiver that falls silent.
#include "GPSFixture.h"

#include "../peers/GarminModel.h"
#include "GDUDGPSCoreGarmin.h"
#include "GTimeUtils.h"
#include "ScopedFastClock.h"
#include "ScopedTimeZone.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Packet = GDUDGPSCoreGarmin::SPacket;

// The core with its decoders in reach.
class OpenGarminCore : public GDUDGPSCoreGarmin
{
public:
    using GDUDGPSCoreGarmin::DecodePVT;
    using GDUDGPSCoreGarmin::GDUDGPSCoreGarmin;
};

Packet ToPacket(const GarminPacket& model)
{
    Packet packet;
    packet.id = model.id;
    packet.size = static_cast<int>(model.data.size());
    std::memcpy(packet.data, model.data.data(), model.data.size());
    return packet;
}

class GarminSerial : public ::testing::Test
{
protected:
    ~GarminSerial() override { GMessenger::ClearPendingMessages(); }

    // A receiver of the scenario, connected through a core.
    GDUDGPSCoreGarmin& Connect(const std::vector<std::string>& scenario)
    {
        mPeer = std::make_unique<GPSPeer>(scenario);
        mSource = std::make_unique<TestGPSSource>();
        GDUDGPSCoreGarmin& core = mSource->Connect<GDUDGPSCoreGarmin>(mPeer->Port());
        EXPECT_TRUE(mSource->GetDeviceIO() && mSource->GetDeviceIO()->IsOpen());
        mSource->ConfigureSerialDevice();
        return core;
    }
    GDUDGPSCoreGarmin& ConnectAndTest(std::vector<std::string> options)
    {
        options.insert(options.begin(), "garmin");
        GDUDGPSCoreGarmin& core = Connect(options);
        std::wstring description;
        double version = 0;
        EXPECT_EQ(0, core.TestConnection(description, version));
        return core;
    }

    std::unique_ptr<GPSPeer> mPeer;
    std::unique_ptr<TestGPSSource> mSource;
};

// Runs a whole download of one kind; the last result.
int Download(GDUDGPSCoreGarmin& core, int (GDUDGPSCoreGarmin::*operation)(std::wstring&, int&, int&),
             int* received = nullptr, int* total = nullptr, std::wstring* status = nullptr)
{
    std::wstring text;
    int got = -5, of = -5;
    int result = 1;
    for (int calls = 0; result == 1 && calls < 20; ++calls)
        result = (core.*operation)(text, got, of);
    if (received)
        *received = got;
    if (total)
        *total = of;
    if (status)
        *status = text;
    return result;
}
} // namespace

TEST_F(GarminSerial, ADLEInTheDataAndInTheChecksumGoesOutTwice)
{
    GDUDGPSCoreGarmin& core = Connect({"raw"});
    // Id 10, size 2, data 0x10 0xd4: the checksum is 0x10 too.
    const unsigned char data[2] = {0x10, 0xd4};
    EXPECT_EQ(0, core.SendGarminPacket(10, 2, data));
    ASSERT_TRUE(mPeer->WaitForLog("rx 10 10 d4"));
    EXPECT_NE(std::string::npos, mPeer->Log().find("frame 10 0a 02 10 10 d4 10 10 10 03")) << mPeer->Log();
}

TEST_F(GarminSerial, FramesAreReadWithTheirStuffingUndone)
{
    struct Case
    {
        const char* wire;
        int id;
        std::vector<unsigned char> data;
    };
    const Case cases[] = {
        // The count packet of the edge case: 27 with count 5.
        {"10.1b.02.05.00.de.10.03", 27, {5, 0}},
        // A DLE in the data and in the checksum, each sent twice.
        {"10.1b.02.10.10.c3.10.10.10.03", 27, {0x10, 0xc3}},
        // Bytes before the frame are passed over.
        {"41.42.10.0c.02.07.00.eb.10.03", 12, {7, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wire);
        GDUDGPSCoreGarmin& core = Connect({"raw", c.wire});
        const unsigned char poke[2] = {0, 0};
        ASSERT_EQ(0, core.SendGarminPacket(10, 2, poke));
        Packet packet;
        ASSERT_TRUE(core.ReadOneGarminPacket(2000, packet));
        EXPECT_EQ(c.id, packet.id);
        ASSERT_EQ(static_cast<int>(c.data.size()), packet.size);
        EXPECT_EQ(c.data, std::vector<unsigned char>(packet.data, packet.data + packet.size));
    }
}

// A corrupt stream must not silence the receiver: the broken frame is
// dropped and the next one read.
TEST_F(GarminSerial, ABrokenFrameIsDroppedAndTheNextOneRead)
{
    const char* bursts[] = {
        // 1,100 bytes without an end.
        "10.41*1100.10.1b.02.05.00.de.10.03",
        // More than 255 data bytes.
        "10.1b.41*300.00.10.03.10.1b.02.05.00.de.10.03",
        // Fewer than none: DLE, id, DLE ETX.
        "10.1b.10.03.10.1b.02.05.00.de.10.03",
    };
    for (const char* burst : bursts)
    {
        SCOPED_TRACE(burst);
        GDUDGPSCoreGarmin& core = Connect({"raw", burst});
        const unsigned char poke[2] = {0, 0};
        ASSERT_EQ(0, core.SendGarminPacket(10, 2, poke));
        Packet packet;
        bool read = false;
        for (int i = 0; i < 3 && !read; ++i)
            read = core.ReadOneGarminPacket(1000, packet);
        ASSERT_TRUE(read);
        EXPECT_EQ(27, packet.id);
        EXPECT_EQ(2, packet.size);
        EXPECT_EQ(5, packet.data[0]);
    }
}

TEST_F(GarminSerial, TheConnectionTestIdentifiesTheReceiverAndAcknowledgesItsPackets)
{
    TraceCapture traces;
    GDUDGPSCoreGarmin& core = Connect({"garmin"});
    std::wstring description;
    double version = 0;
    ASSERT_EQ(0, core.TestConnection(description, version));
    EXPECT_EQ(L"Simulated eTrex", description);
    EXPECT_DOUBLE_EQ(3.5, version);
    EXPECT_EQ(L"3412345678", core.GetUnitIDText()) << "the unit id, the receiver's serial number";
    EXPECT_EQ(108, core.GetWaypointFormat());
    EXPECT_EQ(108, core.GetRouteWaypointFormat());
    const std::wstring& text = core.GetProtocolText();
    EXPECT_NE(std::wstring::npos, text.find(L"\nWaypoints:A100,D108\n")) << text;
    EXPECT_NE(std::wstring::npos, text.find(L"\nRoutes:A201,D202,D108,D210\n")) << text;
    EXPECT_EQ(std::wstring::npos, text.find(L"P000")) << "physical and link entries are not shown";
    EXPECT_TRUE(core.HasDetails());
    // The probe took a position and stopped the reports again.
    EXPECT_NEAR(45.5, core.GetPosition().latitude, 1e-9);
    EXPECT_NEAR(-122.25, core.GetPosition().longitude, 1e-9);
    EXPECT_FALSE(core.AreReportsOn());
    const std::string log = mPeer->Log();
    for (const char* line : {"rx 254 \n", "ack 255", "ack 253", "rx 10 0e 00", "ack 38", "rx 10 31 00", "rx 10 32 00"})
        EXPECT_NE(std::string::npos, log.find(line)) << line << "\n" << log;
    EXPECT_EQ(std::string::npos, log.find("ack 51")) << "position reports are never acknowledged";
    EXPECT_EQ(1, mSource->mConfigurations - 1);
}

// A receiver that does not know the unit-id command says nothing to it: it
// is connected all the same, its serial number unknown.
TEST_F(GarminSerial, AReceiverThatGivesNoUnitIDIsConnectedWithoutASerialNumber)
{
    // The second the unit id is waited for passes ten times sooner.
    const ScopedFastClock clock(10);
    GDUDGPSCoreGarmin& core = Connect({"garmin", "unitid=none"});
    std::wstring description;
    double version = 0;
    ASSERT_EQ(0, core.TestConnection(description, version));
    EXPECT_EQ(L"Simulated eTrex", description);
    EXPECT_EQ(L"", core.GetUnitIDText());
    EXPECT_NE(std::string::npos, mPeer->Log().find("rx 10 0e 00")) << "it was asked";
}

TEST_F(GarminSerial, AReceiverWithoutProtocolArrayOrThatRefusesFailsTheTest)
{
    {
        GDUDGPSCoreGarmin& core = Connect({"garmin", "noarray"});
        std::wstring description;
        double version = 0;
        EXPECT_EQ(-1, core.TestConnection(description, version));
        // Given before the array was missed.
        EXPECT_EQ(L"Simulated eTrex", description);
        EXPECT_DOUBLE_EQ(3.5, version);
    }
    {
        GDUDGPSCoreGarmin& core = Connect({"garmin", "nak"});
        std::wstring description = L"none";
        double version = 0;
        EXPECT_EQ(-1, core.TestConnection(description, version));
        EXPECT_EQ(L"none", description);
    }
}

TEST(GarminDecoding, PositionReportsGiveHeadingSpeedAndAltitude)
{
    struct Case
    {
        const char* pvt;
        double heading;
        double low, high;
        double altitude;
    };
    const double nan = std::nan("");
    // The last four: a negative zero north is still east or west, not -90
    // or 450; a hair west of north and a negative zero east are north, not
    // 360 or -0.
    const Case cases[] = {
        {"pvt=0,5,250,-20", 0.0, 0.0, 0.0, 230.0},      {"pvt=-3,4,250,-20", nan, 270.0, 360.0, 230.0},
        {"pvt=3,-4,250,-20", nan, 90.0, 270.0, 230.0},  {"pvt=-3,-4,250,-20", nan, 90.0, 270.0, 230.0},
        {"pvt=5,0,250,1e25", 90.0, 0.0, 0.0, 250.0},    {"pvt=3,4,1e25,-20", nan, 0.0, 90.0, nan},
        {"pvt=5,-0,250,-20", 90.0, 0.0, 0.0, 230.0},    {"pvt=-5,-0,250,-20", 270.0, 0.0, 0.0, 230.0},
        {"pvt=-1e-37,5,250,-20", 0.0, 0.0, 0.0, 230.0}, {"pvt=-0,5,250,-20", 0.0, 0.0, 0.0, 230.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pvt);
        GarminModel model({c.pvt});
        OpenGarminCore core(nullptr);
        EXPECT_TRUE(core.DecodePVT(ToPacket(model.Report().back())));
        const GPSPosition& position = core.GetPosition();
        if (std::isnan(c.heading))
        {
            EXPECT_GT(position.heading, c.low);
            EXPECT_LT(position.heading, c.high);
        }
        else
        {
            EXPECT_DOUBLE_EQ(c.heading, position.heading);
            EXPECT_FALSE(std::signbit(position.heading));
        }
        if (std::isnan(c.altitude))
            EXPECT_TRUE(std::isnan(position.altitude));
        else
            EXPECT_DOUBLE_EQ(c.altitude, position.altitude);
        EXPECT_DOUBLE_EQ(5.0, position.speed);
        EXPECT_DOUBLE_EQ(4.5, position.error);
        EXPECT_NEAR(45.5, position.latitude, 1e-9);
    }
    // Standing still: no heading.
    GarminModel still({"pvt=0,0,250,-20"});
    OpenGarminCore core(nullptr);
    core.DecodePVT(ToPacket(still.Report().back()));
    EXPECT_TRUE(std::isnan(core.GetPosition().heading));
    EXPECT_EQ(0.0, core.GetPosition().speed);
    // No fix: the position goes, speed and heading stay.
    GarminModel lost({"nofix"});
    EXPECT_FALSE(core.DecodePVT(ToPacket(lost.Report().back())));
    EXPECT_TRUE(std::isnan(core.GetPosition().latitude));
    EXPECT_TRUE(std::isnan(core.GetPosition().altitude));
    EXPECT_EQ(0.0, core.GetPosition().speed);
}

TEST_F(GarminSerial, PositionReadsKeepTheReportsOnAndGiveTheFix)
{
    GDUDGPSCoreGarmin& core = ConnectAndTest({"pvt=-3,4,100,5", "sat=2"});
    GPSPosition out;
    int result = 1;
    for (int i = 0; i < 40 && result == 1; ++i)
        result = core.GetCurrentPosition(out, false);
    EXPECT_EQ(0, result);
    EXPECT_TRUE(core.AreReportsOn());
    EXPECT_NEAR(45.5, out.latitude, 1e-9);
    EXPECT_DOUBLE_EQ(105.0, out.altitude);
    EXPECT_GT(out.heading, 270.0);
    core.StopLiveReadouts();
    EXPECT_FALSE(core.AreReportsOn());
}

TEST_F(GarminSerial, WaypointsRoutesAndTracksDownloadThroughTheRetrievalSteps)
{
    GDUDGPSCoreGarmin& core = ConnectAndTest({"track=1000000,1000020,1000010"});
    core.BeginRemoteRetrieval();
    std::wstring status;
    int received = 0, total = 0;
    std::vector<int> results;
    int result = 1;
    while (result == 1 && results.size() < 20)
        results.push_back(result = core.RetrieveRemoteDataStep(status, received, total));
    // The three waypoints complete in one call, then the routes, the tracks.
    EXPECT_EQ((std::vector<int>{1, 1, 0}), results);
    core.EndRemoteRetrieval();

    ASSERT_EQ(3u, core.GetWaypoints().size());
    EXPECT_EQ(L"WP1", core.GetWaypoints()[0].name);
    EXPECT_EQ(L"WP3", core.GetWaypoints()[2].name);
    EXPECT_NEAR(46.5, core.GetWaypoints()[1].position.latitude, 1e-6);
    EXPECT_NEAR(-121.25, core.GetWaypoints()[1].position.longitude, 1e-6);
    EXPECT_DOUBLE_EQ(20.0, core.GetWaypoints()[1].position.altitude);
    EXPECT_EQ(0, core.GetWaypoints()[1].time);

    ASSERT_EQ(2u, core.GetRoutes().size());
    EXPECT_EQ(L"A", core.GetRoutes()[0].name);
    ASSERT_EQ(2u, core.GetRoutes()[0].points.size());
    EXPECT_EQ(L"A2", core.GetRoutes()[0].points[1].name);
    EXPECT_EQ(L"B", core.GetRoutes()[1].name);
    ASSERT_EQ(1u, core.GetRoutes()[1].points.size());
    EXPECT_EQ(L"B1", core.GetRoutes()[1].points[0].name);

    ASSERT_EQ(1u, core.GetTracks().size());
    EXPECT_EQ(L"TRK", core.GetTracks()[0].name);
    std::vector<std::int64_t> times;
    for (const GPSRecord& point : core.GetTracks()[0].points)
        times.push_back(point.time);
    EXPECT_EQ((std::vector<std::int64_t>{0, 10, 20}), times);
    EXPECT_EQ(4, received);
    EXPECT_EQ(4, total);
    EXPECT_EQ(L"All tracks received", status);
    // A complete retrieval forgets the position; the reports are on again.
    EXPECT_TRUE(core.AreReportsOn());
}

TEST_F(GarminSerial, AWaypointShortOfTheAnnouncedCountFailsTheDownload)
{
    GDUDGPSCoreGarmin& core = ConnectAndTest({"waypoints=3,2"});
    core.BeginRemoteRetrieval();
    int received = -5;
    EXPECT_EQ(-1, Download(core, &GDUDGPSCoreGarmin::GetWaypointData, &received));
    EXPECT_EQ(-5, received) << "a failure leaves the counts";
    EXPECT_EQ(2u, core.GetWaypoints().size()) << "what was decoded stays";
}

// Track times are the receiver's UTC seconds: the track's start does not
// depend on the zone or its season.
TEST_F(GarminSerial, TrackPointsTakeTheirTimesFromTheFirstTimedPoint)
{
    struct Case
    {
        const char* track;
        std::vector<std::int64_t> times;
        std::int64_t base;
    };
    const Case cases[] = {
        {"track=1000000,999990,999980", {-10, -20, 0}, 631065600 + 1000000},
        {"track=x,1000000,1000005", {0, 0, 5}, 631065600 + 1000000},
        {"track=500000000,500000030", {0, 30}, 631065600 + 500000000},
    };
    // Today is in summer, when the zone's offset differs from December's.
    GTimeUtils::SetSecondsClock([]() -> std::int64_t { return 1623758400; });
    struct RealCalendar
    {
        ~RealCalendar() { GTimeUtils::SetSecondsClock(nullptr); }
    } realCalendar;
    for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3"})
    {
        ScopedTimeZone scoped(zone);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(zone) + " " + c.track);
            GDUDGPSCoreGarmin& core = Connect({"garmin", c.track});
            core.BeginRemoteRetrieval();
            int received = 0, total = 0;
            ASSERT_EQ(0, Download(core, &GDUDGPSCoreGarmin::GetTrackData, &received, &total));
            ASSERT_EQ(1u, core.GetTracks().size());
            std::vector<std::int64_t> times;
            for (const GPSRecord& point : core.GetTracks()[0].points)
                times.push_back(point.time);
            EXPECT_EQ(c.times, times);
            EXPECT_EQ(c.base, core.GetTracks()[0].timeBase);
            EXPECT_EQ(total, received);
            EXPECT_EQ(static_cast<int>(c.times.size()) + 1, total);
        }
    }
}

TEST_F(GarminSerial, ASilentReceiverIsCheckedAfterTwoSecondsAndReportedOnce)
{
    GDUDGPSCoreGarmin& core = ConnectAndTest({});
    GPSPosition out;
    EXPECT_EQ(0, core.GetCurrentPosition(out, false));
    EXPECT_TRUE(core.CheckGPSAttached());
    TraceCapture traces;
    mPeer->Mute();
    int result = 0;
    const std::uint32_t start = GTimeUtils::GetMilliseconds();
    while (result != -1 && GTimeUtils::GetMilliseconds() - start < 20000)
        result = core.GetCurrentPosition(out, false);
    EXPECT_EQ(-1, result);
    EXPECT_GE(GTimeUtils::GetMilliseconds() - start, 2000u);
    const std::wstring text = traces.Text();
    EXPECT_NE(std::wstring::npos,
              text.find(L"*** Garmin valid input timeout, 2 seconds. Running connectivity check."));
    EXPECT_NE(std::wstring::npos,
              text.find(L"*** Garmin connectivity check failed: error on waiting for response."));
    EXPECT_EQ(-1, core.GetCurrentPosition(out, false));
    EXPECT_EQ(1, TestGPSSource::TroubleMessages()) << "the source is told once";
}
