// The NMEA 0183 reader against a simulated talker (peer_gps nmea): framing
// and fields, the position, the route and its waypoints, and a receiver that
// falls silent.
#include "GPSFixture.h"

#include "GDUDGPSCoreNMEA.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
const char* kMunich = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\\r\\n";

// Pairs a scripted talker with a reader connected to its port. A test gives Connect the sentences
// and pauses to play, then polls the reader it gets back.
class NMEAReader : public ::testing::Test
{
protected:
    // Drops messages still queued so that they do not reach the next test. The body runs before
    // the members are destroyed, so the source still exists at this point.
    ~NMEAReader() override { GMessenger::ClearPendingMessages(); }

    // Takes the script by value because it puts the talker's mode in front of it. The peer is
    // created first, as the source needs its port.
    GDUDGPSCoreNMEA& Connect(std::vector<std::string> items)
    {
        items.insert(items.begin(), "nmea");
        mPeer = std::make_unique<GPSPeer>(items);
        mSource = std::make_unique<TestGPSSource>();
        GDUDGPSCoreNMEA& core = mSource->Connect<GDUDGPSCoreNMEA>(mPeer->Port());
        mSource->ConfigureSerialDevice();
        return core;
    }
    // Handles sentences until the count is reached or 10 s pass.
    static int HandleUntil(GDUDGPSCoreNMEA& core, int wanted)
    {
        // One call may handle several sentences, so the result can exceed the wanted count; after
        // a timeout it is lower. Tests that need an exact number compare the result.
        int handled = 0;
        const std::uint32_t start = GTimeUtils::GetMilliseconds();
        while (handled < wanted && GTimeUtils::GetMilliseconds() - start < 10000)
        {
            bool seen = false;
            handled += core.ProcessAvailableSentences(seen);
            GUtils::Sleep(10);
        }
        return handled;
    }

    // Declared before the source and therefore destroyed after it: the reader goes while its
    // talker is still there.
    std::unique_ptr<GPSPeer> mPeer;
    std::unique_ptr<TestGPSSource> mSource;
};
} // namespace

TEST(NMEASentences, FramingFieldsAndCoordinates)
{
    EXPECT_TRUE(GDUDGPSCoreNMEA::IsFramedCorrectly("$GPGGA,1*47\r\n"));
    // The refusals each break one thing: no text at all, no opening dollar sign, a second dollar
    // sign inside, and a missing line feed at the end.
    EXPECT_FALSE(GDUDGPSCoreNMEA::IsFramedCorrectly(""));
    EXPECT_FALSE(GDUDGPSCoreNMEA::IsFramedCorrectly("GPGGA,1\r\n"));
    EXPECT_FALSE(GDUDGPSCoreNMEA::IsFramedCorrectly("$GPGGA,1$GPGGA,2\r\n"));
    EXPECT_FALSE(GDUDGPSCoreNMEA::IsFramedCorrectly("$GPGGA,1*47\r"));
    // The dollar sign stays on the first field, and the checksum and line end are cut off. The
    // empty field is kept, so later fields do not change their index.
    EXPECT_EQ((std::vector<std::string>{"$GPWPL", "4807.038", "N", "", "WP1"}),
              GDUDGPSCoreNMEA::SplitFields("$GPWPL,4807.038,N,,WP1*5C\r\n"));
    EXPECT_EQ((std::vector<std::string>{"$GPRTE", "2", "WP9"}),
              GDUDGPSCoreNMEA::SplitFields("$GPRTE,2,WP9\r\n"));
    struct Case
    {
        const char* field;
        const char* hemisphere;
        // How many leading digits are whole degrees; the rest is minutes. "4807.038" with 2 splits
        // into 48 and 07.038, "01131.000" with 3 into 011 and 31.000. South and west turn the
        // sign.
        int digits;
        double degrees;
    };
    for (const Case& c :
         {Case{"4807.038", "N", 2, 48.1173}, Case{"4807.038", "S", 2, -48.1173},
          Case{"01131.000", "E", 3, 11.516666666666667}, Case{"01131.000", "W", 3, -11.516666666666667}})
        EXPECT_NEAR(c.degrees, GDUDGPSCoreNMEA::ConvertCoordinate(c.field, c.hemisphere, c.digits), 1e-9)
            << c.field;
    EXPECT_TRUE(std::isnan(GDUDGPSCoreNMEA::ConvertCoordinate("48x7.038", "N", 2)));
    // Shorter than the three degree digits asked for: not a number rather than 48.
    EXPECT_TRUE(std::isnan(GDUDGPSCoreNMEA::ConvertCoordinate("48", "N", 3)));
}

