// A simulated Brightwing wireless sensor speaking the blob protocol on a
// socket it is handed: it answers the synchronisation, the generic and the
// sensor's own commands, and while measuring sends measurement blobs of the
// channels of its mask at its period, sample k of channel c being the value
// BrightwingPeerSample(c, k). Every command received is appended to the log
// file as a line: its type, then its data bytes in decimal.
//
//   peer_brightwing <fd> <log file> [option ...]
//     error=<type>        answers that command with the error flag
//     silent=<type>       never answers that command
//     late=<type>:<ms>    answers that command after the delay
//     twopart=<type>      answers that command in a first and a last part
//     payload=<type>:<n>  that command's answer carries n bytes
//     status=<b0>:<b5>    bytes 0 and 5 of the 39-byte status reply
//     firmware=<b1>:<b2>  bytes 1 and 2 of the status reply (the version in BCD)
//     busy=<from>:<step>  a busy operation (status byte 6 bit 1) whose progress
//                         (byte 7) starts there and rises by the step after
//                         every status reply, up to 100
//     cleanup=<from>:<step>  the same for the clean-up (bit 2, byte 8)
//     quiet=<type>:<n>    answers that command n times, then never again
//     indicator=<s>:<l>   the indicator's state and level (commands 29, 30)
//     smart=<file>        the smart-sensor memories 1, 2 and 7: 384 bytes,
//                         128 each (the others read as erased)
//     option=<b>          byte 7 of the current set-up's run descriptor (47)
//     flat=<sample>       every measured sample is that value
//     badsum=1            a copy with a bad checksum precedes every answer
//     shortblob=<type>    a blob of length 3 precedes that command's answer
//     overcount=1         the first measurement blob claims more samples than it holds
//     samples=<n>         sends n samples per channel, then no more
//     perblob=<m>         at most m samples per channel in one blob
//     deaf=1              reads nothing until the host goes
//     hangup=<type>       goes (closing its end) once it has answered that command
//     run=<handle>:<samples>:<mask>:<ms>:<header>:<pre>  a logged run (in the
//                         order given): its sample count, channel mask,
//                         period, header ID and pre-trigger samples
//     runstop=<handle>:<n>  that run streams no sample from index n on
//     claim=<n>           the run list (48) says n runs, whatever it holds
//     nvm=erased|<file>   the sensor's own memory (-1) all 0xFF, or the
//                         file's bytes with 0xFF after them
//     nvmdump=<file>      the sensor's own memory is written to the file
//                         after every write into it
//     cleanupafter=<from>:<step>  a deletion starts a clean-up (see cleanup)
//
// Command 24 with 12 bytes (handle, count, first index) streams that run's
// samples, sample k of channel c being BrightwingPeerSample(c, k); 49
// deletes one run (1 and its handle) or all (0xFF); 47 gives a run's
// descriptor, or the last set-up (46) for the handle 0xFFFFFFFF.
#include "PeerReady.h"
#include "../support/BrightwingPeer.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <poll.h>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

int gFd = -1;
FILE* gLog = nullptr;
std::set<int> gErrors, gSilent, gTwoPart, gShortBlob, gHangUp;
std::map<int, int> gLate, gPayload;
int gStatus0 = 0, gStatus5 = 0, gFirmware1 = 0, gFirmware2 = 0;
int gBusy = 100, gBusyStep = 0, gCleanup = 100, gCleanupStep = 0;
std::map<int, int> gQuiet;
int gIndicatorState = 0, gIndicatorLevel = 0, gOption = 0;
long gFlat = -1;
// The smart-sensor memories of channels 1 to 7.
std::vector<std::vector<unsigned char>> gSmart(8, std::vector<unsigned char>(128, 0));
bool gBadSum = false, gOverCount = false, gDeaf = false;
long gSampleLimit = -1;
int gPerBlob = 102;

// Measuring state.
bool gMeasuring = false;
int gMask = 0;
long gTicks = 1000;
Clock::time_point gStart;
long gSent = 0;
std::vector<unsigned char> gMemory(0x6000);
std::string gMemoryDump;
int gCleanupAfter = 100, gCleanupAfterStep = 0;
int gClaim = -1;
std::vector<unsigned char> gSetup;

