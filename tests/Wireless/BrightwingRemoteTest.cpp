// The wireless sensor's connectable entries and scan, and the runs it logs by
// itself: the control headers in its own memory, the run list and memory
// accounting, setting up a run, retrieving and deleting runs. The source
// makes its real Bluetooth link; the stack is a table that hands the link
// one end of a socket pair whose other end is the simulated sensor.
#include "BrainFixture.h"
#include "BrightwingPeer.h"
#include "DialogControls.h"
#include "DialogDoubles.h"
#include "ModalDialogs.h"
#include "TableBluetooth.h"
#include "TestFolder.h"
#include "TraceCapture.h"

#include "GBrightwingDevice.h"
#include "GCollectionRecord.h"
#include "GDialogs.h"
#include "GMessenger.h"
#include "GSelectNamesDlg.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "SBrightwingRemoteRunList.h"
#include "SCalibrationRecord.h"
#include "SSelectNamesDlgData.h"
#include "ZIVABrain.h"
#include "ZIVABrightwingSource.h"
#include "ZIVARemoteDataInfo.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

// The same string is the key of the sensor in the stack's table and the content of the port's
// address block, so one constant keeps the two equal.
const char kSensorPath[] = "/org/bluez/hci0/dev_00_11_22_33_44_55";
// The header area is the first 24,575 bytes, indexes 0 to 0x5FFE, of the 0x6000-byte memory. The
// byte after it, at index kArea itself, holds the mask of active channels. The size is odd: the
// last whole 16-bit unit lies at 24,572 and 24,573, and one byte stays over.
const int kArea = 0x5FFF;

// The defaults describe the sensor that SensorPort() refers to. A second device needs its path,
// last address byte and name changed together: the address ending in 0x55 comes back from a scan
// as the location 001122334455, and the last word of the name, 0042, as the display name.
PlatformBluetoothDevice Sensor(const std::string& path = kSensorPath, std::uint8_t last = 0x55,
                               const std::string& name = "HalvornTMRS 0042")
{
    PlatformBluetoothDevice sensor;
    sensor.objectPath = path;
    sensor.address = {0x00, 0x11, 0x22, 0x33, 0x44, last};
    sensor.name = name;
    sensor.paired = true;
    // This is the standard Bluetooth service UUID of the Serial Port Profile.
    sensor.uuids = {"00001101-0000-1000-8000-00805f9b34fb"};
    return sensor;
}

GPortRef SensorPort()
{
    const std::string path = kSensorPath;
    std::vector<unsigned char> block(path.begin(), path.end());
    // The block carries the path with its terminating zero, and the size passed on counts that
    // zero.
    block.push_back(0);
    return GPortRef(GPortRef::kStackAddress, L"001122334455", L"", L"0042", block.data(),
                    static_cast<uint32_t>(block.size()));
}

// Automatic set-up and the controller's own waits do nothing here, so each test puts its sensors
// on the channels itself and no time passes in the controller.
class WirelessController : public ZIVABrain
{
public:
    void AutoSetupAllLiveInterfaces(bool) override {}

protected:
    void WaitMilliseconds(unsigned) override {}
};

// The pauses of the source: real short sleeps, and a minute and more on the
// fake clock once the test says the sensor has gone quiet.
ScopedFakeClock* sClock = nullptr;
// This is a plain function pointer, so only a lambda without captures fits; a test whose answer
// depends on the fixture has to reach it through a static pointer. While it is null, pauses are
// real sleeps.
bool (*sQuiet)() = nullptr;
int sPauses = 0;

void TestPause(unsigned milliseconds)
{
    // Both kinds of pause are counted, from the fixture's constructor on, so a test can put a
    // bound on the rounds a waiting loop makes.
    ++sPauses;
    // Each quiet pause moves the fake clock by 30 seconds whatever was asked for: a one-minute
    // timeout is reached after two pauses and a two-minute one after four. Otherwise the sleep is
    // cut to 10 ms, which still leaves the peer real time to answer.
    if (sClock && sQuiet && sQuiet())
        sClock->Advance(30000);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(milliseconds, 10u)));
}

// The control-header area as the sensor keeps it, encoded here on its own:
// the text in UTF-16 little-endian, the terminator, the byte sum (plus the
// error given), 0xFF after; the whole 24,576-byte memory.
Bytes Area(const std::wstring& text, int checksumError = 0)
{
    // Everything starts as 0xFF, so the bytes behind the checksum and the channel mask at kArea
    // read as erased. The text must fit: nothing here checks its length against the memory.
    Bytes memory(0x6000, 0xFF);
    size_t at = 0;
    for (const wchar_t c : text)
    {
        // Low byte first, so the character 1 becomes 0x31 0x00. Only the low 16 bits of a
        // character are kept, which is enough for the plain text used here.
        memory[at++] = static_cast<unsigned char>(c & 0xFF);
        memory[at++] = static_cast<unsigned char>((c >> 8) & 0xFF);
    }
    memory[at++] = 0;
    memory[at++] = 0;
    unsigned sum = 0;
    for (size_t i = 0; i < at; ++i)
        sum += memory[i];
    // An error of -1 becomes the largest unsigned value, and the addition wraps round to one less
    // than the true sum. The mask then keeps the 16 bits that are stored, again low byte first.
    sum = (sum + static_cast<unsigned>(checksumError)) & 0xFFFF;
    memory[at++] = static_cast<unsigned char>(sum & 0xFF);
    memory[at++] = static_cast<unsigned char>(sum >> 8);
    return memory;
}

// One column record of the header text: 33 lines.
std::wstring ColumnText(const std::wstring& name, bool sampleAtZero = false)
{
    // The record begins with the name, its first letter, the unit m and an empty line, followed by
    // ten number lines. The line that reads 2 is the slope, which the version test finds again as
    // 2.0.
    std::wstring text = name + L"\n" + name.substr(0, 1) + L"\nm\n\n1\n0\n2\n0\n0\n1\n3\n0\n0\n1\n";
    text += std::wstring(L"0\n0\n0\n1\n") + (sampleAtZero ? L"1\n" : L"0\n") + L"0\n0\n0\n";
    text += L"0\n0\n";
    for (int i = 0; i < 9; ++i)
        text += L"0\n";
    return text;
}

// The text opens with four lines: the version, the number of headers (one here), the header's ID
// and its number of columns. The column records follow without separators. The first is named Time
// whatever the count, so the count given should be at least 1.
std::wstring HeaderText(const std::wstring& version, int id, int columns)
{
    std::wstring text = version + L"\n1\n" + std::to_wstring(id) + L"\n" + std::to_wstring(columns) + L"\n";
    text += ColumnText(L"Time");
    for (int c = 1; c < columns; ++c)
        text += ColumnText(L"Column " + std::to_wstring(c));
    return text;
}

// Builds the header in memory, where HeaderText() builds stored text. The slope differs from
// column to column (0, 0.25, 0.5 and so on), so columns that got swapped or lost would show up in
// a comparison. The flag for a sample at zero is set on the time column alone.
SRemoteControlHeader Header(int id, int columns, bool sampleAtZero = false)
{
    SRemoteControlHeader header;
    header.headerID = id;
    for (int c = 0; c < columns; ++c)
    {
        ZIVARemoteColumnInfo column;
        column.name = c == 0 ? L"Time" : L"Column " + std::to_wstring(c);
        column.extraFlag1 = c == 0 && sampleAtZero;
        column.slope = 0.25 * c;
        header.columns.push_back(column);
    }
    return header;
}