TEST_F(NMEAReader, TheConnectionTestWaitsForAPositionAndReadsIt)
{
    // The first sentence of the round carries no position, so the test has to read on to the
    // second one.
    GDUDGPSCoreNMEA& core = Connect({"loop", "$GPRMC,1,2,3*00\\r\\n", kMunich, "pause=100"});
    std::wstring description;
    double version = 0;
    ASSERT_EQ(0, core.TestConnection(description, version));
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_GPS_NMEA_NAME"), description);
    EXPECT_EQ(10.0, version);
    EXPECT_TRUE(mPeer->WaitForLog("cr"));
    EXPECT_TRUE(core.IsFixValid());
    EXPECT_NEAR(48.1173, core.GetPosition().latitude, 1e-9);
    EXPECT_NEAR(11.516666666666667, core.GetPosition().longitude, 1e-9);
    EXPECT_DOUBLE_EQ(545.4, core.GetPosition().altitude);
    GPSPosition out;
    EXPECT_EQ(0, core.GetCurrentPosition(out, true));
    EXPECT_NEAR(48.1173, out.latitude, 1e-9);
    EXPECT_EQ(2.0, core.GetMinimumSamplePeriod());
    EXPECT_EQ(4800, core.GetBaudRate());
}

TEST_F(NMEAReader, ATalkerWithoutPositionsDoesNotHoldTheTest)
{
    // The sentences keep coming, so silence cannot end the test; it has to give up by itself for
    // want of a position.
    GDUDGPSCoreNMEA& core = Connect({"loop", "$GPRMC,1,2,3,4,5,6,7,8,9,10,11,12*00\\r\\n", "pause=50"});
    std::wstring description;
    double version = 0;
    const std::uint32_t start = GTimeUtils::GetMilliseconds();
    EXPECT_EQ(-1, core.TestConnection(description, version));
    EXPECT_LT(GTimeUtils::GetMilliseconds() - start, 15000u);
    EXPECT_FALSE(core.CheckRemoteDataAvailable());
}

TEST_F(NMEAReader, SouthWestAndBrokenFramesOfPositions)
{
    const std::string south = "$GPGGA,123519,4807.038,S,01131.000,W,1,08,0.9,545.4,M,46.9,M,,*47\\r\\n";
    // The pause holds the broken sentence back, leaving time to check the first position before
    // the fix is cleared.
    GDUDGPSCoreNMEA& core = Connect({south, "pause=300",
                                     // A sentence cut short by the next: two "$" in one.
                                     "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,4\\r", kMunich});
    ASSERT_EQ(1, HandleUntil(core, 1));
    EXPECT_TRUE(core.IsFixValid());
    EXPECT_NEAR(-48.1173, core.GetPosition().latitude, 1e-9);
    EXPECT_NEAR(-11.516666666666667, core.GetPosition().longitude, 1e-9);
    // The broken sentence is not handled and clears the fix.
    const std::uint32_t start = GTimeUtils::GetMilliseconds();
    // Starts as true, so that the false expected at the end must have been written by the reader.
    bool seen = true;
    // The cut sentence has no line feed, so it runs on into the Munich one and both are refused as
    // a single frame. That is why nothing is handled here, although a whole position follows.
    while (core.IsFixValid() && GTimeUtils::GetMilliseconds() - start < 10000)
        EXPECT_EQ(0, core.ProcessAvailableSentences(seen));
    EXPECT_FALSE(core.IsFixValid());
    EXPECT_FALSE(seen);
}

