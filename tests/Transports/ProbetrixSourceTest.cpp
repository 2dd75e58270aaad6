// The Probetrix source over the simulated NI-DAQmx library: opening, its
// channels, live readings and zeroing from bursts, identification, the
// digital output and the periods its clock allows.
#include "AssertionTesting.h"
#include "ProbetrixSourceFixture.h"

#include "SAutoIDValue.h"
#include "SDeferredCommand.h"

#include <cmath>

using namespace probetrix_test;

namespace
{
const double kNaN = std::nan("");

// The fixture shared by the tests below: Burst loads simulated samples with known means, 2 for
// channel 1 and 20 for channel 3, and Live asks a source for one channel's reading.
class ProbetrixSource : public ProbetrixSources
{
protected:
    // A burst in which channel index 0 reads 1, 2, 3 and index 2 reads 10,
    // 20, 30 (the scan's order is the order the channels were made).
    void Burst()
    {
        // The function gets the sample index counted from 0, so k + 1 yields 1, 2, 3 over the
        // three available samples. The two inputs differ tenfold, so a reading taken from the
        // wrong channel cannot pass for the right one.
        mDAQmx.SetSource(Channel("/_sensor0_5V"), [](std::uint64_t k) { return double(k + 1); });
        mDAQmx.SetSource(Channel("/_sensor2_5V"), [](std::uint64_t k) { return 10.0 * double(k + 1); });
        mDAQmx.mAvailable = 3;
    }
    static double Live(ZIVASource* source, int channel, bool* answered = nullptr)
    {
        // Starting from 0.0 means that a NaN seen by a caller was written by the query and is not
        // a leftover.
        double value = 0.0;
        const bool got = source->QueryForLiveData(channel, &value);
        if (answered)
            *answered = got;
        // The value is returned even when the query answers false, so a test can check both the
        // answer and what was left in the value.
        return value;
    }
};
} // namespace

TEST_F(ProbetrixSource, InitDeviceOpensOnlyAListedNamedDevice)
{
    mDAQmx.AddDevice(Name("Dev"));
    // Built by hand instead of with Make, so that no device is open before the rows below call
    // InitDevice themselves.
    auto* source = new PacedProbetrix(&Srv());
    Srv().AddSource(source);
    EXPECT_EQ(-1, source->InitDevice(nullptr));
    struct Case
    {
        GPortRef port;
        int result;
        bool device;
    };
    const std::wstring name = Port("Dev").GetLocation();
    // One source serves all rows, so the row that opens the device must stay last: after it,
    // GetProbetrixDevice would no longer be null for the others. A result of 0 does not by itself
    // mean an open device, as the port of another kind and the one with an empty third argument
    // show; only an unlisted name gives -1.
    const Case cases[] = {
        {GPortRef(GPortRef::kNoPort, name, name), 0, false},
        {GPortRef(GPortRef::kUSB, name, L""), 0, false},
        {GPortRef(GPortRef::kUSB, L"Unlisted", L"Unlisted"), -1, false},
        {GPortRef(GPortRef::kUSB, name, name), 0, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.result, source->InitDevice(&c.port));
        EXPECT_EQ(c.device, source->GetProbetrixDevice() != nullptr);
    }
    EXPECT_TRUE(source->IsDeviceOpen());
    EXPECT_EQ(0, source->DUDTestConnection());
    EXPECT_DOUBLE_EQ(1.0, source->GetFirmwareVersion());
    EXPECT_EQ(L"1", source->GetFirmwareVersionText());
    EXPECT_EQ(L"20.1", source->GetNIDAQVersionText());
}

TEST_F(ProbetrixSource, ChannelsAndTheirKinds)
{
    auto* source = Make();
    ASSERT_NE(nullptr, source);
    struct Case
    {
        int channel;
        bool analog;
        bool sonic;
    };
    for (const Case& c : {Case{1, true, false}, Case{3, true, false}, Case{4, false, true}})
    {
        EXPECT_EQ(c.analog, source->IsAnalogChannel(c.channel));
        EXPECT_EQ(c.sonic, source->IsSonicChannel(c.channel));
        EXPECT_EQ(c.sonic, source->IsDigitalChannel(c.channel));
        // The index is a plain subtraction, so channel 4 gives 0 while the analog channels 1 and 3
        // give -3 and -1.
        EXPECT_EQ(c.channel - 4, source->GetDigitalIndexFromChannelIndex(c.channel));
    }
    EXPECT_EQ(1, source->GetFirstChannelIndex());
    EXPECT_EQ(4, source->GetLastChannelIndex());
    EXPECT_EQ(40, source->GetSynchronizationClass());
}

