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
//            flashed=<v> (the firmware version once a base code image has
//                come whole: the new firmware runs; 6.0627 by default, the
//                version of the tests' firmware files),
//            reading=<v> (the answer of every channel reading, 1.5),
//            readingdelay=<ms> (every channel reading is answered that
//                long after it came; at once by default),
//            ids=<a>:<b>:... (the auto-ID numbers of channels 1, 2, ...;
//                six zeros by default; as many as given are sent),
//            plugged=<a>:<b>:... (the auto-ID numbers once SIGUSR1 has
//                arrived: sensors plugged in, or pulled out, meanwhile),
//            memcount=<n> (how many numbers a smart-sensor read sends, 128),
//            closeafter=<b> (the peer ends once it has received the
//                smart-sensor write block b, closing its end),
//            busy=<ms> (the line is held busy: the answer to "{80,0}"
//                goes out one byte every ms milliseconds, while the
//                commands that come meanwhile are still taken and logged),
//            events41=<n>, events42=<n> (events recorded on the digital
//                channel ID: event k, from 1, has the state word
//                (k + ID) % 2 and the time k / 100, plus 0.005 on 42),
//            columns=<c>, points=<p> (a finished non-real-time run of c
//                columns of p points; the last is the time column),
//            shortbefore=<j> (column j is preceded by a text block one
//                point short),
//            extra=<e> (a stored run's upload sends e points more than
//                the run holds),
//            rtrecords=<n>, rtvalues=<v>, rtzero=<a>:<b>:..., rtpace=<ms>
//                (a real-time run: n records of v values, one every ms
//                milliseconds (5), records a, b, ... stamped with time 0),
//            live=<a>:<b>:... (the values of every live record; see below),
//            every=<ms> (the pause between two live records, 20),
//            livecount=<n> (no more than n live records; all by default),
//            insert=<k>:<n> (after live record k, a text block of the
//                numbers 1 to n; may be given more than once),
//            mute=<n> (after n event data requests, no data request is
//                answered any more; the counts still are),
//            eventsafter=<n> (the digital channels report no events until
//                "s{6,0}" has arrived n times).
//
// Live records: once "s{3, period, -1, 0}" arrives, a record of the live
// values followed by the period is sent every few milliseconds until "s" or
// "s{6,0}" arrives: a text block, or after "s{4,0,-1}" a binary block (each
// value a 2-byte big-endian integer, the period a 4-byte one in units of
// 0.1 ms, on serial a trailing byte).
//
// Digital events:
//   {12, ID, 0}                  the number of events, "{ n }";
//   {12, ID, -1 or -3, first, last}  the state words of those events;
//   {12, ID, -2, first, last}    their times.
// After "s{4,0,-1}" the state words and times go as binary blocks instead
// (each a 4-byte big-endian number, a time in units of 0.4 microseconds)
// with, on serial, a trailing byte; "s{4,0,0}" returns to text.
// Collections: "s{3,P,-1,0}" streams the rtrecords= records in binary, the
// values then the time: value c (from 0) of record k (from 0) is the code
// 100 * (c + 1) + k (2 bytes big-endian, code << 4), its time P in 0.1 ms
// units (4 bytes); on serial each record has a trailing byte, on USB each
// record is the first group of a 64-byte packet. "s{3,P,N,...}" stores a
// run of N points per column for upload ("g" below); "s{3,-1}" stores it
// again. Without columns=, no column is ever sent: the upload never ends.
// Non-real-time columns: each "g" sends the next column, point i of column
// j being j * 1000 + i; as text "{ ... }", or after "s{4,0,-1}" as a binary
// block (2-byte big-endian codes value << 4, the time column 4-byte
// big-endian integers) and, on serial, a trailing byte.
//
// Sensor identification and smart-sensor memory:
//   {80, 0}        the auto-ID numbers, padded to 89 bytes;
//   {8, ID, 0}     the auto-ID number of the channel ID (1 to 4, 11, 12),
//                  padded to 47 bytes;
//   {110, ch, -1}  the image of the channel index ch (128 numbers: number i
//                  is i, but number 3 is 300);
//   {111, ID, b, eight numbers}  stores the numbers in block b of the image
//                  of the channel ID.
// Every other command is only logged.
//
// Firmware updates:
//   {201, 955, 3, 2}   "DATE:" and the stored Numerine date (option date=);
//   {201, 1, 0, 0, 83.1}  "{ 83.1, <space> }" padded to 117 bytes (option
//                  space=, 1000000 by default: room for any program).
// Lines that end in "\n" are the loader's: the reset line makes the peer
// answer "; OK\r\n" to the first keep-alive ";\n" after it; a banner
// ("; " and a text) is answered "; OK\r\n" and opens an image (a user
// image when the banner names one, else the base code), whose every line is
// answered with one line, up to the end-of-file record ":00000001FF". The
// image goes to the file "<log file>.user" or "<log file>.base", and the
// log gets "image user|base <bytes>". The log holds "RESET", ";" for each
// keep-alive and each banner without its "\n".
// Loader scenarios: hanguplast (the peer ends after receiving the last line
// of an image, unanswered), hangupreset (it ends on the reset line),
// badbanner (banners are answered "; ERROR 7\r\n", the lines after them
// as ever), thirdstatus (after
// the base code the first two status requests get a bad check value).
// Remote logging (a stored run and the interface's data lists):
//   Options: state=<n> (status field 13, 3 by default), stopstate=<n> (the
//            state after "s{6,0}"; unchanged by default), interval=<v>,
//            trigger=<v>, first=<n>, stored=<n> (status fields 4, 5, 14,
//            15: 0.5, 1, 0, 0 by default), logged=<digits> (the channel
//            indexes holding data, "12" for 1 and 2), fetches=<n> (only the
//            first n "g{x}" are answered), listdelta=<n> (each answered
//            range has n values more, or fewer when negative), countbytes=<n>
//            (the list count reply is cut to n bytes), listsize=<v> (the
//            answer of every list size request), archive=<a>:<b>:... (a
//            marked list holding those values exists).
//   {8, ID, 1}              "{ 1, 0, 0 }" when the channel holds data, else
//                           "{ 0, 0, 0 }", padded to 47 bytes;
//   {5, ID, 0, first, last} the range the next "g{x}" sends: point p of
//                           channel index c is c * 10000 + p;
//   "s{201,1,0,0}"          "{ 0, 0, 0, 0, n }" with n lists, 117 bytes;
//   {201, 2, 911, n}        the markers of list n, or "{ 0, 0 }", 33 bytes;
//   {201, 11, 911, n}       deletes list n;
//   {201, 941, size, 0, a, b}  a new list of size zeros marked a, b;
//   {201, 942, n, p, ...}   stores the values in list n from position p (1 on);
//   {201, 944, n}           "{ size }", 19 bytes;
//   {201, 945, n, 1, 0}     the values of list n, 14 x size + 5 bytes;
//   "g" (without a run of columns)  "{ 0 }" (ready), 19 bytes.
//
// Import of what a Tarvik collected on its own (scenario "import"): it
// answers the numeric commands of a CBL 2 (tests/peers/CBL2Unit.h, whose
// options it takes) after "s{...}", each answer sent on the "g" that follows
// as "{ a, b, ... }"; a label as { 3 } "<label>". Options: label=<text>
// (sent as it stands for every label), empty=<l> (stored list l answers
// "{}").
//
// The status reply is 243 bytes: 17 numbers in braces padded with blanks:
// firmware, error value 42, battery, 8888, then 4..15 as 0.5, 1, 0, ...,
// the collection state 3 at index 13, and the device ID 31415.
#include "CBL2Unit.h"
#include "PeerReady.h"
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <mutex>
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
int gReadingDelayMs = 0;
std::vector<double> gIDs(6, 0.0);
// The auto-IDs after SIGUSR1, and whether it came.
std::vector<double> gPluggedIDs;
volatile std::sig_atomic_t gPlugged = 0;
int gMemoryCount = 128;
int gCloseAfterBlock = -1;
int gBusyByteMs = 0;
// The smart-sensor images of channel indexes 1 to 6 (index 0 unused).
std::vector<std::vector<double>> gImages;
// The events of digital channel IDs 41 and 42.
int gEvents[2] = {0, 0};
int gColumns = 0;
int gPoints = 0;
int gShortBefore = -1;
int gNextColumn = 0;
int gExtra = 0;
int gRTRecords = 0;
int gRTValues = 0;
int gRTPace = 5;
std::vector<int> gRTZero;
std::atomic<bool> gBinary{false}; // read by the streaming thread
int gStatusRequests = 0;
int gReadings = 0;
std::string gLogPath;
std::string gNumerineDate = "01.01.00";
double gSpace = 1000000;
double gFlashed = 6.0627;
// The loader: waiting for the keep-alive after a reset, receiving an image.
bool gAwaitingKeepAlive = false;
bool gInImage = false;
bool gUserImage = false;
std::string gImage;
bool gBaseCodeReceived = false;
int gStatusAfterBaseCode = 0;
double gState = 3;
double gStopState = -1;
double gInterval = 0.5;
double gTrigger = 1;
double gFirst = 0;
double gStored = 0;
std::string gLogged;
int gFetchAnswers = -1;
int gFetches = 0;
int gListDelta = 0;
size_t gCountBytes = 117;
bool gListSizeSet = false;
double gListSize = 0;
struct DataList
{
    double markerA = 0;
    double markerB = 0;
    std::vector<double> values;
};
std::vector<DataList> gLists;
int gRequestedChannel = 0;
long gRequestedFirst = 0;
long gRequestedLast = -1;
// The live records.
std::vector<double> gLiveValues;
int gLiveEveryMs = 20;
int gLiveCount = 0;
std::vector<std::pair<int, int>> gExtras;
std::atomic<bool> gStreaming{false};
std::atomic<double> gLivePeriod{0.0};
int gMuteAfter = -1;
int gEventsAfterStops = 0;
int gStops = 0;
int gEventDataRequests = 0;
// The import: the unit, the last command's answer, the label and empty
// list options.
CBL2Unit gUnit;
std::vector<double> gImportCommand;
std::vector<double> gImportAnswer;
std::string gLabelReply;
double gEmptyList = -1;
// Replies and live records are sent whole, one at a time.
std::mutex gSendMutex;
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
    const std::lock_guard<std::mutex> lock(gSendMutex);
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
    std::vector<double> values = {gFirmware, 42, gBattery, 8888, gInterval, gTrigger, 0, 0, 0,
                                  0,         0,  0,        0,    gState,    gFirst,   gStored, 31415};
    if (gScenario == "badcheck")
        values[3] = 8888.0001;
    if (gScenario == "thirdstatus" && gBaseCodeReceived && ++gStatusAfterBaseCode < 3)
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

