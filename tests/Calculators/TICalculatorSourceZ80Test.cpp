// The Z80 calculators' source: its decoders on byte tables, and its
// transfers against simulated calculators on a pseudo-terminal, through the
// real serial transport.
#include "GTICalculatorSourceZ80.h"
#include "HeldLinkTransport.h"
#include "LinkPeer.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Bytes of a header, a payload or a single write, written as brace lists in the tables below.
typedef std::vector<unsigned char> Bytes;

// A source with its model fixed from the start, so decoders can be tested with no calculator and
// no port. It can also run on a transport that the test owns.
class Z80 : public GTICalculatorSourceZ80
{
public:
    // Setting the machine id also sets the link code used in replies, which InitDevice would
    // otherwise do.
    explicit Z80(std::uint8_t machineID = 0x83) : GTICalculatorSourceZ80(nullptr) { SetMachineID(machineID); }
    // A borrowed transport is taken away before the base destructor runs. One that InitDevice
    // created stays with the base class.
    ~Z80() override
    {
        if (mBorrowed)
            mDeviceIO = nullptr;
    }
    // A transport the test keeps.
    void Use(GDeviceIO* device)
    {
        mDeviceIO = device;
        mBorrowed = true;
    }

private:
    bool mBorrowed = false;
};

// Fills in just the header; kind and name are what ParseVariableHeader has to work out.
STICatalogEntry Entry(const Bytes& header)
{
    STICatalogEntry entry;
    entry.header = header;
    return entry;
}

// A packet as a decoder receives it. The length is that of the bytes given, whatever element count
// they claim inside, and no checksum is added.
STIPacket Data(const Bytes& bytes)
{
    STIPacket packet;
    packet.command = 0x15;
    packet.length = static_cast<std::uint16_t>(bytes.size());
    packet.data = bytes;
    return packet;
}

