// The balance, power-meter and Probetrix collect handlers: the balance's
// points due on the host's tick with their catch-up after a late worker,
// the meter's rows stamped at the interval it really logs at, and the
// Probetrix task's whole scans, each sensor's value taken from its own
// channel's place in the scan.
// Passes run on the test thread.
#include "LocalMutexTransport.h"
#include "HandlerFamilyFixture.h"

#include "GProbetrixDevice.h"
#include "PlatformDeviceLibraries.h"
#include "SimulatedDAQmx.h"
#include "ZIVACollectHandlerOhausScoutPro.h"
#include "ZIVACollectHandlerProbetrix.h"
#include "ZIVACollectHandlerWattsUp.h"
#include "ZIVAOhausScoutProSource.h"
#include "ZIVAProbetrixSource.h"
#include "ZIVAWattsUpSource.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <optional>

namespace
{
const double kNaN = std::nan("");

// A balance whose live values count up from 10, or fail while told.
class TestBalance : public OpenedSource<ZIVAOhausScoutProSource, PlainDevice>
{
public:
    using OpenedSource::OpenedSource;
    bool QueryForLiveData(int channel, double* value) override
    {
        mChannels.push_back(channel);
        *value = 10.0 + static_cast<double>(mChannels.size() - 1);
        return !mFail;
    }
    bool ReadReplyLine(std::string& reply) override
    {
        reply = mReply.value_or("");
        return mReply.has_value();
    }
    bool ParseScaleData(const std::string& reply, double* mass, double* time) override
    {
        if (reply != "12.5 g")
            return false;
        *mass = 12.5;
        *time = 3.0;
        return true;
    }
    std::vector<int> mChannels;
    bool mFail = false;
    std::optional<std::string> mReply;
};

// A meter whose queued readings and logging interval the test sees; it
// reports channels 1 and 3.
class TestMeter : public OpenedSource<ZIVAWattsUpSource, PlainDevice>
{
public:
    explicit TestMeter(GStdObject* parent) : OpenedSource(parent)
    {
        EnableChannel(1, false);
        DisableChannel(2, false);
        EnableChannel(3, false);
        DisableChannel(4, false);
    }
    void Queue(double a, double b, double c, double d) { mDataQueue.push_back({a, b, c, d}); }
    size_t Queued() const { return mDataQueue.size(); }
    bool StartExternalLogging(int seconds) override
    {
        mIntervals.push_back(static_cast<unsigned>(seconds));
        return mAccept;
    }
    std::vector<unsigned> mIntervals;
    bool mAccept = true;
};

// A Probetrix device on the simulated library (the source opens it at
// location "1-1").
using TaskDevice = WithLocalMutex<GProbetrixDevice>;

using TestProbetrix = OpenedSource<ZIVAProbetrixSource, TaskDevice>;

class InstrumentHandlers : public HandlerFamilies
{
protected:
    InstrumentHandlers() { mDAQmx.AddDevice("1-1"); }
    SimulatedDAQmx mDAQmx;
    template <class Handler, class Source>
    std::pair<Source*, PacedHandler<Handler>*> Make(double period)
    {
        Record().SetDeltaT(period);
        auto* source = new Source(&Server());
        auto* handler = new PacedHandler<Handler>(source, &mClock);
        handler->mPauseFactor = 0;
        Add(source, handler);
        return {source, handler};
    }
};
} // namespace

TEST_F(InstrumentHandlers, OnlyTheProbetrixIsNotPolled)
{
    EXPECT_TRUE((Make<ZIVACollectHandlerOhausScoutPro, TestBalance>(1.0).second->IsPolledCollection()));
    EXPECT_TRUE((Make<ZIVACollectHandlerWattsUp, TestMeter>(1.0).second->IsPolledCollection()));
    EXPECT_FALSE((Make<ZIVACollectHandlerProbetrix, TestProbetrix>(1.0).second->IsPolledCollection()));
}

// --- Balance ---

