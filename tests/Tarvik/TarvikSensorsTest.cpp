// The Tarvik source finds its sensors, reads and writes smart-sensor memory,
// orders its sensors, zeroes them and says whether it may be polled, against
// a simulated Tarvik on a pseudo-terminal or the simulated USB kit.
#include "AssertionTesting.h"
#include "ChildProcess.h"
#include "GPreferences.h"
#include "GProgressMonitor.h"
#include "Tarvik.h"
#include "TarvikSourceFixture.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Adds nothing to the fixture. It gives these tests a suite name of their own, while Connect,
// AddSensor, SetSetting and the rest come from TarvikSourceFixture.
class TarvikSensors : public TarvikSourceFixture
{
};

// Numbers the channels from 1 in list order, so a channel without a sensor still needs its {L"",
// 0} to keep later ones in place. {{L"TMP", 10}, {L"LGT", 14}} becomes {1, TMP, 10} and {2, LGT,
// 14}.
std::vector<SAutoIDValue> Entries(const std::vector<std::pair<std::wstring, int>>& names)
{
    std::vector<SAutoIDValue> entries;
    int channel = 1;
    for (const auto& [name, id] : names)
        entries.push_back({channel++, name, id});
    return entries;
}

void ExpectEntries(const std::vector<SAutoIDValue>& expected, const std::vector<SAutoIDValue>& actual)
{
    // The sizes must agree before the loop indexes both vectors by expected.size(). A failed
    // ASSERT returns from this helper only, so the calling test goes on with its next line.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].channel, actual[i].channel);
        EXPECT_EQ(expected[i].sensorIDName, actual[i].sensorIDName);
        EXPECT_EQ(expected[i].autoIDValue, actual[i].autoIDValue);
    }
}

// The commands of ReinitializeInterface after its reset and set-ups.
const std::vector<std::string> kAfterSetUps = {"s", "s{102,-1}", "s", "s{401,0,0,0,5}", "s", "s{7}"};
} // namespace

TEST_F(TarvikSensors, AutoIDSwitchedOffGivesSixEmptyEntriesAndAsksNothing)
{
    // The switch is read once for the run, so the test runs alone in a
    // fresh run of the test program (a forked child would inherit what an
    // earlier test read).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Runs in the child process, where the result can reach the parent only as an exit code: 0 for
    // success, 1 for a wrong number of entries, 2 for an entry that isn't empty or has the wrong
    // channel, 3 if the peer was sent anything.
    const auto body = [this]
    {
        TarvikPeer peer({"good", "ids=10:14:0:13:2:4"});
        SetSetting("ZUZI_TURN_OFF_TARVIK_AUTOID", "1");
        TestTarvikSource* source = Connect(peer);
        AddSensor(source, 1, L"VP5");
        // The stale entry must be gone afterwards, which shows that the list is replaced and not
        // appended to.
        std::vector<SAutoIDValue> values = Entries({{L"old", 3}});
        source->AutoIDAllChannels(values, true);
        if (values.size() != 6)
            return 1;
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i].channel != static_cast<int>(i) + 1 || !values[i].sensorIDName.empty() ||
                values[i].autoIDValue != 0)
                return 2;
        // Switched on again, the switch still reads as it did.
        SetSetting("ZUZI_TURN_OFF_TARVIK_AUTOID", "0");
        source->AutoIDAllChannels(values, true);
        // Covers both calls: with the setting back at "0" the second one must still send nothing.
        return peer.Commands().empty() ? 0 : 3;
    };
    // The lambda has returned by the time _Exit runs, so its locals, the peer among them, are
    // already destroyed. _Exit then ends the child without running exit handlers or static
    // destructors.
    EXPECT_EXIT(std::_Exit(body()), testing::ExitedWithCode(0), "");
}