// The lists a calculator sent on its own, as the import polls for them: the
// pseudo-terminal hands the peer's bytes on a little after it wrote them.
STIReceivedNames PollReceived(GTICalculatorSourceZ80& source)
{
    STIReceivedNames names;
    // Gives up after 500 rounds with 10 ms of sleep between them, about five seconds plus the
    // polls themselves. It then returns no names, and the caller's own checks fail.
    for (int round = 0; round < 500 && names.received == 0; ++round)
    {
        // A poll that finds nothing waiting is still a success, so received is what tells the two
        // apart.
        EXPECT_EQ(0, source.Message(531, &names));
        if (names.received == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return names;
}
} // namespace

// Runs variable headers through ParseVariableHeader for several models, because the same bytes are
// read differently from one model to another.
TEST(TICalculatorZ80, NamesTheVariablesOfTheirHeaders)
{
    // Byte 2 is the type, of which the low six bits count on a 0x83: 0x41 is read as 1. After it
    // comes the name, either letters ended by a zero or a full seven characters, or a token and a
    // number. 5D 00 is L1 on a 0x83, while a 0x74 counts from one and has 5D 01 for L1. Functions
    // run from 16 for Y1 to 25 for Y0, and 26 is refused.
    const struct
    {
        std::uint8_t machineID;
        // For 0x86 byte 3 is the length of the name, and the characters follow it. Type 0x2A is
        // listed for "y1" but not for "r1", and a list name that starts with a digit is refused.
        Bytes header;
        bool listed;
        int kind;
        const char* name;
    } cases[] = {
        {0x83, {0x0B, 0x00, 0x01, 0x5D, 0x00, 0, 0, 0, 0, 0, 0}, true, 2, "L1"},
        {0x83, {0x0B, 0x00, 0x01, 0x5D, 0x05, 0, 0, 0, 0, 0, 0}, true, 2, "L6"},
        {0x83, {0x0B, 0x00, 0x41, 0x5D, 0x05, 0, 0, 0, 0, 0, 0}, true, 2, "L6"}, // low six bits
        {0x83, {0x0B, 0x00, 0x01, 0x5D, 0x07, 0, 0, 0, 0, 0, 0}, false, 0, ""},
        {0x74, {0x0B, 0x00, 0x01, 0x5D, 0x01, 0, 0, 0, 0, 0, 0}, true, 2, "L1"},
        {0x83, {0x0B, 0x00, 0x01, 0x5D, 'A', 'B', 'C', 0, 0, 0, 0}, true, 2, "ABC"},
        {0x73, {0x0B, 0x00, 0x01, 0x5D, 'A', 'B', 'C', 'D', 'E', 'F', 'G'}, true, 2, "ABCDEFG"},
        {0x83, {0x0B, 0x00, 0x02, 0x5C, 0x02, 0, 0, 0, 0, 0, 0}, true, 3, "C"},
        {0x74, {0x0B, 0x00, 0x02, 0x5C, 0x02, 0, 0, 0, 0, 0, 0}, false, 0, ""},
        {0x83, {0x0B, 0x00, 0x03, 0x5E, 16, 0, 0, 0, 0, 0, 0}, true, 5, "Y1"},
        {0x83, {0x0B, 0x00, 0x03, 0x5E, 25, 0, 0, 0, 0, 0, 0}, true, 5, "Y0"},
        {0x83, {0x0B, 0x00, 0x03, 0x5E, 26, 0, 0, 0, 0, 0, 0}, false, 0, ""},
        {0x83, {0x0B, 0x00, 0x00, 0x41, 0, 0, 0, 0, 0, 0, 0}, false, 0, ""},
        {0x83, {0x0B, 0x00, 0x01}, false, 0, ""},
        {0x86, {0x0B, 0x00, 0x04, 2, 'x', 'y', 0, 0, 0, 0, 0}, true, 2, "xy"},
        {0x86, {0x0B, 0x00, 0x06, 1, 'M', 0, 0, 0, 0, 0, 0}, true, 3, "M"},
        {0x86, {0x0B, 0x00, 0x2A, 2, 'y', '1', 0, 0, 0, 0, 0}, true, 5, "y1"},
        {0x86, {0x0B, 0x00, 0x2A, 2, 'r', '1', 0, 0, 0, 0, 0}, false, 0, ""},
        {0x86, {0x0B, 0x00, 0x04, 2, '1', 'y', 0, 0, 0, 0, 0}, false, 0, ""},
    };
    for (const auto& c : cases)
    {
        Z80 source(c.machineID);
        STICatalogEntry entry = Entry(c.header);
        EXPECT_EQ(c.listed, source.ParseVariableHeader(entry)) << c.name << " " << int(c.machineID);
        // Kind and name are compared for listed variables alone; after a refusal they carry no
        // meaning.
        if (c.listed)
        {
            EXPECT_EQ(c.kind, entry.kind) << c.name;
            EXPECT_EQ(c.name, entry.name);
        }
    }
}

// Checks both number formats, nine bytes and ten, and then the lists made of them.
TEST(TICalculatorZ80, DecodesItsReals)
{
    // Sign in the top bit of byte 0, then an exponent offset by 0x80, then two decimal digits a
    // byte. 0x81 is a power of one, so 1.23... becomes 12.3.... The last byte, 34, does not take
    // part: the expected value ends after twelve digits.
    const unsigned char nine[] = {0x80, 0x81, 0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34};
    EXPECT_DOUBLE_EQ(-12.3456789012, GTICalculatorSourceZ80::DecodeReal(nine));
    // 0x7D is three below 0x80, so 2.5 is scaled to 0.0025.
    const unsigned char small[] = {0x00, 0x7D, 0x25, 0, 0, 0, 0, 0, 0};
    EXPECT_DOUBLE_EQ(0.0025, GTICalculatorSourceZ80::DecodeReal(small));
    const unsigned char junk[] = {0x00, 0x80, 0x1A, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::isnan(GTICalculatorSourceZ80::DecodeReal(junk))) << "a nibble that is no digit";

    // In the ten-byte form the exponent is a word, low byte first, offset by 0xFC00. 0xFC01 makes
    // 15 of 1.5 and 0xFBFF makes 0.15. The range ends at 305: 0xFD31 still gives 1.5e305, one step
    // more gives NaN, and 0xFACE, a power of -306, gives 0.
    const struct
    {
        unsigned char low, high;
        double value;
    } words[] = {{0x00, 0xFC, 1.5}, {0x01, 0xFC, 15},      {0xFF, 0xFB, 0.15},
                 {0x32, 0xFD, NAN}, {0x31, 0xFD, 1.5e305}, {0xCE, 0xFA, 0}};
    for (const auto& w : words)
    {
        const unsigned char ten[] = {0x00, w.low, w.high, 0x15, 0, 0, 0, 0, 0, 0};
        const double value = GTICalculatorSourceZ80::DecodeReal10(ten);
        // NaN is not equal even to itself, so it needs a check of its own.
        if (std::isnan(w.value))
            EXPECT_TRUE(std::isnan(value));
        else
            EXPECT_DOUBLE_EQ(w.value, value) << int(w.high) << " " << int(w.low);
    }
    const unsigned char negative[] = {0x80, 0x00, 0xFC, 0x25, 0, 0, 0, 0, 0, 0};
    EXPECT_DOUBLE_EQ(-2.5, GTICalculatorSourceZ80::DecodeReal10(negative));

    // A list packet shorter than its count: only the elements it holds.
    Z80 source;
    // The count says 3, but two whole elements and five bytes of a third follow. The decoder must
    // stop at the data it has rather than trust the count.
    Bytes list = {3, 0};
    list.insert(list.end(), nine, nine + 9);
    list.insert(list.end(), small, small + 9);
    list.insert(list.end(), nine, nine + 5);
    std::vector<double> values;
    EXPECT_TRUE(source.DecodeRealList(Data(list), values));
    EXPECT_EQ(2u, values.size());
    // A 0x85 stores ten-byte elements, so after the two count bytes this packet holds exactly one.
    Z80 ti85(0x85);
    values.clear();
    EXPECT_TRUE(ti85.DecodeRealList(Data({1, 0, 0x00, 0x00, 0xFC, 0x25, 0, 0, 0, 0, 0, 0}), values));
    EXPECT_EQ(std::vector<double>{2.5}, values);
    // One byte is not even a whole count, and the call still succeeds. True therefore does not
    // promise that values were added.
    EXPECT_TRUE(ti85.DecodeRealList(Data({1}), values));
}

// Checks request payloads byte by byte: a size word, a type, then the name bytes, with the
// checksum added when the last argument is true.
TEST(TICalculatorZ80, BuildsItsRequests)
{
    const Bytes header = {0x0B, 0x00, 0x01, 0x5D, 0x01, 0, 0, 0, 0, 0, 0};
    // The type comes from the argument and not from the header, so 0x00 replaces the header's
    // 0x01. The name is copied from header byte 3 on, and 5D + 01 gives the checksum 5E 00.
    EXPECT_EQ((Bytes{0, 0, 0x00, 0x5D, 0x01, 0, 0, 0, 0, 0, 0, 0x5E, 0x00}),
              GTICalculatorSourceZ80::BuildRequest11(0, 0x00, &header, true));
    // Without a header the name is eight zeros. With type 0x19 this is the payload that the
    // catalogue test below sees as the directory request.
    EXPECT_EQ((Bytes{0, 0, 0x19, 0, 0, 0, 0, 0, 0, 0, 0}),
              GTICalculatorSourceZ80::BuildRequest11(0, 0x19, nullptr, false));
    EXPECT_EQ((Bytes{0, 0, 0x15, 0, 0, 0x15, 0x00}),
              GTICalculatorSourceZ80::BuildRequest5(0, 0x15, nullptr, true));
    // A short header lends what it has.
    const Bytes shortHeader = {0x0B, 0x00, 0x01, 0x5D};
    // The size word goes low byte first, 34 12. The header has a single name byte, and zeros fill
    // the other seven.
    EXPECT_EQ((Bytes{0x34, 0x12, 0x01, 0x5D, 0, 0, 0, 0, 0, 0, 0}),
              GTICalculatorSourceZ80::BuildRequest11(0x1234, 0x01, &shortHeader, false));
}

// The packet fed here is well formed and its checksum, 0x7E, is right, so the refusal can only
// come from what the header describes.
TEST(TICalculatorZ80, RefusesWhatATI82SendsThatIsNoList)
{
    HeldLink link;
    ASSERT_EQ(0, link.Open(nullptr));
    Z80 source(0x82);
    source.Use(&link);
    // A matrix header, not a list's.
    link.Feed({0x82, 0x06, 0x0B, 0x00, 0x20, 0x00, 0x02, 0x5C, 0x00, 0, 0, 0, 0, 0, 0, 0x7E, 0x00});
    std::vector<STIListRecord> received;
    const TraceCapture traces;
    EXPECT_EQ(-1, source.ReceiveVariables(received));
    EXPECT_TRUE(received.empty());
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"Invalid data type or variable name.\n"));
    // The calculator is told as well: a CHK goes back under link code 0x02, one byte per write.
    EXPECT_EQ((std::vector<Bytes>{{0x02}, {0x5A}, {0x00}, {0x00}}), link.mWrites);
}

