// The USB temperature probe's source over the simulated JotIO library: the
// one restart of its measuring after live readouts start, the newest reading
// converted without averaging (and no reading when nothing came), stopping
// its measuring when live readouts stop, and its fixed answers and periods.
#include "JotSourceFixture.h"
#include "TraceCapture.h"

#include "GWrenBaseDevice.h"
#include "ZIVACollectHandler.h"
#include "ZIVASensor.h"

#include <chrono>
#include <cmath>
#include <thread>

using namespace jot_test;

namespace
{
// These tests drive a probe source against a simulated library, a simulated clock and a command
// log, so that each outcome can be read from the commands sent, the milliseconds paused and the
// trace text. Each probe is set up first and the log cleared after that, which leaves only the
// calls of the step under test to be counted. Most tests query on the test's own thread; the
// stopping test needs a collect handler, whose worker reads in real time.
class ProbeSource : public JotSources
{
protected:
    // A probe with its built-in sensor and no handler (so that starting
    // live readouts starts no worker) unless asked for.
    Probe* ProbeWithSensor(const std::string& base = "probe", bool withHandler = false)
    {
        Probe* probe = MakeProbe(base);
        // The sensor ID 60 is the one QueryChannelForID reports for channel 1 in the last test.
        EXPECT_TRUE(C().ConnectSensorToChannel(probe->GetID(), 1, L"USB_TMP", 60, false));
        if (withHandler)
            probe->DUDCreateCollectHandler();
        else
            probe->DUDDeleteCollectHandlers();
        // Clearing comes last because the exact command lists compared later must not include
        // anything sent during setup.
        mLibrary.ClearLog();
        GMessenger::ClearPendingMessages();
        return probe;
    }
    // Waits (in real time, the worker's pace) until the worker took a live
    // reading.
    bool WaitForLiveReadings(int readings)
    {
        // The deadline uses the steady clock, not the simulated one, so a worker that never reads
        // ends the wait after ten seconds with false instead of hanging the test.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (mLibrary.Count("JotMeasurementCount") < readings && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return mLibrary.Count("JotMeasurementCount") >= readings;
    }
    // Signed raw counts are centred on 2.5: raw 0 gives 2.5, 6554 gives 2.5 + 32770 / 65536 =
    // 3.00003, and -6554 gives 1.99997.
    static double Volts(int raw) { return raw * 5.0 / 65536.0 + 2.5; }
};
} // namespace

TEST_F(ProbeSource, TwoLiveReadingsAfterAStartRestartTheMeasuringOnce)
{
    Probe* probe = ProbeWithSensor();
    mLibrary.Named(Name("probe")).generator = [](int) { return 6554; };
    probe->DUDStartLiveReadouts();
    EXPECT_TRUE(probe->IsMeasurementRestartArmed());
    double first = 0.0;
    double second = 0.0;
    EXPECT_TRUE(probe->QueryForLiveData(1, &first));
    EXPECT_TRUE(probe->QueryForLiveData(1, &second));
    // The first query after a start uses up the armed restart, so the second one must only read.
    // Were the flag left set, the command list below would hold the pair 25, 24 twice.
    EXPECT_FALSE(probe->IsMeasurementRestartArmed());
    EXPECT_NEAR(3.000031, first, 1e-6);
    EXPECT_DOUBLE_EQ(Volts(6554), first);
    EXPECT_DOUBLE_EQ(first, second);
    EXPECT_EQ((std::vector<int>{25, 24}), mLibrary.Commands());
    ASSERT_EQ(1, mLibrary.Count("JotSetMeasurementPeriod"));
    EXPECT_DOUBLE_EQ(0.5, mLibrary.Calls("JotSetMeasurementPeriod")[0].arguments.at(0));
    EXPECT_GE(mLibrary.Count("JotClearIO"), 1);
    // The first reading of the new period comes 500 ms after the start.
    EXPECT_EQ(500u, probe->mPausedMs.load());
    // The live readouts calibrate what the source read.
    ZIVASensor* sensor = C().GetSensorForChannelIndex(probe->GetID(), 1);
    EXPECT_DOUBLE_EQ(10.0 + 3.0 * first, sensor->CalibrateValue(first));
}

TEST_F(ProbeSource, TheNewestReadingIsTakenWithoutAveraging)
{
    Probe* probe = ProbeWithSensor();
    const std::uint32_t now = mClock.Now();
    // Three readings arrive one tick apart, with the last far from the others: averaging would
    // give raw -2084.67, or about 2.341, while the newest alone gives 1.99997.
    for (const auto& [tick, raw] : {std::pair<std::uint32_t, int>{0, 100}, {1, 200}, {2, -6554}})
        mLibrary.Arrive(Name("probe"), now + tick, raw);
    // The clock moves past the last arrival tick so that all three readings are waiting when the
    // query runs.
    mClock.Advance(5);
    double value = 0.0;
    EXPECT_TRUE(probe->QueryForLiveData(1, &value));
    EXPECT_DOUBLE_EQ(Volts(-6554), value);
    EXPECT_TRUE(mLibrary.Commands().empty()) << "no restart without a start";
    EXPECT_EQ(0u, probe->mPausedMs.load());
}

