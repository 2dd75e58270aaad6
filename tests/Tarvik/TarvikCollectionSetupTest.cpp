// The Tarvik source's side of a collection: which handler runs for which
// settings, the legal sample periods and the interface's memory limit, the
// corrections of the collection record, averaging, synchronization, the
// deferred output commands and the averaged live readings.
#include "AssertionTesting.h"
#include "GCollectionRecord.h"
#include "SAnalogOutSettings.h"
#include "SDeferredCommand.h"
#include "Tarvik.h"
#include "TarvikSourceFixture.h"
#include "ZIVACollectHandlerDigitalRT.h"
#include "ZIVACollectHandlerNRT.h"
#include "ZIVACollectHandlerRT.h"
#include "ZIVACollectHandlerSlowRT.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
class TarvikCollectionSetup : public TarvikSourceFixture
{
protected:
    TarvikCollectionSetup()
    {
        // Record() dereferences what the controller returns, so a record must exist before a test
        // body runs. One that is already there is kept.
        if (!Controller().GetCollectionRecord(false))
            Controller().CreateDefaultCollectionRecord();
    }
    GCollectionRecord& Record() { return *Controller().GetCollectionRecord(true); }
    // A timed run of that interval and length, without sample at zero or
    // trigger.
    void TimeBased(double interval, double length)
    {
        // Mode 0 is the timed run. The tests use 1 for events with entry, 2 for selected events
        // and 3 for digital events. Because this resets the mode, a test that wants another one
        // sets it afterwards.
        Record().SetCollectMode(0);
        Record().SetSampleAtZero(false);
        Record().SetTriggerEnabled(false);
        Record().SetDuration(length);
        Record().SetDeltaT(interval);
    }
    // A sensor whose own shortest period is given.
    ZIVASensor* AddSensorWithOwnMinimum(const ZIVASource* source, int channel, const std::wstring& idName,
                                        double minimum)
    {
        ZIVASensor* sensor = AddSensor(source, channel, idName);
        // This is a copy, so the changed record has to be set on the sensor again to take effect.
        SSensorRecord record = sensor->GetSensorMapRecord();
        // The shortest period is carried in maxDelta, in spite of its name.
        record.maxDelta = minimum;
        sensor->SetSensorMapRecord(record);
        return sensor;
    }
    size_t CountHandlers(const ZIVASource* source) const
    {
        size_t count = 0;
        // The source returns null for the first index past its handlers, which ends the count.
        while (source->GetCollectHandler(count))
            ++count;
        return count;
    }
};

struct Plug
{
    int channel;
    const wchar_t* idName;
    // Zero means that the sensor sets no limit of its own.
    double ownMinimum = 0.0;
};
} // namespace

TEST_F(TarvikCollectionSetup, FindsTheShortestLegalPeriod)
{
    struct Case
    {
        const char* name;
        std::vector<Plug> sensors;
        double length;
        bool sampleAtZero;
        bool trigger;
        double minimum;
    };
    // Where the memory limits the run, the length is divided by the points that fit and rounded up
    // to a step of 0.0001 s: 10 s over 12287 points gives 0.0009. A 180 s run would need about
    // 0.0147 s that way but may use 0.004, so the memory doesn't bind it. An analog sensor's own
    // 0.05 s isn't applied, while a photogate's is. Motion detectors alone are held to 0.02 s, but
    // not once another sensor joins them.
    const std::vector<Case> cases = {
        {"nothing plugged in", {}, 10, false, false, 0.00002},
        // 10 / 12287 is 0.0008, and 12287 points of it fall short of 10 s.
        {"one analog, 10 s", {{1, L"VP5"}}, 10, false, false, 0.0009},
        {"one analog, 180 s", {{1, L"VP5"}}, 180, false, false, 0.004},
        {"two analog with their own 0.05 s",
         {{1, L"VP5", 0.05}, {2, L"VP5", 0.05}},
         180,
         false,
         false,
         0.004},
        {"a photogate's own 0.05 s", {{1, L"VP5"}, {5, L"QPG", 0.05}}, 1, false, false, 0.05},
        {"a photogate's own 0.005 s", {{1, L"VP5"}, {5, L"QPG", 0.005}}, 1, false, false, 0.0002},
        {"only motion detectors", {{5, L"MD"}, {6, L"MD"}}, 1, false, false, 0.02},
        {"a motion detector and more", {{5, L"MD"}, {1, L"VP5"}}, 1, false, false, 0.0002},
        // One point fewer per channel tips 11.058 s over 12286 points of 0.0009 s.
        {"sample at zero", {{1, L"VP5"}}, 11.058, true, false, 0.001},
        {"sample at zero with a trigger", {{1, L"VP5"}}, 11.058, true, true, 0.0009},
        {"no sample at zero", {{1, L"VP5"}}, 11.058, false, false, 0.0009},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestTarvikSource* source = MakeSource();
        for (const Plug& plug : c.sensors)
            AddSensorWithOwnMinimum(source, plug.channel, plug.idName, plug.ownMinimum);
        // Periods such as 0.0009 have no exact binary form, hence the small tolerance.
        EXPECT_NEAR(c.minimum, source->GetMinimumMeasurementPeriod(c.length, c.sampleAtZero, c.trigger),
                    1e-12);
    }
}

