// The Solvanta base source: connection test, command wrappers, identity,
// channel model, sensor set-up, identification and port listings.
#include "SolvantaFixture.h"

#include "SDeferredCommand.h"
#include "SVQFolderEntry.h"
#include "VQFGenParams.h"

#include <array>
#include <cmath>

using namespace solvanta_test;

namespace
{
using Bytes = std::vector<unsigned char>;
using Commands = std::vector<int>;

FakeRKIO::Reply Reply(Bytes bytes, int status = 0, int length = -1)
{
    return {std::move(bytes), status, length};
}

// A serial-number reply: bytes 4 and 5 and the 32-bit value after them.
Bytes SerialReply(unsigned char first, unsigned char second, std::uint32_t number)
{
    Bytes reply(46, 0);
    reply[4] = first;
    reply[5] = second;
    for (int i = 0; i < 4; ++i)
        reply[6 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(number >> (8 * i));
    return reply;
}
} // namespace

TEST_F(SolvantaUnits, TheConnectionTestReadsTheVersionTheSerialNumberAndAsksTheFamily)
{
    struct Case
    {
        const char* what;
        bool mini;
        bool accepted;
        int result;
        const wchar_t* version;
    };
    const Case cases[] = {
        {"Solvanta: two parts", false, true, 0, L"1.23"},
        {"Mini: four parts", true, true, 0, L"1.23.7.45"},
        {"a version the family refuses", false, false, -1, L"1.23"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string name = "test-" + std::to_string(n++);
        Unit* source = Make(name, c.mini);
        source->fourPart = c.mini;
        source->versionAccepted = c.accepted;
        mLibrary.SetReply(name, 16, Reply({0x99, 0x23, 0x01, 0x45, 0x07}));
        mLibrary.SetReply(name, 39, Reply(SerialReply(0x12, 0x09, 1234)));
        mLibrary.ClearLog();
        EXPECT_EQ(c.result, source->DUDTestConnection());
        EXPECT_EQ(c.version, source->GetVersion().ToString(0));
        EXPECT_EQ(1u, source->GetVersion().mMajor);
        EXPECT_EQ(23u, source->GetVersion().mMinor);
        EXPECT_EQ((Bytes{0x99, 0x23, 0x01, 0x45, 0x07}),
                  Bytes(source->GetLastStatusReply(), source->GetLastStatusReply() + 5));
        EXPECT_EQ(L"09-12-001234", source->GetSerialNumber());
        EXPECT_EQ(L"Solvanta (09-12-001234)", source->GetNameWithSerialNumber());
        EXPECT_EQ((Commands{16, 16, 39}), mLibrary.Commands(Main(source)));
        const auto status = mLibrary.Calls("SendCmdAndGetResponse").at(0);
        EXPECT_EQ((std::vector<double>{16, 0, 5, 1000}), status.arguments);
        EXPECT_EQ((Bytes{100, 0, 0, 0, 0, 46, 0}), mLibrary.Sent(Main(source), 39).at(0));
        EXPECT_EQ(2000.0, mLibrary.Calls("SendCmdAndGetResponse").at(2).arguments[3]);
        EXPECT_EQ(0, TroublePosted(source->GetID()));
    }
}

TEST_F(SolvantaUnits, AFailedStatusCommandFailsTheTestAtOnceWithoutATrace)
{
    Unit* source = Make("mute");
    mLibrary.SetReply("mute", 16, Reply({}, 7));
    mLibrary.ClearLog();
    TraceCapture traces;
    EXPECT_EQ(-1, source->DUDTestConnection());
    EXPECT_EQ((Commands{16}), mLibrary.Commands(Main(source)));
    EXPECT_EQ(L"", traces.Text());
    EXPECT_EQ(0, TroublePosted(source->GetID())) << "the controller retries; the source is not lost";
}

TEST_F(SolvantaUnits, SerialNumbersWithoutANumberGiveTheirTexts)
{
    const std::wstring uncalibrated = GTextUtils::GetStringByKey(L"ZUZI_VQ_UNCALIBRATED_SN");
    const std::wstring notFound = GTextUtils::GetStringByKey(L"ZUZI_VQ_SN_NOT_FOUND_SN");
    struct Case
    {
        const char* what;
        FakeRKIO::Reply reply;
        std::wstring text;
        int asksAgain;
    };
    const Case cases[] = {
        {"first byte 0xFF", Reply(SerialReply(0xFF, 0x09, 1234)), uncalibrated, 0},
        {"second byte 0xFF", Reply(SerialReply(0x12, 0xFF, 1234)), uncalibrated, 0},
        {"number all 0xFF", Reply(SerialReply(0x12, 0x09, 0xFFFFFFFFu)), uncalibrated, 0},
        {"three of four 0xFF", Reply(SerialReply(0x01, 0x02, 0x00FFFFFFu)), L"02-01-16777215", 0},
        {"no reply", Reply({}, 4), notFound, 1},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string name = "serial-" + std::to_string(n++);
        Unit* source = Make(name);
        mLibrary.ClearLog();
        mLibrary.SetReply(name, 39, c.reply);
        EXPECT_EQ(c.text, source->GetSerialNumber());
        EXPECT_EQ(c.text, source->GetSerialNumber());
        EXPECT_EQ(1 + c.asksAgain, static_cast<int>(mLibrary.Sent(Main(source), 39).size()));
        EXPECT_EQ(0, TroublePosted(source->GetID()));
    }
}

TEST_F(SolvantaUnits, CommandsGoToTheMainHandleAndAFailureIsReportedOnce)
{
    struct Case
    {
        const char* function;
        int (*send)(Unit&);
    };
    const Case cases[] = {
        {"SendCmd",
         [](Unit& unit) {
             const unsigned char block[] = {1, 2};
             unsigned char counter = 0;
             return unit.SendCmd(24, block, 2, &counter);
         }},
        {"GetNextResponse",
         [](Unit& unit) {
             unsigned char reply[8] = {};
             int length = 8;
             unsigned char command = 0;
             bool error = false;
             return unit.GetNextResponse(reply, &length, &command, &error, nullptr, 1000, nullptr);
         }},
        {"SendCmdAndGetResponse",
         [](Unit& unit) {
             unsigned char reply[4] = {};
             int length = 4;
             return unit.SendCmdAndGetResponse(40, nullptr, 0, reply, &length, 2000, nullptr);
         }},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.function);
        Unit* source = Make("wrap-" + std::to_string(n++));
        mLibrary.ClearLog();
        EXPECT_EQ(0, c.send(*source));
        ASSERT_EQ(1, mLibrary.Count(c.function));
        EXPECT_EQ(Main(source), mLibrary.Calls(c.function)[0].handle);
        EXPECT_EQ(0, TroublePosted(source->GetID()));

        mLibrary.Fail(c.function, 9);
        EXPECT_EQ(-1, c.send(*source));
        EXPECT_EQ(1, TroublePosted(source->GetID()));

        // From now on set-up, queries and identification leave the unit alone.
        mLibrary.ClearLog();
        ZIVASensor* sensor = AddSensor(source, 1, L"MD", 6, true);
        source->SetupSensor(sensor);
        int id = 5;
        EXPECT_FALSE(source->QueryChannelForID(2, &id));
        std::vector<SAutoIDValue> values{SAutoIDValue()};
        source->AutoIDAllChannelsForced(values);
        EXPECT_TRUE(values.empty());
        EXPECT_FALSE(source->StopAndClear());
        EXPECT_FALSE(source->StartMeasurements(true));
        double value = 0.0;
        EXPECT_FALSE(source->QueryForLiveData(1, &value));
        EXPECT_TRUE(std::isnan(value));
        EXPECT_TRUE(std::isnan(source->GetLatestCollectedValue(1)));
        EXPECT_TRUE(mLibrary.Calls().empty());
        EXPECT_EQ(1, TroublePosted(source->GetID()));
        GMessenger::ClearPendingMessages();
    }
}

TEST_F(SolvantaUnits, SendCmdPassesTheBlockWithItsTimeOut)
{
    Unit* source = Make("send");
    mLibrary.ClearLog();
    const unsigned char block[] = {1, 2};
    ASSERT_EQ(0, source->SendCmd(24, block, 2, nullptr));
    const auto sent = mLibrary.Calls("SendCmd").at(0);
    EXPECT_EQ((std::vector<double>{24, 2, ZIVASolvantaBaseSource::kSendCmdMs}), sent.arguments);
    EXPECT_EQ((Bytes{1, 2}), sent.bytes);
}

TEST_F(SolvantaUnits, EachSensorKindGetsItsSetUp)
{
    Unit* source = Make("setup");
    const PlatformRKIO::Handle main = Main(source);
    using Sent = std::vector<std::pair<int, Bytes>>;
    struct Case
    {
        const char* what;
        const wchar_t* idName;
        int type;
        int channel;
        bool reset;
        Sent sent;
    };
    const Case cases[] = {
        {"motion detector on an analog channel", L"MD", 3, 1, false, {{41, {1, 3}}}},
        {"10 V", L"ANA10", 3, 2, false, {{33, {2, 4}}}},
        {"5 V", L"ANA", 2, 3, false, {{33, {3, 0}}}},
        {"5 V built in", L"ANA", 2, 7, false, {}},
        {"rotary reset on collect", L"RM", 11, 5, true, {{41, {5, 5}}}},
        {"rotary kept", L"RM", 11, 6, false, {{41, {6, 4}}}},
        {"rotary built in", L"RM", 11, 7, true, {}},
        {"counter", L"QDC", 10, 6, false, {{41, {6, 2}}}},
        {"control unit on 5", L"DCU", 12, 5, false, {{41, {5, 6}}, {57, {5, 15, 0, 0}}, {55, {5, 15, 0, 0}}}},
        {"heat pulser on 6", L"HP", 4, 6, false, {{41, {6, 6}}, {57, {6, 15, 0, 0}}, {55, {6, 15, 0, 0}}}},
        {"heat pulser elsewhere", L"HP", 4, 1, false, {{41, {6, 6}}, {57, {6, 15, 0, 0}}, {55, {6, 15, 0, 0}}}},
        {"photogate", L"QPG", 7, 5, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SSensorRecord record;
        record.idName = c.idName;
        record.typeCode = c.type;
        ZIVASensor sensor(record, source->GetID(), c.channel, SCalibrationRecord());
        sensor.SetResetOnCollect(c.reset);
        mLibrary.ClearLog();
        source->SetupSensor(&sensor);
        Sent sent;
        for (const FakeRKIO::Call& call : mLibrary.Calls("SendCmdAndGetResponse"))
        {
            EXPECT_EQ(main, call.handle);
            EXPECT_EQ(2000.0, call.arguments[3]);
            EXPECT_EQ(static_cast<int>(call.arguments[0]) == 33 ? 1.0 : -1.0, call.arguments[2])
                << "only the analog input has a reply";
            sent.emplace_back(static_cast<int>(call.arguments[0]), call.bytes);
        }
        EXPECT_EQ(c.sent, sent);
    }
}

TEST_F(SolvantaUnits, SetUpFailuresAreTracedAndWithoutADeviceNothingIsSent)
{
    Unit* source = Make("setup-fail");
    SSensorRecord record;
    record.idName = L"RM";
    record.typeCode = 11;
    ZIVASensor rotary(record, source->GetID(), 5, SCalibrationRecord());
    record.idName = L"ANA";
    record.typeCode = 2;
    ZIVASensor analog(record, source->GetID(), 1, SCalibrationRecord());
    {
        TraceCapture traces;
        mLibrary.Fail("SendCmdAndGetResponse", 2);
        source->SetupSensor(&rotary);
        EXPECT_TRUE(Contains(traces.Text(), L"Error sending RKIO_CMD_ID_SET_SAMPLING_MODE on: " +
                                                source->GetSourceDescription(false)));
    }
    {
        Unit* other = Make("setup-fail-2");
        TraceCapture traces;
        mLibrary.Fail("SendCmdAndGetResponse", 2);
        other->SetupSensor(&analog);
        EXPECT_TRUE(Contains(traces.Text(), L"Can't set analog sensor input on" + other->GetSourceDescription(false)));
    }
    Unit* offline = NewSource();
    offline->InitDevice(nullptr);
    mLibrary.ClearLog();
    offline->SetupSensor(&analog);
    EXPECT_TRUE(mLibrary.Calls().empty());
}

TEST_F(SolvantaUnits, BeforeACollectionOnlyTheRotarySensorsOffTheBuiltInsAreSetUp)
{
    Unit* source = Make("before");
    AddSensor(source, 1, L"ANA", 2);
    AddSensor(source, 5, L"RM", 11, true)->SetResetOnCollect(true);
    AddSensor(source, 6, L"RM", 11, true)->SetResetOnCollect(false);
    AddSensor(source, 7, L"RM", 11, true);
    mLibrary.ClearLog();
    EXPECT_TRUE(source->SetupSensorsBeforeCollection());
    EXPECT_EQ((std::vector<Bytes>{{5, 5}, {6, 4}}), mLibrary.Sent(Main(source), 41));
    EXPECT_EQ((Commands{41, 41}), mLibrary.Commands(Main(source)));

    mLibrary.ClearLog();
    mLibrary.Fail("SendCmdAndGetResponse", 1);
    TraceCapture traces;
    EXPECT_FALSE(source->SetupSensorsBeforeCollection());
    EXPECT_EQ(2u, mLibrary.Sent(Main(source), 41).size()) << "the loop goes on";
    EXPECT_TRUE(Contains(traces.Text(), L"Error sending RKIO_CMD_ID_SET_SAMPLING_MODE on: "));
}

TEST_F(SolvantaUnits, OutputCommandsSetThePortsLines)
{
    Unit* source = Make("outputs");
    struct Case
    {
        int code;
        int channel;
        int value;
        Bytes block;
    };
    const Case cases[] = {
        {0, 5, 9, {5, 15, 9, 0}},
        {0, 6, 3, {6, 15, 3, 0}},
        {1, 5, 0, {5, 15, 2, 0}},
        {2, 6, 7, {6, 15, 0, 0}},
    };
    for (const Case& c : cases)
    {
        mLibrary.ClearLog();
        SDeferredCommand command;
        command.code = c.code;
        command.channel = c.channel;
        command.value = c.value;
        source->ProcessDeferredCommand(&command);
        EXPECT_EQ((std::vector<Bytes>{c.block}), mLibrary.Sent(Main(source), 57)) << c.code;
    }
    // The source's own output operations reach the same commands.
    mLibrary.ClearLog();
    source->DUDSetDigitalOutput(6, 4);
    EXPECT_EQ((std::vector<Bytes>{{6, 15, 4, 0}}), mLibrary.Sent(Main(source), 57));
}

TEST_F(SolvantaUnits, ChannelsAreIdentifiedByTheUnitAndTheBuiltInsByTheirOwnIDs)
{
    Unit* source = Make("ident");
    mLibrary.ClearLog();
    int id = 0;
    EXPECT_TRUE(source->QueryChannelForID(8, &id));
    EXPECT_EQ(111, id);
    EXPECT_TRUE(source->QueryChannelForID(7, &id));
    EXPECT_EQ(110, id);
    EXPECT_TRUE(mLibrary.Calls().empty()) << "built-ins need no command";

    mLibrary.SetReply("ident", 40, Reply({0x1E, 0x01, 0, 0}));
    EXPECT_TRUE(source->QueryChannelForID(2, &id));
    EXPECT_EQ(0x11E, id);
    EXPECT_EQ((std::vector<Bytes>{{2}}), mLibrary.Sent(Main(source), 40));
    EXPECT_EQ(4.0, mLibrary.Calls("SendCmdAndGetResponse").at(0).arguments[2]);

    mLibrary.SetReply("ident", 40, Reply({0, 0, 0, 0}));
    EXPECT_FALSE(source->QueryChannelForID(3, &id)) << "nothing plugged in";
    EXPECT_EQ(0, id);
    EXPECT_EQ(0, TroublePosted(source->GetID()));

    mLibrary.SetReply("ident", 40, Reply({0x1E, 0, 0}));
    id = 5;
    EXPECT_FALSE(source->QueryChannelForID(4, &id));
    EXPECT_EQ(0, id);
    EXPECT_EQ(1, TroublePosted(source->GetID())) << "a reply of 3 bytes";
}

TEST_F(SolvantaUnits, AutoIdentificationCoversEveryChannelAndTheBuiltInsAsAsked)
{
    Unit* source = Make("autoid");
    mLibrary.SetReply("autoid", 40, Reply({10, 0, 0, 0}));
    std::vector<SAutoIDValue> values;
    source->AutoIDAllChannels(values, false);
    std::vector<int> channels;
    for (const SAutoIDValue& value : values)
        channels.push_back(value.channel);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6}), channels) << "built-ins only when present";
    EXPECT_EQ(10, values[0].autoIDValue);

    source->presentBuiltIns = {8};
    source->AutoIDAllChannels(values, false);
    ASSERT_EQ(7u, values.size());
    EXPECT_EQ(8, values.back().channel);
    EXPECT_EQ(111, values.back().autoIDValue);
    EXPECT_EQ(source->GetSensorNameForChannel(8), values.back().sensorIDName);

    source->presentBuiltIns.clear();
    source->AutoIDAllChannelsForced(values);
    ASSERT_EQ(8u, values.size());
    EXPECT_EQ(110, values[6].autoIDValue);
    EXPECT_EQ(111, values[7].autoIDValue);
}