// The numbers of a command "s{a,b,...}"; empty for any other text.
std::vector<double> CommandNumbers(const std::string& command)
{
    std::vector<double> numbers;
    if (command.size() < 3 || command.compare(0, 2, "s{") != 0 || command.back() != '}')
        return numbers;
    const std::string inside = command.substr(2, command.size() - 3);
    size_t start = 0;
    while (start <= inside.size())
    {
        const size_t comma = inside.find(',', start);
        const std::string piece =
            inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        numbers.push_back(std::atof(piece.c_str()));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return numbers;
}

// "{ a, b, ... }" padded with blanks to the size (none for 0).
std::string Reply(const std::vector<double>& values, size_t size)
{
    std::string reply = "{";
    for (size_t i = 0; i < values.size(); ++i)
        reply += (i ? ", " : " ") + Number(values[i]);
    reply += " }";
    if (reply.size() < size)
        reply.resize(size, ' ');
    return reply;
}

// The channel index of a channel ID; 0 for none.
int IndexOfChannelID(double id)
{
    const int n = static_cast<int>(id);
    if (n >= 1 && n <= 4)
        return n;
    if (n == 11 || n == 12)
        return n - 6;
    return 0;
}

// The auto-IDs the channels report now.
const std::vector<double>& CurrentIDs()
{
    return gPlugged ? gPluggedIDs : gIDs;
}

// Answers the identification and smart-sensor commands; false for others.
bool AnswerSensorCommand(const std::string& command)
{
    const std::vector<double> numbers = CommandNumbers(command);
    if (numbers.empty())
        return false;
    const std::vector<double>& ids = CurrentIDs();
    const int code = static_cast<int>(numbers[0]);
    if (code == 80 && numbers.size() == 2)
    {
        if (gBusyByteMs <= 0)
            Send(Reply(ids, 89));
        else
            std::thread([reply = Reply(ids, 89)] {
                for (char byte : reply)
                {
                    Pause(gBusyByteMs);
                    Send(std::string(1, byte));
                }
            }).detach();
        return true;
    }
    if (code == 8 && numbers.size() == 3)
    {
        const int index = IndexOfChannelID(numbers[1]);
        Send(Reply({index >= 1 && static_cast<size_t>(index) <= ids.size() ? ids[index - 1] : 0.0}, 47));
        return true;
    }
    if (code == 110 && numbers.size() == 3)
    {
        const int index = static_cast<int>(numbers[1]);
        if (index < 1 || index > 6)
            return true;
        std::vector<double> image = gImages[static_cast<size_t>(index)];
        image.resize(static_cast<size_t>(gMemoryCount), 0.0);
        Send(Reply(image, 0));
        return true;
    }
    if (code == 111 && numbers.size() == 11)
    {
        const int index = IndexOfChannelID(numbers[1]);
        const int block = static_cast<int>(numbers[2]);
        if (index >= 1 && block >= 0 && block < 16)
            for (size_t i = 0; i < 8; ++i)
                gImages[static_cast<size_t>(index)][static_cast<size_t>(block) * 8 + i] = numbers[3 + i];
        if (block == gCloseAfterBlock)
        {
            ::close(gFd);
            std::exit(0);
        }
        return true;
    }
    return false;
}

void AppendBigEndian(std::string& bytes, unsigned long value, int width)
{
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xff);
}