// Polling when nothing has been sent must succeed and leave the caller's names alone.
TEST(TICalculatorZ80, WithoutListsWaitingNothingIsReceived)
{
    LinkPeer peer({"85", "mute=2"});
    GPortRef port = peer.SerialPort(0x85);
    Z80 source(0x85);
    ASSERT_EQ(0, source.InitDevice(&port));
    STIReceivedNames names;
    // Both fields start with values that would give away a change: received has to be reset to 0,
    // while the names must survive.
    names.received = 9;
    names.names = {"kept"};
    EXPECT_EQ(0, source.Message(531, &names));
    EXPECT_EQ(0, names.received);
    EXPECT_EQ(std::vector<std::string>{"kept"}, names.names);
    EXPECT_EQ(0, source.Message(532, nullptr));
    EXPECT_EQ(-1, source.Message(531, nullptr));
}

// --- Against a simulated calculator ---

TEST(TICalculatorZ80, ReadsTheCatalogueAndAListOfATI83Plus)
{
    LinkPeer peer({"73"});
    GPortRef port = peer.SerialPort(0x73);
    // No model is given here; InitDevice takes it from the port and confirms it with the
    // calculator.
    GTICalculatorSourceZ80 source(nullptr);
    ASSERT_EQ(0, source.InitDevice(&port));
    EXPECT_EQ(0x73, source.GetMachineID());
    EXPECT_EQ(0x23, source.GetLinkCode());
    EXPECT_EQ(0x73, port.GetDeviceKind());

    // The catalogue has to be read first, since the list requests below find their variable in it
    // by name.
    ASSERT_EQ(0, source.Message(522, nullptr));
    STICatalogLists lists;
    ASSERT_EQ(0, source.Message(523, &lists));
    EXPECT_EQ((std::vector<std::string>{"L1", "L2", "ABC"}), lists.lists);
    EXPECT_EQ(std::vector<std::string>{"B"}, lists.matrices);
    EXPECT_EQ(std::vector<std::string>{"Y1"}, lists.functions);
    // The directory request: the variable list's type and eight zeros.
    EXPECT_EQ(std::vector<std::string>{"23a20b0000001900000000000000001900"}, peer.ReceivedWith("a2"));

    STIListRecord list;
    list.name = "L1";
    // Message 525 takes the name from the record and fills in its values.
    ASSERT_EQ(0, source.Message(525, &list));
    EXPECT_EQ((std::vector<double>{1, 2.5, -3}), list.values);
    STIListRecord named;
    named.name = "ABC";
    ASSERT_EQ(0, source.Message(525, &named));
    EXPECT_EQ((std::vector<double>{10, 20}), named.values);
    STIListRecord unknown;
    unknown.name = "L9";
    // A name that is not in the catalogue is no failure: the call returns 0 and leaves the values
    // empty, so callers have to look at the values too.
    EXPECT_EQ(0, source.Message(525, &unknown));
    EXPECT_TRUE(unknown.values.empty());

    std::ostringstream dump;
    EXPECT_EQ(0, source.DumpFirstList(dump));
    // L1, the first list in the catalogue, with a line break after each value including the last.
    EXPECT_EQ("1\n2.5\n-3\n", dump.str());
}

