// Remote logging of the Tarvik source against the simulated Tarvik on a
// pseudo-terminal: the set-up checks and texts, the set-up sent, finding a
// stored run, reading it back block by block, protecting and clearing it,
// and the archive of column names kept in a data list on the interface.
#include "TarvikSourceFixture.h"
#include "TraceCapture.h"

#include "GCollectionRecord.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "ModalDialogs.h"
#include "Tarvik.h"
#include "ZIVACollectHandler.h"
#include "ZIVARemoteColumnInfo.h"
#include "ZIVARemoteDataInfo.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Expected texts are looked up by the same keys the source uses, so a comparison follows the text
// table and not one language's wording.
std::wstring Text(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// The placeholder is itself a text looked up by key, so this takes two keys' worth of look-up: the
// caller's finished text and the mark to replace in it. A text with two placeholders is filled by
// nesting two calls.
std::wstring Fill(const std::wstring& text, const wchar_t* placeholderKey, const std::wstring& value)
{
    return GTextUtils::ReplaceAll(text, Text(placeholderKey), value);
}

// A handler that only says whether it collects or reads live.
class BusyHandler : public ZIVACollectHandler
{
public:
    // The two flags set below are inherited members, so the source sees them as it would see a
    // real handler's state. The handler has no effect until DUDAddCollectHandler registers it with
    // the source under test.
    explicit BusyHandler(ZIVASource* source) : ZIVACollectHandler(source) {}
    void SetCollecting(bool on) { mCollecting = on; }
    void SetLiveReading(bool on) { mLiveReading = on; }
    double GetRealDeltaT() override { return 0.5; }
    bool IsOutputSyncedToSampling() override { return false; }
};

// The runs a retrieval hands over, deleted with the holder.
struct Runs
{
    // DoRetrieveRemoteData fills the list with raw pointers and this holder owns them. Keep one
    // holder per list: a copy would delete the same runs a second time.
    ~Runs()
    {
        for (ZIVARemoteDataInfo* run : list)
            delete run;
    }
    std::vector<ZIVARemoteDataInfo*> list;
};

// The controller's check of a retrieved run before it is used.
struct RunCheck : TestDUDBrain
{
    using ZIVABrain::IsRemoteRunUsable;
};

// The peer's point p of channel index c.
double PeerPoint(int c, int p)
{
    // A value tells both its channel and its position: PeerPoint(3, 250) is 30250. Runs here stay
    // far below 10000 points, so two channels cannot give the same value and a mixed-up block
    // shows at once. Whether p starts at 0 or 1 depends on the peer's first= option.
    return c * 10000.0 + p;
}

class TarvikRemote : public TarvikSourceFixture
{
protected:
    // The record has to exist before TimeBased writes to it, because Record() dereferences the
    // pointer without a check. Each test thus starts from a time-based run of 0.5 s over 100 s,
    // which is 200 samples per sensor.
    TarvikRemote()
    {
        if (!Controller().GetCollectionRecord(false))
            Controller().CreateDefaultCollectionRecord();
        TimeBased(0.5, 100);
    }
    GCollectionRecord& Record() { return *Controller().GetCollectionRecord(true); }
    // Also switches off the sample at zero and the trigger, so a test can call it again to undo
    // what an earlier case set. Without the sample at zero the point count is simply length /
    // interval, the figure the memory limits below are worked out from. The selected-event time is
    // left as it was.
    void TimeBased(double interval, double length)
    {
        Record().SetCollectMode(GCollectionRecord::kTimeBased);
        Record().SetSampleAtZero(false);
        Record().SetTriggerEnabled(false);
        Record().SetDuration(length);
        Record().SetDeltaT(interval);
    }
    // A sensor of the catalogue entry that can log remotely (or not), with
    // the warm-up time and current given.
    ZIVASensor* AddRemoteSensor(const ZIVASource* source, int channel, const std::wstring& idName,
                                double warmUp = 0, double current = 10, bool remote = true)
    {
        // The record is edited as a local copy, so the warm-up time, current and remote flag take
        // effect with SetSensorMapRecord and not before.
        ZIVASensor* sensor = AddSensor(source, channel, idName);
        SSensorRecord record = sensor->GetSensorMapRecord();
        record.warmUpTime = warmUp;
        record.averageCurrent = current;
        record.userRemoteSupported = remote;
        sensor->SetSensorMapRecord(record);
        return sensor;
    }
    // A source connected to the peer whose status it holds.
    TestTarvikSource* ConnectWithStatus(const TarvikPeer& peer)
    {
        // The status exchange leaves two commands in the peer's log, which is why later checks
        // skip or count two; Connect alone leaves the log empty. The check is an EXPECT because a
        // fatal gtest assertion cannot be used in a function that returns a value.
        TestTarvikSource* source = Connect(peer);
        EXPECT_EQ(0, source->DUDTestConnection());
        return source;
    }
    // The values of the data-list writes among the commands, in order.
    static std::vector<std::vector<double>> ListWrites(const std::vector<std::string>& commands)
    {
        std::vector<std::vector<double>> writes;
        for (const std::string& command : commands)
        {
            // Searching backwards from position 0 can match at the start only, so this is a prefix
            // test.
            if (command.rfind("s{201,942,", 0) != 0)
                continue;
            std::vector<double> numbers;
            // The leading "s" is dropped so that the parser gets the braces and numbers alone.
            Tarvik::ParseReply(command.substr(1).c_str(), numbers);
            // The first four numbers are the command's head, 201 and 942 among them; the list
            // values follow. The command must therefore hold at least four numbers, or the range
            // would start past the end.
            writes.emplace_back(numbers.begin() + 4, numbers.end());
        }
        return writes;
    }
    // The count is cut to what is there, so a list that came out too short fails the comparison
    // instead of being read past its end.
    template <class T> static std::vector<T> Head(const std::vector<T>& values, size_t count)
    {
        return std::vector<T>(values.begin(),
                              values.begin() + static_cast<long>(std::min(count, values.size())));
    }
    // The column information of a time column and a data column.
    static std::vector<ZIVARemoteColumnInfo> TwoColumns(bool sampleAtZero)
    {
        // The sample-at-zero flag goes into extraFlag1 of both columns. The accented name and the
        // degree sign make sure that characters outside ASCII pass through the archive as well.
        ZIVARemoteColumnInfo time;
        time.name = L"Zeit";
        time.shortName = L"t";
        time.units = L"s";
        time.timeColumn = true;
        time.extraFlag1 = sampleAtZero;
        ZIVARemoteColumnInfo data;
        data.name = L"Température";
        data.shortName = L"T";
        data.units = L"°C";
        data.extraFlag1 = sampleAtZero;
        return {time, data};
    }
};

// --- Set-up checks and texts ---

// Each refusal shows its message and answers false; selected events without
// an event time passes.
TEST_F(TarvikRemote, TheSetUpCheckRefusesWhatTheInterfaceCannotLog)
{
    // These checks need no peer: they depend on the sensors and the collection record alone. The
    // first log has its own block so that its message does not count in the cases that follow.
    TestTarvikSource* source = MakeSource();
    {
        ScopedMessageBoxLog log;
        EXPECT_FALSE(source->IsRemoteSetupOK());
        EXPECT_EQ(std::vector<std::wstring>{Text(L"ZUZI_NO_REMOTE_SENSORS_CONNECTED")}, log.Texts());
    }
    AddRemoteSensor(source, 1, L"TMP");
    AddRemoteSensor(source, 2, L"TMP");
    const std::wstring notTimed = Text(L"ZUZI_COLLECT_NOT_TIME_BASED_OR_SELECTED_EVENTS");
    struct Case
    {
        // An empty message marks a case that must pass, so one field gives both the expected
        // answer and the expected texts.
        const char* what;
        int mode;
        bool eventTime;
        double interval;
        double length;
        std::wstring message;
    };
    // The too-fast case is short on purpose: 0.01 s at 0.00005 s is 200 points per sensor, 400 for
    // the two, far under the memory limit. The rate alone can be what refuses it.
    for (const Case& c :
         {Case{"events with entry", GCollectionRecord::kEventsWithEntry, false, 0.5, 10, notTimed},
          Case{"selected events with time", GCollectionRecord::kSelectedEvents, true, 0.5, 10, notTimed},
          Case{"digital events", GCollectionRecord::kDigitalEvents, false, 0.5, 10, notTimed},
          Case{"too fast", GCollectionRecord::kTimeBased, false, 0.00005, 0.01,
               Text(L"ZUZI_TARVIK_REMOTE_TOO_FAST")},
          Case{"selected events", GCollectionRecord::kSelectedEvents, false, 0.5, 10, L""}})
    {
        SCOPED_TRACE(c.what);
        // TimeBased sets the mode itself, so it has to run before the case's mode is set; the
        // other way round each case would be tested as time-based.
        TimeBased(c.interval, c.length);
        Record().SetCollectMode(c.mode);
        Record().SetSelectedEventTime(c.eventTime);
        ScopedMessageBoxLog log;
        EXPECT_EQ(c.message.empty(), source->IsRemoteSetupOK());
        EXPECT_EQ(c.message.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.message},
                  log.Texts());
    }

    // Three sensors of 4096 points are one point over the memory.
    AddRemoteSensor(source, 3, L"TMP");
    // 2048 s at 0.5 s is 4096 points, times three sensors 12288, against a limit of 12287. The
    // call also brings back time-based mode, which the last case of the loop had replaced by
    // selected events.
    TimeBased(0.5, 2048);
    ScopedMessageBoxLog log;
    EXPECT_FALSE(source->IsRemoteSetupOK());
    const std::wstring tooMany =
        Fill(Fill(Text(L"ZUZI_TOO_MANY_REMOTE_POINTS"), L"ZUZI_TOO_MANY_REMOTE_POINTS_TOTAL", L"12288"),
             L"ZUZI_TOO_MANY_REMOTE_POINTS_MAX", L"12287");
    EXPECT_EQ(std::vector<std::wstring>{tooMany}, log.Texts());
    log.Clear();
    // 4095 points for each of three sensors make 12285, which fits. The log was cleared first so
    // that an empty list shows this second check added no message.
    TimeBased(0.5, 2047.5);
    EXPECT_TRUE(source->IsRemoteSetupOK());
    EXPECT_TRUE(log.Texts().empty());
}