double EventWord(int id, int k)
{
    return (k + id) % 2;
}

double EventTime(int id, int k)
{
    return k / 100.0 + (id == 42 ? 0.005 : 0.0);
}

// Answers the digital event commands; false for others.
bool AnswerEventCommand(const std::vector<double>& numbers)
{
    if (numbers.size() < 3 || static_cast<int>(numbers[0]) != 12)
        return false;
    const int id = static_cast<int>(numbers[1]);
    if (id != 41 && id != 42)
        return false;
    const int available = gStops >= gEventsAfterStops ? gEvents[id - 41] : 0;
    const int mode = static_cast<int>(numbers[2]);
    if (mode == 0 && numbers.size() == 3)
    {
        Send(Reply({static_cast<double>(available)}, 0));
        return true;
    }
    if (numbers.size() != 5 || (mode != -1 && mode != -2 && mode != -3))
        return false;
    if (gMuteAfter >= 0 && gEventDataRequests >= gMuteAfter)
        return true;
    ++gEventDataRequests;
    std::vector<double> values;
    for (int k = std::max(1, static_cast<int>(numbers[3])); k <= std::min(available, static_cast<int>(numbers[4]));
         ++k)
        values.push_back(mode == -2 ? EventTime(id, k) : EventWord(id, k));
    if (!gBinary)
    {
        Send(Reply(values, 0));
        return true;
    }
    std::string block;
    for (double value : values)
        AppendBigEndian(block,
                        mode == -2 ? static_cast<unsigned long>(std::llround(value / 4e-7))
                                   : static_cast<unsigned long>(value),
                        4);
    if (!gUSB)
        block += '\x5a';
    Send(block);
    return true;
}