struct LoggedRun
{
    unsigned long handle = 0;
    long samples = 0;
    int mask = 0;
    long periodMs = 0;
    long header = 0;
    long preTrigger = 0;
    long stopAt = -1;
};
std::vector<LoggedRun> gRuns;
// The run being streamed: its index, the next sample and the end.
int gStreamRun = -1;
long gStreamNext = 0, gStreamEnd = 0;

LoggedRun* FindRun(unsigned long handle)
{
    for (LoggedRun& run : gRuns)
        if (run.handle == handle)
            return &run;
    return nullptr;
}

void PutLittle(std::vector<unsigned char>& bytes, size_t at, unsigned long value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
}

void DumpMemory()
{
    if (gMemoryDump.empty())
        return;
    if (FILE* file = std::fopen(gMemoryDump.c_str(), "wb"))
    {
        std::fwrite(gMemory.data(), 1, gMemory.size(), file);
        std::fclose(file);
    }
}

unsigned char Checksum(const unsigned char* blob, int length)
{
    unsigned sum = blob[0] + blob[1] + blob[2];
    for (int i = 4; i < length; ++i)
        sum += blob[i];
    return static_cast<unsigned char>(sum);
}

void Send(const std::vector<unsigned char>& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(gFd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            std::exit(0);
        done += static_cast<size_t>(n);
    }
}

std::vector<unsigned char> ResponseBlob(int flags, int type, int signature, const unsigned char* payload, int length)
{
    std::vector<unsigned char> blob(static_cast<size_t>(6 + length));
    blob[0] = static_cast<unsigned char>(0x80 | flags);
    blob[1] = static_cast<unsigned char>(6 + length);
    blob[4] = static_cast<unsigned char>(type);
    blob[5] = static_cast<unsigned char>(signature);
    if (length > 0)
        std::memcpy(blob.data() + 6, payload, static_cast<size_t>(length));
    blob[3] = Checksum(blob.data(), static_cast<int>(blob.size()));
    return blob;
}

void Respond(int type, int signature, std::vector<unsigned char> payload)
{
    if (gSilent.count(type))
        return;
    if (auto quiet = gQuiet.find(type); quiet != gQuiet.end())
    {
        if (quiet->second <= 0)
            return;
        --quiet->second;
    }
    if (auto late = gLate.find(type); late != gLate.end())
        std::this_thread::sleep_for(std::chrono::milliseconds(late->second));
    if (auto size = gPayload.find(type); size != gPayload.end())
    {
        payload.resize(static_cast<size_t>(size->second));
        for (size_t i = 0; i < payload.size(); ++i)
            payload[i] = static_cast<unsigned char>(i + 1);
    }
    if (gShortBlob.count(type))
        Send({0x98, 3, 0, 0x9B});
    std::vector<std::vector<unsigned char>> blobs;
    if (gErrors.count(type))
        blobs.push_back(ResponseBlob(0x04, type, signature, payload.data(), static_cast<int>(std::min<size_t>(payload.size(), 249))));
    else if (payload.size() <= 249 && !gTwoPart.count(type))
        blobs.push_back(ResponseBlob(0x18, type, signature, payload.data(), static_cast<int>(payload.size())));
    else
    {
        // Parts of at most 249 bytes; with twopart, the first takes half.
        size_t first = gTwoPart.count(type) ? payload.size() / 2 : std::min<size_t>(payload.size(), 249);
        size_t done = 0;
        bool firstPart = true;
        while (done < payload.size() || firstPart)
        {
            const size_t take = firstPart ? first : std::min<size_t>(payload.size() - done, 249);
            const bool last = done + take >= payload.size();
            const int flags = (firstPart ? 0x08 : 0) | (last ? 0x10 : 0);
            blobs.push_back(ResponseBlob(flags, type, signature, payload.data() + done, static_cast<int>(take)));
            done += take;
            firstPart = false;
        }
    }
    for (const std::vector<unsigned char>& blob : blobs)
    {
        if (gBadSum)
        {
            std::vector<unsigned char> bad = blob;
            bad[3] = static_cast<unsigned char>(bad[3] + 1);
            Send(bad);
        }
        Send(blob);
    }
}

