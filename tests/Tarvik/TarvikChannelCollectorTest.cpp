// The collector of one channel of a Tarvik event collection: calibrated
// samples, gate transitions, event counts and the counters it keeps.
#include "AssertionTesting.h"

#include "SCalibrationRecord.h"
#include "ZIVACollectHandler.h"
#include "ZIVASensor.h"
#include "ZIVATarvikChannelCollector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A linear calibration y = k0 + k1 x with the operation code and name.
SCalibrationRecord Linear(double k0, double k1, int operation = 0, const std::wstring& idName = L"")
{
    // The coefficients are in ascending order, so Linear(1, 2) turns 2 into 5. The tests below
    // pass the operation codes 1001, 1002, 1003 and 1008 to get transitions, pendulum timing,
    // motion timing and event counting.
    SCalibrationRecord record;
    record.equationType = 1;
    record.coefficients = {k0, k1};
    record.interfaceOp = operation;
    record.idName = idName;
    return record;
}

// The collector is given the addresses of the records and the sensor. They are declared before it,
// and members are destroyed in reverse order, so they outlive it.
class ChannelCollectorTest : public ::testing::Test
{
protected:
    ChannelCollectorTest()
    {
        valueRecord.channel = 5;
        timeRecord.channel = 0;
        collector.mValueRecord = &valueRecord;
        collector.mTimeRecord = &timeRecord;
    }
    // A photogate on the collector with the calibration, reset for a run.
    void Photogate(const SCalibrationRecord& calibration, bool digitalEvents = true, bool timesFlag = true)
    {
        // The sensor has its type and calibration before the collector is reset, because the reset
        // refreshes the probe type and prepares the run.
        sensor.SetSensorTypeCode(7);
        sensor.SetCurrentCalibration(calibration);
        collector.SetSensor(&sensor);
        collector.ResetForCollect(true, digitalEvents, timesFlag);
    }

    SCollectSharedData valueRecord;
    SCollectSharedData timeRecord;
    ZIVASensor sensor;
    ZIVATarvikChannelCollector collector;
};

TEST_F(ChannelCollectorTest, StateWordsBecomeGateTransitions)
{
    Photogate(Linear(0, 1, 1001));
    // A word of 1 is gate state 0 and a word of 0 is state 1. The states here are 0, 0, 1, 1, 0. A
    // repeated state is no transition, so the points at 0.2 and 0.4 go, and both lists are
    // shortened in place.
    std::vector<double> words = {1, 1, 0, 0, 1};
    std::vector<double> times = {0.1, 0.2, 0.3, 0.4, 0.5};
    EXPECT_EQ(3, collector.SavePoints(false, words, &times));
    EXPECT_EQ((std::vector<double>{0, 1, 0}), words);
    EXPECT_EQ((std::vector<double>{0.1, 0.3, 0.5}), times);
    EXPECT_EQ(3, collector.GetValuesCounted());
    EXPECT_EQ(3, collector.GetTimesCounted());
    // With times saved, the last value is the time of the last transition, not its state.
    EXPECT_EQ(0.5, collector.GetLastValue());
    // The gate state carries over to the next block.
    words = {1, 0};
    times = {0.6, 0.7};
    // The first word repeats state 0, in which the previous block ended, so just the change to
    // state 1 at 0.7 is saved.
    EXPECT_EQ(1, collector.SavePoints(false, words, &times));
    EXPECT_EQ((std::vector<double>{1}), words);

    // A valid offset moves every time.
    ZIVATarvikChannelCollector shifted;
    shifted.mValueRecord = &valueRecord;
    shifted.mTimeRecord = &timeRecord;
    shifted.SetSensor(&sensor);
    // The first argument turns counting off: the points are still converted and returned, but the
    // counters stay at 0.
    shifted.ResetForCollect(false, true, true);
    shifted.SetTimeOffset(10);
    EXPECT_TRUE(shifted.IsTimeOffsetValid());
    words = {1, 1, 0, 0, 1};
    times = {0.1, 0.2, 0.3, 0.4, 0.5};
    shifted.SavePoints(false, words, &times);
    ASSERT_EQ(3u, times.size());
    // The sum 10 + 0.1 is rounded in binary, so these times are compared with a tolerance.
    EXPECT_DOUBLE_EQ(10.1, times[0]);
    EXPECT_DOUBLE_EQ(10.3, times[1]);
    EXPECT_DOUBLE_EQ(10.5, times[2]);
    EXPECT_EQ(0, shifted.GetValuesCounted()) << "counting is off";
    // NaN stands for no offset, which is also what a new collector starts with.
    shifted.SetTimeOffset(kNaN);
    EXPECT_FALSE(shifted.IsTimeOffsetValid());
}

