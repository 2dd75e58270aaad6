// A simulated calculator at the far end of a link: a USB link (the link cable
// or the calculator's own port), a SOCK_SEQPACKET socket whose every message
// is one USB packet, or a serial port, the master side of a pseudo-terminal.
// What it receives and does is appended to the log file.
//
//   peer_ticalc <fd> <log file> <scenario> [argument ...]
//     send <hex>  sends the bytes (two hexadecimal digits each) as one
//                 packet before it reports that it is up, logs "sent <n>",
//                 then logs each packet it receives as "got <hex>" until the
//                 host closes its end
//     echo        sends every packet back as it came, logging it as
//                 "got <hex>", until the host closes its end
//     silent      sends nothing; logs what it receives as "got <hex>"
//     link <machine id> [option ...]
//                 plays a calculator of the machine id (two hexadecimal
//                 digits) on the classic link packets, on a socket or a
//                 pseudo-terminal; logs every packet received as "got <hex>"
//                 (header, then any data with its checksum). Its variables:
//                 TI-73/82/83/83 Plus/86 (74, 82, 83, 73, 86): lists L1
//                 {1, 2.5, -3} and L2 {}, matrix [B], function Y1 and the
//                 named list ABC {10, 20}; TI-89/92/92 Plus (98, 89, 88): a
//                 directory of the list "main\data1" {1.5, -2, 300}, the data
//                 table "main\tab1" (columns 1 {1, 2} titled "time" and 2
//                 {3.5, 4} titled "temp"), the function y1 and the folder
//                 "main". Options:
//                   zero-first  the first answer to a ready check carries
//                               machine id 00
//                   ti92        answers the ready check with its own (89 68)
//                   refuse      answers every check with CHK (5a)
//                   chk         answers every request with CHK
//                   bad-sum     sends its data with a wrong checksum
//                   bad-sum-high  sends a variable's contents with the high
//                               byte of their checksum wrong (the low byte
//                               right)
//                   short       sends a list's data packet cut short
//                   mute=<n>    answers nothing from the n-th packet on
//                   push        (TI-82, TI-85) sends lists on its own once
//                               found (logs "pushed"):
//                               a TI-82 L1 {5, 6}, a TI-85 ABC {1, 2} and
//                               ABC {3, 4}
//                 Machine ids 10 (CBL) and 42 (CBL 2) play the unit driven
//                 by numeric command lists: it answers the ready check with
//                 its machine id, everything else with the machine id 19.
//                 Each command list is logged as "command <field>|<field>..."
//                 (the 13 characters of each value as sent). Options:
//                   status=<a>:<b>:...   the status answer (CBL: 8 values,
//                                        the channels 1 and 11 from index 6;
//                                        CBL 2: as CBL2Unit.h makes it)
//                   status2=<a>:<b>:...  (CBL) the status after the time
//                                        request {5, -1, 0, 1, 1}
//                   badthird    the third value of a channel answer does
//                               not start with a space
//                   garble=<a>:<b>:...  the answer to this command list
//                               comes with a wrong checksum
//                   deaf=<a>:<b>:...  answers nothing from this command
//                               list on (not even its acknowledge)
//                   mute=<n>    as above
//                 A CBL's channel c answers {c + 0.5, c + 1.5, c + 2.5}.
//                 A CBL 2 answers as tests/peers/CBL2Unit.h says, with its
//                 options; a label as its character codes.
//     direct [option ...]
//                 plays a calculator on its own USB port: raw packets (a
//                 big-endian 32-bit data size, a type, the data) that carry
//                 virtual packets. It grants a buffer size when asked,
//                 acknowledges every piece the host sends (00000002 05 e000)
//                 and waits for the host's acknowledgement of each piece it
//                 sends. Logs each raw packet received as "raw <type> <size>
//                 <data hex>" and each whole virtual packet as "packet
//                 <command> <payload hex>". It answers Greet with a
//                 GreetResponse of 3000 ms, Query with its identity (model
//                 0x73, "TI-84 Plus", "2.55"), GetDirectory with one
//                 DirectoryData for each variable and Done, and Get (logged
//                 "get <folder>|<name> <rest of the request, hex>") with two
//                 packets, the second holding the contents. Its variables:
//                 the Z80 lists L1 {1, 2.5, -3}, L2 {} and L3 (cut short:
//                 a count of 3, one number), the 68k list
//                 "main\data1" {1.5, -2, 300} and data table "main\tab1",
//                 a program "main\prgm1" and a picture Pic1. Options:
//                   grant=<n>        the buffer size granted (250)
//                   grant-type=<t>   the type of the buffer-size reply (2)
//                   ack=<hex>        the acknowledgement code it answers (e000)
//                   ack-type=<t>     the type of its acknowledgements (5)
//                   empty            holds no variables
//                   wait             sends a Wait packet before each answer
//                   greet-other      answers Greet with another command
//                   mute-query       answers no Query (logs "muted")
//                   error-get        answers Get with an Error packet 000e
//                   script=<hex>,... answers the first virtual packet with
//                                    these raw packets, whole, in turn
#include "CBL2Unit.h"
#include "PeerReady.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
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

