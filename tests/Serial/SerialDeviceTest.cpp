// The serial transport against a simulated device on a pseudo-terminal: the
// real termios code opens, sets up, reads and writes the slave side.
#include "ChildProcess.h"
#include "GSerialDevice.h"
#include "GTimeUtils.h"
#include "PlatformDeviceEnum.h"
#include "PlatformSerialLine.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
const int kSerialType = 47;

// A pseudo-terminal whose master side the peer program holds.
class SerialPeer
{
public:
    explicit SerialPeer(std::vector<std::string> scenario, bool passSlave = false)
    {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return;
        mSlave = ::ptsname(master);
        mLogPath = MakeTemporaryFile("/tmp/serial-peer-XXXXXX");
        if (passSlave)
            scenario.insert(scenario.begin() + 1, mSlave);
        mChild = StartPeerProgram(PeerProgramPath("peer_serial"), master, mLogPath, scenario);
        // The peer alone holds the master: its close is the line's hang-up.
        ::close(master);
    }
    ~SerialPeer()
    {
        if (mChild > 0)
        {
            ::kill(mChild, SIGTERM);
            WaitForChild(mChild);
        }
        if (!mLogPath.empty())
            std::remove(mLogPath.c_str());
    }
    SerialPeer(const SerialPeer&) = delete;
    SerialPeer& operator=(const SerialPeer&) = delete;

