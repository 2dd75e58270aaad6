// The power meter's source: the framing of its records, the data reports,
// the connection test, the commands as the simulated meter receives them,
// the live readouts, the channel operations and the ports it offers.
#include "WattsUpFixture.h"

#include "GCollectionRecord.h"
#include "TraceCapture.h"
#include "ZIVACollectHandlerWattsUp.h"

#include <cmath>
#include <sstream>

using namespace wattsup_test;

namespace
{
using Fields = ZIVAWattsUpSource::Fields;

// Expected texts come from the program's own string table, so a change of wording does not break
// the expectations.
std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// A data report of the count of fields: W, V, A in fields 3 to 5, VA in
// field 20, the others 7.
std::string Report(std::size_t count, const std::string& watts = "1234")
{
    std::vector<std::string> fields = {"d", "-", "18", watts, "1201", "1234"};
    // Pads to fields 0 to 19, so that the volt-amps pushed next land at index 20 whatever the
    // count asked for.
    fields.resize(20, "7");
    fields.push_back("1500");
    // Brings the report to its final length: 21 keeps 1500 as the last field, 20 cuts it off
    // again, and 22 adds another 7 behind it.
    fields.resize(count, "7");
    std::string text = "#";
    for (std::size_t k = 0; k < fields.size(); ++k)
        text += (k ? "," : "") + fields[k];
    return text + ";";
}

// Spells a channel selection as the peer logs it: 18 values, made of three in first, fourteen
// zeros and one in last. The line end is doubly escaped because the log holds it as visible
// characters, not as control bytes.
std::string Selection(const std::string& first, const std::string& last)
{
    std::string text = "#C,W,18" + first;
    for (int k = 0; k < 14; ++k)
        text += ",0";
    return text + last + ";\\n\\r";
}

// NaN stands for a value the meter did not give. It compares unequal even to itself, so it needs
// its own branch; scaled numbers get a small tolerance for rounding.
bool Same(double expected, double actual)
{
    return std::isnan(expected) ? std::isnan(actual) : std::fabs(expected - actual) < 1e-9;
}
} // namespace

class WattsUpSource : public WattsUpSources
{
protected:
    // A source without a meter, for what needs no bytes on a wire.
    TestMeter* Offline()
    {
        // The cast gives null when the controller made another kind of source, which is why each
        // caller asserts on the pointer before using it.
        const int id = C().CreateOfflineSource(ZIVAWattsUpSource::kSourceType);
        return dynamic_cast<TestMeter*>(C().GetSourceByID(id, false));
    }
};

// Feeds raw bytes straight into the framing and looks at the two places where a record can end up:
// the reply queue or the data records.
TEST_F(WattsUpSource, RecordsAreFramedFromTheBytesAsTheyCome)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> reads;
        // The replies in order of arrival, without the opening "#" and the closing ";".
        std::vector<Fields> replies;
        // How many records went to the data queue; those must not show among the replies.
        std::size_t data;
    };
    const Case cases[] = {
        {"bytes before the first #", {"zz\r\n;x#a,1;"}, {{"a", "1"}}, 0},
        {"line ends inside a record", {"#a,\r\n1\n;\r\n"}, {{"a", "1"}}, 0},
        {"a record over two reads", {"#a,1", ",2;"}, {{"a", "1", "2"}}, 0},
        {"empty records", {"#;", ";", "#;#;"}, {}, 0},
        {"empty fields kept", {"#x,,;"}, {{"x", "", ""}}, 0},
        {"two records in one read", {"#a;zz#b,2;"}, {{"a"}, {"b", "2"}}, 0},
        {"a data report", {Report(21)}, {}, 1},
        {"only exactly d is data", {"#dd,1;#D;"}, {{"dd", "1"}, {"D"}}, 0},
        // Noise without an end is dropped once it passes the longest
        // record, and the next "#" starts afresh.
        {"a record without end", {"#" + std::string(3000, 'x'), "y#a;"}, {{"a"}}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case makes its own source, since an unfinished record is kept between calls and
        // would otherwise run into the next case.
        TestMeter* source = Offline();
        ASSERT_NE(nullptr, source);
        // One call per read: a record split as "#a,1" and ",2;" has to be joined by what the
        // source remembers between the calls.
        for (const std::string& read : c.reads)
            source->FrameBytes(read.data(), read.size());
        std::vector<Fields> replies;
        while (source->GetReplyCount() > 0)
            replies.push_back(source->PopReply());
        EXPECT_EQ(c.replies, replies);
        EXPECT_EQ(c.data, source->GetDataRecordCount());
    }
}