TEST_F(TarvikCollectionSetup, GivesThePeriodTheInterfaceWillUse)
{
    // Firmware older than this setting holds a rotary sensor to 0.01 s. With 6.05 a period of
    // 0.005 is raised to 0.01, with 6.07 it stays, and 0.5 is slow enough for either.
    SetSetting("ZUZI_MIN_TARVIK_OS_VERSION_FOR_FAST_RMS", "6.07");
    struct Case
    {
        const char* name;
        int mode;
        double interval;
        double length;
        std::vector<Plug> sensors;
        double firmware;
        double period;
    };
    // Event modes use 0.1 s whatever interval is set, shorter or longer. Two analog sensors share
    // the memory, 12287 / 2 = 6143 points each, so 20 s needs 0.00326 s, which is rounded up to
    // 0.0033.
    const std::vector<Case> cases = {
        {"events with entry", 1, 0.00123, 1, {{1, L"VP5"}}, 6.05, 0.1},
        {"selected events", 2, 5, 1, {{1, L"VP5"}}, 6.05, 0.1},
        {"a legal period", 0, 0.00123, 1, {{1, L"VP5"}}, 6.05, 0.0012},
        {"raised to the memory's minimum", 0, 0.001, 20, {{1, L"VP5"}, {2, L"VP5"}}, 6.05, 0.0033},
        {"a rotary sensor on older firmware", 0, 0.005, 1, {{5, L"RMS"}}, 6.05, 0.01},
        {"a rotary sensor on channel 6", 0, 0.005, 1, {{6, L"RMS"}}, 6.05, 0.01},
        {"a rotary sensor on newer firmware", 0, 0.005, 1, {{5, L"RMS"}}, 6.07, 0.005},
        {"a slow rotary run", 0, 0.5, 10, {{5, L"RMS"}}, 6.05, 0.5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestTarvikSource* source = MakeSource();
        source->SetFirmwareVersion(c.firmware);
        for (const Plug& plug : c.sensors)
            AddSensor(source, plug.channel, plug.idName);
        TimeBased(c.interval, c.length);
        // The mode comes after TimeBased, which would put it back to 0.
        Record().SetCollectMode(c.mode);
        EXPECT_NEAR(c.period, source->GetCollectionPeriod(&Record()), 1e-12);
        EXPECT_NEAR(c.period, source->CalculateLegalSamplePeriod(&Record()), 1e-12);
    }
}

TEST_F(TarvikCollectionSetup, ChoosesTheHandlerThatFitsTheSettings)
{
    // The family text is looked up by its key, as it may differ between languages. The probe stays
    // a VP5 in the carbon dioxide cases, so it is the family that changes the handler.
    const std::wstring carbonDioxide = GTextUtils::GetStringByKey(L"ZUZI_SENSORMAP_FAMILY_CO2");
    struct Case
    {
        const char* name;
        int mode;
        double interval;
        double length;
        std::vector<Plug> sensors;
        bool withCarbonDioxide;
        int kind;
        // A type_info can't be copied, so the case refers to it. The objects behind typeid last
        // until the program ends.
        const std::type_info& handler;
    };
    // Digital sensors and the digital event mode come before the interval: a photogate at 0.5 s
    // gets the digital handler, not the slow one. Otherwise the legal period decides, not the
    // interval asked for: 0.001 s over 180 s is raised to 0.004, which turns the fast handler into
    // the real-time one, and fast events run at 0.1 s.
    const std::vector<Case> cases = {
        {"slow", 0, 0.5, 100, {{1, L"VP5"}}, false, 0, typeid(ZIVACollectHandlerSlowRT)},
        {"real time", 0, 0.05, 10, {{1, L"VP5"}}, false, 1, typeid(ZIVACollectHandlerRT)},
        {"carbon dioxide at 0.5 s", 0, 0.5, 100, {{1, L"VP5"}}, true, 1, typeid(ZIVACollectHandlerRT)},
        {"carbon dioxide at 4 s", 0, 4, 100, {{1, L"VP5"}}, true, 0, typeid(ZIVACollectHandlerSlowRT)},
        {"digital events", 3, 0.5, 100, {{1, L"VP5"}}, false, 3, typeid(ZIVACollectHandlerDigitalRT)},
        {"a photogate", 0, 0.5, 100, {{5, L"QPG"}}, false, 3, typeid(ZIVACollectHandlerDigitalRT)},
        {"a drop counter", 1, 0.5, 100, {{6, L"QDC"}}, false, 3, typeid(ZIVACollectHandlerDigitalRT)},
        {"fast", 0, 0.001, 1, {{1, L"VP5"}}, false, 2, typeid(ZIVACollectHandlerNRT)},
        {"fast but raised by the length",
         0,
         0.001,
         180,
         {{1, L"VP5"}},
         false,
         1,
         typeid(ZIVACollectHandlerRT)},
        {"fast events", 1, 0.001, 1, {{1, L"VP5"}}, false, 1, typeid(ZIVACollectHandlerRT)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestTarvikSource* source = MakeSource();
        for (const Plug& plug : c.sensors)
        {
            ZIVASensor* sensor = AddSensor(source, plug.channel, plug.idName);
            if (c.withCarbonDioxide)
                sensor->SetSensorFamily(carbonDioxide);
        }
        TimeBased(c.interval, c.length);
        Record().SetCollectMode(c.mode);
        EXPECT_EQ(c.kind, source->GetCollectHandlerKind());
        // Made twice: the first handler goes.
        source->DUDCreateCollectHandler();
        source->DUDCreateCollectHandler();
        EXPECT_EQ(1u, CountHandlers(source));
        // Applying typeid to a null handler would throw, so the test stops here if there is none.
        ASSERT_NE(nullptr, source->GetCollectHandler(0));
        // The pointer is dereferenced so that typeid names the handler's actual class, not the
        // base class it is returned as.
        EXPECT_EQ(std::string(c.handler.name()), typeid(*source->GetCollectHandler(0)).name());
        // Only the fast handler, kind 2, has the value 620; the other kinds share 510.
        EXPECT_EQ(c.kind == 2 ? 620 : 510, source->GetSynchronizationValue());
    }
}

TEST_F(TarvikCollectionSetup, MakingTheHandlerStopsTheLiveReadouts)
{
    TestTarvikSource* source = MakeSource();
    TimeBased(0.05, 10);
    EXPECT_EQ(0, source->MarkAndStartLiveReadouts());
    // Without readouts running at this point, the check after the handler is made would pass for
    // nothing.
    ASSERT_TRUE(source->GetLiveReadoutsOn());
    source->DUDCreateCollectHandler();
    EXPECT_FALSE(source->GetLiveReadoutsOn());
    EXPECT_EQ(1u, CountHandlers(source));
}

TEST_F(TarvikCollectionSetup, FitsTheCollectionRecordToTheInterface)
{
    struct Case
    {
        const char* name;
        std::vector<Plug> sensors;
        double interval;
        double length;
        unsigned samples;
        double newInterval;
        double newLength;
        unsigned newSamples;
    };
    // In the first case the run keeps its interval and is shortened: 6142 of the 20000 points
    // leave 5 × 6142 / 20000 = 1.5355 s, and at 0.001 s that is 1535 whole samples. In the second
    // the length is kept, and 180 s at the raised 0.004 s makes 45000 samples. The photogate's run
    // keeps its 6 s although 20000 exceeds the memory limit, and its count is worked out again as
    // 6000.
    const std::vector<Case> cases = {
        // 12287 / 2 points less one.
        {"too many points", {{1, L"VP5"}, {2, L"VP5"}}, 0.001, 5, 20000, 0.001, 6142.0 * 5 / 20000, 1535},
        {"an interval below the minimum", {{1, L"VP5"}}, 0.001, 180, 180000, 0.004, 180, 45000},
        {"a digital sensor alone is not stored", {{5, L"QPG"}}, 0.001, 6, 20000, 0.001, 6, 6000},
        {"a fitting run", {{1, L"VP5"}}, 0.05, 10, 200, 0.05, 10, 200},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestTarvikSource* source = MakeSource();
        for (const Plug& plug : c.sensors)
            AddSensor(source, plug.channel, plug.idName);
        TimeBased(c.interval, c.length);
        // The sample count is set on its own and may contradict the other two: 5 s at 0.001 s
        // would be 5000 samples, not 20000. ValidateSettings has to bring the three into line.
        Record().SetNumSamples(c.samples);
        source->ValidateSettings();
        EXPECT_NEAR(c.newInterval, Record().GetDeltaT(), 1e-12);
        EXPECT_NEAR(c.newLength, Record().GetDuration(), 1e-9);
        EXPECT_EQ(c.newSamples, Record().GetNumSamples());
        EXPECT_EQ(1u, CountHandlers(source)) << "the handler is made";
    }
}

TEST_F(TarvikCollectionSetup, AveragesOneReadingPerTenMilliseconds)
{
    TestTarvikSource* source = MakeSource();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double period;
        int count;
    };
    // The count is the period divided by 0.01 s, cut to a whole number and kept between 1 and
    // 1000: 0.5 gives 50, 12 gives 1000 rather than 1200, and 0.0049 gives 1 rather than 0. Zero,
    // negative and NaN periods also give 1, and the limit must hold for 1e300, which no int can
    // take.
    for (const Case& c : {Case{0.0049, 1}, Case{0.0099, 1}, Case{0.01, 1}, Case{0.5, 50}, Case{10, 1000},
                          Case{12, 1000}, Case{1e300, 1000}, Case{0, 1}, Case{-3, 1}, Case{nan, 1}})
    {
        SCOPED_TRACE(c.period);
        EXPECT_EQ(c.count, source->GetAveragingCount(c.period));
    }
}

TEST_F(TarvikCollectionSetup, SendsTheDeferredCommandsWithTheirOwnDelays)
{
    TarvikPeer peer({"good"});
    TestTarvikSource* source = Connect(peer);
    SAnalogOutSettings sine;
    sine.waveform = 6;
    sine.frequency = 10;
    sine.amplitude = 2;
    struct Case
    {
        int code;
        int channel;
        int value;
        double number;
        std::string command;
    };
    // Channel 5 is addressed as 2011 and channel 6 as 2012. Channel 6 takes its value four bits
    // higher, so 3 is sent as 48 and the 2 of code 1 as 32. Codes 1 and 2 send fixed values and
    // ignore the command's own; codes 3 and 5 send the same start command with the period.
    const std::vector<Case> cases = {
        {0, 5, 3, 0, "s{2011,3}"},
        {0, 6, 3, 0, "s{2012,48}"},
        {1, 5, 0, 0, "s{2011,2}"},
        {1, 6, 0, 0, "s{2012,32}"},
        {2, 5, 0, 0, "s{2011,0}"},
        {2, 6, 0, 0, "s{2012,0}"},
        {3, 0, 0, 0.05, "s{3,0.05,-1,0}"},
        {5, 0, 0, 0.05, "s{3,0.05,-1,0}"},
        {4, 0, 0, 0, "s{6,0}"},
        {6, 0, 0, 0, Logged(Tarvik::MakeAnalogOutCommand(sine))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        // The peer's list grows through the whole test, so the number of commands so far marks
        // where this case's own begin.
        const size_t before = peer.Commands().size();
        SDeferredCommand command;
        command.code = c.code;
        command.channel = c.channel;
        command.value = c.value;
        command.value2 = c.number;
        command.analogOut = sine;
        command.parameter = 150;
        const auto start = std::chrono::steady_clock::now();
        source->ProcessDeferredCommand(&command);
        // ProcessDeferredCommand itself waits out the 150 ms given as the parameter. Just the
        // lower bound is checked, since a busy machine can make the call take longer.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
        // The peer receives on its own time, so the list can be compared only after the command
        // has arrived.
        ASSERT_TRUE(peer.WaitForCommands(before + 1));
        EXPECT_EQ(std::vector<std::string>{c.command}, From(peer, before));
    }

    const size_t before = peer.Commands().size();
    source->DUDHaltInterface();
    ASSERT_TRUE(peer.WaitForCommands(before + 1));
    EXPECT_EQ(std::vector<std::string>{"s"}, From(peer, before));
}

TEST_F(TarvikCollectionSetup, RefusesDeferredCommandsNoCallerMakes)
{
    // No peer: a death test's child would hand its peer the status pipe.
    TestTarvikSource* source = MakeSource();
    SDeferredCommand unknown;
    // The codes in the table above run from 0 to 6, so 7 is the first unknown one.
    unknown.code = 7;
    EXPECT_ASSERTION(source->ProcessDeferredCommand(&unknown), "ZIVATarvikSource::ProcessDeferredCommand");
    for (const int code : {1, 2})
    {
        SDeferredCommand analog;
        analog.code = code;
        // The commands for codes 1 and 2 exist for channels 5 and 6; another channel is a
        // programming error, not a command to skip.
        analog.channel = 4;
        EXPECT_ASSERTION(source->ProcessDeferredCommand(&analog), "ZIVATarvikSource::ProcessDeferredCommand");
    }
    EXPECT_ASSERTION(source->QueryForLiveData(1, nullptr), "ZIVATarvikSource::QueryForLiveData");
}

TEST_F(TarvikCollectionSetup, AveragesTheLiveReadings)
{
    SetSetting("ZUZI_AVERAGE_9_COMMANDS_LIVEREADOUT", "3");
    SetSetting("ZUZI_AVERAGE_9_COMMANDS_CALIBRATION", "2");
    TarvikPeer peer({"good", "reading=2.5"});
    TestTarvikSource* source = Connect(peer);
    double value = 0;
    EXPECT_TRUE(source->QueryForLiveData(1, &value));
    EXPECT_DOUBLE_EQ(2.5, value);
    // The number waited for is the total since the peer started, so the calibration readouts below
    // wait for 5: these three and two more.
    ASSERT_TRUE(peer.WaitForCommands(3));
    EXPECT_EQ((std::vector<std::string>{"s{9,1}", "s{9,1}", "s{9,1}"}), peer.Commands());

    // A calibration panel's readouts take their own count.
    ASSERT_EQ(0, source->MarkAndStartLiveReadouts());
    EXPECT_TRUE(source->QueryForLiveData(2, &value));
    ASSERT_TRUE(peer.WaitForCommands(5));
    EXPECT_EQ((std::vector<std::string>{"s{9,2}", "s{9,2}"}), From(peer, 3));

    source->DeleteDevice();
    // The 7 shows that the value is really written: without a transport the call succeeds and
    // stores 0, which is not the same as a reading that went unanswered.
    value = 7;
    EXPECT_TRUE(source->QueryForLiveData(1, &value)) << "no transport reads 0";
    EXPECT_EQ(0.0, value);
}

TEST_F(TarvikCollectionSetup, ALiveReadingWithoutAnAnswerIsNoValue)
{
    // A count below one is one reading.
    SetSetting("ZUZI_AVERAGE_9_COMMANDS_LIVEREADOUT", "0");
    TarvikPeer peer({"silent"});
    TestTarvikSource* source = Connect(peer);
    double value = 0;
    // An unanswered reading returns false and also overwrites the 0 with NaN, so a caller that
    // ignores the result doesn't take it for a measurement.
    EXPECT_FALSE(source->QueryForLiveData(1, &value));
    EXPECT_TRUE(std::isnan(value));
    ASSERT_TRUE(peer.WaitForCommands(1));
    EXPECT_EQ(std::vector<std::string>{"s{9,1}"}, peer.Commands());
}

TEST_F(TarvikCollectionSetup, UndersamplesOnlyAMotionDetector)
{
    TarvikPeer peer({"good"});
    TestTarvikSource* source = Connect(peer);
    ZIVASensor* detector = AddSensor(source, 5, L"MD");
    ZIVASensor* probe = AddSensor(source, 1, L"VP5");
    ZIVASensor* other = AddSensor(source, 6, L"MD");
    // Channel 1 has another kind of sensor and channel 3 has none, so neither call may send
    // anything. They come first on purpose of order: a command sent by either would stand ahead of
    // the two expected ones and fail the comparison.
    source->SetMotionDetectorUndersample(1, 2);
    source->SetMotionDetectorUndersample(3, 2);
    // A factor of 1 is sent to the detector as well, but it doesn't mark the sensor as
    // undersampled. Channel 6 is addressed as 12 and channel 5 as 11.
    source->SetMotionDetectorUndersample(6, 1);
    source->SetMotionDetectorUndersample(5, 2);
    EXPECT_TRUE(detector->GetUndersampled());
    EXPECT_FALSE(other->GetUndersampled());
    EXPECT_FALSE(probe->GetUndersampled());
    ASSERT_TRUE(peer.WaitForCommands(2));
    EXPECT_EQ((std::vector<std::string>{"s{106,12,1}", "s{106,11,2}"}), peer.Commands());
}

TEST_F(TarvikCollectionSetup, StartsAndStopsTheAnalogOutput)
{
    TarvikPeer peer({"good"});
    TestTarvikSource* source = Connect(peer);
    struct Case
    {
        int waveform;
        bool active;
    };
    // A waveform the interface does not know goes out as off.
    for (const Case& c : {Case{6, true}, Case{1, true}, Case{0, false}, Case{9, false}})
    {
        SCOPED_TRACE(c.waveform);
        SAnalogOutSettings settings;
        settings.waveform = c.waveform;
        settings.frequency = 10;
        settings.amplitude = 2;
        source->SetAnalogOutSettings(settings);
        // The flag starts out opposite to the expected result, so SendAnalogOutput has to set it
        // in both directions.
        source->SetAnalogOutputActive(!c.active);
        const size_t before = peer.Commands().size();
        source->SendAnalogOutput();
        EXPECT_EQ(c.active, source->IsAnalogOutputActive());
        ASSERT_TRUE(peer.WaitForCommands(before + 2));
        // The bare s goes out before the output command, and the order of the two is part of the
        // check.
        EXPECT_EQ((std::vector<std::string>{"s", Logged(Tarvik::MakeAnalogOutCommand(settings))}),
                  From(peer, before));
    }
    source->SetAnalogOutputActive(true);
    const size_t before = peer.Commands().size();
    source->StopAnalogOutput();
    EXPECT_FALSE(source->IsAnalogOutputActive());
    ASSERT_TRUE(peer.WaitForCommands(before + 2));
    EXPECT_EQ((std::vector<std::string>{"s", "s{401,0,0,0,5}"}), From(peer, before));
    // The 9 is left from the last pass of the loop: stopping sends a command of its own with
    // waveform 0 and doesn't store it in the source.
    EXPECT_EQ(9, source->GetAnalogOutSettings().waveform) << "the source's settings are left alone";
}

TEST_F(TarvikCollectionSetup, ClearsTheDigitalControlUnits)
{
    TarvikPeer peer({"good"});
    TestTarvikSource* source = Connect(peer);
    // The units are plugged in as 6 and then 5 with another sensor between them. The commands
    // still go out in channel order, 2011 before 2012, and the VP5 on channel 1 gets none.
    AddSensor(source, 6, L"DCU");
    AddSensor(source, 1, L"VP5");
    AddSensor(source, 5, L"DCU");
    source->ResetDigitalOutputs();
    ASSERT_TRUE(peer.WaitForCommands(2));
    EXPECT_EQ((std::vector<std::string>{"s{2011,0}", "s{2012,0}"}), peer.Commands());
}