std::uint32_t Little(const Bytes& bytes, size_t at)
{
    // The top byte is widened to unsigned before the shift, since a byte of 0x80 or more would not
    // fit a signed int at that place. Four bytes must be there from the given index on; nothing
    // checks it, so tests assert the size first.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::wstring Key(const wchar_t* key)
{
    return GTextUtils::GetStringByKey(key);
}

// Each test gets its own controller, Bluetooth table, fake clock and folder. A test connects a
// source to a simulated sensor, drives the source, and then checks three things: what the source
// returned, which commands the peer received, and what the peer's memory dump holds.
class BrightwingRemote : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        // The factory keeps a plain pointer to the controller it hands out, which gives the tests
        // the derived type. The method is const, so the pointer has to be mutable.
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return controller = new WirelessController; }
        mutable WirelessController* controller = nullptr;
    };

    BrightwingRemote()
    {
        // The pause function works through these statics, so they are set before it is installed
        // and before a source can call it.
        sClock = &mClock;
        sQuiet = nullptr;
        sPauses = 0;
        ZIVABrightwingSource::SetPauseForTesting(TestPause);
        ZIVABrightwingSource::SetKnownDevices({});
        // The remembered choice of stack is dropped first, so that the initialisation after it
        // chooses afresh. The sensor is put into the table before that too, and is there for
        // whatever looks at the stack from then on.
        GBrightwingDevice::ResetStackChoiceForTesting();
        mStack.table[kSensorPath] = Sensor();
        // A constructor cannot use the ASSERT macros, so a failure here is reported and the test
        // body still runs.
        EXPECT_TRUE(GBrightwingDevice::OSInitialize(false));
        MakeBrain(mFactory);
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(SupportFolder()));
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        GMessenger::ClearPendingMessages();
    }
    ~BrightwingRemote() override
    {
        // The brain goes before the peers, so a source that is still connected has a live other
        // end while it shuts down.
        DeleteBrain();
        mPeers.clear();
        ZIVABrightwingSource::SetPauseForTesting(nullptr);
        ZIVABrightwingSource::SetKnownDevices({});
        GBrightwingDevice::ResetStackChoiceForTesting();
        GMessenger::ClearPendingMessages();
        // The clock is a member of the fixture and dies with it. The static pointer must not
        // outlive it, or a later pause would use a destroyed object.
        sClock = nullptr;
        sQuiet = nullptr;
    }

    // Valid only once MakeBrain() has had the factory create the controller, and until
    // DeleteBrain() runs.
    WirelessController& C() { return *mFactory.controller; }

    // The controller makes a source for the sensor's port and connects it;
    // the peer serves the memory given (erased when empty).
    ZIVABrightwingSource* Connect(std::vector<std::string> options = {}, const Bytes& memory = {})
    {
        // The number of peers so far makes the file name unique, so a second connection does not
        // overwrite the memory file of the first. The dump path, in contrast, is the same for
        // every peer.
        const std::filesystem::path file = mFolder.Path() / ("nvm" + std::to_string(mPeers.size()) + ".bin");
        TestFolder::WriteBytes(file, std::string(memory.begin(), memory.end()));
        options.push_back(memory.empty() ? "nvm=erased" : "nvm=" + file.string());
        options.push_back("nvmdump=" + DumpPath().string());
        mPeers.push_back(std::make_unique<BrightwingPeer>(options));
        // The sensor's end of the socket pair is handed to the stack before the source is created,
        // because creating the source is what opens the link.
        mStack.SetNextSocket(mPeers.back()->TakeHostEnd());
        const int id = C().CreateDUDSource(41, SensorPort());
        // The result is null when no source with this ID exists or when it is of another type.
        return dynamic_cast<ZIVABrightwingSource*>(C().GetSourceByID(id, false));
    }
    std::filesystem::path DumpPath() const { return mFolder.Path() / "dump.bin"; }
    // A dump that was not written gives an empty vector rather than an error, so callers assert
    // the size before they index into it.
    Bytes Dump() const
    {
        std::ifstream file(DumpPath(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
public:
    // Commands come back in the order the peer lists them. Peers are numbered by Connect() calls
    // and stay in the list after their source is destroyed, so a second connection is peer 1 even
    // if the first is gone; an unknown number throws. The method is public because a lambda in a
    // test calls it through a BrightwingRemote pointer, and a derived test class may not use
    // protected members that way.
    std::vector<PeerCommand> Received(int type, size_t peer = 0)
    {
        std::vector<PeerCommand> found;
        for (const PeerCommand& command : mPeers.at(peer)->Commands())
            if (command.type == type)
                found.push_back(command);
        return found;
    }
protected:
    ZIVASensor* SensorOn(ZIVASource* source, int channel, const std::wstring& idName)
    {
        // A failed connection is reported with its channel number but does not stop the test; a
        // caller that goes on to use the sensor checks the pointer or relies on the connection.
        EXPECT_TRUE(C().ConnectSensorToChannel(source->GetID(), channel, idName, 0, false)) << channel;
        return C().GetSensorForChannelIndex(source->GetID(), channel);
    }
    // Time based: the period and length given, no sample at zero, no trigger.
    GCollectionRecord& Settings(double period, double length)
    {
        // The record belongs to the controller and not to a source, so settings made for one
        // source still hold for the next one a test connects. The reference returned lets a test
        // change single fields afterwards.
        GCollectionRecord& record = *C().GetCollectionRecord(true);
        record.SetCollectMode(0);
        record.SetSampleAtZero(false);
        record.SetTriggerEnabled(false);
        record.SetDeltaT(period);
        record.SetDuration(length);
        return record;
    }
    // The 30-byte set-up of the last command 46.
    Bytes LastSetup()
    {
        const std::vector<PeerCommand> setups = Received(46);
        // Empty when no set-up was sent, which is why tests assert the size of 30 before they read
        // fields.
        return setups.empty() ? Bytes() : setups.back().data;
    }

    ScopedFakeClock mClock;
    Factory mFactory;
    TableBluetooth mStack;
    TestFolder mFolder;
    // The position in this list is the peer number that Received() takes, so entries are only ever
    // appended until the fixture is torn down.
    std::vector<std::unique_ptr<BrightwingPeer>> mPeers;
};

// --- Ports and the scan ---

TEST_F(BrightwingRemote, TheMenuOffersTheManualEntryAndTheCachedSensorsNoSourceUses)
{
    // Both lists start with a wrong entry to show that the call replaces their content instead of
    // adding to it.
    std::vector<std::wstring> names{L"stale"};
    std::vector<unsigned> kinds{3};
    ZIVABrightwingSource::GetUnusedPorts(false, &names, &kinds);
    EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_BLUETOOTH_MANUAL_CONNECT_ENTRY")}, names) << "an empty cache";
    EXPECT_EQ(std::vector<unsigned>{11}, kinds);

    // The second port has no address block. It is only listed and looked up here, never connected
    // to.
    ZIVABrightwingSource::SetKnownDevices(
        {SensorPort(), GPortRef(GPortRef::kStackAddress, L"001122334466", L"", L"0043", nullptr, 0)});
    ZIVABrightwingSource* source = Connect();
    ASSERT_NE(nullptr, source);
    ZIVABrightwingSource::GetUnusedPorts(false, &names, nullptr);
    EXPECT_EQ((std::vector<std::wstring>{Key(L"ZUZI_BLUETOOTH_MANUAL_CONNECT_ENTRY"), L"0043"}), names)
        << "the sensor a connected source uses is not offered";

    // The source keeps its location and loses only its port type. That alone is enough for the
    // cached sensor to be offered again.
    GPortRef offline = source->GetPortRef();
    offline.SetPortType(GPortRef::kNoPort);
    source->SetPortRef(offline);
    ZIVABrightwingSource::GetUnusedPorts(false, &names, &kinds);
    EXPECT_EQ((std::vector<std::wstring>{Key(L"ZUZI_BLUETOOTH_MANUAL_CONNECT_ENTRY"), L"0042", L"0043"}), names)
        << "a source without a port type does not hold its sensor";
    EXPECT_EQ((std::vector<unsigned>{11, 11, 11}), kinds);

    GPortRef found;
    EXPECT_TRUE(ZIVABrightwingSource::FindCachedPortByLocation(L"001122334466", &found));
    EXPECT_EQ(L"0043", found.GetDisplayName());
    EXPECT_TRUE(ZIVABrightwingSource::FindCachedPortByDisplayName(L"0042", &found));
    EXPECT_EQ(L"001122334455", found.GetLocation());
    EXPECT_FALSE(ZIVABrightwingSource::FindCachedPortByDisplayName(L"004", &found)) << "exact names only";
    // The failed search for 004 came after a successful one for 0042, and the earlier result is
    // still in the variable.
    EXPECT_EQ(L"001122334455", found.GetLocation()) << "the port stays as it was";
    ASSERT_EQ(2u, ZIVABrightwingSource::GetCachedPorts().size());
    EXPECT_EQ(L"0043", ZIVABrightwingSource::GetCachedPorts()[1]->GetDisplayName());
}

// Pressing the extra button and accepting the dialog makes the scan start over: the first dialog
// asks for that, the second takes the only sensor. The device list is passed in with one empty
// port, and holding exactly one entry afterwards proves that it was replaced.
TEST_F(BrightwingRemote, TheScanOffersOneSensorPreselectedAndItsExtraButtonScansAgain)
{
    int dialogs = 0;
    ScopedDialogDouble select(&GDialogs::DoSelectNamesDlg,
                              [&dialogs](SSelectNamesDlgData* data)
                              {
                                  ++dialogs;
                                  EXPECT_EQ(std::vector<std::wstring>{L"0042"}, data->names);
                                  EXPECT_EQ(std::vector<int>{0}, data->preselected);
                                  EXPECT_FALSE(data->allowSeveral);
                                  EXPECT_EQ(146, data->helpTopic);
                                  EXPECT_EQ(Key(L"ZUZI_SCAN_FOR_BLUETOOTH_DEVICES_TITLE"), data->title);
                                  EXPECT_EQ(Key(L"ZUZI_SCAN_FOR_BLUETOOTH_DEVICES_INSTRUCTIONS"), data->prompt);
                                  // Without the button there would be nothing to press and the
                                  // pointer would be null, so the double cancels instead of going
                                  // through it.
                                  if (!data->extraButton)
                                      return false;
                                  EXPECT_EQ(Key(L"ZUZI_BRIGHTWING_SELECT_NAMES_HACK"), data->extraButton->label);
                                  // The first time the user asks for a new search.
                                  data->extraButton->pressed = dialogs == 1;
                                  return true;
                              });
    std::vector<GPortRef> ports{GPortRef()};
    EXPECT_TRUE(ZIVABrightwingSource::ScanForDevices(&ports));
    EXPECT_EQ(2, dialogs);
    ASSERT_EQ(1u, ports.size());
    EXPECT_EQ(L"001122334455", ports[0].GetLocation());
    EXPECT_EQ(L"0042", ports[0].GetDisplayName());

    // Without a list the scan only refreshes the cache.
    mStack.table["/org/bluez/hci0/dev_00_11_22_33_44_66"] =
        Sensor("/org/bluez/hci0/dev_00_11_22_33_44_66", 0x66, "HalvornTMRS 0041");
    // The answer is false although two sensors were found, because without a list nothing was
    // chosen. No dialog opens either; the new sensor shows up in the cache alone.
    EXPECT_FALSE(ZIVABrightwingSource::ScanForDevices(nullptr));
    EXPECT_EQ(2, dialogs);
    EXPECT_EQ(2u, ZIVABrightwingSource::GetCachedPorts().size());
}

// The added sensor has the higher path and address but the lower name: by name 0041 comes first
// and 0042 second, by path it is the other way round. Choosing the second radio button and getting
// 0042 therefore proves that the dialog is sorted by name.
TEST_F(BrightwingRemote, TheManualEntryShowsTheScanDialog)
{
    mStack.table["/org/bluez/hci0/dev_00_11_22_33_44_66"] =
        Sensor("/org/bluez/hci0/dev_00_11_22_33_44_66", 0x66, "HalvornTMRS 0041");
    const ScopedUserInterface userInterface(true);
    std::wstring extra;
    // The handler has to be registered before the scan starts, because the scan does not return
    // until the dialog is closed.
    WhenModalShows(
        [&extra](QWidget* dialog)
        {
            dialog->grab().save(QStringLiteral("brightwing-scan.png"));
            extra = DialogControls::TextOf(dialog, GSelectNamesDlg::kExtraButtonID);
            // The second sensor in name order.
            DialogControls::Click(dialog, GSelectNamesDlg::kFirstRadioButtonID + 1);
            DialogControls::Click(dialog, GSelectNamesDlg::kOKID);
        });
    std::vector<GPortRef> ports;
    EXPECT_TRUE(ZIVABrightwingSource::ScanForDevices(&ports));
    EXPECT_EQ(Key(L"ZUZI_BRIGHTWING_SELECT_NAMES_HACK"), extra);
    ASSERT_EQ(1u, ports.size());
    EXPECT_EQ(L"0042", ports[0].GetDisplayName());
}

TEST_F(BrightwingRemote, AnEmptyScanAsksToScanAgainAndNoLeavesTheCacheEmpty)
{
    // The cache is filled first, so that finding it empty at the end is the work of the scan and
    // not its starting state.
    ZIVABrightwingSource::SetKnownDevices({SensorPort()});
    // Only a device that is no wireless sensor answers.
    mStack.table.clear();
    mStack.table["/org/bluez/hci0/dev_00_11_22_33_44_77"] =
        Sensor("/org/bluez/hci0/dev_00_11_22_33_44_77", 0x77, "Somebody's phone");
    // This double would accept any selection, but with nothing to offer the selection dialog is
    // not reached, as its call count of 0 confirms.
    ScopedDialogDouble select(&GDialogs::DoSelectNamesDlg, [](SSelectNamesDlgData*) { return true; });
    {
        // The two answers are Yes and then No. Yes repeats the search and leads to the same
        // question, and No ends it with false and an empty list.
        ScopedMessageBoxLog boxes({true, false});
        std::vector<GPortRef> ports;
        EXPECT_FALSE(ZIVABrightwingSource::ScanForDevices(&ports));
        EXPECT_EQ(2u, boxes.Questions()) << "Yes scanned again";
        ASSERT_EQ(2u, boxes.Texts().size());
        EXPECT_EQ(Key(L"ZUZI_BRIGHTWING_NO_DEVICES_FOUND"), boxes.Texts()[0]);
        EXPECT_TRUE(ports.empty());
    }
    EXPECT_TRUE(ZIVABrightwingSource::GetCachedPorts().empty());
    EXPECT_EQ(0, select.Calls());

    // No adapter answering: the search says so.
    mStack.probeAnswers = false;
    ScopedMessageBoxLog boxes({false});
    std::vector<GPortRef> ports;
    EXPECT_FALSE(ZIVABrightwingSource::ScanForDevices(&ports));
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(Key(L"ZUZI_NO_DONGLE_WITH_MICROSOFT_STACK"), boxes.Texts()[0]);
}

// --- Control headers ---

TEST_F(BrightwingRemote, AnErasedAreaGivesTheDefaultHeaderAndWritesNothing)
{
    ZIVABrightwingSource* source = Connect();
    ASSERT_NE(nullptr, source);
    std::vector<SRemoteControlHeader> headers;
    source->GetRemoteControlHeaders(&headers);
    ASSERT_EQ(1u, headers.size());
    // ID 0 belongs to the default header, which the source makes up itself when the area holds
    // nothing. It has six columns: time and one for each of the five sensors below.
    EXPECT_EQ(0, headers[0].headerID);
    ASSERT_EQ(6u, headers[0].columns.size());
    EXPECT_EQ(Key(L"ZUZI_TIME"), headers[0].columns[0].name);
    EXPECT_TRUE(headers[0].columns[0].timeColumn);
    EXPECT_TRUE(headers[0].columns[0].graphXColumn);
    const wchar_t* const catalogue[] = {L"GPS_ALT", L"QJX-3DY", L"QJX-3DX", L"QJX-3DZ", L"QJX-FS"};
    for (size_t c = 1; c < 6; ++c)
    {
        std::wstring name, shortName, units;
        // The expected names come from the sensor map that the fixture loaded, so the test follows
        // the map's content and needs no texts of its own.
        ZIVASensorMap::GetColumnNameEtcFromSensorName(catalogue[c - 1], &name, &shortName, &units);
        EXPECT_EQ(name, headers[0].columns[c].name) << c;
        EXPECT_EQ(units, headers[0].columns[c].units) << c;
        EXPECT_TRUE(headers[0].columns[c].graphThisColumn) << c;
        EXPECT_EQ(3, headers[0].columns[c].precision) << c;
    }
    // Command 33 writes to the sensor's memory; reading an erased area must not cause one.
    EXPECT_TRUE(Received(33).empty()) << "nothing written";
}

// The IDs are out of order, include the default's 0 and go down to the smallest 32-bit number. As
// unsigned values -1 is 4294967295 and the minimum is 2147483648, both above the largest signed
// one, so reading them back needs more than a signed 32-bit parse.
TEST_F(BrightwingRemote, AHeaderListWrittenReadsBackEqual)
{
    ZIVABrightwingSource* source = Connect();
    // IDs are kept as their unsigned 32 bits: a negative one must read back too.
    const std::vector<SRemoteControlHeader> written{Header(3, 4, true), Header(0, 2), Header(7, 6),
                                                    Header(-1, 1),
                                                    Header(std::numeric_limits<std::int32_t>::min(), 1)};
    // The odd starting value shows that a successful write leaves the shortfall alone.
    int shortfall = -5;
    EXPECT_TRUE(source->WriteRemoteControlHeaders(written, &shortfall));
    EXPECT_EQ(-5, shortfall);
    std::vector<SRemoteControlHeader> read;
    source->GetRemoteControlHeaders(&read);
    EXPECT_EQ(written, read);

    // The stored block by the area's own rules.
    const Bytes memory = Dump();
    ASSERT_GE(memory.size(), static_cast<size_t>(kArea));
    std::wostringstream text;
    ZIVABrightwingSource::WriteControlHeadersToStream(text, written);
    // Ten characters cover the first four lines: version 1.1, five headers, ID 3 for the first
    // header and its four columns.
    EXPECT_EQ(L"1.1\n5\n3\n4\n", text.str().substr(0, 10));
    const Bytes expected = Area(text.str());
    // Compared are two bytes for each character plus four for the terminator and the checksum.
    // What lies behind them is not compared.
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + static_cast<long>(2 * text.str().size() + 4),
                           memory.begin()));
}