// The raw numbers are whole: 1234 tenths of a watt give 123.4, 1201 tenths of a volt 120.1, 1234
// thousandths of an ampere 1.234 and 1500 tenths of a volt-ampere 150.0.
TEST_F(WattsUpSource, DataReportsGiveTheFourScaledValuesAndOthersAreDropped)
{
    struct Case
    {
        std::string report;
        bool queued;
        ZIVAWattsUpSource::DataRecord values;
    };
    const double nan = std::nan("");
    // Text that is no number costs just its own value, which becomes NaN while the other three
    // stay. A wrong count of fields costs the entire report, because only 21 fields are accepted.
    const Case cases[] = {
        {Report(21), true, {123.4, 120.1, 1.234, 150.0}},
        {Report(21, "_"), true, {nan, 120.1, 1.234, 150.0}},
        {Report(21, "abc"), true, {nan, 120.1, 1.234, 150.0}},
        {Report(20), false, {}},
        {Report(22), false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.report);
        TestMeter* source = Offline();
        // Must exist before the bytes go in, as the message about missing fields is traced while
        // they are framed.
        TraceCapture traces;
        source->FrameBytes(c.report.data(), c.report.size());
        ASSERT_EQ(c.queued ? 1u : 0u, source->GetDataRecordCount());
        // Checked in both directions: the message appears for a dropped report and is absent for a
        // queued one.
        EXPECT_EQ(!c.queued, traces.Text().find(L"*** ZIVAWattsUpSource::ParseDataValue missing fields in data "
                                                L"report.") != std::wstring::npos);
        if (!c.queued)
            continue;
        const ZIVAWattsUpSource::DataRecord values = source->PopDataRecord();
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_TRUE(Same(c.values[k], values[k])) << k << ": " << values[k];
        // Popping takes the record out of the queue. Popping once more from the empty queue is
        // allowed and gives NaN instead of an old value.
        EXPECT_EQ(0u, source->GetDataRecordCount());
        EXPECT_TRUE(std::isnan(source->PopDataRecord()[0])) << "none left";
    }
}

TEST_F(WattsUpSource, AMeterThatAnswersItsVersionIsConnectedAndDescribed)
{
    MeterPeer peer;
    TestMeter* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    EXPECT_TRUE(source->IsDeviceOpen());
    // The version query is the very first command, so nothing else is sent before the meter has
    // identified itself.
    EXPECT_EQ("#V,R,0;\\n\\r", peer.Received().at(0));
    // Version 2 and 1 tenth: fields 5 and 6 of "#v,-,8,1,32,2,1,3,4,200812311415,0;".
    EXPECT_DOUBLE_EQ(2.1, source->GetFirmwareVersion());
    EXPECT_EQ(Key(L"ZUZI_WU_MODEL_PRO"), source->GetModelName());
    EXPECT_EQ(L"32", source->GetMemorySizeText());
    // The description is a template text. Its placeholders are themselves looked up by key and
    // replaced one after the other with what the version reply held; the time 200812311415 is
    // shown as 2008-12-31-14:15.
    std::wstring expected = Key(L"ZUZI_WU_DESC");
    for (const auto& [key, text] : {std::pair{L"ZUZI_WU_SUB_MODEL", Key(L"ZUZI_WU_MODEL_PRO")},
                                    std::pair{L"ZUZI_WU_SUB_MEM", std::wstring(L"32")},
                                    std::pair{L"ZUZI_WU_SUB_HW_VERS", std::wstring(L"2.1")},
                                    std::pair{L"ZUZI_WU_SUB_FW_VERS", std::wstring(L"3.4")},
                                    std::pair{L"ZUZI_WU_SUB_TIMESTAMP", std::wstring(L"2008-12-31-14:15")}})
        expected = GTextUtils::ReplaceAll(expected, Key(key), text);
    EXPECT_EQ(expected, source->GetDescription());
    // Without this line a template lacking the placeholder would still pass, since the replacement
    // would then change nothing on either side.
    EXPECT_NE(std::wstring::npos, expected.find(L"2008-12-31-14:15"));
}

