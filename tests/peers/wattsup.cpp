// A simulated Watts up? power meter on the master side of a pseudo-terminal
// whose slave the source under test opens through its FTDI transport. Every
// command is logged as it came, its line end included:
//   "received <command, \n and \r written as such>"
// and "ready" once the peer listens. The meter answers "#V,R", "#C,R",
// "#C,W", "#U,R", "#N,R", "#S,R", "#O,R" and "#L,W,3,I"; it keeps the user
// parameters of "#U,W", the mode of "#O,W" and the selection of "#C,W"; after
// "#L,W,3,E,0,<s>" it sends a data report every s ticks. SIGUSR1 silences it
// (a meter that stops answering), SIGUSR2 makes its later data reports one
// field short; a hang-up of the slave does not end it.
//
//   peer_wattsup <master fd> <log file> [option ...]
//     tick=<ms>         the length of the meter's second (1000)
//     model=<n>         the model number of the version reply (1)
//     version-fields=<n>  the field count of the version reply (11)
//     records=<n>       the capacity "#N,R" reports, divided by the
//                       number of channels selected (4000)
//     fields=<n>        the field count of each data report (21)
//     blank             field 3 (watts) of each data report is "_"
//     split             each data report comes in two writes
//     noise             bytes before each report's "#" and "\r\n" inside it
//     silent            answers and reports nothing
#include "PeerReady.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
int gFd = -1;
FILE* gLog = nullptr;
std::mutex gWriteMutex;
std::atomic<bool> gSilent{false};

int gTickMs = 1000;
int gModel = 1;
int gVersionFields = 11;
int gRecords = 4000;
int gDataFields = 21;
std::atomic<bool> gShort{false};
bool gBlank = false;
bool gSplit = false;
bool gNoise = false;

// The meter's state.
std::vector<std::string> gSelection(18, "0");
std::string gUser[3] = {"100", "1000", "0"};
std::string gMemoryMode = "0";
std::atomic<int> gReportInterval{0};

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void OnSilence(int)
{
    gSilent = true;
}

void OnShort(int)
{
    gShort = true;
}

// The next byte; -1 when none came within the wait (-1: wait for ever).
int ReadByte(int waitMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;)
    {
        pollfd watched{gFd, POLLIN, 0};
        if (::poll(&watched, 1, 5) > 0 && (watched.revents & POLLIN))
        {
            unsigned char byte = 0;
            const ssize_t n = ::read(gFd, &byte, 1);
            if (n == 1)
                return byte;
            if (n < 0 && errno != EIO && errno != EINTR && errno != EAGAIN)
                std::exit(0);
        }
        else if (watched.revents & (POLLHUP | POLLERR))
            // The slave is closed: wait for the next open.
            Pause(2);
        if (waitMs >= 0 && std::chrono::steady_clock::now() >= until)
            return -1;
    }
}

void Send(const std::string& bytes)
{
    const std::lock_guard<std::mutex> lock(gWriteMutex);
    for (const char byte : bytes)
        while (::write(gFd, &byte, 1) != 1)
        {
            if (errno != EAGAIN && errno != EINTR && errno != EIO)
                std::exit(0);
            Pause(1);
        }
}

void Log(const std::string& line)
{
    std::fprintf(gLog, "%s\n", line.c_str());
    std::fflush(gLog);
}

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

std::string Join(const std::vector<std::string>& fields)
{
    std::string text;
    for (const std::string& field : fields)
        text += (text.empty() ? "" : ",") + field;
    return "#" + text + ";\r\n";
}

int SelectedCount()
{
    int count = 0;
    for (const std::string& flag : gSelection)
        count += flag == "1" ? 1 : 0;
    return count;
}

std::string DataReport(int number)
{
    std::vector<std::string> fields = {"d", "-", "18"};
    // Watts grow by one watt each report; the rest stay.
    fields.push_back(gBlank ? "_" : std::to_string(1000 + 10 * number));
    fields.push_back("1201");
    fields.push_back("1234");
    for (int k = 6; k < 20; ++k)
        fields.push_back(std::to_string(k));
    fields.push_back("1500");
    fields.resize(static_cast<std::size_t>(gDataFields), "7");
    if (gShort)
        fields.pop_back();
    std::string report = Join(fields);
    if (gNoise)
        report = "zz\r\n" + report.substr(0, 10) + "\r\n" + report.substr(10);
    return report;
}

