// Device polling in the main frame: when a poll runs (the 500 ms limit of
// unforced polls, forced polls, the device-change events, a tick that
// wrapped), the messages each family's differences post and their order,
// devices whose installation is pending, the FTDI instruments' rows, the
// power events, and a Wren found through a device event that Collect on the
// toolbar then collects from.
#include "BrainFixture.h"

#include "COwnerDrawMenu.h"
#include "ChildProcess.h"
#include "CWinChildView.h"
#include "CWinCollectionToolbar.h"
#include "CWinMainFrame.h"
#include "CWinTarn.h"
#include "ControllerDouble.h"
#include "GCollectionRecord.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDeviceIDs.h"
#include "TestMakerVendor.h"
#include "GFTDISerialDevice.h"
#include "GMessenger.h"
#include "GPortRef.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "ScopedDeviceListing.h"
#include "SimulatedJotIO.h"
#include "TestBrains.h"
#include "TestFolder.h"
#include "TraceCapture.h"
#include "UnansweredCommandClock.h"
#include "ZIVABrain.h"
#include "ZIVASensor.h"
#include "ZIVASensorMap.h"
#include "ZIVAWrenSource.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QToolButton>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kMaker = kTestMakerVendorID;

// A device message as posted or delivered: id and port.
struct SDeviceMessage
{
    int message = 0;
    std::wstring location;
    int vendor = 0;
    int product = 0;
    // GoogleTest's EXPECT_EQ on vectors of messages compares element by element through this, so a
    // wrong port fails a test just as a wrong message id or a wrong order does.
    bool operator==(const SDeviceMessage& other) const
    {
        return message == other.message && location == other.location && vendor == other.vendor &&
               product == other.product;
    }
};

// GoogleTest prints a failing message through this. Vendor and product come out in hexadecimal, so
// an FTDI arrival at pts/3 reads "316 pts/3 403/6001". The closing std::dec matters because the
// base sticks to the stream and would turn later numbers hexadecimal too.
std::ostream& operator<<(std::ostream& out, const SDeviceMessage& m)
{
    return out << m.message << " " << GTextUtils::ConvertWideToNarrow(m.location) << " " << std::hex << m.vendor
               << "/" << m.product << std::dec;
}

// Copies what the port says into plain values, so the result stays usable after the message's data
// is gone. Null data gives an empty location and zero ids, which then differs from an expected
// message that names a device. The checks are EXPECT and not ASSERT because ASSERT can't be used
// in a function that returns a value.
SDeviceMessage Describe(int message, const void* data)
{
    const auto* port = static_cast<const GPortRef*>(data);
    SDeviceMessage described;
    described.message = message;
    if (port)
    {
        described.location = port->GetLocation();
        described.vendor = port->GetVendorID();
        described.product = port->GetProductID();
        EXPECT_EQ(GPortRef::kUSB, port->GetPortType());
        EXPECT_EQ(port->GetLocation(), port->GetDisplayName());
    }
    return described;
}

// The plug-in and unplug messages waiting in the queue, in order; each for
// the application brain.
std::vector<SDeviceMessage> Posted()
{
    // This only looks: the records stay in the queue, so a test can compare them here and
    // afterwards have the same ones delivered.
    std::vector<SDeviceMessage> posted;
    for (const SPendingMessage& record : GMessenger::sPendingMessages)
        if (record.message == 316 || record.message == 317)
        {
            EXPECT_EQ(2, record.target);
            // The queued record has to own its port, since the delivery happens after the poll
            // that made the port has returned.
            EXPECT_TRUE(record.ownsData);
            posted.push_back(Describe(record.message, record.data));
        }
    return posted;
}

// The brain keeps the device messages delivered to it.
class DeviceBrain : public GApplicationBrain
{
public:
    using GApplicationBrain::GApplicationBrain;
    // Device messages stop here with 0 and don't reach the base class, so in these tests a
    // delivered message is recorded and the application's own handling of it doesn't run. Other
    // messages go through unchanged.
    int Message(int message, void* data) override
    {
        if (message == 316 || message == 317)
        {
            mDelivered.push_back(Describe(message, data));
            return 0;
        }
        return GApplicationBrain::Message(message, data);
    }
    int Delivered(int message) const
    {
        return static_cast<int>(
            std::count_if(mDelivered.begin(), mDelivered.end(), [message](const auto& m) { return m.message == message; }));
    }
    std::vector<SDeviceMessage> mDelivered;
};