// Breaks the exchange at three different points and checks that the error reaches the caller, and
// what remains of the catalogue.
TEST(TICalculatorZ80, ACalculatorThatFailsTheExchangeFailsIt)
{
    {
        // Refused: the request is answered with CHK.
        LinkPeer peer({"83", "chk"});
        GPortRef port = peer.SerialPort(0x83);
        GTICalculatorSourceZ80 source(nullptr);
        ASSERT_EQ(0, source.InitDevice(&port));
        // Capturing starts after InitDevice, so the text holds the messages of the request and not
        // those of detection.
        const TraceCapture traces;
        EXPECT_EQ(-1, source.Message(522, nullptr));
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"CHK received!!!"));
        // A refused request leaves no half-filled catalogue behind.
        EXPECT_TRUE(source.GetCatalog().empty());
    }
    {
        // Damaged: the memory report's checksum is wrong.
        LinkPeer peer({"83", "bad-sum"});
        GPortRef port = peer.SerialPort(0x83);
        GTICalculatorSourceZ80 source(nullptr);
        ASSERT_EQ(0, source.InitDevice(&port));
        const TraceCapture traces;
        EXPECT_EQ(-1, source.Message(522, nullptr));
        EXPECT_NE(std::wstring::npos,
                  traces.Text().find(L"Trying to read XDP - ReadPacket returned an error.\n"));
    }
    {
        // Gone silent after its catalogue: the list's request times out, and
        // the catalogue stays.
        LinkPeer peer({"83", "mute=13"});
        GPortRef port = peer.SerialPort(0x83);
        GTICalculatorSourceZ80 source(nullptr);
        ASSERT_EQ(0, source.InitDevice(&port));
        ASSERT_EQ(0, source.Message(522, nullptr));
        const TraceCapture traces;
        STIListRecord list;
        list.name = "L1";
        // Here the list is known but cannot be fetched, which is a failure, unlike the unknown
        // name in the test above.
        EXPECT_EQ(-1, source.Message(525, &list));
        EXPECT_TRUE(list.values.empty());
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"Error getting ACK.\n"));
        EXPECT_EQ(3u, source.GetListNames().size());
    }
}

