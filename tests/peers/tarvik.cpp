// A simulated Tarvik interface. On the master side of a pseudo-terminal it
// is a serial Tarvik; on the far end of a USB device's SOCK_SEQPACKET socket
// pair it is a USB Tarvik (its replies go in packets of at most 64 bytes).
// Every command it receives (up to its carriage return) is logged as
// "<milliseconds since start> <command>".
//
//   peer_tarvik <fd> <log file> serial|usb <scenario> [option ...]
//     good      every status request answered
//     short     the first status reply stops after 100 bytes
//     badcheck  the status check value is 8888.0001
//     sixteen   the status reply holds 16 numbers
//     silent    nothing is ever answered
//     lose      of the channel readings, the second is not answered
//     binary    every command is answered by one 64-byte binary packet:
//               group 1 bytes 1..16, group 2 bytes 17..32, groups 3 and 4
//               zero (USB only)
//   Options: battery=<n> (status field 2, 0 by default),
//            firmware=<v> (status field 0, 6.05 by default),
//            reading=<v> (the answer of every channel reading, 1.5).
//
// The status reply is 243 bytes: 17 numbers in braces padded with blanks:
// firmware, error value 42, battery, 8888, then 4..15 as 0.5, 1, 0, ...,
// the collection state 3 at index 13, and the device ID 31415.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
int gFd = -1;
FILE* gLog = nullptr;
bool gUSB = false;
std::string gScenario;
double gBattery = 0;
double gFirmware = 6.05;
double gReading = 1.5;
int gStatusRequests = 0;
int gReadings = 0;
const auto gStart = std::chrono::steady_clock::now();

void Log(const std::string& line)
{
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - gStart)
            .count();
    std::fprintf(gLog, "%lld %s\n", ms, line.c_str());
    std::fflush(gLog);
}

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Sends the bytes; on USB in packets of at most 64 bytes.
void Send(const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        const size_t piece = gUSB ? std::min<size_t>(64, bytes.size() - sent) : bytes.size() - sent;
        const ssize_t n = gUSB ? ::send(gFd, bytes.data() + sent, piece, MSG_NOSIGNAL)
                               : ::write(gFd, bytes.data() + sent, piece);
        if (n > 0)
            sent += static_cast<size_t>(n);
        else if (errno == EAGAIN || errno == EINTR || (!gUSB && errno == EIO))
            Pause(5);
        else
            std::exit(0);
    }
}

std::string Number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string StatusReply()
{
    std::vector<double> values = {gFirmware, 42, gBattery, 8888, 0.5, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 31415};
    if (gScenario == "badcheck")
        values[3] = 8888.0001;
    if (gScenario == "sixteen")
        values.pop_back();
    std::string reply = "{";
    for (size_t i = 0; i < values.size(); ++i)
        reply += (i ? ", " : " ") + Number(values[i]);
    reply += " }";
    reply.resize(243, ' ');
    if (gScenario == "short" && gStatusRequests == 1)
        reply.resize(100);
    return reply;
}

void Answer(const std::string& command)
{
    Log(command);
    if (gScenario == "silent")
        return;
    if (gScenario == "binary")
    {
        std::string packet(64, '\0');
        for (int i = 0; i < 32; ++i)
            packet[static_cast<size_t>(i)] = static_cast<char>(i + 1);
        Send(packet);
        return;
    }
    if (command == "s{7}")
    {
        ++gStatusRequests;
        Send(StatusReply());
    }
    else if (command.rfind("s{9,", 0) == 0)
    {
        ++gReadings;
        if (gScenario == "lose" && gReadings == 2)
            return;
        std::string reply = "{ " + Number(gReading) + " }";
        reply.resize(19, ' ');
        Send(reply);
    }
}

// One byte of the serial line; waits through hang-ups between opens.
int ReadSerialByte()
{
    for (;;)
    {
        unsigned char byte = 0;
        const ssize_t n = ::read(gFd, &byte, 1);
        if (n == 1)
            return byte;
        if (n < 0 && errno != EIO && errno != EINTR && errno != EAGAIN)
            std::exit(0);
        Pause(5);
    }
}

void RunSerial()
{
    std::string command;
    for (;;)
    {
        const int byte = ReadSerialByte();
        if (byte == '\r')
        {
            Answer(command);
            command.clear();
        }
        else
            command += static_cast<char>(byte);
    }
}

void RunUSB()
{
    std::string command;
    char packet[4096];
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
        for (ssize_t i = 0; i < n; ++i)
        {
            if (packet[i] == '\r')
            {
                Answer(command);
                command.clear();
            }
            else
                command += packet[i];
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
    {
        std::fprintf(stderr, "usage: %s <fd> <log file> serial|usb <scenario> [option ...]\n", argv[0]);
        return 2;
    }
    gFd = std::atoi(argv[1]);
    gLog = std::fopen(argv[2], "a");
    if (!gLog)
        return 2;
    gUSB = std::string(argv[3]) == "usb";
    gScenario = argv[4];
    for (int i = 5; i < argc; ++i)
    {
        const std::string option = argv[i];
        const size_t equals = option.find('=');
        if (equals == std::string::npos)
            continue;
        const double value = std::atof(option.c_str() + equals + 1);
        const std::string name = option.substr(0, equals);
        if (name == "battery")
            gBattery = value;
        else if (name == "firmware")
            gFirmware = value;
        else if (name == "reading")
            gReading = value;
    }
    if (gUSB)
        RunUSB();
    else
        RunSerial();
    std::fclose(gLog);
    return 0;
}
