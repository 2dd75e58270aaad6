// The FTDI transport and its registry against simulated instruments on
// pseudo-terminals, which the device listing presents as FTDI adapters: the
// real serial transport opens, sets up, writes and reads them. The registry's
// looks for an answer are timed by a fake clock that moves on only once an
// instrument has left a command unanswered.
#include "ChildProcess.h"
#include "GFTDISerialDevice.h"
#include "GTextUtils.h"
#include "ScopedDeviceListing.h"
#include "ScopedFakeClock.h"
#include "TraceCapture.h"
#include "UnansweredCommandClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// An instrument on the master side of a pseudo-terminal.
class FTDIPeer
{
public:
    explicit FTDIPeer(const std::vector<std::string>& scenario)
    {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return;
        mNode = ::ptsname(master);
        mLogPath = MakeTemporaryFile("/tmp/ftdi-peer-XXXXXX");
        mChild = StartPeerProgram(PeerProgramPath("peer_ftdi"), master, mLogPath, scenario);
        ::close(master);
    }
    ~FTDIPeer()
    {
        if (mChild > 0)
        {
            ::kill(mChild, SIGTERM);
            WaitForChild(mChild);
        }
        if (!mLogPath.empty())
            std::remove(mLogPath.c_str());
    }
    FTDIPeer(const FTDIPeer&) = delete;
    FTDIPeer& operator=(const FTDIPeer&) = delete;

