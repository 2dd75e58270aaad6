// A simulated Ohaus balance on the master side of a pseudo-terminal whose
// slave the transport under test opens. Commands end with "\r\n". It logs
// "ready" once it listens, then for every command "received <command without
// its line end>" and, once it has acted on it (its reply sent in one
// write), "handled <the reply's byte count>". A hang-up of the slave (the
// transport closing) does not end it.
//
//   peer_ohaus <master fd> <log file> <model> [option ...]
//     model scout        a Scout Pro: answers "V" with its version line
//           adventurer   an Adventurer Pro: answers only "PV"
//           silent       answers nothing
//     version=<text>     the version line (without its line end)
//     weight=<text>      the weight its readings show (12.345)
//     units=<u,u,...>    its units in the order it steps through them (g)
//     unit=<n>           the unit it shows at first (0)
//     stamp=<hh:mm:ss>   a Scout Pro's readings carry this time stamp
//     line=<text>        each reading is this line instead (its line end added)
//     ok                 each reading comes after an "OK!" line
//     error              "P" is answered with "ES"
//     quiet              "P" goes unanswered
//     miss=<n>           every n-th reading ("P" n, 2n, 3n ...) goes
//                        unanswered, the others are answered as ever
//     late=<ms>          each reading comes that long after its "P"
//     strict             a command that comes while the host's line is not
//                        at the balance's 2400 baud goes unanswered, as it
//                        would reach a real balance garbled
//     tare               the zero command ("T" Scout Pro, "Z" Adventurer Pro)
//                        tares the balance: later readings show the weight
//                        less the weight at the zero
//     convert            the weight is in grams, and each reading shows it
//                        in the unit shown (g, kg, oz, lb, ct), with five
//                        decimals in any unit but grams
// A reading is the weight right-aligned in 10 characters, a blank and the
// unit; a stamp stands at characters 21 to 28. "<n>M" shows the Scout Pro's
// unit n, "M" (Scout Pro) and "U" (Adventurer Pro) the next one. SIGUSR1
// silences the balance for good, its line staying open (a pulled cable):
// it logs "silent" and answers nothing from then on (each command is
// handled with a reply of no bytes).
#include "PeerReady.h"
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
int gFd = -1;
FILE* gLog = nullptr;
volatile std::sig_atomic_t gSilenced = 0;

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
    std::size_t sent = 0;
    while (sent < bytes.size())
    {
        const ssize_t n = ::write(gFd, bytes.data() + sent, bytes.size() - sent);
        if (n > 0)
        {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EIO)
            std::exit(0);
        Pause(5);
    }
}

// The next command from the host, without its line end.
std::string ReadCommand()
{
    std::string text;
    for (;;)
    {
        text += static_cast<char>(ReadByte());
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        {
            text.resize(text.size() - 2);
            // What came before another line end is not a command of the
            // balance (an FTDI registry asks for a power meter's version
            // first, with "\n\r" at its end): it is dropped.
            const std::size_t junk = text.find_last_of("\r\n");
            if (junk != std::string::npos)
                text.erase(0, junk + 1);
            std::fprintf(gLog, "received %s\n", text.c_str());
            std::fflush(gLog);
            return text;
        }
    }
}

// Whether the host set its line to the balance's speed (a pseudo-terminal
// keeps its 8 data bits whatever is asked, so only the speed tells).
bool OnBalanceLine()
{
    termios line{};
    return ::tcgetattr(gFd, &line) == 0 && ::cfgetospeed(&line) == B2400;
}

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

struct Balance
{
    std::string model;
    std::string version;
    std::string weight = "12.345";
    std::vector<std::string> units = {"g"};
    std::size_t unit = 0;
    std::string stamp;
    std::string line;
    bool ok = false;
    bool error = false;
    bool quiet = false;
    // Every miss-th reading goes unanswered (0: none).
    long miss = 0;
    long readings = 0;
    bool strict = false;
    int late = 0;
    bool tare = false;
    bool convert = false;
    // The weight at the last zero, in grams (with "tare").
    double tared = 0.0;