// The calculator starts this transfer itself; the source collects it by polling and later answers
// list requests from what it kept.
TEST(TICalculatorZ80, KeepsTheListsATI85Sends)
{
    LinkPeer peer({"85", "push"});
    GPortRef port = peer.SerialPort(0x85);
    GTICalculatorSourceZ80 source(nullptr);
    ASSERT_EQ(0, source.InitDevice(&port));
    // Makes sure the peer has written its bytes, though they may take a moment longer to become
    // readable, hence the polling.
    ASSERT_TRUE(peer.WaitForLine("pushed"));

    const STIReceivedNames names = PollReceived(source);
    EXPECT_GT(names.received, 0);
    // One poll takes in the whole transmission, and a name sent twice is reported twice.
    EXPECT_EQ((std::vector<std::string>{"ABC", "ABC"}), names.names);
    // An ASSERT, because the next line reads element 0. The lists are kept in order of arrival, so
    // the older one is {1, 2}.
    ASSERT_EQ(2u, source.GetReceivedLists().size());
    EXPECT_EQ((std::vector<double>{1, 2}), source.GetReceivedLists()[0].values);

    // The later list of a name wins.
    STIListRecord list;
    list.name = "ABC";
    // No catalogue was read in this test, so the values can only come from the lists received.
    EXPECT_EQ(0, source.Message(525, &list));
    EXPECT_EQ((std::vector<double>{3, 4}), list.values);
    // The end of the transmission was acknowledged.
    EXPECT_TRUE(peer.WaitForLine("got 05560000"));
}

// The accepted counterpart to the refused matrix header above: a real list from the same model
// passes through polling and is then available by name.
TEST(TICalculatorZ80, ReceivesTheListATI82Sends)
{
    LinkPeer peer({"82", "push"});
    GPortRef port = peer.SerialPort(0x82);
    GTICalculatorSourceZ80 source(nullptr);
    ASSERT_EQ(0, source.InitDevice(&port));
    ASSERT_TRUE(peer.WaitForLine("pushed"));
    const STIReceivedNames names = PollReceived(source);
    EXPECT_EQ(std::vector<std::string>{"L1"}, names.names);
    STIListRecord list;
    list.name = "L1";
    EXPECT_EQ(0, source.Message(525, &list));
    EXPECT_EQ((std::vector<double>{5, 6}), list.values);
}