// Memory 0xFF is the sensor's own, 1 to 7 the channels' smart-sensor
// memories; any other number reads as nothing.
std::vector<unsigned char>& Memory(int number)
{
    static std::vector<unsigned char> none;
    none.clear();
    if (number == 0xFF)
        return gMemory;
    if (number >= 1 && number <= 7)
        return gSmart[static_cast<size_t>(number)];
    return none;
}

long Little(const unsigned char* bytes, int size)
{
    unsigned long value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return static_cast<long>(value);
}

void Handle(const unsigned char* blob, int length)
{
    const int signature = blob[2];
    const int type = blob[4];
    const unsigned char* data = blob + 5;
    const int size = length - 5;
    std::fprintf(gLog, "%d", type);
    for (int i = 0; i < size; ++i)
        std::fprintf(gLog, " %d", data[i]);
    std::fprintf(gLog, "\n");
    std::fflush(gLog);
    switch (type)
    {
    case 26:
    {
        gMeasuring = false;
        // The tail of a blob from before: the host must pass over it.
        Send({0x20, 0x10, 0x00, 0x35, 0x00, 0x00, 0x01, 0x02, 0x34, 0x12});
        std::vector<unsigned char> echo(26);
        echo[0] = 0xB8;
        echo[1] = 26;
        echo[4] = 26;
        echo[5] = static_cast<unsigned char>(signature);
        std::memcpy(echo.data() + 6, data, 20);
        echo[3] = Checksum(echo.data(), 26);
        Send(echo);
        return;
    }
    case 24:
        if (size >= 12)
        {
            const long handle = Little(data, 4);
            LoggedRun* run = FindRun(static_cast<unsigned long>(handle));
            if (!run)
            {
                gErrors.insert(24);
                Respond(type, signature, {});
                gErrors.erase(24);
                return;
            }
            Respond(type, signature, {});
            gStreamRun = static_cast<int>(run - gRuns.data());
            gStreamNext = Little(data + 8, 4);
            gStreamEnd = std::min(run->samples, gStreamNext + Little(data + 4, 4));
            return;
        }
        Respond(type, signature, {});
        gMeasuring = true;
        gStart = Clock::now();
        gSent = 0;
        return;
    case 25:
        gMeasuring = false;
        gStreamRun = -1;
        Respond(type, signature, {});
        return;
    case 27:
        gTicks = Little(data, 4);
        Respond(type, signature, {});
        return;
    case 28:
    {
        std::vector<unsigned char> ticks(4);
        for (int i = 0; i < 4; ++i)
            ticks[static_cast<size_t>(i)] = static_cast<unsigned char>(gTicks >> (8 * i));
        Respond(type, signature, ticks);
        return;
    }
    case 33:
    {
        std::vector<unsigned char>& memory = Memory(data[0]);
        const long address = Little(data + 1, 4);
        const int count = data[5];
        for (int i = 0; i < count && address + i < static_cast<long>(memory.size()); ++i)
            memory[static_cast<size_t>(address + i)] = data[6 + i];
        if (data[0] == 0xFF)
            DumpMemory();
        Respond(type, signature, {});
        return;
    }
    case 39:
    {
        const std::vector<unsigned char>& memory = Memory(data[0]);
        const long address = Little(data + 1, 4);
        const long count = Little(data + 5, 2);
        std::vector<unsigned char> bytes;
        for (long i = 0; i < count && address + i < static_cast<long>(memory.size()); ++i)
            bytes.push_back(memory[static_cast<size_t>(address + i)]);
        Respond(type, signature, bytes);
        return;
    }
    case 29:
        if (size >= 3)
        {
            gIndicatorState = data[1];
            gIndicatorLevel = data[2];
        }
        Respond(type, signature, {});
        return;
    case 30:
        Respond(type, signature,
                {2, static_cast<unsigned char>(gIndicatorState), static_cast<unsigned char>(gIndicatorLevel)});
        return;
    case 32:
        Respond(type, signature, {0x00, 0x1A, 0x7D, 0xDA, 0x71, 0x13});
        return;
    case 47:
    {
        std::vector<unsigned char> descriptor(30);
        const unsigned long handle = static_cast<unsigned long>(Little(data, 4));
        if (handle == 0xFFFFFFFFUL)
        {
            if (gSetup.size() == 30)
                descriptor = gSetup;
            else
                descriptor[7] = static_cast<unsigned char>(gOption);
        }
        else if (const LoggedRun* run = FindRun(handle))
        {
            PutLittle(descriptor, 0, run->handle, 4);
            descriptor[4] = 1;
            PutLittle(descriptor, 10, static_cast<unsigned long>(run->samples), 4);
            PutLittle(descriptor, 14, static_cast<unsigned long>(run->preTrigger), 4);
            descriptor[18] = static_cast<unsigned char>(run->mask);
            PutLittle(descriptor, 22, static_cast<unsigned long>(run->periodMs), 4);
            PutLittle(descriptor, 26, static_cast<unsigned long>(run->header), 4);
        }
        else
        {
            gErrors.insert(47);
            Respond(type, signature, {});
            gErrors.erase(47);
            return;
        }
        Respond(type, signature, descriptor);
        return;
    }
    case 48:
    {
        std::vector<unsigned char> list(1);
        list[0] = static_cast<unsigned char>(gClaim >= 0 ? gClaim : static_cast<int>(gRuns.size()));
        for (const LoggedRun& run : gRuns)
        {
            list.resize(list.size() + 4);
            PutLittle(list, list.size() - 4, run.handle, 4);
        }
        Respond(type, signature, list);
        return;
    }
    case 49:
        if (size >= 5 && data[0] == 0xFF)
            gRuns.clear();
        else if (size >= 5 && data[0] == 0x01)
        {
            const unsigned long handle = static_cast<unsigned long>(Little(data + 1, 4));
            gRuns.erase(std::remove_if(gRuns.begin(), gRuns.end(),
                                       [handle](const LoggedRun& run) { return run.handle == handle; }),
                        gRuns.end());
        }
        gCleanup = gCleanupAfter;
        gCleanupStep = gCleanupAfterStep;
        Respond(type, signature, {});
        return;
    case 44:
        gMask = data[0];
        Respond(type, signature, {});
        return;
    case 46:
        gSetup.assign(data, data + std::min(size, 30));
        gMask = data[18];
        gTicks = Little(data + 22, 4);
        Respond(type, signature, {});
        return;
    case 16:
    {
        std::vector<unsigned char> status(39);
        status[0] = static_cast<unsigned char>(gStatus0);
        status[1] = static_cast<unsigned char>(gFirmware1);
        status[2] = static_cast<unsigned char>(gFirmware2);
        status[5] = static_cast<unsigned char>(gStatus5);
        status[6] = static_cast<unsigned char>((gBusy < 100 ? 0x02 : 0) | (gCleanup < 100 ? 0x04 : 0));
        status[7] = static_cast<unsigned char>(gBusy);
        status[8] = static_cast<unsigned char>(gCleanup);
        Respond(type, signature, status);
        gBusy = std::min(100, gBusy + gBusyStep);
        gCleanup = std::min(100, gCleanup + gCleanupStep);
        return;
    }
    default:
        Respond(type, signature, {});
        return;
    }
}

