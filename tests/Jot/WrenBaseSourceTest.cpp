// What every Jot! source does the same way, shown on the Wren and the USB
// temperature probe over the simulated JotIO library: opening, the
// connection test and firmware version, the LED and identifying, the device
// ID, the one-channel auto-ID, the sensor memory as one block, the text
// commands it refuses, and the attached devices that no source holds.
#include "JotSourceFixture.h"
#include "TraceCapture.h"

#include "GWrenBaseDevice.h"

#include <cmath>
#include <cstring>

using namespace jot_test;

namespace
{
using Bytes = std::vector<unsigned char>;

// The settings' colour and brightness bytes, as the LED command sends them.
const Bytes kLED0{192, 16};
const Bytes kLED1{64, 16};
const Bytes kLED2{128, 16};
const Bytes kLED3{0, 4};
} // namespace

// --- Opening ---

TEST_F(JotSources, OpeningNeedsAReferenceAndKeepsAPortWithoutANameOffline)
{
    Wren* wren = MakeOffline<Wren>();
    EXPECT_EQ(-1, wren->InitDevice(nullptr));
    // Each reference lacks one thing: the first has no port type, the second is a USB port with an
    // empty name. Both answer 0 and open nothing, so a result of 0 does not prove that a device
    // exists; callers have to look at GetDeviceIO.
    for (const GPortRef& port : {GPortRef(GPortRef::kNoPort, L"wren", L"wren", kMaker, 3),
                                 GPortRef(GPortRef::kUSB, L"wren", L"", kMaker, 3)})
    {
        EXPECT_EQ(0, wren->InitDevice(&port));
        EXPECT_EQ(nullptr, wren->GetDeviceIO());
        EXPECT_EQ(port.GetPortType(), wren->GetPortRef().GetPortType()) << "the reference is kept";
    }
    EXPECT_EQ(0, mLibrary.Count("JotOpenDevice"));
}

TEST_F(JotSources, AWrenThatResetsIsReadyAndOneThatDoesNotIsReportedAndLeftWithoutDevice)
{
    Wren* ready = MakeWren("ready");
    ASSERT_NE(nullptr, ready->GetDeviceIO());
    EXPECT_TRUE(ready->GetDeviceIO()->IsOpen());
    const std::vector<SimulatedJotIO::Call> resets = mLibrary.Calls("JotSendCmdAndGetResponse");
    ASSERT_FALSE(resets.empty());
    // The reset has to be the first command on the new device. In the logged call argument 0 is
    // the command number and argument 2 the time-out in milliseconds.
    EXPECT_EQ(26, resets.front().arguments.at(0));
    EXPECT_EQ(10000, resets.front().arguments.at(2)) << "the Wren's reset may take 10 s";
    EXPECT_EQ(std::vector<Bytes>{kLED2}, Sent(29));
    EXPECT_EQ(0, TroublePosted(ready->GetID()));

    mLibrary.ClearLog();
    // The log is emptied and the reset set to fail before the second Wren is made, so the counts
    // below belong to that Wren alone. The library device does open and only then fails its reset,
    // which is why one close is expected and no LED command.
    mLibrary.FailCommand(26, -1);
    Wren* failed = MakeWren("failed");
    EXPECT_EQ(nullptr, failed->GetDeviceIO());
    EXPECT_EQ(1, TroublePosted(failed->GetID()));
    EXPECT_EQ(0, Count(29));
    EXPECT_EQ(1, mLibrary.Count("JotCloseDevice")) << "the device that opened is closed again";
}

TEST_F(JotSources, TheProbeResetsClearsAndStartsAndIsReadyWhateverTheStartAnswered)
{
    for (const int start : {0, -1})
    {
        SCOPED_TRACE(start);
        const std::string name = "probe" + std::to_string(start);
        Attach(kProbeProduct, name);
        // The probe is made offline first so that the test itself calls InitDevice and sees its
        // result, and so that the start command's answer can be set beforehand.
        Probe* probe = MakeOffline<Probe>();
        mLibrary.ClearLog();
        mLibrary.FailCommand(24, start);
        const GPortRef port = Port(kProbeProduct, name);
        EXPECT_EQ(start, probe->InitDevice(&port));
        std::vector<std::string> steps;
        for (const SimulatedJotIO::Call& call : mLibrary.Calls())
            if (call.name == "JotClearIO")
                steps.push_back("clear");
            else if (call.name == "JotSendCmdAndGetResponse")
                steps.push_back(std::to_string(static_cast<int>(call.arguments.at(0))));
        // Reset, clearing, start and LED must come in this order for both answers. The LED command
        // still goes out after a start that answered -1, although the source then keeps no device.
        EXPECT_EQ((std::vector<std::string>{"26", "clear", "24", "29"}), steps);
        EXPECT_EQ(std::vector<Bytes>{kLED2}, Sent(29));
        EXPECT_EQ(start == 0, probe->GetDeviceIO() != nullptr);
        EXPECT_EQ(0, TroublePosted(probe->GetID())) << "the probe reports only through the result";
    }
}

