// A simulated instrument behind an FTDI adapter on the master side of a
// pseudo-terminal whose slave the transport under test opens. Every command
// it recognises ("#V,R,0;\n\r", "V\r\n", "PV\r\n") is logged to the log file
// with the line settings it sees:
//   "received <command, \n and \r written as such> <baud> <data bits>"
// followed, for a command it leaves unanswered (for now), by
//   "ignored"
// which a test playing the clock takes as its cue to end the host's looks.
// A hang-up of the slave (the transport closing) does not end it.
//
//   peer_ftdi <master fd> <log file> <scenario> [argument ...]
//     meter <ms>          a power meter: answers "#V,R,0;\n\r" after ms with
//                         its version record
//     zero                a power meter whose answer has a zero byte before
//                         the version record
//     late                a power meter that answers "#V,R,0;\n\r" only when
//                         the next command comes
//     sleepy <n>          a power meter still starting: leaves its first n
//                         version requests unanswered, then answers at once
//     scout <text>        a Scout Pro balance: answers "V\r\n" with the text
//     adventurer <text>   an Adventurer Pro balance: answers only "PV\r\n",
//                         with the text
//     silent              answers nothing
#include "PeerReady.h"
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace
{
int gFd = -1;
FILE* gLog = nullptr;

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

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

void Send(const std::string& bytes)
{
    for (const char byte : bytes)
        while (::write(gFd, &byte, 1) != 1)
        {
            if (errno != EAGAIN && errno != EINTR && errno != EIO)
                std::exit(0);
            Pause(5);
        }
}

int Rate(speed_t speed)
{
    switch (speed)
    {
    case B2400:
        return 2400;
    case B9600:
        return 9600;
    case B115200:
        return 115200;
    default:
        return -1;
    }
}

void LogCommand(const std::string& command)
{
    std::string shown;
    for (const char c : command)
        shown += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    termios line{};
    int rate = -1;
    int bits = -1;
    if (::tcgetattr(gFd, &line) == 0)
    {
        rate = Rate(cfgetospeed(&line));
        bits = (line.c_cflag & CSIZE) == CS7 ? 7 : (line.c_cflag & CSIZE) == CS8 ? 8 : 0;
    }
    std::fprintf(gLog, "received %s %d %d\n", shown.c_str(), rate, bits);
    std::fflush(gLog);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The next whole command from the host.
std::string ReadCommand()
{
    static const char* const kCommands[] = {"#V,R,0;\n\r", "PV\r\n", "V\r\n"};
    std::string text;
    for (;;)
    {
        text += static_cast<char>(ReadByte());
        for (const char* command : kCommands)
            if (EndsWith(text, command))
            {
                LogCommand(command);
                return command;
            }
    }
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
    const std::string argument = argc > 4 ? argv[4] : "";
    const std::string meterAnswer = "#v,-,8,12,1,2,0,0,0;\n";
    int asleep = scenario == "sleepy" ? std::atoi(argument.c_str()) : 0;
    bool owed = false;
    for (;;)
    {
        const std::string command = ReadCommand();
        if (owed)
        {
            Send(meterAnswer);
            owed = false;
        }
        const bool version = command == "#V,R,0;\n\r";
        bool answered = true;
        if (scenario == "meter" && version)
        {
            Pause(std::atoi(argument.c_str()));
            Send(meterAnswer);
        }
        else if (scenario == "zero" && version)
            Send(std::string("x\0\0", 3) + meterAnswer);
        else if (scenario == "late" && version)
        {
            owed = true;
            answered = false;
        }
        else if (scenario == "sleepy" && version && asleep == 0)
            Send(meterAnswer);
        else if (scenario == "sleepy" && version)
        {
            --asleep;
            answered = false;
        }
        else if (scenario == "scout" && command == "V\r\n")
            Send(argument + "\r\n");
        else if (scenario == "adventurer" && command == "PV\r\n")
            Send(argument + "\r\n");
        else
            answered = false;
        if (!answered)
        {
            std::fprintf(gLog, "ignored\n");
            std::fflush(gLog);
        }
    }
}