// The next column of the finished run.
void SendColumn()
{
    if (gNextColumn >= gColumns)
        return;
    const int j = gNextColumn++;
    std::vector<double> values;
    for (int i = 0; i < gPoints + gExtra; ++i)
        values.push_back(j * 1000 + i);
    if (!gBinary)
    {
        if (j == gShortBefore)
            Send(Reply(std::vector<double>(values.begin(), values.end() - 1), 0));
        Send(Reply(values, 0));
        return;
    }
    std::string block;
    const bool time = j == gColumns - 1;
    for (double value : values)
        AppendBigEndian(block, time ? static_cast<unsigned long>(value) : static_cast<unsigned long>(value) << 4,
                        time ? 4 : 2);
    if (!gUSB)
        block += '\x5a';
    Send(block);
}

// Answers the remote-logging and data-list commands; false for others.
bool AnswerRemoteCommand(const std::string& command)
{
    const std::vector<double> numbers = CommandNumbers(command);
    const int code = numbers.empty() ? -1 : static_cast<int>(numbers[0]);
    if (command == "s{6,0}" && gStopState >= 0)
        gState = gStopState;
    if (command == "g" && gColumns == 0)
    {
        Send(Reply({0}, 19));
        return true;
    }
    if (command == "g{x}")
    {
        ++gFetches;
        if (gFetchAnswers >= 0 && gFetches > gFetchAnswers)
            return true;
        std::vector<double> values;
        const long last = gRequestedLast + gListDelta;
        for (long p = gRequestedFirst; p <= last; ++p)
            values.push_back(gRequestedChannel * 10000.0 + static_cast<double>(p));
        Send(Reply(values, 0));
        return true;
    }
    if (code == 8 && numbers.size() == 3 && numbers[2] == 1)
    {
        const int index = IndexOfChannelID(numbers[1]);
        const bool held = index > 0 && gLogged.find(static_cast<char>('0' + index)) != std::string::npos;
        Send(Reply({held ? 1.0 : 0.0, 0, 0}, 47));
        return true;
    }
    if (code == 5 && numbers.size() == 5)
    {
        gRequestedChannel = IndexOfChannelID(numbers[1]);
        gRequestedFirst = static_cast<long>(numbers[3]);
        gRequestedLast = static_cast<long>(numbers[4]);
        return true;
    }
    if (code != 201 || numbers.size() < 3)
        return false;
    const int what = static_cast<int>(numbers[1]);
    const auto list = [&](double n) -> DataList*
    {
        const long i = static_cast<long>(n);
        return i >= 1 && static_cast<size_t>(i) <= gLists.size() ? &gLists[static_cast<size_t>(i - 1)] : nullptr;
    };
    if (what == 1 && numbers.size() == 4)
    {
        std::string reply = Reply({0, 0, 0, 0, static_cast<double>(gLists.size())}, 117);
        reply.resize(std::min(reply.size(), gCountBytes));
        Send(reply);
    }
    else if (what == 2 && numbers.size() == 4 && static_cast<int>(numbers[2]) == 911)
    {
        const DataList* found = list(numbers[3]);
        Send(Reply({found ? found->markerA : 0.0, found ? found->markerB : 0.0}, 33));
    }
    else if (what == 11 && numbers.size() == 4 && static_cast<int>(numbers[2]) == 911)
    {
        if (list(numbers[3]))
            gLists.erase(gLists.begin() + static_cast<long>(numbers[3]) - 1);
    }
    else if (what == 941 && numbers.size() == 6)
        gLists.push_back({numbers[4], numbers[5], std::vector<double>(static_cast<size_t>(numbers[2]), 0.0)});
    else if (what == 942 && numbers.size() >= 4)
    {
        if (DataList* found = list(numbers[2]))
            for (size_t i = 4; i < numbers.size(); ++i)
            {
                const size_t at = static_cast<size_t>(numbers[3]) - 1 + (i - 4);
                if (at < found->values.size())
                    found->values[at] = numbers[i];
            }
    }
    else if (what == 944 && numbers.size() == 3)
    {
        const DataList* found = list(numbers[2]);
        Send(Reply({gListSizeSet ? gListSize : found ? static_cast<double>(found->values.size()) : 0.0}, 19));
    }
    else if (what == 945 && numbers.size() == 5)
    {
        const DataList* found = list(numbers[2]);
        const std::vector<double> values = found ? found->values : std::vector<double>();
        Send(Reply(values, 14 * values.size() + 5));
    }
    return true;
}

