// A simulated calculator at the far end of a USB link (the link cable or the
// calculator's own port): a SOCK_SEQPACKET socket whose every message is one
// USB packet. What it receives and does is appended to the log file.
//
//   peer_ticalc <socket fd> <log file> <scenario> [argument ...]
//     send <hex>  sends the bytes (two hexadecimal digits each) as one
//                 packet before it reports that it is up, logs "sent <n>",
//                 then logs each packet it receives as "got <hex>" until the
//                 host closes its end
//     echo        sends every packet back as it came, logging it as
//                 "got <hex>", until the host closes its end
//     silent      sends nothing; logs what it receives as "got <hex>"
#include "PeerReady.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <vector>

namespace
{
int gFd = -1;
FILE* gLog = nullptr;

void Log(const std::string& line)
{
    std::fprintf(gLog, "%s\n", line.c_str());
    std::fflush(gLog);
}

std::string Hex(const unsigned char* bytes, size_t size)
{
    std::string text;
    char digits[3];
    for (size_t i = 0; i < size; ++i)
    {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

std::vector<unsigned char> Bytes(const std::string& hex)
{
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    return bytes;
}

bool Send(const std::vector<unsigned char>& packet)
{
    for (;;)
    {
        if (::send(gFd, packet.data(), packet.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(packet.size()))
            return true;
        if (errno != EINTR)
            return false;
    }
}

// Logs (and echoes, when asked) every packet until the host's end closes.
void Serve(bool echo)
{
    unsigned char packet[4096];
    for (;;)
    {
        const ssize_t n = ::recv(gFd, packet, sizeof packet, 0);
        if (n == 0)
            return;
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        // Echoed before it is logged: a test that has seen the line finds
        // the packet waiting.
        const bool echoed = echo && Send(std::vector<unsigned char>(packet, packet + n));
        Log("got " + Hex(packet, static_cast<size_t>(n)));
        if (echo && !echoed)
            return;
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
    const std::string scenario = argv[3];
    if (scenario == "send")
    {
        // Sent before the peer reports that it is up, so the bytes wait in
        // the pipe when the test starts to read.
        const std::vector<unsigned char> bytes = Bytes(argc > 4 ? argv[4] : "");
        if (Send(bytes))
            Log("sent " + std::to_string(bytes.size()));
        SignalReady(argv[2]);
        Serve(false);
    }
    else if (scenario == "echo" || scenario == "silent")
    {
        SignalReady(argv[2]);
        Serve(scenario == "echo");
    }
    else
    {
        Log("unknown scenario " + scenario);
        SignalReady(argv[2]);
        return 2;
    }
    std::fclose(gLog);
    return 0;
}