TEST_F(TarvikSensors, AutoIDNamesTheChannelsFromTheCatalogueAndSetsTheSensorsUpAgain)
{
    // The ids are a colon-separated list with one number per channel. Exactly six usable numbers
    // give six entries; five, seven, or one that overflows an int gives an empty list, not a
    // partial one.
    struct Case
    {
        const char* ids;
        std::vector<SAutoIDValue> expected;
    };
    // Channel 6's 14 is a light sensor only among the analog sensors.
    const std::vector<SAutoIDValue> named =
        Entries({{L"TMP", 10}, {L"LGT", 14}, {L"", 0}, {L"PRS", 13}, {L"MD", 2}, {L"", 14}});
    for (const Case& c :
         {Case{"ids=10:14:0:13:2:14", named}, Case{"ids=10:14:0:13:2", {}}, Case{"ids=10:14:0:13:2:14:4", {}},
          // A number no integer holds is no answer.
          Case{"ids=10:14:0:1e12:2:14", {}}, Case{"ids=10:14:0:-1e12:2:14", {}}})
    {
        SCOPED_TRACE(c.ids);
        TarvikPeer peer({"good", c.ids});
        TestTarvikSource* source = Connect(peer);
        ZIVASensor* sensor = AddSensor(source, 1, L"VP5");
        std::vector<SAutoIDValue> values = Entries({{L"old", 3}});
        // With false, no reset or interface set-up comes before the query, so s{80,0} is the first
        // command. The test below passes true and sees the longer sequence.
        source->AutoIDAllChannels(values, false);
        ExpectEntries(c.expected, values);
        // The expected text comes from the same function that builds set-up commands for the
        // source, so this test checks that the command is sent and when, not what it contains.
        const std::string setUp = Logged(Tarvik::MakeSetupCommandForSensor(sensor));
        ASSERT_FALSE(setUp.empty());
        ASSERT_TRUE(peer.WaitForCommands(2));
        // The same two commands are expected in each case: the sensor is set up again even when
        // the answer to the query was rejected.
        EXPECT_EQ((std::vector<std::string>{"s{80,0}", setUp}), peer.Commands());
    }
}

TEST_F(TarvikSensors, PreparingResetsTheInterfaceOnlyWithoutLoggedData)
{
    for (const bool logged : {false, true})
    {
        SCOPED_TRACE(logged);
        TarvikPeer peer({"good", "ids=10:14:0:13:2:14"});
        TestTarvikSource* source = Connect(peer);
        source->HoldLoggedData(logged);
        std::vector<SAutoIDValue> values;
        source->AutoIDAllChannels(values, true);
        EXPECT_EQ(6u, values.size());
        std::vector<std::string> expected = {"s", "s{0}", "s", "s{102,-1}", "s{80,0}"};
        // Index 1 is the reset s{0}. With logged data held, the sequence is "s", "s", "s{102,-1}",
        // "s{80,0}"; all but the reset is still sent.
        if (logged)
            expected.erase(expected.begin() + 1);
        ASSERT_TRUE(peer.WaitForCommands(expected.size()));
        EXPECT_EQ(expected, peer.Commands());
    }
}

TEST_F(TarvikSensors, AChannelReportsTheAutoIDOfItsSensor)
{
    TarvikPeer peer({"good", "ids=10:14:0:13:2:1e12"});
    TestTarvikSource* source = Connect(peer);
    // -5 is a marker that none of the peer's answers contains, so finding it later proves that a
    // failed query left the output alone.
    int id = -5;
    EXPECT_TRUE(source->QueryChannelForID(5, &id));
    EXPECT_EQ(2, id);
    EXPECT_TRUE(source->QueryChannelForID(2, &id));
    EXPECT_EQ(14, id);
    ASSERT_TRUE(peer.WaitForCommands(4));
    // The command carries the device's own channel number, not the index: index 5 goes out as 11,
    // while index 2 stays 2.
    EXPECT_EQ((std::vector<std::string>{"s", "s{8,11,0}", "s", "s{8,2,0}"}), peer.Commands());

    id = -5;
    EXPECT_FALSE(source->QueryChannelForID(6, &id)) << "a number no integer holds";
    EXPECT_EQ(-5, id);

    TarvikPeer silent({"silent"});
    TestTarvikSource* unanswered = Connect(silent);
    EXPECT_FALSE(unanswered->QueryChannelForID(1, &id));
    EXPECT_EQ(-5, id);
    unanswered->DeleteDevice();
    // The power-down on the way out is the last the peer hears.
    ASSERT_TRUE(silent.WaitForCommands(3));
    EXPECT_EQ((std::vector<std::string>{"s", "s{8,1,0}", "s{102,0}"}), silent.Commands());
    // Counted after the power-down has arrived, so that the query made without a transport can be
    // shown to add no command.
    const size_t before = silent.Commands().size();
    EXPECT_FALSE(unanswered->QueryChannelForID(1, &id)) << "no transport";
    EXPECT_EQ(before, silent.Commands().size());
}