TEST_F(JotSources, ASecondOpeningReplacesTheDevice)
{
    Wren* wren = MakeWren("first");
    ASSERT_NE(nullptr, wren->GetDeviceIO());
    // The name is copied before the second opening, because that opening destroys the first device
    // object and its port reference with it.
    const std::wstring first = wren->GetDeviceIO()->GetPortRef().GetDisplayName();
    Attach(kWrenProduct, "second");
    mLibrary.ClearLog();
    const GPortRef port = Port(kWrenProduct, "second");
    EXPECT_EQ(0, wren->InitDevice(&port));
    // One close and one open are expected: the old device is given back to the library and not
    // merely forgotten when the new one takes its place.
    EXPECT_EQ(1, mLibrary.Count("JotCloseDevice"));
    ASSERT_EQ(1, mLibrary.Count("JotOpenDevice"));
    EXPECT_EQ(Name("second"), mLibrary.Calls("JotOpenDevice")[0].text);
    ASSERT_NE(nullptr, wren->GetDeviceIO());
    // A new device on the new port (its address may be the freed one's).
    EXPECT_NE(first, wren->GetDeviceIO()->GetPortRef().GetDisplayName());
    EXPECT_EQ(GTextUtils::ConvertNarrowToWide(Name("second")), wren->GetDeviceIO()->GetPortRef().GetDisplayName());
    EXPECT_EQ(GTextUtils::ConvertNarrowToWide(Name("second")), wren->GetPortRef().GetDisplayName());
}

// --- Connection test ---

TEST_F(JotSources, TheConnectionTestReadsTheFirmwareVersionFromItsBCDDigits)
{
    EXPECT_EQ(-1, MakeOffline<Wren>()->DUDTestConnection());

    Wren* wren = MakeWren();
    // Byte 0 is the status, and the version follows in two pairs of BCD bytes with the low byte
    // first. 0x10, 0x02 reads as 0210, giving 2.10, and 0x34, 0x12 reads as 1234, giving 0.001234.
    mLibrary.Named(Name("wren")).firmware = {0x00, 0x10, 0x02, 0x34, 0x12};
    EXPECT_EQ(0, wren->DUDTestConnection());
    // 2.101234, kept to six significant digits as every source keeps it.
    EXPECT_DOUBLE_EQ(2.10123, wren->GetFirmwareVersion());

    // A failure, or a reply too short to hold a version, leaves it.
    mLibrary.Named(Name("wren")).firmware = {0x00, 0x99, 0x09, 0x99, 0x99};
    // The library's -3 comes back as a plain -1. The reply set above would read as 9.999999, so a
    // version taken over in spite of the failure would show in the last check.
    mLibrary.FailCommand(16, -3);
    EXPECT_EQ(-1, wren->DUDTestConnection());
    mLibrary.Named(Name("wren")).firmware = {0x00, 0x99, 0x09};
    EXPECT_EQ(-1, wren->DUDTestConnection());
    EXPECT_DOUBLE_EQ(2.10123, wren->GetFirmwareVersion());
}

// --- The LED ---

TEST_F(JotSources, EachLEDSettingSendsItsColourAndBrightness)
{
    Wren* wren = MakeWren();
    // Settings outside 0 to 3 are sent, not refused: 7 and -1 both go out as colour 0 at
    // brightness 16. Setting 3 has colour 0 as well and differs only in its brightness of 4.
    const struct
    {
        int setting;
        Bytes sent;
    } cases[] = {{0, kLED0}, {1, kLED1}, {2, kLED2}, {3, kLED3}, {7, {0, 16}}, {-1, {0, 16}}};
    for (const auto& c : cases)
    {
        mLibrary.ClearLog();
        EXPECT_EQ(0, wren->SetLEDSetting(c.setting));
        EXPECT_EQ(std::vector<Bytes>{c.sent}, Sent(29)) << c.setting;
    }
    mLibrary.FailCommand(29, -2);
    EXPECT_EQ(-1, wren->SetLEDSetting(1));
}