TEST_F(ProbetrixSource, ASensorsChannelIsMadeOnceAndARefusedOneTriedAgain)
{
    auto* source = Make();
    // Set before Connect, because connecting the sensor already tries to make its channel. The
    // sensor must exist even though that attempt is refused.
    mDAQmx.Fail("DAQmxCreateAIVoltageChan");
    ZIVASensor* sensor = Connect(source, 1, L"FIVE", 2);
    ASSERT_NE(nullptr, sensor);
    EXPECT_FALSE(source->IsChannelSetUp(1));
    // A status of 0 lets the call succeed again, so the next set-up is the retry.
    mDAQmx.Fail("DAQmxCreateAIVoltageChan", 0);
    source->SetupSensor(sensor);
    // The second call finds the channel made and must add nothing, which the count of 1 below
    // confirms.
    source->SetupSensor(sensor);
    EXPECT_TRUE(source->IsChannelSetUp(1));
    EXPECT_EQ(1, source->GetProbetrixDevice()->GetAnalogChannelCount());
    const auto made = mDAQmx.Calls("DAQmxCreateAIVoltageChan");
    EXPECT_EQ(Channel("/_sensor0_5V"), made.back().text);
}

TEST_F(ProbetrixSource, ReinitializingReopensAndSetsTheSensorsUpAgain)
{
    auto* source = Make();
    // Channel 3 is connected before channel 1 on purpose: the order of connection may then differ
    // from the controller's order, which is the one that counts after reopening.
    Connect(source, 3, L"TEN", 16);
    Connect(source, 1, L"FIVE", 2);
    const size_t tasksBefore = mDAQmx.TaskHandles().size();
    source->ReinitializeInterface();
    EXPECT_EQ(tasksBefore + 3, mDAQmx.TaskHandles().size()); // identification, then two new tasks
    EXPECT_TRUE(source->IsChannelSetUp(1));
    EXPECT_TRUE(source->IsChannelSetUp(3));
    // In the controller's order.
    std::vector<ZIVASensor*> sensors;
    C().GetSensorPtrVector(sensors, 0, source->GetID());
    ASSERT_EQ(2u, sensors.size());
    const auto* device = source->GetProbetrixDevice();
    // GetScanPosition takes a channel index counted from 0, hence the - 1. The controller's first
    // sensor must now hold position 0, whichever channel it is on.
    EXPECT_EQ(0, device->GetScanPosition(sensors[0]->GetChannelIndex() - 1));
    EXPECT_EQ(1, device->GetScanPosition(sensors[1]->GetChannelIndex() - 1));
}

TEST_F(ProbetrixSource, LiveReadingsAverageEachSensorsOwnChannel)
{
    auto* source = Make();
    // Set up in the order 3, 1: the scan holds channel 3 first whatever the
    // controller's order.
    Connect(source, 3, L"FIVE", 2);
    Connect(source, 1, L"FIVE", 2);
    std::vector<ZIVASensor*> sensors;
    C().GetSensorPtrVector(sensors, 0, source->GetID());
    ASSERT_EQ(2u, sensors.size());
    // The channels are taken from the controller's list because it is the query for its first
    // sensor that takes a burst; the later sensor is answered from the same samples.
    const int first = sensors[0]->GetChannelIndex();
    const int second = sensors[1]->GetChannelIndex();

    // Before any burst: nothing.
    bool answered = true;
    EXPECT_TRUE(std::isnan(Live(source, second, &answered)));
    EXPECT_FALSE(answered);

    Burst();
    // Indexed by channel less 1: (1 + 2 + 3) / 3 = 2 for channel 1 and (10 + 20 + 30) / 3 = 20 for
    // channel 3. Channel 2 has no sensor, so its entry is a filler.
    const double expected[] = {2.0, 0.0, 20.0};
    EXPECT_DOUBLE_EQ(expected[first - 1], Live(source, first, &answered));
    EXPECT_TRUE(answered);
    EXPECT_DOUBLE_EQ(expected[second - 1], Live(source, second));
    // The second sensor took no burst of its own.
    EXPECT_EQ(1u, mDAQmx.Calls("DAQmxReadAnalogF64").size());
    const auto clock = mDAQmx.Calls("DAQmxCfgSampClkTiming").back();
    // By the parameter order of the DAQmx call, argument 0 is the rate and argument 3 the samples
    // per channel: a live burst asks for 1000 samples at 1000 Hz.
    EXPECT_DOUBLE_EQ(1000.0, clock.arguments[0]);
    EXPECT_EQ(1000.0, clock.arguments[3]);
    // Fewer than 10 per channel: the burst waited its 500 ms in 50 ms polls.
    EXPECT_EQ(500u, source->mPausedMs.load());
    // Equal counts show that no started task was left running, whether or not its read gave
    // samples.
    EXPECT_EQ(mDAQmx.Calls("DAQmxStartTask").size(), mDAQmx.Calls("DAQmxStopTask").size());
}

