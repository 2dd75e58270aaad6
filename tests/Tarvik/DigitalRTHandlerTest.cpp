// The Tarvik digital real-time handler against the simulated Tarvik on a
// pseudo-terminal: its preparation for each kind of run, the worker's
// processing of live records, status records and query replies, the
// two-step finish, and the digital-events mode.
#include "AssertionTesting.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GMessenger.h"
#include "GTimeUtils.h"
#include "SCalibrationRecord.h"
#include "TarvikSourceFixture.h"
#include "TraceCapture.h"
#include "ZIVACollectHandlerDigitalRT.h"
#include "ZIVAMultiChannelQuery.h"
#include "ZIVARunningTime.h"
#include "ZIVATarvikChannelCollector.h"
#include "ZIVATarvikDigitalQuery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// The handler with the steps the tests reach into.
class TestDigitalRT : public ZIVACollectHandlerDigitalRT
{
public:
    using ZIVACollectHandlerDigitalRT::ZIVACollectHandlerDigitalRT;
    ~TestDigitalRT() override { EndWorker(); }

    using ZIVACollectHandlerDigitalRT::CollectDelayedData;
    using ZIVACollectHandlerDigitalRT::DoDigitalEventKeep;
    using ZIVACollectHandlerDigitalRT::KeepDigitalEvents;

    // As the first live record would.
    void MarkFirstRecordSeen() { mFirstRecordSeen = true; }

    // Stands for the worker's stop request in the tests that call a
    // worker step on a thread of their own.
    std::atomic<bool> mQuitRequested{false};
    // The pauses are skipped (the drain at the stop of a silent interface).
    std::atomic<bool> mNoPauses{false};

protected:
    bool IsWorkerQuitting() const override
    {
        return mQuitRequested || ZIVACollectHandlerDigitalRT::IsWorkerQuitting();
    }
    void SleepMs(unsigned milliseconds) override
    {
        if (!mNoPauses)
            ZIVACollectHandlerDigitalRT::SleepMs(milliseconds);
    }
};

// A Tarvik source that lists the sensors of its digital channels first.
class DigitalFirstSource : public TestTarvikSource
{
public:
    using TestTarvikSource::TestTarvikSource;
    int GetSensorOrder(ZIVASensor* sensor) override
    {
        const int order = ZIVATarvikSource::GetSensorOrder(sensor);
        return sensor->GetChannelIndex() >= 5 ? order - 100 : order;
    }
};

// A Tarvik source that notes its wait after live readouts stop.
class WaitNotingSource : public TestTarvikSource
{
public:
    using TestTarvikSource::TestTarvikSource;
    void WaitAfterLiveReadoutsStop() override
    {
        ++mWaits;
        const ZIVACollectHandler* handler = GetCollectHandler(0);
        mWorkerStoppedFirst = handler && !handler->IsLiveReading();
        TestTarvikSource::WaitAfterLiveReadoutsStop();
    }
    int mWaits = 0;
    bool mWorkerStoppedFirst = false;
};

// The peer's events: the state word and time of event k of the channel ID,
// and the gate state the collector makes of the word.
double EventTime(int id, int k)
{
    return k / 100.0 + (id == 42 ? 0.005 : 0.0);
}
double GateState(int id, int k)
{
    return (k + id) % 2 == 0 ? 1.0 : 0.0;
}

template <class Condition>
bool WaitFor(Condition condition, int milliseconds = 5000)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < deadline)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

size_t CountOf(const std::vector<std::string>& commands, const std::string& command)
{
    return static_cast<size_t>(std::count(commands.begin(), commands.end(), command));
}

class DigitalRTTest : public TarvikSourceFixture
{
protected:
    DigitalRTTest()
    {
        if (!Controller().GetCollectionRecord(false))
            Controller().CreateDefaultCollectionRecord();
        GDataWorld* world = Brain().GetDataWorld();
        mLatest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
        mLatest->SetLatest(true);
        Controller().mLatestDataSet = mLatest;
        GColumn* time = mLatest->AddNewColumn(L"Time", L"Time", L"s", false, true);
        time->SetMatchTag(L"Time");
        Record().SetTriggerEnabled(false);
        Record().SetSampleAtZero(true);
        Record().SetOversampling(false);
        Record().SetContinuous(false);
        Record().SetTimeUnit(1);
        Run(0, 0.1, 10.0);
    }
    // What a run posted (the collection-state message of the stop's drain)
    // must not reach a later test's brain.
    ~DigitalRTTest() override { GMessenger::ClearPendingMessages(); }

    GCollectionRecord& Record() { return *Controller().GetCollectionRecord(true); }
    void Run(int mode, double interval, double length)
    {
        Record().SetCollectMode(mode);
        Record().SetDuration(length);
        Record().SetDeltaT(interval);
        Controller().SetEndTime(length);
    }