TEST_F(TarvikSensors, OrdersSensorsByTheirChannelIDs)
{
    TestTarvikSource* source = MakeSource();
    // Channels 1 to 3 sort by their own number here. On 5 and 6 the sensor decides as well: MD
    // gives 11 and 12, RMS on 5 gives 41 and QPG on 6 gives 42, so one channel can have two
    // different orders.
    struct Case
    {
        int channel;
        const wchar_t* idName;
        int order;
    };
    for (const Case& c : {Case{6, L"QPG", 42}, Case{5, L"RMS", 41}, Case{6, L"MD", 12}, Case{5, L"MD", 11},
                          Case{3, L"VP5", 3}, Case{1, L"TMP", 1}})
    {
        SCOPED_TRACE(c.order);
        EXPECT_EQ(c.order, source->GetSensorOrder(AddSensor(source, c.channel, c.idName)));
    }
    // Digital indexes count from 0 at channel 5. Channel 4 lies below that range and must assert.
    EXPECT_EQ(0, source->GetDigitalIndexFromChannelIndex(5));
    EXPECT_EQ(1, source->GetDigitalIndexFromChannelIndex(6));
    EXPECT_ASSERTION(source->GetDigitalIndexFromChannelIndex(4),
                     "ZIVATarvikSource::GetDigitalIndexFromChannelIndex");
    EXPECT_ASSERTION(source->GetSensorOrder(nullptr), "ZIVATarvikSource::GetSensorOrder");
}

TEST_F(TarvikSensors, ReadsTheSmartSensorMemoryOfTheChannelIndex)
{
    TarvikPeer peer({"good", "ids=10:14:0:13:2:14"});
    TestTarvikSource* source = Connect(peer);
    unsigned char image[128] = {};
    ASSERT_EQ(0, source->DUDReadSensorDDSMemoryBlock(5, image, 0));
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(i == 3 ? 44 : i, image[i]) << i;
    // The channel query names channel 5 as 11, but the memory commands s{1,...} and s{110,...}
    // name it 5. The closing s{0} resets the interface, which is why the whole set-up sequence has
    // to follow.
    std::vector<std::string> expected = {"s",        "s{8,11,0}",  "s",           "s",   "s{102,-1}",
                                         "s{1,5,0}", "s{1,5,1,0}", "s{110,5,-1}", "s{0}"};
    expected.insert(expected.end(), kAfterSetUps.begin(), kAfterSetUps.end());
    ASSERT_TRUE(peer.WaitForCommands(expected.size()));
    EXPECT_EQ(expected, peer.Commands());
}

TEST_F(TarvikSensors, AnIncompleteSmartSensorReadFailsAndStillSetsTheInterfaceUp)
{
    // One value too few and one too many: only exactly 128 values count as a complete image.
    for (const char* count : {"memcount=127", "memcount=129"})
    {
        SCOPED_TRACE(count);
        TarvikPeer peer({"good", "ids=10:14:0:13:2:14", count});
        TestTarvikSource* source = Connect(peer);
        unsigned char image[128] = {};
        // A marker to show that a failed read copies nothing into the caller's buffer, not even
        // the values that did arrive.
        image[0] = 7;
        EXPECT_EQ(-1, source->DUDReadSensorDDSMemoryBlock(1, image, 0));
        EXPECT_EQ(7, image[0]) << "the buffer is left alone";
        std::vector<std::string> expected = {"s{110,1,-1}", "s{0}"};
        expected.insert(expected.end(), kAfterSetUps.begin(), kAfterSetUps.end());
        ASSERT_TRUE(peer.WaitForCommands(7 + expected.size()));
        // Skips the seven commands that lead up to the memory request, as listed in the test
        // above, and checks that the reset and set-up still follow the failed read.
        EXPECT_EQ(expected, From(peer, 7));
    }

    // No answer to the channel query: nothing more is sent.
    TarvikPeer silent({"silent"});
    TestTarvikSource* source = Connect(silent);
    unsigned char image[128] = {};
    EXPECT_EQ(-1, source->DUDReadSensorDDSMemoryBlock(1, image, 0));
    ASSERT_TRUE(silent.WaitForCommands(2));
    EXPECT_EQ((std::vector<std::string>{"s", "s{8,1,0}"}), silent.Commands());
}