// Sends a report every interval while external logging is on.
void ReportLoop()
{
    int number = 0;
    auto next = std::chrono::steady_clock::now();
    for (;;)
    {
        const int interval = gReportInterval.load();
        if (interval <= 0 || gSilent)
        {
            Pause(2);
            next = std::chrono::steady_clock::now() + std::chrono::milliseconds(interval * gTickMs);
            continue;
        }
        if (std::chrono::steady_clock::now() < next)
        {
            Pause(1);
            continue;
        }
        next += std::chrono::milliseconds(interval * gTickMs);
        const std::string report = DataReport(number++);
        if (gSplit)
        {
            Send(report.substr(0, report.size() / 2));
            Pause(20);
            Send(report.substr(report.size() / 2));
        }
        else
            Send(report);
    }
}

void Answer(const std::string& record)
{
    const std::vector<std::string> fields = Split(record);
    const std::string command = fields[0] + "," + (fields.size() > 1 ? fields[1] : "");
    if (command == "V,R")
    {
        std::vector<std::string> reply = {"v", "-", "8", std::to_string(gModel), "32", "2", "1", "3", "4",
                                          "200812311415", "0"};
        reply.resize(static_cast<std::size_t>(gVersionFields), "9");
        Send(Join(reply));
    }
    else if (command == "C,R")
    {
        std::vector<std::string> reply = {"c", "-", "18"};
        reply.insert(reply.end(), gSelection.begin(), gSelection.end());
        Send(Join(reply));
    }
    else if (command == "C,W" && fields.size() == 21)
    {
        gSelection.assign(fields.begin() + 3, fields.end());
        Send(Join({"c", "-", "0"}));
    }
    else if (command == "U,R")
        Send(Join({"u", "-", "3", gUser[0], gUser[1], gUser[2]}));
    else if (command == "U,W" && fields.size() == 6)
    {
        for (int k = 0; k < 3; ++k)
            gUser[k] = fields[static_cast<std::size_t>(3 + k)];
    }
    else if (command == "N,R")
        Send(Join({"n", "-", "1", std::to_string(gRecords / std::max(1, SelectedCount()))}));
    else if (command == "S,R")
        Send(Join({"s", "-", "3", "0", "12", "34"}));
    else if (command == "O,R")
        Send(Join({"o", "-", "1", gMemoryMode}));
    else if (command == "O,W" && fields.size() == 4)
        gMemoryMode = fields[3];
    else if (command == "L,W" && fields.size() == 6 && fields[3] == "E")
        gReportInterval = std::atoi(fields[5].c_str());
    else if (command == "L,W" && fields.size() == 6 && fields[3] == "I")
    {
        gReportInterval = 0;
        Send(Join({"s", "-", "3", "1", "0", fields[5]}));
    }
}

int Option(const std::string& option, const char* name, int fallback)
{
    const std::string prefix = std::string(name) + "=";
    return option.rfind(prefix, 0) == 0 ? std::atoi(option.c_str() + prefix.size()) : fallback;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    gFd = std::atoi(argv[1]);
    gLog = std::fopen(argv[2], "a");
    if (!gLog)
        return 2;
    for (int k = 3; k < argc; ++k)
    {
        const std::string option = argv[k];
        gTickMs = Option(option, "tick", gTickMs);
        gModel = Option(option, "model", gModel);
        gVersionFields = Option(option, "version-fields", gVersionFields);
        gRecords = Option(option, "records", gRecords);
        gDataFields = Option(option, "fields", gDataFields);
        gBlank = gBlank || option == "blank";
        gSplit = gSplit || option == "split";
        gNoise = gNoise || option == "noise";
        gSilent = gSilent || option == "silent";
    }
    for (int k = 0; k < 3; ++k)
        gSelection[static_cast<std::size_t>(k)] = "1";
    gSelection[17] = "1";
    std::signal(SIGUSR1, OnSilence);
    std::signal(SIGUSR2, OnShort);
    std::thread(ReportLoop).detach();
    Log("ready");
    SignalReady();

    int pending = -1;
    for (;;)
    {
        // A record: everything from "#" to ";", then the line end that
        // follows at once (none after "#V,W,0;").
        int byte = pending >= 0 ? pending : ReadByte(-1);
        pending = -1;
        if (byte != '#')
            continue;
        std::string record;
        while ((byte = ReadByte(-1)) != ';')
            record += static_cast<char>(byte);
        std::string shown = "#" + record + ";";
        for (int k = 0; k < 2; ++k)
        {
            const int next = ReadByte(50);
            if (next == '\n')
                shown += "\\n";
            else if (next == '\r')
                shown += "\\r";
            else
            {
                pending = next;
                break;
            }
        }
        Log("received " + shown);
        if (!gSilent)
            Answer(record);
    }
}