// A low battery asks first (No refuses); a sensor that warms up is named in
// the warning of the firmware's kind, and a trigger is refused by a note;
// neither note refuses.
TEST_F(TarvikRemote, TheSetUpCheckAsksAboutTheBatteryAndWarnsOfWarmUpAndTrigger)
{
    {
        TarvikPeer peer({"good", "battery=1"});
        TestTarvikSource* source = Connect(peer);
        AddRemoteSensor(source, 1, L"TMP");
        // The same question is answered No and then Yes, and the check must return just that
        // answer. The log is new for each pass, so the single question and its text are counted
        // per check.
        for (const bool yes : {false, true})
        {
            ScopedMessageBoxLog log({yes});
            EXPECT_EQ(yes, source->IsRemoteSetupOK());
            EXPECT_EQ(1u, log.Questions());
            EXPECT_EQ(std::vector<std::wstring>{Text(L"ZUZI_BAD_BATTERY_IN_REMOTE_SETUP")}, log.Texts());
        }
    }
    // The two versions lie on either side of the limit between the two kinds of warning text:
    // 6.0626 gets the old one and 6.0627 the newer one.
    for (const auto& [firmware, key] : {std::pair{"firmware=6.0627", L"ZUZI_LONG_WARMUP_WARNING_NEWER"},
                                        std::pair{"firmware=6.0626", L"ZUZI_LONG_WARMUP_WARNING"}})
    {
        SCOPED_TRACE(firmware);
        TarvikPeer peer({"good", firmware});
        TestTarvikSource* source = Connect(peer);
        AddRemoteSensor(source, 1, L"TMP", 5);
        // Channels 2 and 3 share the longest warm-up of 30 s and channel 1 has 5 s. The warning
        // must give the longest time and, in a tie, name the sensor on the lower channel, which is
        // this one.
        ZIVASensor* slow = AddRemoteSensor(source, 2, L"PRS", 30);
        AddRemoteSensor(source, 3, L"TMP", 30);
        Record().SetTriggerEnabled(true);
        SCalibrationRecord calibration;
        ASSERT_TRUE(slow->GetCurrentCalibrationRecord(&calibration));
        // With an empty name the expected warning would also match one that names no sensor, so
        // the test stops here rather than pass for nothing.
        ASSERT_FALSE(calibration.columnName.empty());
        ScopedMessageBoxLog log;
        EXPECT_TRUE(source->IsRemoteSetupOK());
        const std::wstring warning = Fill(Fill(Text(key), L"ZUZI_WARMUPTIME_SUB", L"30"),
                                          L"ZUZI_WARMUP_SENSOR_SUB", calibration.columnName);
        // The order counts as well: the warm-up warning comes first, then the note about the
        // trigger. Both are plain messages, hence no questions in the log.
        EXPECT_EQ((std::vector<std::wstring>{warning, Text(L"ZUZI_CANT_DO_REMOTE_TRIGGER")}), log.Texts());
        EXPECT_EQ(0u, log.Questions());
        EXPECT_EQ(Fill(Text(L"ZUZI_WARMUPTIME"), L"ZUZI_WARMUPTIME_SUB", L"30"), source->GetWarmupTimeText());
    }
}