    // A sensor of the catalogue entry with a column of its own in the
    // latest run; its calibration passes readings through unchanged.
    ZIVASensor* Add(const ZIVASource* source, int channel, const std::wstring& idName)
    {
        GColumn* column = mLatest->AddNewColumn(idName + std::to_wstring(channel), idName, L"", false, true);
        ZIVASensor* sensor = Controller().AddSensor(source->GetID(), channel, idName, {column->GetID()});
        SSensorRecord record;
        EXPECT_TRUE(ZIVASensorMap::FindSensorRecordByName(idName, &record));
        sensor->SetSensorMapRecord(record);
        SCalibrationRecord calibration = record.calibrations.empty() ? SCalibrationRecord() : record.calibrations.front();
        calibration.equationType = 1;
        calibration.coefficients = {0.0, 1.0};
        sensor->SetCurrentCalibration(calibration);
        return sensor;
    }
    // The handler of the source, in place of the one it made itself.
    static TestDigitalRT* Handler(ZIVASource* source)
    {
        source->DUDDeleteCollectHandlers();
        auto* handler = new TestDigitalRT(source);
        source->DUDAddCollectHandler(handler);
        return handler;
    }
    // A source of the kind connected to the peer.
    template <class Source>
    Source* ConnectAs(const TarvikPeer& peer)
    {
        auto* source = new Source(Brain().GetSourceServer());
        Brain().GetSourceServer()->AddSource(source);
        Controller().AddSource(source);
        source->InitDevice(&peer.Port());
        source->OpenDevice(&peer.Port());
        EXPECT_TRUE(source->IsDeviceOpen());
        source->ConfigureSerialDevice();
        return source;
    }

    // The new values of the shared-data record of the channel (0: time).
    static std::vector<double> Values(ZIVACollectHandler& handler, int channel)
    {
        const StLockSharedData lock(&handler, 1000);
        EXPECT_TRUE(lock.IsLocked());
        for (const SCollectSharedData& record : handler.GetSharedData())
            if (record.channel == channel)
                return record.values;
        ADD_FAILURE() << "no record on channel " << channel;
        return {};
    }
    static size_t Count(ZIVACollectHandler& handler, int channel) { return Values(handler, channel).size(); }
    // The values of the sensor's column in the latest run.
    static std::vector<double> ColumnValues(const ZIVASensor* sensor)
    {
        const auto* column = dynamic_cast<const GColumn*>(GStdObject::GetObjectPtrFromID(sensor->GetPrimaryColumnID()));
        std::vector<double> values;
        if (!column)
            return values;
        for (std::uint32_t row = 0; row < column->GetNumCells(); ++row)
        {
            double value = 0.0;
            column->GetValue(row, value, false);
            values.push_back(value);
        }
        return values;
    }

    GDataSet* mLatest = nullptr;
};

// --- Preparation ---