// --- The classic link: a calculator of one model ---

bool gSocket = false;
std::vector<unsigned char> gPending;

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// One byte from the host. A socket closed by the host ends the peer; a
// pseudo-terminal whose port is closed waits for the next open.
unsigned char ReadLinkByte()
{
    while (gPending.empty())
    {
        unsigned char buffer[4096];
        const ssize_t n = ::read(gFd, buffer, sizeof buffer);
        if (n > 0)
            gPending.assign(buffer, buffer + n);
        else if (gSocket && n == 0)
            std::exit(0);
        else if (n < 0 && errno != EIO && errno != EINTR && errno != EAGAIN)
            std::exit(0);
        else
            Pause(2);
    }
    const unsigned char byte = gPending.front();
    gPending.erase(gPending.begin());
    return byte;
}

void SendLink(const std::vector<unsigned char>& bytes)
{
    // A USB packet holds at most 64 bytes.
    const std::size_t piece = gSocket ? 64 : bytes.size();
    for (std::size_t at = 0; at < bytes.size();)
    {
        const std::size_t count = std::min(piece, bytes.size() - at);
        const ssize_t n = ::write(gFd, bytes.data() + at, count);
        if (n > 0)
            at += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EIO)
            std::exit(0);
        else
            Pause(2);
    }
}

struct LinkOptions
{
    unsigned char model = 0;
    bool zeroFirst = false;
    bool ti92 = false;
    bool refuse = false;
    bool chk = false;
    bool badSum = false;
    bool badSumHigh = false;
    bool cutShort = false;
    bool push = false;
    int mute = -1;
};

LinkOptions gOptions;

std::vector<unsigned char> Packet(unsigned char command, const std::vector<unsigned char>& data = {})
{
    std::vector<unsigned char> bytes = {gOptions.model, command,
                                        static_cast<unsigned char>(data.size() & 0xFF),
                                        static_cast<unsigned char>(data.size() >> 8)};
    if (data.empty())
        return bytes;
    unsigned sum = 0;
    for (unsigned char byte : data)
        sum += byte;
    if (gOptions.badSum)
        ++sum;
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.push_back(static_cast<unsigned char>(sum & 0xFF));
    bytes.push_back(static_cast<unsigned char>((sum >> 8) & 0xFF));
    return bytes;
}

// The 14 decimal digits of |value| packed two to a byte, and its decimal
// exponent.
std::vector<unsigned char> Digits(double value, int* exponent)
{
    std::vector<unsigned char> bytes(7, 0);
    *exponent = 0;
    value = std::fabs(value);
    if (value == 0.0)
        return bytes;
    *exponent = static_cast<int>(std::floor(std::log10(value)));
    char text[32];
    std::snprintf(text, sizeof text, "%014.0f", value / std::pow(10.0, *exponent) * 1e13);
    for (int i = 0; i < 14; ++i)
        bytes[static_cast<std::size_t>(i / 2)] |=
            static_cast<unsigned char>((text[i] - '0') << (i % 2 ? 0 : 4));
    return bytes;
}

bool TenByteReals()
{
    return gOptions.model == 0x85 || gOptions.model == 0x86;
}

bool Is68k()
{
    return gOptions.model == 0x89 || gOptions.model == 0x88 || gOptions.model == 0x98;
}

// A Z80 real: flags, exponent (a byte biased by 0x80, or a little-endian
// word biased by 0xFC00), the digits.
std::vector<unsigned char> Z80Real(double value)
{
    int exponent = 0;
    const std::vector<unsigned char> digits = Digits(value, &exponent);
    std::vector<unsigned char> bytes = {static_cast<unsigned char>(value < 0 ? 0x80 : 0x00)};
    if (TenByteReals())
    {
        const unsigned word = 0xFC00u + static_cast<unsigned>(exponent);
        bytes.push_back(static_cast<unsigned char>(word & 0xFF));
        bytes.push_back(static_cast<unsigned char>((word >> 8) & 0xFF));
    }
    else
        bytes.push_back(static_cast<unsigned char>(0x80 + exponent));
    bytes.insert(bytes.end(), digits.begin(), digits.end());
    return bytes;
}

std::vector<unsigned char> Z80List(const std::vector<double>& values)
{
    std::vector<unsigned char> data = {static_cast<unsigned char>(values.size()), 0};
    for (double value : values)
    {
        const std::vector<unsigned char> real = Z80Real(value);
        data.insert(data.end(), real.begin(), real.end());
    }
    return data;
}

