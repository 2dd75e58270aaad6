// The collect handlers of the Jot! family: the polled base (newest reading
// once per period, the silence check, preparation and stop), the Wren's
// bursts and its every-reading mode, the mini GC's RUN/STOP pairing and the
// Tyndrel's two time bases with its trigger-button check. Passes run on the
// test thread over the in-memory device; the tick is the fixture's.
#include "HandlerFamilyFixture.h"
#include "JotDeviceDouble.h"
#include "SimulatedJotIO.h"
#include "TraceCapture.h"

#include "ZIVACollectHandlerMiniGC.h"
#include "ZIVACollectHandlerTyndrel.h"
#include "ZIVACollectHandlerWren.h"
#include "ZIVACollectHandlerWrenBase.h"
#include "ZIVAMiniGCSource.h"
#include "ZIVATyndrelSource.h"
#include "ZIVAWrenBaseSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <type_traits>

namespace
{
const double kNaN = std::nan("");

// The family base with no sensor memory of its own.
class PlainJotSource : public ZIVAWrenBaseSource
{
public:
    using ZIVAWrenBaseSource::ZIVAWrenBaseSource;
    int DUDReadSensorDDSMemory(unsigned char*, int, int, int, int) override { return -1; }
    int DUDWriteSensorDDSMemory(const unsigned char*, int, int, int, int) override { return -1; }
};
using JotSource = OpenedSource<PlainJotSource, FakeJotDevice>;

// A Tyndrel whose live values count up from 100.
class TestTyndrelSource : public OpenedSource<ZIVATyndrelSource, FakeJotDevice>
{
public:
    using OpenedSource::OpenedSource;
    bool QueryForLiveData(int channel, double* value) override
    {
        mQueriedChannels.push_back(channel);
        *value = 100.0 + static_cast<double>(mQueriedChannels.size() - 1);
        return true;
    }
    // The fake device holds no logged run to offer.
    void CheckRemoteDataAvailable() override {}
    std::vector<int> mQueriedChannels;
};

class JotHandlers : public HandlerFamilies
{
protected:
    // Before the sources, so that it outlives their devices' use of it.
    SimulatedJotIO mLibrary;

    template <class Handler, class Source = JotSource>
    std::pair<Source*, PacedHandler<Handler>*> Make(double period, bool withSensor = true, int type = 35)
    {
        Record().SetDeltaT(period);
        Source* source = nullptr;
        if constexpr (std::is_constructible_v<Source, int, GStdObject*>)
            source = new Source(type, &Server());
        else
            source = new Source(&Server());
        auto* handler = new PacedHandler<Handler>(source, &mClock);
        Add(source, handler);
        if (withSensor)
            AddSensor(source, 1, 1.0, 2.0);
        return {source, handler};
    }
    // Passes every step ms from now until the end (ms after the start),
    // each after the readings due by then have arrived.
    template <class Handler>
    void Passes(Handler& handler, std::uint32_t end, std::uint32_t step)
    {
        const std::uint32_t start = mClock.Now();
        while (mClock.Now() - start <= end)
        {
            handler.DoRetrieveData();
            mClock.Advance(step);
        }
    }
};
} // namespace

// --- The polled base (the USB temperature probe) ---

TEST_F(JotHandlers, BaseTakesTheNewestReadingAtWholePeriodsFromTheFirstPass)
{
    auto [source, handler] = Make<ZIVACollectHandlerWrenBase>(2.0);
    FakeJotDevice& device = *source->mDevice;
    ASSERT_EQ(0, PrepareAndStart(*handler));
    EXPECT_EQ(std::vector<double>{2.0}, device.Periods());
    // A reading every 250 ms, its value the tick it arrives at.
    const std::uint32_t t0 = mClock.Now();
    for (std::uint32_t t = 0; t <= 7000; t += 250)
        device.Arrive(t0 + t, static_cast<std::int32_t>(t));
    Passes(*handler, 6900, 50);

    // The newest reading at 0, 2, 4, 6 s, through the sensor's 1 + 2x.
    EXPECT_TRUE(SameValues({1.0, 4001.0, 8001.0, 12001.0}, Values(*handler, 1)));
    EXPECT_TRUE(SameValues({0.0, 2.0, 4.0, 6.0}, Values(*handler, 0)));
    EXPECT_FALSE(source->GetTroubleReported());
}