// Sends the samples that have fallen due.
void Measure()
{
    std::vector<int> channels;
    for (int c = 0; c < 8; ++c)
        if (gMask & (1 << c))
            channels.push_back(c);
    if (channels.empty() || gTicks <= 0)
        return;
    const int n = static_cast<int>(channels.size());
    const long elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - gStart).count();
    long due = elapsedMs / gTicks + 1;
    if (gSampleLimit >= 0)
        due = std::min(due, gSampleLimit);
    const int most = std::max(1, std::min(gPerBlob, (255 - 8) / (2 * n)));
    while (gSent < due)
    {
        const int m = static_cast<int>(std::min<long>(most, due - gSent));
        std::vector<unsigned char> blob(static_cast<size_t>(8 + 2 * n * m));
        blob[0] = 0x20;
        blob[1] = static_cast<unsigned char>(blob.size());
        blob[6] = static_cast<unsigned char>(gMask);
        blob[7] = static_cast<unsigned char>(m);
        for (int k = 0; k < m; ++k)
            for (int p = 0; p < n; ++p)
            {
                const int value =
                    gFlat >= 0 ? static_cast<int>(gFlat) : BrightwingPeerSample(channels[static_cast<size_t>(p)], gSent + k);
                const size_t offset = static_cast<size_t>(8 + 2 * (k * n + p));
                blob[offset] = static_cast<unsigned char>(value & 0xFF);
                blob[offset + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
            }
        if (gOverCount)
        {
            // Claims more samples than the blob holds; sent once, not counted.
            std::vector<unsigned char> bad = blob;
            bad[7] = static_cast<unsigned char>(m + 5);
            bad[3] = Checksum(bad.data(), static_cast<int>(bad.size()));
            Send(bad);
            gOverCount = false;
        }
        blob[3] = Checksum(blob.data(), static_cast<int>(blob.size()));
        Send(blob);
        gSent += m;
    }
}