// A sensor whose current the catalogue does not give is left out of the
// mean current; with no current known the dialog says so rather than NaN.
TEST_F(TarvikRemote, TheMeanCurrentLeavesOutSensorsOfUnknownCurrent)
{
    // NaN is how a sensor record says that the current is not known. One NaN taken into a sum
    // would turn the whole mean into NaN.
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    TestTarvikSource* source = MakeSource();
    AddRemoteSensor(source, 1, L"TMP", 0, unknown);
    EXPECT_EQ(Text(L"ZUZI_SENSORCURRENTUNKNOWN"), source->GetSensorCurrentText());
    AddRemoteSensor(source, 2, L"TMP", 0, 20);
    AddRemoteSensor(source, 3, L"TMP", 0, 15);
    // The mean is (20 + 15) / 2 = 17.5. Counting the unknown sensor as zero would give 35 / 3,
    // about 11.7.
    EXPECT_EQ(Fill(Text(L"ZUZI_SENSORCURRENTREQUIREMENTS"), L"ZUZI_SENSORCURRENTREQUIREMENTS_SUB",
                   GTextUtils::ConvertNumberToString(17.5, 1, 1, true)),
              source->GetSensorCurrentText());
}

// The firmware is compared as the interface writes it (six digits); the
// texts of the dialog follow the settings, the sensors and the battery.
TEST_F(TarvikRemote, TheDialogTextsFollowFirmwareSettingsSensorsAndBattery)
{
    // 6.06269999 tests the rounding: at six digits it reads 6.06270, equal to 6.0627, and so
    // counts as new although the number itself is smaller. Comparing the raw numbers would class
    // it as old.
    for (const auto& [firmware, old] :
         {std::pair{"firmware=6.0626", true}, std::pair{"firmware=6.0627", false},
          std::pair{"firmware=6.06269999", false}, std::pair{"firmware=7", false}})
    {
        SCOPED_TRACE(firmware);
        TarvikPeer peer({"good", firmware});
        TestTarvikSource* source = ConnectWithStatus(peer);
        EXPECT_EQ(old, source->IsOldRemoteFirmware());
        EXPECT_EQ(Text(L"ZUZI_TARVIK_REMOTE_SETUP_INSTRUCTIONS1") + L"\n\n" +
                      Text(old ? L"ZUZI_TARVIK_REMOTE_SETUP_INSTRUCTIONS2"
                               : L"ZUZI_TARVIK_REMOTE_SETUP_INSTRUCTIONS2_NEWER") +
                      L"\n\n" + Text(L"ZUZI_TARVIK_REMOTE_SETUP_INSTRUCTIONS3"),
                  source->GetRemoteSetupInstructions());
    }
    // The battery state comes from the status, so the source must hold one before the text is
    // asked for.
    for (const auto& [battery, key] :
         {std::pair{"battery=0", L"ZUZI_BATTERY_OK"}, std::pair{"battery=1", L"ZUZI_BATTERY_LOW"},
          std::pair{"battery=2", L"ZUZI_BATTERY_REALLY_LOW"}})
    {
        TarvikPeer peer({"good", battery});
        TestTarvikSource* source = ConnectWithStatus(peer);
        EXPECT_EQ(Fill(Text(L"ZUZI_TARVIKBATTERYSTATUS"), L"ZUZI_TARVIKBATTERYSTATUS_SUB", Text(key)),
                  source->GetBatteryStatusText())
            << battery;
    }

    TestTarvikSource* source = MakeSource();
    // With no sensors both texts are empty, unlike the case of sensors whose current is unknown,
    // which has a text of its own.
    EXPECT_EQ(L"", source->GetSensorCurrentText());
    EXPECT_EQ(L"", source->GetWarmupTimeText());
    AddRemoteSensor(source, 1, L"TMP", 0, 10);
    AddRemoteSensor(source, 2, L"TMP", 0, 15);
    // This sensor cannot log remotely, and its current of 100 is chosen to stand out: the mean
    // stays (10 + 15) / 2 = 12.5, where including it would give about 41.7.
    ZIVASensor* local = AddRemoteSensor(source, 3, L"TMP", 0, 100, false);
    EXPECT_EQ(Fill(Text(L"ZUZI_SENSORCURRENTREQUIREMENTS"), L"ZUZI_SENSORCURRENTREQUIREMENTS_SUB",
                   GTextUtils::ConvertNumberToString(12.5, 1, 1, true)),
              source->GetSensorCurrentText());
    const std::wstring support = source->GetRemoteSupportText();
    EXPECT_EQ(3u, static_cast<size_t>(std::count(support.begin(), support.end(), L'\n')));
    // The text ends in a newline, so the search starts at the character before it and finds the
    // end of the second line. For "a\nb\nc\n" it starts at index 4, finds index 3 and cuts out
    // "c\n".
    const std::wstring thirdLine = support.substr(support.rfind(L'\n', support.size() - 2) + 1);
    EXPECT_EQ(0u, thirdLine.find(source->GetChannelLongName(3) + Text(L"ZUZI_COLON")));
    EXPECT_NE(std::wstring::npos, thirdLine.find(local->GetCurrentUnitsText()));
    EXPECT_NE(std::wstring::npos, thirdLine.find(Text(L"ZUZI_REMOTE_UNSUPPORTED")));
    // The part before the third line covers the two sensors that can log, and neither may carry
    // the mark.
    EXPECT_EQ(std::wstring::npos,
              support.substr(0, support.size() - thirdLine.size()).find(Text(L"ZUZI_REMOTE_UNSUPPORTED")));

    // Two sensors at 0.5 s over 100 s; then a rate that would overfill the memory.
    struct Case
    {
        double interval;
        const wchar_t* rate;
        const wchar_t* samples;
        const wchar_t* total;
    };
    // At 0.5 s each of the two remote sensors takes 100 / 0.5 = 200 samples, 400 in all; the third
    // sensor is not counted. At 0.01 s they would need 20000 points, so the memory limit applies:
    // 12287 / 2 rounded down is 6143 samples each, while the total is given as the full 12287 and
    // not as 2 * 6143 = 12286.
    for (const Case& c : {Case{0.5, L"2", L"200", L"400"}, Case{0.01, L"100", L"6143", L"12287"}})
    {
        TimeBased(c.interval, 100);
        // The unit set here must be the one passed to GetTimeUnitString below, or the rate and
        // duration texts would name different units.
        Record().SetTimeUnit(1);
        const std::wstring expected =
            Fill(Fill(Text(L"ZUZI_REMOTE_RATE"), L"ZUZI_REMOTE_RATE_SUB1", c.rate), L"ZUZI_REMOTE_RATE_SUB2",
                 GTimeUtils::GetTimeUnitString(1, false, false)) +
            L"\n" +
            Fill(Fill(Text(L"ZUZI_REMOTE_DURATION"), L"ZUZI_REMOTE_DURATION_SUB1", L"100"),
                 L"ZUZI_REMOTE_DURATION_SUB2", GTimeUtils::GetTimeUnitString(1, false, true)) +
            L"\n" +
            Fill(Text(L"ZUZI_REMOTE_SAMPLESTOCOLLECT"), L"ZUZI_REMOTE_SAMPLESTOCOLLECT_SUB", c.samples) +
            L"\n" + Fill(Text(L"ZUZI_REMOTE_TOTALDATAPOINTS"), L"ZUZI_REMOTE_TOTALDATAPOINTS_SUB", c.total);
        EXPECT_EQ(expected, source->GetDescriptionForRemoteSettings()) << c.interval;
    }
    // A run that is not time-based has no rate or duration to describe, so one fixed text takes
    // the place of the four lines.
    Record().SetCollectMode(GCollectionRecord::kSelectedEvents);
    EXPECT_EQ(Text(L"ZUZI_NO_REMOTE_DESCRIPTION"), source->GetDescriptionForRemoteSettings());
}

