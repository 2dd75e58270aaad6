// The mini gas chromatograph over the simulated JotIO library: the mailbox
// in its sensor record (run parameters, commands and the state it reports,
// every other byte written back as read, a failing library call ending the
// exchange), its device's constants, and its source (opening, the period a
// collection gets, the free chromatographs, disconnecting the last one, the
// auto-ID, the sensor memory, the document element) and the start sequence
// that sends the parameters and RUN once the wait dialog ends with Collect.
#include "JotSourceFixture.h"

#include "DialogDoubles.h"
#include "GDialogs.h"
#include "GFileIO.h"
#include "GFileNumberFacet.h"
#include "GMiniGCDevice.h"
#include "ZIVAMiniGCSource.h"

#include <cmath>
#include <cstring>
#include <sstream>

using namespace jot_test;

namespace
{
using RecordBytes = std::array<unsigned char, 128>;
// The same number comes back from GetProductID in the device test; ports and attached devices are
// both made with it, so that the two match.
const int kGCProduct = 7;

// Each test gets a fresh brain, server and library from JotSources. The helpers here look at two
// places: Page and Text at the bytes the instrument holds, Steps at the log of library calls.
class MiniGC : public JotSources
{
protected:
    ZIVAMiniGCSource* MakeGC(const std::string& base = "gc")
    {
        // JotServer::NewSource has no case for this type and hands it to GSourceServer, so unlike
        // the Wren and the probe this source is not a Paced one.
        auto* source = Make<ZIVAMiniGCSource>(ZIVAMiniGCSource::kSourceType, kGCProduct, base);
        // A record of distinct bytes, so that every byte written back can
        // be told from the one read.
        RecordBytes& record = Page(base);
        // The top bit is set in every byte, so byte 0 is 0x80, byte 101 is 0xE5 and byte 127 is
        // 0xFF. No ASCII character and no zero fill can equal a byte that was there before, so a
        // stray write shows.
        for (std::size_t i = 0; i < record.size(); ++i)
            record[i] = static_cast<unsigned char>(0x80 | (i & 0x7F));
        // The baseline has to be taken before anything is written. There is only one, so a second
        // MakeGC in the same test replaces it.
        mBefore = record;
        // Opening the device has already sent command 26. With the log emptied here, the counts
        // and Steps in a test cover only the calls that test causes.
        mLibrary.ClearLog();
        GMessenger::ClearPendingMessages();
        return source;
    }
    // The record the instrument holds.
    RecordBytes& Page(const std::string& base = "gc") { return mLibrary.Named(Name(base)).pages[1]; }
    // Gives null both for a source without a device and for a device of another class, so tests
    // can use it to check that opening worked.
    static GMiniGCDevice* Device(ZIVASource* source) { return dynamic_cast<GMiniGCDevice*>(source->GetDeviceIO()); }
    // The bytes outside [first, last] are those read.
    void ExpectUnchangedOutside(const std::vector<std::pair<int, int>>& written)
    {
        // This reads the instrument with the default name, so the check is meaningful only after
        // MakeGC() without an argument.
        const RecordBytes& now = Page();
        for (int i = 0; i < 128; ++i)
        {
            bool inside = false;
            // Both ends of a range count as written: {101, 107} exempts seven bytes. An empty list
            // exempts none, so all 128 must be as they were.
            for (const auto& [first, last] : written)
                inside = inside || (i >= first && i <= last);
            if (!inside)
            {
                EXPECT_EQ(mBefore[static_cast<std::size_t>(i)], now[static_cast<std::size_t>(i)]) << "byte " << i;
            }
        }
    }
    std::string Text(int offset, int count)
    {
        // The explicit count keeps zero bytes in the string. Built from the pointer alone it would
        // end at the first zero, and the fill after a short command could not be checked.
        return std::string(reinterpret_cast<const char*>(Page().data()) + offset, static_cast<std::size_t>(count));
    }
    // The library calls in order, with the record page or time-out.
    std::vector<std::string> Steps() const
    {
        std::vector<std::string> steps;
        for (const SimulatedJotIO::Call& call : mLibrary.Calls())
        {
            std::string step = call.name;
            // Arguments are logged as doubles and cut to whole numbers here, which gives texts
            // such as "JotReadSensorMemory 1 1000".
            for (const double argument : call.arguments)
                step += " " + std::to_string(static_cast<int>(argument));
            steps.push_back(step);
        }
        return steps;
    }