// Each case connects a sensor whose text cannot be confirmed by its sum. The source then has to
// erase the area, leave a trace message naming itself, and answer as if the area had been empty.
TEST_F(BrightwingRemote, ABadChecksumErasesTheAreaAndGivesTheDefault)
{
    const struct
    {
        const char* what;
        Bytes memory;
    } cases[] = {
        {"checksum one too many", Area(HeaderText(L"1.1", 4, 3), 1)},
        {"checksum one too few", Area(HeaderText(L"1.1", 4, 3), -1)},
        // A terminator in the last whole code unit leaves no room for a sum.
        {"terminator at the end", [] {
             Bytes memory(0x6000, 0xFF);
             for (int i = 0; i < kArea - 1; i += 2)
             {
                 memory[static_cast<size_t>(i)] = 'A';
                 memory[static_cast<size_t>(i) + 1] = 0;
             }
             // The terminator takes bytes 24,572 and 24,573. Of the 24,575-byte area only byte
             // 24,574 is left, one short of the two a checksum needs, so the text must be rejected
             // without reading past the area.
             memory[kArea - 3] = 0;
             memory[kArea - 2] = 0;
             return memory;
         }()},
    };
    for (const auto& c : cases)
    {
        // The dump file is shared, so the one from the previous case is removed first; otherwise
        // its erased bytes could pass for the result of this case.
        std::filesystem::remove(DumpPath());
        ZIVABrightwingSource* source = Connect({}, c.memory);
        ASSERT_NE(nullptr, source) << c.what;
        TraceCapture traces;
        std::vector<SRemoteControlHeader> headers;
        source->GetRemoteControlHeaders(&headers);
        ASSERT_EQ(1u, headers.size()) << c.what;
        EXPECT_EQ(0, headers[0].headerID) << c.what;
        EXPECT_EQ(6u, headers[0].columns.size()) << c.what;
        EXPECT_NE(std::wstring::npos,
                  traces.Text().find(L"Error reading checksum -- erasing memory on " +
                                     source->GetSourceDescription(false)))
            << c.what;
        const Bytes memory = Dump();
        ASSERT_GE(memory.size(), static_cast<size_t>(kArea)) << c.what;
        // Only the header area is checked, up to but not including the channel mask byte at kArea.
        EXPECT_TRUE(std::all_of(memory.begin(), memory.begin() + kArea, [](unsigned char b) { return b == 0xFF; }))
            << c.what;
        C().DestroyDUDSource(source->GetID(), true);
    }
}