// A 68k list's elements, written so that reading backwards from its end
// gives them in order: the end tag, then the last value first.
std::vector<unsigned char> Elements68k(const std::vector<double>& values)
{
    std::vector<unsigned char> bytes = {0xE5};
    for (auto value = values.rbegin(); value != values.rend(); ++value)
    {
        const double magnitude = std::fabs(*value);
        if (magnitude == std::floor(magnitude) && magnitude < 65536)
        {
            const unsigned whole = static_cast<unsigned>(magnitude);
            std::vector<unsigned char> integer;
            for (unsigned rest = whole; rest != 0; rest >>= 8)
                integer.push_back(static_cast<unsigned char>(rest & 0xFF));
            bytes.insert(bytes.end(), integer.begin(), integer.end());
            bytes.push_back(static_cast<unsigned char>(integer.size()));
            bytes.push_back(*value < 0 ? 0x20 : 0x1F);
        }
        else
        {
            int exponent = 0;
            const std::vector<unsigned char> digits = Digits(*value, &exponent);
            const unsigned word = (0x4000u + static_cast<unsigned>(exponent)) | (*value < 0 ? 0x8000u : 0u);
            bytes.push_back(static_cast<unsigned char>((word >> 8) & 0xFF));
            bytes.push_back(static_cast<unsigned char>(word & 0xFF));
            bytes.insert(bytes.end(), digits.begin(), digits.end());
            bytes.push_back(0x23);
        }
    }
    bytes.push_back(0xD9);
    return bytes;
}

// A variable of the first data packet: four bytes of no use, the size (big
// endian), the contents.
std::vector<unsigned char> Variable68k(const std::vector<unsigned char>& contents)
{
    std::vector<unsigned char> data = {0,
                                       0,
                                       0,
                                       0,
                                       static_cast<unsigned char>(contents.size() >> 8),
                                       static_cast<unsigned char>(contents.size() & 0xFF)};
    data.insert(data.end(), contents.begin(), contents.end());
    return data;
}

std::vector<unsigned char> Table68k()
{
    std::vector<unsigned char> contents = {0, 2};
    const std::vector<std::vector<double>> columns = {{1, 2}, {3.5, 4}};
    for (std::size_t c = 0; c < columns.size(); ++c)
    {
        const std::vector<unsigned char> column = Elements68k(columns[c]);
        contents.push_back(static_cast<unsigned char>(c + 1));
        contents.push_back(static_cast<unsigned char>(column.size() >> 8));
        contents.push_back(static_cast<unsigned char>(column.size() & 0xFF));
        contents.insert(contents.end(), column.begin(), column.end());
    }
    contents.push_back(0x00);
    contents.push_back(2);
    const char* titles[] = {"time", "temp"};
    for (int t = 0; t < 2; ++t)
    {
        contents.push_back(static_cast<unsigned char>(t + 1));
        contents.insert(contents.end(), 4, 0);
        contents.insert(contents.end(), titles[t], titles[t] + std::strlen(titles[t]));
        contents.push_back(0);
    }
    // The variable's type tag.
    contents.push_back(0xDB);
    return Variable68k(contents);
}

std::vector<unsigned char> DirectoryEntry68k(const std::string& name, unsigned char type)
{
    std::vector<unsigned char> data(16, 0);
    std::copy(name.begin(), name.end(), data.begin() + 4);
    data[12] = type;
    return data;
}

// A Z80 variable header: size, type, the name's eight bytes.
std::vector<unsigned char> Z80Header(unsigned char type, const std::vector<unsigned char>& name)
{
    std::vector<unsigned char> data = {0x20, 0x00, type};
    std::vector<unsigned char> padded = name;
    padded.resize(8, 0);
    data.insert(data.end(), padded.begin(), padded.end());
    return data;
}

struct Variable
{
    std::vector<unsigned char> header;
    std::vector<double> values;
};

std::vector<Variable> Z80Variables()
{
    if (gOptions.model == 0x86)
        return {{Z80Header(0x04, {2, 'L', '1'}), {1, 2.5, -3}}, {Z80Header(0x2A, {2, 'y', '1'}), {}}};
    return {{Z80Header(0x01, {0x5D, 0x00}), {1, 2.5, -3}},
            {Z80Header(0x01, {0x5D, 0x01}), {}},
            {Z80Header(0x02, {0x5C, 0x01}), {}},
            {Z80Header(0x03, {0x5E, 0x10}), {}},
            {Z80Header(0x01, {0x5D, 'A', 'B', 'C'}), {10, 20}}};
}

// What the calculator sends after the computer's next acknowledge.
std::vector<std::vector<unsigned char>> gAfterAck;
// What it sends, in turn, on each clear-to-send, and after each of them.
std::vector<std::vector<unsigned char>> gOnClearToSend;
std::vector<std::vector<unsigned char>> gAfterData;
bool gFirstCheck = true;
// The first list the calculator sends on its own, once the computer has
// found it (acknowledged its screen).
std::vector<unsigned char> gPushFirst;

