/*
 * Starts the peer program on one end of a socket pair and holds the other end until a test takes
 * it. The peer records the commands it receives in a temporary log, which is parsed afresh on each
 * request and removed at destruction.
 */
#include "BrightwingPeer.h"

#include "ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

BrightwingPeer::BrightwingPeer(const std::vector<std::string>& options)
{
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    mLogPath = MakeTemporaryFile("/tmp/brightwing-peer-XXXXXX");
    // The child works on its own copy of this end. The parent's is closed once the peer has
    // started, or the host would never read an end of stream after the peer exits.
    const int peerEnd = ends[1];
    mChild = StartPeerProgram(PeerProgramPath("peer_brightwing"), peerEnd, mLogPath, options);
    ::close(peerEnd);
    mHostEnd = ends[0];
}

BrightwingPeer::~BrightwingPeer()
{
    // Closing comes before Wait, which blocks until the peer ends.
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
    // A reaped child is forgotten, so the destructor's Wait after a test's own returns -1 at once.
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
        // Bytes are logged as decimal numbers: the line "27 1 255" gives type 27 and data 1, 255.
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