TEST_F(TarvikSensors, WritesTheSmartSensorMemoryInSixteenSlowBlocks)
{
    TarvikPeer peer({"good"});
    TestTarvikSource* source = Connect(peer);
    unsigned char image[128];
    // Descending values differ from the ascending ones the read test finds in the peer's memory,
    // so the read-back at the end can't pass on old contents.
    for (int i = 0; i < 128; ++i)
        image[i] = static_cast<unsigned char>(255 - i);
    GProgressMonitor progress(false);
    const auto start = std::chrono::steady_clock::now();
    // The 19 commands are those between the two resets: one s{1,11,1}, sixteen blocks and the two
    // s{1,...} after them. At 500 ms each, the write takes at least 9.5 seconds.
    EXPECT_EQ(0, source->DUDWriteSensorDDSMemoryBlock(5, image, &progress, 0));
    // 19 commands each followed by the serial line's slow pause.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(19 * 500));
    EXPECT_EQ(99u, progress.GetValue());

    // Block b carries bytes 8b to 8b+7 in decimal. Block 1 holds bytes 8 to 15 and is sent as
    // s{111,11,1,247,246,245,244,243,242,241,240}.
    std::vector<std::string> expected = {"s{0}", "s{1,11,1}"};
    for (int b = 0; b < 16; ++b)
    {
        std::string block = "s{111,11," + std::to_string(b);
        for (int i = 0; i < 8; ++i)
            block += "," + std::to_string(255 - (8 * b + i));
        expected.push_back(block + "}");
    }
    expected.insert(expected.end(), {"s{1,11,1}", "s{1,11,14}", "s{0}"});
    expected.insert(expected.end(), kAfterSetUps.begin(), kAfterSetUps.end());
    ASSERT_TRUE(peer.WaitForCommands(expected.size()));
    EXPECT_EQ(expected, peer.Commands());

    // What was written reads back.
    unsigned char back[128] = {};
    ASSERT_EQ(0, source->DUDReadSensorDDSMemoryBlock(5, back, 0));
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(image[i], back[i]) << i;
}

TEST_F(TarvikSensors, AFailedSmartSensorWriteStopsAndReturnsTheFailure)
{
    // Over USB the pauses are short; the peer goes once it has block 2.
    TarvikPeer peer(Kit(), {"good", "closeafter=2"});
    TestTarvikSource* source = Connect(peer);
    EXPECT_EQ(5, source->GetSlowCommandDelay());
    unsigned char image[128] = {};
    GProgressMonitor progress(false);
    EXPECT_EQ(-1, source->DUDWriteSensorDDSMemoryBlock(1, image, &progress, 0));
    // The progress value ends at 99 on failure too, just as after a complete write, so it doesn't
    // tell the two apart. The return value does.
    EXPECT_EQ(99u, progress.GetValue());
    // The peer may still be writing its log as it goes.
    ASSERT_TRUE(peer.WaitForCommands(5));
    const std::vector<std::string> commands = peer.Commands();
    // The five are the reset, the s{1,...} command and blocks 0, 1 and 2. The exact count shows
    // that nothing was recorded after the failing block, and it guards the call to back().
    ASSERT_EQ(5u, commands.size());
    EXPECT_EQ("s{111,1,2,0,0,0,0,0,0,0,0}", commands.back());
}