TEST_F(SolvantaUnits, SmartSensorMemoryIsReadAndWrittenInBlocksOf128)
{
    Unit* source = Make("memory");
    Bytes image(128);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<unsigned char>(i * 3);
    mLibrary.SetReply("memory", 39, Reply(image));
    mLibrary.ClearLog();
    std::array<unsigned char, 128> read{};
    EXPECT_EQ(0, source->DUDReadSensorDDSMemoryBlock(2, read.data(), 0));
    EXPECT_EQ(image, Bytes(read.begin(), read.end()));
    EXPECT_EQ((Bytes{2, 0, 0, 0, 0, 128, 0}), mLibrary.Sent(Main(source), 39).at(0));
    EXPECT_EQ(128.0, mLibrary.Calls("SendCmdAndGetResponse").at(0).arguments[2]);

    EXPECT_EQ(0, source->DUDWriteSensorDDSMemoryBlock(3, image.data(), nullptr, 0));
    Bytes expected{3, 0, 0, 0, 0, 128};
    expected.insert(expected.end(), image.begin(), image.end());
    EXPECT_EQ(expected, mLibrary.Sent(Main(source), 38).at(0));

    mLibrary.Fail("SendCmdAndGetResponse", 1);
    EXPECT_EQ(-1, source->DUDReadSensorDDSMemoryBlock(2, read.data(), 0));
}