// --- The set-up sent ---

TEST_F(TarvikRemote, TheSetUpArchivesTheNamesThenSetsUpEachSensorAndStartsTheRun)
{
    // NewDefaultDataSet gives back an ID, not an object. The cast yields null if that ID does not
    // lead to a data set, which the assertion catches before the controller is given the pointer.
    GDataSet* latest =
        dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(Brain().GetDataWorld()->NewDefaultDataSet()));
    ASSERT_NE(nullptr, latest);
    Controller().mLatestDataSet = latest;
    struct Case
    {
        int mode;
        std::string start;
    };
    // The time-based start carries the interval and the 100 / 0.5 = 200 samples. The start for
    // selected events contains neither, although the record still holds both from the fixture's
    // set-up.
    for (const Case& c : {Case{GCollectionRecord::kTimeBased, "s{3,0.5,200,1}"},
                          Case{GCollectionRecord::kSelectedEvents, "s{3,1,99,6}"}})
    {
        SCOPED_TRACE(c.start);
        TarvikPeer peer({"good"});
        TestTarvikSource* source = Connect(peer);
        ZIVASensor* first = AddRemoteSensor(source, 1, L"TMP", 2);
        ZIVASensor* second = AddRemoteSensor(source, 2, L"VP5", 7);
        // This sensor cannot log remotely and must leave no trace in the commands: no set-up of
        // its own, and its warm-up of 60 s must not become the one sent.
        AddRemoteSensor(source, 3, L"TMP", 60, 10, false);
        Record().SetCollectMode(c.mode);
        Record().SetSelectedEventTime(false);
        EXPECT_TRUE(source->DoRemoteSetup());

        // The expected writes are built from the source's own column information, so this test
        // checks their order and division into commands. What the values themselves are is checked
        // by the round-trip test further down.
        const std::vector<double> archive =
            ZIVATarvikSource::MakeRemoteColumnArchive(source->GetRemoteColumnInformation());
        std::vector<std::string> expected = {"s",
                                             "s{7}",
                                             "s",
                                             "s{0}",
                                             "s",
                                             "s{102,-1}",
                                             "s{201,1,0,0}",
                                             "s{201,2,911,0}",
                                             "s{201,7351,2406}",
                                             "s{201,941," + std::to_string(archive.size()) + ",0,5173,2981}",
                                             "g"};
        // Each command carries up to 40 values from the given position. An archive of 90 values,
        // for example, goes out at positions 0, 40 and 80, the last with 10 values.
        for (size_t position = 0; position < archive.size(); position += 40)
            expected.push_back(Logged(Tarvik::MakeDataList942Command(1, position, archive)));
        expected.push_back("s{201,943,1}");
        for (const ZIVASensor* sensor : {first, second})
        {
            expected.push_back(Logged(Tarvik::MakeRemoteSetupCommandForSensor(sensor)));
            // A sensor without an equation gives an empty string and adds no command. Where there
            // is one it follows its own sensor's set-up directly, before the next sensor begins.
            if (const std::string equation = Tarvik::MakeRemoteEquationCommandForSensor(sensor);
                !equation.empty())
                expected.push_back(Logged(equation));
        }
        // 7 is the longest warm-up among the sensors that log (2 and 7). It goes out after all
        // sensors are set up and just before the command that starts the run.
        expected.push_back("s{102,7}");
        expected.push_back(c.start);
        // The peer is another process and writes its log in its own time, so the test waits for
        // the full number before comparing. Comparing whole lists then also catches a command too
        // many among those logged.
        ASSERT_TRUE(peer.WaitForCommands(expected.size()));
        EXPECT_EQ(expected, peer.Commands());
    }
}