TEST_F(InstrumentHandlers, BalanceLateWorkerCatchesUpOnePointPerStep)
{
    auto [source, handler] = Make<ZIVACollectHandlerOhausScoutPro, TestBalance>(2.0);
    AddSensor(source, 1, 1.0, 2.0);
    ASSERT_EQ(0, PrepareAndStart(*handler));
    EXPECT_EQ(0, handler->DoRetrieveData());
    // Held up until 6.5 s: the points due at 2, 4 and 6 s are taken on three
    // steps 40 ms apart, then the one due at 8 s.
    mClock.Advance(6500);
    struct Step
    {
        std::uint32_t advance;
        std::uint32_t points;
    };
    for (const Step& step : {Step{0, 2}, Step{40, 3}, Step{40, 4}, Step{40, 4}, Step{1379, 4}, Step{1, 5}})
    {
        mClock.Advance(step.advance);
        EXPECT_EQ(0, handler->DoRetrieveData());
        EXPECT_EQ(step.points, handler->GetPointsTaken()) << mClock.Now();
    }
    EXPECT_TRUE(SameValues({21.0, 23.0, 25.0, 27.0, 29.0}, Values(*handler, 1)));
    EXPECT_TRUE(SameValues({0.0, 2.0, 4.0, 6.0, 8.0}, Values(*handler, 0)));
    EXPECT_EQ(std::vector<int>(5, 1), source->mChannels);
}

TEST_F(InstrumentHandlers, BalanceThatCannotBeReadStoresNaNAndGoesOn)
{
    auto [source, handler] = Make<ZIVACollectHandlerOhausScoutPro, TestBalance>(1.0);
    AddSensor(source, 1, 1.0, 2.0);
    ASSERT_EQ(0, PrepareAndStart(*handler));
    source->mFail = true;
    handler->DoRetrieveData();
    source->mFail = false;
    mClock.Advance(1000);
    handler->DoRetrieveData();
    EXPECT_TRUE(SameValues({kNaN, 23.0}, Values(*handler, 1)));
    EXPECT_EQ(2u, handler->GetPointsTaken());

    source->CloseDeviceIO();
    EXPECT_EQ(-1, handler->PrepareForStart());
}

TEST_F(InstrumentHandlers, BalanceScaleDataNeedsAReplyThatParses)
{
    auto [source, handler] = Make<ZIVACollectHandlerOhausScoutPro, TestBalance>(1.0);
    struct Case
    {
        std::optional<std::string> reply;
        bool read;
        double mass;
        double time;
    };
    for (const Case& c : {Case{std::nullopt, false, 0.0, 0.0}, Case{std::string("ES"), false, 0.0, 0.0},
                          Case{std::string("12.5 g"), true, 12.5, 3.0}})
    {
        source->mReply = c.reply;
        double mass = -1.0;
        double time = -1.0;
        EXPECT_EQ(c.read, handler->GetScaleData(&mass, &time)) << c.reply.value_or("(none)");
        EXPECT_EQ(c.mass, mass);
        EXPECT_EQ(c.time, time);
    }
}

// --- Power meter ---

TEST_F(InstrumentHandlers, MeterLogsAtWholeSecondsAndItsRowsFollowThatInterval)
{
    struct Case
    {
        double period;
        bool sampleAtZero;
        unsigned interval;
        std::vector<double> times;
    };
    // The first reading steps twice the interval with sample at zero; the
    // time origin is one interval before the run's start. The meter logs
    // at the period rounded up to whole seconds.
    const Case cases[] = {
        {2.0, true, 2, {2.0, 4.0, 6.0}},
        {2.7, true, 3, {3.0, 6.0, 9.0}},
        {0.5, true, 1, {1.0, 2.0, 3.0}},
        {2.0, false, 2, {2.0, 4.0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.period) + (c.sampleAtZero ? " at zero" : ""));
        Record().SetSampleAtZero(c.sampleAtZero);
        auto [source, handler] = Make<ZIVACollectHandlerWattsUp, TestMeter>(c.period);
        AddSensor(source, 3);
        AddSensor(source, 1);
        // Readings logged before the run are discarded.
        source->Queue(-1.0, -1.0, -1.0, -1.0);
        ASSERT_EQ(0, PrepareAndStart(*handler));
        EXPECT_EQ(0u, source->Queued());
        EXPECT_EQ(std::vector<unsigned>{c.interval}, source->mIntervals);
        for (int k = 0; k < 3; ++k)
            source->Queue(10.0 + k, 20.0 + k, 30.0 + k, 40.0 + k);
        EXPECT_EQ(0, handler->DoRetrieveData());
        const size_t kept = c.times.size();
        EXPECT_TRUE(SameValues(c.times, Values(*handler, 0)));
        // Each row is [step, channel 1, channel 3].
        const std::vector<double> one{10.0, 11.0, 12.0};
        const std::vector<double> three{30.0, 31.0, 32.0};
        EXPECT_TRUE(SameValues(std::vector<double>(one.end() - static_cast<long>(kept), one.end()),
                               Values(*handler, 1)));
        EXPECT_TRUE(SameValues(std::vector<double>(three.end() - static_cast<long>(kept), three.end()),
                               Values(*handler, 3)));
    }
}