TEST_F(SolvantaUnits, UnusedPortsLeaveOutUnitsASourceHolds)
{
    Make("held");
    mLibrary.AddUnit(5, "free");
    mLibrary.AddUnit(12, "free-mini");
    std::vector<std::wstring> names{L"stale"};
    std::vector<int> types{99};
    ZIVASolvantaBaseSource::GetUnusedPortsOfType(0, false, &names, &types);
    EXPECT_EQ((std::vector<std::wstring>{L"free"}), names);
    EXPECT_EQ((std::vector<int>{13}), types);

    ZIVASolvantaBaseSource::GetUnusedPortsOfType(1, true, &names, &types);
    EXPECT_EQ((std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_CONNECT_SOLVANTA_MINI")}), names);
    EXPECT_EQ((std::vector<int>{14}), types);
    EXPECT_TRUE(GSolvantaDevice::IsMiniDeviceName(L"free-mini")) << "kind 1 renews the Mini names";

    ZIVASolvantaBaseSource::GetUnusedPortsOfType(0, true, &names, nullptr);
    EXPECT_EQ((std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_CONNECT_SOLVANTA")}), names);
}

TEST_F(SolvantaUnits, RemoteRetrievalOffersTheFreeUnitsAndTheSourcesWithLoggedRuns)
{
    // Whether a unit holds logged runs is asked as it opens.
    const auto open = [&](const std::string& name, bool mini, bool logged) {
        mLibrary.AddUnit(mini ? 12 : 5, name);
        GSolvantaDevice::GetDeviceNames(1);
        Unit* source = NewSource(mini ? 44 : 43);
        source->remoteData = logged;
        const GPortRef port = Port(name, mini);
        source->OpenDevice(&port);
        return source;
    };
    Unit* logged = open("logged", false, true);
    open("empty", false, false);
    open("logged-mini", true, true);
    mLibrary.AddUnit(5, "spare");
    std::vector<std::wstring> names;
    std::vector<unsigned> types;
    std::vector<std::wstring> descriptions{L"stale"};
    std::vector<int> ids;
    ZIVASolvantaBaseSource::GetRemoteRetrievalNames(&names, &types, &descriptions, &ids, false);
    EXPECT_EQ((std::vector<std::wstring>{L"spare"}), names);
    EXPECT_EQ((std::vector<unsigned>{13}), types);
    EXPECT_EQ((std::vector<std::wstring>{logged->GetSourceDescription(false)}), descriptions);
    EXPECT_EQ((std::vector<int>{logged->GetID()}), ids);
}

TEST_F(SolvantaUnits, TheChannelModel)
{
    Unit* source = NewSource();
    const std::wstring full[] = {L"ZUZI_SOLVANTA_FULL_NAMES_CH1", L"ZUZI_SOLVANTA_FULL_NAMES_CH2",
                                 L"ZUZI_SOLVANTA_FULL_NAMES_CH3", L"ZUZI_SOLVANTA_FULL_NAMES_CH4",
                                 L"ZUZI_SOLVANTA_FULL_NAMES_DIG1", L"ZUZI_SOLVANTA_FULL_NAMES_DIG2",
                                 L"ZUZI_SOLVANTA_FULL_NAMES_TEMP", L"ZUZI_SOLVANTA_FULL_NAMES_MIC"};
    const std::wstring brief[] = {L"ZUZI_SOLVANTA_SHORT_NAMES_CH1", L"ZUZI_SOLVANTA_SHORT_NAMES_CH2",
                                  L"ZUZI_SOLVANTA_SHORT_NAMES_CH3", L"ZUZI_SOLVANTA_SHORT_NAMES_CH4",
                                  L"ZUZI_SOLVANTA_SHORT_NAMES_DIG1", L"ZUZI_SOLVANTA_SHORT_NAMES_DIG2",
                                  L"ZUZI_SOLVANTA_SHORT_NAMES_TEMP", L"ZUZI_SOLVANTA_SHORT_NAMES_MIC"};
    for (int channel = 1; channel <= 8; ++channel)
    {
        SCOPED_TRACE(channel);
        const bool digital = channel == 5 || channel == 6;
        EXPECT_EQ(!digital, source->IsAnalogChannel(channel));
        EXPECT_EQ(digital, source->IsDigitalChannel(channel));
        EXPECT_EQ(channel >= 7, source->IsBuiltInChannel(channel));
        EXPECT_EQ(channel - 5, source->GetDigitalIndexFromChannelIndex(channel));
        EXPECT_EQ(GTextUtils::GetStringByKey(full[channel - 1].c_str()), source->GetChannelLongName(channel));
        EXPECT_EQ(GTextUtils::GetStringByKey(brief[channel - 1].c_str()), source->GetChannelShortName(channel));
    }
    EXPECT_EQ(L"", source->GetChannelLongName(9));
    EXPECT_EQ(L"", source->GetChannelShortName(0));
    EXPECT_EQ(1, source->GetFirstChannelIndex());
    EXPECT_EQ(8, source->GetLastChannelIndex());
    EXPECT_EQ(4, source->GetNumAnalogChannels());
    EXPECT_EQ(2, source->GetNumDigitalChannels());
    EXPECT_FALSE(source->CanIdentify());
}

TEST_F(SolvantaUnits, TheFamilysBaseAnswers)
{
    Unit* source = NewSource();
    std::vector<SVQFolderEntry> entries;
    EXPECT_FALSE(source->VQListFolderContents(L"/", entries));
    EXPECT_FALSE(source->VQCreateFolder(L"/", L"x"));
    EXPECT_FALSE(source->VQDeleteFolderOrFile(0, L"/x"));
    EXPECT_EQ(0, source->VQGetFileFlags(L"/x"));
    EXPECT_FALSE(source->VQSetSolvantaTime());
    EXPECT_FALSE(source->VQExecute(L"ls", L"", nullptr, nullptr, false, true, 100));
    GVersion version;
    EXPECT_FALSE(source->VQGetUmbrellaVersion(version));
    EXPECT_FALSE(source->HasFunctionGenerator());
    EXPECT_FALSE(source->VQFGenStart());
    EXPECT_FALSE(source->VQFGenStop());
    VQFGenParams params;
    EXPECT_FALSE(source->VQFGenSetParams(params, 0, true));
    EXPECT_FALSE(source->VQFGenGetParams(params, 0));
    EXPECT_EQ(nullptr, source->GetFunctionGeneratorWindow(true));
    EXPECT_EQ(L"unknown", source->GetBatteryStatusText());
    EXPECT_FALSE(source->IsBuiltInChannelAvailable(7));
    EXPECT_FALSE(source->IsBuiltInMicrophoneAvailable());
    double percent = 50.0;
    EXPECT_FALSE(source->GetBatteryChargePercent(&percent));
    EXPECT_EQ(0.0, percent);
    EXPECT_FALSE(source->ZIVASolvantaBaseSource::CheckVersionInNeedOfUpdate());
    EXPECT_FALSE(source->ZIVASolvantaBaseSource::HasFourPartDAQVersion());
    EXPECT_EQ(GTextUtils::GetStringByKey(L"ZUZI_VQ_SN_NOT_FOUND_SN"), source->GetSerialNumber())
        << "without a unit";
}

TEST_F(SolvantaUnits, ADeviceIsMadeForAPortAndTheSynchronizationClassIsASetting)
{
    Unit* source = NewSource();
    EXPECT_EQ(-1, source->InitDevice(nullptr));
    const GPortRef offline(GPortRef::kNoPort, L"", L"");
    EXPECT_EQ(0, source->InitDevice(&offline));
    EXPECT_EQ(nullptr, source->GetSolvantaDevice());
    EXPECT_TRUE(source->ShouldRetryConnect());
    const GPortRef port = Port("made", false);
    EXPECT_EQ(0, source->InitDevice(&port));
    ASSERT_NE(nullptr, source->GetSolvantaDevice());
    EXPECT_EQ(62, source->GetSolvantaDevice()->GetType());
    EXPECT_EQ(L"made", source->GetSolvantaDevice()->GetPortRef().GetLocation());

    EXPECT_EQ(0, source->GetSynchronizationClass());
    SetSetting("ZUZI_SYNCHRONIZATION_SOLVANTA", "25");
    EXPECT_EQ(25, source->GetSynchronizationClass());
}

TEST(SolvantaFolderEntries, AreKeptByKindInListingOrder)
{
    const std::vector<SVQFolderEntry> entries = {
        {L"a", 2}, {L"b", 4}, {L"c", 0x74}, {L"d", 0}, {L"e", 6}, {L"f", 2}};
    const auto names = [](const std::vector<SVQFolderEntry>& kept) {
        std::wstring text;
        for (const SVQFolderEntry& entry : kept)
            text += entry.name;
        return text;
    };
    EXPECT_EQ(L"aef", names(ZIVASolvantaBaseSource::FilterFolderEntries(entries, true, false)));
    EXPECT_EQ(L"bce", names(ZIVASolvantaBaseSource::FilterFolderEntries(entries, false, true)));
    EXPECT_EQ(L"abcef", names(ZIVASolvantaBaseSource::FilterFolderEntries(entries, true, true)));
    EXPECT_EQ(L"", names(ZIVASolvantaBaseSource::FilterFolderEntries(entries, false, false)));
}

TEST(SolvantaFunctionGeneratorBlock, PacksLeastSignificantFirstAndReadsBack)
{
    VQFGenParams params;
    params.waveform = 3;
    params.syncValue = -2;
    params.amplitude = 80;
    params.frequency = 440.0017;
    params.offset = -5;
    unsigned char block[12];
    block[0] = 1;
    ZIVASolvantaBaseSource::PackFGenParams(params, block);
    EXPECT_EQ((Bytes{1, 3, 0xFE, 0xFF, 0xFF, 0xFF, 80, 0xC1, 0xB6, 0x06, 0x00, 0xFB}), Bytes(block, block + 12))
        << "440001 mHz, rounded down";
    VQFGenParams back;
    ZIVASolvantaBaseSource::UnpackFGenParams(block, &back);
    EXPECT_EQ(3, back.waveform);
    EXPECT_EQ(-2, back.syncValue);
    EXPECT_EQ(80, back.amplitude);
    EXPECT_DOUBLE_EQ(440.001, back.frequency);
    EXPECT_EQ(-5, back.offset);

    params.frequency = -1.0;
    ZIVASolvantaBaseSource::PackFGenParams(params, block);
    EXPECT_EQ((Bytes{0, 0, 0, 0}), Bytes(block + 7, block + 11));
    params.frequency = 1e12;
    ZIVASolvantaBaseSource::PackFGenParams(params, block);
    EXPECT_EQ((Bytes{0xFF, 0xFF, 0xFF, 0xFF}), Bytes(block + 7, block + 11));
}