// These texts carry a correct checksum, so the area counts as intact data of another format. That
// is the difference from a bad checksum: the default header is used and no write may follow. The
// versions include a word and numbers with large exponents, which the version check has to get
// through as well.
TEST_F(BrightwingRemote, AnotherVersionGivesTheDefaultAndLeavesTheMemory)
{
    for (const wchar_t* version : {L"1.2", L"abc", L"1E81", L"-1e300", L"1e308"})
    {
        ZIVABrightwingSource* source = Connect({}, Area(HeaderText(version, 4, 3)));
        // Each round connects another peer, so the commands of this round are found under the
        // latest number and not under the default 0.
        const size_t peer = mPeers.size() - 1;
        std::vector<SRemoteControlHeader> headers;
        source->GetRemoteControlHeaders(&headers);
        ASSERT_EQ(1u, headers.size());
        EXPECT_EQ(0, headers[0].headerID);
        EXPECT_TRUE(Received(33, peer).empty()) << "memory untouched";
        C().DestroyDUDSource(source->GetID(), true);
    }
    // The same text at version 1.1 is read.
    ZIVABrightwingSource* source = Connect({}, Area(HeaderText(L"1.1", 4, 3)));
    std::vector<SRemoteControlHeader> headers;
    source->GetRemoteControlHeaders(&headers);
    ASSERT_EQ(1u, headers.size());
    EXPECT_EQ(4, headers[0].headerID);
    ASSERT_EQ(3u, headers[0].columns.size());
    EXPECT_EQ(L"Column 2", headers[0].columns[2].name);
    EXPECT_DOUBLE_EQ(2.0, headers[0].columns[2].slope);
}

// A text of n characters takes 2n + 4 bytes with terminator and checksum, and 24,575 are
// available. 12,285 characters need 24,574 and fit; 12,286 need 24,576, one too many; 12,287 need
// 24,578, three too many. The shortfall is in bytes and so moves in steps of two.
TEST_F(BrightwingRemote, AListThatDoesNotFitIsNotWrittenAndTellsTheShortfall)
{
    ZIVABrightwingSource* source = Connect();
    std::wostringstream empty;
    SRemoteControlHeader header = Header(1, 1);
    // With an empty name the text has its smallest length. Each character added to the name then
    // makes it exactly one longer, so the name can be sized to hit a wanted total.
    header.columns[0].name.clear();
    ZIVABrightwingSource::WriteControlHeadersToStream(empty, {header});
    const size_t base = empty.str().size();
    const struct
    {
        size_t units;
        bool fits;
        int shortfall;
    } cases[] = {{12287, false, 3}, {12286, false, 1}, {12285, true, 0}};
    for (const auto& c : cases)
    {
        header.columns[0].name.assign(c.units - base, L'n');
        int shortfall = 0;
        // Writes of earlier cases stay in the peer's list, so the count is taken before each
        // attempt and compared afterwards.
        const size_t writes = Received(33).size();
        EXPECT_EQ(c.fits, source->WriteRemoteControlHeaders({header}, &shortfall)) << c.units;
        EXPECT_EQ(c.shortfall, shortfall) << c.units;
        EXPECT_EQ(c.fits, Received(33).size() > writes) << c.units;
    }
}

TEST_F(BrightwingRemote, FreeHeaderIDsAndDeletion)
{
    const struct
    {
        std::vector<int> ids;
        int next;
    } cases[] = {{{0, 1, 2, 4}, 3}, {{0}, 1}, {{}, 1}, {{2, 1}, 3}, {{5}, 1}};
    // The search for a free ID starts at 1 and takes the first gap, since 0 is the default
    // header's. So {0, 1, 2, 4} gives 3, {5} gives 1, and {2, 1} gives 3 whatever the order.
    for (const auto& c : cases)
    {
        std::vector<SRemoteControlHeader> headers;
        for (int id : c.ids)
            headers.push_back(Header(id, 1));
        EXPECT_EQ(c.next, ZIVABrightwingSource::GetNextFreeHeaderID(headers));
    }
    // Two headers share ID 2 and differ in their columns, 2 and 3, so the one that remains tells
    // which was removed. Deleting an ID that is not in the list changes nothing.
    std::vector<SRemoteControlHeader> headers{Header(1, 1), Header(2, 2), Header(2, 3)};
    ZIVABrightwingSource::DeleteHeader(&headers, 2);
    ASSERT_EQ(2u, headers.size());
    EXPECT_EQ(3u, headers[1].columns.size()) << "the first of the ID goes";
    ZIVABrightwingSource::DeleteHeader(&headers, 9);
    EXPECT_EQ(2u, headers.size());
}

// --- Runs and memory ---

TEST_F(BrightwingRemote, MemoryAccounting)
{
    // Runs take whole blocks of 3,840 bytes and at least one: 1,000 samples on two channels need
    // two blocks, while a run without samples or without channels still takes one.
    EXPECT_EQ(7680, ZIVABrightwingSource::GetRemoteRunMemorySize(1000, {3, 7}));
    EXPECT_EQ(3840, ZIVABrightwingSource::GetRemoteRunMemorySize(0, {3}));
    EXPECT_EQ(3840, ZIVABrightwingSource::GetRemoteRunMemorySize(0, {}));
    EXPECT_EQ(7680, ZIVABrightwingSource::GetRemoteRunMemorySize(1, {3, 4, 5, 6, 7}) + 3840);
    // Of the 0x78000 bytes, 256 are set aside and the rest is counted at two bytes per sample.
    // With 100 bytes left nothing remains, and with more in use than there is the result stays at
    // 0 instead of going negative.
    EXPECT_EQ(0, ZIVABrightwingSource::GetFreeRemoteSamples(0x78000 - 100));
    EXPECT_EQ(0, ZIVABrightwingSource::GetFreeRemoteSamples(0x78000 + 3840));
    // Half the memory is 245,760 bytes; less 256 and divided by two that makes 122,752. The same
    // number comes out with exactly half in use, and each further block of 3,840 bytes then costs
    // 1,920 samples.
    EXPECT_EQ(122752, ZIVABrightwingSource::GetFreeRemoteSamples(0));
    EXPECT_EQ(122752, ZIVABrightwingSource::GetFreeRemoteSamples(0x3C000)) << "at most half the memory";
    EXPECT_EQ((0x78000 - 0x3C000 - 3840 - 256) / 2, ZIVABrightwingSource::GetFreeRemoteSamples(0x3C000 + 3840));
}