TEST_F(JotSources, TheLEDReadBackMapsTheColourByteAndAnythingElseToSettingZero)
{
    Wren* wren = MakeWren();
    SimulatedJotIO::Device& device = mLibrary.Named(Name("wren"));
    // Only the colour byte decides. A reply of just {64} still gives setting 1, while the unknown
    // colour 5 falls back to 0, so a result of 0 can mean either the colour 192 or no usable
    // answer.
    const struct
    {
        Bytes reply;
        int setting;
    } cases[] = {{{192, 16}, 0}, {{64, 16}, 1}, {{128, 16}, 2}, {{0, 4}, 3}, {{5, 16}, 0}, {{64}, 1},
                 // A reply without its byte names no setting.
                 {{}, 0}};
    for (const auto& c : cases)
    {
        device.replies[30] = c.reply;
        EXPECT_EQ(c.setting, wren->GetLEDSetting()) << (c.reply.empty() ? -1 : c.reply[0]);
    }
    // The reply names setting 1 again, so the 0 expected below can only come from the failed
    // command and not from the bytes.
    device.replies[30] = {64, 16};
    mLibrary.FailCommand(30, -1);
    EXPECT_EQ(0, wren->GetLEDSetting());
}

TEST_F(JotSources, AnOpenSourceLeavesItsLEDAtSettingThreeWhenItGoes)
{
    Wren* wren = MakeWren();
    Wren* offline = MakeOffline<Wren>();
    mLibrary.ClearLog();
    // Deleting the child runs the source's destructor, and the pointer must not be used
    // afterwards. The offline source goes first to show that without a device no LED command is
    // sent.
    EXPECT_TRUE(GStdObject::DeleteChildByID(&Server(), offline->GetID()));
    EXPECT_EQ(0, Count(29));
    EXPECT_TRUE(GStdObject::DeleteChildByID(&Server(), wren->GetID()));
    EXPECT_EQ(std::vector<Bytes>{kLED3}, Sent(29));
    EXPECT_EQ(1, mLibrary.Count("JotCloseDevice"));
}

TEST_F(JotSources, IdentifyFlashesTheLEDForTwoSecondsAndPutsItBack)
{
    // Each flash alternates with kLED0, so an LED that already stands at colour 192 flashes kLED2
    // to be visible at all. Colour 64 flashes its own setting. In both cases the last command
    // restores the setting found at the start.
    const struct
    {
        unsigned char colour;
        Bytes flash;
        Bytes end;
    } cases[] = {{192, kLED2, kLED0}, {64, kLED1, kLED1}};
    for (const auto& c : cases)
    {
        Wren* wren = MakeWren("identify" + std::to_string(c.colour));
        SimulatedJotIO::Device& device = mLibrary.Named(Name("identify" + std::to_string(c.colour)));
        // The colour is set after the opening, since opening sends an LED command of its own for
        // setting 2.
        device.led = c.colour;
        device.firmware = {0x5A, 0x10, 0x02, 0x00, 0x00};
        mLibrary.ClearLog();
        TraceCapture trace;
        wren->Identify();
        std::vector<Bytes> expected;
        // Twenty rounds of two commands and the closing one make 41 LED commands. The 2000 ms of
        // pauses checked below come to 100 ms a round.
        for (int i = 0; i < 20; ++i)
        {
            expected.push_back(c.flash);
            expected.push_back(kLED0);
        }
        expected.push_back(c.end);
        EXPECT_EQ(expected, Sent(29)) << int(c.colour);
        EXPECT_EQ(2000u, wren->mPausedMs.load());
        EXPECT_NE(std::wstring::npos, trace.Text().find(L"Status in Identify: 0x5A"));
    }
}