// Sends the live records while a real-time collection runs.
void StreamLiveRecords()
{
    int sent = 0;
    for (;;)
    {
        Pause(gLiveEveryMs);
        if (!gStreaming || gLiveValues.empty() || (gLiveCount > 0 && sent >= gLiveCount))
            continue;
        if (gBinary)
        {
            std::string block;
            for (double value : gLiveValues)
                AppendBigEndian(block, static_cast<unsigned long>(value), 2);
            AppendBigEndian(block, static_cast<unsigned long>(std::llround(gLivePeriod * 10000)), 4);
            if (!gUSB)
                block += '\x5a';
            Send(block);
        }
        else
        {
            std::vector<double> record = gLiveValues;
            record.push_back(gLivePeriod);
            Send(Reply(record, 0));
        }
        ++sent;
        for (const auto& [after, count] : gExtras)
            if (after == sent)
            {
                std::vector<double> extra;
                for (int i = 1; i <= count; ++i)
                    extra.push_back(i);
                Send(Reply(extra, 0));
            }
    }
}

// The real-time run at the period P: every record, then the run ends.
void StreamRealTime(double period)
{
    const auto stamp = static_cast<unsigned long>(period * 10000 + 0.5);
    for (int k = 0; k < gRTRecords; ++k)
    {
        std::string record;
        for (int c = 0; c < gRTValues; ++c)
            AppendBigEndian(record, static_cast<unsigned long>(100 * (c + 1) + k) << 4, 2);
        const bool zero = std::find(gRTZero.begin(), gRTZero.end(), k) != gRTZero.end();
        AppendBigEndian(record, zero ? 0 : stamp, 4);
        if (gUSB)
            record.resize(64, '\0'); // groups 2 to 4 empty: one record a packet
        else
            record += '\x5a';
        Send(record);
        Pause(gRTPace);
    }
}