TEST_F(InstrumentHandlers, MeterThatRefusesItsIntervalIsNotPrepared)
{
    auto [source, handler] = Make<ZIVACollectHandlerWattsUp, TestMeter>(1.0);
    AddSensor(source, 2);
    source->mAccept = false;
    EXPECT_EQ(-1, handler->PrepareForStart());
    EXPECT_FALSE(handler->HasThread());
}

// --- Probetrix ---

TEST_F(InstrumentHandlers, ProbetrixTaskRunsFromStartToStopAtTheRunsRate)
{
    auto [source, handler] = Make<ZIVACollectHandlerProbetrix, TestProbetrix>(0.01);
    ASSERT_TRUE(source->mDevice->IsOpen());
    for (int channel = 1; channel <= 3; ++channel)
    {
        AddSensor(source, channel);
        ASSERT_EQ(0, source->mDevice->OSCreateChannel(channel - 1, 2));
    }
    ASSERT_EQ(0, handler->PrepareForStart());
    const auto clocks = mDAQmx.Calls("DAQmxCfgSampClkTiming");
    ASSERT_EQ(1u, clocks.size());
    EXPECT_EQ(mDAQmx.TaskHandles().front(), clocks[0].task);
    EXPECT_DOUBLE_EQ(100.0, clocks[0].arguments[0]);
    EXPECT_EQ(65536.0, clocks[0].arguments[3]);
    handler->EndWorker();
    handler->StartCollection();
    EXPECT_EQ(1u, mDAQmx.Calls("DAQmxStartTask").size());
    handler->StopCollection();
    handler->StopCollection();
    EXPECT_EQ(1u, mDAQmx.Calls("DAQmxStopTask").size());

    source->CloseDeviceIO();
    EXPECT_EQ(-1, handler->PrepareForStart());
}

// Each sensor's column comes from its own channel's place in the scan: the
// channels were created in the order 3, 1, channel 2's was refused, and the
// digital channel has no place at all.
TEST_F(InstrumentHandlers, ProbetrixColumnsFollowEachSensorsChannelInTheScan)
{
    auto [source, handler] = Make<ZIVACollectHandlerProbetrix, TestProbetrix>(0.01);
    GProbetrixDevice& device = *source->mDevice;
    mDAQmx.RefuseChannel("1-1/_sensor1_5V");
    mDAQmx.SetSource("1-1/_sensor0_5V", [](std::uint64_t k) { return 10.0 + double(k); });
    mDAQmx.SetSource("1-1/_sensor2_5V", [](std::uint64_t k) { return 30.0 + double(k); });
    // Sensor k adds 100 x k.
    for (int channel = 1; channel <= 3; ++channel)
        AddSensor(source, channel, 100.0 * channel, 1.0);
    ASSERT_EQ(0, device.OSCreateChannel(2, 2));
    ASSERT_EQ(0, device.OSCreateChannel(0, 2));
    EXPECT_EQ(-1, device.OSCreateChannel(1, 2));
    ASSERT_EQ(0, PrepareAndStart(*handler));
    mDAQmx.mAvailable = 2;
    EXPECT_EQ(0, handler->DoRetrieveData());
    EXPECT_TRUE(SameValues({110.0, 111.0}, Values(*handler, 1)));
    EXPECT_TRUE(SameValues({NAN, NAN}, Values(*handler, 2)));
    EXPECT_TRUE(SameValues({330.0, 331.0}, Values(*handler, 3)));
    // No values: nothing is stored.
    EXPECT_EQ(0, handler->DoRetrieveData());
    EXPECT_EQ(2u, Values(*handler, 1).size());
}