// A good version reply has 11 fields, so 10 and 12 are the nearest lengths on either side. Neither
// may leave a version, a description or a model name behind.
TEST_F(WattsUpSource, AVersionReplyOfAnotherLengthFailsAndAnUnknownModelKeepsTheName)
{
    // Both meters stay plugged in: a port name freed would come back for
    // the next meter while the first source still holds it.
    MeterPeer shorter({"version-fields=10"});
    MeterPeer longer({"version-fields=12"});
    for (MeterPeer* peer : {&shorter, &longer})
    {
        SCOPED_TRACE(peer == &shorter ? "10 fields" : "12 fields");
        TestMeter* source = Connect(*peer);
        ASSERT_NE(nullptr, source);
        // -1 is the version of a source that has had no usable reply.
        EXPECT_EQ(-1.0, source->GetFirmwareVersion());
        EXPECT_EQ(Key(L"ZUZI_WU_NO_DEVICE_CONNECTED_INFO_TXT"), source->GetDescription());
        EXPECT_EQ(L"", source->GetModelName());
        EXPECT_FALSE(source->IsDeviceOpen()) << "the controller closes a meter that failed";
    }

    MeterPeer peer({"model=4"});
    TestMeter* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    // The name is set by hand and the test run again: a model number the source does not know must
    // leave the name as it was, while the version and the description are still taken from the
    // reply.
    source->SetModelName(L"Old model");
    EXPECT_EQ(0, source->DUDTestConnection());
    EXPECT_EQ(L"Old model", source->GetModelName());
    EXPECT_DOUBLE_EQ(2.1, source->GetFirmwareVersion());
    EXPECT_NE(std::wstring::npos, source->GetDescription().find(L"Old model"));
}

TEST_F(WattsUpSource, CommandsReachTheMeterAsItExpectsThem)
{
    MeterPeer peer;
    TestMeter* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    ASSERT_TRUE(source->IsDeviceOpen());
    std::size_t sent = peer.Received().size();
    // Gives the commands logged since the last call and moves the mark, so each block below sees
    // its own commands alone. The mark sent is shared with the wait for the ten writes.
    const auto newly = [&]
    {
        std::vector<std::string> all = peer.Received();
        std::vector<std::string> fresh(all.begin() + static_cast<long>(sent), all.end());
        sent = all.size();
        return fresh;
    };

    // Only volt-amps: seventeen ",0" and one ",1"; the meter then reports
    // another selection than the source's.
    WU_ChannelMap voltAmps;
    // The map counts from 0 while channels count from 1, so index 3 is channel 4. On the wire it
    // is the last of the 18 values, not the fourth.
    voltAmps[3] = true;
    EXPECT_TRUE(source->WriteChannelSelection(voltAmps));
    EXPECT_FALSE(source->IsSelectionInEffect());
    WU_ChannelMap read;
    EXPECT_TRUE(source->ReadChannelSelection(&read));
    EXPECT_TRUE(read == voltAmps);
    EXPECT_EQ((std::vector<std::string>{Selection(",0,0,0", ",1"), "#C,R,0;\\n\\r"}), newly());
    // Writing the source's own map brings the meter and the source back into agreement, which is
    // what IsSelectionInEffect() reports.
    EXPECT_TRUE(source->WriteChannelSelection(source->GetChannelMap()));
    EXPECT_TRUE(source->IsSelectionInEffect());
    EXPECT_EQ(std::vector<std::string>{Selection(",1,1,1", ",1")}, newly());

    // Ten writes of the user parameters, whatever the first one did.
    EXPECT_TRUE(source->WriteUserParameters(65500, 5000, 1));
    // The writes are not answered, so the peer may still be reading when the call returns. The
    // mark is current here because newly() has just been called.
    ASSERT_TRUE(peer.WaitForCommands(sent + 10));
    EXPECT_EQ(std::vector<std::string>(10, "#U,W,3,65500,5000,1;\\n\\r"), newly());
    int price = 0, second = 0, currency = 0;
    EXPECT_TRUE(source->ReadUserParameters(&price, &second, &currency));
    EXPECT_EQ(65500, price);
    EXPECT_EQ(5000, second);
    EXPECT_EQ(1, currency);

    int records = 0;
    EXPECT_TRUE(source->ReadMaxRecords(&records));
    EXPECT_EQ(1000, records) << "4000 readings over four channels";
    // Each query has taken its own reply from the queue; one left over would be mistaken for the
    // answer to a later query.
    EXPECT_EQ(0u, source->GetReplyCount());
    EXPECT_TRUE(source->WriteMemoryFullMode(2));
    int mode = -1;
    EXPECT_TRUE(source->ReadMemoryFullMode(&mode));
    EXPECT_EQ(2, mode);
    int first = 0, last = 0;
    EXPECT_TRUE(source->ReadStatus(&first, &last));
    EXPECT_EQ(12, first);
    EXPECT_EQ(34, last);
    EXPECT_TRUE(source->StartDefaultInternalLogging());
    EXPECT_TRUE(source->StartExternalLogging(7));
    EXPECT_TRUE(source->SendVersionWrite());
    // The version write has no line end: the peer logs it once it saw none.
    ASSERT_TRUE(MeterPeer::WaitFor(
        [&]
        {
            const std::vector<std::string> r = peer.Received();
            return !r.empty() && r.back() == "#V,W,0;";
        }));
    // The version write is last in the log, so the external logging with its interval of 7 stands
    // just before it.
    EXPECT_EQ("#L,W,3,E,0,7;\\n\\r", *(peer.Received().end() - 2));
    const std::vector<std::string> all = peer.Received();
    // Exactly one of each: the tenfold repeat belongs to the user parameters, and the default
    // internal logging uses an interval of 100.
    EXPECT_EQ(1, std::count(all.begin(), all.end(), "#L,W,3,I,0,100;\\n\\r"));
    EXPECT_EQ(1, std::count(all.begin(), all.end(), "#O,W,1,2;\\n\\r"));
    EXPECT_EQ(1, std::count(all.begin(), all.end(), "#N,R,0;\\n\\r"));
    EXPECT_EQ(1, std::count(all.begin(), all.end(), "#S,R,0;\\n\\r"));
}

