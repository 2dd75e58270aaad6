// The Tarvik slow real-time handler against the simulated Tarvik: when each
// point is due, whether it is a burst or direct readings, and what a point
// that cannot be read leaves behind. The worker's steps are taken on the
// test thread; the run's clock is moved on by setting its start back.
#include "GMessenger.h"
#include "GTimeUtils.h"
#include "GUtils.h"
#include "ScopedEnvironment.h"
#include "Tarvik.h"
#include "TarvikHandlerFixture.h"
#include "TestFolder.h"
#include "TraceCapture.h"
#include "ZIVACollectHandlerSlowRT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace
{
const double kNaN = std::numeric_limits<double>::quiet_NaN();

class SlowHandler : public RecordedHandler<ZIVACollectHandlerSlowRT>
{
public:
    using RecordedHandler::RecordedHandler;
    // The run's first point was taken that long ago.
    void Elapse(std::uint32_t milliseconds) { mStartTick = GTimeUtils::GetMilliseconds() - milliseconds; }
};

class TarvikSlowHandler : public TarvikHandlerFixture
{
protected:
    void SlowRun(double period, bool oversampling)
    {
        Record().SetCollectMode(0);
        Record().SetSampleAtZero(true);
        Record().SetDuration(period * 10);
        Record().SetDeltaT(period);
        Record().SetOversampling(oversampling);
        Record().UpdateNumSamples();
    }
    // Prepared and started, with the steps left to the test.
    static void Start(SlowHandler& handler)
    {
        ASSERT_EQ(0, handler.PrepareForStart());
        handler.EndWorker();
        handler.StartCollection();
        handler.TakePauses();
    }
    static size_t CountStarting(const std::vector<std::string>& commands, const std::string& start)
    {
        return static_cast<size_t>(std::count_if(commands.begin(), commands.end(), [&](const std::string& c)
                                                 { return c.rfind(start, 0) == 0; }));
    }
    // The mean of the peer's column j of n points, in volts, calibrated.
    static double BurstMean(int j, int n, double k0, double k1)
    {
        return k0 + k1 * (j * 1000 + (n - 1) / 2.0) * 5.0 / 4095.0;
    }
};

// Point 0 is taken at once; point k is due k periods after it, less half a
// burst, so that the burst's middle falls on the point's time.
TEST_F(TarvikSlowHandler, EachPointIsDueWithItsBurstCentredOnItsTime)
{
    struct Case
    {
        const char* name;
        SensorKind kind;
        const char* command;
        int burst;
        std::uint32_t dueMs[3];
    };
    const Case cases[] = {
        {"default burst", kAnalog5V, "s{3,0.001,100,0}", 100, {0, 9950, 19950}},
        {"carbon-dioxide burst", kCarbonDioxide, "s{3,0.01,200,0}", 200, {0, 9000, 19000}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Controller().mSensors.clear();
        TarvikPeer peer({"good", "columns=2"});
        TestTarvikSource* source = Connect(peer);
        AddInput(source, 1, c.kind, 1.0, 2.0);
        SlowRun(10.0, true);
        SlowHandler handler(source);
        Start(handler);
        EXPECT_EQ(static_cast<std::uint32_t>(c.burst), handler.GetBurstCount());
        const std::uint32_t before = GTimeUtils::GetMilliseconds();
        handler.DoRetrieveData();
        EXPECT_EQ(1u, handler.GetPointsTaken());
        EXPECT_LE(before, handler.GetStartTick());
        for (std::uint32_t k = 1; k < 3; ++k)
        {
            SCOPED_TRACE(k);
            const size_t sent = peer.Commands().size();
            handler.Elapse(c.dueMs[k] - 20);
            EXPECT_EQ(0, handler.DoRetrieveData());
            EXPECT_EQ(k, handler.GetPointsTaken()) << "not due yet";
            EXPECT_EQ(sent, peer.Commands().size());
            handler.Elapse(c.dueMs[k] + 20);
            handler.DoRetrieveData();
            EXPECT_EQ(k + 1, handler.GetPointsTaken());
            const std::vector<std::string> point = From(peer, sent);
            EXPECT_EQ(1u, CountStarting(point, c.command));
            EXPECT_EQ("s", point.front()) << "the interface is halted first";
        }
        EXPECT_TRUE(SameValues(std::vector<double>(3, BurstMean(0, c.burst, 1.0, 2.0)), Values(handler, 1)));
        EXPECT_TRUE(SameValues({0.0, 10.0, 20.0}, Values(handler, 0)));
    }
}

// Bursts need oversampling, points at least 1 s apart and no digital
// sensor but motion detectors; otherwise each sensor is read directly.
TEST_F(TarvikSlowHandler, APointIsABurstOrDirectReadings)
{
    struct Case
    {
        const char* name;
        double period;
        bool oversampling;
        std::vector<SensorKind> sensors;
        bool burst;
    };
    const Case cases[] = {
        {"10 s with oversampling", 10.0, true, {kAnalog5V}, true},
        {"10 s with a motion detector", 10.0, true, {kAnalog5V, kMotion}, true},
        {"0.5 s with oversampling", 0.5, true, {kAnalog5V}, false},
        {"10 s without oversampling", 10.0, false, {kAnalog5V}, false},
        {"10 s with a photogate", 10.0, true, {kAnalog5V, kPhotogate}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Controller().mSensors.clear();
        TarvikPeer peer({"good", "columns=3", "reading=1.5"});
        TestTarvikSource* source = Connect(peer);
        int channel = 1;
        for (const SensorKind& kind : c.sensors)
            AddInput(source, kind.channelKind == 0 ? channel++ : 5, kind, 1.0, 2.0);
        SlowRun(c.period, c.oversampling);
        SlowHandler handler(source);
        Start(handler);
        const size_t before = peer.Commands().size();
        handler.DoRetrieveData();
        const std::vector<std::string> sent = From(peer, before);
        EXPECT_EQ(c.burst ? 1u : 0u, CountStarting(sent, "s{3,"));
        EXPECT_EQ(c.burst ? c.sensors.size() : 0u, CountStarting(sent, "g"));
        EXPECT_EQ(c.burst ? 0u : c.sensors.size(), CountStarting(sent, "s{9,"));
        const double expected = c.burst ? BurstMean(0, 100, 1.0, 2.0) : 1.0 + 2.0 * 1.5;
        EXPECT_TRUE(SameValues({expected}, Values(handler, 1)));
    }
}

// A reading that does not come drops its point, which stands as missing
// values: the points after it keep their times.
TEST_F(TarvikSlowHandler, ADroppedPointLeavesTheLaterPointsAtTheirTimes)
{
    TarvikPeer peer({"lose", "reading=1.5"});
    TestTarvikSource* source = Connect(peer);
    AddInput(source, 1, kAnalog5V, 1.0, 2.0);
    SlowRun(1.0, false);
    SlowHandler handler(source);
    Start(handler);
    for (std::uint32_t k = 0; k < 3; ++k)
    {
        handler.Elapse(k * 1000 + 20);
        handler.DoRetrieveData();
        EXPECT_EQ(k + 1, handler.GetPointsTaken());
    }
    EXPECT_TRUE(SameValues({0.0, 1.0, 2.0}, Values(handler, 0)));
    EXPECT_TRUE(SameValues({4.0, kNaN, 4.0}, Values(handler, 1)));
}

// A burst that does not come within 4000 ms is given up: logged, the
// interface reported as lost, and the point stands as missing values.
TEST_F(TarvikSlowHandler, ABurstThatNeverCompletesIsGivenUpAfterFourSeconds)
{
    TestFolder dir;
    std::filesystem::create_directories(dir.Path() / "Desktop");
    std::filesystem::create_directories(dir.Path() / "config");
    std::ofstream(dir.Path() / "config" / "user-dirs.dirs")
        << "XDG_DESKTOP_DIR=\"" << (dir.Path() / "Desktop").string() << "\"\n";
    ScopedEnvironment environment;
    environment.Set("XDG_CONFIG_HOME", (dir.Path() / "config").string());
    ASSERT_FALSE(GUtils::OpenLogFile().empty());

    TarvikPeer peer({"good"});
    TestTarvikSource* source = Connect(peer);
    AddInput(source, 1, kAnalog5V);
    SlowRun(10.0, true);
    SlowHandler handler(source);
    handler.mSleep = false;
    Start(handler);
    TraceCapture trace;
    handler.DoRetrieveData();
    GUtils::CloseLogFile();

    std::vector<unsigned> expected(41, 100);
    expected.front() = 10;
    EXPECT_EQ(expected, handler.TakePauses()) << "10 ms after the command, then 40 polls";
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "Desktop"))
        log += TestFolder::ReadBytes(entry.path());
    EXPECT_NE(std::string::npos, log.find("Slow Collection failed to get NRT in 4 seconds.")) << log;
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"HandleTroubleCommunicating is posting message to delete"));
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Bad matrix in ZIVACollectHandlerSlowRT -- unplug?"));
    EXPECT_EQ(1u, handler.GetPointsTaken());
    EXPECT_TRUE(SameValues({0.0}, Values(handler, 0)));
    EXPECT_TRUE(SameValues({kNaN}, Values(handler, 1)));
    GMessenger::ClearPendingMessages();
}
} // namespace