void Answer(unsigned char command, unsigned length, const std::vector<unsigned char>& data)
{
    switch (command)
    {
    case 0x68:
        if (gOptions.refuse)
            SendLink(Packet(0x5A));
        else if (gOptions.ti92)
            SendLink({0x89, 0x68, 0, 0});
        else if (gOptions.zeroFirst && gFirstCheck)
            SendLink({0x00, 0x56, 0, 0});
        else
            SendLink(Packet(0x56));
        gFirstCheck = false;
        return;
    case 0x6D:
        // The screen: a few bytes will do.
        SendLink(Packet(gOptions.refuse ? 0x5A : 0x56));
        SendLink(Packet(0x15, {1, 2, 3}));
        return;
    case 0x56:
        if (length == 11 && !gPushFirst.empty())
        {
            SendLink(gPushFirst);
            gPushFirst.clear();
            Log("pushed");
        }
        else if (!gAfterAck.empty())
        {
            SendLink(gAfterAck.front());
            gAfterAck.erase(gAfterAck.begin());
        }
        return;
    case 0x09:
        SendLink(Packet(0x56));
        if (!gOnClearToSend.empty())
        {
            std::vector<unsigned char> packet = gOnClearToSend.front();
            gOnClearToSend.erase(gOnClearToSend.begin());
            if (gOptions.cutShort && packet.size() > 8)
                packet.resize(packet.size() - 6);
            if (gOptions.badSumHigh && packet.size() > 6)
                packet.back() ^= 0x01;
            SendLink(packet);
        }
        if (!gAfterData.empty())
        {
            gAfterAck.push_back(gAfterData.front());
            gAfterData.erase(gAfterData.begin());
        }
        return;
    case 0xA2:
        break;
    default:
        return;
    }

    if (gOptions.chk)
    {
        SendLink(Packet(0x5A));
        return;
    }
    SendLink(Packet(0x56));
    gAfterAck.clear();
    gOnClearToSend.clear();
    gAfterData.clear();
    if (Is68k())
    {
        // The variable header of the directory or of the variable asked for.
        SendLink(Packet(0x06, {0, 0, 0, 0, 0, 0}));
        const unsigned char type = data.size() > 4 ? data[4] : 0;
        if (type == 0x19)
        {
            const std::vector<std::vector<unsigned char>> entries = {
                DirectoryEntry68k("main", 0x1F), DirectoryEntry68k("data1", 0x04),
                DirectoryEntry68k("tab1", 0x0A), DirectoryEntry68k("y1", 0x13), DirectoryEntry68k("f", 0x13)};
            for (std::size_t i = 0; i < entries.size(); ++i)
            {
                gOnClearToSend.push_back(Packet(0x15, entries[i]));
                gAfterData.push_back(Packet(i + 1 < entries.size() ? 0x78 : 0x92));
            }
            return;
        }
        const std::size_t length = data.size() > 5 ? data[5] : 0;
        const std::string name(data.begin() + 6,
                               data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), 6 + length)));
        if (name == "main\\tab1")
            gOnClearToSend.push_back(Packet(0x15, Table68k()));
        else
            gOnClearToSend.push_back(Packet(0x15, Variable68k(Elements68k({1.5, -2, 300}))));
        gAfterData.push_back(Packet(0x92));
        return;
    }

    const unsigned char type = data.size() > 2 ? data[2] : 0;
    const std::vector<Variable> variables = Z80Variables();
    if (type == 0x19 || type == 0x15)
    {
        // Free memory, then one header for each acknowledge, then the end.
        SendLink(Packet(0x15, {0x00, 0x60}));
        for (const Variable& variable : variables)
            gAfterAck.push_back(Packet(0x06, variable.header));
        gAfterAck.push_back(Packet(0x92));
        return;
    }
    for (const Variable& variable : variables)
        if (data.size() >= 11 && std::equal(data.begin() + 3, data.begin() + 11, variable.header.begin() + 3))
        {
            SendLink(Packet(0x06, variable.header));
            gOnClearToSend.push_back(Packet(0x15, Z80List(variable.values)));
            return;
        }
}