// Collect commands: a real-time run streams, a stored run waits for "g".
void AnswerCollectCommand(const std::vector<double>& numbers)
{
    if (numbers.size() < 2 || static_cast<int>(numbers[0]) != 3)
        return;
    if (numbers.size() == 2 && numbers[1] == -1)
    {
        gNextColumn = 0;
        return;
    }
    if (numbers.size() < 4)
        return;
    if (numbers[2] == -1)
        StreamRealTime(numbers[1]);
    else
    {
        gPoints = static_cast<int>(numbers[2]);
        gNextColumn = 0;
    }
}

// The import's commands: each answered on the "g" after it.
void AnswerImport(const std::string& command)
{
    if (command == "s")
        return;
    if (command != "g")
    {
        gImportCommand = CommandNumbers(command);
        gImportAnswer = gUnit.Answer(gImportCommand);
        return;
    }
    if (CBL2Unit::IsLabelRequest(gImportCommand))
        Send(gLabelReply.empty() ? "{ 3 } \"" + CBL2Unit::Label(gImportCommand[3]) + "\"\r\n" : gLabelReply);
    else if (gImportCommand.size() == 3 && gImportCommand[0] == 201 && gImportCommand[1] == 35 &&
             gImportCommand[2] == gEmptyList)
        Send("{}");
    else
        Send(Reply(gImportAnswer, 0));
}

void Answer(const std::string& command)
{
    Log(command);
    if (gScenario == "silent")
        return;
    if (gScenario == "import")
    {
        AnswerImport(command);
        return;
    }
    if (gScenario == "binary")
    {
        std::string packet(64, '\0');
        for (int i = 0; i < 32; ++i)
            packet[static_cast<size_t>(i)] = static_cast<char>(i + 1);
        Send(packet);
        return;
    }
    // The firmware queries first: the data-list commands share their code 201.
    if (command == "s{201,955,3,2}")
    {
        Send("DATE:" + gNumerineDate);
        return;
    }
    if (command == "s{201,1,0,0,83.1}")
    {
        Send(Reply({83.1, gSpace}, 117));
        return;
    }
    if (AnswerRemoteCommand(command) || AnswerSensorCommand(command) || AnswerEventCommand(CommandNumbers(command)))
        return;
    const std::vector<double> numbers = CommandNumbers(command);
    if (numbers.size() == 4 && numbers[0] == 3 && numbers[2] == -1 && numbers[1] > 0)
    {
        gLivePeriod = numbers[1];
        gStreaming = true;
    }
    else if (command == "s" || command == "s{6,0}")
        gStreaming = false;
    if (command == "s{6,0}")
        ++gStops;
    if (command == "s{4,0,-1}")
        gBinary = true;
    else if (command == "s{4,0,0}")
        gBinary = false;
    else if (command.rfind("s{3,", 0) == 0)
        AnswerCollectCommand(CommandNumbers(command));
    else if (command == "g")
        SendColumn();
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
        if (gReadingDelayMs > 0)
            Pause(gReadingDelayMs);
        Send(reply);
    }
}

