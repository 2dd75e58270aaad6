// The ground of the GPS protocol tests: a Garmin GPS source of the test's
// own (the real transports, the serial line set to the core's rate) and the
// simulated receiver on a pseudo-terminal (tests/peers/gps.cpp), or on USB
// through FakeGarminUSB.
#pragma once

#include "ChildProcess.h"
#include "GDUDGPSCore.h"
#include "GDUDGPSGarminSource.h"
#include "GMessenger.h"
#include "GSerialDevice.h"
#include "GUSBGarminDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A receiver program on the master side of a pseudo-terminal.
class GPSPeer
{
public:
    explicit GPSPeer(const std::vector<std::string>& scenario)
    {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return;
        mSlave = ::ptsname(master);
        mLogPath = MakeTemporaryFile("/tmp/gps-peer-XXXXXX");
        mChild = StartPeerProgram(PeerProgramPath("peer_gps"), master, mLogPath, scenario);
        ::close(master);
    }
    ~GPSPeer()
    {
        if (mChild > 0)
        {
            ::kill(mChild, SIGTERM);
            WaitForChild(mChild);
        }
        if (!mLogPath.empty())
            std::remove(mLogPath.c_str());
    }
    GPSPeer(const GPSPeer&) = delete;
    GPSPeer& operator=(const GPSPeer&) = delete;

    GPortRef Port() const
    {
        const std::wstring path(mSlave.begin(), mSlave.end());
        return GPortRef(GPortRef::kSerial, path, path);
    }
    std::string Log() const
    {
        std::ifstream in(mLogPath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool WaitForLog(const std::string& text) const
    {
        for (int i = 0; i < 2000; ++i)
        {
            if (Log().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // The receiver falls silent for good.
    void Mute() { ::kill(mChild, SIGUSR1); }

private:
    std::string mSlave;
    std::string mLogPath;
    pid_t mChild = -1;
};

// The owning source as far as the cores need it: the real transport of the
// port's kind, the serial line at the core's rate.
class TestGPSSource : public GDUDGPSGarminSource
{
public:
    TestGPSSource() : GDUDGPSGarminSource(nullptr) {}
    ~TestGPSSource() override
    {
        mCore.reset();
        CloseDeviceIO();
    }

    int InitDevice(const GPortRef* portRef) override
    {
        if (portRef->GetPortType() == GPortRef::kSerial)
            mDeviceIO = new GSerialDevice(47, this, portRef);
        else
            mDeviceIO = new GUSBGarminDevice(GUSBGarminDevice::kDeviceType, this, portRef);
        return 0;
    }
    void ConfigureSerialDevice() override
    {
        ++mConfigurations;
        if (auto* serial = dynamic_cast<GSerialDevice*>(mDeviceIO))
            serial->SetBaudRate(mCore->GetBaudRate());
        mCore->ResetReadState();
    }
    // Opens the port and puts a core of the kind on it.
    template <class Core> Core& Connect(const GPortRef& port)
    {
        SetPortRef(port);
        OpenDevice(&port);
        mCore = std::make_unique<Core>(this);
        return static_cast<Core&>(*mCore);
    }
    // The trouble messages (267) this source posted.
    static int TroubleMessages()
    {
        int count = 0;
        for (const SPendingMessage& record : GMessenger::sPendingMessages)
            if (record.message == 267)
                ++count;
        return count;
    }

    int mConfigurations = 0;
};
