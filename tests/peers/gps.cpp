// A simulated GPS receiver on the master side of a pseudo-terminal whose
// slave the transport under test opens. Lines it reports are appended to the
// log file. It runs until it is killed; SIGUSR1 silences it for good (an
// unplugged receiver).
//
//   peer_gps <master fd> <log file> garmin [option ...]
//     The Garmin binary protocol in byte-stuffed frames: every packet from
//     the host is logged ("rx <id> <data hex>", and its bytes on the wire as
//     "frame <hex>") and acknowledged (packet 6), acknowledgements from the
//     host are logged as "ack <id>"; the answers are GarminModel's (options
//     there). Position reports go out every 200 ms (option every=) while
//     they are on; a moving receiver logs each one's latitude as
//     "pvt <degrees>".
//   peer_gps <master fd> <log file> raw <bytes> ...
//     After each frame from the host sends the next argument's bytes as
//     they stand: hex pairs separated by ".", "hh*n" for n of them.
//   peer_gps <master fd> <log file> nmea [loop] <item> ...
//     An NMEA talker: sends each item (a sentence, "\r" and "\n" written as
//     such) or pauses ("pause=<ms>"), from the start, over and over with
//     "loop". Carriage returns from the host are logged as "cr".
#include "GarminModel.h"
#include "PeerReady.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
int gFd = -1;
FILE* gLog = nullptr;
volatile std::sig_atomic_t gMuted = 0;

void Log(const std::string& line)
{
    std::fprintf(gLog, "%s\n", line.c_str());
    std::fflush(gLog);
}

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    char piece[4];
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        std::snprintf(piece, sizeof piece, i ? " %02x" : "%02x", bytes[i]);
        text += piece;
    }
    return text;
}

// One byte from the host within the wait; -1 for none. Hang-ups between
// opens read as nothing.
int ReadByte(int waitMs)
{
    pollfd entry{gFd, POLLIN, 0};
    if (::poll(&entry, 1, waitMs) <= 0 || !(entry.revents & POLLIN))
    {
        if (entry.revents & (POLLHUP | POLLERR))
            Pause(std::min(waitMs, 20));
        return -1;
    }
    unsigned char byte = 0;
    const ssize_t n = ::read(gFd, &byte, 1);
    if (n == 1)
        return byte;
    if (n < 0 && errno != EIO && errno != EINTR && errno != EAGAIN)
        std::exit(0);
    return -1;
}

void SendBytes(const std::vector<std::uint8_t>& bytes)
{
    if (gMuted)
        return;
    std::size_t at = 0;
    while (at < bytes.size())
    {
        const ssize_t n = ::write(gFd, bytes.data() + at, bytes.size() - at);
        if (n > 0)
            at += static_cast<std::size_t>(n);
        else if (errno != EAGAIN && errno != EINTR && errno != EIO)
            std::exit(0);
        else
            Pause(2);
    }
}

void SendPacket(const GarminPacket& packet)
{
    std::vector<std::uint8_t> frame = {16};
    std::uint8_t sum = 0;
    auto stuffed = [&](std::uint8_t byte)
    {
        sum = static_cast<std::uint8_t>(sum + byte);
        frame.push_back(byte);
        if (byte == 16)
            frame.push_back(16);
    };
    stuffed(static_cast<std::uint8_t>(packet.id));
    stuffed(static_cast<std::uint8_t>(packet.data.size()));
    for (std::uint8_t byte : packet.data)
        stuffed(byte);
    const std::uint8_t checksum = static_cast<std::uint8_t>(-sum);
    frame.push_back(checksum);
    if (checksum == 16)
        frame.push_back(16);
    frame.push_back(16);
    frame.push_back(3);
    SendBytes(frame);
}

// Reads frames from the host; each complete one is handed over with its
// wire bytes. Returns when the wait passes without a complete frame.
class FrameReader
{
public:
    bool Next(int waitMs, GarminPacket& packet, std::vector<std::uint8_t>& wire)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (std::chrono::steady_clock::now() < until)
        {
            const int byte = ReadByte(10);
            if (byte < 0)
                continue;
            mWire.push_back(static_cast<std::uint8_t>(byte));
            if (!mInFrame)
            {
                if (byte == 16)
                {
                    mInFrame = true;
                    mBody.clear();
                    mWire.assign(1, 16);
                    mDLE = false;
                }
                continue;
            }
            if (mDLE)
            {
                mDLE = false;
                if (byte == 3)
                {
                    mInFrame = false;
                    if (mBody.size() < 3)
                        continue;
                    packet.id = mBody[0];
                    packet.data.assign(mBody.begin() + 2, mBody.end() - 1);
                    wire = mWire;
                    return true;
                }
                mBody.push_back(static_cast<std::uint8_t>(byte));
                continue;
            }
            if (byte == 16)
                mDLE = true;
            else
                mBody.push_back(static_cast<std::uint8_t>(byte));
        }
        return false;
    }