TEST_F(JotSources, IdentifyDoesNothingWithoutAnOpenDeviceAndFlashesNothingWithoutAStatus)
{
    Wren* offline = MakeOffline<Wren>();
    Wren* wren = MakeWren();
    mLibrary.ClearLog();
    offline->Identify();
    EXPECT_TRUE(mLibrary.Commands().empty());

    // Identify asks for the status with command 16 before it touches the LED. When that fails, it
    // stops there, so command 16 is the only one in the log.
    mLibrary.FailCommand(16, -1);
    TraceCapture trace;
    wren->Identify();
    EXPECT_EQ(std::vector<int>{16}, mLibrary.Commands());
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"Can't get status!"));

    // A status reply without its bytes is no status.
    mLibrary.Named(Name("wren")).firmware = {};
    mLibrary.ClearLog();
    wren->Identify();
    EXPECT_EQ(std::vector<int>{16}, mLibrary.Commands());
}

// --- Device ID, auto-ID, memory, text commands ---

TEST_F(JotSources, TheDeviceIDIsTheReplyInHexadecimalOrTheDefault)
{
    // The same fixed text stands for an offline source and for a failed query, so a caller cannot
    // tell the two apart by the ID.
    EXPECT_EQ(L"BAD0DEAD0FAB", MakeOffline<Wren>()->GetDeviceID());
    Wren* wren = MakeWren();
    EXPECT_EQ(L"010203040506", wren->GetDeviceID());
    mLibrary.Named(Name("wren")).deviceID = {0xAB, 0xCD, 0xEF, 0x00, 0x11, 0x22};
    EXPECT_EQ(L"ABCDEF001122", wren->GetDeviceID());
    // The device has already given a good ID twice, yet the failure returns the default: an ID
    // read earlier is not used in its place.
    mLibrary.FailCommand(32, -1);
    EXPECT_EQ(L"BAD0DEAD0FAB", wren->GetDeviceID());
}

TEST_F(JotSources, AutoIDAlwaysGivesOneEntryForChannelOne)
{
    Wren* wren = MakeWren();
    Probe* probe = MakeProbe();
    // Sensor ID 20 is in the catalogue and gives ANA; 99 and -1 give an empty name but still an
    // entry. The probe's row changes only the Wren's device, and the probe's name is the same
    // whatever it holds.
    const struct
    {
        ZIVAWrenBaseSource* source;
        std::int32_t sensorID;
        const wchar_t* name;
    } cases[] = {{wren, 20, L"ANA"}, {wren, 99, L""}, {wren, -1, L""}, {probe, 0, L"USB_TMP"}};
    for (const auto& c : cases)
    {
        mLibrary.Named(Name("wren")).sensorID = c.sensorID;
        // The list starts with three entries so that the size check proves the call replaces what
        // the caller passed in and does not append to it.
        std::vector<SAutoIDValue> values(3);
        c.source->AutoIDAllChannels(values, true);
        ASSERT_EQ(1u, values.size());
        EXPECT_EQ(1, values[0].channel);
        EXPECT_EQ(c.name, values[0].sensorIDName) << c.sensorID;
    }
    int autoID = 0;
    // The probe is asked for channel 3 and still answers 60: the channel number has no bearing on
    // its fixed sensor.
    EXPECT_TRUE(probe->QueryChannelForID(3, &autoID));
    EXPECT_EQ(60, autoID) << "the catalogue's, not the device's";
    EXPECT_EQ(0, TroublePosted(wren->GetID()));
}

TEST_F(JotSources, TheSensorMemoryMovesAsOneBlockWithTheDefaultTimeOutsForNegativeOnes)
{
    Wren* wren = MakeWren();
    SimulatedJotIO::Device& device = mLibrary.Named(Name("wren"));
    // Block 1 of the source is page 0 of the device. The two pages get different bytes so that
    // reading or writing the wrong one would show.
    device.pages[0].fill(0x20);
    device.pages[1].fill(0x21);
    unsigned char block[128] = {};
    EXPECT_EQ(0, wren->DUDReadSensorDDSMemoryBlock(1, block, -1));
    EXPECT_EQ(0x20, block[0]);
    EXPECT_EQ(0x20, block[127]);
    ASSERT_EQ(1, mLibrary.Count("JotReadSensorMemory"));
    // The logged arguments are the page and the time-out: block 1 has become page 0, and -1 has
    // become 5000 ms. A time-out that is not negative, such as the 2500 below, is passed on
    // unchanged.
    EXPECT_EQ((std::vector<double>{0, 5000}), mLibrary.Calls("JotReadSensorMemory")[0].arguments);
    EXPECT_EQ(0, wren->DUDReadSensorDDSMemoryBlock(1, block, 2500));
    EXPECT_EQ(2500, mLibrary.Calls("JotReadSensorMemory")[1].arguments.at(1));

    std::memset(block, 0x44, sizeof block);
    EXPECT_EQ(0, wren->DUDWriteSensorDDSMemoryBlock(1, block, nullptr, -1));
    ASSERT_EQ(1, mLibrary.Count("JotWriteSensorMemory"));
    // Writing has a longer default than reading, 15000 ms against 5000. The time-out is argument 0
    // in this call, but argument 1 in the read.
    EXPECT_EQ(15000, mLibrary.Calls("JotWriteSensorMemory")[0].arguments.at(0));
    EXPECT_EQ(0x44, device.pages[0][5]);
    EXPECT_EQ(0x21, device.pages[1][5]);

    Probe* probe = MakeProbe();
    mLibrary.ClearLog();
    EXPECT_EQ(0, probe->DUDWriteSensorDDSMemoryBlock(1, block, nullptr, -1));
    EXPECT_EQ(15000, mLibrary.Calls("JotWriteSensorMemory").at(0).arguments.at(0));
    EXPECT_EQ(0, probe->DUDReadSensorDDSMemoryBlock(1, block, -1));
}