    RecordBytes mBefore{};
};
} // namespace

// --- The mailbox ---

TEST_F(MiniGC, TheParametersGoAsFloatsWithTheHoldTimesInSecondsAndGetReady)
{
    ZIVAMiniGCSource* gc = MakeGC();
    // The second and fifth arguments are multiplied by 60 on the way: 2.0 is stored as 120 and
    // 12.0 as 720. The other four are stored as given.
    EXPECT_EQ(0, gc->SetGCParameters(35.0, 2.0, 5.0, 65.0, 12.0, 7.0));
    const RecordBytes& record = Page();
    EXPECT_EQ(35.0f, SimulatedJotIO::RecordFloat(record, 89));
    EXPECT_EQ(120.0f, SimulatedJotIO::RecordFloat(record, 93));
    EXPECT_EQ(5.0f, SimulatedJotIO::RecordFloat(record, 97));
    EXPECT_EQ(65.0f, SimulatedJotIO::RecordFloat(record, 108));
    EXPECT_EQ(720.0f, SimulatedJotIO::RecordFloat(record, 112));
    EXPECT_EQ(7.0f, SimulatedJotIO::RecordFloat(record, 116));
    // The command field sits between the two groups of three floats: 89 to 100, then 101 to 107,
    // then 108 to 119. Together they fill 89 to 119 without a gap, hence the single range below.
    EXPECT_EQ(std::string("GETRDY\0", 7), Text(101, 7));
    ExpectUnchangedOutside({{89, 119}});
    // The whole record is read before it is changed and sent back, which is how the bytes outside
    // the fields survive. One exchange carries both the parameters and the command.
    EXPECT_EQ((std::vector<std::string>{"JotReadSensorMemory 1 1000", "JotGetSensorRecord", "JotSetSensorRecord",
                                        "JotWriteSensorMemory 1000"}),
              Steps());
}

TEST_F(MiniGC, ACommandIsAtMostSixCharactersZeroFilled)
{
    ZIVAMiniGCSource* gc = MakeGC();
    // The order of the cases matters, as all write to the same record: the empty command comes
    // after "TOOLON", so it passes only if the old characters are cleared. "TOOLONG" loses its
    // seventh character because the seventh byte stays zero.
    const struct
    {
        const char* command;
        std::string stored;
    } cases[] = {
        {"RUN", std::string("RUN\0\0\0\0", 7)},
        {"STOP", std::string("STOP\0\0\0", 7)},
        {"TOOLONG", std::string("TOOLON\0", 7)},
        {"", std::string(7, '\0')},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(0, gc->WriteGCCommand(c.command));
        EXPECT_EQ(c.stored, Text(101, 7)) << c.command;
        ExpectUnchangedOutside({{101, 107}});
    }
}

