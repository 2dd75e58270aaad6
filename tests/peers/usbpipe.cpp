// A simulated USB device at the far end of a kit device's bulk pipes: a
// SOCK_SEQPACKET socket whose every message is one USB packet. Lines it
// reports are appended to the log file.
//
//   peer_usbpipe <socket fd> <log file> <scenario> [argument ...]
//     send <n>    sends n numbered 64-byte packets (packet i, from 0, holds
//                 i in its first four bytes, most significant first, then
//                 the bytes i + 4, i + 5, ... modulo 256), logs "sent <n>",
//                 then waits until the host closes its end
//     echo        sends every packet back as it came until the host closes
//                 its end; logs "echoed <count>" at the end
//     silent      sends nothing; waits until the host closes its end
//     close <n>   sends n numbered packets, then closes its end (the
//                 device is unplugged) and logs "closed"
#include "PeerReady.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
const int kPacketSize = 64;

int gFd = -1;
FILE* gLog = nullptr;

void Log(const std::string& line)
{
    std::fprintf(gLog, "%s\n", line.c_str());
    std::fflush(gLog);
}

bool SendPacket(const unsigned char* packet, size_t size)
{
    for (;;)
    {
        if (::send(gFd, packet, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size))
            return true;
        if (errno != EINTR)
            return false;
    }
}

bool SendNumbered(long count)
{
    unsigned char packet[kPacketSize];
    for (long i = 0; i < count; ++i)
    {
        const unsigned long number = static_cast<unsigned long>(i);
        packet[0] = static_cast<unsigned char>(number >> 24);
        packet[1] = static_cast<unsigned char>(number >> 16);
        packet[2] = static_cast<unsigned char>(number >> 8);
        packet[3] = static_cast<unsigned char>(number);
        for (int k = 4; k < kPacketSize; ++k)
            packet[k] = static_cast<unsigned char>(number + static_cast<unsigned long>(k));
        if (!SendPacket(packet, sizeof packet))
            return false;
    }
    return true;
}

// Reads until the host's end closes, echoing when asked; the packets read.
long Drain(bool echo)
{
    long count = 0;
    unsigned char packet[4096];
    for (;;)
    {
        const ssize_t n = ::recv(gFd, packet, sizeof packet, 0);
        if (n == 0)
            return count;
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return count;
        }
        ++count;
        if (echo && !SendPacket(packet, static_cast<size_t>(n)))
            return count;
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: %s <socket fd> <log file> <scenario> [argument ...]\n", argv[0]);
        return 2;
    }
    gFd = std::atoi(argv[1]);
    gLog = std::fopen(argv[2], "a");
    if (!gLog)
        return 2;
    SignalReady();
    const std::string scenario = argv[3];
    const long count = argc > 4 ? std::atol(argv[4]) : 0;

    if (scenario == "send")
    {
        if (SendNumbered(count))
            Log("sent " + std::to_string(count));
        Drain(false);
    }
    else if (scenario == "echo")
        Log("echoed " + std::to_string(Drain(true)));
    else if (scenario == "silent")
        Drain(false);
    else if (scenario == "close")
    {
        SendNumbered(count);
        ::close(gFd);
        Log("closed");
    }
    else
    {
        Log("unknown scenario " + scenario);
        return 2;
    }
    std::fclose(gLog);
    return 0;
}