// A reply of 100 bytes to the list count ends the set-up before any sensor
// is set up; while live readouts run nothing is sent at all.
TEST_F(TarvikRemote, TheSetUpStopsAtAShortCountReplyAndWhileLiveReadoutsRun)
{
    GDataSet* latest =
        dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(Brain().GetDataWorld()->NewDefaultDataSet()));
    Controller().mLatestDataSet = latest;
    {
        TarvikPeer peer({"good", "countbytes=100"});
        TestTarvikSource* source = Connect(peer);
        AddRemoteSensor(source, 1, L"TMP");
        // The start value is one that no reply would give, so finding it unchanged shows that a
        // failed request leaves the caller's variable alone.
        int count = -7;
        EXPECT_EQ(-1, source->GetNumberOfDataLists(&count));
        EXPECT_EQ(-7, count);
        EXPECT_FALSE(source->DoRemoteSetup());
        const std::vector<std::string> commands = peer.Commands();
        ASSERT_FALSE(commands.empty());
        // The request for the list count is the last thing sent, so neither the archive nor a
        // sensor set-up was begun after the failed reply.
        EXPECT_EQ("s{201,1,0,0}", commands.back());
    }
    TarvikPeer peer({"good"});
    TestTarvikSource* source = Connect(peer);
    AddRemoteSensor(source, 1, L"TMP");
    auto* handler = new BusyHandler(source);
    source->DUDAddCollectHandler(handler);
    handler->SetLiveReading(true);
    EXPECT_FALSE(source->DoRemoteSetup());
    handler->SetLiveReading(false);
    EXPECT_TRUE(peer.Commands().empty());
}

// --- Finding a stored run ---

TEST_F(TarvikRemote, AStoredRunIsFoundFromTheStateStoppingARunningInterfaceFirst)
{
    struct Case
    {
        std::vector<std::string> scenario;
        bool collecting;
        bool available;
        std::vector<std::string> sent;
    };
    // State 36 means a stored run is there and state 4 means none. From state 3 the source first
    // sends the stop and asks for the status again, and the new state decides: 36 if the scenario
    // gives a stopstate, otherwise no run. In the last case a handler is collecting, so even state
    // 36 is not reported and nothing is sent.
    for (const Case& c :
         {Case{{"good", "state=36"}, false, true, {}}, Case{{"good", "state=4"}, false, false, {}},
          Case{{"good", "state=3", "stopstate=36"}, false, true, {"s{6,0}", "s", "s{7}"}},
          Case{{"good", "state=3"}, false, false, {"s{6,0}", "s", "s{7}"}},
          Case{{"good", "state=36"}, true, false, {}}})
    {
        SCOPED_TRACE(c.scenario.back() + (c.collecting ? " collecting" : ""));
        TarvikPeer peer(c.scenario);
        TestTarvikSource* source = ConnectWithStatus(peer);
        auto* handler = new BusyHandler(source);
        source->DUDAddCollectHandler(handler);
        handler->SetCollecting(c.collecting);
        source->HoldLoggedData(true);
        source->CheckRemoteDataAvailable();
        handler->SetCollecting(false);
        EXPECT_EQ(c.available, source->IsRemoteDataAvailable());
        // The first two commands belong to the status exchange in ConnectWithStatus, so the wait
        // adds them and the comparison begins behind them.
        ASSERT_TRUE(peer.WaitForCommands(2 + c.sent.size()));
        EXPECT_EQ(c.sent, From(peer, 2));
    }
    // Without a status nothing is asked.
    TarvikPeer peer({"good", "state=36"});
    TestTarvikSource* source = Connect(peer);
    source->CheckRemoteDataAvailable();
    // The check is not marked as done here, so it remains open for when a status is there.
    EXPECT_FALSE(source->IsRemoteDataChecked());
    EXPECT_TRUE(peer.Commands().empty());
}

// --- Reading a stored run back ---

// 250 points of two channels come in blocks of 100, 100 and 50 points,
// channel 1 then 2 each time, under default names.
TEST_F(TarvikRemote, AStoredRunIsReadInBlocksOfAHundredPointsPerChannel)
{
    // Each digit of logged= is a channel, so this run holds channels 1 and 3. The gap shows that
    // the requests use the channel number and not the position of the column.
    TarvikPeer peer({"good", "state=36", "stored=250", "first=1", "logged=13"});
    TestTarvikSource* source = ConnectWithStatus(peer);
    Runs runs;
    // The old text must be gone afterwards: a retrieval that succeeds has to empty the message and
    // not just leave it alone.
    std::wstring message = L"old";
    source->DoRetrieveRemoteData(runs.list, message);
    EXPECT_EQ(L"", message);
    ASSERT_EQ(1u, runs.list.size());
    const ZIVARemoteDataInfo& run = *runs.list.front();
    ASSERT_EQ(3u, run.values.size());
    ASSERT_EQ(250u, run.values[0].size());
    EXPECT_DOUBLE_EQ(0.0, run.values[0][0]);
    // Point 250 lies 249 intervals after the first: 249 * 0.5 = 124.5. The times begin at 0
    // because this peer holds no archive.
    EXPECT_DOUBLE_EQ(124.5, run.values[0][249]);
    for (const int c : {1, 2})
    {
        // Column 0 is the time, so data columns 1 and 2 stand for channels 1 and 3. The peer
        // counts from first=1, hence i + 1 in the value expected for index i.
        const int channel = c == 1 ? 1 : 3;
        ASSERT_EQ(250u, run.values[static_cast<size_t>(c)].size());
        for (int i = 0; i < 250; ++i)
            ASSERT_EQ(PeerPoint(channel, i + 1), run.values[static_cast<size_t>(c)][static_cast<size_t>(i)])
                << i;
    }
    ASSERT_EQ(3u, run.columns.size());
    EXPECT_EQ(Text(L"ZUZI_TIME"), run.columns[0].name);
    EXPECT_EQ(Text(L"ZUZI_SECONDS_ABBREVIATION"), run.columns[0].units);
    EXPECT_TRUE(run.columns[0].timeColumn);
    EXPECT_EQ(Text(L"ZUZI_REMOTE_DATA_COLUMN_NAME"), run.columns[2].name);
    EXPECT_EQ(source->GetSourceDescription(false), run.description);
    EXPECT_TRUE(RunCheck::IsRemoteRunUsable(run));

    std::vector<std::string> requests;
    // Commands of the set-up and the archive look-up are left out, so that the list below shows
    // the block requests alone, each followed by its fetch.
    for (const std::string& command : peer.Commands())
        if (command.rfind("s{5,", 0) == 0 || command == "g{x}")
            requests.push_back(command);
    EXPECT_EQ((std::vector<std::string>{"s{5,1,0,1,100}", "g{x}", "s{5,3,0,1,100}", "g{x}",
                                        "s{5,1,0,101,200}", "g{x}", "s{5,3,0,101,200}", "g{x}",
                                        "s{5,1,0,201,250}", "g{x}", "s{5,3,0,201,250}", "g{x}"}),
              requests);

    // The first position is the interface's: the largest it can give still
    // makes a range to ask for (whatever comes back).
    TarvikPeer last({"good", "state=36", "stored=2", "first=2147483647", "logged=1"});
    // With two points stored from position 2147483647, the second position is 2147483648, one more
    // than a signed 32-bit integer holds. The range has to be worked out without overflowing; the
    // test asks for one usable run and leaves its values open.
    TestTarvikSource* other = ConnectWithStatus(last);
    Runs more;
    other->DoRetrieveRemoteData(more.list, message);
    ASSERT_EQ(1u, more.list.size());
    EXPECT_TRUE(RunCheck::IsRemoteRunUsable(*more.list.front()));
}