TEST_F(ChannelCollectorTest, ABadTimeDropsOnlyItsPoint)
{
    Photogate(Linear(0, 1, 1001));
    // The states are 0, 1, 1, 0, and the change to 1 comes with the bad time. The dropped point
    // must not move the remembered gate state: if it did, the 1 at 0.3 would look like a repeat
    // and the transition would be lost altogether.
    std::vector<double> words = {1, 0, 0, 1};
    std::vector<double> times = {0.1, kNaN, 0.3, 0.4};
    EXPECT_FALSE(collector.GetBadTimeSeen());
    collector.SavePoints(false, words, &times);
    EXPECT_EQ((std::vector<double>{0, 1, 0}), words);
    EXPECT_EQ((std::vector<double>{0.1, 0.3, 0.4}), times);
    // The flag stays set until the next reset.
    EXPECT_TRUE(collector.GetBadTimeSeen());
    collector.ResetForCollect(true, true, true);
    EXPECT_FALSE(collector.GetBadTimeSeen());
}

TEST_F(ChannelCollectorTest, PendulumAndMotionTimingChooseTheFirstPoint)
{
    Photogate(Linear(0, 1, 1002, L"PHOTO_PENDULUM"));
    EXPECT_TRUE(collector.IsPhotoPendulum());
    EXPECT_TRUE(collector.IsPendulumTiming());
    // Words 1 are gate state 0: nothing is kept before the first state 1.
    std::vector<double> words = {1, 1, 0, 1};
    std::vector<double> times = {0.1, 0.2, 0.3, 0.4};
    // The states are 0, 0, 1, 0, so the run starts with the 1 at 0.3. Without the pendulum rule it
    // would start with the 0 at 0.1, as in the plain transition test.
    collector.SavePoints(false, words, &times);
    EXPECT_EQ((std::vector<double>{1, 0}), words);
    EXPECT_EQ((std::vector<double>{0.3, 0.4}), times);

    ZIVASensor motionSensor;
    motionSensor.SetSensorTypeCode(7);
    motionSensor.SetCurrentCalibration(Linear(0, 1, 1003, L"PHOTO_MOTION"));
    for (const bool digitalEvents : {true, false})
    {
        // A new collector for each pass keeps the gate state and first time of the previous pass
        // out of this one.
        ZIVATarvikChannelCollector motion;
        motion.mValueRecord = &valueRecord;
        motion.mTimeRecord = &timeRecord;
        motion.SetSensor(&motionSensor);
        motion.ResetForCollect(true, digitalEvents, true);
        EXPECT_EQ(digitalEvents, motion.IsMotionTiming());
        words = {0, 1, 0};
        times = {2.0, 2.5, 3.25};
        motion.SavePoints(false, words, &times);
        // Motion timing needs digital events. It then subtracts the first time, 2.0, so 3.25
        // becomes 1.25; otherwise the times stay as they came. These fractions are exact in
        // binary, so plain equality will do.
        EXPECT_EQ(digitalEvents ? (std::vector<double>{0, 0.5, 1.25}) : (std::vector<double>{2.0, 2.5, 3.25}),
                  times);
    }
}