void HangUp()
{
    ::close(gFd);
    std::exit(0);
}

// One line of an image, its "\n" included.
void ImageLine(const std::string& line)
{
    gImage += line;
    if (line.compare(0, 11, ":00000001FF") != 0)
    {
        Send("+\r\n");
        return;
    }
    const std::string name = gUserImage ? "user" : "base";
    if (FILE* file = std::fopen((gLogPath + "." + name).c_str(), "wb"))
    {
        std::fwrite(gImage.data(), 1, gImage.size(), file);
        std::fclose(file);
    }
    Log("image " + name + " " + std::to_string(gImage.size()));
    gInImage = false;
    gImage.clear();
    if (!gUserImage)
    {
        gBaseCodeReceived = true;
        gFirmware = gFlashed;
    }
    if (gScenario == "hanguplast")
        HangUp();
    Send("+\r\n");
}

// A line of the loader's, ended by "\n" (included).
void LoaderLine(const std::string& line)
{
    if (line == "; ResetALL ResetAll ResetAll ResetAll \n")
    {
        Log("RESET");
        if (gScenario == "hangupreset")
            HangUp();
        gAwaitingKeepAlive = true;
        return;
    }
    if (line == ";\n")
    {
        Log(";");
        if (gAwaitingKeepAlive)
            Send("; OK\r\n");
        gAwaitingKeepAlive = false;
        return;
    }
    if (line.compare(0, 2, "; ") != 0)
        return;
    Log(line.substr(0, line.size() - 1));
    // Refused, but the lines that follow are answered all the same, as an
    // interface that is not in its loader answers anything.
    Send(gScenario == "badbanner" ? "; ERROR 7\r\n" : "; OK\r\n");
    gInImage = true;
    gUserImage = line.find("USER IMAGE") != std::string::npos;
    gImage.clear();
}