// The times: numbered events from 1; otherwise the stored interval, from
// the first interval unless the archived names say the run sampled at zero.
TEST_F(TarvikRemote, TheTimeColumnFollowsTheTriggerAndTheArchivedSampleAtZero)
{
    struct Case
    {
        const char* what;
        const char* trigger;
        int archive; // -1 none, else the sample-at-zero flag
        std::vector<double> times;
    };
    // All cases store three points at 0.5 s. A run without an archive is timed from zero, like one
    // whose archive says so; an archive without the flag moves the times on by one interval, to
    // 0.5, 1.0 and 1.5.
    for (const Case& c : {Case{"numbered events", "trigger=6", -1, {1, 2, 3}},
                          Case{"no sample at zero", "trigger=1", 0, {0.5, 1.0, 1.5}},
                          Case{"sample at zero", "trigger=1", 1, {0, 0.5, 1.0}},
                          Case{"no archive", "trigger=1", -1, {0, 0.5, 1.0}}})
    {
        SCOPED_TRACE(c.what);
        TarvikPeer peer({"good", "state=36", "stored=3", "logged=2", "interval=0.5", c.trigger});
        TestTarvikSource* source = ConnectWithStatus(peer);
        if (c.archive >= 0)
        {
            // The archive is written through the source itself and stays on the peer, where the
            // retrieval finds it. This has to come before the commands are counted, so that its
            // own traffic is not taken for the retrieval's.
            ASSERT_EQ(0, source->ArchiveRemoteColumnInformation(TwoColumns(c.archive == 1)));
        }
        const size_t before = peer.Commands().size();
        Runs runs;
        std::wstring message;
        source->DoRetrieveRemoteData(runs.list, message);
        EXPECT_EQ(L"", message);
        ASSERT_EQ(1u, runs.list.size());
        EXPECT_EQ(c.times, runs.list.front()->values[0]);
        // This scenario gives no first=, and the peer's points are then numbered from 0, not from
        // 1 as in the block test.
        EXPECT_EQ((std::vector<double>{PeerPoint(2, 0), PeerPoint(2, 1), PeerPoint(2, 2)}),
                  runs.list.front()->values[1]);
        if (c.archive >= 0)
        {
            EXPECT_EQ(TwoColumns(c.archive == 1), runs.list.front()->columns);
        }
        else
        {
            EXPECT_EQ(Text(L"ZUZI_REMOTE_DATA_COLUMN_NAME"), runs.list.front()->columns[1].name);
        }
        const std::vector<std::string> sent = From(peer, before);
        // The stop command goes out once for the numbered events and not at all for the other
        // trigger. The option is turned into a std::string so that its characters are compared and
        // not two pointers.
        EXPECT_EQ(std::string(c.trigger) == "trigger=6" ? 1 : 0,
                  std::count(sent.begin(), sent.end(), "s{6,0}"));
    }
}

// A stored interval no run can have (below or at zero) is a damaged
// record: the values come as they were read, without times rather than
// with invented ones, and the user is told (the controller then keeps the
// data on the interface).
TEST_F(TarvikRemote, AnIntervalNoRunCanHaveGivesTheValuesWithoutTimesAndSaysSo)
{
    for (const char* interval : {"interval=-1", "interval=0", "interval=-0.5"})
    {
        SCOPED_TRACE(interval);
        TarvikPeer peer({"good", "state=36", "stored=3", "logged=2", "trigger=1", interval});
        TestTarvikSource* source = ConnectWithStatus(peer);
        Runs runs;
        std::wstring message;
        source->DoRetrieveRemoteData(runs.list, message);
        EXPECT_EQ(Fill(Text(L"ZUZI_REMOTE_BAD_INTERVAL"), L"ZUZI_REMOTE_SOURCE", source->GetSourceDescription(false)),
                  message);
        ASSERT_EQ(1u, runs.list.size());
        const ZIVARemoteDataInfo& run = *runs.list.front();
        // The time column stays in its place with no values, so the data is still found at index
        // 1. Removing the column would shift the data and part the values from their column
        // information.
        EXPECT_TRUE(run.values[0].empty()) << "no times";
        EXPECT_TRUE(run.columns[0].timeColumn);
        EXPECT_EQ((std::vector<double>{PeerPoint(2, 0), PeerPoint(2, 1), PeerPoint(2, 2)}), run.values[1]);
        // A run with values but no times still counts as usable, so the data can be handed on
        // together with the message.
        EXPECT_TRUE(RunCheck::IsRemoteRunUsable(run));
    }
}