// A run is given to the peer as handle, samples, channel mask, period in milliseconds, header ID
// and samples before the trigger. In the mask, bits 3 to 6 stand for channels 3 to 6, while the
// force on channel 7 appears as bits 1 and 2: 126 is 0x7E and gives channels 3 to 7.
TEST_F(BrightwingRemote, TheRunListIsReadAsFarAsTheReplyHoldsIt)
{
    ZIVABrightwingSource* none = Connect();
    EXPECT_FALSE(none->IsRemoteDataAvailable());
    // All five lists start filled, so their being empty afterwards shows that they are cleared
    // even when there is no run. Having no runs counts as success.
    std::vector<std::uint32_t> handles{1};
    std::vector<int> samples{1}, headerIDs{1};
    std::vector<std::vector<int>> channels{{1}};
    std::vector<double> periods{1};
    EXPECT_TRUE(none->EnumerateRemoteRuns(&handles, &samples, &channels, &periods, &headerIDs));
    EXPECT_TRUE(handles.empty() && samples.empty() && channels.empty() && periods.empty() && headerIDs.empty());
    C().DestroyDUDSource(none->GetID(), true);

    // The list claims five runs but carries two.
    ZIVABrightwingSource* source = Connect({"run=70000:4500:8:10:3:0", "run=9:12:126:250:0:0", "claim=5"});
    EXPECT_TRUE(source->IsRemoteDataAvailable());
    // The count is the claimed five, but the lists end with the two runs that really came. Code
    // that loops over runs must therefore go by the size of the lists and not by this count.
    EXPECT_EQ(5, source->GetRemoteRunCount());
    EXPECT_TRUE(source->EnumerateRemoteRuns(&handles, &samples, &channels, &periods, &headerIDs));
    EXPECT_EQ((std::vector<std::uint32_t>{70000, 9}), handles);
    EXPECT_EQ((std::vector<int>{4500, 12}), samples);
    EXPECT_EQ((std::vector<std::vector<int>>{{3}, {3, 4, 5, 6, 7}}), channels);
    ASSERT_EQ(2u, periods.size());
    EXPECT_DOUBLE_EQ(0.01, periods[0]);
    EXPECT_DOUBLE_EQ(0.25, periods[1]);
    EXPECT_EQ((std::vector<int>{3, 0}), headerIDs);
    EXPECT_EQ(2u, Received(47, 1).size());
    // The handle 70000 is 0x11170 and travels as four bytes, low byte first. It is above 65,535,
    // so a handle cut to 16 bits would be noticed.
    EXPECT_EQ((Bytes{0x70, 0x11, 0x01, 0x00}), Received(47, 1)[0].data);
    std::vector<std::wstring> names;
    std::vector<std::wstring> remote;
    std::vector<int> ids;
    ZIVABrightwingSource::GetRemoteRetrievalNames(&names, nullptr, &remote, &ids, true);
    EXPECT_EQ(std::vector<std::wstring>{source->GetSourceDescription(false)}, remote);
    EXPECT_EQ(std::vector<int>{source->GetID()}, ids);
    EXPECT_EQ(Key(L"ZUZI_BLUETOOTH_MANUAL_CONNECT_ENTRY"), names.at(0));
}

// The stored byte has one bit for each channel number: 0x28 sets bits 3 and 5. Neither 0xFF, as in
// erased memory, nor 0 counts as a choice, and both turn on all of channels 3 to 7. Here the force
// has bit 7, unlike in the mask of a run.
TEST_F(BrightwingRemote, TheChannelMaskInTheSensorsMemory)
{
    const struct
    {
        int stored;
        std::vector<int> active;
    } cases[] = {{0x28, {3, 5}}, {0xFF, {3, 4, 5, 6, 7}}, {0x00, {3, 4, 5, 6, 7}}};
    for (const auto& c : cases)
    {
        Bytes memory(0x6000, 0xFF);
        memory[kArea] = static_cast<unsigned char>(c.stored);
        ZIVABrightwingSource* source = Connect({}, memory);
        std::vector<int> active;
        for (int channel = 0; channel < 8; ++channel)
            if (source->IsChannelActive(channel))
                active.push_back(channel);
        EXPECT_EQ(c.active, active) << c.stored;
        C().DestroyDUDSource(source->GetID(), true);
    }
    ZIVABrightwingSource* source = Connect();
    source->SetChannelActive(4, false);
    const Bytes memory = Dump();
    ASSERT_GT(memory.size(), static_cast<size_t>(kArea));
    // All five channels together are 0xF8; taking out channel 4, which is 0x10, leaves 0xE8.
    EXPECT_EQ(0xE8, memory[kArea]) << "channels 3, 5, 6 and 7";
}

// --- Set-up ---

TEST_F(BrightwingRemote, TheSetUpIsRefusedForTooManyRunsOrTooLittleMemory)
{
    std::vector<std::string> nineteen;
    // These runs hold no samples, so they take one block each, 72,960 bytes for nineteen. Far more
    // than half the memory stays free, and it is the number of runs alone that decides: nineteen
    // pass and twenty are refused.
    for (int run = 1; run <= 19; ++run)
        nineteen.push_back("run=" + std::to_string(run) + ":0:8:10:0:0");
    ZIVABrightwingSource* source = Connect(nineteen);
    SensorOn(source, 5, L"QJX-3DX");
    Settings(0.01, 1.0);
    {
        ScopedMessageBoxLog boxes;
        EXPECT_TRUE(source->IsRemoteSetupOK());
        EXPECT_TRUE(boxes.Texts().empty());
    }
    C().DestroyDUDSource(source->GetID(), true);

    std::vector<std::string> twenty = nineteen;
    twenty.push_back("run=20:0:8:10:0:0");
    // No settings are made again, because the controller's record still holds those given for the
    // first source.
    source = Connect(twenty);
    SensorOn(source, 5, L"QJX-3DX");
    {
        ScopedMessageBoxLog boxes;
        EXPECT_FALSE(source->IsRemoteSetupOK());
        ASSERT_EQ(1u, boxes.Texts().size());
        EXPECT_NE(std::wstring::npos, boxes.Texts()[0].find(L"20"));
        EXPECT_EQ(GTextUtils::ReplaceAll(Key(L"ZUZI_TOO_MANY_BRIGHTWING_REMOTERUNS"),
                                         Key(L"ZUZI_TOO_MANY_BRIGHTWING_REMOTERUNS_MAX_SUB"), L"20"),
                  boxes.Texts()[0]);
    }
    C().DestroyDUDSource(source->GetID(), true);

    // With no runs 122,752 samples are free: channels 3 to 6 take four per
    // sample, the force two more.
    source = Connect();
    for (const auto& [channel, name] : {std::pair{3, L"QJX-ALT"}, {4, L"QJX-3DY"}, {5, L"QJX-3DX"}, {6, L"QJX-3DZ"}})
        SensorOn(source, channel, name);
    const struct
    {
        double length;
        bool force;
        // At 0.01 s a length of 306.88 s is 30,688 samples, times four 122,752, which just fits;
        // 306.89 s gives 122,756. With the force each sample takes six, so 204.58 s needs 122,748
        // and fits, while 204.59 s needs 122,754. A null text marks the cases that fit.
        const wchar_t* needed;
    } cases[] = {{306.88, false, nullptr}, {306.89, false, L"122756"}, {204.59, true, L"122754"}, {204.58, true, nullptr}};
    for (const auto& c : cases)
    {
        // The force sensor is added once and then stays connected, so the cases without it have to
        // come first in the table.
        if (c.force && !C().GetSensorForChannelIndex(source->GetID(), 7))
            SensorOn(source, 7, L"QJX-FS");
        Settings(0.01, c.length);
        ScopedMessageBoxLog boxes;
        EXPECT_EQ(c.needed == nullptr, source->IsRemoteSetupOK()) << c.length;
        if (!c.needed)
            continue;
        ASSERT_EQ(1u, boxes.Texts().size()) << c.length;
        std::wstring expected = GTextUtils::ReplaceAll(Key(L"ZUZI_TOO_MANY_REMOTE_POINTS"),
                                                       Key(L"ZUZI_TOO_MANY_REMOTE_POINTS_TOTAL"), c.needed);
        expected = GTextUtils::ReplaceAll(expected, Key(L"ZUZI_TOO_MANY_REMOTE_POINTS_MAX"), L"122752");
        EXPECT_EQ(expected, boxes.Texts()[0]) << c.length;
    }
}

// A period of 0.0005 s asks for 2,000 samples a second, above the 1,000 named in the message. This
// is a warning only: the set-up still counts as possible, unlike the mode that is not time based,
// which refuses it.
TEST_F(BrightwingRemote, ASettingFasterThanTheSensorWarnsAndGoesOn)
{
    ZIVABrightwingSource* source = Connect();
    SensorOn(source, 5, L"QJX-3DX");
    SensorOn(source, 4, L"QJX-3DY");
    Settings(0.0005, 0.1);
    ScopedMessageBoxLog boxes;
    EXPECT_TRUE(source->IsRemoteSetupOK());
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(GTextUtils::ReplaceAll(Key(L"ZUZI_BRIGHTWING_COLLECTION_TOO_FAST"),
                                     Key(L"ZUZI_BRIGHTWING_COLLECTION_TOO_FAST_SUB"), L"1000"),
              boxes.Texts()[0]);

    // Not time based, and no sensor.
    boxes.Clear();
    C().GetCollectionRecord(true)->SetCollectMode(1);
    EXPECT_FALSE(source->IsRemoteSetupOK());
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(Key(L"ZUZI_COLLECT_NOT_TIME_BASED"), boxes.Texts()[0]);
}

