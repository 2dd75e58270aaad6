// Measuring with a Solvanta unit: legal periods, start and stop, reading
// the buffered values, live readouts and zeroing.
#include "SolvantaFixture.h"

#include <chrono>
#include <cmath>
#include <deque>
#include <limits>
#include <thread>

using namespace solvanta_test;

namespace
{
using Bytes = std::vector<unsigned char>;
using Commands = std::vector<int>;
using Values = std::vector<int>;

// The periods set on the unit: (channel, period).
std::vector<std::pair<int, double>> PeriodsSet(const FakeRKIO& library)
{
    // The library's log keeps arguments as doubles in the order of the calls, so the result shows
    // which period was set first. Channel -1 stands for the whole unit.
    std::vector<std::pair<int, double>> set;
    for (const FakeRKIO::Call& call : library.Calls("SetPeriod"))
        set.emplace_back(static_cast<int>(call.arguments[0]), call.arguments[1]);
    return set;
}

// Values each one more than the one before, from first.
std::vector<std::int32_t> Ramp(std::int32_t first, int count)
{
    // Ten values from 100 run to 109. Their mean of 104.5 becomes 104 in integers, which the
    // averaging tests count on.
    std::vector<std::int32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(first + i);
    return values;
}
} // namespace

TEST_F(SolvantaUnits, AMotionDetectorAmongFasterChannelsIsSlowedByAWholeFactor)
{
    Unit* source = Make("periods");
    ZIVASensor* motion = MotionDetector(source, 5);
    Analog(source, 1);
    struct Case
    {
        const char* what;
        double period;
        double threshold;
        double motionPeriod;
        bool anyway;
        const char* neverUndersample;
        unsigned factor;
        double unitPeriod;
    };
    const Case cases[] = {
        {"live readouts", 0.02, 0.25, 0.25, true, "0", 12, 0.25 / 12},
        {"never undersampled", 0.02, 0.25, 0.25, true, "1", 1, 0.02},
        {"slower than the threshold", 0.3, 0.25, 0.25, true, "0", 1, 0.3},
        {"a whole factor", 0.01, 0.02, 0.04, false, "0", 4, 0.01},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetSetting("ZUZI_SOLVANTA_MD_NEVER_UNDERSAMPLES", c.neverUndersample);
        // All cases share one source, so the log is emptied for PeriodsSet to see this case's
        // calls alone.
        mLibrary.ClearLog();
        EXPECT_EQ(0, source->SetupMeasurementPeriods(c.period, 1, c.threshold, c.motionPeriod, c.anyway));
        EXPECT_EQ(c.factor, source->GetMDFactor());
        const auto set = PeriodsSet(mLibrary);
        // With a factor of 1 the unit's own period is enough. A larger factor needs a second call
        // for the motion detector's channel, and it must come after the unit's.
        ASSERT_EQ(c.factor > 1 ? 2u : 1u, set.size());
        EXPECT_EQ(-1, set[0].first);
        EXPECT_NEAR(c.unitPeriod, set[0].second, 1e-12);
        if (c.factor > 1)
        {
            EXPECT_EQ(motion->GetChannelIndex(), set[1].first);
            EXPECT_NEAR(c.unitPeriod * c.factor, set[1].second, 1e-12) << "the motion detector's period";
        }
        EXPECT_EQ(1000.0, mLibrary.Calls("SetPeriod").at(0).arguments[2]);
    }
}

// Both calls differ in the last argument alone. With nothing faster to serve, the factor stays 1;
// when it is asked for anyway, 0.04 / 0.02 gives 2.
TEST_F(SolvantaUnits, AMotionDetectorAloneIsNotOversampledUnlessAsked)
{
    Unit* source = Make("md-alone");
    MotionDetector(source, 5);
    EXPECT_EQ(0, source->SetupMeasurementPeriods(0.02, 1, 0.02, 0.04, false));
    EXPECT_EQ(1u, source->GetMDFactor());
    EXPECT_EQ(0, source->SetupMeasurementPeriods(0.02, 1, 0.02, 0.04, true));
    EXPECT_EQ(2u, source->GetMDFactor());
}

