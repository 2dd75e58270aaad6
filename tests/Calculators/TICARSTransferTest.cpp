// A calculator on its own USB port, end to end: the fragment layer, the
// exchanges and the direct-USB source run over the real USB link
// (GTIUSBGraphLinkDevice, GTIUSBSilver) on a stand-in for libusb whose pipes
// reach a peer program playing the calculator (tests/peers/ticalc.cpp,
// scenario "direct"). Time-outs pass on a fake clock once the calculator
// has fallen silent.
#include "GTICARS.h"
#include "GTICARSFragment.h"
#include "GTICARSPacket.h"
#include "GTICARSSource.h"
#include "GTIUSBGraphLinkDevice.h"
#include "ScopedFakeClock.h"
#include "SocketUSBDirect.h"
#include "TraceCapture.h"
#include "USBCalculatorPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
typedef std::vector<unsigned char> Bytes;

const char kNode[] = "/dev/bus/usb/001/005";
const std::uint16_t kTI84Plus = 0xE003;

GPortRef DirectPort()
{
    GPortRef port(GTIUSBGraphLinkDevice::kDirectPort, L"TI USB direct", L"TI USB direct");
    port.SetLinkKind(5);
    return port;
}

std::string Hex(const Bytes& bytes)
{
    std::string text;
    char digits[3];
    for (unsigned char byte : bytes)
    {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

// A raw packet: its data size, type and data.
std::string Raw(unsigned char type, const Bytes& data)
{
    const auto size = static_cast<std::uint32_t>(data.size());
    return Hex({static_cast<unsigned char>(size >> 24), static_cast<unsigned char>(size >> 16),
                static_cast<unsigned char>(size >> 8), static_cast<unsigned char>(size), type}) +
           Hex(data);
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

Bytes BytesOf(const GTICARSPacket& packet)
{
    return packet.IsEmpty() ? Bytes() : Bytes(packet.GetData(), packet.GetData() + packet.GetLength());
}

std::unique_ptr<GTICARSPacket> PacketOf(const Bytes& bytes)
{
    auto packet = std::make_unique<GTICARSPacket>();
    packet->Append(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return packet;
}

// The libusb stand-in with one calculator on it, installed while it lives.
class Calculator
{
public:
    Calculator(ScopedFakeClock& clock, const std::vector<std::string>& options)
        : mInstalled(&mUSB), mPeer(mUSB, kNode, kTI84Plus, WithScenario(options))
    {
        mUSB.SetWait([this, &clock](unsigned ms) { Wait(clock, ms); });
    }

    USBCalculatorPeer& Peer() { return mPeer; }

private:
    struct Installed
    {
        explicit Installed(PlatformUSBDirect* usb) : replaced(PlatformUSBDirect::Install(usb)) {}
        ~Installed() { PlatformUSBDirect::Install(replaced); }
        PlatformUSBDirect* replaced;
    };

    static std::vector<std::string> WithScenario(std::vector<std::string> options)
    {
        options.insert(options.begin(), "direct");
        return options;
    }

    // A transfer that found nothing yet: while the calculator may still
    // answer, a moment of real time passes; once it has fallen silent (or
    // its log stands still for seconds), the time-out passes on the fake
    // clock.
    void Wait(ScopedFakeClock& clock, unsigned ms)
    {
        const std::string log = mPeer.Log();
        if (log.size() != mLogSize)
        {
            mLogSize = log.size();
            mMisses = 0;
        }
        if (log.find("muted") != std::string::npos || ++mMisses > 3000)
            clock.Advance(ms);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    SocketUSBDirect mUSB;
    Installed mInstalled;
    USBCalculatorPeer mPeer;
    std::size_t mLogSize = 0;
    int mMisses = 0;
};

// The transport of the calculator's port, opened.
class Link : public GTIUSBGraphLinkDevice
{
public:
    Link() : GTIUSBGraphLinkDevice(kDeviceType, nullptr, &Port()) {}

private:
    static const GPortRef& Port()
    {
        static const GPortRef port = DirectPort();
        return port;
    }
};

class DirectUSB : public testing::Test
{
protected:
    ScopedFakeClock mClock;
};
} // namespace

TEST_F(DirectUSB, AVirtualPacketGoesInPiecesOfTheGrantedSize)
{
    const auto query = GTICARSPacket::NewQueryPacket();
    Bytes eleven(11);
    for (std::size_t i = 0; i < eleven.size(); ++i)
        eleven[i] = static_cast<unsigned char>(0x40 + i);
    const struct
    {
        const char* grant;
        Bytes packet;
        std::vector<std::string> pieces;
    } cases[] = {
        {"grant=10", Bytes(eleven.begin(), eleven.begin() + 10), {"raw 04 10 40414243444546474849"}},
        {"grant=10", eleven, {"raw 03 10 40414243444546474849", "raw 04 1 4a"}},
        // The Query: one raw packet of 23 bytes.
        {"grant=250", BytesOf(*query), {"raw 04 18 0000000c00070005000100020003000400" "0b"}},
        // A grant above the request is taken as the request.
        {"grant=70000", eleven, {"raw 04 11 "}},
    };
    for (const auto& c : cases)
    {
        Calculator calculator(mClock, {c.grant});
        Link link;
        GTICARSFragment layer(&link);
        ASSERT_EQ(0, layer.Open()) << c.grant;
        EXPECT_TRUE(link.IsOpen());
        EXPECT_TRUE(layer.IsNegotiated());
        EXPECT_EQ(std::min(std::stoul(c.grant + 6), 0x8000ul), layer.GetBufferSize());
        EXPECT_EQ(0, layer.WritePacket(*PacketOf(c.packet))) << c.grant;
        ASSERT_TRUE(calculator.Peer().WaitForLog(c.pieces.back())) << c.grant;
        const std::string log = calculator.Peer().Log();
        EXPECT_NE(std::string::npos, log.find("raw 01 4 00008000")) << "the buffer-size request";
        std::size_t at = 0;
        for (const std::string& piece : c.pieces)
        {
            at = log.find(piece, at);
            EXPECT_NE(std::string::npos, at) << c.grant << ": " << piece << "\n" << log;
        }
        EXPECT_EQ(c.pieces.size(), Count(log, "raw 03") + Count(log, "raw 04")) << log;
        // An empty packet sends nothing.
        EXPECT_EQ(0, layer.WritePacket(GTICARSPacket()));
    }
}

TEST_F(DirectUSB, AnAnswerOtherThanSuccessEndsTheWrite)
{
    const struct
    {
        std::vector<std::string> options;
        int result;
    } cases[] = {
        {{"ack=e001"}, 0xE001},
        {{"ack-type=2"}, GTICARSFragment::kNotAcknowledged},
        // No buffer granted: nothing moves, not even empty pieces.
        {{"grant-type=3"}, -1},
        {{"grant=0"}, -1},
    };
    Bytes packet(30, 0x11);
    for (const auto& c : cases)
    {
        Calculator calculator(mClock, c.options);
        Link link;
        GTICARSFragment layer(&link);
        ASSERT_EQ(0, layer.Open()) << c.options[0];
        EXPECT_EQ(c.result, layer.WritePacket(*PacketOf(packet))) << c.options[0];
        GTICARSPacket read;
        if (c.result == -1)
        {
            EXPECT_EQ(0u, layer.GetBufferSize());
            EXPECT_EQ(-1, layer.ReadPacket(read));
            EXPECT_EQ(0u, Count(calculator.Peer().Log(), "raw 03") + Count(calculator.Peer().Log(), "raw 04"));
        }
        else
            EXPECT_TRUE(calculator.Peer().WaitForLog("raw 04 30 ")) << c.options[0];
    }
}

TEST_F(DirectUSB, ReadingJoinsPiecesAcknowledgesEachAndHonoursWaitAndError)
{
    // The reply: a GreetResponse of 3000 ms.
    const Bytes reply = {0, 0, 0, 4, 0x00, 0x12, 0, 0, 0x0B, 0xB8};
    const Bytes head(reply.begin(), reply.begin() + 4);
    const Bytes tail(reply.begin() + 4, reply.end());
    const struct
    {
        const char* name;
        std::vector<std::string> script;
        int result;
        Bytes packet;
        // The time-out the transport was last given (from a fake clock that
        // stands still while the calculator answers).
        int deviceTimeout;
    } cases[] = {
        {"pieces with empty ones", {Raw(3, {}), Raw(3, head), Raw(3, {}), Raw(3, tail), Raw(4, {})}, 0, reply, 2000},
        {"one piece", {Raw(4, reply)}, 0, reply, 2000},
        {"a wait first", {Raw(4, {0, 0, 0, 4, 0xBB, 0x00, 0, 0, 0x1B, 0x58}), Raw(4, reply)}, 0, reply, 7000},
        {"strays", {Raw(2, {0, 0, 1, 0}), Raw(5, {0xE0, 0x00}), Raw(1, {0, 0, 0x80, 0}), Raw(4, reply)}, 0, reply,
         2000},
        {"an error", {Raw(4, {0, 0, 0, 3, 0xEE, 0x00, 0x00, 0x0E, 0x01})}, 0x0E, {}, 2000},
        // A longer packet whose last piece looks like an Error stays a packet.
        {"error-like tail",
         {Raw(3, {0, 0, 0, 8, 0x00, 0x0A}), Raw(4, {0, 1, 2, 3, 0xEE, 0x00, 0x00, 0x0E})},
         0,
         {0, 0, 0, 8, 0x00, 0x0A, 0, 1, 2, 3, 0xEE, 0x00, 0x00, 0x0E},
         2000},
        // More than the 250 granted is announced: the read ends.
        {"too large", {Raw(4, Bytes(300, 7))}, -1, {}, 2000},
    };
    for (const auto& c : cases)
    {
        std::string script = "script=";
        for (const std::string& raw : c.script)
            script += (script.back() == '=' ? "" : ",") + raw;
        Calculator calculator(mClock, {script});
        Link link;
        GTICARSFragment layer(&link);
        ASSERT_EQ(0, layer.Open()) << c.name;
        ASSERT_EQ(0, layer.WritePacket(*GTICARSPacket::NewGreetPacket(3, 1, 0, 2000))) << c.name;
        GTICARSPacket packet;
        packet.Append("old", 3);
        EXPECT_EQ(c.result, layer.ReadPacket(packet)) << c.name;
        EXPECT_EQ(c.packet, BytesOf(packet)) << c.name;
        EXPECT_EQ(GTICARSFragment::kDefaultTimeoutMs, layer.GetTimeout()) << c.name << ": the layer's own";
        if (c.result != -1)
        {
            EXPECT_EQ(c.deviceTimeout, link.GetReadTimeoutMs()) << c.name;
            // Every raw packet that came was acknowledged.
            ASSERT_TRUE(calculator.Peer().WaitForLog("packet 0001")) << c.name;
            for (int i = 0; i < 200 && Count(calculator.Peer().Log(), "raw 05 2 e000") < c.script.size(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_EQ(c.script.size(), Count(calculator.Peer().Log(), "raw 05 2 e000")) << c.name;
        }
    }
}

TEST_F(DirectUSB, TheLayerWithoutATransport)
{
    GTICARSFragment layer(nullptr);
    EXPECT_EQ(GTICARSFragment::kNoDevice, layer.Open());
    EXPECT_EQ(GTICARSFragment::kNoDeviceToClear, layer.ClearIO());
    EXPECT_EQ(0, layer.Reset());

    Calculator calculator(mClock, {"grant=64"});
    Link link;
    layer.SetDevice(&link);
    ASSERT_EQ(0, layer.Open());
    EXPECT_EQ(64u, layer.GetBufferSize());
    layer.SetTimeout(500);
    EXPECT_EQ(0, layer.ClearIO());
    // The same transport again keeps what was negotiated; another resets.
    layer.SetDevice(&link);
    EXPECT_EQ(64u, layer.GetBufferSize());
    Link other;
    layer.SetDevice(&other);
    EXPECT_FALSE(layer.IsNegotiated());
    EXPECT_EQ(0u, layer.GetBufferSize());
    EXPECT_EQ(GTICARSFragment::kDefaultTimeoutMs, layer.GetTimeout());
    EXPECT_EQ(&other, layer.GetDevice());
}

TEST_F(DirectUSB, TheSourceAsksWhoTheCalculatorIsAndCataloguesListsAndTables)
{
    Calculator calculator(mClock, {});
    GPortRef port = DirectPort();
    GTICARSSource source(nullptr);
    std::wstring name = L"unchanged";
    source.Message(GTICARSSource::kMessageGetName, &name);
    EXPECT_EQ(L"unchanged", name) << "no transport yet";

    ASSERT_EQ(0, source.InitDevice(&port));
    EXPECT_EQ(0x73, source.GetMachineID());
    EXPECT_EQ(0x73, port.GetDeviceKind());
    ASSERT_NE(nullptr, source.GetDeviceIO());
    EXPECT_EQ(0x73, source.GetDeviceIO()->GetPortRef().GetDeviceKind());
    EXPECT_EQ(0x73u, source.GetQuery().attribute1);
    EXPECT_EQ("2.55", source.GetQuery().attribute3Text);
    EXPECT_EQ(0x0102, source.GetQuery().attribute4);
    EXPECT_EQ(0x01020304u, source.GetQuery().attribute11);
    source.Message(GTICARSSource::kMessageGetName, &name);
    EXPECT_EQ(L"TI-84 Plus", name);
    const std::string log = calculator.Peer().Log();
    EXPECT_NE(std::string::npos, log.find("packet 0001 000300010000000007d0")) << log;
    EXPECT_NE(std::string::npos, log.find("packet 0007 000500010002000300040" "00b")) << log;
    for (int answer : {source.Capability1(1), source.Capability2(1), source.Capability3(1), source.Capability4(1),
                       source.Capability5(1), source.Capability6(1), source.Capability7(1), source.Capability8(1)})
        EXPECT_EQ(0, answer);

    // The catalogue: lists and data tables only, folder variables by their
    // full names, each beside its directory entry.
    std::uint8_t flag = 0;
    ASSERT_EQ(0, source.Message(GTICalculatorSource::kMessageUpdateCatalog, &flag));
    STICatalogLists lists;
    ASSERT_EQ(0, source.Message(GTICalculatorSource::kMessageGetCatalogLists, &lists));
    EXPECT_EQ((std::vector<std::string>{"L1", "L3", "L2", "main\\data1"}), lists.lists);
    EXPECT_EQ((std::vector<std::string>{"main\\tab1"}), lists.dataTables);
    EXPECT_TRUE(lists.functions.empty());
    ASSERT_EQ(source.GetCatalog().size(), source.GetDirectoryEntries().size());
    for (std::size_t i = 0; i < source.GetCatalog().size(); ++i)
        EXPECT_EQ(source.GetCatalog()[i].name, source.GetDirectoryEntries()[i].GetFullName());
    EXPECT_EQ("main", source.GetDirectoryEntries()[3].folderName);
    EXPECT_EQ("data1", source.GetDirectoryEntries()[3].variableName);

    // Lists by name: Z80 and 68k; a folder variable is asked by folder and
    // name apart, with its size and type words.
    const struct
    {
        std::string name;
        int result;
        std::vector<double> values;
        std::string asked;
    } listCases[] = {
        {"L1", 0, {1, 2.5, -3}, "get |L1 01"},
        {"L2", 0, {}, "get |L2 01"},
        {"L3", -1, {7}, "get |L3 01"},
        {"main\\data1", 0, {1.5, -2, 300}, "get main|data1 01"},
        // Not a list of the catalogue: nothing asked, values as they came.
        {"main\\tab1", 0, {42}, ""},
        {"prgm1", 0, {42}, ""},
    };
    for (const auto& c : listCases)
    {
        STIListRecord record;
        record.name = c.name;
        record.values = {42};
        EXPECT_EQ(c.result, source.Message(GTICalculatorSource::kMessageGetList, &record)) << c.name;
        EXPECT_EQ(c.values, record.values) << c.name;
        if (!c.asked.empty())
        {
            EXPECT_TRUE(calculator.Peer().WaitForLog(c.asked)) << c.name;
        }
    }
    EXPECT_TRUE(calculator.Peer().WaitForLog("get main|data1 01000000" + Hex({static_cast<unsigned char>(
                                                                         source.GetDirectoryEntries()[3].size)}) +
                                             "0002000100020001001100" "04f0040004" "0000"));
    EXPECT_EQ(0u, Count(calculator.Peer().Log(), "get main|tab1"));

    STIDataTableRecord table;
    table.name = "main\\tab1";
    EXPECT_EQ(0, source.Message(GTICalculatorSource::kMessageGetDataTable, &table));
    EXPECT_EQ((std::vector<std::string>{"c1", "c2"}), table.columnNames);
    EXPECT_EQ((std::vector<std::string>{"time", "temp"}), table.columnTitles);
    EXPECT_EQ((std::vector<std::vector<double>>{{1, 2}, {3.5, 4}}), table.columnValues);
    STIDataTableRecord missing;
    missing.name = "L1";
    EXPECT_EQ(0, source.Message(GTICalculatorSource::kMessageGetDataTable, &missing));
    EXPECT_TRUE(missing.columnValues.empty());
}

TEST_F(DirectUSB, CalculatorsThatAnswerOtherwise)
{
    GPortRef port = DirectPort();
    std::uint8_t flag = 0;
    STICatalogLists lists;
    {
        // Nothing on it: Done alone.
        Calculator calculator(mClock, {"empty"});
        GTICARSSource source(nullptr);
        ASSERT_EQ(0, source.InitDevice(&port));
        EXPECT_EQ(0, source.Message(GTICalculatorSource::kMessageUpdateCatalog, &flag));
        EXPECT_TRUE(source.GetCatalog().empty());
        EXPECT_TRUE(source.GetDirectoryEntries().empty());
    }
    {
        // Wait packets before every answer, and a greeting answered with
        // another command: traced, and the exchanges go on.
        Calculator calculator(mClock, {"wait", "greet-other"});
        GTICARSSource source(nullptr);
        const TraceCapture traces;
        ASSERT_EQ(0, source.InitDevice(&port));
        EXPECT_NE(std::wstring::npos,
                  traces.Text().find(L"Greet(Exchange, 1.0, 2000) got packet id other than Greet Response: 153"));
        ASSERT_EQ(0, source.Message(GTICalculatorSource::kMessageUpdateCatalog, &flag));
        EXPECT_EQ(5u, source.GetCatalog().size());
        STIListRecord record;
        record.name = "L1";
        EXPECT_EQ(0, source.Message(GTICalculatorSource::kMessageGetList, &record));
        EXPECT_EQ((std::vector<double>{1, 2.5, -3}), record.values);
    }
    {
        // An Error packet answers the Get: its code; the data table's
        // message still answers 0.
        Calculator calculator(mClock, {"error-get"});
        GTICARSSource source(nullptr);
        ASSERT_EQ(0, source.InitDevice(&port));
        ASSERT_EQ(0, source.Message(GTICalculatorSource::kMessageUpdateCatalog, &flag));
        STIListRecord record;
        record.name = "L1";
        EXPECT_EQ(0x0E, source.Message(GTICalculatorSource::kMessageGetList, &record));
        EXPECT_TRUE(record.values.empty());
        STIDataTableRecord table;
        table.name = "main\\tab1";
        EXPECT_EQ(0, source.Message(GTICalculatorSource::kMessageGetDataTable, &table));
        EXPECT_TRUE(table.columnValues.empty());
    }
    {
        // No answer to the Query: no source.
        Calculator calculator(mClock, {"mute-query"});
        GTICARSSource source(nullptr);
        const TraceCapture traces;
        EXPECT_EQ(-1, source.InitDevice(&port));
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"Device Query got error: ffffffff"));
    }
    {
        // Unplugged after it was found: the catalogue fails and stays as it
        // was.
        Calculator calculator(mClock, {});
        GTICARSSource source(nullptr);
        ASSERT_EQ(0, source.InitDevice(&port));
        ASSERT_EQ(0, source.Message(GTICalculatorSource::kMessageUpdateCatalog, &flag));
        calculator.Peer().Unplug();
        const TraceCapture traces;
        EXPECT_EQ(-1, source.Message(GTICalculatorSource::kMessageUpdateCatalog, &flag));
        EXPECT_EQ(5u, source.GetCatalog().size());
    }
}