// Sends the samples of the run being streamed that its stop leaves.
void StreamRun()
{
    if (gStreamRun < 0 || gStreamRun >= static_cast<int>(gRuns.size()))
        return;
    const LoggedRun& run = gRuns[static_cast<size_t>(gStreamRun)];
    std::vector<int> channels;
    for (int c = 0; c < 8; ++c)
        if (run.mask & (1 << c))
            channels.push_back(c);
    const long end = run.stopAt >= 0 ? std::min(gStreamEnd, run.stopAt) : gStreamEnd;
    if (channels.empty())
        return;
    const int n = static_cast<int>(channels.size());
    const int most = std::max(1, std::min(gPerBlob, (255 - 8) / (2 * n)));
    while (gStreamNext < end)
    {
        const int m = static_cast<int>(std::min<long>(most, end - gStreamNext));
        std::vector<unsigned char> blob(static_cast<size_t>(8 + 2 * n * m));
        blob[0] = 0x20;
        blob[1] = static_cast<unsigned char>(blob.size());
        blob[6] = static_cast<unsigned char>(run.mask);
        blob[7] = static_cast<unsigned char>(m);
        for (int k = 0; k < m; ++k)
            for (int p = 0; p < n; ++p)
            {
                const int value = BrightwingPeerSample(channels[static_cast<size_t>(p)], gStreamNext + k);
                const size_t offset = static_cast<size_t>(8 + 2 * (k * n + p));
                blob[offset] = static_cast<unsigned char>(value & 0xFF);
                blob[offset + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
            }
        blob[3] = Checksum(blob.data(), static_cast<int>(blob.size()));
        Send(blob);
        gStreamNext += m;
    }
}

void ParseOption(const std::string& option)
{
    const size_t equals = option.find('=');
    const std::string key = option.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : option.substr(equals + 1);
    const size_t colon = value.find(':');
    const int first = std::atoi(value.c_str());
    const int second = colon == std::string::npos ? 0 : std::atoi(value.c_str() + colon + 1);
    if (key == "error")
        gErrors.insert(first);
    else if (key == "silent")
        gSilent.insert(first);
    else if (key == "late")
        gLate[first] = second;
    else if (key == "twopart")
        gTwoPart.insert(first);
    else if (key == "payload")
        gPayload[first] = second;
    else if (key == "status")
    {
        gStatus0 = first;
        gStatus5 = second;
    }
    else if (key == "firmware")
    {
        gFirmware1 = first;
        gFirmware2 = second;
    }
    else if (key == "busy")
    {
        gBusy = first;
        gBusyStep = second;
    }
    else if (key == "cleanup")
    {
        gCleanup = first;
        gCleanupStep = second;
    }
    else if (key == "quiet")
        gQuiet[first] = second;
    else if (key == "indicator")
    {
        gIndicatorState = first;
        gIndicatorLevel = second;
    }
    else if (key == "option")
        gOption = first;
    else if (key == "flat")
        gFlat = first;
    else if (key == "smart")
    {
        FILE* file = std::fopen(value.c_str(), "rb");
        if (file)
        {
            for (int memory : {1, 2, 7})
                if (std::fread(gSmart[static_cast<size_t>(memory)].data(), 1, 128, file) != 128)
                    break;
            std::fclose(file);
        }
    }
    else if (key == "badsum")
        gBadSum = first != 0;
    else if (key == "shortblob")
        gShortBlob.insert(first);
    else if (key == "overcount")
        gOverCount = first != 0;
    else if (key == "samples")
        gSampleLimit = first;
    else if (key == "perblob")
        gPerBlob = std::max(1, first);
    else if (key == "deaf")
        gDeaf = first != 0;
    else if (key == "hangup")
        gHangUp.insert(first);
    else if (key == "run")
    {
        LoggedRun run;
        unsigned long handle = 0;
        if (std::sscanf(value.c_str(), "%lu:%ld:%i:%ld:%ld:%ld", &handle, &run.samples, &run.mask, &run.periodMs,
                        &run.header, &run.preTrigger) >= 5)
        {
            run.handle = handle;
            gRuns.push_back(run);
        }
    }
    else if (key == "runstop")
    {
        if (LoggedRun* run = FindRun(static_cast<unsigned long>(std::strtoul(value.c_str(), nullptr, 10))))
            run->stopAt = second;
    }
    else if (key == "claim")
        gClaim = first;
    else if (key == "nvm")
    {
        std::fill(gMemory.begin(), gMemory.end(), 0xFF);
        if (value != "erased")
            if (FILE* file = std::fopen(value.c_str(), "rb"))
            {
                const size_t read = std::fread(gMemory.data(), 1, gMemory.size(), file);
                (void)read;
                std::fclose(file);
            }
    }
    else if (key == "nvmdump")
        gMemoryDump = value;
    else if (key == "cleanupafter")
    {
        gCleanupAfter = first;
        gCleanupAfterStep = second;
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    gFd = std::atoi(argv[1]);
    gLog = std::fopen(argv[2], "w");
    if (!gLog)
        return 3;
    // A host that closes its end while an answer is still being written
    // ends the peer as any hang-up does (Send exits with 0): a broken pipe
    // must not kill it, which its test would take for a crash.
    std::signal(SIGPIPE, SIG_IGN);
    SignalReady();
    for (int i = 3; i < argc; ++i)
        ParseOption(argv[i]);
    for (size_t i = 0; i < gMemory.size(); ++i)
        gMemory[i] = static_cast<unsigned char>(i * 7 + 3);
    for (int i = 3; i < argc; ++i)
        if (std::strncmp(argv[i], "nvm=", 4) == 0)
            ParseOption(argv[i]);

    if (gDeaf)
    {
        // Takes nothing: the host's writes fill the socket and time out.
        for (;;)
        {
            pollfd watch{gFd, 0, 0};
            if (::poll(&watch, 1, 50) > 0 && (watch.revents & (POLLHUP | POLLERR)))
                return 0;
        }
    }

    std::vector<unsigned char> pending;
    unsigned char buffer[4096];
    for (;;)
    {
        pollfd watch{gFd, POLLIN, 0};
        ::poll(&watch, 1, gMeasuring || gStreamRun >= 0 ? 2 : 50);
        if (watch.revents & (POLLIN | POLLHUP | POLLERR))
        {
            const ssize_t n = ::read(gFd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            pending.insert(pending.end(), buffer, buffer + n);
        }
        // Command blobs: 0x40, length, counter, checksum, type, data.
        for (;;)
        {
            const auto at = std::find(pending.begin(), pending.end(), 0x40);
            pending.erase(pending.begin(), at);
            if (pending.size() < 2 || pending.size() < pending[1])
                break;
            const int length = pending[1];
            if (length >= 5 && pending[3] == Checksum(pending.data(), length))
            {
                Handle(pending.data(), length);
                if (gHangUp.count(pending[4]))
                {
                    std::fclose(gLog);
                    return 0;
                }
                pending.erase(pending.begin(), pending.begin() + length);
            }
            else
                pending.erase(pending.begin());
        }
        if (gMeasuring)
            Measure();
        StreamRun();
    }
    std::fclose(gLog);
    return 0;
}