TEST_F(WattsUpSource, AMeterThatDoesNotAnswerFailsEachQueryAndLeavesTheOutputs)
{
    MeterPeer peer;
    TestMeter* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    peer.Silence();
    // Shortens the wait, because each of the queries below runs into its full timeout.
    source->mReplyTimeoutMs = 50;
    // One marker serves for all outputs: if any query wrote to its output before failing, -7 would
    // be gone at the end.
    int value = -7;
    EXPECT_FALSE(source->ReadMaxRecords(&value));
    EXPECT_FALSE(source->ReadUserParameters(&value, &value, &value));
    EXPECT_FALSE(source->ReadMemoryFullMode(&value));
    EXPECT_FALSE(source->ReadStatus(&value, &value));
    EXPECT_FALSE(source->StartInternalLogging(5));
    EXPECT_EQ(-7, value);
    WU_ChannelMap map;
    map[1] = true;
    WU_ChannelMap untouched = map;
    EXPECT_FALSE(source->ReadChannelSelection(&map));
    EXPECT_TRUE(map == untouched);
    // Writes need no answer.
    EXPECT_TRUE(source->WriteChannelSelection(map));
    EXPECT_EQ(-1, source->DUDTestConnection());

    // The polls: at least one, then one per 10 ms of the wait.
    for (const auto& [timeout, polls] : {std::pair{5, 1}, std::pair{0, 1}, std::pair{25, 2}, std::pair{40, 4}})
    {
        source->mReads = 0;
        // Unlike the queries above, WaitForReply() empties its output even when no reply comes.
        Fields fields{"stale"};
        EXPECT_FALSE(source->WaitForReply(&fields, timeout));
        EXPECT_EQ(polls, source->mReads) << timeout;
        EXPECT_TRUE(fields.empty());
    }
}