// The computer's next packet, logged as "got <hex>": its header, then any
// data with its checksum. Only requests carry data to a calculator; a CBL
// unit also gets variable headers and data. Empty once the unit is mute.
std::vector<unsigned char> ReadHostPacket(unsigned char model, std::vector<unsigned char>* data)
{
    static int received = 0;
    std::vector<unsigned char> packet(4);
    for (unsigned char& byte : packet)
        byte = ReadLinkByte();
    const unsigned length = packet[2] | (packet[3] << 8);
    const bool cbl = model == 0x10 || model == 0x42;
    if (packet[1] == 0xA2 || (cbl && (packet[1] == 0x06 || packet[1] == 0x15)))
    {
        for (unsigned i = 0; i < length + 2; ++i)
            packet.push_back(ReadLinkByte());
        data->assign(packet.begin() + 4, packet.end() - 2);
    }
    Log("got " + Hex(packet.data(), packet.size()));
    ++received;
    if (gOptions.mute >= 0 && received >= gOptions.mute)
        return {};
    return packet;
}

// --- The CBL units ---

struct CBLOptions
{
    std::vector<double> status;
    std::vector<double> status2;
    bool badThird = false;
    std::vector<double> garble;
    std::vector<double> deaf;
};

CBLOptions gCBL;
CBL2Unit gUnit;
bool gTimeAsked = false;

std::vector<unsigned char> UnitPacket(unsigned char command, const std::vector<unsigned char>& data = {})
{
    std::vector<unsigned char> bytes = Packet(command, data);
    bytes[0] = 0x19;
    return bytes;
}

// An answer list: count, two zeros, 13 characters a value.
std::vector<unsigned char> AnswerList(const std::vector<double>& values)
{
    std::vector<unsigned char> data = {static_cast<unsigned char>(values.size() & 0xFF),
                                       static_cast<unsigned char>(values.size() >> 8), 0, 0};
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        char text[32];
        std::snprintf(text, sizeof text, " %+.5E", values[i]);
        if (gCBL.badThird && i == 2)
            text[0] = 'X';
        data.insert(data.end(), text, text + 13);
    }
    return data;
}

// The answer to the last command list.
std::vector<double> CBLAnswer(const std::vector<double>& command)
{
    if (gOptions.model == 0x42)
        return gCBL.status.empty() || command != std::vector<double>{7} ? gUnit.Answer(command) : gCBL.status;
    if (command == std::vector<double>{7})
    {
        if (gTimeAsked && !gCBL.status2.empty())
            return gCBL.status2;
        return gCBL.status.empty() ? std::vector<double>{1, 0, 0, 0, 0, 0, 1, 11} : gCBL.status;
    }
    if (command.size() == 5 && command[0] == 5 && command[1] == -1 && command[4] == 1)
    {
        gTimeAsked = true;
        return {0};
    }
    if (command.size() == 5 && command[0] == 5)
        return {command[1] + 0.5, command[1] + 1.5, command[1] + 2.5};
    return {};
}

// A command list's data: its values, read and logged with their text.
std::vector<double> ReadCommandList(const std::vector<unsigned char>& data)
{
    std::vector<double> values;
    std::string fields;
    const std::size_t count = data.size() >= 2 ? data[0] | (data[1] << 8) : 0;
    for (std::size_t i = 0; i < count && 4 + 13 * (i + 1) <= data.size(); ++i)
    {
        const std::string text(data.begin() + static_cast<std::ptrdiff_t>(4 + 13 * i),
                               data.begin() + static_cast<std::ptrdiff_t>(4 + 13 * (i + 1)));
        fields += (i ? "|" : "") + text;
        values.push_back(std::atof(text.c_str()));
    }
    Log("command " + fields);
    return values;
}

void PlayCBL()
{
    std::vector<double> command;
    std::vector<double> answer;
    bool deaf = false;
    for (;;)
    {
        std::vector<unsigned char> data;
        const std::vector<unsigned char> packet = ReadHostPacket(gOptions.model, &data);
        if (packet.empty() || deaf)
            continue;
        switch (packet[1])
        {
        case 0x68:
            SendLink(Packet(0x56));
            break;
        case 0x06:
            SendLink(UnitPacket(0x56));
            SendLink(UnitPacket(0x09));
            break;
        case 0x15:
            command = ReadCommandList(data);
            answer = CBLAnswer(command);
            deaf = !gCBL.deaf.empty() && command == gCBL.deaf;
            if (!deaf)
                SendLink(UnitPacket(0x56));
            break;
        case 0x92:
            SendLink(UnitPacket(0x56));
            break;
        case 0xA2:
            SendLink(UnitPacket(0x56));
            SendLink(UnitPacket(0x06, {0, 0, 0, 0, 0x04, 0x01, 0xFF, 0x00}));
            break;
        case 0x09:
        {
            SendLink(UnitPacket(0x56));
            std::vector<unsigned char> bytes = UnitPacket(0x15, AnswerList(answer));
            if (!gCBL.garble.empty() && command == gCBL.garble)
                ++bytes[bytes.size() - 2];
            SendLink(bytes);
            break;
        }
        default:
            break;
        }
    }
}