// The live readouts as the test sets them running; the pauses are listed.
class PollController : public TestDUDBrain
{
public:
    // The poll sees the readouts as running or not by this flag, which a test sets directly.
    // Stopping and starting also change it, so after a complete pause it is true again.
    bool AreLiveReadoutsRunning() const override { return mRunning; }
    void StopAllLiveReadouts() override
    {
        mRunning = false;
        mEvents.push_back("stop");
    }
    void StartLiveReadouts() override
    {
        mRunning = true;
        mEvents.push_back("start");
    }

protected:
    // Returns at once, so a wait the controller asks for costs no real time and doesn't move the
    // fake clock either.
    void WaitMilliseconds(unsigned) override {}

public:
    bool mRunning = false;
    std::vector<std::string> mEvents;
};

// Leaves the controller bit out of the base factory's set and makes a PollController itself. The
// pointer kept in made is how the fixture reaches the controller; it is mutable because the
// factory method is const.
struct PollObjects : TopLevelObjects
{
    PollObjects() : TopLevelObjects(kAll & ~kController) {}
    ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return made = new PollController; }
    mutable PollController* made = nullptr;
};

// Fixture for polls over made-up device lists. The order of the members matters: mBrain's
// initializer uses mObjects, and members are initialized in the order they are declared, so
// mObjects has to stand above mBrain.
class DevicePolling : public BrainFixture
{
protected:
    DevicePolling() : mBrain(MakeBrainOf<DeviceBrain>(mObjects))
    {
        // A reference to the frame's own table, so the lists replaced below are the ones its polls
        // call. The copy in mReal is taken before that and lets a test put a row's real listing
        // back.
        std::vector<CWinMainFrame::SPolledFamily>& families = mFrame->PolledFamilies();
        mReal = families;
        mPresent.resize(families.size());
        mListed.resize(families.size());
        // Each family lists what the test says is plugged in.
        for (std::size_t row = 0; row < families.size(); ++row)
            families[row].list = [this, row]
            {
                // The lambda reads mPresent when it is called, not when it is made. A test can
                // therefore change a row's devices between polls, and the count shows whether a
                // poll really listed anything.
                ++mListed[row];
                return mPresent[row];
            };
        // Without this the frame leaves a nodes-changed event unpolled, as the last case of the
        // first test shows.
        C().SetDeviceNotificationsAccepted(true);
        CWinChildView::ResetFirstPoll();
        gRepollForDevices = false;
        // Drops what making the brain may have queued, so that Posted() starts from an empty
        // queue.
        GMessenger::ClearPendingMessages();
    }
    ~DevicePolling() override
    {
        // The watch ends first so that no device change reaches the frame while the brain is taken
        // down. The queue, the first-poll state and gRepollForDevices are shared by the whole
        // process and are reset last, for the next test.
        mFrame->WatchDeviceChanges(false);
        DeleteBrain();
        GMessenger::ClearPendingMessages();
        CWinChildView::ResetFirstPoll();
        gRepollForDevices = false;
    }

    // Valid only after the brain has been made through mObjects, which is what fills made.
    PollController& C() { return *mObjects.made; }
    int ListedTimes() const
    {
        int times = 0;
        for (int count : mListed)
            times += count;
        return times;
    }
    // Calls the timer's handler directly, so a test decides when a heartbeat happens and needs no
    // event loop.
    void Heartbeat() { CWinChildView::OnTimer(CWinChildView::kHeartbeatTimerID); }

    ScopedDeviceListing mListing;
    PollObjects mObjects;
    DeviceBrain& mBrain;
    std::vector<CWinMainFrame::SPolledFamily> mReal;
    std::vector<std::vector<std::wstring>> mPresent;
    std::vector<int> mListed;
};
} // namespace