TEST_F(MiniGC, TheStateTemperatureAndPressureAreReadWithoutWritingAnything)
{
    ZIVAMiniGCSource* gc = MakeGC();
    SimulatedJotIO::Device& device = mLibrary.Named(Name("gc"));
    // Only an exact, upper-case name gets a code from 0 to 3; "READY!", "ready", "RUNNING" and the
    // empty text all give 4. The pressure is the number the text starts with, after any blank:
    // "12ab" is 12, " 3.2" is 3.2, and a text with no leading number, such as "abcd" or ".", is 0.
    const struct
    {
        std::string state;
        int code;
        std::string pressure;
        double kPa;
    } cases[] = {
        {"STOP", 0, "101.", 101.0},     {"NOTRDY", 1, "99.5", 99.5}, {"READY", 2, "7", 7.0},
        {"RUN", 3, "12ab", 12.0},       {"RUNNING", 4, "abcd", 0.0}, {"", 4, "", 0.0},
        {"READY!", 4, " 3.2", 3.2},     {"ready", 4, ".", 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        SimulatedJotIO::ReportChromatograph(device, c.state, 35.26f, c.pressure);
        mLibrary.ClearLog();
        // Starting at -1, which no case expects, shows that the call really stores a pressure of 0
        // and does not just leave the variable alone.
        double temperature = -1.0;
        double pressure = -1.0;
        char state[8] = {};
        ASSERT_EQ(0, gc->ZIVAMiniGCSourceGetGCState(&temperature, &pressure, state));
        // The record holds a float, and 35.26 has no exact binary form, so the double is narrowed
        // again before comparing.
        EXPECT_EQ(35.26f, static_cast<float>(temperature));
        EXPECT_DOUBLE_EQ(c.kPa, pressure) << c.pressure;
        EXPECT_EQ(c.code, GMiniGCDevice::StateCodeOf(state));
        // All seven raw bytes are compared, including those after the end of a short name. The
        // eighth byte of the buffer was zeroed above and ends the text.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(device.pages[1].data()) + 101, 7), std::string(state, 7));
        EXPECT_EQ(0, mLibrary.Count("JotSetSensorRecord"));
        EXPECT_EQ(0, mLibrary.Count("JotWriteSensorMemory"));
    }
}

TEST_F(MiniGC, AFailingLibraryCallEndsTheExchangeWithMinusOne)
{
    ZIVAMiniGCSource* gc = MakeGC();
    const char* const steps[] = {"JotReadSensorMemory", "JotGetSensorRecord", "JotSetSensorRecord",
                                 "JotWriteSensorMemory"};
    // The four names stand in the order of the exchange, so every step after the failing one must
    // have a count of zero.
    for (std::size_t failing = 0; failing < 4; ++failing)
    {
        SCOPED_TRACE(steps[failing]);
        mLibrary.ClearLog();
        mLibrary.Fail(steps[failing], 1);
        EXPECT_EQ(-1, gc->WriteGCCommand("RUN"));
        for (std::size_t later = failing + 1; later < 4; ++later)
            EXPECT_EQ(0, mLibrary.Count(steps[later])) << steps[later];
        // This holds even when the last step fails: by then the changed record has been set in the
        // library, but the instrument's own page has not been written.
        ExpectUnchangedOutside({});
    }

    mLibrary.Fail("JotReadSensorMemory", 1);
    EXPECT_EQ(-1, gc->SetGCParameters(35.0, 2.0, 5.0, 65.0, 12.0, 7.0));
    ExpectUnchangedOutside({});

    mLibrary.Fail("JotReadSensorMemory", 1);
    // On failure the outputs must keep what the caller put in them, so they start with
    // recognisable values.
    double temperature = 1.5;
    double pressure = 2.5;
    char state[8] = "xxxxxxx";
    EXPECT_EQ(-1, gc->ZIVAMiniGCSourceGetGCState(&temperature, &pressure, state));
    EXPECT_EQ(1.5, temperature);
    EXPECT_EQ(2.5, pressure);
    EXPECT_STREQ("xxxxxxx", state);
}

// --- The device ---

TEST_F(MiniGC, TheDeviceIsTheChromatographsOfTheFamily)
{
    ZIVAMiniGCSource* gc = MakeGC();
    GMiniGCDevice* device = Device(gc);
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(56, device->GetType());
    EXPECT_EQ(7, device->GetProductID());
    EXPECT_EQ(GDeviceIDs::GetMakerUSBVendorID(), device->GetVendorID());
    EXPECT_EQ(19, device->GetDeviceConstant1());
    EXPECT_EQ(127, device->GetDeviceConstant2());
    // Periods are rounded to whole milliseconds and held between 5 and 65535 ms: 0.0126 s is 12.6
    // ms and becomes 13 ms, while 0.001 s and 100 s end at the limits.
    EXPECT_DOUBLE_EQ(0.005, device->CalculateNearestLegalMeasurementPeriod(0.001, 0));
    EXPECT_DOUBLE_EQ(65.535, device->CalculateNearestLegalMeasurementPeriod(100.0, 0));
    EXPECT_DOUBLE_EQ(0.013, device->CalculateNearestLegalMeasurementPeriod(0.0126, 0));
    // ±10 V input and the 5 V inputs; the calibrate flag changes nothing.
    for (const bool calibrate : {false, true})
    {
        // On the ±10 V input 32768 counts make 10 V, so 16384 gives 5 V. On the 5 V inputs the raw
        // value is shifted first: (0 + 32768) * 5 / 65536 is 2.5 V, and 32768 gives the full 5 V.
        EXPECT_DOUBLE_EQ(5.0, device->ConvertRawToValue(16384, 3, calibrate));
        EXPECT_DOUBLE_EQ(-10.0, device->ConvertRawToValue(-32768, 3, calibrate));
        EXPECT_DOUBLE_EQ(2.5, device->ConvertRawToValue(0, 1, calibrate));
        EXPECT_DOUBLE_EQ(5.0, device->ConvertRawToValue(32768, 2, calibrate));
    }
    // The command id goes as its low 8 bits.
    EXPECT_EQ(0, device->SendCmdAndGetResponse(256 + 26, nullptr, 0, nullptr, nullptr, 1000));
    EXPECT_EQ(1, Count(26));
}

// --- The source ---

TEST_F(MiniGC, WithoutAUsablePortThereIsNoDeviceAndAFailedResetIsTrouble)
{
    auto* gc = MakeOffline<ZIVAMiniGCSource>();
    // No port at all is an error, whereas a port of kind kNoPort or with an empty name, as in the
    // loop below, succeeds and simply leaves the source without a device.
    EXPECT_EQ(-1, gc->InitDevice(nullptr));
    for (const GPortRef& port : {GPortRef(GPortRef::kNoPort, L"gc", L"gc", kMaker, kGCProduct),
                                 GPortRef(GPortRef::kUSB, L"gc", L"", kMaker, kGCProduct)})
    {
        EXPECT_EQ(0, gc->InitDevice(&port));
        EXPECT_EQ(nullptr, gc->GetDeviceIO());
    }
    EXPECT_EQ(0, mLibrary.Count("JotOpenDevice"));

    Attach(kGCProduct, "ready");
    const GPortRef ready = Port(kGCProduct, "ready");
    EXPECT_EQ(0, gc->InitDevice(&ready));
    EXPECT_NE(nullptr, Device(gc));
    // An assertion, since the next line takes the first logged call and needs one to be there.
    // Opening sends command 26 exactly once.
    ASSERT_EQ(1, Count(26));
    EXPECT_EQ(10000, mLibrary.Calls("JotSendCmdAndGetResponse").front().arguments.at(2));
    EXPECT_EQ(0, TroublePosted(gc->GetID()));

    Attach(kGCProduct, "failing");
    mLibrary.FailCommand(26, -1);
    const GPortRef failing = Port(kGCProduct, "failing");
    EXPECT_EQ(-1, gc->InitDevice(&failing));
    EXPECT_EQ(nullptr, gc->GetDeviceIO());
    // The count was 0 after the good opening, so this one message comes from the failed reset. The
    // device that had been opened is dropped as well.
    EXPECT_EQ(1, TroublePosted(gc->GetID()));

    Attach(kGCProduct, "closed");
    mLibrary.Fail("JotOpenDevice", 0);
    const GPortRef closed = Port(kGCProduct, "closed");
    EXPECT_EQ(-1, gc->InitDevice(&closed));
    EXPECT_EQ(nullptr, gc->GetDeviceIO());
}

TEST_F(MiniGC, TheCollectionPeriodIsTheDevicesLegalOneBelowTheSlowPeriod)
{
    ZIVAMiniGCSource* gc = MakeGC();
    auto* offline = MakeOffline<ZIVAMiniGCSource>();
    // Modes 1 and 2 give 0.1 s whatever period is set. In mode 0 a source with a device gets the
    // device's rounding, 0.0126 to 0.013, while one without a device keeps 0.0126 and is only
    // raised to the 0.005 minimum.
    const struct
    {
        ZIVAMiniGCSource* source;
        int mode;
        double period;
        double expected;
    } cases[] = {
        {gc, 1, 2.0, 0.1},         {gc, 2, 0.01, 0.1},        {gc, 0, 1.0, 1.0},
        {gc, 0, 0.1, 0.1},         {gc, 0, 0.0126, 0.013},    {gc, 0, 0.001, 0.005},
        {offline, 0, 0.0126, 0.0126}, {offline, 0, 0.001, 0.005},
    };
    for (const auto& c : cases)
    {
        Record().SetCollectMode(c.mode);
        Record().SetDeltaT(c.period);
        EXPECT_NEAR(c.expected, c.source->CalculateLegalSamplePeriod(&Record()), 1e-12)
            << c.mode << " " << c.period << (c.source == offline ? " offline" : "");
    }
    EXPECT_DOUBLE_EQ(0.005, gc->GetMinimumSamplePeriod(1.0, nullptr, false));
    EXPECT_DOUBLE_EQ(0.005, offline->GetMinimumSamplePeriod(1.0, nullptr, false));
    EXPECT_EQ(0, gc->GetSynchronizationClass());
}

TEST_F(MiniGC, OnlyTheLastChromatographToDisconnectEndsTheMiniGCMode)
{
    ZIVAMiniGCSource* first = MakeGC("first");
    Record().SetCollectMode(GCollectionRecord::kMiniGC);
    // This is the only chromatograph, so its going sets the mode back to 0. The source object
    // itself stays, without its device.
    first->Disconnect();
    EXPECT_EQ(0, Record().GetCollectMode());
    EXPECT_EQ(nullptr, first->GetDeviceIO());

    ZIVAMiniGCSource* second = MakeGC("second");
    // The mode has to be set again because the first disconnection cleared it. The first source
    // still counts as a chromatograph although its device is gone, so the mode now survives.
    Record().SetCollectMode(GCollectionRecord::kMiniGC);
    second->Disconnect();
    EXPECT_EQ(GCollectionRecord::kMiniGC, Record().GetCollectMode()) << "another chromatograph is still there";
}

TEST_F(MiniGC, TheFreeChromatographsAreListedWithKindFour)
{
    MakeGC("in-use");
    Attach(kGCProduct, "free");
    Attach(kWrenProduct, "wren");
    // Both lists start with an entry to tell the two treatments apart: the names are replaced,
    // while the kinds are added to.
    std::vector<std::wstring> texts{L"stale"};
    std::vector<unsigned> kinds{9};
    ZIVAMiniGCSource::GetUnusedPorts(false, &texts, &kinds);
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::ConvertNarrowToWide(Name("free"))}, texts);
    EXPECT_EQ((std::vector<unsigned>{9, 4}), kinds) << "kinds are appended to";
    // With true the list holds one general text in place of the device names, and the list of
    // kinds may be null.
    ZIVAMiniGCSource::GetUnusedPorts(true, &texts, nullptr);
    EXPECT_EQ(std::vector<std::wstring>{GTextUtils::GetStringByKey(L"ZUZI_CONNECT_MINIGC")}, texts);

    std::vector<std::wstring> attached;
    // Unlike GetUnusedPorts, this also lists the chromatograph a source already has open, but
    // still not the Wren.
    ZIVABrain::GetAvailableMiniGCDevices(attached);
    EXPECT_EQ((std::vector<std::wstring>{GTextUtils::ConvertNarrowToWide(Name("in-use")),
                                         GTextUtils::ConvertNarrowToWide(Name("free"))}),
              attached);
    for (const auto& [type, lister] : C().PortListers())
        if (type == 34)
        {
            ZIVABrain::SPortOffers offers;
            lister(offers);
            EXPECT_EQ(std::vector<std::wstring>{GTextUtils::ConvertNarrowToWide(Name("free"))}, offers.names);
            EXPECT_EQ(std::vector<unsigned>{4}, offers.familyIndices);
        }
}