TEST_F(JotHandlers, BaseReportsASilentDeviceAfterThePeriodPlusTheDisconnectTimeOut)
{
    ASSERT_EQ(3000u, ZIVACollectHandlerWrenBase::GetDisconnectTimeoutMs());
    {
        // Nothing ever arrives: the first pass waits the time-out in 10 ms
        // pauses, then gives up.
        auto [source, handler] = Make<ZIVACollectHandlerWrenBase>(2.0);
        ASSERT_EQ(0, PrepareAndStart(*handler));
        handler->DoRetrieveData();
        EXPECT_EQ(3000u, handler->mPausedMs.load());
        EXPECT_TRUE(source->GetTroubleReported());
        EXPECT_TRUE(Values(*handler, 1).empty());
    }
    struct Case
    {
        double period;
        std::uint32_t silence;
        bool trouble;
    };
    for (const Case& c : {Case{0.5, 3499, false}, Case{0.5, 3500, true}, Case{2.0, 4999, false},
                          Case{2.0, 5000, true}})
    {
        SCOPED_TRACE(std::to_string(c.period) + " s, " + std::to_string(c.silence) + " ms");
        auto [source, handler] = Make<ZIVACollectHandlerWrenBase>(c.period);
        ASSERT_EQ(0, PrepareAndStart(*handler));
        source->mDevice->Arrive(mClock.Now(), 7);
        handler->DoRetrieveData();
        EXPECT_EQ(0u, handler->mPausedMs.load());
        mClock.Advance(c.silence);
        handler->DoRetrieveData();
        EXPECT_EQ(c.trouble, source->GetTroubleReported());
    }
}