TEST_F(SolvantaUnits, PeriodsAreWholeTicksAtLeastTheShortestAndSlowerForTwoAnalogSensors)
{
    Unit* source = Make("ticks");
    FakeRKIO::Unit& unit = mLibrary.Named("ticks");
    unit.tick = 0.001;
    unit.minimumPeriod = 0.002;
    Analog(source, 1);
    struct Case
    {
        double requested;
        unsigned divisor;
        double expected;
    };
    // With a tick of 0.001 s, 0.0257 is cut to 25 ticks. 0.0011 would be one tick and is raised to
    // the shortest period, 0.002. 0.05 with divisor 2 gives 0.025, and 0.02 must stay 20 ticks and
    // not lose one to rounding.
    const Case cases[] = {{0.0257, 1, 0.025}, {0.0011, 1, 0.002}, {0.05, 2, 0.025}, {0.02, 1, 0.02}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.requested);
        double legal = 0.0;
        unsigned factor = 0;
        source->ComputeLegalPeriod(c.requested, c.divisor, &legal, &factor, 0.02, 0.04, false);
        EXPECT_NEAR(c.expected, legal, 1e-12);
        EXPECT_EQ(1u, factor);
    }
    // Tick and shortest period both drop to 10 microseconds, so neither of them slows the next
    // requests and the number of analog sensors decides.
    unit.tick = 0.00001;
    unit.minimumPeriod = 0.00001;
    double legal = 0.0;
    // The factor may be left out by passing null.
    source->ComputeLegalPeriod(0.00001, 1, &legal, nullptr, 0.02, 0.04, false);
    EXPECT_NEAR(0.00001, legal, 1e-15);
    // The second analog sensor makes the same request ten times slower, 0.0001 s in place of
    // 0.00001.
    Analog(source, 2);
    source->ComputeLegalPeriod(0.00001, 1, &legal, nullptr, 0.02, 0.04, false);
    EXPECT_NEAR(0.0001, legal, 1e-15) << "two analog sensors";
}

TEST_F(SolvantaUnits, AFailedPeriodIsReportedWithItsStatus)
{
    Unit* source = Make("period-fail");
    MotionDetector(source, 5);
    Analog(source, 1);
    // The statuses are used up in the order they are given: the unit's period succeeds, then the
    // motion detector's fails with 6. Both calls happen because 0.25 against 0.02 gives a factor
    // above 1.
    mLibrary.Fail("SetPeriod", 0);
    mLibrary.Fail("SetPeriod", 6);
    EXPECT_EQ(6, source->SetupMeasurementPeriods(0.02, 1, 0.25, 0.25, true)) << "the motion detector's";
    EXPECT_EQ(1, TroublePosted(source->GetID()));
}

TEST_F(SolvantaUnits, TheCollectionPeriodKeepsHighSpeedRunsWithinTheirPoints)
{
    Unit* source = Make("high-speed");
    Analog(source, 1);
    struct Case
    {
        double period;
        double length;
        bool continuous;
        double expected;
    };
    // A run of 0.03 s spread over 2000 points gives 0.000015 s. For a run of 1 s the same sum
    // would give 0.0005 s, so the limit of 0.000025 s applies and the run has 40000 points. A
    // continuous run has no length to spread over and takes the limit at once.
    const Case cases[] = {
        {0.00001, 1.0, false, 0.000025},   // 100000 points: spread to the limit
        {0.00001, 0.03, false, 0.000015},  // 3000 points: spread to 2000
        {0.00001, 0.01, false, 0.00001},   // 1000 points: as asked
        {0.00001, 0.01, true, 0.000025},   // continuous: the limit
        {0.001, 10.0, false, 0.001},       // not high speed
        {0.5, 10.0, false, 0.5},           // timed by the host
        {2.0, 10.0, false, 2.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.period << " for " << c.length << (c.continuous ? " continuous" : ""));
        // The record is shared by the cases, so each one sets all four values that the period
        // depends on.
        Record().SetCollectMode(GCollectionRecord::kTimeBased);
        Record().SetDeltaT(c.period);
        Record().SetDuration(c.length);
        Record().SetContinuous(c.continuous);
        EXPECT_NEAR(c.expected, source->GetCollectionPeriod(&Record()), 1e-12);
        EXPECT_NEAR(c.expected, source->CalculateLegalSamplePeriod(&Record()), 1e-12);
    }
    // In this mode the source's own delta is the answer; the interval and duration left in the
    // record by the last case play no part.
    Record().SetCollectMode(GCollectionRecord::kEventsWithEntry);
    EXPECT_EQ(source->GetEventsWithEntryDelta(), source->GetCollectionPeriod(&Record()));
}