    const std::string& Node() const { return mNode; }
    const std::string& LogPath() const { return mLogPath; }
    // The port name, as the serial port list gives it.
    std::wstring Name() const { return std::wstring(mNode.begin() + 5, mNode.end()); }
    // The commands received, one "received ..." line each.
    std::vector<std::string> Received() const
    {
        std::ifstream in(mLogPath);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("received ", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    // The peer logs what it reads as it reads it, which a loaded machine
    // can put off; the limit is reached only by a fault.
    void WaitForReceived(size_t count) const
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Received().size() < count && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

private:
    std::string mNode;
    std::string mLogPath;
    pid_t mChild = -1;
};

std::string Version(const wchar_t* key)
{
    return GTextUtils::ConvertWideToNarrow(GTextUtils::GetStringByKey(key));
}

const char kMeterReceived[] = "received #V,R,0;\\n\\r 115200 8";
// A pseudo-terminal keeps 8 data bits whatever is asked; the balance's 7 are
// checked on the codes the transport sets.
const char kScoutReceived[] = "received V\\r\\n 2400 8";
const char kAdventurerReceived[] = "received PV\\r\\n 2400 8";

class FTDIRegistry : public testing::Test
{
protected:
    void Plug(const FTDIPeer& peer)
    {
        mPlayer.Watch(peer.LogPath());
        mListing.AddSerialPort(peer.Node(), GFTDISerialDevice::kVendorID, GFTDISerialDevice::kProductID);
    }
    void Unplug(const FTDIPeer& peer) { mListing.RemoveSerialPort(peer.Node()); }
    static std::vector<std::wstring> Listed(int kind, int selection)
    {
        std::vector<std::wstring> list = {L"stale"};
        return GFTDISerialDevice::GetAvailableDevices(list, kind, selection);
    }
    // Every adapter unplugged: the next poll forgets every record not in use.
    void TearDown() override
    {
        mListing.serialPorts.clear();
        Listed(0, 2);
    }

    ScopedDeviceListing mListing;
    ScopedFakeClock mClock;
    UnansweredCommandClock mPlayer{mClock};
};

TEST_F(FTDIRegistry, InstrumentsAreIdentifiedByTheirVersionAnswers)
{
    struct Case
    {
        std::vector<std::string> scenario;
        int kind;
        std::vector<std::string> received;
    };
    const std::vector<std::string> all = {kMeterReceived, kScoutReceived, kAdventurerReceived};
    const Case cases[] = {
        // Answers at once: the balance queries are never sent.
        {{"meter", "0"}, 2, {kMeterReceived}},
        // A while later, within the looks' 700 ms of the clock.
        {{"meter", "200"}, 2, {kMeterReceived}},
        // Only after the looks ended (with the next command): it no longer
        // counts, nor is it taken for a balance's answer.
        {{"late"}, 0, all},
        {{"zero"}, 2, {kMeterReceived}},
        {{"scout", Version(L"ZUZI_OHAUS_SCOUT_PRO_VERSION") + " 1.20"}, 1, {kMeterReceived, kScoutReceived}},
        {{"adventurer", Version(L"ZUZI_OHAUS_ADVENTURER_PRO_VERSION") + "-2.05"}, 1, all},
        {{"silent"}, 0, all},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scenario.front() + " " + (c.scenario.size() > 1 ? c.scenario[1] : ""));
        FTDIPeer peer(c.scenario);
        Plug(peer);
        int kind = -1;
        EXPECT_EQ(0, GFTDISerialDevice::IdentifyPort(peer.Name(), &kind));
        EXPECT_EQ(c.kind, kind);
        peer.WaitForReceived(c.received.size());
        EXPECT_EQ(c.received, peer.Received());

        // The temporary device is gone and the port free again.
        const GPortRef port(GPortRef::kSerial, peer.Name(), peer.Name());
        GSerialDevice other(47, nullptr, &port);
        EXPECT_EQ(0, other.Open(&port));
        other.Close();

        // Known now: answered from the registry, nothing sent; a poll asks
        // again only a port that did not answer.
        kind = -1;
        EXPECT_EQ(0, GFTDISerialDevice::IdentifyPort(peer.Name(), &kind));
        EXPECT_EQ(c.kind, kind);
        EXPECT_EQ(c.received.size(), peer.Received().size());
        if (c.kind != 0)
        {
            Listed(0, 2);
            EXPECT_EQ(c.received.size(), peer.Received().size());
        }
        Unplug(peer);
        Listed(0, 2);
    }
}

TEST_F(FTDIRegistry, APortHeldByAnotherProgramIsRecordedUnidentifiedUntilTheNextPoll)
{
    FTDIPeer peer({"meter", "0"});
    Plug(peer);
    const int held = ::open(peer.Node().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(0, ::flock(held, LOCK_EX | LOCK_NB));
    int kind = -1;
    EXPECT_EQ(-1, GFTDISerialDevice::IdentifyPort(peer.Name(), &kind));
    EXPECT_EQ(0, kind);
    ::close(held);
    // Asking the registry does not ask the port again.
    kind = -1;
    EXPECT_EQ(0, GFTDISerialDevice::IdentifyPort(peer.Name(), &kind));
    EXPECT_EQ(0, kind);
    EXPECT_TRUE(peer.Received().empty());
    // Let go, the next poll finds the meter.
    EXPECT_EQ(std::vector<std::wstring>{peer.Name()}, Listed(2, 2));
    EXPECT_EQ(std::vector<std::string>{kMeterReceived}, peer.Received());
}

// An instrument still starting when it is plugged in answers only later:
// the next poll asks again and lists it. A port that never answers is asked
// three times in all, then left alone until it is plugged in again.
TEST_F(FTDIRegistry, APortThatDidNotAnswerIsAskedAgainAtTheNextPolls)
{
    FTDIPeer sleepy({"sleepy", "1"});
    FTDIPeer silent({"silent"});
    Plug(sleepy);
    Plug(silent);
    const std::vector<std::string> all = {kMeterReceived, kScoutReceived, kAdventurerReceived};
    EXPECT_EQ(std::vector<std::wstring>{}, Listed(2, 2));
    EXPECT_EQ(all, sleepy.Received());
    EXPECT_EQ(all, silent.Received());

    // The next poll asks both again: the meter answers now.
    EXPECT_EQ(std::vector<std::wstring>{sleepy.Name()}, Listed(2, 2));
    std::vector<std::string> twice = all;
    twice.push_back(kMeterReceived);
    EXPECT_EQ(twice, sleepy.Received());

    // The silent port's third time, then no more.
    std::vector<std::string> thrice;
    for (int round = 0; round < 3; ++round)
        thrice.insert(thrice.end(), all.begin(), all.end());
    EXPECT_EQ(std::vector<std::wstring>{silent.Name()}, Listed(0, 2));
    EXPECT_EQ(std::vector<std::wstring>{silent.Name()}, Listed(0, 2));
    EXPECT_EQ(thrice, silent.Received());
    EXPECT_EQ(twice, sleepy.Received()) << "an identified port is not asked again";

    // Plugged in again, it is a new port to the registry.
    Unplug(silent);
    Listed(0, 2);
    Plug(silent);
    Listed(0, 2);
    thrice.insert(thrice.end(), all.begin(), all.end());
    EXPECT_EQ(thrice, silent.Received());
}

// Records what the configurations ask of the line.
class RecordingFTDI : public GFTDISerialDevice
{
public:
    using GFTDISerialDevice::GFTDISerialDevice;
    int SetBaudRate(int rate) override
    {
        baud = rate;
        return 0;
    }
    int SetQueueSizes(int size) override
    {
        queue = size;
        return 0;
    }
    int SetLineParams(int parity, int dataBits, int stopBits) override
    {
        line = {parity, dataBits, stopBits};
        return 0;
    }
    int baud = 0;
    int queue = 0;
    std::vector<int> line;
};

TEST(FTDISerialDevice, ConfigurationsSetTheInstrumentsLines)
{
    const GPortRef port(GPortRef::kUSB, L"ttyUSB5", L"ttyUSB5", 0x0403, 0x6001);
    RecordingFTDI device(nullptr, &port);
    EXPECT_EQ(64, device.GetType());
    EXPECT_EQ(0, device.ConfigureForBalance());
    EXPECT_EQ(0, device.GetReadTimeoutMs());
    EXPECT_EQ((std::vector<int>{0, 2, 0}), device.line);
    EXPECT_EQ(6144, device.queue);
    EXPECT_EQ(2400, device.baud);
    EXPECT_EQ(0, device.ConfigureForMeter());
    EXPECT_EQ(2000, device.GetReadTimeoutMs());
    EXPECT_EQ((std::vector<int>{0, 3, 0}), device.line);
    EXPECT_EQ(16384, device.queue);
    EXPECT_EQ(115200, device.baud);
}

TEST_F(FTDIRegistry, SelectionsFollowWhatSourcesHaveOpen)
{
    const std::string scout = Version(L"ZUZI_OHAUS_SCOUT_PRO_VERSION");
    FTDIPeer first({"scout", scout});
    FTDIPeer second({"scout", scout});
    FTDIPeer meter({"meter", "0"});
    Plug(first);
    Plug(meter);
    Plug(second);
    const std::vector<std::wstring> balances = {first.Name(), second.Name()};
    EXPECT_EQ(balances, Listed(1, 2));
    EXPECT_EQ(balances, Listed(1, 1));
    EXPECT_EQ(std::vector<std::wstring>{}, Listed(1, 0));
    EXPECT_EQ(std::vector<std::wstring>{meter.Name()}, Listed(2, 2));
    {
        const GPortRef port(GPortRef::kUSB, first.Name(), first.Name(), 0x0403, 0x6001);
        GFTDISerialDevice source(nullptr, &port);
        ASSERT_EQ(0, source.Open(&port));
        EXPECT_EQ(std::vector<std::wstring>{second.Name()}, Listed(1, 1));
        EXPECT_EQ(std::vector<std::wstring>{first.Name()}, Listed(1, 0));
        EXPECT_EQ(balances, Listed(1, 2));
        EXPECT_EQ(0, source.Close());
        EXPECT_EQ(balances, Listed(1, 1));
        EXPECT_EQ(std::vector<std::wstring>{}, Listed(1, 0));
        // Deleted while open, it gives the port back too.
        ASSERT_EQ(0, source.Open(&port));
        EXPECT_EQ(std::vector<std::wstring>{first.Name()}, Listed(1, 0));
    }
    EXPECT_EQ(balances, Listed(1, 1));
    // Each identified once.
    EXPECT_EQ(2u, first.Received().size());
    EXPECT_EQ(1u, meter.Received().size());
}

TEST_F(FTDIRegistry, UnpluggedAdaptersAreKeptWhileOpenAndForgottenOtherwise)
{
    FTDIPeer open({"meter", "0"});
    FTDIPeer idle({"meter", "0"});
    Plug(open);
    Plug(idle);
    EXPECT_EQ((std::vector<std::wstring>{open.Name(), idle.Name()}), Listed(2, 2));
    const GPortRef port(GPortRef::kUSB, open.Name(), open.Name(), 0x0403, 0x6001);
    GFTDISerialDevice source(nullptr, &port);
    ASSERT_EQ(0, source.Open(&port));

    Unplug(open);
    Unplug(idle);
    EXPECT_EQ(std::vector<std::wstring>{}, Listed(2, 2));
    EXPECT_EQ(std::vector<std::wstring>{open.Name()}, Listed(3, 0));
    for (int kind = 0; kind <= 3; ++kind)
        for (const std::wstring& name : Listed(kind, 2))
            EXPECT_NE(idle.Name(), name);

    // Plugged back before its source let go: reported, not asked again.
    Plug(open);
    Plug(idle);
    {
        TraceCapture trace;
        EXPECT_EQ(std::vector<std::wstring>{idle.Name()}, Listed(2, 2));
        EXPECT_NE(
            std::wstring::npos,
            trace.Text().find(L"*** FTDI Device was replugged BEFORE DUD client reliquished the port. Unplug "
                              L"device and try again.\n"));
    }
    EXPECT_EQ(1u, open.Received().size());
    // The forgotten one was identified anew.
    EXPECT_EQ(2u, idle.Received().size());
    EXPECT_EQ(0, source.Close());
}

TEST_F(FTDIRegistry, NonFTDIPortsAreThoseTheRegistryDoesNotKnow)
{
    if (std::filesystem::exists("/dev/ttyUSB0"))
        GTEST_SKIP() << "this machine has a ttyUSB0 of its own";
    mListing.AddSerialPort("/dev/ttyS0");
    mListing.AddSerialPort("/dev/ttyUSB0", GFTDISerialDevice::kVendorID, GFTDISerialDevice::kProductID);
    EXPECT_EQ(std::vector<std::wstring>{L"ttyUSB0"}, GFTDISerialDevice::GetPresentPorts());
    EXPECT_EQ(std::vector<std::wstring>{}, Listed(1, 2));
    EXPECT_EQ(std::vector<std::wstring>{L"ttyUSB0"}, Listed(0, 2));
    EXPECT_EQ(std::vector<std::wstring>{L"ttyS0"},
              GFTDISerialDevice::GetNonFTDIPorts({L"ttyS0", L"ttyUSB0"}));
}
} // namespace
