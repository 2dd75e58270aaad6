// The simulated wireless sensor (tests/peers/brightwing.cpp) on one end of a
// socket pair, and what the tests share with it: the samples it sends and
// the record of the commands it received.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Sample k of channel c as the simulated sensor measures it: a 12-bit count
// (the sensor's converters), all of 0 to 4095 in turn.
inline int BrightwingPeerSample(int channel, long k)
{
    return static_cast<int>((k * 37 + channel * 500) % 4096);
}

// The raw value the source keeps for that sample: the count times 16.
inline int BrightwingPeerRaw(int channel, long k)
{
    return BrightwingPeerSample(channel, k) * 16;
}

// One command the peer received: its type and data bytes.
struct PeerCommand
{
    int type = 0;
    std::vector<unsigned char> data;
};

class BrightwingPeer
{
public:
    // Starts the peer program in a child on the other end of a new socket
    // pair, with its options ("error=27", "silent=16", ...; see the peer).
    explicit BrightwingPeer(const std::vector<std::string>& options = {});
    // Closes the host's end when still held and waits for the peer.
    ~BrightwingPeer();
    BrightwingPeer(const BrightwingPeer&) = delete;
    BrightwingPeer& operator=(const BrightwingPeer&) = delete;

    // The host's end; the transport that takes it closes it.
    int TakeHostEnd();
    // Waits for the peer to end (after the host closed its end): its exit code.
    int Wait();
    // The commands received so far, in order.
    std::vector<PeerCommand> Commands() const;
    std::vector<int> CommandTypes() const;

private:
    int mHostEnd = -1;
    pid_t mChild = -1;
    std::string mLogPath;
};
