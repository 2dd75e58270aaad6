// The ground of the power-meter tests: the real controller and source
// server, whose meter sources are the real ones with a reply wait the test
// may shorten; the sensor catalogue of the support folder; and simulated
// meters (tests/peers/wattsup.cpp) on pseudo-terminals, which the device
// listing presents as FTDI adapters, so that the real FTDI transport carries
// every byte.
#pragma once

#include "BrainFixture.h"
#include "ChildProcess.h"

#include "GApplicationBrain.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFTDISerialDevice.h"
#include "GMessenger.h"
#include "GPortRef.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GTopLevelObjectFactory.h"
#include "ScopedDeviceListing.h"
#include "ZIVABrain.h"
#include "ZIVASensorMap.h"
#include "ZIVAWattsUpSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace wattsup_test
{
// A meter of the peer program on the master side of a new pseudo-terminal,
// listening once it is made.
class MeterPeer
{
public:
    explicit MeterPeer(const std::vector<std::string>& options = {})
    {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return;
        mNode = ::ptsname(master);
        mLogPath = MakeTemporaryFile("/tmp/wattsup-peer-XXXXXX");
        mChild = StartPeerProgram(PeerProgramPath("peer_wattsup"), master, mLogPath, options);
        ::close(master);
        EXPECT_TRUE(WaitFor([this] { return !Lines().empty() && Lines().front() == "ready"; }));
    }
    ~MeterPeer()
    {
        Unplug();
        if (!mLogPath.empty())
            std::remove(mLogPath.c_str());
    }
    MeterPeer(const MeterPeer&) = delete;
    MeterPeer& operator=(const MeterPeer&) = delete;

    // The meter stops answering and reporting.
    void Silence() const
    {
        if (mChild > 0)
            ::kill(mChild, SIGUSR1);
    }
    // The meter's later data reports come one field short.
    void ShortenReports() const
    {
        if (mChild > 0)
            ::kill(mChild, SIGUSR2);
    }
    // The meter goes, and its port with it.
    void Unplug()
    {
        if (mChild > 0)
        {
            ::kill(mChild, SIGTERM);
            WaitForChild(mChild);
            mChild = -1;
        }
    }

    const std::string& Node() const { return mNode; }
    // The port's name as the machine's port list gives it: without "/dev/".
    std::wstring Name() const { return GTextUtils::ConvertNarrowToWide(mNode.substr(5)); }
    GPortRef Port() const { return GPortRef(GPortRef::kUSB, Name(), Name()); }

    // The commands received, in order, each with its line end ("\n" and
    // "\r" written as such).
    std::vector<std::string> Received() const
    {
        std::vector<std::string> commands;
        const std::string prefix = "received ";
        for (const std::string& line : Lines())
            if (line.rfind(prefix, 0) == 0)
                commands.push_back(line.substr(prefix.size()));
        return commands;
    }
    // Waits until the peer has logged at least count commands.
    bool WaitForCommands(std::size_t count) const
    {
        return WaitFor([&] { return Received().size() >= count; });
    }

    // Ten seconds are reached only by a fault.
    template <class Condition> static bool WaitFor(Condition condition)
    {
        for (int i = 0; i < 5000; ++i)
        {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

private:
    std::vector<std::string> Lines() const
    {
        std::ifstream in(mLogPath);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string mNode;
    std::string mLogPath;
    pid_t mChild = -1;
};

// The real source; its reply wait is the test's, and it counts its polls.
class TestMeter : public ZIVAWattsUpSource
{
public:
    using ZIVAWattsUpSource::ZIVAWattsUpSource;
    using ZIVAWattsUpSource::Send;

    void ReadIncomingRecords() override
    {
        ++mReads;
        ZIVAWattsUpSource::ReadIncomingRecords();
    }

    void SetModelName(const std::wstring& name) { mModelName = name; }

    int mReplyTimeoutMs = 2000;
    int mReads = 0;

protected:
    int GetReplyTimeoutMs() const override { return mReplyTimeoutMs; }
};

class Controller : public ZIVABrain
{
public:
    void AutoSetupAllLiveInterfaces(bool) override {}
    // A test sets a collection running without running one.
    bool IsCollecting() const override { return collecting || ZIVABrain::IsCollecting(); }
    bool collecting = false;

protected:
    void WaitMilliseconds(unsigned) override {}
};

class Server : public GSourceServer
{
public:
    using GSourceServer::GSourceServer;
    GDataSource* NewSource(int type, GStdObject* parent) override
    {
        if (type == ZIVAWattsUpSource::kSourceType)
            return new TestMeter(parent);
        return GSourceServer::NewSource(type, parent);
    }
};

class WattsUpSources : public BrainFixture
{
protected:
    struct Factory : GTopLevelObjectFactory
    {
        ZIVABrain* CreateDUDBrain(GApplicationBrain&) const override { return controller = new Controller; }
        GSourceServer* CreateSourceServer(GApplicationBrain& brain) const override
        {
            return server = new Server(&brain);
        }
        mutable Controller* controller = nullptr;
        mutable Server* server = nullptr;
    };

    WattsUpSources()
    {
        MakeBrain(mFactory);
        // The serial transport times its reads by the real clock.
        GTimeUtils::SetMillisecondClock(nullptr);
        EXPECT_TRUE(ZIVASensorMap::LoadMapFromFolder(SupportFolder()));
        if (!C().GetCollectionRecord(false))
            C().CreateDefaultCollectionRecord();
        GDataWorld* world = Brain().GetDataWorld();
        auto* latest = dynamic_cast<GDataSet*>(GStdObject::GetObjectPtrFromID(world->NewDefaultDataSet()));
        if (latest)
            latest->SetLatest(true);
        GMessenger::ClearPendingMessages();
    }
    ~WattsUpSources() override
    {
        DeleteBrain();
        GMessenger::ClearPendingMessages();
        // Every adapter unplugged: the next poll forgets them.
        mListing.serialPorts.clear();
        std::vector<std::wstring> list;
        GFTDISerialDevice::GetAvailableDevices(list, 0, GFTDISerialDevice::kAll);
    }

    Controller& C() { return *mFactory.controller; }

    // A meter source as the controller makes one for the peer's port
    // (connected when the meter answered its version).
    TestMeter* Connect(const MeterPeer& peer)
    {
        const int id = C().CreateDUDSource(ZIVAWattsUpSource::kSourceType, peer.Port());
        return dynamic_cast<TestMeter*>(C().GetSourceByID(id, false));
    }
    // The peer's port appears as an FTDI adapter.
    void Plug(const MeterPeer& peer)
    {
        mListing.AddSerialPort(peer.Node(), GFTDISerialDevice::kVendorID, GFTDISerialDevice::kProductID);
    }

    Factory mFactory;
    ScopedDeviceListing mListing;
};
} // namespace wattsup_test