// What each kind of run is prepared as: the clock, the period, the
// placeholder channel, the transfer mode and the end check.
TEST_F(DigitalRTTest, EachKindOfRunIsPreparedWithItsPeriodTransferAndClock)
{
    struct Case
    {
        const char* name;
        int mode;
        double interval;
        std::vector<std::pair<int, std::wstring>> sensors;
        double period;
        bool wallClock;
        bool placeholder;
        bool binaryCommand;
        bool binaryAtEnd;
        bool fastBinary;
        bool endCheck;
        int liveRecordSize;
    };
    const std::vector<Case> cases = {
        {"photogates alone, time based", 0, 0.1, {{5, L"QPG"}, {6, L"QPG"}}, 15000, true, true, false, false, false,
         true, 2},
        {"a photogate alone, digital events", 3, 0.1, {{5, L"QPG"}}, 15000, true, true, false, false, false, false, 2},
        {"a motion detector alone at 1 per second", 0, 1.0, {{5, L"MD"}}, 1.0, false, false, true, true, true, false,
         2},
        {"20 per second with a photogate", 0, 0.05, {{1, L"VP5"}, {5, L"QPG"}}, 0.05, false, false, true, true, true,
         false, 2},
        {"10 per second with a photogate", 0, 0.1, {{1, L"VP5"}, {5, L"QPG"}}, 0.1, false, false, false, false, false,
         false, 2},
        {"20 per second without an event channel", 0, 0.05, {{1, L"VP5"}, {2, L"VP5"}}, 0.05, false, false, false,
         false, false, false, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TarvikPeer peer({"good"});
        TestTarvikSource* source = Connect(peer);
        for (const auto& [channel, name] : c.sensors)
            Add(source, channel, name);
        Run(c.mode, c.interval, 10.0);
        TestDigitalRT* handler = Handler(source);
        const size_t before = peer.Commands().size();
        const double now = GTimeUtils::GetMilliseconds() / 1000.0;
        ASSERT_EQ(0, handler->PrepareForStart());
        EXPECT_DOUBLE_EQ(c.period, handler->GetSamplePeriod());
        EXPECT_EQ(c.wallClock, handler->GetRunningTime()->IsWallClock());
        EXPECT_EQ(c.placeholder, handler->IsDummyChannel());
        EXPECT_EQ(c.binaryAtEnd, handler->IsBinaryInput());
        EXPECT_FALSE(handler->IsNRTBinaryInput());
        EXPECT_EQ(c.fastBinary, handler->IsFastBinary());
        EXPECT_EQ(c.wallClock, handler->IsTimingOnly());
        EXPECT_EQ(c.liveRecordSize, handler->GetSizeOfLiveDataRecord());
        EXPECT_EQ(c.endCheck, handler->IsCheckingEndTime());
        EXPECT_NEAR(c.endCheck ? now + 10.0 + 2.0 : -1.0, handler->GetEndClockTime(), 0.5);
        ASSERT_TRUE(peer.WaitForCommands(before + 3));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::vector<std::string> sent = From(peer, before);
        // An analog sensor on CH1 is set up with the same command.
        const bool ch1Sensor = c.sensors.front().first == 1;
        EXPECT_EQ(c.placeholder || ch1Sensor ? 1u : 0u, CountOf(sent, "s{1,1,14}"));
        EXPECT_EQ(c.binaryCommand ? 1u : 0u, CountOf(sent, "s{4,0,-1}"));
        EXPECT_EQ(c.binaryAtEnd ? 0u : 1u, CountOf(sent, "s{4,0,0}"));
        handler->StopCollection();
    }
}

// The shortest period the digital channels allow is 0.004 s; faster runs
// are refused with the text for the sensors present, unless only timing
// sensors take part.
TEST_F(DigitalRTTest, TheConfigurationCheckRefusesPeriodsBelowFourMilliseconds)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, std::wstring>> sensors;
        double interval;
        const wchar_t* key;
    };
    const std::vector<Case> cases = {
        {"a photogate at 0.004 s", {{1, L"VP5"}, {5, L"QPG"}}, 0.004, nullptr},
        {"a photogate at 0.0039 s", {{1, L"VP5"}, {5, L"QPG"}}, 0.0039, L"ZUZI_DIGRT_ERROR_ANALOG_DIGITAL_TOO_FAST"},
        {"a drop counter at 0.0039 s", {{1, L"VP5"}, {6, L"QDC"}}, 0.0039, L"ZUZI_DIGRT_ERROR_DIGITAL_ONLY_TOO_FAST"},
        {"photogates alone at 0.0039 s", {{5, L"QPG"}}, 0.0039, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestTarvikSource* source = MakeSource();
        for (const auto& [channel, name] : c.sensors)
            Add(source, channel, name);
        Run(0, c.interval, 1.0);
        TestDigitalRT* handler = Handler(source);
        const std::wstring text = handler->CheckDigitalTimeBasedConfig(&Record());
        if (!c.key)
        {
            EXPECT_TRUE(text.empty()) << GTextUtils::ConvertWideToNarrow(text);
            continue;
        }
        std::wstring expected = GTextUtils::GetStringByKey(c.key);
        expected = GTextUtils::ReplaceAll(expected, GTextUtils::GetStringByKey(L"ZUZI_DIGRT_MAX_RATE_SUB"), L"250");
        EXPECT_EQ(expected, text);
        EXPECT_NE(std::wstring::npos, text.find(L"250"));
    }
}

// Two photogates on an interface whose first status value is below 6.063
// shift DIG1's event times by -0.0058 s; otherwise no correction.
TEST_F(DigitalRTTest, DIG1GetsItsTimeCorrectionOnlyWithTwoPhotogatesOnOlderInterfaces)
{
    struct Case
    {
        const char* name;
        const char* firmware;
        bool twoGates;
        bool corrected;
    };
    for (const Case& c : {Case{"two photogates, 6.062", "firmware=6.062", true, true},
                          Case{"two photogates, 6.063", "firmware=6.063", true, false},
                          Case{"one photogate, 6.062", "firmware=6.062", false, false}})
    {
        SCOPED_TRACE(c.name);
        TarvikPeer peer({"good", c.firmware});
        TestTarvikSource* source = Connect(peer);
        ASSERT_TRUE(source->GetStatus());
        Add(source, 5, L"QPG");
        if (c.twoGates)
            Add(source, 6, L"QPG");
        TestDigitalRT* handler = Handler(source);
        ASSERT_EQ(0, handler->PrepareForStart());
        const ZIVATarvikChannelCollector* dig1 = handler->GetChannelCollector(5);
        EXPECT_EQ(c.corrected, dig1->IsTimeOffsetValid());
        if (c.corrected)
        {
            EXPECT_DOUBLE_EQ(-0.0058, dig1->GetTimeOffset());
        }
        if (c.twoGates)
        {
            EXPECT_FALSE(handler->GetChannelCollector(6)->IsTimeOffsetValid());
        }
        handler->StopCollection();
    }
}

// A drop counter continues the count its column holds: from the next drop,
// or in the digital-events mode from the count itself.
TEST_F(DigitalRTTest, ADropCounterCountsOnFromItsColumn)
{
    for (const auto& [mode, expected] : {std::pair{0, 13}, std::pair{3, 12}})
    {
        SCOPED_TRACE(mode);
        TarvikPeer peer({"good"});
        TestTarvikSource* source = Connect(peer);
        ZIVASensor* counter = Add(source, 6, L"QDC");
        // The digital-events mode needs its photogate.
        Add(source, 5, L"QPG");
        auto* column = dynamic_cast<GColumn*>(GStdObject::GetObjectPtrFromID(counter->GetPrimaryColumnID()));
        ASSERT_NE(nullptr, column);
        for (int i = 0; i < 12; ++i)
            column->AppendValue(i);
        Run(mode, 0.1, 10.0);
        TestDigitalRT* handler = Handler(source);
        ASSERT_EQ(0, handler->PrepareForStart());
        EXPECT_EQ(expected, handler->GetChannelCollector(6)->GetEventCount());
        handler->StopCollection();
    }
}