// Every early end says so (the controller then keeps the data on the
// interface) and hands over the points read, the columns in step with each
// other; a count the memory cannot hold ends before anything is sized.
TEST_F(TarvikRemote, AShortOrGarbledTransferEndsWithAMessageAndThePointsRead)
{
    const auto sourceText = [](const wchar_t* key, const ZIVASource* source)
    { return Fill(Text(key), L"ZUZI_REMOTE_SOURCE", source->GetSourceDescription(false)); };
    // A null key means that no message is expected. The points are those each data column must end
    // up with, equal for all columns even when the transfer broke off between two channels.
    struct Case
    {
        const char* what;
        std::vector<std::string> options;
        const wchar_t* key;
        size_t points;
    };
    // With three fetches answered, the first round gives both channels 100 points and the second
    // brings channel 1 only. That single block is dropped, so both columns stay at 100 and the
    // message says 2 expected, 1 found. Blocks one value short end the transfer after 99 points;
    // blocks five values too long are cut to what was asked for, and all 250 points arrive.
    for (const Case& c :
         {Case{"one block for two channels", {"fetches=3"}, L"ZUZI_BAD_NUM_REMOTE_BLOCKS", 100},
          Case{"silence", {"fetches=0"}, L"ZUZI_REMOTE_TIMEOUT", 0},
          Case{"empty blocks", {"listdelta=-100"}, L"ZUZI_REMOTE_TIMEOUT", 0},
          Case{"short blocks", {"listdelta=-1"}, L"ZUZI_REMOTE_TIMEOUT", 99},
          Case{"long blocks", {"listdelta=5"}, nullptr, 250}})
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> scenario = {"good", "state=36", "stored=250", "first=1", "logged=12"};
        scenario.insert(scenario.end(), c.options.begin(), c.options.end());
        TarvikPeer peer(scenario);
        TestTarvikSource* source = ConnectWithStatus(peer);
        // Fewer tries for a reply let the cases in which the peer falls silent end soon, without
        // changing how they end.
        source->SetRemoteReplyTries(20);
        Runs runs;
        std::wstring message;
        source->DoRetrieveRemoteData(runs.list, message);
        std::wstring expected = c.key ? sourceText(c.key, source) : L"";
        if (c.key && std::wstring(c.key) == L"ZUZI_BAD_NUM_REMOTE_BLOCKS")
            expected = Fill(Fill(expected, L"ZUZI_BAD_NUM_REMOTE_BLOCKS_EXPECTED", L"2"),
                            L"ZUZI_BAD_NUM_REMOTE_BLOCKS_FOUND", L"1");
        EXPECT_EQ(expected, message);
        ASSERT_EQ(1u, runs.list.size());
        const ZIVARemoteDataInfo& run = *runs.list.front();
        // The times are made for the full stored count even when fewer points were read, so this
        // column can be longer than the data columns, and the run still has to pass as usable.
        EXPECT_EQ(250u, run.values[0].size());
        for (size_t column = 1; column < run.values.size(); ++column)
        {
            ASSERT_EQ(c.points, run.values[column].size()) << column;
            for (size_t i = 0; i < c.points; ++i)
                ASSERT_EQ(PeerPoint(static_cast<int>(column), static_cast<int>(i + 1)), run.values[column][i])
                    << i;
        }
        EXPECT_EQ(3u, run.values.size());
        EXPECT_TRUE(RunCheck::IsRemoteRunUsable(run));
    }

    // No count, or one no memory holds: nothing is handed over.
    for (const auto& [stored, key] : {std::pair{"stored=0", L"ZUZI_COULD_NOT_CONNECT_FOR_REMOTE"},
                                      std::pair{"stored=4294967295", L"ZUZI_NO_REMOTE_POINTS"},
                                      std::pair{"stored=12288", L"ZUZI_NO_REMOTE_POINTS"},
                                      std::pair{"stored=-3", L"ZUZI_NO_REMOTE_POINTS"}})
    {
        SCOPED_TRACE(stored);
        TarvikPeer peer({"good", "state=36", stored, "logged=1"});
        TestTarvikSource* source = Connect(peer);
        TraceCapture traces;
        Runs runs;
        std::wstring message;
        source->DoRetrieveRemoteData(runs.list, message);
        EXPECT_EQ(sourceText(key, source), message);
        EXPECT_TRUE(runs.list.empty());
        if (std::wstring(key) == L"ZUZI_NO_REMOTE_POINTS")
        {
            // The trace must show the refused count itself; substr(7) cuts off "stored=", which is
            // seven characters long.
            EXPECT_NE(std::wstring::npos,
                      traces.Text().find(GTextUtils::ConvertNarrowToWide(std::string(stored).substr(7))));
        }
    }
}

// --- Protecting and clearing ---

TEST_F(TarvikRemote, ProtectingKeepsTheRunAndClearingDeletesTheArchiveWhenItIsLast)
{
    {
        TarvikPeer peer({"good"});
        TestTarvikSource* source = Connect(peer);
        source->HoldLoggedData(true);
        source->ProtectRemoteData();
        ASSERT_TRUE(peer.WaitForCommands(3));
        EXPECT_EQ((std::vector<std::string>{"s", "s{5, 0, 0, 0, 0, 0}", "s{5, -2}"}), peer.Commands());
    }
    for (const bool archived : {true, false})
    {
        SCOPED_TRACE(archived);
        std::vector<std::string> scenario = {"good"};
        // The smallest archive there is: the version 1.1 and the 0 that ends an empty text.
        if (archived)
            scenario.push_back("archive=1.1:0");
        TarvikPeer peer(scenario);
        TestTarvikSource* source = Connect(peer);
        source->HoldLoggedData(true);
        source->ClearRemoteData();
        // The source passes on the number of lists it was just told, so this value shows that it
        // used the reply to its count request.
        const std::string last = archived ? "1" : "0";
        std::vector<std::string> expected = {"s{5, 0, 0, 0, 0, 0}", "s{201,1,0,0}",
                                             "s{201,2,911," + last + "}"};
        if (archived)
        {
            expected.push_back("s{201,7351,2406}");
            expected.push_back("s{201,11,911,1}");
        }
        // Then the interface is set up again from its reset.
        expected.push_back("s{0}");
        ASSERT_TRUE(peer.WaitForCommands(expected.size()));
        // The set-up goes on after the reset, so the log may already hold more. The comparison
        // covers the commands up to the reset and leaves the rest open.
        EXPECT_EQ(expected, Head(peer.Commands(), expected.size()));
        int count = -1;
        EXPECT_EQ(0, source->GetNumberOfDataLists(&count));
        // Both cases end without a list. The count starts at -1, so a 0 here must have come from
        // the reply.
        EXPECT_EQ(0, count);
    }
}

