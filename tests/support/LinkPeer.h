// A simulated calculator (tests/peers/ticalc.cpp, scenario "link") on the
// master side of a pseudo-terminal, whose slave the calculator source opens
// as its serial port, at the far end of a USB link's pipes, or of a socket.
// Its log holds every packet it received, as "got <hex>".
#pragma once

#include "ChildProcess.h"
#include "GPortRef.h"
#include "GTIUSBSilver.h"
#include "GTextUtils.h"
#include "SocketUSBDirect.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

class LinkPeer
{
public:
    // A calculator on a serial port.
    explicit LinkPeer(const std::vector<std::string>& arguments)
    {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return;
        mNode = ::ptsname(master);
        Start(master, arguments);
        ::close(master);
    }
    // A calculator behind the USB link cable.
    LinkPeer(SocketUSBDirect& usb, const std::vector<std::string>& arguments)
    {
        const int end =
            usb.Plug("/dev/bus/usb/001/002", GTIUSBSilver::kVendorID, GTIUSBSilver::kSilverLinkProductID);
        if (end < 0)
            return;
        Start(end, arguments);
        ::close(end);
    }
    // A calculator at the far end of a byte stream (a socket), such as the
    // one a simulated black cable relays; the caller keeps its descriptor.
    LinkPeer(int descriptor, const std::vector<std::string>& arguments) { Start(descriptor, arguments); }
    ~LinkPeer()
    {
        End();
        if (!mLogPath.empty())
            std::remove(mLogPath.c_str());
    }
    LinkPeer(const LinkPeer&) = delete;
    LinkPeer& operator=(const LinkPeer&) = delete;

    // The calculator goes away: the peer ends.
    void End()
    {
        if (mChild > 0)
        {
            ::kill(mChild, SIGKILL);
            WaitForChild(mChild);
            mChild = -1;
        }
    }

    // The serial port of the calculator, of the link kind given (0 a serial
    // port) and the machine id the port reference carries.
    GPortRef SerialPort(unsigned char machineID = 0) const
    {
        const std::wstring name = GTextUtils::ConvertNarrowToWide(mNode.substr(5));
        GPortRef port(GPortRef::kSerial, name, name);
        port.SetLinkKind(0);
        port.SetDeviceKind(machineID);
        return port;
    }
    // The USB link cable's port (link kind 2).
    static GPortRef CablePort(unsigned char machineID = 0)
    {
        GPortRef port(1, L"TI USB cable", L"TI USB cable");
        port.SetLinkKind(2);
        port.SetDeviceKind(machineID);
        return port;
    }

    // The packets received, in hexadecimal, in order.
    std::vector<std::string> Received() const { return LinesAfter("got "); }
    // The packets received with the command (the second byte, two
    // hexadecimal digits).
    std::vector<std::string> ReceivedWith(const std::string& command) const
    {
        std::vector<std::string> packets;
        for (const std::string& packet : Received())
            if (packet.substr(2, 2) == command)
                packets.push_back(packet);
        return packets;
    }
    // The command lists a simulated CBL unit received, each as the fields of
    // its values joined by "|".
    std::vector<std::string> Commands() const { return LinesAfter("command "); }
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

private:
    void Start(int descriptor, const std::vector<std::string>& arguments)
    {
        mLogPath = MakeTemporaryFile("/tmp/ticalc-link-XXXXXX");
        std::vector<std::string> all = {"link"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        mChild = StartPeerProgram(PeerProgramPath("peer_ticalc"), descriptor, mLogPath, all);
    }
    // The rest of each logged line that starts with the prefix.
    std::vector<std::string> LinesAfter(const std::string& prefix) const
    {
        std::vector<std::string> rests;
        for (const std::string& line : Logged())
            if (line.rfind(prefix, 0) == 0)
                rests.push_back(line.substr(prefix.size()));
        return rests;
    }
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