// The live record lists the sensors in the source's order: with DIG1 before
// CH1 the order table swaps their positions.
TEST_F(DigitalRTTest, ADigitalSensorListedBeforeCH1SwapsTheirPositions)
{
    TarvikPeer peer({"good"});
    DigitalFirstSource* source = ConnectAs<DigitalFirstSource>(peer);
    Add(source, 1, L"VP5");
    Add(source, 5, L"MD");
    TestDigitalRT* handler = Handler(source);
    ASSERT_EQ(0, handler->PrepareForStart());
    EXPECT_EQ((std::array<int, 7>{0, 5, 2, 3, 4, 1, 6}), handler->GetChannelOrder());
    handler->StopCollection();
}

// The start command waits for the worker's first step; a second preparation
// while the run goes on is refused and sends nothing.
TEST_F(DigitalRTTest, TheStartGoesOutFromTheWorkerAndASecondPreparationIsRefused)
{
    TarvikPeer peer({"good"});
    TestTarvikSource* source = Connect(peer);
    Add(source, 1, L"VP5");
    Run(0, 0.25, 10.0);
    TestDigitalRT* handler = Handler(source);
    ASSERT_EQ(0, handler->PrepareForStart());
    EXPECT_EQ(3, handler->GetDeferredStart().code);
    EXPECT_DOUBLE_EQ(0.25, handler->GetDeferredStart().value2);
    EXPECT_EQ(10, handler->GetDeferredStart().parameter);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const size_t prepared = peer.Commands().size();
    EXPECT_EQ(0u, CountOf(peer.Commands(), "s{3,0.25,-1,0}")) << "not before the start";

    handler->StartCollection();
    EXPECT_TRUE(WaitFor([&] { return CountOf(peer.Commands(), "s{3,0.25,-1,0}") == 1; }));
    EXPECT_GT(peer.Commands().size(), prepared);

    const size_t running = peer.Commands().size();
    EXPECT_EQ(-1, handler->PrepareForStart());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(running, peer.Commands().size());
    EXPECT_TRUE(handler->IsCollecting());
    handler->StopCollection();
}

// --- The stream ---