// --- The archive of column names ---

// The texts go as UTF-16 code units (a character beyond U+FFFF as a
// surrogate pair), each ended by 0, after the version, 40 values a command;
// they come back equal.
TEST_F(TarvikRemote, TheArchiveOfColumnNamesRoundTripsThroughTheInterface)
{
    TarvikPeer peer({"good"});
    TestTarvikSource* source = Connect(peer);
    std::vector<ZIVARemoteColumnInfo> columns = TwoColumns(true);
    columns[0].name = L"Zeit \U0001D70B";
    columns[1].equation = L"x*2";
    columns[1].slope = 0.25;
    ASSERT_EQ(0, source->ArchiveRemoteColumnInformation(columns));

    std::vector<double> written;
    const std::vector<std::vector<double>> writes = ListWrites(peer.Commands());
    // At least two writes are needed, or the division into blocks of 40 would go untested.
    ASSERT_GE(writes.size(), 2u);
    for (size_t i = 0; i < writes.size(); ++i)
    {
        // Every write but the last must be full; for the last the comparison holds if it has 40
        // values or fewer.
        EXPECT_EQ(i + 1 < writes.size() ? 40u : std::min<size_t>(writes[i].size(), 40), writes[i].size())
            << i;
        written.insert(written.end(), writes[i].begin(), writes[i].end());
    }
    std::vector<double> expected = {1.1};
    for (const wchar_t c : std::wstring(L"Zeit "))
        expected.push_back(static_cast<double>(c));
    // U+1D70B less 0x10000 is 0xD70B. Its upper bits, 0x35, added to 0xD800 give 0xD835, and its
    // lower ten bits, 0x30B, added to 0xDC00 give 0xDF0B. The newline after the pair ends the name
    // within the column's text.
    expected.push_back(0xD835);
    expected.push_back(0xDF0B);
    expected.push_back('\n');
    EXPECT_EQ(expected, Head(written, expected.size()));
    // Two columns make two ends and no other zero. Numbers such as the slope 0.25 are written as
    // text, where the digit 0 is the character code 48, so they cannot be taken for an end.
    EXPECT_EQ(2, std::count(written.begin(), written.end(), 0.0));
    EXPECT_EQ(0.0, written.back());
    EXPECT_NE(written.end(), std::find(written.begin(), written.end(), static_cast<double>(L'é')));

    std::vector<ZIVARemoteColumnInfo> read;
    EXPECT_EQ(0, source->GetArchivedRemoteColumnInformation(read));
    EXPECT_EQ(columns, read);

    // A second archive replaces the first: still one list.
    ASSERT_EQ(0, source->ArchiveRemoteColumnInformation({columns[1]}));
    int count = 0;
    EXPECT_EQ(0, source->GetNumberOfDataLists(&count));
    EXPECT_EQ(1, count);
    EXPECT_EQ(0, source->GetArchivedRemoteColumnInformation(read));
    EXPECT_EQ(std::vector<ZIVARemoteColumnInfo>{columns[1]}, read);
}

// An archive the program cannot read (another version, a value that is no
// code unit, a text without its end, a size no list has) is no archive: the
// retrieval goes on under default names.
TEST_F(TarvikRemote, AnUnreadableArchiveGivesDefaultNames)
{
    // 65.5 is no whole code unit, 70000 is above 65535, and 55349 is 0xD835, the first half of a
    // pair without its second. In the case without an end the first text is complete, yet the 66
    // after it spoils the whole archive. The size 12288 is one past the memory limit of 12287.
    for (const auto& [what, options] :
         {std::pair{"another version", std::vector<std::string>{"archive=2.5:65:0"}},
          std::pair{"a fraction", std::vector<std::string>{"archive=1.1:65.5:0"}},
          std::pair{"beyond 16 bits", std::vector<std::string>{"archive=1.1:70000:0"}},
          std::pair{"a lone surrogate", std::vector<std::string>{"archive=1.1:55349:0"}},
          std::pair{"no end", std::vector<std::string>{"archive=1.1:65:0:66"}},
          std::pair{"a huge size", std::vector<std::string>{"archive=1.1:65:0", "listsize=4294967295"}},
          std::pair{"a size past the memory", std::vector<std::string>{"archive=1.1:65:0", "listsize=12288"}},
          std::pair{"a negative size", std::vector<std::string>{"archive=1.1:65:0", "listsize=-4"}}})
    {
        SCOPED_TRACE(what);
        std::vector<std::string> scenario = {"good", "state=36", "stored=2", "logged=1"};
        scenario.insert(scenario.end(), options.begin(), options.end());
        TarvikPeer peer(scenario);
        TestTarvikSource* source = ConnectWithStatus(peer);
        // The list starts out filled, so finding it empty shows that the call cleared it. An
        // unreadable archive still answers 0: it counts as having no names and not as a failed
        // connection.
        std::vector<ZIVARemoteColumnInfo> read = TwoColumns(false);
        EXPECT_EQ(0, source->GetArchivedRemoteColumnInformation(read));
        EXPECT_TRUE(read.empty());
        Runs runs;
        std::wstring message;
        source->DoRetrieveRemoteData(runs.list, message);
        EXPECT_EQ(L"", message);
        ASSERT_EQ(1u, runs.list.size());
        ASSERT_EQ(2u, runs.list.front()->columns.size());
        EXPECT_EQ(Text(L"ZUZI_REMOTE_DATA_COLUMN_NAME"), runs.list.front()->columns[1].name);
        // The three cases with a listsize= option have "size" in their description. For them the
        // size request itself must fail and give no size, so that nothing is allocated or read
        // from such a number.
        if (std::string(what).find("size") != std::string::npos)
        {
            int size = 0;
            EXPECT_EQ(-1, source->GetDataListSize(1, &size));
            EXPECT_EQ(0, size);
        }
    }
}
} // namespace
