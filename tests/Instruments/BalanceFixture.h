// The ground of the balance tests: the real controller and source server,
// whose balance sources are the real ones with pauses that end as soon as
// the balance has acted on the command; the sensor catalogue of the support
// folder; and simulated balances (tests/peers/ohaus.cpp) and FTDI
// instruments (tests/peers/ftdi.cpp) on pseudo-terminals, so that the real
// serial transport carries every byte.
#pragma once

#include "BrainFixture.h"
#include "ChildProcess.h"

#include "GApplicationBrain.h"
#include "GCollectionRecord.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GFTDISerialDevice.h"
#include "GMessenger.h"
#include "GPortRef.h"
#include "GSourceServer.h"
#include "GTextUtils.h"
#include "GTimeUtils.h"
#include "GTopLevelObjectFactory.h"
#include "ZIVABrain.h"
#include "ZIVAOhausScoutProSource.h"
#include "ZIVASensorMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace balance_test
{
// A simulated device of a peer program on the master side of a new
// pseudo-terminal.
class PtyPeer
{
public:
    PtyPeer(const std::string& program, const std::vector<std::string>& arguments)
    {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return;
        mNode = ::ptsname(master);
        mLogPath = MakeTemporaryFile("/tmp/balance-peer-XXXXXX");
        mChild = StartPeerProgram(PeerProgramPath(program), master, mLogPath, arguments);
        ::close(master);
    }
    ~PtyPeer()
    {
        End();
        if (!mLogPath.empty())
            std::remove(mLogPath.c_str());
    }
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    // The device falls silent for good, its line staying open (a balance
    // peer's pulled cable).
    void Silence() const
    {
        if (mChild > 0)
            ::kill(mChild, SIGUSR1);
    }
    // Unplugs the device: the peer ends, and its port goes with it.
    void End()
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
    GPortRef SerialPort() const { return GPortRef(GPortRef::kSerial, Name(), Name()); }
    // The commands received, in order, without their line ends.
    std::vector<std::string> Received() const
    {
        std::vector<std::string> commands;
        const std::string prefix = "received ";
        for (const std::string& line : Logged())
            if (line.rfind(prefix, 0) == 0)
                commands.push_back(line.substr(prefix.size()));
        return commands;
    }
    // The byte counts of the replies to the commands handled so far (a
    // balance peer's), in order.
    std::vector<std::size_t> Handled() const
    {
        std::vector<std::size_t> replies;
        const std::string prefix = "handled ";
        for (const std::string& line : Logged())
            if (line.rfind(prefix, 0) == 0)
                replies.push_back(static_cast<std::size_t>(std::stoul(line.substr(prefix.size()))));
        return replies;
    }
    // Waits until the peer has logged the line (a peer that starts slowly
    // would otherwise miss a test's first short wait).
    bool WaitForLine(const std::string& wanted) const
    {
        for (int i = 0; i < 2500; ++i)
        {
            for (const std::string& line : Logged())
                if (line == wanted)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Waits until the peer has logged at least count commands.
    bool WaitForCommands(std::size_t count) const
    {
        for (int i = 0; i < 1000; ++i)
        {
            if (Received().size() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

private:
    std::vector<std::string> Logged() const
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

// The balance peers alive, by the name of their port.
inline std::map<std::wstring, const PtyPeer*>& BalancePeers()
{
    static std::map<std::wstring, const PtyPeer*> peers;
    return peers;
}

// A balance of the peer program (the model, then its options), listening
// once it is made.
class BalancePeer : public PtyPeer
{
public:
    explicit BalancePeer(const std::vector<std::string>& scenario) : PtyPeer("peer_ohaus", scenario)
    {
        EXPECT_TRUE(WaitForLine("ready"));
        BalancePeers()[Name()] = this;
    }
    ~BalancePeer() { BalancePeers().erase(Name()); }
};

// The real source, whose pauses last until the balance has acted on the
// last command and its reply can be read (a balance peer's, else until a
// reply waits), and whose reply lines wait 50 ms for each byte.
class TestBalance : public ZIVAOhausScoutProSource
{
public:
    using ZIVAOhausScoutProSource::SendCommand;
    using ZIVAOhausScoutProSource::ZIVAOhausScoutProSource;

    int DUDCommandToInterface(const std::string& command, int delayMs) override
    {
        if (const PtyPeer* peer = Peer())
            mHandledBefore = peer->Handled().size();
        mSettled = false;
        return ZIVAOhausScoutProSource::DUDCommandToInterface(command, delayMs);
    }

    // Every pause asked for, in order.
    std::vector<unsigned> mPauses;
    // Pauses of these lengths only take their time, without waiting for the
    // balance.
    std::vector<unsigned> mPlainPauses;

protected:
    void SleepMs(unsigned milliseconds) override
    {
        mPauses.push_back(milliseconds);
        if (std::find(mPlainPauses.begin(), mPlainPauses.end(), milliseconds) != mPlainPauses.end())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            return;
        }
        // Once the balance has acted on the last command, later pauses take
        // no time.
        const PtyPeer* peer = Peer();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!mSettled && std::chrono::steady_clock::now() < until)
        {
            if (!peer)
                mSettled = DUDBytesAvailableFromInterface() > 0;
            else if (const std::vector<std::size_t> handled = peer->Handled();
                     handled.size() > mHandledBefore)
            {
                const std::size_t reply = handled[mHandledBefore];
                mSettled = reply == 0 || DUDBytesAvailableFromInterface() >= static_cast<int>(reply);
            }
            if (!mSettled)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    int GetReplyTimeoutMs() const override { return 50; }

private:
    const PtyPeer* Peer() const
    {
        const auto found = BalancePeers().find(mPortRef.GetDisplayName());
        return found == BalancePeers().end() ? nullptr : found->second;
    }

    std::size_t mHandledBefore = 0;
    bool mSettled = true;
};

class Controller : public ZIVABrain
{
public:
    void AutoSetupAllLiveInterfaces(bool) override {}
    // A test sets a collection running, or live readouts running, without
    // running them.
    bool IsCollecting() const override { return collecting || ZIVABrain::IsCollecting(); }
    bool AreLiveReadoutsRunning() const override { return readouts || ZIVABrain::AreLiveReadoutsRunning(); }
    bool collecting = false;
    bool readouts = false;

protected:
    void WaitMilliseconds(unsigned) override {}
};

class Server : public GSourceServer
{
public:
    using GSourceServer::GSourceServer;
    GDataSource* NewSource(int type, GStdObject* parent) override
    {
        if (type == ZIVAOhausScoutProSource::kSourceType)
            return new TestBalance(parent);
        return GSourceServer::NewSource(type, parent);
    }
};

class BalanceSources : public BrainFixture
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

    BalanceSources()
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
    ~BalanceSources() override
    {
        DeleteBrain();
        GMessenger::ClearPendingMessages();
    }

    Controller& C() { return *mFactory.controller; }
    GSourceServer& Srv() { return *mFactory.server; }

    // A balance source as the controller makes one for the port (connected
    // when the balance answered).
    TestBalance* Create(const GPortRef& port)
    {
        const int id = C().CreateDUDSource(ZIVAOhausScoutProSource::kSourceType, port);
        return dynamic_cast<TestBalance*>(C().GetSourceByID(id, false));
    }
    TestBalance* Connect(const PtyPeer& peer) { return Create(peer.SerialPort()); }

    Factory mFactory;
};
} // namespace balance_test