// Each value of a live row reaches its own sensor's column whatever the
// order of the sensors (here the photogate stands before the rotary sensor
// that is sampled); status and odd-sized records give no rows.
TEST_F(DigitalRTTest, LiveRowsPutEachValueInItsOwnSensorsColumn)
{
    TarvikPeer peer({"good", "live=7:42", "every=10", "livecount=6", "insert=2:17", "insert=3:5"});
    TestTarvikSource* source = Connect(peer);
    Add(source, 5, L"QPG");
    Add(source, 6, L"RMS");
    Run(0, 0.1, 10.0);
    TestDigitalRT* handler = Handler(source);
    TraceCapture trace;
    ASSERT_EQ(0, handler->PrepareForStart());
    EXPECT_TRUE(handler->IsDummyChannel());
    EXPECT_FALSE(handler->IsBinaryInput());
    ASSERT_EQ(3, handler->GetSizeOfLiveDataRecord());
    handler->StartCollection();
    ASSERT_TRUE(WaitFor([&] { return Count(*handler, 6) >= 6; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::vector<double> time = Values(*handler, 0);
    const std::vector<double> gate = Values(*handler, 5);
    const std::vector<double> rotary = Values(*handler, 6);
    handler->StopCollection();

    EXPECT_EQ(std::vector<double>(6, 42.0), rotary);
    ASSERT_EQ(6u, gate.size());
    EXPECT_TRUE(std::all_of(gate.begin(), gate.end(), [](double v) { return std::isnan(v); }));
    ASSERT_EQ(6u, time.size());
    for (size_t k = 1; k < time.size(); ++k)
        EXPECT_NEAR(0.1, time[k] - time[k - 1], 1e-9) << k;
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"DigitalRT::DoProcessDataInStream: Odd size 5"));
    EXPECT_EQ(std::wstring::npos, trace.Text().find(L"Odd size 17")) << "a status record is no odd record";
}

// With the first sample dropped the first live record gives neither a row
// nor a time step, so the second is at time 0; the placeholder channel's
// value never reaches a row.
TEST_F(DigitalRTTest, TheFirstLiveRecordIsDroppedAndThePlaceholderGivesWayToTheTime)
{
    TarvikPeer peer({"good", "live=7:3", "every=10", "livecount=4"});
    TestTarvikSource* source = Connect(peer);
    Add(source, 5, L"QDC");
    Run(2, 0.1, 10.0);
    Record().SetSelectedEventTime(true);
    Record().SetRadiationInterval(0.1);
    TestDigitalRT* handler = Handler(source);
    ASSERT_EQ(0, handler->PrepareForStart());
    EXPECT_TRUE(handler->IsDropFirstSample());
    EXPECT_TRUE(handler->IsDummyChannel());
    ASSERT_EQ(3, handler->GetSizeOfLiveDataRecord());
    handler->StartCollection();
    ASSERT_TRUE(WaitFor([&] { return Count(*handler, 5) >= 3; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const std::vector<double> time = Values(*handler, 0);
    const std::vector<double> counts = Values(*handler, 5);
    const int steps = handler->GetRunningTime()->GetStepCount();
    handler->StopCollection();

    ASSERT_EQ(3u, time.size());
    EXPECT_NEAR(0.0, time[0], 1e-9);
    EXPECT_NEAR(0.1, time[1], 1e-9);
    EXPECT_NEAR(0.2, time[2], 1e-9);
    EXPECT_EQ(std::vector<double>(3, 3.0), counts);
    EXPECT_EQ(3, steps);
}

// A run of photogates alone samples only the placeholder: its events come
// as replies, in non-real-time binary, and the run ends by itself once its
// end has passed, unless it is continuous.
TEST_F(DigitalRTTest, ATimingOnlyRunFetchesItsEventsAndEndsByItselfUnlessContinuous)
{
    for (const bool continuous : {false, true})
    {
        SCOPED_TRACE(continuous ? "continuous" : "not continuous");
        TarvikPeer peer({"good", "live=0", "livecount=1", "events41=4"});
        TestTarvikSource* source = Connect(peer);
        Add(source, 5, L"QPG");
        Run(0, 0.1, 10.0);
        Record().SetContinuous(continuous);
        // The end clock then stands half a second after the preparation.
        Controller().SetEndTime(-1.5);
        TestDigitalRT* handler = Handler(source);
        ASSERT_EQ(0, handler->PrepareForStart());
        handler->StartCollection();
        ASSERT_TRUE(WaitFor([&] { return Count(*handler, 5) >= 4; }));
        const std::vector<double> time = Values(*handler, 0);
        const std::vector<double> gate = Values(*handler, 5);
        ASSERT_EQ(4u, gate.size());
        ASSERT_EQ(4u, time.size());
        for (int k = 1; k <= 4; ++k)
        {
            EXPECT_EQ(GateState(41, k), gate[static_cast<size_t>(k - 1)]) << k;
            EXPECT_NEAR(EventTime(41, k), time[static_cast<size_t>(k - 1)], 1e-6) << k;
        }
        EXPECT_GE(CountOf(peer.Commands(), "s{4,0,-1}"), 1u) << "the events came in binary";
        if (continuous)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            EXPECT_FALSE(handler->IsFinishing());
            EXPECT_FALSE(handler->IsFinished());
        }
        else
        {
            EXPECT_TRUE(WaitFor([&] { return handler->IsFinished(); }));
            EXPECT_GE(CountOf(peer.Commands(), "s{6,0}"), 1u);
        }
        handler->StopCollection();
    }
}

// A row of requested data holds the event's time and state in the event
// channel's column and NaN in every other input's; an output sensor has no
// column in the rows.
TEST_F(DigitalRTTest, ARequestedRowFillsOnlyItsOwnChannelsColumn)
{
    TarvikPeer peer({"good", "live=1.5", "every=10", "events42=3"});
    TestTarvikSource* source = Connect(peer);
    Add(source, 1, L"VP5");
    Add(source, 5, L"QPG");
    Add(source, 6, L"QPG");
    Add(source, 2, L"DCU");
    Run(0, 0.2, 10.0);
    TestDigitalRT* handler = Handler(source);
    ASSERT_EQ(0, handler->PrepareForStart());
    ASSERT_EQ(4u, handler->GetSharedData().size()) << "the time and three inputs";
    handler->StartCollection();
    const auto finiteDIG2 = [&]
    {
        const std::vector<double> v = Values(*handler, 6);
        return static_cast<size_t>(std::count_if(v.begin(), v.end(), [](double x) { return !std::isnan(x); }));
    };
    ASSERT_TRUE(WaitFor([&] { return finiteDIG2() >= 3; }));
    std::vector<double> time;
    std::vector<double> ch1;
    std::vector<double> dig1;
    std::vector<double> dig2;
    {
        const StLockSharedData lock(handler, 1000);
        ASSERT_TRUE(lock.IsLocked());
        time = Values(*handler, 0);
        ch1 = Values(*handler, 1);
        dig1 = Values(*handler, 5);
        dig2 = Values(*handler, 6);
    }
    handler->StopCollection();

    ASSERT_EQ(time.size(), ch1.size());
    ASSERT_EQ(time.size(), dig1.size());
    ASSERT_EQ(time.size(), dig2.size());
    int k = 0;
    for (size_t row = 0; row < time.size(); ++row)
    {
        EXPECT_TRUE(std::isnan(dig1[row])) << row;
        if (std::isnan(dig2[row]))
        {
            EXPECT_EQ(1.5, ch1[row]) << "a live row, " << row;
            continue;
        }
        ++k;
        EXPECT_TRUE(std::isnan(ch1[row])) << row;
        EXPECT_EQ(GateState(42, k), dig2[row]) << k;
        EXPECT_NEAR(EventTime(42, k), time[row], 1e-9) << k;
    }
    EXPECT_EQ(3, k);
}

// A finish is carried out in two steps: the request marks the run
// finishing; the worker's next step stops the interface, waits for the
// reply under way and only then reports the run finished. An interface
// that stays silent holds it no longer than its silence limit.
TEST_F(DigitalRTTest, AFinishStopsTheInterfaceBeforeTheRunReportsFinished)
{
    for (const bool silent : {false, true})
    {
        SCOPED_TRACE(silent ? "silent" : "answering");
        std::vector<std::string> scenario = {"good", "live=1.5", "every=10", "events41=3"};
        if (silent)
            scenario.push_back("mute=1");
        TarvikPeer peer(scenario);
        TestTarvikSource* source = Connect(peer);
        Add(source, 1, L"VP5");
        Add(source, 5, L"QPG");
        Run(0, 0.1, 10.0);
        TestDigitalRT* handler = Handler(source);
        TraceCapture trace;
        ASSERT_EQ(0, handler->PrepareForStart());
        handler->StartCollection();
        // The times of the three events are asked for; a silent interface
        // never answers.
        ASSERT_TRUE(WaitFor([&] { return CountOf(peer.Commands(), "s{12,41,-2,1,3}") == 1; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const size_t before = peer.Commands().size();
        const auto requested = Clock::now();
        handler->SetFinished(true);
        EXPECT_TRUE(handler->IsFinishing());
        EXPECT_FALSE(handler->IsFinished());
        ASSERT_TRUE(WaitFor([&] { return handler->IsFinished(); }, 4000));
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - requested);
        // The interface is halted and stopped (queries may go before).
        const std::vector<std::string> after = From(peer, before);
        const std::vector<std::string> stop = {"s", "s{6,0}"};
        EXPECT_NE(after.end(), std::search(after.begin(), after.end(), stop.begin(), stop.end()));
        handler->mNoPauses = true;
        handler->StopCollection();
        const bool gaveUp = trace.Text().find(L"No reply to the pending digital query") != std::wstring::npos;
        EXPECT_EQ(silent, gaveUp);
        if (silent)
        {
            EXPECT_GE(waited.count(), 1000);
        }
    }
}

// The drain at the stop runs on the main thread: an interface that has
// fallen silent with a query under way must not hold the window there. When
// the worker's finish already found it silent the stop asks nothing more;
// when the stop comes first it gives up after the same silence. Either way
// the run's rows reach the columns.
TEST_F(DigitalRTTest, AStopAfterTheInterfaceFellSilentReturnsSoonAndKeepsTheRun)
{
    for (const bool finishedFirst : {true, false})
    {
        SCOPED_TRACE(finishedFirst ? "finished first" : "stopped while finishing");
        TarvikPeer peer({"good", "live=1.5", "every=10", "events41=3", "mute=1"});
        TestTarvikSource* source = Connect(peer);
        ZIVASensor* voltage = Add(source, 1, L"VP5");
        Add(source, 5, L"QPG");
        Run(0, 0.1, 10.0);
        TestDigitalRT* handler = Handler(source);
        ASSERT_EQ(0, handler->PrepareForStart());
        handler->StartCollection();
        ASSERT_TRUE(WaitFor([&] { return CountOf(peer.Commands(), "s{12,41,-2,1,3}") == 1; }));
        ASSERT_TRUE(WaitFor([&] { return Count(*handler, 0) >= 3; }));
        handler->SetFinished(true);
        if (finishedFirst)
        {
            ASSERT_TRUE(WaitFor([&] { return handler->IsFinished(); }, 10000));
        }
        const auto stopping = Clock::now();
        handler->StopCollection();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stopping);
        // Generous for a loaded machine; the drain took 5.5 s before.
        EXPECT_LT(took.count(), finishedFirst ? 2000 : 3500);
        const std::vector<double> values = ColumnValues(voltage);
        EXPECT_GE(values.size(), 3u);
        for (const double value : values)
            EXPECT_TRUE(std::isnan(value) || value == 1.5) << value;
    }
}

// Records the interface sent before it took the stop are still on their way
// when live readouts stop: the next command waits for them and clears the
// input first, so a collection started next reads none of them as data.
// A line that went (the interface unplugged, the source has seen it hang
// up) brings no records after the stop: nothing is owed, so that closing
// the program after an unplug is not kept waiting.
TEST_F(DigitalRTTest, StoppingLiveReadoutsWaitsForTheRecordsUnderWayUnlessTheLineWent)
{
    for (const bool unplugged : {false, true})
    {
        SCOPED_TRACE(unplugged ? "the line went" : "the line is there");
        TarvikPeer peer({"good", "live=1.5", "every=10"});
        WaitNotingSource* source = ConnectAs<WaitNotingSource>(peer);
        ASSERT_NE(nullptr, source);
        Add(source, 1, L"VP5");
        TestDigitalRT* handler = Handler(source);
        ASSERT_EQ(1, source->MarkAndStartLiveReadouts());
        ASSERT_TRUE(handler->IsLiveReading());
        if (unplugged)
        {
            peer.End();
            ASSERT_TRUE(WaitFor([&] { return source->DUDBytesAvailableFromInterface() < 0; }))
                << "the hang-up is seen";
        }
        source->DUDStopLiveReadouts();
        EXPECT_FALSE(handler->IsLiveReading());
        if (unplugged)
        {
            EXPECT_EQ(0, source->mWaits);
            EXPECT_FALSE(source->IsPauseAfterStopOwed());
            continue;
        }
        EXPECT_EQ(1, source->mWaits);
        EXPECT_TRUE(source->mWorkerStoppedFirst);
        EXPECT_TRUE(source->IsPauseAfterStopOwed());
        // The halt a collection starts with; the interface does not answer it.
        source->DUDHaltInterface();
        EXPECT_FALSE(source->IsPauseAfterStopOwed());
        EXPECT_EQ(0, source->DUDBytesAvailableFromInterface()) << "the records under way were cleared";
    }
}

// While the run finishes a record of the live record's size is no live
// record: when the query under way awaits that many values, it is the reply.
TEST_F(DigitalRTTest, WhileFinishingALiveSizedRecordIsTakenAsTheAwaitedReply)
{
    TarvikPeer peer({"good", "live=1.5", "every=10", "events41=2", "mute=0"});
    TestTarvikSource* source = Connect(peer);
    Add(source, 1, L"VP5");
    Add(source, 5, L"QPG");
    TestDigitalRT* handler = Handler(source);
    ASSERT_EQ(0, handler->PrepareForStart());
    ASSERT_EQ(2, handler->GetSizeOfLiveDataRecord());
    // The test plays the worker; the query may ask for a reply of the live size.
    handler->EndWorker();
    handler->GetDigitalQueries()->SetAvoidedRequestSize(-1);
    handler->StartCollection();
    handler->ProcessDeferredCommands();
    ASSERT_TRUE(WaitFor([&] { return CountOf(peer.Commands(), "s{3,0.1,-1,0}") == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    handler->DoProcessCollectBuffer();
    ASSERT_TRUE(handler->IsFirstRecordSeen());
    const size_t before = peer.Commands().size();
    handler->DoRequestCollectPoints();
    ASSERT_TRUE(WaitFor([&] { return CountOf(From(peer, before), "s{12,41,0}") == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    handler->DoProcessCollectBuffer();
    handler->DoRequestCollectPoints();
    ASSERT_TRUE(WaitFor([&] { return CountOf(peer.Commands(), "s{12,41,-3,1,2}") == 1; }));
    ZIVATarvikDigitalQuery* query = handler->GetDigitalQueries()->GetCurrentQuery();
    ASSERT_EQ(2, query->GetExpectedReplySize());
    ASSERT_TRUE(query->IsWaitingForResponse()) << "the interface does not answer it";
    const size_t rows = Count(*handler, 0);

    handler->SetFinished(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    handler->DoProcessCollectBuffer();
    EXPECT_TRUE(query->IsReadyToRequestTimes()) << "a live-sized record answered the values";
    EXPECT_TRUE(handler->IsFinished());
    EXPECT_EQ(rows, Count(*handler, 0)) << "no live row while finishing";
    handler->mNoPauses = true;
    handler->StopCollection();
}

// A requested record that finds the shared data locked is kept, not lost,
// when the worker is asked to end while it waits; the next call takes it.
TEST_F(DigitalRTTest, ARecordWaitingForTheLockIsKeptWhenTheWorkerIsToEnd)
{
    TarvikPeer peer({"good", "events41=2"});
    TestTarvikSource* source = Connect(peer);
    Add(source, 1, L"VP5");
    Add(source, 5, L"QPG");
    TestDigitalRT* handler = Handler(source);
    ASSERT_EQ(0, handler->PrepareForStart());
    // The test plays the worker: the device comes back to this thread.
    handler->EndWorker();
    handler->MarkFirstRecordSeen();
    const size_t before = peer.Commands().size();
    handler->DoRequestCollectPoints();
    ASSERT_TRUE(WaitFor([&] { return CountOf(From(peer, before), "s{12,41,0}") == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(handler->GetDigitalQueries()->IsAwaitingResponse());

    TraceCapture trace;
    ASSERT_TRUE(handler->LockSharedData(100));
    ASSERT_TRUE(handler->UnlockDevice());
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        EXPECT_TRUE(handler->LockDevice(1000));
        handler->CollectDelayedData();
        handler->UnlockDevice();
        returned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(returned) << "it waits while nobody asks it to end";
    handler->mQuitRequested = true;
    const bool gaveUp = WaitFor([&] { return returned.load(); }, 2000);
    handler->UnlockSharedData();
    worker.join();
    ASSERT_TRUE(handler->LockDevice(1000));
    EXPECT_TRUE(gaveUp);
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Lock Failed in ZIVACollectHandlerDigitalRT::CollectDelayedData"));
    EXPECT_TRUE(handler->GetDigitalQueries()->IsAwaitingResponse()) << "the count is not taken yet";

    handler->mQuitRequested = false;
    handler->CollectDelayedData();
    EXPECT_FALSE(handler->GetDigitalQueries()->IsAwaitingResponse());
    EXPECT_TRUE(handler->GetDigitalQueries()->IsDataPending()) << "two events to ask for";
    handler->StopCollection();
}

// --- The digital-events mode ---

// Every event of the event channel becomes a row at the run's start time
// plus the event's time, with the other channels' latest values; the live
// records give no rows of their own.
TEST_F(DigitalRTTest, DigitalEventsGiveOneRowPerEventWithTheOtherChannelsLatestValues)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> scenario;
        std::vector<std::pair<int, std::wstring>> sensors;
        int eventChannel;
        int id;
        int events;
        double start;
    };
    const std::vector<Case> cases = {
        {"a photogate on DIG1 with an analog sensor on CH1",
         {"good", "live=1.25", "every=10", "events41=5"},
         {{1, L"VP5"}, {5, L"QPG"}},
         5,
         41,
         5,
         100.0},
        {"a photogate on DIG2 alone", {"good", "live=0", "livecount=1", "events42=3"}, {{6, L"QPG"}}, 6, 42, 3, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TarvikPeer peer(c.scenario);
        TestTarvikSource* source = Connect(peer);
        for (const auto& [channel, name] : c.sensors)
            Add(source, channel, name);
        Run(3, 0.1, 10.0);
        TestDigitalRT* handler = Handler(source);
        handler->SetStartTime(c.start);
        ASSERT_EQ(0, handler->PrepareForStart());
        EXPECT_EQ(c.eventChannel, handler->GetEventChannel());
        handler->StartCollection();
        ASSERT_TRUE(WaitFor([&] { return Count(*handler, c.eventChannel) >= static_cast<size_t>(c.events); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const std::vector<double> time = Values(*handler, 0);
        const std::vector<double> gate = Values(*handler, c.eventChannel);
        const std::vector<double> analog = c.sensors.size() > 1 ? Values(*handler, 1) : std::vector<double>();
        const std::uint32_t counted = handler->GetRunningTime()->GetPointCount();
        handler->StopCollection();

        ASSERT_EQ(static_cast<size_t>(c.events), time.size()) << "live rows are not emitted";
        ASSERT_EQ(static_cast<size_t>(c.events), gate.size());
        for (int k = 1; k <= c.events; ++k)
        {
            const size_t row = static_cast<size_t>(k - 1);
            EXPECT_NEAR(c.start + EventTime(c.id, k), time[row], 1e-6) << k;
            EXPECT_EQ(GateState(c.id, k), gate[row]) << k;
            if (!analog.empty())
            {
                EXPECT_EQ(1.25, analog[row]) << k;
            }
        }
        EXPECT_EQ(static_cast<std::uint32_t>(c.events), counted);
    }
}

// An event is counted even when its row would hold nothing but the time,
// and such a row is not handed on.
TEST_F(DigitalRTTest, AnEventWithoutValuesIsCountedButGivesNoRow)
{
    TestTarvikSource* source = MakeSource();
    TestDigitalRT* handler = Handler(source);
    const std::vector<double> times = {0.1, 0.2};
    handler->KeepDigitalEvents({1.0, 0.0}, &times);
    handler->DoDigitalEventKeep();
    EXPECT_EQ(2u, handler->GetRunningTime()->GetPointCount());
    EXPECT_TRUE(handler->GetEventStates().empty());
    EXPECT_TRUE(handler->GetEventTimes().empty());
    EXPECT_EQ(0u, handler->GetPendingCount());
}

// Events the interface hands over only during the drain at the stop become
// rows before the collected data goes into the columns, each value in its
// own sensor's column.
TEST_F(DigitalRTTest, EventsReadAtTheStopBecomeRowsInTheColumns)
{
    // The motion detector makes the run binary: nothing is asked for while
    // it samples, and the interface reports its events only once stopped.
    TarvikPeer peer({"good", "live=2", "every=10", "events41=4", "eventsafter=2"});
    TestTarvikSource* source = Connect(peer);
    ZIVASensor* gateSensor = Add(source, 5, L"QPG");
    ZIVASensor* motion = Add(source, 6, L"MD");
    Run(3, 0.1, 10.0);
    TestDigitalRT* handler = Handler(source);
    ASSERT_EQ(0, handler->PrepareForStart());
    ASSERT_TRUE(handler->IsFastBinary());
    handler->StartCollection();
    ASSERT_TRUE(WaitFor([&] { return handler->IsFirstRecordSeen(); }));
    handler->SetFinished(true);
    ASSERT_TRUE(WaitFor([&] { return handler->IsFinished(); }));
    handler->StopCollection();

    const std::vector<double> gate = ColumnValues(gateSensor);
    ASSERT_EQ(4u, gate.size());
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(GateState(41, k), gate[static_cast<size_t>(k - 1)]) << k;
    EXPECT_EQ(std::vector<double>(4, 2.0), ColumnValues(motion)) << "its latest value";
}

} // namespace