TEST_F(ProbetrixSource, ASensorWhoseChannelIsNotInTheTaskReadsNothing)
{
    auto* source = Make();
    // Refused before Connect, so sensor 1 exists without a channel in the task and the scan holds
    // channel 3 alone, at position 0.
    mDAQmx.RefuseChannel(Channel("/_sensor0_5V"));
    Connect(source, 1, L"FIVE", 2);
    Connect(source, 3, L"FIVE", 2);
    Connect(source, 4, L"GATE", 4);
    Burst();
    // The first sensor's query takes the burst.
    Live(source, 1);
    // 20 and not 2 shows that the samples are matched by the channel's place in the scan. Counting
    // the sensors instead would put channel 3 second, where the scan has nothing.
    EXPECT_DOUBLE_EQ(20.0, Live(source, 3));
    EXPECT_TRUE(std::isnan(Live(source, 1)));
    EXPECT_TRUE(std::isnan(Live(source, 4)));
}

TEST_F(ProbetrixSource, ZeroingUsesEachSensorsChannelAndNeedsSamples)
{
    auto* source = Make();
    // Connected in the order 3, 1 but zeroed as {1, 3}, so a mean matched by list position would
    // go to the wrong sensor.
    ZIVASensor* three = Connect(source, 3, L"FIVE", 2);
    ZIVASensor* one = Connect(source, 1, L"FIVE", 2);
    ASSERT_TRUE(one && three);
    // Nothing read: nothing zeroed (calibration 1 + 2x).
    source->DUDZeroSensors({1, 3});
    // The untouched calibration gives 1 + 2 * 2 = 5 here and 1 + 2 * 20 = 41 for the other sensor.
    EXPECT_DOUBLE_EQ(5.0, one->CalibrateValue(2.0));
    EXPECT_DOUBLE_EQ(41.0, three->CalibrateValue(20.0));

    // Each sensor reads zero at its own channel's mean: 2 and 20.
    Burst();
    source->DUDZeroSensors({1, 3});
    EXPECT_NEAR(0.0, one->CalibrateValue(2.0), 1e-9);
    EXPECT_NEAR(0.0, three->CalibrateValue(20.0), 1e-9);
    // Zeroing asks for 200 samples per channel, where a live reading asks for 1000.
    EXPECT_EQ(200.0, mDAQmx.Calls("DAQmxCfgSampClkTiming").back().arguments[3]);
}

TEST_F(ProbetrixSource, IdentificationNamesTheCatalogueEntries)
{
    auto* source = Make();
    // 33 kilohms: 2 on the analog channels, 4 on the digital one; channel 2
    // a smart sensor of auto-ID 16; channel 3 an unknown smart sensor.
    for (int n = 0; n < 4; ++n)
        mDAQmx.SetResistorReadings(n, 23942, 4010, 35086);
    // The memory is addressed by an index counted from 0, so 1 means channel 2. The second byte
    // carries the auto-ID: 16 here, and 99 for channel 3.
    mDAQmx.SetSmartMemory(1, {7, 16});
    mDAQmx.SetSmartMemory(2, {7, 99});
    std::vector<SAutoIDValue> values;
    source->AutoIDAllChannels(values, false);
    ASSERT_EQ(4u, values.size());
    // Channel 3's auto-ID 99 matches no catalogue entry, so it is reported with an empty name and
    // the value 0, not 99.
    const std::wstring names[] = {L"FIVE", L"TEN", L"", L"GATE"};
    const int ids[] = {2, 16, 0, 4};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(i + 1, values[i].channel);
        EXPECT_EQ(names[i], values[i].sensorIDName) << i;
        EXPECT_EQ(ids[i], values[i].autoIDValue) << i;
    }
    SAutoIDValue one;
    // Only the channel is filled in; the call finds the name and the value itself.
    one.channel = 2;
    source->AutoIDOneChannel(one);
    EXPECT_EQ(L"TEN", one.sensorIDName);
    EXPECT_EQ(16, one.autoIDValue);

    // No values: no channels, and one channel learns nothing.
    mDAQmx.mIdentificationSamplesRead = 130;
    source->AutoIDAllChannels(values, false);
    // The vector still held four entries from the first call, so this also shows that a failed
    // identification clears it. The single value below is reset from TEN and 16 in the same way.
    EXPECT_TRUE(values.empty());
    source->AutoIDOneChannel(one);
    EXPECT_EQ(L"", one.sensorIDName);
    EXPECT_EQ(0, one.autoIDValue);
}

