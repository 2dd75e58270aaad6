// A simulated serial device on the master side of a pseudo-terminal whose
// slave the transport under test opens. Lines it reports are appended to the
// log file. A hang-up of the slave (the transport closing or reopening) does
// not end it; it runs until it is killed or its scenario ends.
//
//   peer_serial <master fd> <log file> <scenario> [argument ...]
//     echo               sends back every byte; "?" is answered by "!"
//                        after the line settings it sees are logged as
//                        "line <ispeed> <ospeed> <parity> <bits> <stop>"
//                        (parity N, O or E; stop 1 or 2)
//     send <n>           after the first byte from the host sends bytes
//                        1..n, then falls silent
//     bursts <n> <k> <ms> after the first byte sends k bursts of n bytes,
//                        counting from 1, with pauses of ms between them
//     hangup <n>         after the first byte sends bytes 1..n and closes
//                        the master (the line hangs up)
//     lock <slave> <ms>  opens the slave and holds an exclusive flock on it
//                        ("locked" is logged) for ms, then lets go
//                        ("released")
#include "PeerReady.h"
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace
{
int gFd = -1;
FILE* gLog = nullptr;

void Log(const std::string& line)
{
    std::fprintf(gLog, "%s\n", line.c_str());
    std::fflush(gLog);
}

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// One byte from the host; waits through hang-ups between opens.
int ReadByte()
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

void Send(unsigned char byte)
{
    while (::write(gFd, &byte, 1) != 1)
    {
        if (errno != EAGAIN && errno != EINTR && errno != EIO)
            std::exit(0);
        Pause(5);
    }
}

void LogLine()
{
    termios line{};
    if (::tcgetattr(gFd, &line) != 0)
    {
        Log("line unknown");
        return;
    }
    const char parity = !(line.c_cflag & PARENB) ? 'N' : (line.c_cflag & PARODD) ? 'O' : 'E';
    int bits = 8;
    switch (line.c_cflag & CSIZE)
    {
    case CS5:
        bits = 5;
        break;
    case CS6:
        bits = 6;
        break;
    case CS7:
        bits = 7;
        break;
    default:
        break;
    }
    auto rate = [](speed_t speed)
    {
        switch (speed)
        {
        case B2400:
            return 2400;
        case B9600:
            return 9600;
        case B19200:
            return 19200;
        case B38400:
            return 38400;
        default:
            return -1;
        }
    };
    const bool raw = !(line.c_lflag & (ICANON | ECHO | ISIG)) && !(line.c_oflag & OPOST);
    Log("line " + std::to_string(rate(cfgetispeed(&line))) + " " + std::to_string(rate(cfgetospeed(&line))) +
        " " + parity + " " + std::to_string(bits) + " " + ((line.c_cflag & CSTOPB) ? "2" : "1") +
        (raw ? " raw" : " cooked"));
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
    SignalReady();
    const std::string scenario = argv[3];
    auto argument = [&](int i) { return argc > 3 + i ? std::atoi(argv[3 + i]) : 0; };
    if (scenario == "echo")
    {
        for (;;)
        {
            const int byte = ReadByte();
            if (byte == '?')
            {
                LogLine();
                Send('!');
            }
            else
                Send(static_cast<unsigned char>(byte));
        }
    }
    if (scenario == "send" || scenario == "bursts" || scenario == "hangup")
    {
        const int count = argument(1);
        const int bursts = scenario == "bursts" ? argument(2) : 1;
        ReadByte();
        int next = 1;
        for (int burst = 0; burst < bursts; ++burst)
        {
            if (burst > 0)
                Pause(argument(3));
            for (int i = 0; i < count; ++i)
                Send(static_cast<unsigned char>(next++));
        }
        if (scenario == "hangup")
        {
            Pause(100);
            ::close(gFd);
            return 0;
        }
        for (;;)
            ReadByte();
    }
    if (scenario == "lock" && argc > 5)
    {
        const int slave = ::open(argv[4], O_RDWR | O_NOCTTY);
        if (slave < 0 || ::flock(slave, LOCK_EX) != 0)
            return 3;
        Log("locked");
        Pause(std::atoi(argv[5]));
        ::close(slave);
        Log("released");
        for (;;)
            ReadByte();
    }
    return 2;
}