void PlayLink()
{
    if (gOptions.model == 0x10 || gOptions.model == 0x42)
    {
        PlayCBL();
        return;
    }
    if (gOptions.push)
    {
        // Lists sent from the calculator: each header waits for the
        // computer's clear-to-send, the next one for its acknowledge.
        std::vector<Variable> lists;
        if (gOptions.model == 0x85)
            lists = {{{0x20, 0, 0x04, 3, 'A', 'B', 'C', 0, 0, 0, 0}, {1, 2}},
                     {{0x20, 0, 0x04, 3, 'A', 'B', 'C', 0, 0, 0, 0}, {3, 4}}};
        else
            lists = {{{0x20, 0, 0x01, 0x5D, 0x00, 0, 0, 0, 0, 0, 0}, {5, 6}}};
        for (std::size_t i = 0; i < lists.size(); ++i)
        {
            gOnClearToSend.push_back(Packet(0x15, Z80List(lists[i].values)));
            gAfterData.push_back(i + 1 < lists.size() ? Packet(0x06, lists[i + 1].header) : Packet(0x92));
        }
        gPushFirst = Packet(0x06, lists[0].header);
    }
    for (;;)
    {
        std::vector<unsigned char> data;
        const std::vector<unsigned char> packet = ReadHostPacket(gOptions.model, &data);
        if (!packet.empty())
            Answer(packet[1], packet[2] | (packet[3] << 8), data);
    }
}

// --- A calculator on its own USB port ---

struct DirectOptions
{
    std::uint32_t grant = 250;
    unsigned char grantType = 2;
    unsigned ack = 0xE000;
    unsigned char ackType = 5;
    bool empty = false;
    bool wait = false;
    bool greetOther = false;
    bool muteQuery = false;
    bool errorGet = false;
    std::vector<std::vector<unsigned char>> script;
};

DirectOptions gDirect;
std::vector<unsigned char> gStream;

void Put16(std::vector<unsigned char>& bytes, unsigned value)
{
    bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
}

void Put32(std::vector<unsigned char>& bytes, std::uint32_t value)
{
    Put16(bytes, value >> 16);
    Put16(bytes, value & 0xFFFF);
}

std::uint32_t Get32(const unsigned char* bytes)
{
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
}

// The next raw packet from the host; the peer ends when the host closes.
std::vector<unsigned char> ReadRaw()
{
    for (;;)
    {
        if (gStream.size() >= 5)
        {
            const std::size_t whole = 5 + Get32(gStream.data());
            if (gStream.size() >= whole)
            {
                std::vector<unsigned char> raw(gStream.begin(), gStream.begin() + static_cast<long>(whole));
                gStream.erase(gStream.begin(), gStream.begin() + static_cast<long>(whole));
                Log("raw " + Hex(&raw[4], 1) + " " + std::to_string(whole - 5) + " " +
                    Hex(raw.data() + 5, whole - 5));
                return raw;
            }
        }
        unsigned char packet[4096];
        const ssize_t n = ::recv(gFd, packet, sizeof packet, 0);
        if (n == 0)
            std::exit(0);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            std::exit(0);
        }
        gStream.insert(gStream.end(), packet, packet + n);
    }
}

std::vector<unsigned char> Raw(unsigned char type, const std::vector<unsigned char>& data)
{
    std::vector<unsigned char> raw;
    Put32(raw, static_cast<std::uint32_t>(data.size()));
    raw.push_back(type);
    raw.insert(raw.end(), data.begin(), data.end());
    return raw;
}

// Sends a raw packet whole and waits for the host's acknowledgement.
void SendAcknowledged(const std::vector<unsigned char>& raw)
{
    SendLink(raw);
    while (ReadRaw()[4] != 5)
    {
    }
}

void SendVirtual(unsigned command, const std::vector<unsigned char>& payload)
{
    std::vector<unsigned char> packet;
    Put32(packet, static_cast<std::uint32_t>(payload.size()));
    Put16(packet, command);
    packet.insert(packet.end(), payload.begin(), payload.end());
    const std::size_t grant = std::max<std::size_t>(gDirect.grant, 1);
    for (std::size_t at = 0; at < packet.size();)
    {
        const std::size_t piece = std::min(grant, packet.size() - at);
        const bool last = at + piece == packet.size();
        SendAcknowledged(Raw(last ? 4 : 3, std::vector<unsigned char>(packet.begin() + static_cast<long>(at),
                                                                      packet.begin() + static_cast<long>(at + piece))));
        at += piece;
    }
}