TEST_F(ChannelCollectorTest, EventCountingGivesCalibratedCounts)
{
    struct Case
    {
        bool digitalEvents;
        int startCount;
        std::vector<double> counts;
    };
    // Words of 0 are counted, the word of 1 between them isn't, so three words give two counts.
    // Without digital events the stored count is one higher than the one set: 5 is kept as 6, and
    // the points count 7 and 8.
    const Case cases[] = {
        {true, 0, {1, 2}},
        {false, 0, {2, 3}},
        {true, 5, {6, 7}},
        {false, 5, {7, 8}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.startCount);
        Photogate(Linear(0, 10, 1008), c.digitalEvents, true);
        EXPECT_TRUE(collector.IsEventCounting());
        // A reset for event counting leaves 0 as the last value, not the NaN of a new collector.
        EXPECT_EQ(0.0, collector.GetLastValue());
        collector.SetEventCount(c.startCount);
        EXPECT_EQ(c.digitalEvents ? c.startCount : c.startCount + 1, collector.GetEventCount());
        std::vector<double> words = {0, 1, 0};
        std::vector<double> times = {0.1, 0.2, 0.3};
        EXPECT_EQ(2, collector.SavePoints(false, words, &times));
        std::vector<double> expected;
        // The calibration is applied to the count, not to the word: counts 7 and 8 become 70 and
        // 80.
        for (double count : c.counts)
            expected.push_back(10 * count);
        EXPECT_EQ(expected, words);
        EXPECT_EQ((std::vector<double>{0.1, 0.3}), times);
    }
    // Counting in digital-events mode without the times flag saves no time.
    Photogate(Linear(0, 1, 1008), true, false);
    std::vector<double> words = {0, 1, 0};
    std::vector<double> times = {0.1, 0.2, 0.3};
    // Two points are still returned, but with no time saved the last value is the count, 2,
    // instead of a time.
    EXPECT_EQ(2, collector.SavePoints(false, words, &times));
    EXPECT_EQ(2, collector.GetValuesCounted());
    EXPECT_EQ(0, collector.GetTimesCounted());
    EXPECT_EQ(2.0, collector.GetLastValue());
}

TEST_F(ChannelCollectorTest, SampledValuesAreCalibratedAndTheFirstDroppedWhenAsked)
{
    sensor.SetSensorTypeCode(2);
    sensor.SetCurrentCalibration(Linear(1, 2));
    collector.SetSensor(&sensor);
    collector.ResetForCollect(true, false, false);
    // The number of points to drop is set after the reset and before the first points arrive.
    collector.mPointsToDrop = 1;
    std::vector<double> values = {1, 2, 3, 4, 5};
    EXPECT_EQ(4, collector.SavePoints(false, values, nullptr));
    // The 1 is dropped and 1 + 2x is applied to the rest: 2 becomes 5 and 5 becomes 11.
    EXPECT_EQ((std::vector<double>{5, 7, 9, 11}), values);
    EXPECT_EQ(4, collector.GetValuesCounted());
    EXPECT_EQ(11.0, collector.GetLastValue());
    values = {1, 2};
    EXPECT_EQ(2, collector.SavePoints(false, values, nullptr)) << "only the run's first point goes";

    // One point at a time: the first is dropped, the next calibrated.
    collector.ResetForCollect(true, false, false);
    collector.mPointsToDrop = 1;
    double value = 1;
    // A dropped point returns false and isn't counted, so the counter below stands at 1 after two
    // calls.
    EXPECT_FALSE(collector.SavePoint(&value, nullptr));
    value = 2;
    EXPECT_TRUE(collector.SavePoint(&value, nullptr));
    EXPECT_EQ(5.0, value);
    EXPECT_EQ(1, collector.GetValuesCounted());
    double time = 0.25;
    value = 2;
    EXPECT_TRUE(collector.SavePoint(&value, &time));
    EXPECT_EQ(2.0, value) << "a point with a time is not calibrated";
    EXPECT_EQ(0.25, collector.GetLastValue());
    EXPECT_EQ(1, collector.GetTimesCounted());

    // Without a calibration the values pass.
    ZIVASensor bare;
    bare.SetSensorTypeCode(2);
    collector.SetSensor(&bare);
    collector.ResetForCollect(true, false, false);
    // Dropping goes with calibrating: the sensor has no calibration, so the first value stays
    // although one point was to be dropped.
    collector.mPointsToDrop = 1;
    values = {1, 2, 3};
    EXPECT_EQ(3, collector.SavePoints(false, values, nullptr));
    EXPECT_EQ((std::vector<double>{1, 2, 3}), values);
}