// Fractions of a millisecond are cut off: 0.0019 s is 1.9 ms and gives 1. 0.0004 s would give 0
// and is raised to 1, while 2.5 s would give 2500 and is held at 1000. NaN needs care, as it
// compares false with both limits and has no valid conversion to an integer.
TEST(SolvantaOversampling, IsThePeriodInWholeMillisecondsFromOneToAThousand)
{
    struct Case
    {
        double period;
        int factor;
    };
    const Case cases[] = {{0.0004, 1}, {0.0, 1}, {0.0019, 1}, {0.002, 2}, {0.5, 500},
                          {1.0, 1000}, {2.5, 1000}, {-1.0, 1}, {std::nan(""), 1}};
    // The calculation uses nothing but its argument, so a bare source without the fixture or a
    // simulated unit is enough.
    ZIVASolvantaBaseSource source(44, nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(c.factor, source.GetOversampleCount(c.period)) << c.period;
}

TEST_F(SolvantaUnits, StopAndStartCommandTheUnitAndMaskTheChannels)
{
    // Four sensors set up the mask: analog ones on 1 and 8, an input on 5 and, on 6, one added
    // with the extra flag that keeps it out of the mask.
    Unit* source = Make("start");
    Analog(source, 1);
    AddSensor(source, 5, L"QPG", 7, true);
    AddSensor(source, 6, L"DCU", 12, true, true);
    Analog(source, 8);
    const PlatformRKIO::Handle main = Main(source);
    // Making the source and adding sensors may talk to the unit; emptying the log leaves just the
    // commands of the calls under test.
    mLibrary.ClearLog();

    EXPECT_TRUE(source->StopAndClear());
    EXPECT_EQ((Commands{25}), mLibrary.Commands(main));
    EXPECT_EQ(2500.0, mLibrary.Calls("SendCmdAndGetResponse").at(0).arguments[3]);
    // The clear is one call for all channels, given as -1, and not one per channel.
    ASSERT_EQ(1, mLibrary.Count("ClearMeasurements"));
    EXPECT_EQ(-1.0, mLibrary.Calls("ClearMeasurements")[0].arguments[0]);
    EXPECT_FALSE(source->IsMeasuring());

    mLibrary.ClearLog();
    EXPECT_TRUE(source->StartMeasurements(true));
    // The channel mask goes out with 44 before 24 starts the unit, so that it starts with the
    // right channels.
    EXPECT_EQ((Commands{44, 24}), mLibrary.Commands(main));
    // Bits 1 and 5 make 2 + 32 = 34 in the first of four bytes. A bit for channel 8 would show up
    // in the second byte, which must be 0.
    EXPECT_EQ((Bytes{(1 << 1) | (1 << 5), 0, 0, 0}), mLibrary.Sent(main, 44).at(0))
        << "inputs only; channel 8 has no bit";
    EXPECT_TRUE(source->IsMeasuring());

    mLibrary.ClearLog();
    // When the unit refuses command 25 it may still be measuring, so the stop ends there and the
    // values on the unit are not cleared.
    mLibrary.SetReply("start", 25, {{}, 3, -1});
    EXPECT_FALSE(source->StopAndClear());
    EXPECT_EQ(0, mLibrary.Count("ClearMeasurements"));
}

TEST_F(SolvantaUnits, AFailedClearEndsTheStop)
{
    Unit* source = Make("clear-fail");
    mLibrary.Named("clear-fail").clearStatus = 2;
    EXPECT_FALSE(source->StopAndClear());
    EXPECT_EQ(-1, source->ClearIO());
    // Both calls above failed, yet one trouble is expected for the source, not two.
    EXPECT_EQ(1, TroublePosted(source->GetID()));
}

// A motion detector reports pairs of events, and the time from the first to the second is the
// echo. With factor 3 each pair fills three readings: two zeros, then the echo. Stamps 100 and 600
// become 0, 0, 500, and 1000 and 1700 become 0, 0, 700. The rest of the readings keep step with
// the faster channels.
TEST_F(SolvantaUnits, MotionDetectorPairsBecomeEchoTimesSpreadOverTheFactor)
{
    Unit* source = Make("echo");
    MotionDetector(source, 5);
    Analog(source, 1);
    // The motion period three times the device period: factor 3.
    ASSERT_EQ(0, source->SetupMeasurementPeriods(0.25, 1, 0.5, 0.75, false));
    ASSERT_EQ(3u, source->GetMDFactor());
    mLibrary.Waiting("echo", 5, {0, 1, 0, 1, 0, 2}, {100, 600, 1000, 1700, 2000, 2900});
    EXPECT_EQ(9, source->GetNumMeasurementsAvailable(5)) << "three pairs, each three readings";
    // Filled with -1 so that the expected zeros are known to have been written by the read.
    Values values(9, -1);
    int count = 0;
    ASSERT_EQ(0, source->ReadMeasurements(5, values.data(), nullptr, 9, &count));
    EXPECT_EQ(9, count);
    EXPECT_EQ((Values{0, 0, 500, 0, 0, 700, 0, 0, 0}), values) << "a second event of 2 is no echo";
    const auto read = mLibrary.Calls("ReadMeasurements").back();
    // Nine readings at factor 3 are three pairs, hence six events. The time stamps are fetched
    // although the caller passed null for them, since the echo is worked out from them.
    EXPECT_EQ((std::vector<double>{5, 6, 1}), read.arguments) << "six events with their time stamps";
    EXPECT_EQ(0.0, source->GetLatestCollectedValue(5));

    // A pair that does not start with 0 fails the read; its echo still counts.
    mLibrary.Waiting("echo", 5, {3, 1}, {0, 250});
    // The caller must look at the count as well as the result: the read returns -1, yet three
    // readings are stored, the last being 250 - 0. Unlike a failed library call, this posts no
    // trouble.
    EXPECT_EQ(-1, source->ReadMeasurements(5, values.data(), nullptr, 3, &count));
    EXPECT_EQ(3, count);
    EXPECT_EQ(250, values[2]);
    EXPECT_EQ(0, TroublePosted(source->GetID()));
}

TEST_F(SolvantaUnits, AnOddOrShortReadIsTracedAndStoresNothing)
{
    struct Case
    {
        const char* what;
        int channel;
        std::vector<std::int32_t> waiting;
        int request;
        const wchar_t* trace;
    };
    // With factor 2, six readings are three pairs and so six events, of which five wait. For the
    // analog channel the request of four is passed on as it is and three values wait.
    const Case cases[] = {
        {"an odd number of events", 5, {0, 10, 0, 20, 0}, 6, L"ReadMeasurements got: 5 But expected: 6"},
        {"a short analog read", 1, {7, 8, 9}, 4, L"ReadMeasurements got: 3 But expected: 4"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string name = "short-" + std::to_string(n++);
        // Each case gets a unit of its own, so the trouble counted below comes from that case
        // alone.
        Unit* source = Make(name);
        MotionDetector(source, 5);
        Analog(source, 1);
        ASSERT_EQ(0, source->SetupMeasurementPeriods(0.02, 1, 0.02, 0.04, false));
        ASSERT_EQ(2u, source->GetMDFactor());
        mLibrary.Waiting(name, c.channel, c.waiting);
        // Capturing starts after the set-up, so the text found below was traced by the read.
        TraceCapture traces;
        Values values(static_cast<std::size_t>(c.request), -7);
        int count = 0;
        EXPECT_EQ(-1, source->ReadMeasurements(c.channel, values.data(), nullptr, c.request, &count));
        EXPECT_TRUE(Contains(traces.Text(), c.trace)) << GTextUtils::ConvertWideToNarrow(traces.Text());
        EXPECT_EQ(1, TroublePosted(source->GetID()));
        // For the motion detector the -7 filler must survive and the count be 0. The analog case
        // is checked for its result, trace and trouble alone.
        if (c.channel == 5)
        {
            EXPECT_EQ(Values(6, -7), values) << "nothing stored";
            EXPECT_EQ(0, count);
        }
    }
}

TEST_F(SolvantaUnits, ARequestOfNothingFailsWithoutAsking)
{
    Unit* source = Make("nothing");
    mLibrary.ClearLog();
    int value = 0;
    // Starts at 5 to show that the failing call sets the count to 0 itself.
    int count = 5;
    EXPECT_EQ(-1, source->ReadMeasurements(1, &value, nullptr, 0, &count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(0, mLibrary.Count("ReadMeasurements"));
}

// The unit counts upwards and the source returns the differences: 5, 7, 7, 10 become 0, 2, 0, 3.
// The first total has nothing before it and gives 0.
TEST_F(SolvantaUnits, CountersReportTheirIncreases)
{
    Unit* source = Make("counter");
    AddSensor(source, 6, L"QDC", 10, true);
    ASSERT_EQ(0, source->SetupMeasurementPeriods(0.02, 1, 0.02, 0.04, false));
    mLibrary.Waiting("counter", 6, {5, 7, 7, 10});
    Values values(4);
    int count = 0;
    ASSERT_EQ(0, source->ReadMeasurements(6, values.data(), nullptr, 4, &count));
    EXPECT_EQ((Values{0, 2, 0, 3}), values);
    mLibrary.Waiting("counter", 6, {12});
    // The last total is kept between reads, so 12 is compared with the 10 of the read before and
    // gives 2.
    ASSERT_EQ(0, source->ReadMeasurements(6, values.data(), nullptr, 1, &count));
    EXPECT_EQ(2, values[0]);
    EXPECT_TRUE(source->HasRunningCounterTotals());

    // A new start begins the totals afresh.
    ASSERT_TRUE(source->StartMeasurements(true));
    EXPECT_FALSE(source->HasRunningCounterTotals());
    mLibrary.Waiting("counter", 6, {20, 21});
    ASSERT_EQ(0, source->ReadMeasurements(6, values.data(), nullptr, 2, &count));
    // Had the old total of 12 been kept over the start, this would be 8.
    EXPECT_EQ(0, values[0]);
    EXPECT_EQ(1, values[1]);
}

TEST_F(SolvantaUnits, OtherChannelsReadTheirValuesAndTimeStampsUnchanged)
{
    Unit* source = Make("plain");
    Analog(source, 2);
    mLibrary.Waiting("plain", 2, {-5, 40, 7}, {11, 12, 13});
    Values values(3);
    std::vector<std::int64_t> stamps(3);
    int count = 0;
    ASSERT_EQ(0, source->ReadMeasurements(2, values.data(), stamps.data(), 3, &count));
    EXPECT_EQ((Values{-5, 40, 7}), values);
    EXPECT_EQ((std::vector<std::int64_t>{11, 12, 13}), stamps);
    // Nothing waits any more, so the value comes from the last read, which the source remembers
    // per channel.
    EXPECT_EQ(7.0, source->GetLatestCollectedValue(2));
    EXPECT_TRUE(std::isnan(source->GetLatestCollectedValue(3))) << "nothing read on it";
    // The newest of the waiting values counts, so 1 and 2 are read and passed over.
    mLibrary.Waiting("plain", 2, {1, 2, 9});
    EXPECT_EQ(9.0, source->GetLatestCollectedValue(2)) << "all that waits is read";
}

TEST_F(SolvantaUnits, TheUnitAnswersTicksPeriodsAndVolts)
{
    Unit* source = Make("answers");
    FakeRKIO::Unit& unit = mLibrary.Named("answers");
    unit.ticks[3] = 0.5;
    unit.periods[2] = 0.125;
    EXPECT_EQ(0.00001, source->GetMeasurementPeriodTick());
    EXPECT_EQ(0.5, source->GetMeasurementTick(3));
    EXPECT_EQ(0.125, source->GetMeasurementPeriod(2, 300));
    EXPECT_EQ(300.0, mLibrary.Calls("GetPeriod").back().arguments[1]);
    EXPECT_EQ(10000.0, source->GetMaximumMeasurementPeriod(1));
    mLibrary.Waiting("answers", 4, {17});
    EXPECT_EQ(17, source->GetLatestMeasurement(4));
    // The simulated library turns 2500 raw into 2.5 V. Its log shows the channel before the raw
    // value, the reverse of the order in this call.
    EXPECT_DOUBLE_EQ(2.5, source->ConvertToVoltage(2500, 4, 3, 1));
    EXPECT_EQ((std::vector<double>{4, 2500, 3}), mLibrary.Calls("ConvertToVolts").back().arguments);
    // Checked before the next query, so that the trouble counted after it is known to come from
    // channel 5, which has no period.
    EXPECT_EQ(0, TroublePosted(source->GetID()));
    EXPECT_TRUE(std::isnan(source->GetMeasurementPeriod(5, 300)));
    EXPECT_EQ(1, TroublePosted(source->GetID()));

    // The first unit has already had its trouble posted, so a fresh one is used to count this
    // failure. The library's negative status comes back in place of a count, and callers must not
    // take it for a number of readings.
    Unit* other = Make("answers-2");
    mLibrary.Fail("GetMeasurementCount", -3);
    EXPECT_EQ(-3, other->GetNumMeasurementsAvailable(1));
    EXPECT_EQ(1, TroublePosted(other->GetID()));
}

// The first query of a run stops the unit, sets its period and mask and starts it; later queries
// just read. Arriving feeds the queries that set the unit up, Waiting the one that finds it
// running.
TEST_F(SolvantaUnits, LiveReadoutsSetTheUnitUpOncePerRunAndAverageInIntegers)
{
    Unit* source = Make("live");
    Analog(source, 1);
    mLibrary.Arriving("live", 1, Ramp(1, 10));
    const PlatformRKIO::Handle main = Main(source);
    mLibrary.ClearLog();
    double value = 0.0;
    ASSERT_TRUE(source->QueryForLiveData(1, &value));
    // The mean is taken in raw integers before the conversion: 5.5 is cut to 5, which gives 0.005
    // V and not 0.0055.
    EXPECT_DOUBLE_EQ(0.005, value) << "55 / 10 is 5";
    EXPECT_EQ((Commands{25, 44, 24}), mLibrary.Commands(main));
    EXPECT_EQ((Bytes{1 << 1, 0, 0, 0}), mLibrary.Sent(main, 44).at(0));
    const auto periods = PeriodsSet(mLibrary);
    ASSERT_EQ(1u, periods.size());
    EXPECT_NEAR(0.02, periods[0].second, 1e-12);
    EXPECT_FALSE(source->RestartPending());

    // Ten of the largest readings: their sum needs more than 32 bits.
    const std::int32_t largest = std::numeric_limits<std::int32_t>::max();
    mLibrary.Waiting("live", 1, std::vector<std::int32_t>(10, largest));
    mLibrary.ClearLog();
    ASSERT_TRUE(source->QueryForLiveData(1, &value));
    EXPECT_EQ(largest, static_cast<std::int32_t>(mLibrary.Calls("ConvertToVolts").at(0).arguments[1]));
    EXPECT_TRUE(mLibrary.Commands(main).empty()) << "set up once per run";

    // A new start only marks the set-up as due; the commands go out with the next query.
    source->DUDStartLiveReadouts();
    EXPECT_TRUE(source->RestartPending());
    mLibrary.Arriving("live", 1, std::vector<std::int32_t>(10, -3));
    mLibrary.ClearLog();
    ASSERT_TRUE(source->QueryForLiveData(1, &value));
    EXPECT_EQ((Commands{25, 44, 24}), mLibrary.Commands(main));
    EXPECT_DOUBLE_EQ(-0.003, value);
    EXPECT_EQ(0, TroublePosted(source->GetID()));
}

// An echo of 500 stands among the zeros that the factor adds. Averaged over all twelve readings it
// would shrink to 41; with the zeros left out it stays 500, or 0.5 V. When nothing but zeros
// arrive, the readout is 0 and still succeeds.
TEST_F(SolvantaUnits, LiveMotionDetectorsLeaveOutTheirZeros)
{
    Unit* source = Make("live-md");
    MotionDetector(source, 5);
    struct Case
    {
        const char* what;
        std::deque<FakeRKIO::Measurement> events;
        double volts;
    };
    const Case cases[] = {
        {"an echo among the factor's zeros", {{0, 1000}, {1, 1500}}, 0.5},
        {"only zeros", {{0, 1000}, {2, 1500}}, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Asks for a fresh set-up in each case, since the events are supplied as arriving after
        // it.
        source->DUDStartLiveReadouts();
        mLibrary.Named("live-md").arriving[5] = c.events;
        double value = -1.0;
        ASSERT_TRUE(source->QueryForLiveData(5, &value));
        EXPECT_DOUBLE_EQ(c.volts, value);
        EXPECT_EQ(12u, source->GetMDFactor()) << "the live motion period over the live period";
    }
    EXPECT_EQ(0, TroublePosted(source->GetID()));
}

TEST_F(SolvantaUnits, ALivePhotogateShowsItsLatestValue)
{
    // A gate has states rather than a level, so the latest value is shown and no mean is taken: 1,
    // 0, 1, 1 averaged in integers would be 0, while the gate now stands at 1.
    Unit* source = Make("gate");
    AddSensor(source, 5, L"QPG", 7, true);
    double value = 0.0;
    // An empty channel gives false and NaN but posts no trouble, unlike an analog channel that
    // stays short of its readings.
    EXPECT_FALSE(source->QueryForLiveData(5, &value)) << "nothing has passed the gate yet";
    EXPECT_TRUE(std::isnan(value));
    EXPECT_EQ(0, TroublePosted(source->GetID())) << "the unit is fine";

    mLibrary.Waiting("gate", 5, {1, 0, 1, 1});
    ASSERT_TRUE(source->QueryForLiveData(5, &value));
    EXPECT_EQ(1.0, value);
    mLibrary.Waiting("gate", 5, {0});
    ASSERT_TRUE(source->QueryForLiveData(5, &value));
    EXPECT_EQ(0.0, value);
    ASSERT_TRUE(source->QueryForLiveData(5, &value));
    EXPECT_EQ(0.0, value) << "kept while nothing new waits";
}

TEST_F(SolvantaUnits, TooFewLiveValuesWithinTheTimeOutAreTracedAndReported)
{
    Unit* source = Make("slow-live");
    Analog(source, 1);
    // Three values where a readout wants ten, so the query waits until its time-out.
    mLibrary.Arriving("slow-live", 1, {1, 2, 3});
    TraceCapture traces;
    const std::uint32_t begun = mClock.Now();
    double value = 0.0;
    EXPECT_FALSE(source->QueryForLiveData(1, &value));
    EXPECT_TRUE(std::isnan(value));
    // The difference of unsigned clock values stays right even if the clock wraps around. The
    // upper bound catches a query that goes on waiting well past the time-out.
    EXPECT_GE(mClock.Now() - begun, 1400u) << "the default time-out";
    EXPECT_LE(mClock.Now() - begun, 1420u);
    EXPECT_TRUE(Contains(traces.Text(), L"Couldn't get livereadouts on: " + source->GetSourceDescription(false)));
    EXPECT_TRUE(Contains(traces.Text(), L"Expected: 10 Got: 3"));
    EXPECT_EQ(1, TroublePosted(source->GetID()));
}

TEST_F(SolvantaUnits, StoppingLiveReadoutsStopsTheUnitTheirWorkerRead)
{
    Unit* source = Make("stop-live");
    Analog(source, 1);
    // The worker reads on its own thread at its own pace, so the channel gets a steady value and
    // not a counted list.
    mLibrary.Named("stop-live").steady[1] = 100;
    // The worker also asks the channels for their sensors: none has one.
    mLibrary.SetReply("stop-live", 40, {{0, 0, 0, 0}, 0, -1});
    // Without a collect handler there is no worker to end: the call reports success, and the
    // restart stays due.
    EXPECT_EQ(0, source->DUDStopLiveReadouts()) << "no handler";
    EXPECT_TRUE(source->RestartPending()) << "left alone without a handler";

    source->DUDCreateCollectHandler();
    source->DUDStartLiveReadouts();
    // The worker's first readout.
    for (int wait = 0; wait < 500 && mLibrary.Count("ConvertToVolts") == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GT(mLibrary.Count("ConvertToVolts"), 0);
    EXPECT_FALSE(source->RestartPending()) << "the worker set the unit up";
    EXPECT_EQ(0, source->DUDStopLiveReadouts());
    EXPECT_FALSE(source->RestartPending());
    const Commands commands = mLibrary.Commands(Main(source));
    ASSERT_FALSE(commands.empty());
    // The stop has to be the last command. If it went out while the worker still ran, the worker
    // could send more after it.
    EXPECT_EQ(25, commands.back()) << "stopped once the worker ended";
    EXPECT_EQ(-1.0, mLibrary.Calls("ClearMeasurements").back().arguments[0]);
    EXPECT_EQ(0, TroublePosted(source->GetID()));
}

// The sensor is zeroed through the unit, and a twin with the same record and calibration is zeroed
// by hand; both must end with the same coefficients. The raw mean of 500 is 0.5 V, and v is that
// value calibrated. Forward, the twin is zeroed at v - 0.25, reversed at -(0.25 + v).
TEST_F(SolvantaUnits, ZeroingAMotionDetectorTakesItsOffsetAndDirection)
{
    struct Case
    {
        bool reverse;
        double offset;
    };
    const Case cases[] = {{false, 0.25}, {true, 0.25}};
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reverse ? "reversed" : "forward");
        const std::string name = "zero-md-" + std::to_string(n++);
        Unit* source = Make(name);
        ZIVASensor* motion = MotionDetector(source, 5);
        motion->SetReverse(c.reverse);
        motion->SetOffset(c.offset);
        // The readings the unit measures: ten echoes of 500 ticks.
        std::vector<std::int32_t> events;
        std::vector<std::int64_t> stamps;
        // Each pass adds a start and an echo 500 ticks later: for i = 2 the stamps are 2000 and
        // 2500. Ten pairs give ten echoes with a mean of 500.
        for (int i = 0; i < 10; ++i)
        {
            events.insert(events.end(), {0, 1});
            stamps.insert(stamps.end(), {1000 * i, 1000 * i + 500});
        }
        // The same sensor zeroed by hand: the calibrated mean less the
        // offset, or its negation with the offset when reversed.
        SSensorRecord record = motion->GetSensorMapRecord();
        ZIVASensor twin(record, source->GetID(), 5, SCalibrationRecord());
        SCalibrationRecord calibration;
        motion->GetCurrentCalibrationRecord(&calibration);
        // The twin is built with an empty calibration, so the sensor's current one is copied over
        // before anything is calculated with it.
        twin.SetCurrentCalibration(calibration);
        twin.SetReverse(c.reverse);
        twin.SetOffset(c.offset);
        const double v = twin.CalibrateValue(0.5);
        twin.ZeroSensor(c.reverse ? -(c.offset + v) : v - c.offset);

        std::deque<FakeRKIO::Measurement>& arriving = mLibrary.Named(name).arriving[5];
        for (std::size_t i = 0; i < events.size(); ++i)
            arriving.push_back({events[i], stamps[i]});
        mLibrary.ClearLog();
        source->DUDZeroSensors({5});
        SCalibrationRecord zeroed;
        SCalibrationRecord expected;
        motion->GetCurrentCalibrationRecord(&zeroed);
        twin.GetCurrentCalibrationRecord(&expected);
        EXPECT_EQ(expected.coefficients, zeroed.coefficients);
        // Makes sure that zeroing did something: two sensors that both stayed unchanged would pass
        // the comparison above.
        EXPECT_NE(calibration.coefficients, zeroed.coefficients);
        // The Tyndrel's live burst: its period, mask for a collection.
        const auto periods = PeriodsSet(mLibrary);
        ASSERT_FALSE(periods.empty());
        EXPECT_NEAR(GTextUtils::GetNumberByKey(L"ZUZI_TYNDREL_LIVEREADOUTS_PERIOD", 0.05), periods[0].second, 1e-12);
        // After the usual stop, mask and start comes a final 25, so zeroing leaves the unit
        // stopped.
        EXPECT_EQ((Commands{25, 44, 24, 25}), mLibrary.Commands(Main(source)));
    }
}

// Zeroing is all or nothing: channel 1 has its ten points, but channel 2 is one short, so neither
// calibration may change.
TEST_F(SolvantaUnits, ZeroingThatGetsTooFewPointsChangesNoCalibration)
{
    Unit* source = Make("zero-few");
    ZIVASensor* analog = Analog(source, 1, 1.0, 2.0);
    ZIVASensor* other = Analog(source, 2, 1.0, 2.0);
    mLibrary.Arriving("zero-few", 1, Ramp(100, 10));
    mLibrary.Arriving("zero-few", 2, Ramp(100, 9));
    const std::uint32_t begun = mClock.Now();
    source->DUDZeroSensors({1, 2});
    SCalibrationRecord first;
    SCalibrationRecord second;
    analog->GetCurrentCalibrationRecord(&first);
    other->GetCurrentCalibrationRecord(&second);
    EXPECT_EQ((std::vector<double>{1.0, 2.0}), first.coefficients) << "only when every channel has its points";
    EXPECT_EQ((std::vector<double>{1.0, 2.0}), second.coefficients);
    // Ten points at 0.02 s take 200 ms, and zeroing waits at least twice that before it gives up.
    EXPECT_GE(mClock.Now() - begun, 400u) << "10 x 0.02 s x 2000";
    EXPECT_EQ(25, mLibrary.Commands(Main(source)).back()) << "stopped again";

    // With every point the analog sensors are zeroed at their mean.
    mLibrary.Arriving("zero-few", 1, Ramp(100, 10));
    mLibrary.Arriving("zero-few", 2, Ramp(200, 10));
    source->DUDZeroSensors({1, 2});
    analog->GetCurrentCalibrationRecord(&first);
    other->GetCurrentCalibrationRecord(&second);
    EXPECT_NE((std::vector<double>{1.0, 2.0}), first.coefficients);
    // At the mean the sensor read 1 + 2 x 0.104 = 1.208, so the first coefficient drops by that
    // much to -0.208 and the same voltage now reads 0. The slope of 2 is not part of the change.
    // The second sensor's mean of 204 gives -0.408 in the same way.
    EXPECT_DOUBLE_EQ(1.0 - (1.0 + 2.0 * 0.104), first.coefficients[0]) << "mean 104 raw, 0.104 V";
    EXPECT_DOUBLE_EQ(1.0 - (1.0 + 2.0 * 0.204), second.coefficients[0]);
}

TEST_F(SolvantaUnits, ZeroingThatCannotStartIsTraced)
{
    Unit* source = Make("zero-none");
    Analog(source, 1);
    TraceCapture traces;
    // An empty list leaves nothing to measure, and the trace names the source that could not
    // start.
    source->DUDZeroSensors({});
    EXPECT_TRUE(Contains(traces.Text(), L"Can't start zero measurements on: " + source->GetSourceDescription(false)));
    mLibrary.ClearLog();
    mLibrary.SetReply("zero-none", 25, {{}, 1, -1});
    source->DUDZeroSensors({1});
    // Once the unit refuses the stop, no mask and no start may follow. The trace was already found
    // for the empty list, so this case is judged by its commands.
    EXPECT_EQ((Commands{25}), mLibrary.Commands(Main(source)));
}