TEST_F(DevicePolling, TheLimitOfUnforcedPollsAndTheDeviceEventsDecideWhetherAPollRuns)
{
    enum class Call
    {
        Unforced,
        Event
    };
    // Each case forces a poll at start, moves the clock by after, then makes its call. The field
    // polls expects the families to be listed and the poll time to move; pauses expects the
    // readouts to be stopped and started. They are separate because an unforced poll that comes
    // too early still pauses the readouts: at 499 ms nothing is listed, yet "stop", "start" is
    // expected. In the wrapped cases 0xFFFFFF00 + 0x200 gives tick 0x100, and only unsigned
    // subtraction finds the 512 ms between them.
    const struct
    {
        const char* name;
        std::uint32_t start;
        std::uint32_t after;
        Call call;
        unsigned event;
        bool accepted;
        bool polls;
        bool pauses;
    } cases[] = {
        {"a nodes-changed event 100 ms after a forced poll", 5000, 100, Call::Event, 7, true, true, true},
        {"an unforced poll 499 ms after", 5000, 499, Call::Unforced, 0, true, false, true},
        {"an unforced poll 500 ms after", 5000, 500, Call::Unforced, 0, true, true, true},
        {"an unforced poll 512 ms after, the tick wrapped", 0xFFFFFF00u, 0x200, Call::Unforced, 0, true, true, true},
        {"an unforced poll 256 ms after, the tick wrapped", 0xFFFFFF80u, 0x100, Call::Unforced, 0, true, false, true},
        {"an arrival event alone", 5000, 100, Call::Event, CWinMainFrame::kDeviceArrival, true, false, false},
        {"a removal event alone", 5000, 100, Call::Event, CWinMainFrame::kDeviceRemoveComplete, true, false, false},
        {"nodes changed before the controller takes device changes", 5000, 600, Call::Event, 7, false, false,
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A case may have switched this off, so each round turns it on again before its first
        // poll.
        C().SetDeviceNotificationsAccepted(true);
        mClock.Set(c.start);
        mFrame->PollForDevices(true);
        ASSERT_EQ(c.start, mFrame->GetLastPollTime());
        // Counted after the forced poll, and the events are cleared after it as well, so what is
        // checked below comes from the case's own call alone.
        const int listed = ListedTimes();
        C().mRunning = true;
        C().mEvents.clear();
        C().SetDeviceNotificationsAccepted(c.accepted);
        mClock.Advance(c.after);
        if (c.call == Call::Unforced)
            mFrame->PollForDevices(false);
        else
            EXPECT_EQ(1, mFrame->OnDeviceChange(c.event, 0));
        // A poll that was turned down must leave the old time. Otherwise frequent unforced polls
        // would keep pushing the limit ahead of them and none would ever run.
        EXPECT_EQ(c.polls ? mClock.Now() : c.start, mFrame->GetLastPollTime());
        EXPECT_EQ(c.polls, ListedTimes() > listed);
        const std::vector<std::string> paused = {"stop", "start"};
        EXPECT_EQ(c.pauses ? paused : std::vector<std::string>(), C().mEvents);
        EXPECT_TRUE(C().mRunning);
    }
    // Live readouts that were not running are not started by a poll.
    C().mRunning = false;
    C().mEvents.clear();
    mFrame->PollForDevices(true);
    EXPECT_TRUE(C().mEvents.empty());
}

TEST_F(DevicePolling, EachFamilyPostsItsUnpluggedThenItsPluggedInDevicesInTableOrderForLaterDelivery)
{
    // Rows 0 (Wren), 4 (spectrometer) and 6 (Solvanta, with its Minis).
    C().SetFoundUSBDevices(33, {L"w1", L"w2"});
    // This device is remembered but row 6 lists nothing now, so it counts as unplugged.
    C().SetFoundUSBDevices(43, {L"mini-1"});
    // Against the remembered w1 and w2 this makes w1 unplugged and w3 plugged in, while w2 is on
    // both lists and gets no message.
    mPresent[0] = {L"w3", L"w2"};
    mPresent[4] = {L"S1", L"S2"};
    mFrame->PollForDevices(true);
    // Unplugged before plugged in holds within a row and not over the whole poll: mini-1 is an
    // unplug message and still comes last, because its row comes after the spectrometer's.
    const std::vector<SDeviceMessage> expected = {
        {317, L"w1", kMaker, 3},      {316, L"w3", kMaker, 3},      {316, L"S1", 0x2457, 0x1002},
        {316, L"S2", 0x2457, 0x1002}, {317, L"mini-1", kMaker, 5},
    };
    EXPECT_EQ(expected, Posted());
    EXPECT_TRUE(mBrain.mDelivered.empty()) << "nothing is delivered inside the poll";
    // What is remembered takes the order of the new listing, w3 before w2, and is already updated
    // before any message is delivered.
    EXPECT_EQ((std::vector<std::wstring>{L"w3", L"w2"}), C().GetFoundUSBDevices(33));
    EXPECT_EQ((std::vector<std::wstring>{L"S1", L"S2"}), C().GetFoundUSBDevices(38));
    EXPECT_TRUE(C().GetFoundUSBDevices(44).empty());
    EXPECT_FALSE(gRepollForDevices);

    GMessenger::DeliverAllPendingMessages();
    EXPECT_EQ(expected, mBrain.mDelivered);
    // Nothing changed since: nothing more to tell.
    mFrame->PollForDevices(true);
    // The poll was forced, so the 500 ms limit can't be why nothing is posted: the listed and the
    // remembered devices are now the same.
    EXPECT_TRUE(Posted().empty());
}

TEST_F(DevicePolling, ADeviceStillInstallingIsToldOnceTheHeartbeatFindsItInstalled)
{
    C().SetFoundUSBDevices(35, {L"old", L"kept"});
    mPresent[2] = {L"new", L"kept"};
    // With an installation pending, a listed device that isn't remembered yet is held back; here
    // that is "new". "kept" was known before and stays.
    mListing.pending = true;
    // The device event's poll is forced: the device pulled out meanwhile is
    // told, the one still installing neither told nor remembered.
    mClock.Set(10000);
    mFrame->OnDeviceChange(CWinMainFrame::kDeviceNodesChanged, 0);
    EXPECT_EQ((std::vector<SDeviceMessage>{{317, L"old", kMaker, 2}}), Posted());
    EXPECT_EQ(std::vector<std::wstring>{L"kept"}, C().GetFoundUSBDevices(35));
    EXPECT_TRUE(gRepollForDevices);

    // The heartbeat asks again while installations are pending, listing
    // nothing meanwhile.
    const int listed = ListedTimes();
    // Each tick is 500 ms on, enough for an unforced poll, so the unchanged listing count is owed
    // to the pending installation and not to the time limit.
    for (int tick = 0; tick < 3; ++tick)
    {
        mClock.Advance(500);
        Heartbeat();
    }
    EXPECT_EQ(listed, ListedTimes());
    EXPECT_TRUE(gRepollForDevices);
    // The "old" message posted by the event's poll was delivered by these heartbeats, and only
    // once.
    EXPECT_EQ(1, mBrain.Delivered(317));
    EXPECT_EQ(0, mBrain.Delivered(316));

    mListing.pending = false;
    mClock.Advance(500);
    Heartbeat();
    EXPECT_FALSE(gRepollForDevices);
    EXPECT_EQ((std::vector<std::wstring>{L"new", L"kept"}), C().GetFoundUSBDevices(35));
    // Further ticks give the posted message time to be delivered and would also show a second one
    // for the same device. The count is then asserted before back() is used, which needs a list
    // that isn't empty.
    for (int tick = 0; tick < 3; ++tick)
    {
        mClock.Advance(5000);
        Heartbeat();
    }
    ASSERT_EQ(1, mBrain.Delivered(316));
    EXPECT_EQ((SDeviceMessage{316, L"new", kMaker, 2}), mBrain.mDelivered.back());
}

namespace
{
// An FTDI instrument on the master side of a pseudo-terminal.
class FTDIPeer
{
public:
    explicit FTDIPeer(const std::vector<std::string>& scenario)
    {
        // O_NOCTTY keeps the terminal from becoming the test's controlling terminal. O_CLOEXEC
        // closes this descriptor in programs the test starts by exec, so one peer doesn't keep
        // another's terminal open by accident.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return;
        // ptsname returns a buffer that its next call may overwrite, and a test makes several
        // peers, so the name is copied into a string at once.
        mNode = ::ptsname(master);
        mLogPath = MakeTemporaryFile("/tmp/ftdi-peer-XXXXXX");
        mChild = StartPeerProgram(PeerProgramPath("peer_ftdi"), master, mLogPath, scenario);
        ::close(master);
    }
    ~FTDIPeer()
    {
        // When the terminal couldn't be set up, mChild is still -1, and kill(-1, ...) would signal
        // every process the user may signal. The child is waited for before its log is removed.
        if (mChild > 0)
        {
            ::kill(mChild, SIGTERM);
            WaitForChild(mChild);
        }
        if (!mLogPath.empty())
            std::remove(mLogPath.c_str());
    }
    // Two copies would stop the same child and remove the same log twice.
    FTDIPeer(const FTDIPeer&) = delete;
    FTDIPeer& operator=(const FTDIPeer&) = delete;

    const std::string& Node() const { return mNode; }
    const std::string& LogPath() const { return mLogPath; }
    // What the instrument received and left unanswered, for a failure's report.
    std::string Log() const
    {
        std::ifstream in(mLogPath);
        return mNode + ":\n" + std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Drops the five characters of "/dev/", so "/dev/pts/3" becomes "pts/3", the location under
    // which the poll reports the port.
    std::wstring Name() const { return std::wstring(mNode.begin() + 5, mNode.end()); }

private:
    std::string mNode;
    std::string mLogPath;
    pid_t mChild = -1;
};

// Takes the start of a balance's version reply from the program's string table, so the test
// doesn't spell that text a second time.
std::string Version(const wchar_t* key)
{
    return GTextUtils::ConvertWideToNarrow(GTextUtils::GetStringByKey(key));
}
} // namespace

TEST_F(DevicePolling, BalancesAndPowerMetersOnFTDIAdaptersComeUnderTheirOwnRows)
{
    // The two FTDI rows list the instruments the adapters answer for.
    std::vector<CWinMainFrame::SPolledFamily>& families = mFrame->PolledFamilies();
    // Only these two rows get their real listing back. The others keep the fixture's empty lists
    // and post nothing.
    for (std::size_t row : {std::size_t{8}, std::size_t{9}})
        families[row].list = mReal[row].list;
    FTDIPeer meter({"meter", "50"});
    FTDIPeer scout({"scout", Version(L"ZUZI_OHAUS_SCOUT_PRO_VERSION") + " 1.20"});
    FTDIPeer adventurer({"scout", Version(L"ZUZI_OHAUS_SCOUT_PRO_VERSION") + " 2.05"});
    // The balances leave the meter's query unanswered: the clock moves past
    // its looks then.
    UnansweredCommandClock player(mClock);
    // The ports are added as scout, meter, adventurer, but the meter is expected first because its
    // row comes first in the table. The two balances share a row and keep the order in which they
    // were added.
    for (const FTDIPeer* peer : {&scout, &meter, &adventurer})
    {
        player.Watch(peer->LogPath());
        mListing.AddSerialPort(peer->Node(), GFTDISerialDevice::kVendorID, GFTDISerialDevice::kProductID);
    }
    mFrame->PollForDevices(true);
    EXPECT_EQ((std::vector<SDeviceMessage>{{316, meter.Name(), 0x0403, 0x6001},
                                           {316, scout.Name(), 0x0403, 0x6001},
                                           {316, adventurer.Name(), 0x0403, 0x6001}}),
              Posted());
    EXPECT_EQ(std::vector<std::wstring>{meter.Name()}, C().GetFoundUSBDevices(46));
    EXPECT_EQ((std::vector<std::wstring>{scout.Name(), adventurer.Name()}), C().GetFoundUSBDevices(37));
    // The peers' logs are added only after a failure, to show which query an instrument got and
    // didn't answer.
    if (HasFailure())
        ADD_FAILURE() << meter.Log() << scout.Log() << adventurer.Log();

    // Unplugged, each is told under its row again, and the registry forgets them.
    GMessenger::ClearPendingMessages();
    mListing.serialPorts.clear();
    // Just enough for the unforced poll that follows to run.
    mClock.Advance(500);
    mFrame->PollForDevices(false);
    EXPECT_EQ((std::vector<SDeviceMessage>{{317, meter.Name(), 0x0403, 0x6001},
                                           {317, scout.Name(), 0x0403, 0x6001},
                                           {317, adventurer.Name(), 0x0403, 0x6001}}),
              Posted());
}

TEST_F(DevicePolling, ThePowerEventsReachTheBrainAndASuspendQueryIsDeniedWhileSleepIsPrevented)
{
    // 1 grants the suspend. The same query is asked before, during and after PreventSleep, which
    // shows that the refusal is lifted again by AllowSleep.
    EXPECT_EQ(1, mFrame->OnPowerBroadcast(CWinMainFrame::kPowerQuerySuspend, 0));
    mBrain.PreventSleep();
    EXPECT_EQ(CWinMainFrame::kBroadcastQueryDeny, mFrame->OnPowerBroadcast(CWinMainFrame::kPowerQuerySuspend, 0));
    mBrain.AllowSleep();
    EXPECT_EQ(1, mFrame->OnPowerBroadcast(CWinMainFrame::kPowerQuerySuspend, 0));

    // The system's own sleep watcher tells the frame.
    CWinTarn::GetApp()->OnPowerBroadcast(true);
    EXPECT_TRUE(mBrain.IsSystemSleeping());
    EXPECT_EQ(1, mFrame->OnPowerBroadcast(99, 0)) << "another event changes nothing";
    EXPECT_TRUE(mBrain.IsSystemSleeping());
    CWinTarn::GetApp()->OnPowerBroadcast(false);
    EXPECT_FALSE(mBrain.IsSystemSleeping());

    // From here the frame has no brain to ask or to tell, and both handlers must still answer 1.
    DeleteBrain();
    EXPECT_EQ(1, mFrame->OnPowerBroadcast(CWinMainFrame::kPowerQuerySuspend, 0));
    EXPECT_EQ(1, mFrame->OnDeviceChange(CWinMainFrame::kDeviceNodesChanged, 0));
}

namespace
{
// PacedServer makes its sources with a parent and nothing else, so they find the clock through
// this pointer. The fixture sets it before it makes the brain and clears it before the clock goes;
// while it is null a pause does nothing.
ScopedFakeClock* sClock = nullptr;

// A Wren whose pauses move the fake clock on instead of taking time.
class PacedWren : public ZIVAWrenSource
{
public:
    using ZIVAWrenSource::ZIVAWrenSource;

protected:
    void SleepMs(unsigned milliseconds) override
    {
        if (sClock)
            sClock->Advance(milliseconds);
    }
};

class PacedServer : public GSourceServer
{
public:
    using GSourceServer::GSourceServer;
    // Swaps in a PacedWren for the Wren's type only; other types are made by the base class as
    // usual.
    GDataSource* NewSource(int type, GStdObject* parent) override
    {
        if (type == ZIVAWrenSource::kSourceType)
            return new PacedWren(parent);
        return GSourceServer::NewSource(type, parent);
    }
};

class QuickController : public ZIVABrain
{
protected:
    void WaitMilliseconds(unsigned) override {}
};

// The factory that brings the two replacements in: a controller that doesn't wait, and a server
// whose Wrens pause on the fake clock.
struct WrenObjects : GTopLevelObjectFactory
{
    ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return controller = new QuickController; }
    GSourceServer* CreateSourceServer(GApplicationBrain& brain) const override { return new PacedServer(&brain); }
    mutable QuickController* controller = nullptr;
};

// A sensor map with a single sensor. Its BaseID of 20 is the ID the simulated devices report as
// sensorID, so the plugged-in Wren's sensor is found in the map.
const char kCatalogue[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SensorMap Version=\"1.0\">\n"
    "<Sensor ID_Name=\"ANA\" BaseID=\"20\" NumAutoIDs=\"1\" Type=\"Analog5V\" CHType=\"analog-in\""
    " LongName=\"Analog\" ColumnName=\"Level\" ShortColumnName=\"L\" Units=\"V\">"
    "<CalibrationList DefaultIndex=\"0\" DefaultCalIDName=\"\">"
    "<Calibration IDName=\"ana\" Units=\"V\"><Equation Type=\"1\" K0=\"1\" K1=\"2\"/></Calibration>"
    "</CalibrationList></Sensor>\n"
    "</SensorMap>\n";

class PluggedWren : public BrainFixture
{
protected:
    PluggedWren()
    {
        // Set before the brain is made, so a source has the clock from its first pause on. The
        // catalogue is loaded before message 142 as well, so the map is there when devices are
        // connected.
        sClock = &mClock;
        MakeBrain(mObjects);
        TestFolder::WriteBytes(mCatalogue.Path() / "sensormap.xml", kCatalogue);
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(mCatalogue.Wide("")));
        // The start-up's new experiment, which connects what is plugged in
        // (nothing yet).
        GMessenger::SendMessage(142, nullptr);
        GMessenger::DeliverAllPendingMessages();
    }
    ~PluggedWren() override
    {
        mFrame->WatchDeviceChanges(false);
        DeleteBrain();
        GMessenger::ClearPendingMessages();
        // Cleared after the brain is deleted, so pauses during that still move the clock, and
        // before the base fixture takes the clock away.
        sClock = nullptr;
    }
    QuickController& C() { return *mObjects.controller; }
    static void ProcessEvents()
    {
        // Several rounds, because handling one event can post another.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    ScopedDeviceListing mListing;
    SimulatedJotIO mLibrary;
    WrenObjects mObjects;
    TestFolder mCatalogue;
};
} // namespace

TEST_F(PluggedWren, AWrenPluggedInBecomesASourceAndCollectOnTheToolbarFillsTheLatestRun)
{
    ASSERT_EQ(0, mFrame->OnCreate());
    ASSERT_TRUE(mListing.IsWatched());
    mFrame->RebuildToolbars();

    // Plugged in: the library lists it and udev tells of a change.
    const std::string name = "plugged-" + std::to_string(::getpid());
    SimulatedJotIO::Device& device = mLibrary.AddDevice(kMaker, 3, name);
    device.sensorID = 20;
    device.firmware = {0x00, 0x25, 0x01, 0x00, 0x00};
    // A different value for each k, rising by 100 a step.
    device.generator = [](int k) { return 100 * k; };
    mListing.Change();
    ProcessEvents();
    std::vector<int> ids;
    C().GetDUDSourceIDs(ids, 33);
    EXPECT_TRUE(ids.empty()) << "the poll only posts";
    ASSERT_EQ(1u, Posted().size());

    // The next heartbeats deliver: the source is made and set up.
    TraceCapture traces;
    for (int tick = 0; tick < 3; ++tick)
        CWinChildView::OnTimer(CWinChildView::kHeartbeatTimerID);
    C().GetDUDSourceIDs(ids, 33);
    // Asserted because ids[0] is used from here on; the trace text tells why the set-up failed.
    ASSERT_EQ(1u, ids.size()) << GTextUtils::ConvertWideToNarrow(traces.Text());
    const int id = ids[0];
    ASSERT_TRUE(C().GetSourceByID(id, true)->IsDeviceOpen());
    ASSERT_NE(nullptr, C().GetSensorForChannelIndex(id, 1)) << GTextUtils::ConvertWideToNarrow(traces.Text());

    GCollectionRecord& record = *C().GetCollectionRecord(true);
    record.SetCollectMode(0);
    // A sample each 0.1 s for 1.0 s makes 10 intervals, and with the sample at zero 11 cells, the
    // number checked at the end.
    record.SetDeltaT(0.1);
    record.SetDuration(1.0);
    record.SetSampleAtZero(true);
    // The toolbar is updated before the button is fetched: an update can make the widgets anew, so
    // a pointer taken earlier might no longer be the button in use.
    mFrame->UpdateToolbarBands();
    QToolButton* collect = mFrame->GetCollectionToolbar()->GetButtonWidget(CWinCollectionToolbar::kCollectButton);
    ASSERT_NE(nullptr, collect);
    ASSERT_TRUE(collect->isEnabled());
    collect->defaultAction()->trigger();
    ASSERT_TRUE(C().IsCollecting()) << GTextUtils::ConvertWideToNarrow(traces.Text());
    // The computer is kept awake meanwhile.
    EXPECT_EQ(CWinMainFrame::kBroadcastQueryDeny, mFrame->OnPowerBroadcast(CWinMainFrame::kPowerQuerySuspend, 0));

    // The limit is in real time and only keeps a collection that never ends from hanging the test.
    // The collection runs on the fake clock, 10 ms a turn, so 1.0 s takes about 100 turns; the
    // real 1 ms sleep leaves other threads time to work.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (C().IsCollecting() && std::chrono::steady_clock::now() < limit)
    {
        mClock.Advance(10);
        C().Message(295, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(C().IsCollecting());
    // Once the collection is over, sleep is allowed again.
    EXPECT_EQ(1, mFrame->OnPowerBroadcast(CWinMainFrame::kPowerQuerySuspend, 0));
    const GDataSet* latest = C().GetLatestDataSetPtr();
    ASSERT_NE(nullptr, latest);
    const GColumn* column = latest->GetColumn(C().GetColumnIDForChannel(id, 1));
    ASSERT_NE(nullptr, column);
    EXPECT_EQ(11u, column->GetNumCells());

    // Pulled out: its source goes.
    device.product = 0;
    mListing.Change();
    ProcessEvents();
    GMessenger::DeliverAllPendingMessages();
    C().GetDUDSourceIDs(ids, 33);
    EXPECT_TRUE(ids.empty());
}

namespace
{
// The same, as a person sees it: screenshots for a person to look at
// (collect-*.png beside main-window.png in the build folder).
class CollectWindow : public PluggedWren
{
protected:
    // Runs before PluggedWren's destructor, so the window is hidden while the brain it draws from
    // still exists.
    ~CollectWindow() override { mFrame->hide(); }
    void Save(const QImage& image, const char* name) const
    {
        // With DUNMAR_BIN_DIR set the picture goes to the folder above it, otherwise to the
        // system's temporary folder.
        const QString bin = QString::fromLocal8Bit(qgetenv("DUNMAR_BIN_DIR"));
        const QString file = QString::fromLatin1(name);
        image.save(bin.isEmpty() ? QDir(QDir::tempPath()).filePath(file) : QDir(bin).filePath("../" + file));
    }
    static void Settle()
    {
        // Each round handles events for at most 20 ms, so showing and painting get their turns
        // without the test waiting long.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};
} // namespace

TEST_F(CollectWindow, APluggedInWrenCollectsFromTheToolbarAndTheExperimentMenuListsIt)
{
    // Needs an X server: the ShellScreenshot test runs this one under xvfb-run.
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "no X server";
    ASSERT_EQ(0, mFrame->OnCreate());
    mFrame->RebuildToolbars();
    mFrame->resize(1200, 800);
    mFrame->show();
    Settle();

    SimulatedJotIO::Device& device = mLibrary.AddDevice(kMaker, 3, "screen-" + std::to_string(::getpid()));
    device.sensorID = 20;
    device.firmware = {0x00, 0x25, 0x01, 0x00, 0x00};
    // A sawtooth for the graph: it climbs from 0 to 58500 at k = 39 and falls back to 0 at k = 40.
    device.generator = [](int k) { return 1500 * (k % 40); };
    mListing.Change();
    Settle();
    for (int tick = 0; tick < 3; ++tick)
        CWinChildView::OnTimer(CWinChildView::kHeartbeatTimerID);
    std::vector<int> ids;
    C().GetDUDSourceIDs(ids, 33);
    ASSERT_EQ(1u, ids.size());
    // Its interface window stays out of the way of the page.
    GMessenger::SendMessage(550, nullptr);

    // The Experiment menu lists it under Set Up Sensors and Remove Interface.
    COwnerDrawMenu* menu = CWinMainFrame::GetSubMenuByKey(mFrame->GetMenuBar(), L"",
                                                         GTextUtils::GetStringByKey(L"ZUZI_MENU_EXPERIMENT"));
    ASSERT_NE(nullptr, menu);
    menu->popup(mFrame->mapToGlobal(QPoint(200, 30)));
    Settle();
    COwnerDrawMenu* setup = CWinMainFrame::GetSubMenuByKey(
        mFrame->GetMenuBar(), L"", GTextUtils::GetStringByKey(L"ZUZI_MENU_EXPERIMENT_SETUP_SENSORS"));
    ASSERT_NE(nullptr, setup);
    // Asserted before record 4, the fifth and last entry, is read as the Wren's own line.
    ASSERT_EQ(5, setup->GetMenuItemCount());
    EXPECT_EQ(C().GetSourceByID(ids[0], true)->GetSourceDescription(false), setup->GetRecords()[4].label);
    // Finds the position of the submenu in its parent, which is needed to highlight that item and
    // to open the submenu at its right edge. -1 means it isn't there, and the assertion below
    // stops the test.
    const int item = [&]
    {
        for (int i = 0; i < menu->GetMenuItemCount(); ++i)
            if (menu->GetSubMenu(i) == setup)
                return i;
        return -1;
    }();
    ASSERT_GE(item, 0);
    menu->setActiveAction(menu->GetItemAction(item));
    setup->popup(menu->mapToGlobal(menu->actionGeometry(menu->GetItemAction(item)).topRight()));
    Settle();
    // Wide enough for both menus side by side. The extra 200 pixels make room for the submenu,
    // which is drawn lower, level with its item.
    QImage menus(menu->width() + setup->width(), std::max(menu->height(), setup->height() + 200),
                 QImage::Format_RGB32);
    menus.fill(Qt::white);
    {
        // The braces end the painter before the image is saved.
        QPainter painter(&menus);
        painter.drawImage(0, 0, menu->grab().toImage());
        painter.drawImage(menu->width(), menu->actionGeometry(menu->GetItemAction(item)).top(),
                          setup->grab().toImage());
    }
    Save(menus, "collect-experiment-menu.png");
    setup->hide();
    menu->hide();
    Settle();

    GCollectionRecord& record = *C().GetCollectionRecord(true);
    record.SetCollectMode(0);
    // 4.0 s at 0.05 s makes 80 intervals, so 81 cells with the one at zero.
    record.SetDeltaT(0.05);
    record.SetDuration(4.0);
    mFrame->UpdateToolbarBands();
    QToolButton* collect = mFrame->GetCollectionToolbar()->GetButtonWidget(CWinCollectionToolbar::kCollectButton);
    ASSERT_NE(nullptr, collect);
    collect->click();
    ASSERT_TRUE(C().IsCollecting());
    // At 10 ms a step, 250 steps add 2.5 s to the clock, less than the 4.0 s duration, so the
    // collection is still running when its picture is taken. Every 20 steps the window gets a
    // chance to paint.
    for (int step = 0; step < 250 && C().IsCollecting(); ++step)
    {
        mClock.Advance(10);
        C().Message(295, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (step % 20 == 0)
            Settle();
    }
    mFrame->UpdateToolbarBands();
    Settle();
    // The button shows Stop now (its widget made anew).
    collect = mFrame->GetCollectionToolbar()->GetButtonWidget(CWinCollectionToolbar::kCollectButton);
    ASSERT_NE(nullptr, collect);
    EXPECT_EQ(mFrame->GetCollectionToolbar()->GetStopLabel(), collect->text().toStdWString());
    Save(mFrame->grab().toImage(), "collect-running.png");

    // Runs the rest of the collection without painting; the real-time limit again only guards
    // against one that doesn't end.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (C().IsCollecting() && std::chrono::steady_clock::now() < limit)
    {
        mClock.Advance(10);
        C().Message(295, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(C().IsCollecting());
    mFrame->UpdateToolbarBands();
    Settle();
    Save(mFrame->grab().toImage(), "collect-done.png");
    const GColumn* column = C().GetLatestDataSetPtr()->GetColumn(C().GetColumnIDForChannel(ids[0], 1));
    ASSERT_NE(nullptr, column);
    EXPECT_EQ(81u, column->GetNumCells());
}