TEST_F(ChannelCollectorTest, IgnoredAndLivePointsAreNotSaved)
{
    Photogate(Linear(0, 1, 1001));
    collector.mIgnore = true;
    std::vector<double> words = {1, 0};
    std::vector<double> times = {0.1, 0.2};
    // An ignoring collector empties both lists, so the caller has no stale points left to use.
    EXPECT_EQ(0, collector.SavePoints(false, words, &times));
    EXPECT_TRUE(words.empty());
    EXPECT_TRUE(times.empty());
    double value = 1;
    EXPECT_FALSE(collector.SavePoint(&value, nullptr));
    EXPECT_EQ(0, collector.GetValuesCounted());

    // Live readouts: the gate's current state goes to the record.
    collector.SetSensor(&sensor);
    EXPECT_FALSE(collector.mIgnore) << "a sensor clears ignore";
    words = {1, 0};
    times = {0.1, 0.2};
    // A live block isn't saved: the result and the counters stay 0. The last word, 0, makes the
    // current state 1, and that state is what the record receives.
    EXPECT_EQ(0, collector.SavePoints(true, words, &times));
    EXPECT_EQ((std::vector<double>{1}), valueRecord.values);
    EXPECT_EQ(1.0, collector.GetLastValue());
    EXPECT_EQ(0, collector.GetValuesCounted());
}

TEST_F(ChannelCollectorTest, AnUnusedCollectorOnlyRefreshesItsTypeAndBadTimeFlag)
{
    ZIVATarvikChannelCollector unused;
    EXPECT_EQ(1, unused.mHandlerNumber);
    EXPECT_TRUE(std::isnan(unused.GetLastValue()));
    EXPECT_TRUE(std::isnan(unused.GetTimeOffset()));
    // No record is attached, so the reset goes no further than the type and the flag.
    unused.ResetForCollect(true, true, true);
    EXPECT_EQ(0, unused.GetProbeType());
    EXPECT_FALSE(unused.IsFirstPointPending()) << "the run was not prepared";

    // Without a sensor, the time column's collector is the time channel.
    ZIVATarvikChannelCollector time;
    // The record's channel is 0, the time column. With a record attached the reset prepares the
    // run, and the first point is then pending.
    time.mValueRecord = &timeRecord;
    time.ResetForCollect(true, false, false);
    EXPECT_EQ(1, time.GetProbeType());
    EXPECT_TRUE(time.IsFirstPointPending());
}

TEST_F(ChannelCollectorTest, MissingRecordsAreProgrammingErrors)
{
    Photogate(Linear(0, 1, 1001));
    // A collector that is handed times must have a time record to go with them.
    collector.mTimeRecord = nullptr;
    std::vector<double> words = {1};
    std::vector<double> times = {0.1};
    EXPECT_ASSERTION(collector.SavePoints(false, words, &times), "ZIVATarvikChannelCollector::SavePoints");
    EXPECT_ASSERTION(collector.SavePoint(nullptr, nullptr), "ZIVATarvikChannelCollector::SavePoint");
}
} // namespace