// The fields follow from the settings: 10 s at 0.05 s are 200 samples, and the period goes out as
// 50 ms. The mask 0x26 is bit 5 for channel 5 plus bits 1 and 2 for the force. All numbers of four
// bytes are sent low byte first.
TEST_F(BrightwingRemote, TheSetUpStoresAHeaderAndSendsTheRecord)
{
    ZIVABrightwingSource* source = Connect();
    SensorOn(source, 5, L"QJX-3DX");
    SensorOn(source, 7, L"QJX-FS");
    Settings(0.05, 10.0);
    source->SetDisableStopButton(true);
    ASSERT_TRUE(source->DoRemoteSetup());
    const Bytes setup = LastSetup();
    ASSERT_EQ(30u, setup.size());
    EXPECT_EQ(0xFFFFFFFFu, Little(setup, 0));
    EXPECT_EQ(1, setup[4]) << "no trigger";
    EXPECT_EQ(1, setup[7]) << "the stop button is off";
    EXPECT_EQ(200u, Little(setup, 10));
    EXPECT_EQ(0x26, setup[18]);
    EXPECT_EQ(50u, Little(setup, 22));
    EXPECT_EQ(1u, Little(setup, 26)) << "the first free ID beside the default header";

    std::vector<SRemoteControlHeader> headers;
    source->GetRemoteControlHeaders(&headers);
    // The sensor began with an erased area, so the set-up stored the default header along with the
    // new one. The new header holds the source's present columns, which is how a later retrieval
    // learns what the run's values were.
    ASSERT_EQ(2u, headers.size());
    EXPECT_EQ(0, headers[0].headerID);
    EXPECT_EQ(1, headers[1].headerID);
    EXPECT_EQ(source->GetRemoteColumnInformation(), headers[1].columns);

    // The next set-up takes the next ID.
    ASSERT_TRUE(source->DoRemoteSetup());
    EXPECT_EQ(2u, Little(LastSetup(), 26));
}

// This goes through the controller, which shows the set-up dialog first and sends only after it
// was accepted. Channel 6 alone gives the mask 0x40, and 2 s at 0.02 s give 100 samples at 20 ms.
TEST_F(BrightwingRemote, TheControllersRemoteSetUpReachesTheSensor)
{
    ZIVABrightwingSource* source = Connect();
    SensorOn(source, 6, L"QJX-3DZ");
    Settings(0.02, 2.0);
    const int id = source->GetID();
    {
        // Cancelled, nothing is sent.
        ScopedDialogDouble cancelled(&GDialogs::DoBrightwingRemoteSetupDlg,
                                     [](ZIVABrightwingSource*) { return false; });
        C().DoRemoteSetupOfSource(id);
        EXPECT_EQ(1, cancelled.Calls());
        EXPECT_TRUE(Received(46).empty());
    }
    // The cancelling double has gone out of scope by now, so this one takes its place at the same
    // dialog hook.
    ScopedDialogDouble setupDialog(&GDialogs::DoBrightwingRemoteSetupDlg,
                                   [id](ZIVABrightwingSource* shown)
                                   {
                                       EXPECT_EQ(id, shown->GetID());
                                       return true;
                                   });
    C().DoRemoteSetupOfSource(id);
    EXPECT_EQ(1, setupDialog.Calls());
    const Bytes setup = LastSetup();
    ASSERT_EQ(30u, setup.size());
    EXPECT_EQ(0x40, setup[18]);
    EXPECT_EQ(20u, Little(setup, 22));
    EXPECT_EQ(100u, Little(setup, 10));
}

TEST_F(BrightwingRemote, TriggerFields)
{
    // The option gives the minor version first: 8:1 is firmware 1.08, and 7:1 further down is
    // 1.07.
    ZIVABrightwingSource* source = Connect({"firmware=8:1"});
    ZIVASensor* x = SensorOn(source, 5, L"QJX-3DX");
    ZIVASensor* altimeter = SensorOn(source, 3, L"QJX-ALT");
    ASSERT_TRUE(x && altimeter);
    GCollectionRecord& record = Settings(0.1, 10.0);
    record.SetTriggerEnabled(true);
    record.GetTrigger().SetTriggerType(0);
    record.GetTrigger().SetTriggerValue(1.0);
    record.GetTrigger().SetPreTriggerPoints(2);
    x->SetTrigger(true);

    // An increasing trigger on a falling calibration: the counts must fall.
    SCalibrationRecord calibration;
    ASSERT_TRUE(x->GetCurrentCalibrationRecord(&calibration));
    ASSERT_GE(calibration.coefficients.size(), 2u);
    // Making the slope negative means that a rising reading comes with falling raw counts. The
    // sensor compares counts, so the direction it is sent has to be turned round.
    calibration.coefficients[1] = -std::fabs(calibration.coefficients[1]);
    x->SetCurrentCalibration(calibration);
    ASSERT_FALSE(x->IsCalibrationIncreasing());
    ASSERT_TRUE(source->DoRemoteSetup());
    Bytes setup = LastSetup();
    // Byte 4 is 3 with a trigger and 1 without. Byte 5 is the direction in counts, 3 for falling
    // and 2 for rising, byte 6 the trigger channel, and bytes 8 and 9 the threshold.
    EXPECT_EQ(3, setup[4]);
    EXPECT_EQ(3, setup[5]);
    EXPECT_EQ(5, setup[6]);
    EXPECT_EQ(0, setup[7] & 2);
    EXPECT_EQ(2u, Little(setup, 14)) << "0.2 s before the trigger at 0.1 s";
    EXPECT_EQ(source->ConvertVoltsToTriggerRaw(x->UnCalibrateValue(1.0), 5, nullptr, nullptr),
              setup[8] | setup[9] << 8);
    record.GetTrigger().SetTriggerType(1);
    ASSERT_TRUE(source->DoRemoteSetup());
    EXPECT_EQ(2, LastSetup()[5]);

    // The altimeter: a difference of counts, from firmware 1.08 on.
    x->SetTrigger(false);
    altimeter->SetTrigger(true);
    record.GetTrigger().SetTriggerValue(2.0);
    {
        ScopedMessageBoxLog boxes;
        EXPECT_TRUE(source->IsRemoteSetupOK());
    }
    ASSERT_TRUE(source->DoRemoteSetup());
    setup = LastSetup();
    EXPECT_EQ(2, setup[7] & 2);
    EXPECT_EQ(3, setup[6]);
    const int difference = source->ConvertVoltsToTriggerRaw(altimeter->UnCalibrateValue(2.0), 3, nullptr, nullptr) -
                           source->ConvertVoltsToTriggerRaw(altimeter->UnCalibrateValue(0.0), 3, nullptr, nullptr);
    // The threshold is the count at 2.0 less the count at 0.0. It can be negative, and the mask
    // turns it into the 16 bits that are sent, so that -5 would be 0xFFFB. Bit 1 of byte 7 tells
    // the sensor to expect a difference.
    EXPECT_EQ(difference & 0xFFFF, setup[8] | setup[9] << 8);

    std::wstring text;
    source->GetDescriptionForRemoteTrigger(&text);
    EXPECT_NE(std::wstring::npos, text.find(Key(L"ZUZI_DECREASING")));
    EXPECT_NE(std::wstring::npos, text.find(L" 2 ")) << text;
    C().DestroyDUDSource(source->GetID(), true);

    source = Connect({"firmware=7:1"});
    altimeter = SensorOn(source, 3, L"QJX-ALT");
    altimeter->SetTrigger(true);
    Settings(0.1, 10.0).SetTriggerEnabled(true);
    ScopedMessageBoxLog boxes;
    EXPECT_FALSE(source->IsRemoteSetupOK());
    ASSERT_EQ(1u, boxes.Texts().size());
    EXPECT_EQ(Key(L"ZUZI_CANT_REMOTE_TRIGGER_ALTIMETER"), boxes.Texts()[0]);
}

// The numbers in the text follow from the settings: one sample each 0.05 s is 20 per second, 10 s
// make 200 samples, and two sensors double that to 400 data points. Each line of the description
// ends with a line break.
TEST_F(BrightwingRemote, TheSettingsDescription)
{
    ZIVABrightwingSource* source = Connect();
    SensorOn(source, 5, L"QJX-3DX");
    SensorOn(source, 4, L"QJX-3DY");
    GCollectionRecord& record = Settings(0.05, 10.0);
    record.SetTimeUnit(1);
    std::wstring text;
    source->GetDescriptionForRemoteSettings(&text);
    const auto fill = [](const wchar_t* key, const wchar_t* sub, const std::wstring& value)
    { return GTextUtils::ReplaceAll(Key(key), Key(sub), value); };
    std::wstring expected =
        GTextUtils::ReplaceAll(fill(L"ZUZI_REMOTE_RATE", L"ZUZI_REMOTE_RATE_SUB1", L"20"), Key(L"ZUZI_REMOTE_RATE_SUB2"),
                               GTimeUtils::GetTimeUnitString(1, false, false)) +
        L"\n";
    expected += GTextUtils::ReplaceAll(fill(L"ZUZI_REMOTE_DURATION", L"ZUZI_REMOTE_DURATION_SUB1", L"10"),
                                       Key(L"ZUZI_REMOTE_DURATION_SUB2"), GTimeUtils::GetTimeUnitString(1, false, true)) +
                L"\n";
    expected += fill(L"ZUZI_REMOTE_SAMPLESTOCOLLECT", L"ZUZI_REMOTE_SAMPLESTOCOLLECT_SUB", L"200") + L"\n";
    expected += fill(L"ZUZI_REMOTE_TOTALDATAPOINTS", L"ZUZI_REMOTE_TOTALDATAPOINTS_SUB", L"400") + L"\n";
    EXPECT_EQ(expected, text);

    record.SetCollectMode(1);
    ASSERT_TRUE(record.IsEntryMode());
    source->GetDescriptionForRemoteSettings(&text);
    EXPECT_EQ(Key(L"ZUZI_NO_REMOTE_DESCRIPTION"), text);
    source->GetDescriptionForRemoteTrigger(&text);
    EXPECT_EQ(Key(L"ZUZI_NOT_REMOTE_TRIGGERING"), text);
}

