#include "BrightwingPeer.h"

#include "ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// The peer program sits beside the test programs.
std::string PeerProgram()
{
    if (const char* bin = std::getenv("DUNMAR_BIN_DIR"))
        return std::string(bin) + "/peer_brightwing";
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, length > 0 ? static_cast<size_t>(length) : 0);
    return path.substr(0, path.rfind('/') + 1) + "peer_brightwing";
}
} // namespace

BrightwingPeer::BrightwingPeer(const std::vector<std::string>& options)
{
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    char name[] = "/tmp/brightwing-peer-XXXXXX";
    const int log = ::mkstemp(name);
    if (log >= 0)
        ::close(log);
    mLogPath = name;
    const std::string program = PeerProgram();
    const int peerEnd = ends[1];
    const std::string logPath = mLogPath;
    mChild = StartChild(
        [&]
        {
            // A copy without close-on-exec is the one the peer keeps.
            const int kept = ::dup(peerEnd);
            std::vector<std::string> args = {program, std::to_string(kept), logPath};
            args.insert(args.end(), options.begin(), options.end());
            std::vector<char*> argv;
            for (std::string& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            return 127;
        });
    ::close(peerEnd);
    mHostEnd = ends[0];
}

BrightwingPeer::~BrightwingPeer()
{
    if (mHostEnd >= 0)
        ::close(mHostEnd);
    Wait();
    if (!mLogPath.empty())
        std::remove(mLogPath.c_str());
}

int BrightwingPeer::TakeHostEnd()
{
    const int end = mHostEnd;
    mHostEnd = -1;
    return end;
}

int BrightwingPeer::Wait()
{
    if (mChild <= 0)
        return -1;
    const int code = WaitForChild(mChild);
    mChild = -1;
    return code;
}

std::vector<PeerCommand> BrightwingPeer::Commands() const
{
    std::vector<PeerCommand> commands;
    std::ifstream log(mLogPath);
    std::string line;
    while (std::getline(log, line))
    {
        std::istringstream fields(line);
        PeerCommand command;
        fields >> command.type;
        int byte = 0;
        while (fields >> byte)
            command.data.push_back(static_cast<unsigned char>(byte));
        commands.push_back(command);
    }
    return commands;
}

std::vector<int> BrightwingPeer::CommandTypes() const
{
    std::vector<int> types;
    for (const PeerCommand& command : Commands())
        types.push_back(command.type);
    return types;
}