TEST_F(ProbeSource, AProbeThatDeliversNothingReadsNaNAndARawZeroIsAReading)
{
    Probe* silent = ProbeWithSensor("silent");
    silent->DUDStartLiveReadouts();
    TraceCapture trace;
    double value = 0.0;
    // The query returns true even without a reading, so a caller has to test the value for NaN and
    // not rely on the result.
    EXPECT_TRUE(silent->QueryForLiveData(1, &value));
    EXPECT_TRUE(std::isnan(value)) << value;
    EXPECT_EQ(1100u, silent->mPausedMs.load()) << "eleven waits of 100 ms";
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"No measurement from"));
    // Nothing since the opening either.
    EXPECT_TRUE(silent->QueryForLiveData(1, &value));
    EXPECT_TRUE(std::isnan(value));

    Probe* zero = ProbeWithSensor("zero");
    mLibrary.Named(Name("zero")).generator = [](int) { return 0; };
    zero->DUDStartLiveReadouts();
    EXPECT_TRUE(zero->QueryForLiveData(1, &value));
    EXPECT_DOUBLE_EQ(2.5, value);
    // A raw zero ends the waiting at 500 ms like any other reading; taken as "nothing came", it
    // would have run on to 1100 ms and given NaN.
    EXPECT_EQ(500u, zero->mPausedMs.load());
}

TEST_F(ProbeSource, StoppingLiveReadoutsStopsTheMeasuringOnlyWhenTheyRanOnAPort)
{
    // Not running: nothing is sent, and a start armed is disarmed.
    Probe* idle = ProbeWithSensor("idle");
    idle->DUDStartLiveReadouts();
    mLibrary.ClearLog();
    idle->DUDStopLiveReadouts();
    EXPECT_TRUE(mLibrary.Commands().empty());
    EXPECT_FALSE(idle->IsMeasurementRestartArmed());

    const struct
    {
        const char* what;
        bool offline;
        // The result the simulated library gives for command 25: 0 succeeds, while -1 must leave a
        // trace message.
        int stop;
        bool sent;
        bool traced;
    } cases[] = {
        {"running", false, 0, true, false},
        {"failing", false, -1, true, true},
        {"portless", true, 0, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Probe* probe = ProbeWithSensor(c.what, true);
        mLibrary.Named(Name(c.what)).generator = [](int) { return 1000; };
        // Started without arming the restart: the worker only reads.
        ASSERT_EQ(1, probe->ZIVASource::DUDStartLiveReadouts());
        // The worker must be reading before the port is taken away or the stop is called, or the
        // case would fall under "not running".
        ASSERT_TRUE(WaitForLiveReadings(2));
        // The port goes only after the start, so live readouts did run but there is nowhere to
        // send the stop.
        if (c.offline)
            probe->SetPortRef(GPortRef(GPortRef::kNoPort, L"", L""));
        mLibrary.ClearLog();
        mLibrary.FailCommand(25, c.stop);
        TraceCapture trace;
        probe->DUDStopLiveReadouts();
        // The handler stops reading in all three cases, whether the command succeeds, fails or is
        // not sent.
        EXPECT_FALSE(probe->GetCollectHandler(0)->IsLiveReading());
        EXPECT_EQ(c.sent, Count(25) == 1);
        EXPECT_EQ(c.sent ? std::vector<int>{25} : std::vector<int>{}, mLibrary.Commands());
        EXPECT_EQ(c.traced, trace.Text().find(L"Can't stop and clear on ") != std::wstring::npos);
        EXPECT_FALSE(probe->IsMeasurementRestartArmed());
    }
}

TEST_F(ProbeSource, FixedAnswersAndPeriods)
{
    Probe* probe = MakeProbe();
    Probe* offline = MakeOffline<Probe>();
    // Channels 7 and 0 get the same answer as channel 1, as the type does not depend on the index.
    for (int channel : {1, 7, 0})
        EXPECT_EQ(2, probe->DUDGetChannelType(channel)) << channel;
    EXPECT_DOUBLE_EQ(0.5, probe->GetMinimumSamplePeriod(0.01, nullptr, false));
    EXPECT_DOUBLE_EQ(0.5, offline->GetMinimumSamplePeriod(0.01, nullptr, false));
    EXPECT_EQ(0, probe->GetSynchronizationClass());
    EXPECT_EQ(L"USB_TMP", probe->GetBuiltInSensorIDName());
    int autoID = 0;
    EXPECT_TRUE(offline->QueryChannelForID(1, &autoID));
    EXPECT_EQ(60, autoID);

    const struct
    {
        int mode;
        double period;
        double expected;
    } cases[] = {{1, 3.0, 0.1}, {2, 0.01, 0.1}, {0, 0.2, 0.5}, {0, 0.7, 0.7}, {0, 0.5, 0.5}, {0, 0.70001, 0.70001}};
    for (const auto& c : cases)
    {
        // Modes 1 and 2 give 0.1 whatever period is recorded, so 3.0 is shortened and 0.01 raised.
        // Mode 0 keeps the recorded period but no less than 0.5: 0.2 becomes 0.5, and 0.70001
        // passes through unrounded.
        Record().SetCollectMode(c.mode);
        Record().SetDeltaT(c.period);
        EXPECT_DOUBLE_EQ(c.expected, probe->GetCollectionPeriod(&Record())) << c.mode << " " << c.period;
        EXPECT_DOUBLE_EQ(c.expected, offline->GetCollectionPeriod(&Record()));
    }
}