TEST_F(NMEAReader, ARouteWithEarlyWaypointsIsAssembledInItsOrder)
{
    // The first part of R1 names A, B and C. D and E arrive before the second part names them and
    // must be kept until then; A, B and C come last.
    GDUDGPSCoreNMEA& core = Connect({
        "$GPRTE,2,1,c,R1,A,B,C*00\\r\\n",
        "$GPWPL,4807.038,N,01131.000,E,D*00\\r\\n",
        // Latitude of three characters: no position, still counted.
        "$GPWPL,480,N,01131.000,E,E*00\\r\\n",
        // Not this route's, and beyond the total: ignored.
        "$GPRTE,2,2,c,R9,X*00\\r\\n",
        "$GPRTE,2,3,c,R1,Y*00\\r\\n",
        "$GPRTE,2,2,c,R1,D,E*00\\r\\n",
        "$GPWPL,4800.000,N,01100.000,E,A*00\\r\\n",
        "$GPWPL,4900.000,S,01200.000,W,B*00\\r\\n",
        "$GPWPL,5000.000,N,01300.000,E,C*00\\r\\n",
        // Beyond the route's waypoints: ignored.
        "$GPWPL,5100.000,N,01400.000,E,Z*00\\r\\n",
    });
    std::wstring status;
    int received = 0, total = 0;
    // 1 means that the retrieval is still going on and 0 that it is complete; starting at 1 enters
    // the loop.
    int result = 1;
    std::vector<std::wstring> statuses;
    const std::uint32_t start = GTimeUtils::GetMilliseconds();
    while (result == 1 && GTimeUtils::GetMilliseconds() - start < 10000)
    {
        result = core.GetWaypointData(status, received, total);
        statuses.push_back(status);
    }
    ASSERT_EQ(0, result);
    // E counts as received although it has no usable position; Z and the waypoints named by
    // refused route sentences do not count.
    EXPECT_EQ(5, received);
    EXPECT_EQ(5, total);
    ASSERT_EQ(5u, core.GetWaypoints().size());
    std::vector<std::wstring> names;
    for (const GPSRecord& waypoint : core.GetWaypoints())
        names.push_back(waypoint.name);
    // The order is the route's, not that of arrival, which was D, E, A, B, C.
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"B", L"C", L"D", L"E"}), names);
    EXPECT_NEAR(48.0, core.GetWaypoints()[0].position.latitude, 1e-9);
    EXPECT_NEAR(-49.0, core.GetWaypoints()[1].position.latitude, 1e-9);
    EXPECT_NEAR(-12.0, core.GetWaypoints()[1].position.longitude, 1e-9);
    EXPECT_TRUE(std::isnan(core.GetWaypoints()[4].position.latitude));
    // The longitude field of E was well formed, but a bad latitude voids the whole position.
    EXPECT_TRUE(std::isnan(core.GetWaypoints()[4].position.longitude));
    EXPECT_TRUE(std::isnan(core.GetWaypoints()[4].position.altitude));
    // The sentence for R9 leaves no route of its own behind.
    ASSERT_EQ(1u, core.GetRoutes().size());
    EXPECT_EQ(L"R1", core.GetRoutes()[0].name);
    EXPECT_EQ(5u, core.GetRoutes()[0].points.size());
    EXPECT_EQ(L"All waypoints received", status);

    // Routes and tracks complete at once; a further retrieval too.
    EXPECT_EQ(0, core.GetRouteData(status, received, total));
    EXPECT_NE(std::wstring::npos, status.find(L": 0 to go")) << status;
    EXPECT_EQ(0, core.GetTrackData(status, received, total));
    EXPECT_NE(std::wstring::npos, status.find(L": 0 to go")) << status;
    EXPECT_EQ(0, core.GetWaypointData(status, received, total));
}

TEST_F(NMEAReader, SilenceIsNoticedAfterTwoSecondsAndReportedAfterFour)
{
    // Without "loop" the talker sends its one sentence and then falls silent.
    GDUDGPSCoreNMEA& core = Connect({kMunich});
    ASSERT_EQ(1, HandleUntil(core, 1));
    // Both limits are measured from the reader's own time of the last input, so the time spent
    // connecting does not count.
    const std::uint32_t last = core.GetLastValidInput();
    GPSPosition out;
    bool lost = false;
    while (!lost && GTimeUtils::GetMilliseconds() - last < 10000)
    {
        EXPECT_EQ(1, core.GetCurrentPosition(out, false));
        lost = core.IsLost();
        if (!lost)
            GUtils::Sleep(20);
    }
    ASSERT_TRUE(lost);
    EXPECT_GE(GTimeUtils::GetMilliseconds() - last, 2000u);
    // Noticing the loss is the first stage and goes without a message; the message belongs to the
    // second stage below.
    EXPECT_EQ(0, TestGPSSource::TroubleMessages());
    while (TestGPSSource::TroubleMessages() == 0 && GTimeUtils::GetMilliseconds() - last < 15000)
    {
        // The report comes out of these repeated checks, and exactly one message is expected when
        // the loop ends.
        core.CheckGPSAttached();
        GUtils::Sleep(20);
    }
    EXPECT_EQ(1, TestGPSSource::TroubleMessages());
    EXPECT_GE(GTimeUtils::GetMilliseconds() - last, 4000u);
    // A collection's start gives the receiver its time again.
    core.ResetAttachTimer();
    // The talker is still silent: the reset alone takes back the loss, without new input.
    EXPECT_FALSE(core.IsLost());
    EXPECT_TRUE(core.CheckGPSAttached());
}