private:
    bool mInFrame = false;
    bool mDLE = false;
    std::vector<std::uint8_t> mBody;
    std::vector<std::uint8_t> mWire;
};

std::vector<std::uint8_t> ParseBytes(const std::string& text)
{
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
    while (at < text.size())
    {
        std::size_t dot = text.find('.', at);
        if (dot == std::string::npos)
            dot = text.size();
        const std::string token = text.substr(at, dot - at);
        const std::size_t star = token.find('*');
        const auto value =
            static_cast<std::uint8_t>(std::strtoul(token.substr(0, star).c_str(), nullptr, 16));
        const long count = star == std::string::npos ? 1 : std::atol(token.c_str() + star + 1);
        bytes.insert(bytes.end(), static_cast<std::size_t>(count), value);
        at = dot + 1;
    }
    return bytes;
}

std::string Unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'r' || text[i + 1] == 'n'))
        {
            out += text[++i] == 'r' ? '\r' : '\n';
            continue;
        }
        out += text[i];
    }
    return out;
}

int Garmin(const std::vector<std::string>& options)
{
    GarminModel model(options);
    FrameReader reader;
    auto nextReport = std::chrono::steady_clock::now();
    for (;;)
    {
        GarminPacket in;
        std::vector<std::uint8_t> wire;
        if (reader.Next(20, in, wire))
        {
            if (in.id == 6)
                Log("ack " + std::to_string(in.data.empty() ? -1 : in.data[0]));
            else
            {
                Log("frame " + Hex(wire));
                Log("rx " + std::to_string(in.id) + " " + Hex(in.data));
                if (!(in.id == 254 && model.nak))
                    SendPacket({6, {static_cast<std::uint8_t>(in.id), 0}});
                for (const GarminPacket& answer : model.Answer(in))
                    SendPacket(answer);
            }
        }
        if (model.pvtOn && std::chrono::steady_clock::now() >= nextReport)
        {
            // A moving receiver logs the latitude of each report it sends.
            if (model.moving && !gMuted)
            {
                char latitude[32];
                std::snprintf(latitude, sizeof latitude, "pvt %.3f", model.latitude);
                Log(latitude);
            }
            for (const GarminPacket& report : model.Report())
                SendPacket(report);
            nextReport = std::chrono::steady_clock::now() + std::chrono::milliseconds(model.reportMs);
        }
    }
}

int Raw(const std::vector<std::string>& replies)
{
    FrameReader reader;
    std::size_t next = 0;
    for (;;)
    {
        GarminPacket in;
        std::vector<std::uint8_t> wire;
        if (!reader.Next(50, in, wire))
            continue;
        Log("frame " + Hex(wire));
        Log("rx " + std::to_string(in.id) + " " + Hex(in.data));
        if (next < replies.size())
            SendBytes(ParseBytes(replies[next++]));
    }
}

// Until the transport has opened the slave and set its line up: bytes that
// came before would meet a line still in its cooked settings.
void WaitForSlave()
{
    for (;;)
    {
        pollfd entry{gFd, POLLOUT, 0};
        ::poll(&entry, 1, 20);
        if (!(entry.revents & POLLHUP))
            break;
        Pause(20);
    }
    Pause(300);
}

int NMEA(std::vector<std::string> items)
{
    WaitForSlave();
    bool loop = false;
    if (!items.empty() && items.front() == "loop")
    {
        loop = true;
        items.erase(items.begin());
    }
    std::thread listener(
        []
        {
            for (;;)
                if (ReadByte(50) == 13)
                    Log("cr");
        });
    listener.detach();
    do
    {
        for (const std::string& item : items)
        {
            if (item.rfind("pause=", 0) == 0)
                Pause(std::atoi(item.c_str() + 6));
            else
            {
                const std::string sentence = Unescaped(item);
                SendBytes(std::vector<std::uint8_t>(sentence.begin(), sentence.end()));
            }
        }
    } while (loop);
    for (;;)
        Pause(1000);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    gFd = std::atoi(argv[1]);
    gLog = std::fopen(argv[2], "a");
    if (!gLog)
        return 2;
    std::signal(SIGUSR1, [](int) { gMuted = 1; });
    const std::string scenario = argv[3];
    const std::vector<std::string> rest(argv + 4, argv + argc);
    Log("up");
    SignalReady();
    if (scenario == "garmin")
        return Garmin(rest);
    if (scenario == "raw")
        return Raw(rest);
    if (scenario == "nmea")
        return NMEA(rest);
    return 2;
}