void AddPath(std::vector<unsigned char>& bytes, const std::string& text)
{
    if (!text.empty())
    {
        bytes.push_back(static_cast<unsigned char>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    bytes.push_back(0);
}

std::string ReadPath(const std::vector<unsigned char>& bytes, std::size_t& at)
{
    std::string text;
    while (at < bytes.size() && bytes[at] != 0)
    {
        const std::size_t length = bytes[at++];
        if (!text.empty())
            text += '\\';
        text.append(bytes.begin() + static_cast<long>(at),
                    bytes.begin() + static_cast<long>(std::min(bytes.size(), at + length)));
        at += length;
    }
    ++at;
    return text;
}

struct DirectVariable
{
    std::string folder;
    std::string name;
    unsigned typeWord1;
    unsigned typeWord2;
    std::vector<unsigned char> contents;
};

std::vector<DirectVariable> DirectVariables()
{
    if (gDirect.empty)
        return {};
    std::vector<unsigned char> list68k = Elements68k({1.5, -2, 300});
    list68k.insert(list68k.begin(), {static_cast<unsigned char>(list68k.size() >> 8),
                                     static_cast<unsigned char>(list68k.size() & 0xFF)});
    // The data table as the classic link sends it, without its four bytes.
    std::vector<unsigned char> table = Table68k();
    table.erase(table.begin(), table.begin() + 4);
    // L3 promises three numbers and holds one.
    std::vector<unsigned char> cut = Z80List({7});
    cut[0] = 3;
    return {{"", "L1", 0xF007, 0x0001, Z80List({1, 2.5, -3})},
            {"", "L3", 0xF007, 0x0001, cut},
            {"", "L2", 0xF007, 0x0001, Z80List({})},
            {"main", "data1", 0xF004, 0x0004, list68k},
            {"main", "tab1", 0xF004, 0x000A, table},
            {"main", "prgm1", 0xF004, 0x0012, {0, 2, 0xE9, 0xDC}},
            {"", "Pic1", 0xF007, 0x0007, std::vector<unsigned char>(20, 0x55)}};
}

void AnswerVirtual(unsigned command, const std::vector<unsigned char>& payload)
{
    if (!gDirect.script.empty())
    {
        for (const std::vector<unsigned char>& raw : gDirect.script)
            SendAcknowledged(raw);
        gDirect.script.clear();
        return;
    }
    if (gDirect.wait && (command == 0x0007 || command == 0x0009 || command == 0x000C))
    {
        std::vector<unsigned char> timeout;
        Put32(timeout, 5000);
        SendVirtual(0xBB00, timeout);
    }
    switch (command)
    {
    case 0x0001:
    {
        std::vector<unsigned char> value;
        Put32(value, 3000);
        SendVirtual(gDirect.greetOther ? 0x0099 : 0x0012, value);
        return;
    }
    case 0x0007:
    {
        if (gDirect.muteQuery)
        {
            Log("muted");
            return;
        }
        std::vector<unsigned char> response;
        Put16(response, 6);
        const auto text = [&](unsigned id, const std::string& value)
        {
            Put16(response, id);
            response.push_back(0);
            Put16(response, static_cast<unsigned>(value.size()));
            response.insert(response.end(), value.begin(), value.end());
        };
        Put16(response, 1);
        response.push_back(0);
        Put16(response, 4);
        Put32(response, 0x73);
        text(2, "TI-84 Plus");
        // An attribute it does not have: its id and status alone.
        Put16(response, 5);
        response.push_back(1);
        text(3, "2.55");
        Put16(response, 4);
        response.push_back(0);
        Put16(response, 2);
        Put16(response, 0x0102);
        Put16(response, 11);
        response.push_back(0);
        Put16(response, 4);
        Put32(response, 0x01020304);
        SendVirtual(0x0008, response);
        return;
    }
    case 0x0009:
        for (const DirectVariable& variable : DirectVariables())
        {
            std::vector<unsigned char> entry;
            AddPath(entry, variable.folder);
            AddPath(entry, variable.name);
            Put16(entry, 3);
            // An attribute with a status: passed over by its length.
            Put16(entry, 3);
            entry.push_back(1);
            Put16(entry, 2);
            Put16(entry, 0xFFFF);
            Put16(entry, 1);
            entry.push_back(0);
            Put16(entry, 4);
            Put32(entry, static_cast<std::uint32_t>(variable.contents.size()));
            Put16(entry, 2);
            entry.push_back(0);
            Put16(entry, 4);
            Put16(entry, variable.typeWord1);
            Put16(entry, variable.typeWord2);
            SendVirtual(0x000A, entry);
        }
        SendVirtual(0xDD00, {});
        return;
    case 0x000C:
    {
        std::size_t at = 0;
        const std::string folder = ReadPath(payload, at);
        const std::string name = ReadPath(payload, at);
        std::string rest = at < payload.size() ? Hex(payload.data() + at, payload.size() - at) : "";
        Log("get " + folder + "|" + name + " " + rest);
        if (gDirect.errorGet)
        {
            SendVirtual(0xEE00, {0x00, 0x0E});
            return;
        }
        for (const DirectVariable& variable : DirectVariables())
            if (variable.folder == folder && variable.name == name)
            {
                SendVirtual(0x000B, {0, 0, 0, 1});
                SendVirtual(0x000D, variable.contents);
                return;
            }
        SendVirtual(0xEE00, {0x00, 0x07});
        return;
    }
    default:
        return;
    }
}

void PlayDirect()
{
    std::vector<unsigned char> joined;
    for (;;)
    {
        const std::vector<unsigned char> raw = ReadRaw();
        const unsigned char type = raw[4];
        if (type == 1)
        {
            std::vector<unsigned char> grant;
            Put32(grant, gDirect.grant);
            SendLink(Raw(gDirect.grantType, grant));
            continue;
        }
        if (type != 3 && type != 4)
            continue;
        joined.insert(joined.end(), raw.begin() + 5, raw.end());
        std::vector<unsigned char> code;
        Put16(code, gDirect.ack);
        SendLink(Raw(gDirect.ackType, code));
        if (gDirect.ack != 0xE000 || gDirect.ackType != 5)
        {
            joined.clear();
            continue;
        }
        if (type == 3)
            continue;
        if (joined.size() >= 6)
        {
            const unsigned command = (joined[4] << 8) | joined[5];
            const std::vector<unsigned char> payload(joined.begin() + 6, joined.end());
            char name[8];
            std::snprintf(name, sizeof name, "%04x", command);
            Log(std::string("packet ") + name + " " + Hex(payload.data(), payload.size()));
            AnswerVirtual(command, payload);
        }
        joined.clear();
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
        SignalReady();
        Serve(false);
    }
    else if (scenario == "echo" || scenario == "silent")
    {
        SignalReady();
        Serve(scenario == "echo");
    }
    else if (scenario == "link" && argc > 4)
    {
        struct stat status
        {
        };
        gSocket = ::fstat(gFd, &status) == 0 && S_ISSOCK(status.st_mode);
        gOptions.model = static_cast<unsigned char>(std::strtoul(argv[4], nullptr, 16));
        for (int i = 5; i < argc; ++i)
        {
            const std::string option = argv[i];
            gOptions.zeroFirst |= option == "zero-first";
            gOptions.ti92 |= option == "ti92";
            gOptions.refuse |= option == "refuse";
            gOptions.chk |= option == "chk";
            gOptions.badSum |= option == "bad-sum";
            gOptions.badSumHigh |= option == "bad-sum-high";
            gOptions.cutShort |= option == "short";
            gOptions.push |= option == "push";
            if (option.rfind("mute=", 0) == 0)
                gOptions.mute = std::atoi(option.c_str() + 5);
            gCBL.badThird |= option == "badthird";
            const std::size_t equals = option.find('=');
            if (equals == std::string::npos)
                continue;
            const std::string name = option.substr(0, equals);
            const std::string value = option.substr(equals + 1);
            if (name == "status")
                gCBL.status = CBL2Unit::NumberList(value);
            else if (name == "status2")
                gCBL.status2 = CBL2Unit::NumberList(value);
            else if (name == "garble")
                gCBL.garble = CBL2Unit::NumberList(value);
            else if (name == "deaf")
                gCBL.deaf = CBL2Unit::NumberList(value);
            else
                gUnit.SetOption(name, value);
        }
        SignalReady();
        PlayLink();
    }
    else if (scenario == "direct")
    {
        gSocket = true;
        for (int i = 4; i < argc; ++i)
        {
            const std::string option = argv[i];
            const auto value = [&](const char* key) -> const char*
            { return option.rfind(key, 0) == 0 ? option.c_str() + std::strlen(key) : nullptr; };
            if (const char* v = value("grant="))
                gDirect.grant = static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10));
            else if (const char* v = value("grant-type="))
                gDirect.grantType = static_cast<unsigned char>(std::atoi(v));
            else if (const char* v = value("ack="))
                gDirect.ack = static_cast<unsigned>(std::strtoul(v, nullptr, 16));
            else if (const char* v = value("ack-type="))
                gDirect.ackType = static_cast<unsigned char>(std::atoi(v));
            else if (const char* v = value("script="))
            {
                std::string list = v;
                for (std::size_t start = 0; start <= list.size();)
                {
                    const std::size_t end = std::min(list.find(',', start), list.size());
                    gDirect.script.push_back(Bytes(list.substr(start, end - start)));
                    start = end + 1;
                }
            }
            gDirect.empty |= option == "empty";
            gDirect.wait |= option == "wait";
            gDirect.greetOther |= option == "greet-other";
            gDirect.muteQuery |= option == "mute-query";
            gDirect.errorGet |= option == "error-get";
        }
        SignalReady();
        PlayDirect();
    }
    else
    {
        Log("unknown scenario " + scenario);
        SignalReady();
        return 2;
    }
    std::fclose(gLog);
    return 0;
}