// With sensors on two channels, a sensor's memory write goes to its own
// channel and leaves the other sensor's memory as it was.
TEST_F(TarvikSensors, ASensorsMemoryWriteGoesToItsOwnChannel)
{
    TarvikPeer peer(Kit(), {"good"});
    TestTarvikSource* source = Connect(peer);
    ZIVASensor* first = AddSensor(source, 1, L"TMP");
    ZIVASensor* third = AddSensor(source, 3, L"TMP");
    // Channel 1's memory is saved before the write, as the reference for the comparison at the
    // end.
    unsigned char before[128] = {};
    ASSERT_EQ(0, source->DUDReadSensorDDSMemoryBlock(1, before, 0));

    unsigned char image[128];
    // The values pass 255 near the end and wrap: i = 125 gives 255, i = 126 gives 257, stored as
    // 1, and i = 127 gives 3.
    for (int i = 0; i < 128; ++i)
        image[i] = static_cast<unsigned char>(2 * i + 5);
    // Marks the end of the log so far, so that only commands caused by this write are counted.
    const size_t from = peer.Commands().size();
    // Goes through the sensor, which has to supply its own channel; the other write tests pass the
    // channel to the source directly.
    ASSERT_EQ(0, third->WriteDDSMemory(image));
    const std::vector<std::string> sent = From(peer, from);
    const auto blocks = std::count_if(sent.begin(), sent.end(),
                                      [](const std::string& c) { return c.rfind("s{111,", 0) == 0; });
    EXPECT_EQ(16, blocks);
    // All blocks are counted first, then those addressed to channel 3. Equal counts mean that no
    // block went to another channel.
    EXPECT_EQ(blocks, std::count_if(sent.begin(), sent.end(),
                                    [](const std::string& c) { return c.rfind("s{111,3,", 0) == 0; }))
        << "every block goes to channel 3";

    unsigned char back[128] = {};
    ASSERT_EQ(0, source->DUDReadSensorDDSMemoryBlock(3, back, 0));
    // Byte 127 is left out of the comparison when the write goes through the sensor. The test that
    // writes through the source compares all 128 bytes.
    for (int i = 0; i < 128; ++i)
        if (i != 127)
        {
            EXPECT_EQ(image[i], back[i]) << i;
        }
    unsigned char untouched[128] = {};
    ASSERT_EQ(0, source->DUDReadSensorDDSMemoryBlock(1, untouched, 0));
    EXPECT_TRUE(std::equal(before, before + 128, untouched)) << "channel 1 keeps its memory";
    EXPECT_NE(nullptr, first);
}

TEST_F(TarvikSensors, ZeroesEachChannelAtTheMeanOfItsReadings)
{
    // The setting is cut to a whole number and raised to at least 1, so "1.9", "0" and "-4" each
    // lead to a single reading per channel.
    struct Case
    {
        const char* setting;
        size_t readings;
    };
    // The setting must be at least 1.
    for (const Case& c : {Case{"3", 3}, Case{"0", 1}, Case{"-4", 1}, Case{"1.9", 1}})
    {
        SCOPED_TRACE(c.setting);
        SetSetting("ZUZI_AVERAGE_9_COMMANDS_ZERO", c.setting);
        TarvikPeer peer({"good", "reading=1.5"});
        TestTarvikSource* source = Connect(peer);
        ZIVASensor* first = AddSensor(source, 1, L"VP5");
        ZIVASensor* second = AddSensor(source, 2, L"VP5");
        ZIVASensor* untouched = AddSensor(source, 3, L"VP5");
        // Before zeroing, the calibration passes the value through unchanged, so the 0 expected
        // afterwards can only come from the zeroing.
        ASSERT_DOUBLE_EQ(1.5, first->CalibrateValue(1.5));
        source->DUDZeroSensors({1, 2});
        EXPECT_NEAR(0.0, first->CalibrateValue(1.5), 1e-12);
        EXPECT_NEAR(0.0, second->CalibrateValue(1.5), 1e-12);
        EXPECT_DOUBLE_EQ(1.5, untouched->CalibrateValue(1.5));
        std::vector<std::string> expected = {"s"};
        // The readings go round the channels instead of finishing one first. With "3" that makes
        // "s" followed by three pairs of s{9,1} and s{9,2}, seven commands in all, and channel 3
        // is not read.
        for (size_t i = 0; i < c.readings; ++i)
            expected.insert(expected.end(), {"s{9,1}", "s{9,2}"});
        ASSERT_TRUE(peer.WaitForCommands(expected.size()));
        EXPECT_EQ(expected, peer.Commands());
    }
}