// --- Retrieval and deletion ---

// The retrieve dialog's answer: runs to retrieve and to delete, by index.
auto Choose(std::vector<int> retrieve, std::vector<int> remove, SBrightwingRemoteRunList* seen = nullptr)
{
    // The vectors are captured by copy, because the dialog runs after the call that made this
    // lambda has ended. The list is copied to the caller after the flags are set, and an index
    // beyond the list throws. Returning true stands for OK.
    return [retrieve, remove, seen](SBrightwingRemoteRunList* list)
    {
        for (int run : retrieve)
            list->retrieveFlags.at(static_cast<size_t>(run)) = true;
        for (int run : remove)
            list->deleteFlags.at(static_cast<size_t>(run)) = true;
        if (seen)
            *seen = *list;
        return true;
    };
}

// The first run needs three requests, for 2,000, 2,000 and 500 samples, each made of handle, count
// and first sample in four bytes apiece. The second run's mask 102 is 0x66, bits 1, 2, 5 and 6, so
// it holds channels 5, 6 and the force.
TEST_F(BrightwingRemote, ARunIsRetrievedInBlocksOfTwoThousand)
{
    ZIVABrightwingSource* source = Connect({"run=7:4500:8:10:0:0", "run=8:3:102:20:0:0"});
    SBrightwingRemoteRunList seen;
    ScopedDialogDouble dialog(&GDialogs::DoBrightwingRetrieveRemoteDataDlg, Choose({0, 1}, {}, &seen));
    std::vector<ZIVARemoteDataInfo*> runs;
    std::wstring status = L"before";
    source->DoRetrieveRemoteData(runs, status);
    // The source hands out plain pointers that the caller owns. They are wrapped at once, before
    // an ASSERT can leave the test and leak them.
    std::vector<std::unique_ptr<ZIVARemoteDataInfo>> owned(runs.begin(), runs.end());
    EXPECT_EQ(L"before", status);
    EXPECT_TRUE(seen.retrieveMode);
    EXPECT_EQ(L"0042", seen.sensorName);
    EXPECT_EQ((std::vector<int>{4500, 3}), seen.sampleCounts);
    EXPECT_EQ((std::vector<bool>{true, false}), seen.altimeter);
    EXPECT_EQ((std::vector<bool>{false, true}), seen.force);
    EXPECT_EQ((std::vector<bool>{false, true}), seen.x);
    EXPECT_EQ((std::vector<bool>{false, false}), seen.y);
    EXPECT_EQ((std::vector<bool>{false, true}), seen.z);
    // 4,500 samples of two bytes are 9,000 bytes and take three blocks of 3,840; the short run
    // takes one.
    EXPECT_EQ((std::vector<int>{11520, 3840}), seen.memorySizes);
    EXPECT_EQ(0x78000, seen.totalMemory);

    std::vector<Bytes> requests;
    for (const PeerCommand& command : Received(24))
        requests.push_back(command.data);
    const auto request = [](std::uint32_t handle, std::uint32_t count, std::uint32_t first)
    {
        Bytes bytes;
        for (std::uint32_t value : {handle, count, first})
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
        return bytes;
    };
    EXPECT_EQ((std::vector<Bytes>{request(7, 2000, 0), request(7, 2000, 2000), request(7, 500, 4000), request(8, 3, 0)}),
              requests);
    ASSERT_EQ(2u, owned.size());
    const ZIVARemoteDataInfo& first = *owned[0];
    ASSERT_EQ(2u, first.values.size());
    ASSERT_EQ(4500u, first.values[0].size());
    ASSERT_EQ(4500u, first.values[1].size());
    EXPECT_DOUBLE_EQ(0.01, first.values[0][0]) << "one period after the start";
    EXPECT_NEAR(45.0, first.values[0][4499], 1e-9);
    // Samples 1999 and 2000 lie on either side of a block boundary, so a value lost or repeated
    // where the blocks are joined would shift the second one.
    for (long k : {0L, 1999L, 2000L, 4499L})
        EXPECT_DOUBLE_EQ(source->ConvertRawToVolts(BrightwingPeerRaw(3, k), 3), first.values[1][static_cast<size_t>(k)]) << k;
    EXPECT_EQ(6u, first.columns.size()) << "the default header";
    EXPECT_EQ(source->GetSourceDescription(false), first.description);
    const ZIVARemoteDataInfo& second = *owned[1];
    ASSERT_EQ(4u, second.values.size()) << "time and channels 5, 6 and 7";
    EXPECT_DOUBLE_EQ(source->ConvertRawToVolts(BrightwingPeerRaw(6, 1), 6), second.values[2][1]);
    EXPECT_DOUBLE_EQ(source->ConvertRawToVolts(BrightwingPeerRaw(1, 2), 7), second.values[3][2])
        << "the force reads gauge 1 without the gauges' calibrations";
    EXPECT_TRUE(Received(49).empty());
}

// A run the sensor says it logged at a period of 0 ms is a damaged record:
// its values come without times rather than with invented ones, the user
// is told, and the run after it keeps its own.
TEST_F(BrightwingRemote, ARunLoggedAtNoPeriodComesWithoutTimesAndSaysSo)
{
    ZIVABrightwingSource* source = Connect({"run=7:5:8:0:0:0", "run=8:5:8:10:0:0"});
    ScopedDialogDouble dialog(&GDialogs::DoBrightwingRetrieveRemoteDataDlg, Choose({0, 1}, {}));
    std::vector<ZIVARemoteDataInfo*> runs;
    std::wstring status;
    source->DoRetrieveRemoteData(runs, status);
    std::vector<std::unique_ptr<ZIVARemoteDataInfo>> owned(runs.begin(), runs.end());
    ASSERT_EQ(2u, owned.size());
    // Column 0 holds the times and the channels follow from 1 on. Only the times are empty here,
    // so code that reads a run cannot take it that all columns have the same length.
    EXPECT_TRUE(owned[0]->values[0].empty()) << "no times";
    EXPECT_EQ(5u, owned[0]->values[1].size()) << "the values as they were read";
    ASSERT_EQ(5u, owned[1]->values[0].size());
    EXPECT_DOUBLE_EQ(0.01, owned[1]->values[0][0]);
    EXPECT_EQ(GTextUtils::ReplaceAll(Key(L"ZUZI_REMOTE_BAD_INTERVAL"), Key(L"ZUZI_REMOTE_SOURCE"),
                                     source->GetSourceDescription(false)),
              status);
}

// Three rules give the first time. Run 1 has 10 samples before the trigger at 0.01 s, so it starts
// at -0.1 and sample 10 falls on 0. Run 2 has none, but its header's time column asks for a sample
// at zero. Run 3 has neither and starts one period in.
TEST_F(BrightwingRemote, TimesStartBeforeTheTriggerOrAtZeroOrAfterOnePeriod)
{
    ZIVABrightwingSource* source =
        Connect({"run=1:20:16:10:1:10", "run=2:5:16:10:2:0", "run=3:5:16:10:3:0"});
    ASSERT_TRUE(source->WriteRemoteControlHeaders({Header(1, 2), Header(2, 2, true), Header(3, 5)}, nullptr));
    ScopedDialogDouble dialog(&GDialogs::DoBrightwingRetrieveRemoteDataDlg, Choose({0, 1, 2}, {}));
    std::vector<ZIVARemoteDataInfo*> runs;
    std::wstring status;
    source->DoRetrieveRemoteData(runs, status);
    std::vector<std::unique_ptr<ZIVARemoteDataInfo>> owned(runs.begin(), runs.end());
    ASSERT_EQ(3u, owned.size());
    EXPECT_NEAR(-0.1, owned[0]->values[0][0], 1e-12);
    EXPECT_NEAR(-0.09, owned[0]->values[0][1], 1e-12);
    EXPECT_NEAR(0.0, owned[0]->values[0][10], 1e-12);
    EXPECT_DOUBLE_EQ(0.0, owned[1]->values[0][0]) << "sample at time zero";
    EXPECT_DOUBLE_EQ(0.01, owned[2]->values[0][0]);
    EXPECT_EQ(5u, owned[2]->columns.size()) << "more columns than values are taken";
    EXPECT_EQ(Header(2, 2, true).columns, owned[1]->columns);
}