TEST_F(JotSources, TextCommandsAreRefusedWithATrace)
{
    Wren* wren = MakeWren();
    mLibrary.ClearLog();
    TraceCapture trace;
    // The refusal answers 0, as a success would, so only the trace tells that the text went
    // nowhere.
    EXPECT_EQ(0, wren->DUDCommandToInterface("s{1,2}", 10));
    EXPECT_NE(std::wstring::npos, trace.Text().find(L"WrenBaseSource Getting unwanted DUDCommand: s{1,2}"));
    EXPECT_TRUE(mLibrary.Commands().empty());
}

// --- Attached devices ---

TEST_F(JotSources, UnusedPortsAreTheAttachedDevicesNoSourceHolds)
{
    MakeWren("held");
    Attach(kWrenProduct, "free");
    Attach(kProbeProduct, "probe");
    // This device shares the maker and differs in its product number, while the next has the
    // Wren's product number under another maker. Both numbers have to match for a device to be
    // listed.
    mLibrary.AddDevice(kMaker, 4, Name("tyndrel"));
    mLibrary.AddDevice(0x1234, kWrenProduct, Name("stranger"));

    std::vector<std::wstring> list;
    // The brain lists what is attached, including the Wren that a source already holds. Leaving
    // out the held ones is the work of GetUnusedPorts below.
    EXPECT_EQ((std::vector<std::wstring>{GTextUtils::ConvertNarrowToWide(Name("held")),
                                         GTextUtils::ConvertNarrowToWide(Name("free"))}),
              ZIVABrain::GetAvailableWrenDevices(list));
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::ConvertNarrowToWide(Name("probe"))},
              ZIVABrain::GetAvailableUSBDirectTempDevices(list));
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::ConvertNarrowToWide(Name("tyndrel"))},
              ZIVABrain::GetAvailableTyndrelDevices(list));

    // Both lists start with an old entry to show that they are overwritten and not added to.
    std::vector<std::wstring> texts{L"stale"};
    std::vector<unsigned> kinds{9};
    ZIVAWrenSource::GetUnusedPorts(false, &texts, &kinds);
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::ConvertNarrowToWide(Name("free"))}, texts);
    EXPECT_EQ(std::vector<unsigned>{3}, kinds);
    // With true the list holds one prompt to connect a Wren in place of port names, even though a
    // free Wren is attached. The list of kinds may be null when the caller does not want it.
    ZIVAWrenSource::GetUnusedPorts(true, &texts, nullptr);
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_CONNECT_WREN")}, texts);

    // The device menu offers the free Wren on the Wren's connection row.
    for (const auto& [type, lister] : C().PortListers())
        if (type == 33)
        {
            ZIVABrain::SPortOffers offers;
            lister(offers);
            EXPECT_EQ(std::vector<std::wstring>{GTextUtils::ConvertNarrowToWide(Name("free"))}, offers.names);
            EXPECT_EQ(std::vector<unsigned>{3}, offers.familyIndices);
        }

    GDUDUSBDirectTempSource::GetUnusedPorts(true, &texts, &kinds);
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_CONNECT_USBDIRECTTEMP")}, texts);
    EXPECT_EQ(std::vector<unsigned>{5}, kinds);
}