TEST_F(JotHandlers, BasePreparationAnswersTheFailingStepsCode)
{
    struct Case
    {
        const char* what;
        std::vector<int> stopCodes;
        int periodCode;
        bool sensor;
        int expected;
        std::vector<double> periods;
    };
    const Case cases[] = {
        {"prepared", {}, 0, true, 0, {2.0}},
        // The device answers -1 for every failure of the library.
        {"stop command fails", {-7}, 0, true, -1, {}},
        // The period set-up stops and clears the device once more.
        {"second stop fails", {0, -5}, 0, true, -1, {}},
        {"period fails", {}, -9, true, -1, {2.0}},
        {"no sensor to record", {}, 0, false, -1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto [source, handler] = Make<ZIVACollectHandlerWrenBase>(2.0, c.sensor);
        for (int code : c.stopCodes)
            FakeJotDevice::Library().FailCommand(GWrenBaseDevice::kStopMeasurements, code);
        if (c.periodCode != 0)
            FakeJotDevice::Library().Fail("JotSetMeasurementPeriod", c.periodCode);
        EXPECT_EQ(c.expected, handler->PrepareForStart());
        EXPECT_EQ(c.periods, source->mDevice->Periods());
        if (!c.sensor)
        {
            EXPECT_TRUE(source->mDevice->SentCommands().empty());
        }
    }
}

TEST_F(JotHandlers, BaseStartsInTwoStepsAndStopsTheDeviceAfterTheWorker)
{
    auto [source, handler] = Make<ZIVACollectHandlerWrenBase>(1.0);
    FakeJotDevice& device = *source->mDevice;
    ASSERT_EQ(0, handler->PrepareForStart());
    EXPECT_FALSE(handler->HasThread());
    handler->SynchronizedStart();
    EXPECT_EQ(1, device.Sent(GWrenBaseDevice::kStartMeasurements));
    EXPECT_EQ(0, device.ResponsesTaken());
    // A missing start reply does not keep the worker from starting.
    device.Library().Fail("JotGetNextResponse", -1);
    handler->SynchronizedStartCleanup();
    EXPECT_EQ(1, device.ResponsesTaken());
    EXPECT_TRUE(handler->HasThread());

    for (const int code : {0, -3})
    {
        TraceCapture trace;
        const int stops = device.Sent(GWrenBaseDevice::kStopMeasurements);
        device.Answer(GWrenBaseDevice::kStopMeasurements, code);
        handler->StopCollection();
        EXPECT_FALSE(handler->HasThread());
        EXPECT_EQ(stops + 1, device.Sent(GWrenBaseDevice::kStopMeasurements));
        EXPECT_EQ(code != 0, trace.Text().find(L"Problem with StopAndClear") != std::wstring::npos) << code;
    }
}

// --- Wren ---

TEST_F(JotHandlers, WrenAtSlowPeriodsAveragesBurstsCentredOnEachDueTime)
{
    auto [source, handler] = Make<ZIVACollectHandlerWren>(1.0, true, 33);
    handler->mPauseFactor = 0;
    FakeJotDevice& device = *source->mDevice;
    ASSERT_EQ(0, PrepareAndStart(*handler));
    EXPECT_TRUE(handler->IsPolledCollection());
    EXPECT_EQ(std::vector<double>{0.02}, device.Periods());
    EXPECT_EQ(2, device.Sent(GWrenBaseDevice::kStopMeasurements));

    // One reading per pass, 30 ms apart, its value the pass number. The
    // second burst opens once 1 - 4 x 0.02 = 0.92 s have passed: the
    // readings from 0.27 to 0.93 s are discarded.
    const std::uint32_t t0 = mClock.Now();
    for (std::int32_t j = 0; j <= 45; ++j)
    {
        mClock.Set(t0 + static_cast<std::uint32_t>(j) * 30);
        device.Arrive(mClock.Now(), j);
        handler->DoRetrieveData();
    }
    // mean(0..8) = 4 and mean(32..40) = 36, through 1 + 2x.
    EXPECT_TRUE(SameValues({9.0, 73.0}, Values(*handler, 1)));
    EXPECT_TRUE(SameValues({0.0, 1.0}, Values(*handler, 0)));
    EXPECT_EQ(46u, handler->mPausedMs.load() / 10);
}

TEST_F(JotHandlers, WrenBurstMeanIsTheTruncatedIntegerMean)
{
    for (const std::int32_t sign : {1, -1})
    {
        auto [source, handler] = Make<ZIVACollectHandlerWren>(1.0, true, 33);
        handler->mPauseFactor = 0;
        ASSERT_EQ(0, PrepareAndStart(*handler));
        // Eight of 1000 and one of 1001: 9001 / 9.
        for (int k = 0; k < 9; ++k)
            source->mDevice->Arrive(mClock.Now(), sign * (k == 4 ? 1001 : 1000));
        handler->DoRetrieveData();
        EXPECT_TRUE(SameValues({1.0 + 2.0 * sign * 1000}, Values(*handler, 1))) << sign;
    }
}

TEST_F(JotHandlers, WrenBelowTheCutOffMakesEveryReadingAPoint)
{
    auto [source, handler] = Make<ZIVACollectHandlerWren>(0.1, true, 33);
    handler->mPauseFactor = 0;
    FakeJotDevice& device = *source->mDevice;
    ASSERT_EQ(0, PrepareAndStart(*handler));
    EXPECT_FALSE(handler->IsPolledCollection());
    EXPECT_EQ(std::vector<double>{0.1}, device.Periods());
    for (std::int32_t v : {5, 6, 7})
        device.Arrive(mClock.Now(), v);
    handler->DoRetrieveData();
    device.Arrive(mClock.Now() + 100, 8);
    mClock.Advance(100);
    handler->DoRetrieveData();
    EXPECT_TRUE(SameValues({11.0, 13.0, 15.0, 17.0}, Values(*handler, 1)));
    EXPECT_TRUE(SameValues({0.0, 0.1, 0.2, 0.3}, Values(*handler, 0)));

    // Silent for the disconnect time-out: trouble, and nothing handed on.
    mClock.Advance(2999);
    handler->DoRetrieveData();
    EXPECT_FALSE(source->GetTroubleReported());
    mClock.Advance(1);
    handler->DoRetrieveData();
    EXPECT_TRUE(source->GetTroubleReported());
    EXPECT_EQ(4u, Values(*handler, 1).size());
}

TEST_F(JotHandlers, WrenSilentFromItsFirstPassIsReportedAfterTheTimeOut)
{
    auto [source, handler] = Make<ZIVACollectHandlerWren>(0.1, true, 33);
    handler->mPauseFactor = 0;
    ASSERT_EQ(0, PrepareAndStart(*handler));
    handler->DoRetrieveData();
    mClock.Advance(2999);
    handler->DoRetrieveData();
    EXPECT_FALSE(source->GetTroubleReported());
    mClock.Advance(1);
    handler->DoRetrieveData();
    EXPECT_TRUE(source->GetTroubleReported());
}

// --- Mini GC ---

TEST_F(JotHandlers, MiniGCPairsEveryStopWithARun)
{
    struct Case
    {
        const char* what;
        int stopCode;
        bool prepare;
        int stops;
        int prepared;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {"prepared run", 0, true, 1, 0, {"RUN", "STOP"}},
        {"failed preparation", -5, true, 1, -1, {"RUN", "STOP"}},
        {"stop without a run", 0, false, 1, 0, {}},
        {"stopped twice", 0, true, 2, 0, {"RUN", "STOP"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto [source, handler] = Make<ZIVACollectHandlerMiniGC>(1.0, true, 34);
        if (c.stopCode != 0)
            source->mDevice->Answer(GWrenBaseDevice::kStopMeasurements, c.stopCode);
        if (c.prepare)
        {
            EXPECT_EQ(c.prepared, handler->PrepareForStart());
        }
        for (int k = 0; k < c.stops; ++k)
            handler->StopCollection();
        EXPECT_EQ(c.commands, source->mDevice->mGCCommands);
        EXPECT_FALSE(handler->IsRunStarted());
    }
}

TEST_F(JotHandlers, MiniGCCollectsAsTheWren)
{
    auto [source, handler] = Make<ZIVACollectHandlerMiniGC>(1.0, true, 34);
    handler->mPauseFactor = 0;
    ASSERT_EQ(0, PrepareAndStart(*handler));
    EXPECT_TRUE(handler->IsPolledCollection());
    EXPECT_EQ(std::vector<double>{0.02}, source->mDevice->Periods());
    for (int k = 0; k < 9; ++k)
        source->mDevice->Arrive(mClock.Now(), 1000 + (k == 0 ? 1 : 0));
    handler->DoRetrieveData();
    EXPECT_TRUE(SameValues({2001.0}, Values(*handler, 1)));
}

// --- Tyndrel ---

TEST_F(JotHandlers, TyndrelFastRunStartsWithAMissingPointThenTakesEveryReading)
{
    auto [source, handler] = Make<ZIVACollectHandlerTyndrel, TestTyndrelSource>(0.05, true, 36);
    FakeJotDevice& device = *source->mDevice;
    ASSERT_EQ(0, PrepareAndStart(*handler));
    device.Arrive(mClock.Now(), 3);
    EXPECT_EQ(0, handler->DoRetrieveData());
    // Nothing is read on the first pass.
    EXPECT_EQ(1, device.MeasurementsAvailable());
    mClock.Advance(40);
    device.Arrive(mClock.Now(), 4);
    EXPECT_EQ(0, handler->DoRetrieveData());
    EXPECT_TRUE(SameValues({kNaN, 7.0, 9.0}, Values(*handler, 1)));
    EXPECT_TRUE(SameValues({0.0, 0.05, 0.1}, Values(*handler, 0)));
    EXPECT_TRUE(source->mQueriedChannels.empty());
    EXPECT_EQ(0u, handler->mPausedMs.load());
}

TEST_F(JotHandlers, TyndrelSlowRunAsksForOneLiveValuePerPeriod)
{
    auto [source, handler] = Make<ZIVACollectHandlerTyndrel, TestTyndrelSource>(2.0, true, 36);
    ASSERT_EQ(0, PrepareAndStart(*handler));
    Passes(*handler, 6500, 100);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), source->mQueriedChannels);
    EXPECT_TRUE(SameValues({201.0, 203.0, 205.0, 207.0}, Values(*handler, 1)));
    EXPECT_TRUE(SameValues({0.0, 2.0, 4.0, 6.0}, Values(*handler, 0)));
}

TEST_F(JotHandlers, TyndrelSilenceAsksTheStatusOnceAndStopsTheRunWhenAnswered)
{
    auto [source, handler] = Make<ZIVACollectHandlerTyndrel, TestTyndrelSource>(0.05, true, 36);
    FakeJotDevice& device = *source->mDevice;
    ASSERT_EQ(0, PrepareAndStart(*handler));
    device.SetStatusReply({0x12, 0, 0x34, 0x0A, 0, 0});
    handler->DoRetrieveData();
    device.Arrive(mClock.Now(), 1);
    handler->DoRetrieveData();
    TraceCapture trace;
    // Silent for 2.04 s: not yet; past 2.05 s: one status query.
    mClock.Advance(2040);
    handler->DoRetrieveData();
    EXPECT_EQ(0, device.Sent(GWrenBaseDevice::kGetMeasurementStatus));
    mClock.Advance(20);
    EXPECT_EQ(0, handler->DoRetrieveData());
    EXPECT_EQ(1, device.Sent(GWrenBaseDevice::kGetMeasurementStatus));
    const std::wstring traced = trace.Text();
    EXPECT_NE(std::wstring::npos, traced.find(L"Tyndrel trigger button pressed, so stop collection.\n"
                                                    L"WREN_CMD_ID_GET_MEASUREMENT_STATUS flags = 12h; "
                                                    L"lsbyteMeasurementCount = 34h; msbyteMeasurementCount = 0ah"))
        << std::string(traced.begin(), traced.end());
    EXPECT_EQ(1, StopsPosted());
    GMessenger::ClearPendingMessages();
    // The next query only after a further 2.05 s of silence.
    mClock.Advance(2040);
    handler->DoRetrieveData();
    EXPECT_EQ(1, device.Sent(GWrenBaseDevice::kGetMeasurementStatus));
    mClock.Advance(20);
    handler->DoRetrieveData();
    EXPECT_EQ(2, device.Sent(GWrenBaseDevice::kGetMeasurementStatus));
    EXPECT_EQ(1, StopsPosted());
    GMessenger::ClearPendingMessages();
    EXPECT_FALSE(source->GetTroubleReported());

    // A query that fails is trouble communicating, and its -1 the answer.
    device.Answer(GWrenBaseDevice::kGetMeasurementStatus, -4);
    mClock.Advance(2060);
    EXPECT_EQ(-1, handler->DoRetrieveData());
    EXPECT_TRUE(source->GetTroubleReported());
    EXPECT_EQ(0, StopsPosted());
}