    GPortRef Port() const
    {
        const std::wstring path(mSlave.begin(), mSlave.end());
        return GPortRef(GPortRef::kSerial, path, path);
    }
    std::string Log() const
    {
        std::ifstream in(mLogPath);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool WaitForLog(const std::string& text) const
    {
        for (int i = 0; i < 400; ++i)
        {
            if (Log().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    std::string mSlave;
    std::string mLogPath;
    pid_t mChild = -1;
};

// Shows the system handle the transport keeps.
class ProbedSerial : public GSerialDevice
{
public:
    using GSerialDevice::GSerialDevice;
    intptr_t Handle() const { return mDevice; }
};

std::vector<unsigned char> ReadBytes(GSerialDevice& device, int wanted, int* result, int maximum = 0)
{
    std::vector<unsigned char> buffer(static_cast<size_t>(wanted) + 1, 0);
    int length = wanted;
    *result = device.Read(buffer.data(), &length, maximum);
    buffer.resize(static_cast<size_t>(std::max(length, 0)));
    return buffer;
}

// Asks the echoing peer for the line it sees; the last "line" entry.
std::string LineAtPeer(GSerialDevice& device, SerialPeer& peer)
{
    int length = 1;
    EXPECT_EQ(0, device.Write(reinterpret_cast<const unsigned char*>("?"), &length));
    int result = 0;
    EXPECT_EQ(std::vector<unsigned char>{'!'}, ReadBytes(device, 1, &result));
    const std::string log = peer.Log();
    const size_t at = log.rfind("line ");
    return at == std::string::npos ? "" : log.substr(at, log.find('\n', at) - at);
}

// What the peer sends can take a while to arrive on a loaded machine; only a
// real fault keeps it away for ten seconds.
bool WaitForBytes(GSerialDevice& device, int count)
{
    for (int i = 0; i < 2000 && device.BytesAvailable() < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return device.BytesAvailable() >= count;
}

std::vector<unsigned char> Counting(int from, int to)
{
    std::vector<unsigned char> bytes;
    for (int i = from; i <= to; ++i)
        bytes.push_back(static_cast<unsigned char>(i));
    return bytes;
}

TEST(SerialDevice, OpensRawAt9600AndEchoesBytesInOrder)
{
    SerialPeer peer({"echo"});
    const GPortRef port = peer.Port();
    GSerialDevice device(kSerialType, nullptr, &port);
    EXPECT_FALSE(device.IsFastLink());
    ASSERT_EQ(0, device.Open(&port));
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ("line 9600 9600 N 8 1 raw", LineAtPeer(device, peer));

    // Every byte value but "?", which asks the peer for its line.
    std::vector<unsigned char> sent = Counting(64, 255);
    const std::vector<unsigned char> low = Counting(0, 62);
    sent.insert(sent.end(), low.begin(), low.end());
    int length = static_cast<int>(sent.size());
    ASSERT_EQ(0, device.Write(sent.data(), &length));
    device.SetReadTimeoutMs(300);
    int result = -2;
    EXPECT_EQ(sent, ReadBytes(device, length, &result));
    EXPECT_EQ(0, result);
    // A second open sets the line up again on a port left in another state.
    device.SetLineParams(2, 2, 2);
    EXPECT_EQ(0, device.Open(&port));
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ("line 9600 9600 N 8 1 raw", LineAtPeer(device, peer));
    EXPECT_EQ(0, device.Close());
}

// A pseudo-terminal keeps every line at 8 data bits without parity, so the
// peer sees the stop bits and the rate; the codes are checked on the flags.
TEST(SerialDevice, LineSettingsShowAtThePeer)
{
    SerialPeer peer({"echo"});
    const GPortRef port = peer.Port();
    GSerialDevice device(kSerialType, nullptr, &port);
    ASSERT_EQ(0, device.Open(&port));
    // The peer's answer ends each read; the time-out only bounds a fault.
    device.SetReadTimeoutMs(10000);
    EXPECT_EQ(0, device.SetLineParams(9, 9, 9));
    EXPECT_EQ("line 9600 9600 N 8 1 raw", LineAtPeer(device, peer));
    EXPECT_EQ(0, device.SetLineParams(2, 2, 2));
    EXPECT_EQ("line 9600 9600 N 8 2 raw", LineAtPeer(device, peer));
    EXPECT_EQ(0, device.SetBaudRate(2400));
    EXPECT_EQ("line 2400 2400 N 8 2 raw", LineAtPeer(device, peer));
    // A rate the system has no setting for changes nothing.
    EXPECT_EQ(0, device.SetBaudRate(12345));
    EXPECT_EQ(0, device.SetLineParams(9, 9, 0));
    EXPECT_EQ("line 2400 2400 N 8 1 raw", LineAtPeer(device, peer));
    EXPECT_EQ(0, device.SetQueueSizes(6144));
    device.Close();
    EXPECT_EQ(-1, device.SetLineParams(0, 3, 0));
}

TEST(SerialDevice, LineCodesGiveTheirFlags)
{
    const tcflag_t start = CS8 | CREAD | CLOCAL;
    struct Case
    {
        int parity, dataBits, stopBits;
        tcflag_t expected;
    };
    const Case cases[] = {
        {9, 9, 9, start},
        {-1, -1, -1, start},
        {0, 3, 0, start},
        {1, 1, 1, CS6 | CREAD | CLOCAL | PARENB | PARODD | CSTOPB},
        {2, 2, 2, CS7 | CREAD | CLOCAL | PARENB | CSTOPB},
        {9, 0, 9, CS5 | CREAD | CLOCAL},
        {2, 9, 9, start | PARENB},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.parity << " " << c.dataBits << " " << c.stopBits);
        tcflag_t flags = start;
        PlatformApplyLineCodes(flags, c.parity, c.dataBits, c.stopBits);
        EXPECT_EQ(c.expected, flags);
    }
    // Odd parity set and then even, two stop bits and then one.
    tcflag_t flags = start;
    PlatformApplyLineCodes(flags, 1, 9, 2);
    PlatformApplyLineCodes(flags, 2, 9, 0);
    EXPECT_EQ(start | PARENB, flags);
    PlatformApplyLineCodes(flags, 0, 9, 9);
    EXPECT_EQ(start, flags);
}

TEST(SerialDevice, PortsThatCannotBeOpenedAnswerMinusOneAndStayFree)
{
    SerialPeer peer({"lock", "400"}, true);
    const GPortRef port = peer.Port();
    ASSERT_TRUE(peer.WaitForLog("locked"));
    {
        TraceCapture traces;
        ProbedSerial device(kSerialType, nullptr, &port);
        EXPECT_EQ(-1, device.Open(&port));
        EXPECT_EQ(-1, device.Handle());
        EXPECT_FALSE(device.IsOpen());
        EXPECT_FALSE(device.HasMutex());
        EXPECT_EQ(std::wstring::npos, traces.Text().find(L"Error opening device"));

        const GPortRef missing(GPortRef::kSerial, L"ttyNoSuchPort9", L"ttyNoSuchPort9");
        GSerialDevice absent(kSerialType, nullptr, &missing);
        EXPECT_EQ(-1, absent.Open(&missing));
        EXPECT_FALSE(absent.HasMutex());

        ASSERT_TRUE(peer.WaitForLog("released"));
        // The failed open kept nothing of the port from other threads.
        int opened = -2;
        std::thread other(
            [&]
            {
                GSerialDevice second(kSerialType, nullptr, &port);
                opened = second.Open(&port);
                second.Close();
            });
        other.join();
        EXPECT_EQ(0, opened);
    }
}

TEST(SerialDevice, ReadsEndAfterTheDeviceFallsSilent)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> scenario;
        int sentAtOnce;
        int wanted;
        int maximum;
        int timeoutMs;
        int expectedLength;
        int minimumMs;
        int maximumMs;
    };
    const Case cases[] = {
        {"four of ten, then silence", {"send", "4"}, 4, 10, 0, 300, 4, 300, 3000},
        // Without its maximum the read would wait out its 2 s time-out.
        {"maximum limits the read", {"send", "8"}, 8, 10, 3, 2000, 3, 0, 1000},
        // The pauses stay far inside the time-out even when the peer is
        // scheduled late; only the bursts' own pauses are waited out.
        {"bursts with short pauses", {"bursts", "5", "4", "120"}, 0, 20, 20, 1500, 20, 300, 8000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SerialPeer peer(c.scenario);
        const GPortRef port = peer.Port();
        GSerialDevice device(kSerialType, nullptr, &port);
        ASSERT_EQ(0, device.Open(&port));
        device.SetReadTimeoutMs(c.timeoutMs);
        int length = 1;
        ASSERT_EQ(0, device.Write(reinterpret_cast<const unsigned char*>("g"), &length));
        // The silence is timed from bytes already there, not from a peer
        // that has yet to answer.
        ASSERT_TRUE(WaitForBytes(device, c.sentAtOnce));
        const auto start = std::chrono::steady_clock::now();
        int result = -2;
        const std::vector<unsigned char> got = ReadBytes(device, c.wanted, &result, c.maximum);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count();
        EXPECT_EQ(0, result);
        EXPECT_EQ(Counting(1, c.expectedLength), got);
        EXPECT_GE(ms, c.minimumMs);
        EXPECT_LE(ms, c.maximumMs);
    }
}

TEST(SerialDevice, ReadTimeoutZeroTakesWhatIsBufferedAndCountsAreReported)
{
    SerialPeer peer({"send", "6"});
    const GPortRef port = peer.Port();
    GSerialDevice device(kSerialType, nullptr, &port);
    ASSERT_EQ(0, device.Open(&port));
    device.SetReadTimeoutMs(0);
    int length = 1;
    ASSERT_EQ(0, device.Write(reinterpret_cast<const unsigned char*>("g"), &length));
    ASSERT_TRUE(WaitForBytes(device, 6));
    EXPECT_EQ(6, device.BytesAvailable());
    int result = -2;
    EXPECT_EQ(Counting(1, 2), ReadBytes(device, 2, &result));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Counting(3, 6), ReadBytes(device, 10, &result));
    EXPECT_EQ(0, result);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    // Far below the 2 s a read waits by default.
    EXPECT_LE(ms, 1000);
    EXPECT_EQ(0, device.BytesAvailable());
}

TEST(SerialDevice, ClearIODiscardsWhatWaits)
{
    SerialPeer peer({"send", "6"});
    const GPortRef port = peer.Port();
    GSerialDevice device(kSerialType, nullptr, &port);
    ASSERT_EQ(0, device.Open(&port));
    int length = 1;
    ASSERT_EQ(0, device.Write(reinterpret_cast<const unsigned char*>("g"), &length));
    ASSERT_TRUE(WaitForBytes(device, 6));
    ASSERT_EQ(6, device.BytesAvailable());
    EXPECT_EQ(0, device.ClearIO());
    EXPECT_EQ(0, device.BytesAvailable());
}

TEST(SerialDevice, AHungUpLineFailsReadsAndWritesAfterWhatCame)
{
    SerialPeer peer({"hangup", "3"});
    const GPortRef port = peer.Port();
    GSerialDevice device(kSerialType, nullptr, &port);
    ASSERT_EQ(0, device.Open(&port));
    device.SetReadTimeoutMs(2000);
    int length = 1;
    ASSERT_EQ(0, device.Write(reinterpret_cast<const unsigned char*>("g"), &length));
    int result = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Counting(1, 3), ReadBytes(device, 10, &result));
    EXPECT_EQ(-1, result);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_LT(ms, 1500);
    // Asked what waits, the hung-up line says it failed: a reader that reads
    // only what waits would otherwise wait for ever.
    EXPECT_EQ(-1, device.BytesAvailable());
    const std::vector<unsigned char> bytes = Counting(1, 5);
    length = 5;
    EXPECT_EQ(-1, device.Write(bytes.data(), &length));
}

TEST(SerialDevice, APortFoundGoneIsThereAgainOnceOpenedAgain)
{
    SerialPeer peer({"echo"});
    const GPortRef port = peer.Port();
    GSerialDevice device(kSerialType, nullptr, &port);
    ASSERT_EQ(0, device.Open(&port));
    // Its owner found a write failing (the device unplugged for a moment).
    device.MarkLineGone();
    ASSERT_EQ(0, device.Close());
    EXPECT_TRUE(device.IsLineGone());

    ASSERT_EQ(0, device.Open(&port));
    EXPECT_FALSE(device.IsLineGone());
    EXPECT_EQ("line 9600 9600 N 8 1 raw", LineAtPeer(device, peer));
    EXPECT_EQ(0, device.Close());
}

TEST(SerialDevice, AWrappingTickNeitherEndsNorProlongsARead)
{
    SerialPeer peer({"send", "2"});
    const GPortRef port = peer.Port();
    GSerialDevice device(kSerialType, nullptr, &port);
    ASSERT_EQ(0, device.Open(&port));
    device.SetReadTimeoutMs(200);
    int length = 1;
    ASSERT_EQ(0, device.Write(reinterpret_cast<const unsigned char*>("g"), &length));
    // Both bytes wait before the clock is faked, so the read's silence is
    // counted from a byte that came at its start.
    ASSERT_TRUE(WaitForBytes(device, 2));
    // The tick passes its wrap while the read waits: the time-out still
    // counts, from the last byte.
    static std::atomic<uint32_t> tick{0};
    tick = 0xFFFFFFFFu - 40;
    GTimeUtils::SetMillisecondClock([]() -> uint32_t { return tick += 10; });
    const uint32_t before = tick;
    int result = -2;
    EXPECT_EQ(Counting(1, 2), ReadBytes(device, 10, &result));
    GTimeUtils::SetMillisecondClock(nullptr);
    const uint32_t elapsed = tick - before;
    EXPECT_GE(elapsed, 200u);
    EXPECT_LE(elapsed, 300u);
}

TEST(SerialPorts, FinishingAndNamingOfFoundPorts)
{
    using Text = std::optional<std::wstring>;
    struct Case
    {
        const char* name;
        SSerPortFound found;
        std::vector<std::wstring> names;
        std::wstring friendlyName;
        std::wstring description;
    };
    const Case cases[] = {
        {"name from the friendly name",
         {L"", L"", Text(L"USB Serial Port (ttyUSB7)"), true, Text(L"x")},
         {L"ttyUSB7"},
         L"USB Serial Port (ttyUSB7)",
         L"x"},
        {"no closing parenthesis",
         {L"", L"", Text(L"Port (ttyUSB7"), false, Text(L"x")},
         {},
         L"Port (ttyUSB7",
         L"x"},
        {"nothing between", {L"", L"", Text(L"Port ()"), false, Text(L"x")}, {}, L"Port ()", L"x"},
        {"device folder removed",
         {L"", L"/dev/ttyS1", Text(L"F"), false, Text(L"D")},
         {L"ttyS1"},
         L"F",
         L"D"},
        {"description cut before the port",
         {L"/dev/ttyUSB0", L"ttyUSB0", Text(L"FT232R USB UART (ttyUSB0)"), true, Text(L"")},
         {L"ttyUSB0"},
         L"FT232R USB UART (ttyUSB0)",
         L"FT232R USB UART"},
        {"parenthesis at the start kept whole",
         {L"", L"ttyS2", Text(L" (ttyS2)"), false, Text(L"")},
         {L"ttyS2"},
         L" (ttyS2)",
         L" (ttyS2)"},
        {"parenthesis not last kept whole",
         {L"", L"ttyS2", Text(L"A (b) c"), false, Text(L"")},
         {L"ttyS2"},
         L"A (b) c",
         L"A (b) c"},
        {"empty friendly name is the port name",
         {L"", L"ttyS3", Text(L""), false, Text(L"")},
         {L"ttyS3"},
         L"ttyS3",
         L"ttyS3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<SSerInfo> ports = GSerialDevice::FinishSerialPorts({c.found});
        ASSERT_EQ(1u, ports.size());
        EXPECT_EQ(c.friendlyName, ports[0].friendlyName);
        EXPECT_EQ(c.description, ports[0].description);
        EXPECT_EQ(c.found.isUSB ? 1 : 0, ports[0].isUSB);
        EXPECT_EQ(c.names, GSerialDevice::PortNames(ports));
    }
    // A port the system gave no friendly name or no description is left out.
    const std::vector<SSerPortFound> partial = {{L"", L"ttyS0", std::nullopt, false, Text(L"d")},
                                                {L"", L"ttyS1", Text(L"f"), false, std::nullopt}};
    EXPECT_TRUE(GSerialDevice::FinishSerialPorts(partial).empty());
}

class FixedListing : public PlatformDeviceEnum
{
public:
    std::optional<std::vector<PlatformSerialPort>> ports;
    std::optional<std::vector<PlatformSerialPort>> SerialPorts() override { return ports; }
};

TEST(SerialPorts, UdevRecordsAndTheFallbackList)
{
    FixedListing listing;
    PlatformDeviceEnum* before = PlatformDeviceEnum::Install(&listing);
    listing.ports = std::vector<PlatformSerialPort>{{"/dev/ttyUSB0", "ttyUSB0", "FT232R USB UART", true},
                                                    {"/dev/ttyS0", "ttyS0", "", false}};
    std::vector<SSerInfo> ports;
    GSerialDevice::EnumerateSerialPorts(ports);
    ASSERT_EQ(1u, ports.size());
    EXPECT_EQ(L"/dev/ttyUSB0", ports[0].devicePath);
    EXPECT_EQ(L"FT232R USB UART (ttyUSB0)", ports[0].friendlyName);
    EXPECT_EQ(L"FT232R USB UART", ports[0].description);
    EXPECT_EQ(1, ports[0].isUSB);

    listing.ports = std::vector<PlatformSerialPort>{};
    EXPECT_TRUE(GSerialDevice::GetAvailableDevices().empty());

    listing.ports.reset();
    const std::vector<std::wstring> fallback = {L"ttyS0",   L"ttyS1",   L"ttyS2",   L"ttyS3",   L"ttyUSB0",
                                                L"ttyUSB1", L"ttyUSB2", L"ttyUSB3", L"ttyACM0", L"ttyACM1"};
    EXPECT_EQ(fallback, GSerialDevice::GetAvailableDevices());
    PlatformDeviceEnum::Install(before);
    EXPECT_EQ(L"ttyS0", GSerialDevice::GetDefaultPortName());
}

TEST(SerialPorts, EveryPortUdevListsExists)
{
    const std::optional<std::vector<PlatformSerialPort>> ports = PlatformDeviceEnum::Get().SerialPorts();
    if (!ports)
        GTEST_SKIP() << "no udev database here";
    for (const PlatformSerialPort& port : *ports)
    {
        EXPECT_TRUE(std::filesystem::exists(port.deviceNode)) << port.deviceNode;
        EXPECT_EQ("/dev/" + port.name, port.deviceNode);
    }
}
} // namespace
