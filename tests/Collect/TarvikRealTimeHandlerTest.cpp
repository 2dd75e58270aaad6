// The Tarvik real-time handler against the simulated Tarvik: the averaging
// and thinning decided before a run, the collect command, and the streamed
// records turned into calibrated points, on both transports.
#include "GPreferences.h"
#include "Tarvik.h"
#include "TarvikHandlerFixture.h"
#include "ZIVACollectHandlerRT.h"
#include "ZIVAInputStreamBinaryConverterUndersample.h"
#include "ZIVATarvikRTBinaryInputStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using RealTimeHandler = RecordedHandler<ZIVACollectHandlerRT>;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

class TarvikRealTimeHandler : public TarvikHandlerFixture
{
protected:
    // A timed run of that interval, 10 s long, sample at zero.
    void TimeBased(double interval, bool oversampling)
    {
        Record().SetCollectMode(0);
        Record().SetSampleAtZero(true);
        Record().SetDuration(10.0);
        Record().SetDeltaT(interval);
        Record().SetOversampling(oversampling);
        Record().UpdateNumSamples();
    }
    // Waits until the time record holds that many values.
    static bool WaitForRows(ZIVACollectHandler& handler, size_t rows)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline)
        {
            if (Values(handler, 0).size() >= rows)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

// Averaging several readings into a point, or thinning motion detectors
// beside analog sensors; the interface is then told the period it really
// samples at.
TEST_F(TarvikRealTimeHandler, PreparationDecidesAveragingThinningAndTheRealPeriod)
{
    struct Case
    {
        const char* name;
        std::vector<SensorKind> sensors;
        double period;
        bool oversampling;
        std::uint32_t averaging;
        std::uint32_t thinning;
        double realDeltaT;
    };
    const Case cases[] = {
        {"oversampling off", {kAnalog5V}, 0.1, false, 0, 0, 0.1},
        {"1 s of 100 readings", {kAnalog5V}, 1.0, true, 100, 0, 0.01},
        {"1 s with a motion detector: at most 30 a second", {kAnalog5V, kMotion}, 1.0, true, 30, 0, 1.0 / 30.0},
        {"0.5 s with a motion detector", {kAnalog5V, kMotion}, 0.5, true, 15, 0, 1.0 / 30.0},
        {"50 Hz with a motion detector: thinned, not averaged", {kAnalog5V, kMotion}, 0.02, true, 0, 2, 0.02},
    };
    TarvikPeer peer({"good"});
    TestTarvikSource* source = Connect(peer);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Controller().mSensors.clear();
        int channel = 1;
        for (const SensorKind& kind : c.sensors)
            AddInput(source, kind.channelKind == 0 ? channel++ : 5, kind);
        TimeBased(c.period, c.oversampling);
        RealTimeHandler handler(source);
        Controller().mMessages.clear();
        const size_t before = peer.Commands().size();
        ASSERT_EQ(0, handler.PrepareForStart());
        EXPECT_EQ(c.averaging, handler.GetAveragingCount());
        EXPECT_EQ(c.thinning, handler.GetMotionDetectorUndersampleFactor());
        EXPECT_NEAR(c.realDeltaT, handler.GetRealDeltaT(), 1e-12);
        EXPECT_NE(Controller().mMessages.end(),
                  std::find(Controller().mMessages.begin(), Controller().mMessages.end(), 289))
            << "the latest values are reset";
        const ZIVATarvikBinaryInputStream* stream = handler.GetBinaryInputStream();
        EXPECT_EQ(c.averaging > 1 ? static_cast<int>(c.averaging) : 1, stream->GetPacking());
        EXPECT_EQ(c.averaging > 1, stream->IsPackedAfterFirst()) << "sample at zero: the first record alone";
        bool wrapped = false;
        for (const ZIVAInputStreamBinaryConverter* converter : stream->GetConverters())
            wrapped = wrapped || dynamic_cast<const ZIVAInputStreamBinaryConverterUndersample*>(converter);
        EXPECT_EQ(c.thinning > 1, wrapped);

        handler.SynchronizedStart();
        const std::string command = Logged(Tarvik::MakeRealTimeCollectCommand(c.realDeltaT));
        ASSERT_TRUE(peer.WaitForCommands(before + 1));
        for (int i = 0; i < 100 && From(peer, before).back() != command; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::vector<std::string> sent = From(peer, before);
        EXPECT_EQ(command, sent.back());
        EXPECT_EQ(c.thinning > 1 ? 1 : 0, std::count(sent.begin(), sent.end(), "s{106,11,2}"));
        EXPECT_EQ("s{4,0,-1}", *std::find_if(sent.begin(), sent.end(),
                                             [](const std::string& s) { return s.rfind("s{4,", 0) == 0; }));
    }
    source->CloseDeviceIO();
    RealTimeHandler closed(source);
    EXPECT_EQ(-1, closed.PrepareForStart());
}

// Every record is a point: its time one period on from the one before, one
// calibrated value per sensor. A record stamped 0 is the interface's first
// (its values kept) or a sample it could not take (its values missing).
TEST_F(TarvikRealTimeHandler, StreamedRecordsBecomeCalibratedPointsOnBothTransports)
{
    const int kRecords = 12;
    for (const bool usb : {false, true})
    {
        SCOPED_TRACE(usb ? "USB" : "serial");
        Controller().mSensors.clear();
        const std::vector<std::string> scenario = {"good", "rtrecords=12", "rtvalues=2", "rtzero=0:5", "rtpace=2"};
        const auto peer = usb ? std::make_unique<TarvikPeer>(Kit(), scenario) : std::make_unique<TarvikPeer>(scenario);
        TestTarvikSource* source = Connect(*peer);
        AddInput(source, 1, kAnalog5V, 1.0, 2.0);
        AddInput(source, 2, kAnalog5V);
        TimeBased(0.01, false);
        RealTimeHandler handler(source);
        ASSERT_EQ(0, handler.PrepareForStart());
        handler.SynchronizedStart();
        handler.SynchronizedStartCleanup();
        ASSERT_TRUE(handler.IsCollecting());
        handler.StartCollection();
        ASSERT_TRUE(WaitForRows(handler, kRecords));
        handler.EndWorker();
        EXPECT_FALSE(handler.IsFirstRecordPending());

        std::vector<double> times;
        std::vector<double> first;
        std::vector<double> second;
        for (int k = 0; k < kRecords; ++k)
        {
            times.push_back(0.01 * k);
            const bool missing = k == 5;
            first.push_back(missing ? kNaN : 1.0 + 2.0 * (100 + k) * 5.0 / 4095.0);
            second.push_back(missing ? kNaN : (200 + k) * 5.0 / 4095.0);
        }
        EXPECT_TRUE(SameValues(times, Values(handler, 0)));
        EXPECT_TRUE(SameValues(first, Values(handler, 1)));
        EXPECT_TRUE(SameValues(second, Values(handler, 2)));
        handler.StopCollection();
    }
}

// An averaged run at 20 points a second: the interface reads every 0.01 s
// and stamps each reading with that. With a sample at time zero the first
// reading alone is the point at 0; every later point averages five
// readings and lies 0.05 s on. Without it the first five readings (time 0)
// are dropped and the points lie at 0.05, 0.10, ...
TEST_F(TarvikRealTimeHandler, AnAveragedRunStartsAtZeroInEvenSteps)
{
    const double kPeriod = 0.05;
    const int kReadings = 5;
    const int kPoints = 6;
    for (const bool atZero : {true, false})
    {
        SCOPED_TRACE(atZero ? "sample at zero" : "no sample at zero");
        Controller().mSensors.clear();
        // The readings the run takes: the lone first one, if any, then
        // kPoints groups of five.
        const int records = (atZero ? 1 : kReadings) + kPoints * kReadings;
        TarvikPeer peer({"good", "rtrecords=" + std::to_string(records), "rtvalues=1", "rtpace=1"});
        TestTarvikSource* source = Connect(peer);
        AddInput(source, 1, kAnalog5V);
        TimeBased(kPeriod, true);
        Record().SetSampleAtZero(atZero);
        Record().UpdateNumSamples();
        RealTimeHandler handler(source);
        ASSERT_EQ(0, handler.PrepareForStart());
        ASSERT_EQ(static_cast<std::uint32_t>(kReadings), handler.GetAveragingCount());
        handler.SynchronizedStart();
        handler.SynchronizedStartCleanup();
        handler.StartCollection();
        const size_t rows = atZero ? kPoints + 1 : kPoints;
        ASSERT_TRUE(WaitForRows(handler, rows));
        handler.EndWorker();

        // Reading k has the code 100 + k: a point's value is the mean code
        // of its readings, in volts.
        std::vector<double> times;
        std::vector<double> volts;
        if (atZero)
        {
            times.push_back(0.0);
            volts.push_back(100.0 * 5.0 / 4095.0);
        }
        const int first = atZero ? 1 : kReadings;
        for (int j = 0; j < kPoints; ++j)
        {
            times.push_back(kPeriod * (j + 1));
            const double meanCode = 100.0 + first + kReadings * j + (kReadings - 1) / 2.0;
            volts.push_back(meanCode * 5.0 / 4095.0);
        }
        EXPECT_TRUE(SameValues(times, Values(handler, 0)));
        EXPECT_TRUE(SameValues(volts, Values(handler, 1)));
        handler.StopCollection();
    }
}
} // namespace
