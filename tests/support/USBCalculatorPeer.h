// A calculator (tests/peers/ticalc.cpp) at the far end of a USB device's
// pipes of SocketUSBDirect: plugged in at the node when made, unplugged
// (the peer ended) when gone. The peer logs what it receives and does.
#pragma once

#include "ChildProcess.h"
#include "SocketUSBDirect.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class USBCalculatorPeer
{
public:
    USBCalculatorPeer(SocketUSBDirect& usb, const std::string& node, std::uint16_t product,
                      const std::vector<std::string>& scenario)
    {
        const int peerEnd = usb.Plug(node, 0x0451, product);
        mLogPath = MakeTemporaryFile("/tmp/ticalc-peer-XXXXXX");
        if (peerEnd >= 0)
        {
            mChild = StartPeerProgram(PeerProgramPath("peer_ticalc"), peerEnd, mLogPath, scenario);
            ::close(peerEnd);
        }
    }
    ~USBCalculatorPeer()
    {
        Unplug();
        if (!mLogPath.empty())
            std::remove(mLogPath.c_str());
    }
    USBCalculatorPeer(const USBCalculatorPeer&) = delete;
    USBCalculatorPeer& operator=(const USBCalculatorPeer&) = delete;

    // Ends the peer: its end of the pipes closes, as when the calculator is
    // unplugged.
    void Unplug()
    {
        if (mChild > 0)
        {
            ::kill(mChild, SIGKILL);
            WaitForChild(mChild);
            mChild = -1;
        }
    }

    // What the peer has logged so far.
    std::string Log() const
    {
        std::ifstream in(mLogPath);
        std::stringstream log;
        log << in.rdbuf();
        return log.str();
    }
    bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }
    // Waits (up to ten seconds) for the text to show in the log.
    bool WaitForLog(const std::string& text) const
    {
        for (int i = 0; i < 2000; ++i)
        {
            if (Logged(text))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    std::string mLogPath;
    pid_t mChild = -1;
};