TEST_F(ProbetrixSource, SmartMemoryReadsReportFailure)
{
    auto* source = Make();
    mDAQmx.SetSmartMemory(0, {7, 16, 3});
    unsigned char buffer[128];
    EXPECT_EQ(0, source->DUDReadSensorDDSMemoryBlock(1, buffer, 0));
    EXPECT_EQ(16, buffer[1]);
    mDAQmx.Fail("DAQmxReadBinaryU16");
    EXPECT_EQ(-1, source->DUDReadSensorDDSMemoryBlock(1, buffer, 0));
    // The buffer held 16 from the read before, so the 0 shows that a failed read wipes old
    // contents and does not leave them to be taken for new ones.
    EXPECT_EQ(0, buffer[1]);
}

TEST_F(ProbetrixSource, DeferredCommandsDriveTheLinePort)
{
    auto* source = Make();
    for (int kind : {0, 1, 2})
    {
        SDeferredCommand command;
        command.code = kind;
        command.value = 5;
        source->ProcessDeferredCommand(&command);
    }
    // Only code 0 sends the command's value, 5. Codes 1 and 2 ignore it and write 2 and 0.
    EXPECT_EQ((std::vector<std::uint8_t>{5, 2, 0}), mDAQmx.mDigitalWrites);
    SDeferredCommand other;
    other.code = 3;
    EXPECT_ASSERTION(source->ProcessDeferredCommand(&other), "ZIVAProbetrixSource::ProcessDeferredCommand");
}

TEST_F(ProbetrixSource, MinimumPeriodFollowsTheInputSensors)
{
    struct Case
    {
        std::vector<std::pair<int, std::wstring>> sensors;
        double expected;
    };
    // Inputs share the 48000 Hz clock, so three analog sensors need 3 / 48000 s = 62.5
    // microseconds. GATE and MD bring longer periods of their own, which win. DROP instead counts
    // as one more input, giving 2 / 48000.
    const std::vector<Case> cases = {
        {{{1, L"FIVE"}, {2, L"FIVE"}, {3, L"TEN"}}, 3.0 / 48000.0},
        {{{1, L"FIVE"}, {4, L"GATE"}}, 0.05},
        {{{1, L"FIVE"}, {4, L"DROP"}}, 2.0 / 48000.0},
        {{{4, L"MD"}}, 0.02},
        {{}, 0.0},
    };
    int device = 0;
    for (const Case& c : cases)
    {
        // Each row gets a source on a device of its own, Dev0 to Dev4, so no sensor carries over
        // from the row before.
        auto* source = Make("Dev" + std::to_string(device++));
        for (const auto& [channel, name] : c.sensors)
            Connect(source, channel, name, 0);
        EXPECT_DOUBLE_EQ(c.expected, source->GetMinimumMeasurementPeriod(&Record())) << c.sensors.size();
    }
}

TEST_F(ProbetrixSource, CollectionPeriodIsALegalPeriodNoShorterThanTheSensorsAllow)
{
    auto* source = Make();
    Connect(source, 1, L"FIVE", 2);
    struct Case
    {
        double requested;
        double expected;
    };
    // A request of 10 microseconds is below the 1 / 48000 s (about 20.8 microseconds) that one
    // sensor needs, so it is raised. 0.0005 s is exactly 24 ticks of that clock and stays as it
    // is.
    for (const Case& c : {Case{0.00001, 1.0 / 48000.0}, Case{0.0005, 0.0005}})
    {
        Record().SetDeltaT(c.requested);
        EXPECT_DOUBLE_EQ(c.expected, source->GetCollectionPeriod(&Record())) << c.requested;
    }
    Record().SetCollectMode(GCollectionRecord::kEventsWithEntry);
    // The requested 0.0005 s is still set in the record, so the 0.1 s comes from the mode alone.
    EXPECT_DOUBLE_EQ(0.1, source->GetCollectionPeriod(&Record()));
}

TEST_F(ProbetrixSource, UnusedPortsAreTheListedDevicesNoSourceHolds)
{
    Make("A");
    mDAQmx.AddDevice(Name("B"));
    // Listed with another product number, so it must not be taken for a Probetrix.
    mDAQmx.AddDevice(Name("C"), 0x1234);
    std::vector<std::wstring> names;
    std::vector<unsigned> kinds;
    ZIVAProbetrixSource::GetUnusedPorts(false, &names, &kinds);
    EXPECT_EQ(std::vector<std::wstring>{Port("B").GetLocation()}, names);
    EXPECT_EQ(std::vector<unsigned>{12}, kinds);
    // The names still hold B from the call before, so the single text shows that the list is
    // replaced. The kinds may be left out with a null pointer.
    ZIVAProbetrixSource::GetUnusedPorts(true, &names, nullptr);
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_CONNECT_PROBETRIX")}, names);
    std::vector<std::wstring> listed;
    ZIVABrain::GetAvailableProbetrixDevices(listed);
    // A and B: this list includes a device that a source holds, unlike the unused ports, and still
    // leaves out C.
    EXPECT_EQ(2u, listed.size());
}