TEST_F(WattsUpSource, LiveReadoutsStartTheReportsAndShowTheLatestValues)
{
    const double nan = std::nan("");
    struct Case
    {
        std::vector<std::string> options;
        ZIVAWattsUpSource::DataRecord values;
    };
    // The watts grow by one watt per report: at least the first one's.
    const Case cases[] = {
        {{}, {100.0, 120.1, 1.234, 150.0}},
        {{"split"}, {100.0, 120.1, 1.234, 150.0}},
        {{"noise"}, {100.0, 120.1, 1.234, 150.0}},
        {{"blank"}, {nan, 120.1, 1.234, 150.0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.options.empty() ? "plain" : c.options.front());
        std::vector<std::string> options = c.options;
        options.push_back("tick=20");
        MeterPeer peer(options);
        TestMeter* source = Connect(peer);
        ASSERT_NE(nullptr, source);
        const std::size_t before = peer.Received().size();
        double value = 5.0;
        // The first query starts the reports and succeeds without waiting for one, so the 5.0 put
        // in beforehand is replaced by NaN.
        EXPECT_TRUE(source->QueryForLiveData(1, &value));
        EXPECT_TRUE(std::isnan(value)) << "nothing reported yet";
        // Two commands are due: the source's channel selection, then the external logging at an
        // interval of 1.
        ASSERT_TRUE(peer.WaitForCommands(before + 2));
        const std::vector<std::string> received = peer.Received();
        EXPECT_EQ(Selection(",1,1,1", ",1"), received[before]);
        EXPECT_EQ("#L,W,3,E,0,1;\\n\\r", received[before + 1]);

        // Channel 3 shows once a report came.
        EXPECT_TRUE(MeterPeer::WaitFor(
            [&]
            {
                double amps = nan;
                return source->QueryForLiveData(3, &amps) && !std::isnan(amps);
            }));
        for (int channel = 1; channel <= 4; ++channel)
        {
            EXPECT_TRUE(source->QueryForLiveData(channel, &value));
            // More than one report may have arrived by now, so the growing watts have just a lower
            // bound; the other values are constant and compared exactly.
            if (channel == 1 && !std::isnan(c.values[0]))
            {
                EXPECT_GE(value, c.values[0]);
            }
            else
            {
                EXPECT_TRUE(Same(c.values[static_cast<std::size_t>(channel - 1)], value)) << channel;
            }
        }
        EXPECT_EQ(before + 2, peer.Received().size()) << "the reports are started once";
    }
}

TEST_F(WattsUpSource, ReportsOfTheWrongLengthNeverReachTheLiveValues)
{
    for (const char* fields : {"fields=20", "fields=22"})
    {
        SCOPED_TRACE(fields);
        MeterPeer peer({fields, "tick=10"});
        TestMeter* source = Connect(peer);
        ASSERT_NE(nullptr, source);
        TraceCapture traces;
        double value = 5.0;
        // Waits for the trace, not for a time: it proves that a report did arrive and was thrown
        // away. Without it the NaN below could simply mean that none had come yet.
        EXPECT_TRUE(MeterPeer::WaitFor(
            [&]
            {
                source->QueryForLiveData(2, &value);
                return traces.Text().find(L"missing fields in data report") != std::wstring::npos;
            }));
        // The query itself still succeeds, since the meter is connected and merely has no value to
        // show.
        EXPECT_TRUE(source->QueryForLiveData(2, &value));
        EXPECT_TRUE(std::isnan(value));
    }
}

TEST_F(WattsUpSource, AnUnpluggedMeterEndsTheLiveReadoutsWithoutHanging)
{
    auto peer = std::make_unique<MeterPeer>(std::vector<std::string>{"tick=10"});
    TestMeter* source = Connect(*peer);
    ASSERT_NE(nullptr, source);
    double value = 0.0;
    EXPECT_TRUE(source->QueryForLiveData(1, &value));
    peer->Unplug();
    // The loss is noticed when the port is next used, so the query is repeated until it returns
    // false.
    EXPECT_TRUE(MeterPeer::WaitFor([&] { return !source->QueryForLiveData(1, &value); }));
    EXPECT_TRUE(source->GetTroubleReported());
    Fields fields;
    EXPECT_FALSE(source->WaitForReply(&fields, 2000)) << "answers at once";
}

TEST_F(WattsUpSource, ChannelsPeriodsAndIdentities)
{
    TestMeter* source = Offline();
    ASSERT_NE(nullptr, source);
    // Every channel on by default; the offline meter connects their sensors.
    source->SetUpCollectionForBuiltInSensor();
    for (int channel = 1; channel <= 4; ++channel)
    {
        EXPECT_TRUE(source->IsChannelEnabled(channel)) << channel;
        EXPECT_NE(nullptr, C().GetSensorForChannelIndex(source->GetID(), channel)) << channel;
    }
    int id = -5;
    const int ids[] = {300, 301, 302, 317};
    for (int channel = 1; channel <= 4; ++channel)
    {
        EXPECT_TRUE(source->QueryChannelForID(channel, &id));
        EXPECT_EQ(ids[channel - 1], id);
    }
    // A channel past the fourth is no error: the call returns true and leaves the output alone.
    id = -5;
    EXPECT_TRUE(source->QueryChannelForID(5, &id));
    EXPECT_EQ(-5, id);

    // Without a meter a write goes nowhere and waits for nothing.
    EXPECT_FALSE(source->DisableChannel(2, true));
    EXPECT_FALSE(source->IsChannelEnabled(2));
    EXPECT_TRUE(source->EnableChannel(2, false));
    source->DisableChannel(2, false);
    std::vector<SAutoIDValue> values;
    source->AutoIDAllChannels(values, false);
    // Channel 2 is off, so the list holds channels 1, 3 and 4, and index 1 is channel 3.
    ASSERT_EQ(3u, values.size());
    EXPECT_EQ(3, values[1].channel);
    EXPECT_EQ(L"WU_A", values[1].sensorIDName);
    EXPECT_EQ(302, values[1].autoIDValue);
    // The forced form ignores which channels are enabled and replaces the list instead of adding
    // to it.
    source->AutoIDAllChannelsForced(values);
    ASSERT_EQ(4u, values.size());
    EXPECT_EQ(L"WU_VA", values[3].sensorIDName);
    EXPECT_EQ(317, values[3].autoIDValue);

    GCollectionRecord* record = C().GetCollectionRecord(false);
    ASSERT_NE(nullptr, record);
    // Periods are rounded up to whole seconds: 0.2 becomes 1 and 2.5 becomes 3, while 2.0 is
    // already whole and stays.
    for (const auto& [asked, legal] : {std::pair{0.2, 1.0}, std::pair{2.5, 3.0}, std::pair{2.0, 2.0}})
    {
        record->SetDeltaT(asked);
        EXPECT_EQ(legal, source->CalculateLegalSamplePeriod(record)) << asked;
    }
    EXPECT_EQ(1.0, source->GetMinimumSamplePeriod(0.1, record, false));
    EXPECT_EQ(0, source->GetSynchronizationClass());
    EXPECT_FALSE(source->CanIdentify());
    EXPECT_TRUE(source->HasBuiltInSensor(2));
    EXPECT_FALSE(source->HasNoBuiltInSensor());

    // The document keeps the source's own block and nothing of the meter.
    std::wostringstream stream;
    source->WriteToXDUDStream(stream);
    EXPECT_NE(std::wstring::npos, stream.str().find(L"DUDWattsUpSource"));
}

TEST_F(WattsUpSource, ACollectionStartsTheReportsAtTheRoundedPeriod)
{
    MeterPeer peer({"tick=10"});
    TestMeter* source = Connect(peer);
    ASSERT_NE(nullptr, source);
    source->SetUpCollectionForBuiltInSensor();
    GCollectionRecord* record = C().GetCollectionRecord(false);
    ASSERT_NE(nullptr, record);
    record->SetCollectMode(0);
    record->SetDeltaT(2.5);
    auto* handler = dynamic_cast<ZIVACollectHandlerWattsUp*>(source->GetCollectHandler(0));
    ASSERT_NE(nullptr, handler);
    const std::size_t before = peer.Received().size();
    ASSERT_EQ(0, handler->PrepareForStart());
    // The 2.5 seconds asked for are rounded up to 3, and the same 3 has to be the interval in the
    // command to the meter.
    EXPECT_EQ(3u, handler->GetLoggingInterval());
    ASSERT_TRUE(peer.WaitForCommands(before + 1));
    EXPECT_EQ("#L,W,3,E,0,3;\\n\\r", peer.Received().back());
    // The collection is never started here, so the test ends the handler's worker itself.
    handler->EndWorker();
}

TEST_F(WattsUpSource, OnlyFreeMetersAreOffered)
{
    MeterPeer free;
    MeterPeer used;
    MeterPeer tarvik;
    Plug(free);
    Plug(used);
    Plug(tarvik);
    // A port whose name holds the Tarvik's adapter text is the Tarvik's.
    SetSetting("ZUZI_TARVIK_USB", GTextUtils::ConvertWideToNarrow(tarvik.Name()));
    ASSERT_NE(nullptr, Connect(used));

    // Filled beforehand to show that the call replaces both lists and does not append to them.
    std::vector<std::wstring> names = {L"stale"};
    std::vector<unsigned> kinds = {99};
    ZIVAWattsUpSource::GetUnusedPorts(false, &names, &kinds);
    EXPECT_EQ(std::vector<std::wstring>{free.Name()}, names);
    EXPECT_EQ(std::vector<unsigned>{16}, kinds);
    // With true the list holds the display name of the source type instead of the port's name, and
    // the kinds may be left out with null.
    ZIVAWattsUpSource::GetUnusedPorts(true, &names, nullptr);
    EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_TYPE_NAME_SOURCE_DUD_WATTSUP")}, names);
}