// Commands end in "\r", loader lines and image lines in "\n".
void Feed(char byte, std::string& pending)
{
    pending += byte;
    if (gInImage)
    {
        if (byte == '\n')
        {
            ImageLine(pending);
            pending.clear();
        }
        return;
    }
    if (byte == '\r')
    {
        pending.pop_back();
        Answer(pending);
        pending.clear();
    }
    else if (byte == '\n')
    {
        // The reset line begins with an empty line.
        if (pending != "\n")
            LoaderLine(pending);
        pending.clear();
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
        Feed(static_cast<char>(ReadSerialByte()), command);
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
            Feed(packet[i], command);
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
    gLogPath = argv[2];
    gLog = std::fopen(argv[2], "a");
    if (!gLog)
        return 2;
    gUSB = std::string(argv[3]) == "usb";
    gScenario = argv[4];
    gImages.assign(7, std::vector<double>(128, 0.0));
    for (std::vector<double>& image : gImages)
    {
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<double>(i);
        image[3] = 300;
    }
    for (int i = 5; i < argc; ++i)
    {
        const std::string option = argv[i];
        const size_t equals = option.find('=');
        if (equals == std::string::npos)
            continue;
        if (gScenario == "import" && gUnit.SetOption(option.substr(0, equals), option.substr(equals + 1)))
            continue;
        if (option.compare(0, equals, "label") == 0)
        {
            gLabelReply = option.substr(equals + 1);
            continue;
        }
        if (option.compare(0, equals, "logged") == 0)
        {
            gLogged = option.substr(equals + 1);
            continue;
        }
        if (option.compare(0, equals, "archive") == 0)
        {
            DataList archive{5173, 2981, {}};
            const std::string list = option.substr(equals + 1);
            size_t start = 0;
            for (;;)
            {
                const size_t colon = list.find(':', start);
                archive.values.push_back(std::atof(list.substr(start, colon - start).c_str()));
                if (colon == std::string::npos)
                    break;
                start = colon + 1;
            }
            gLists.push_back(archive);
            continue;
        }
        if (option.compare(0, equals, "live") == 0 || option.compare(0, equals, "insert") == 0)
        {
            std::vector<double> list;
            std::string text = option.substr(equals + 1);
            size_t start = 0;
            for (;;)
            {
                const size_t colon = text.find(':', start);
                list.push_back(std::atof(text.substr(start, colon - start).c_str()));
                if (colon == std::string::npos)
                    break;
                start = colon + 1;
            }
            if (option[0] == 'l')
                gLiveValues = list;
            else if (list.size() == 2)
                gExtras.emplace_back(static_cast<int>(list[0]), static_cast<int>(list[1]));
            continue;
        }
        if (option.compare(0, equals, "rtzero") == 0)
        {
            std::string list = option.substr(equals + 1);
            size_t start = 0;
            for (;;)
            {
                const size_t colon = list.find(':', start);
                gRTZero.push_back(std::atoi(list.substr(start, colon - start).c_str()));
                if (colon == std::string::npos)
                    break;
                start = colon + 1;
            }
            continue;
        }
        if (option.compare(0, equals, "ids") == 0 || option.compare(0, equals, "plugged") == 0)
        {
            std::vector<double>& ids = option[0] == 'i' ? gIDs : gPluggedIDs;
            ids.clear();
            std::string list = option.substr(equals + 1);
            size_t start = 0;
            for (;;)
            {
                const size_t colon = list.find(':', start);
                ids.push_back(std::atof(list.substr(start, colon - start).c_str()));
                if (colon == std::string::npos)
                    break;
                start = colon + 1;
            }
            continue;
        }
        if (option.compare(0, equals, "date") == 0)
        {
            gNumerineDate = option.substr(equals + 1);
            continue;
        }
        const double value = std::atof(option.c_str() + equals + 1);
        const std::string name = option.substr(0, equals);
        if (name == "battery")
            gBattery = value;
        else if (name == "firmware")
            gFirmware = value;
        else if (name == "flashed")
            gFlashed = value;
        else if (name == "reading")
            gReading = value;
        else if (name == "readingdelay")
            gReadingDelayMs = static_cast<int>(value);
        else if (name == "memcount")
            gMemoryCount = static_cast<int>(value);
        else if (name == "closeafter")
            gCloseAfterBlock = static_cast<int>(value);
        else if (name == "busy")
            gBusyByteMs = static_cast<int>(value);
        else if (name == "events41")
            gEvents[0] = static_cast<int>(value);
        else if (name == "events42")
            gEvents[1] = static_cast<int>(value);
        else if (name == "columns")
            gColumns = static_cast<int>(value);
        else if (name == "points")
            gPoints = static_cast<int>(value);
        else if (name == "shortbefore")
            gShortBefore = static_cast<int>(value);
        else if (name == "space")
            gSpace = value;
        else if (name == "state")
            gState = value;
        else if (name == "stopstate")
            gStopState = value;
        else if (name == "interval")
            gInterval = value;
        else if (name == "trigger")
            gTrigger = value;
        else if (name == "first")
            gFirst = value;
        else if (name == "stored")
            gStored = value;
        else if (name == "fetches")
            gFetchAnswers = static_cast<int>(value);
        else if (name == "listdelta")
            gListDelta = static_cast<int>(value);
        else if (name == "countbytes")
            gCountBytes = static_cast<size_t>(value);
        else if (name == "listsize")
        {
            gListSizeSet = true;
            gListSize = value;
        }
        else if (name == "every")
            gLiveEveryMs = std::max(1, static_cast<int>(value));
        else if (name == "livecount")
            gLiveCount = static_cast<int>(value);
        else if (name == "mute")
            gMuteAfter = static_cast<int>(value);
        else if (name == "eventsafter")
            gEventsAfterStops = static_cast<int>(value);
        else if (name == "extra")
            gExtra = static_cast<int>(value);
        else if (name == "rtrecords")
            gRTRecords = static_cast<int>(value);
        else if (name == "rtvalues")
            gRTValues = static_cast<int>(value);
        else if (name == "rtpace")
            gRTPace = static_cast<int>(value);
        else if (name == "empty")
            gEmptyList = value;
    }
    if (!gPluggedIDs.empty())
        std::signal(SIGUSR1, [](int) { gPlugged = 1; });
    std::thread(StreamLiveRecords).detach();
    SignalReady();
    if (gUSB)
        RunUSB();
    else
        RunSerial();
    std::fclose(gLog);
    return 0;
}
