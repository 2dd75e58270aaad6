// A simulated Tarvik (tests/peers/tarvik.cpp) for the source and transport
// tests: on a pseudo-terminal as a serial Tarvik, or on the far end of a
// simulated USB kit device's pipes as a USB Tarvik. It logs every command
// with its arrival time.
#pragma once

#include "ChildProcess.h"
#include "GPortRef.h"
#include "GTextUtils.h"
#include "SimulatedUSBKit.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

class TarvikPeer
{
public:
    // A serial Tarvik on a new pseudo-terminal.
    explicit TarvikPeer(const std::vector<std::string>& scenario)
    {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return;
        const std::string slave = ::ptsname(master);
        const std::wstring path(slave.begin(), slave.end());
        mPort = GPortRef(GPortRef::kSerial, path, path);
        Start(master, "serial", scenario);
    }
    // A USB Tarvik on a device the kit plugs in.
    TarvikPeer(SimulatedUSBKit& kit, const std::vector<std::string>& scenario)
    {
        int peerEnd = -1;
        PlatformUSBKit::DeviceHandle handle = 0;
        if (!kit.PlugIn(0, &handle, &peerEnd) || peerEnd < 0)
            return;
        mHandle = handle;
        const std::wstring name =
            std::to_wstring(handle) + GTextUtils::GetStringByKey(L"ZUZI_USB_PORT_SUFFIX");
        mPort = GPortRef(GPortRef::kUSB, name, name);
        Start(peerEnd, "usb", scenario);
    }
    ~TarvikPeer()
    {
        End();
        if (!mLogPath.empty())
        {
            std::remove(mLogPath.c_str());
            std::remove((mLogPath + ".user").c_str());
            std::remove((mLogPath + ".base").c_str());
        }
    }
    TarvikPeer(const TarvikPeer&) = delete;
    TarvikPeer& operator=(const TarvikPeer&) = delete;

    const GPortRef& Port() const { return mPort; }
    PlatformUSBKit::DeviceHandle Handle() const { return mHandle; }
    void End()
    {
        if (mChild > 0)
        {
            ::kill(mChild, SIGKILL);
            WaitForChild(mChild);
            mChild = -1;
        }
    }
    // The sensors of the peer's plugged= option are plugged in (or pulled
    // out): its channels report those auto-IDs from now on.
    void Plug() const
    {
        if (mChild > 0)
            ::kill(mChild, SIGUSR1);
    }
    // The commands received, in order, without their arrival times.
    std::vector<std::string> Commands() const
    {
        std::vector<std::string> commands;
        std::ifstream in(mLogPath);
        std::string line;
        while (std::getline(in, line))
        {
            const size_t space = line.find(' ');
            commands.push_back(space == std::string::npos ? std::string() : line.substr(space + 1));
        }
        return commands;
    }
    // The image the peer's loader received last: "user" (Numerine) or "base"
    // (firmware); empty when none came.
    std::string Image(const std::string& name) const
    {
        std::ifstream in(mLogPath + "." + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Waits until the peer has logged at least count commands.
    bool WaitForCommands(size_t count) const
    {
        for (int i = 0; i < 2000; ++i)
        {
            if (Commands().size() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    void Start(int descriptor, const std::string& mode, const std::vector<std::string>& scenario)
    {
        mLogPath = MakeTemporaryFile("/tmp/tarvik-peer-XXXXXX");
        std::vector<std::string> arguments = {mode};
        arguments.insert(arguments.end(), scenario.begin(), scenario.end());
        mChild = StartPeerProgram(PeerProgramPath("peer_tarvik"), descriptor, mLogPath, arguments);
        // The peer alone holds its end.
        ::close(descriptor);
    }

    GPortRef mPort;
    PlatformUSBKit::DeviceHandle mHandle = 0;
    std::string mLogPath;
    pid_t mChild = -1;
};