TEST_F(MiniGC, ChannelsReportAutoID80AndTheSensorIsNotOfferedForCalibration)
{
    ZIVAMiniGCSource* gc = MakeGC();
    for (const int channel : {1, 2})
    {
        int autoID = 0;
        EXPECT_TRUE(gc->QueryChannelForID(channel, &autoID));
        EXPECT_EQ(80, autoID);
    }
    // The call returns true yet leaves the value as it was, so the caller's own number comes back.
    double value = 12.5;
    EXPECT_TRUE(gc->QueryForLiveData(1, &value));
    EXPECT_EQ(12.5, value);
    EXPECT_FALSE(gc->AllowsSensorCalibration());
    EXPECT_EQ(0, mLibrary.Count("JotSendCmdAndGetResponse")) << "nothing asks the device";
}

TEST_F(MiniGC, TheSensorMemoryIsTheLibrarysRecordOf128Bytes)
{
    ZIVAMiniGCSource* gc = MakeGC();
    SimulatedJotIO::Device& device = mLibrary.Named(Name("gc"));
    // This fills the copy the library holds, not the instrument's page, so reading 0x42 back shows
    // where the source takes its bytes from.
    device.held.fill(0x42);
    unsigned char buffer[128] = {};
    // Any length tried other than 128 is refused with -1: here 64, with the buffer left untouched,
    // and 127 for writing below, before the library is called.
    EXPECT_EQ(-1, gc->DUDReadSensorDDSMemory(buffer, 0, 64, 1000, 0));
    EXPECT_EQ(0, buffer[0]);
    EXPECT_EQ(0, gc->DUDReadSensorDDSMemory(buffer, 5, 128, 1000, 0));
    EXPECT_EQ(0x42, buffer[127]);
    EXPECT_EQ(0, mLibrary.Count("JotReadSensorMemory")) << "the device is not read";

    std::fill(std::begin(buffer), std::end(buffer), 0x17);
    EXPECT_EQ(-1, gc->DUDWriteSensorDDSMemory(buffer, 0, 127, 1000, 0));
    EXPECT_EQ(0, mLibrary.Count("JotWriteSensorMemory"));
    // The time-out given is only raised, never lowered: 1000 becomes 3000, and 5000 goes through
    // as it is.
    EXPECT_EQ(0, gc->DUDWriteSensorDDSMemory(buffer, 0, 128, 1000, 0));
    EXPECT_EQ(0, gc->DUDWriteSensorDDSMemory(buffer, 0, 128, 5000, 0));
    const auto writes = mLibrary.Calls("JotWriteSensorMemory");
    ASSERT_EQ(2u, writes.size());
    EXPECT_EQ(3000, writes[0].arguments.at(0)) << "at least 3000 ms";
    EXPECT_EQ(5000, writes[1].arguments.at(0));
    EXPECT_EQ(0x17, device.held[0]);
}