    // The weight as the reading shows it.
    std::string Shown() const
    {
        if (!tare && !convert)
            return weight;
        const std::size_t point = weight.find('.');
        int decimals = point == std::string::npos ? 0 : static_cast<int>(weight.size() - point - 1);
        double grams = std::strtod(weight.c_str(), nullptr) - tared;
        const std::string& shown = units[unit];
        if (convert && shown != "g")
        {
            const double perUnit = shown == "kg"   ? 1000.0
                                   : shown == "oz" ? 28.349523125
                                   : shown == "lb" ? 453.59237
                                   : shown == "ct" ? 0.2
                                                   : 1.0;
            grams /= perUnit;
            decimals = 5;
        }
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, grams);
        return text;
    }

    std::string Reading() const
    {
        if (!line.empty())
            return line + "\r\n";
        std::string text = Shown();
        if (text.size() < 10)
            text.insert(0, 10 - text.size(), ' ');
        text += " " + units[unit];
        if (model == "scout" && !stamp.empty())
        {
            if (text.size() < 21)
                text.resize(21, ' ');
            text += stamp;
        }
        return text + "\r\n";
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    gFd = std::atoi(argv[1]);
    gLog = std::fopen(argv[2], "a");
    if (!gLog)
        return 2;
    Balance balance;
    balance.model = argv[3];
    balance.version = balance.model == "adventurer" ? "ADVENTURER PRO-2.05" : "SCOUT PRO VER: 1.20";
    for (int i = 4; i < argc; ++i)
    {
        const std::string option = argv[i];
        const std::size_t equals = option.find('=');
        const std::string name = option.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : option.substr(equals + 1);
        if (name == "version")
            balance.version = value;
        else if (name == "weight")
            balance.weight = value;
        else if (name == "units")
            balance.units = Split(value);
        else if (name == "unit")
            balance.unit = static_cast<std::size_t>(std::atoi(value.c_str()));
        else if (name == "stamp")
            balance.stamp = value;
        else if (name == "line")
            balance.line = value;
        else if (name == "ok")
            balance.ok = true;
        else if (name == "error")
            balance.error = true;
        else if (name == "quiet")
            balance.quiet = true;
        else if (name == "miss")
            balance.miss = std::atol(value.c_str());
        else if (name == "late")
            balance.late = std::atoi(value.c_str());
        else if (name == "strict")
            balance.strict = true;
        else if (name == "tare")
            balance.tare = true;
        else if (name == "convert")
            balance.convert = true;
    }
    std::signal(SIGUSR1, [](int) { gSilenced = 1; });
    if (balance.units.empty() || balance.unit >= balance.units.size())
        return 2;

    std::fprintf(gLog, "ready\n");
    std::fflush(gLog);
    SignalReady();
    const bool scout = balance.model == "scout";
    const bool adventurer = balance.model == "adventurer";
    bool toldSilent = false;
    for (;;)
    {
        const std::string command = ReadCommand();
        std::string reply;
        if (gSilenced)
        {
            // A pulled cable: the commands go nowhere, nothing comes back.
            if (!toldSilent)
            {
                std::fprintf(gLog, "silent\n");
                toldSilent = true;
            }
            std::fprintf(gLog, "handled 0\n");
            std::fflush(gLog);
            continue;
        }
        if ((!scout && !adventurer) || (balance.strict && !OnBalanceLine()))
        {
        }
        else if (command == "P")
        {
            const bool missed = balance.miss > 0 && ++balance.readings % balance.miss == 0;
            if (balance.error)
                reply = "ES\r\n";
            else if (!balance.quiet && !missed)
            {
                if (balance.late > 0)
                    Pause(balance.late);
                reply = (balance.ok ? "OK!\r\n" : "") + balance.Reading();
            }
        }
        else if ((scout && command == "V") || (adventurer && command == "PV"))
            reply = balance.version + "\r\n";
        else if ((scout && command == "M") || (adventurer && command == "U"))
            balance.unit = (balance.unit + 1) % balance.units.size();
        else if (scout && command.size() > 1 && command.back() == 'M')
            balance.unit = static_cast<std::size_t>(std::atoi(command.c_str())) % balance.units.size();
        else if (balance.tare && ((scout && command == "T") || (adventurer && command == "Z")))
            balance.tared = std::strtod(balance.weight.c_str(), nullptr);
        Send(reply);
        std::fprintf(gLog, "handled %zu\n", reply.size());
        std::fflush(gLog);
    }
}