// Mask 56 is 0x38, channels 3, 4 and 5; with time that makes four columns, and header 1 has three.
// Run 2 uses the same header with one channel and needs only two. The mismatch is told in a
// message box and the status stays empty, so it does not count as a failed retrieval.
TEST_F(BrightwingRemote, AHeaderWithTooFewColumnsLeavesTheRunOut)
{
    ZIVABrightwingSource* source = Connect({"run=1:5:56:10:1:0", "run=2:5:16:10:1:0", "run=3:5:8:10:0:0"});
    ASSERT_TRUE(source->WriteRemoteControlHeaders({Header(1, 3)}, nullptr));
    ScopedDialogDouble dialog(&GDialogs::DoBrightwingRetrieveRemoteDataDlg, Choose({0, 1}, {}));
    ScopedMessageBoxLog boxes;
    std::vector<ZIVARemoteDataInfo*> runs;
    std::wstring status;
    source->DoRetrieveRemoteData(runs, status);
    std::vector<std::unique_ptr<ZIVARemoteDataInfo>> owned(runs.begin(), runs.end());
    ASSERT_EQ(1u, owned.size()) << "three channels want four columns; the next run goes on";
    EXPECT_EQ(2u, owned[0]->values.size());
    EXPECT_EQ(std::vector<std::wstring>{Key(L"ZUZI_BRIGHTWING_REMOTE_RETRIEVE_MISMATCH")}, boxes.Texts());
    EXPECT_TRUE(status.empty());
}

TEST_F(BrightwingRemote, CancelDeletesNothing)
{
    ZIVABrightwingSource* source = Connect({"run=1:5:8:10:0:0"});
    ScopedDialogDouble dialog(&GDialogs::DoBrightwingRetrieveRemoteDataDlg,
                              [](SBrightwingRemoteRunList* list)
                              {
                                  // The delete flag is set and the dialog then cancelled, so the
                                  // flags in the list must count only when the dialog returns
                                  // true.
                                  list->deleteFlags.assign(1, true);
                                  return false;
                              });
    std::vector<ZIVARemoteDataInfo*> runs;
    std::wstring status;
    source->DoRetrieveRemoteData(runs, status);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(Key(L"ZUZI_CANCEL"), status);
    EXPECT_TRUE(Received(49).empty());
    EXPECT_TRUE(Received(24).empty());
}

// When every run is chosen, a single command with 0xFF in its first byte replaces the separate
// deletions. Of the stored headers only the last, with ID 3, stays.
TEST_F(BrightwingRemote, DeletingAllSendsOneCommandAndKeepsTheLastHeader)
{
    ZIVABrightwingSource* source =
        Connect({"run=11:5:8:10:1:0", "run=12:5:8:10:2:0", "run=13:5:8:10:3:0", "cleanupafter=0:25"});
    ASSERT_TRUE(source->WriteRemoteControlHeaders({Header(1, 2), Header(2, 2), Header(3, 2)}, nullptr));
    ScopedDialogDouble dialog(&GDialogs::DoBrightwingRetrieveRemoteDataDlg, Choose({}, {0, 1, 2}));
    source->DoRetrieve(false, nullptr, nullptr);
    const std::vector<PeerCommand> deletions = Received(49);
    ASSERT_EQ(1u, deletions.size());
    EXPECT_EQ((Bytes{0xFF, 0, 0, 0, 0}), deletions[0].data);
    std::vector<SRemoteControlHeader> headers;
    source->GetRemoteControlHeaders(&headers);
    EXPECT_EQ(std::vector<SRemoteControlHeader>{Header(3, 2)}, headers);
    EXPECT_FALSE(source->IsRemoteDataAvailable()) << "asked again after the deletion";
    EXPECT_GE(Received(16).size(), 4u) << "the clean-up was followed to its end";
}

// Deletions are sent one by one, as a 1 followed by the handle in four bytes. Headers 1, 3 and 5
// go with their runs; 2 and 4 stay because runs 22 and 24 still need them, and so does 6, which no
// run here uses.
TEST_F(BrightwingRemote, DeletingSomeRunsKeepsTheirHeaders)
{
    ZIVABrightwingSource* source = Connect(
        {"run=21:5:8:10:1:0", "run=22:5:8:10:2:0", "run=23:5:8:10:3:0", "run=24:5:8:10:4:0", "run=25:5:8:10:5:0"});
    ASSERT_TRUE(source->WriteRemoteControlHeaders(
        {Header(1, 2), Header(2, 2), Header(3, 2), Header(4, 2), Header(5, 2), Header(6, 2)}, nullptr));
    ScopedDialogDouble dialog(&GDialogs::DoBrightwingRetrieveRemoteDataDlg, Choose({}, {0, 2, 4}));
    source->DoRetrieve(false, nullptr, nullptr);
    std::vector<Bytes> deletions;
    for (const PeerCommand& command : Received(49))
        deletions.push_back(command.data);
    EXPECT_EQ((std::vector<Bytes>{{1, 21, 0, 0, 0}, {1, 23, 0, 0, 0}, {1, 25, 0, 0, 0}}), deletions);
    std::vector<SRemoteControlHeader> headers;
    source->GetRemoteControlHeaders(&headers);
    EXPECT_EQ((std::vector<SRemoteControlHeader>{Header(2, 2), Header(4, 2), Header(6, 2)}), headers);
    std::vector<std::uint32_t> handles;
    std::vector<int> samples, ids;
    std::vector<std::vector<int>> channels;
    std::vector<double> periods;
    ASSERT_TRUE(source->EnumerateRemoteRuns(&handles, &samples, &channels, &periods, &ids));
    EXPECT_EQ((std::vector<std::uint32_t>{22, 24}), handles);
}

TEST_F(BrightwingRemote, ASensorThatStopsStreamingEndsTheRetrievalKeepingWhatCame)
{
    ZIVABrightwingSource* source =
        Connect({"run=1:300:8:10:0:0", "run=2:4500:8:10:0:0", "runstop=2:500", "run=3:5:8:10:0:0"});
    // The quiet check has to be a lambda without captures, so it reaches the running fixture
    // through this static pointer. It is set anew here and used only until the destructor clears
    // sQuiet.
    static BrightwingRemote* self = nullptr;
    self = this;
    // The clock runs on once the second run was asked for.
    sQuiet = []
    {
        for (const PeerCommand& command : self->Received(24))
            if (command.data.size() == 12 && command.data[0] == 2)
                return true;
        return false;
    };
    ScopedDialogDouble dialog(&GDialogs::DoBrightwingRetrieveRemoteDataDlg, Choose({0, 1, 2}, {0, 1, 2}));
    TraceCapture traces;
    std::vector<ZIVARemoteDataInfo*> runs;
    std::wstring status;
    source->DoRetrieveRemoteData(runs, status);
    std::vector<std::unique_ptr<ZIVARemoteDataInfo>> owned(runs.begin(), runs.end());
    // The peer stops during run 2, and what had come of that run is not handed over; only the
    // complete run 1 is.
    ASSERT_EQ(1u, owned.size()) << "the first run is kept";
    EXPECT_EQ(300u, owned[0]->values[1].size());
    EXPECT_EQ(Key(L"ZUZI_BRIGHTWING_REMOTE_ERROR"), status);
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"1 minute timeout retrieving remote data on " +
                                                     source->GetSourceDescription(false)));
    EXPECT_TRUE(Received(49).empty()) << "nothing deleted after an error";
    const std::vector<PeerCommand> requests = Received(24);
    for (const PeerCommand& command : requests)
        EXPECT_NE(3, command.data.at(0)) << "the later run is not asked for";
    // All 4,500 samples would have taken three requests. There is just one, so the retrieval
    // neither repeated the first block nor went on to the next.
    EXPECT_EQ(1, std::count_if(requests.begin(), requests.end(),
                               [](const PeerCommand& command) { return command.data.at(0) == 2; }))
        << "not asked again";
}

// With 30 seconds for each pause, the 120 seconds are over after four. The bound of five leaves
// room for one more, and pauses made while connecting count as well.
TEST_F(BrightwingRemote, ACleanUpThatNeverEndsIsLeftAfterTwoMinutes)
{
    ZIVABrightwingSource* source = Connect({"run=1:5:8:10:0:0", "run=2:5:8:10:0:0", "cleanupafter=0:0"});
    sQuiet = [] { return true; };
    ScopedDialogDouble dialog(&GDialogs::DoBrightwingRetrieveRemoteDataDlg, Choose({}, {1}));
    TraceCapture traces;
    source->DoRetrieve(false, nullptr, nullptr);
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"clean-up did not finish in 120 s"));
    EXPECT_LE(sPauses, 5);
}

// A mask of 0 leaves run 1 without values to ask for, so it is skipped although it was chosen. Its
// deletion does not depend on that and goes out as usual, while run 2 is retrieved and stays on
// the sensor.
TEST_F(BrightwingRemote, ARunWithoutChannelsIsLeftOutButCanBeDeleted)
{
    ZIVABrightwingSource* source = Connect({"run=1:5:0:10:0:0", "run=2:5:8:10:0:0"});
    ScopedDialogDouble dialog(&GDialogs::DoBrightwingRetrieveRemoteDataDlg, Choose({0, 1}, {0}));
    std::vector<ZIVARemoteDataInfo*> runs;
    std::wstring status;
    source->DoRetrieveRemoteData(runs, status);
    std::vector<std::unique_ptr<ZIVARemoteDataInfo>> owned(runs.begin(), runs.end());
    ASSERT_EQ(1u, owned.size());
    for (const PeerCommand& command : Received(24))
        EXPECT_NE(1, command.data.at(0));
    ASSERT_EQ(1u, Received(49).size());
    EXPECT_EQ((Bytes{1, 1, 0, 0, 0}), Received(49)[0].data);
}
} // namespace