TEST_F(MiniGC, TheSourceIsSavedAsItsOwnElementAndReadBackOffline)
{
    ZIVAMiniGCSource* gc = MakeGC("saved");
    const int id = gc->GetID();
    std::wostringstream saved;
    saved.imbue(GFileNumberFacet::GetFileLocale());
    // The depth is a static counter shared by all writing, so it is reset to keep the text
    // independent of what was written before.
    GFileIO::sNestingDepth = 0;
    gc->WriteToXDUDStream(saved);
    const std::wstring text = saved.str();
    EXPECT_EQ(0u, text.find(GFileIO::FormatStartTag(GFileIO::kTagDUDMiniGCSource)))
        << GTextUtils::ConvertWideToNarrow(text);
    EXPECT_NE(std::wstring::npos, text.find(GFileIO::FormatEndTag(GFileIO::kTagDUDMiniGCSource)));

    // The original must go first, or the search by type after reading would find two sources. Its
    // ID was saved earlier because gc may not be used after this.
    C().DestroyDUDSource(id, true);
    GMessenger::ClearPendingMessages();
    // The source's element is wrapped in a server element because the server does the reading; the
    // opening tag is taken by GetNextTag before ReadFromFile is called.
    std::wistringstream stream(GFileIO::FormatStartTag(GFileIO::kTagDataSourceServer) + text +
                               GFileIO::FormatEndTag(GFileIO::kTagDataSourceServer));
    GFileIO reader(stream, 0, L"test");
    ASSERT_EQ(GFileIO::kTagDataSourceServer, reader.GetNextTag());
    GStdObject::BeginIDRemapping();
    Server().ReadFromFile(reader);
    GStdObject::EndIDRemapping();
    EXPECT_FALSE(reader.HasReadError());
    const std::vector<int> ids = Server().GetDUDSourceIDs(ZIVAMiniGCSource::kSourceType);
    ASSERT_EQ(1u, ids.size());
    ZIVASource* read = C().GetSourceByID(ids[0], false);
    ASSERT_NE(nullptr, dynamic_cast<ZIVAMiniGCSource*>(read));
    EXPECT_EQ(GTextUtils::ConvertNarrowToWide(Name("saved")), read->GetPortRef().GetDisplayName());
    // Reading restores the port's name but opens nothing, even though the simulated device is
    // still attached.
    EXPECT_EQ(nullptr, read->GetDeviceIO());
}