TEST_F(TarvikSensors, AMotionDetectorIsZeroedAtItsReadingInDisplayUnits)
{
    SetSetting("ZUZI_AVERAGE_9_COMMANDS_ZERO", "2");
    TarvikPeer peer({"good", "reading=1.0"});
    TestTarvikSource* source = Connect(peer);
    ZIVASensor* detector = AddSensor(source, 5, L"MD");
    // At this air temperature the reading is corrected by 0.0489 exactly.
    GetAppPrefs()->mTemperature = 26.37;
    GetAppPrefs()->mTemperatureUnits = 0;
    // Both readings are 1.0, so their mean is 1.0. The correction makes it 1.0489, and the offset
    // that brings this to zero is -1.0489.
    source->DUDZeroSensors({5});
    // Calibrated, the echo time would be a distance out of range (NaN).
    EXPECT_NEAR(-1.0489, detector->GetOffset(), 1e-9);
}

TEST_F(TarvikSensors, AChannelWithoutReadingsIsNotZeroed)
{
    SetSetting("ZUZI_AVERAGE_9_COMMANDS_ZERO", "2");
    TarvikPeer peer({"silent"});
    TestTarvikSource* source = Connect(peer);
    ZIVASensor* sensor = AddSensor(source, 1, L"VP5");
    // Must exist before the zeroing starts, or the message about the missing reading would not be
    // captured.
    const TraceCapture traces;
    source->DUDZeroSensors({1});
    EXPECT_DOUBLE_EQ(1.5, sensor->CalibrateValue(1.5)) << "not zeroed at a reading of 0";
    EXPECT_DOUBLE_EQ(0.0, sensor->CalibrateValue(0.0));
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"No reading to zero channel 1")) << traces.Text();
}

TEST_F(TarvikSensors, ZeroingLeavesOutTheReadingsThatDidNotAnswer)
{
    // Of the two readings the second is lost: the mean is of the one that came.
    SetSetting("ZUZI_AVERAGE_9_COMMANDS_ZERO", "2");
    TarvikPeer peer({"lose", "reading=1.5"});
    TestTarvikSource* source = Connect(peer);
    ZIVASensor* sensor = AddSensor(source, 1, L"VP5");
    source->DUDZeroSensors({1});
    // Counting the lost reading as 0 would give a mean of 0.75 and leave 0.75 here instead of 0.
    EXPECT_NEAR(0.0, sensor->CalibrateValue(1.5), 1e-12);
}

TEST_F(TarvikSensors, OlderFirmwareIsNotPolledWithAListedSensor)
{
    SetSetting("ZUZI_MIN_TARVIK_OS_VERSION_FOR_SENSOR_POLLING", "6.07");
    // The minimum version itself is enough: QPG is refused at 6.05 and polled at 6.07. MD is not
    // held to the minimum, and "0" for the general setting refuses polling whatever the firmware
    // or sensor.
    struct Case
    {
        const char* allowed;
        double firmware;
        const wchar_t* sensor;
        bool polled;
    };
    for (const Case& c :
         {Case{"1", 6.05, L"QPG", false}, Case{"1", 6.05, L"QDC", false}, Case{"1", 6.05, L"MD", true},
          Case{"1", 6.07, L"QPG", true}, Case{"1", 7.0, L"QDC", true}, Case{"0", 7.0, L"MD", false}})
    {
        SCOPED_TRACE(std::to_string(c.firmware) + " " + GTextUtils::ConvertWideToNarrow(c.sensor));
        SetSetting("ZUZI_SENSOR_POLLING_ALLOWED", c.allowed);
        // No peer is needed, because the decision rests on the settings, the version set by hand
        // and the sensor added. A new source for each case keeps earlier sensors out of it.
        TestTarvikSource* source = MakeSource();
        source->SetFirmwareVersion(c.firmware);
        AddSensor(source, 5, c.sensor);
        EXPECT_EQ(c.polled, source->IsSensorPollingAllowed());
    }
}