// --- The start sequence ---

TEST_F(MiniGC, CollectInTheWaitDialogSendsRunAndAbandoningTheSetUpSendsStop)
{
    MakeGC();
    GCollectionRecord& record = Record();
    record.SetCollectMode(GCollectionRecord::kMiniGC);
    record.SetMiniGCHoldTime(3.0);
    bool cancelSetUp = false;
    bool collect = true;
    std::vector<std::string> seen;
    // The doubles stand in for the two dialogs while they are in scope. They capture the flags by
    // reference, so changing collect later steers the second run.
    ScopedDialogDouble<bool, GCollectionRecord*> setUp(&GDialogs::DoDataCollectMultiDlg,
                                                       [&](GCollectionRecord*) { return !cancelSetUp; });
    ScopedDialogDouble<bool, ZIVAMiniGCSource*> wait(&GDialogs::DoMiniGCWaitForCollectDlg,
                                                     [&](ZIVAMiniGCSource*)
                                                     {
                                                         // The command field is noted at the moment the wait
                                                         // dialog would appear, which proves that GETRDY was
                                                         // sent before the user is asked.
                                                         seen.push_back(Text(101, 7));
                                                         // Cancel goes back to the set-up, which the
                                                         // user then abandons.
                                                         cancelSetUp = !collect;
                                                         return collect;
                                                     });
    EXPECT_TRUE(C().SetUpAndStartMiniGC());
    EXPECT_EQ(std::vector<std::string>{std::string("GETRDY\0", 7)}, seen);
    // A hold time of 3.0 is stored as 180. It is still there after RUN because that later command
    // rewrites only bytes 101 to 107.
    EXPECT_EQ(180.0f, SimulatedJotIO::RecordFloat(Page(), 93));
    EXPECT_EQ(std::string("RUN\0\0\0\0", 7), Text(101, 7));

    seen.clear();
    collect = false;
    // The set-up is accepted once and the wait dialog then returns false, which also makes the
    // set-up return false when it is shown again. The single entry in seen shows that the wait
    // dialog came up only once before STOP.
    EXPECT_FALSE(C().SetUpAndStartMiniGC());
    EXPECT_EQ(std::vector<std::string>{std::string("GETRDY\0", 7)}, seen);
    EXPECT_EQ(std::string("STOP\0\0\0", 7), Text(101, 7));
}
