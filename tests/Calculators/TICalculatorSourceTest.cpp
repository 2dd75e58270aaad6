// The calculator link's packets and the finding of a calculator: packets
// against a transport of bytes held in memory (pacing on a fake clock), the
// detection against simulated calculators on a pseudo-terminal, through the
// real serial transport.
#include "GSerialDevice.h"
#include "GTIBlackLinkDevice.h"
#include "GTICalculatorSource.h"
#include "GTIUSBGraphLinkDevice.h"
#include "GUSBTarvikDevice.h"
#include "HeldLinkTransport.h"
#include "LinkPeer.h"
#include "ScopedFakeClock.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Raw bytes as they travel on the wire: a whole packet, a payload, or one single write as HeldLink
// keeps it in mWrites, so expectations can be given as brace lists.
typedef std::vector<unsigned char> Bytes;

// A source whose transport the test gives, with a catalogue it sets.
class BareSource : public GTICalculatorSource
{
public:
    BareSource() : GTICalculatorSource(21, nullptr) {}
    // The transport belongs to the test, usually as a local object, so the pointer is cleared
    // before the base destructor runs and finds nothing to release.
    ~BareSource() override { mDeviceIO = nullptr; }
    // Borrows the device. Declare it before the source, so that it is destroyed after it.
    void Use(GDeviceIO* device) { mDeviceIO = device; }
    void Add(int kind, const std::string& name) { mCatalog.push_back({kind, name, {}}); }
    // Stands in for the exchange with a calculator: it notes the flag it was given and returns
    // whatever the test put in answer, so message 522 can be tested without a link.
    int UpdateCatalog(std::uint8_t flag) override
    {
        flags.push_back(flag);
        return answer;
    }
    std::vector<int> flags;
    int answer = 0;
};

// Milliseconds of the pauses asked for, in order. This is a global because the pause hook is a
// plain function pointer and has no object to carry state.
std::vector<unsigned> sPauses;
// When set, a recorded pause also moves this clock forward. It points at a local of the test, so
// RecordedPauses clears it on the way out.
ScopedFakeClock* sClock = nullptr;

void RecordPause(unsigned milliseconds)
{
    sPauses.push_back(milliseconds);
    if (sClock)
        sClock->Advance(milliseconds);
}

// The link's pauses are only recorded while it lives.
class RecordedPauses
{
public:
    // Starts from an empty record, so pauses from an earlier test cannot be counted in this one.
    RecordedPauses()
    {
        sPauses.clear();
        GTICalculatorSource::SetPauseFunction(&RecordPause);
    }
    // Runs even when an ASSERT leaves the test early, so neither the hook nor the clock pointer
    // outlives the test that set them.
    ~RecordedPauses()
    {
        GTICalculatorSource::SetPauseFunction(nullptr);
        sClock = nullptr;
    }
};

// Builds a packet the way the link frames it: header, data, then the sum of the data bytes as 16
// bits, low byte first. The header is left out of the sum, so {1, 2, 3} ends in 06 00.
Bytes WithSum(Bytes header, const Bytes& data)
{
    unsigned sum = 0;
    for (unsigned char byte : data)
        sum += byte;
    header.insert(header.end(), data.begin(), data.end());
    // Carries beyond 16 bits are dropped: 300 bytes of 0xFF add up to 0x12AD4 and leave as D4 2A.
    header.push_back(static_cast<unsigned char>(sum & 0xFF));
    header.push_back(static_cast<unsigned char>((sum >> 8) & 0xFF));
    return header;
}
} // namespace

// Runs a table of byte streams through ReadPacket. The command and length are checked for failed
// reads too, because the packet keeps what was read before the failure.
TEST(TICalculatorPackets, AreReadByTheirHeader)
{
    const Bytes big(300, 0xFF); // sums to 76500: 0x2AD4 once wrapped
    // The length sits in header bytes 2 and 3, low byte first, so 2C 01 is 300. The end of
    // transmission announces 5 bytes but must come back with length 0 and no payload read.
    // Otherwise the reader would swallow the header that follows it. The wrong checksum claims 7
    // where 1 + 2 + 3 gives 6, and its data is still delivered.
    const struct
    {
        const char* what;
        Bytes bytes;
        int result;
        std::uint8_t command;
        std::uint16_t length;
        Bytes data;
        // Bytes the link must still hold afterwards, which shows that the reader stopped exactly
        // at the end of its packet.
        std::size_t left;
    } cases[] = {
        {"end of transmission with a length",
         {0x89, 0x92, 0x05, 0x00, 0x89, 0x56, 0x00, 0x00},
         0,
         0x92,
         0,
         {},
         4},
        {"no data", {0x89, 0x56, 0x00, 0x00, 0x89, 0x09, 0x00, 0x00}, 0, 0x56, 0, {}, 4},
        {"data", WithSum({0x89, 0x15, 0x03, 0x00}, {1, 2, 3}), 0, 0x15, 3, {1, 2, 3}, 0},
        {"a wrong checksum", {0x89, 0x15, 0x03, 0x00, 1, 2, 3, 7, 0}, -1, 0x15, 3, {1, 2, 3}, 0},
        {"a checksum that wraps", WithSum({0x89, 0x15, 0x2C, 0x01}, big), 0, 0x15, 300, big, 0},
        {"data cut short", {0x89, 0x15, 0x05, 0x00, 1, 2, 3}, -1, 0x15, 5, {}, 0},
        {"half a checksum", {0x89, 0x15, 0x01, 0x00, 9, 9}, -1, 0x15, 1, {9}, 0},
        {"half a header", {0x89, 0x15}, -1, 0x15, 0, {}, 0},
    };
    for (const auto& c : cases)
    {
        // A new link for each case, so unread bytes cannot leak into the next one.
        HeldLink link;
        ASSERT_EQ(0, link.Open(nullptr));
        link.Feed(c.bytes);
        STIPacket packet;
        EXPECT_EQ(c.result, GTICalculatorSource::ReadPacket(&link, &packet, 16)) << c.what;
        EXPECT_EQ(c.command, packet.command) << c.what;
        EXPECT_EQ(c.length, packet.length) << c.what;
        // The 16 passed to ReadPacket is a minimum for the buffer, which holds even for packets
        // with no data. The size of data therefore says nothing about the payload; length does.
        EXPECT_GE(packet.data.size(), 16u) << c.what;
        if (!c.data.empty())
        {
            // Compares just the front of the buffer, since it may be longer than the payload.
            const Bytes read(packet.data.begin(),
                             packet.data.begin() + static_cast<std::ptrdiff_t>(c.data.size()));
            EXPECT_EQ(c.data, read) << c.what;
        }
        EXPECT_EQ(c.left, link.Left()) << c.what;
        if (c.left == 4)
        {
            // The next packet's header is whole.
            STIPacketHeader next;
            EXPECT_EQ(0, GTICalculatorSource::ReadHeader(&link, &next));
            EXPECT_EQ(0x89, next.machineID);
        }
    }
}

// Checks both what SendPacket writes and when. The fake clock moves through RecordPause, so the
// elapsed time can be tested exactly without waiting for it.
TEST(TICalculatorPackets, LeaveInPacedGroups)
{
    // Declared before the pauses object and so destroyed after it: sClock is cleared while the
    // clock still exists.
    ScopedFakeClock clock;
    const RecordedPauses pauses;
    sClock = &clock;
    HeldLink link;
    STIPacket packet;
    packet.machineID = 0x23;
    packet.command = 0x15;
    packet.length = 100;
    // 100 bytes of data plus the two checksum bytes, which count as part of the buffer but not of
    // the length.
    packet.data.assign(102, 0x11);

    // Nothing open: nothing sent, and no failure.
    EXPECT_EQ(0, GTICalculatorSource::SendPacket(&link, &packet));
    EXPECT_TRUE(link.mWrites.empty());
    EXPECT_EQ(0, GTICalculatorSource::SendPacket(nullptr, &packet));

    ASSERT_EQ(0, link.Open(nullptr));
    const std::uint32_t start = clock.Now();
    // 102 bytes in groups of four make 25 full groups and one of two. With the four single header
    // bytes that is 30 writes, and 26 pauses of 50 ms add up to 1300 ms.
    EXPECT_EQ(0, GTICalculatorSource::SendPacket(&link, &packet));
    // The header at once, byte by byte; then 26 groups, each after 50 ms.
    ASSERT_EQ(30u, link.mWrites.size());
    EXPECT_EQ((std::vector<Bytes>{{0x23}, {0x15}, {100}, {0}}),
              std::vector<Bytes>(link.mWrites.begin(), link.mWrites.begin() + 4));
    // Writes 4 to 28 are the 25 full groups; the short one comes last.
    for (std::size_t i = 4; i < 29; ++i)
        EXPECT_EQ(4u, link.mWrites[i].size());
    EXPECT_EQ(2u, link.mWrites.back().size());
    EXPECT_EQ(std::vector<unsigned>(26, 50), sPauses);
    EXPECT_EQ(1300u, clock.Now() - start);

    // A header-only packet leaves without a pause, whatever its length says.
    link.mWrites.clear();
    sPauses.clear();
    STIPacket header;
    header.machineID = 0x82;
    header.command = 0x6D;
    // The length is 11 while data stays empty, the form in which the screen request is sent during
    // detection.
    header.length = 11;
    EXPECT_EQ(0, GTICalculatorSource::SendPacket(&link, &header));
    EXPECT_EQ(4u, link.mWrites.size());
    EXPECT_TRUE(sPauses.empty());

    // A buffer without its checksum bytes is not sent past its end.
    link.mWrites.clear();
    // The length still says 100, so 102 bytes are needed and the buffer is two short.
    packet.data.resize(100);
    EXPECT_EQ(-1, GTICalculatorSource::SendPacket(&link, &packet));
    // The header has already left when the send fails, so a failure does not mean that the
    // calculator saw nothing.
    EXPECT_EQ(4u, link.mWrites.size());
}

// Covers the four-byte packets that steer an exchange. A reply has to carry both the expected
// command and the machine id of the calculator, while packets sent to it carry the link code
// instead.
TEST(TICalculatorPackets, HandshakesWantTheCalculatorsOwnReplies)
{
    HeldLink link;
    ASSERT_EQ(0, link.Open(nullptr));
    BareSource source;
    source.Use(&link);
    // SetMachineID returns the link code: the calculator signs as 0x98 and is addressed as 0x08.
    EXPECT_EQ(0x08, source.SetMachineID(0x98));

    // An ACK from the right calculator, an ACK from 0x89, and a CHK from the right one. A failed
    // call uses up its packet as well, so the next call sees the one after it.
    link.Feed({0x98, 0x56, 0, 0, 0x89, 0x56, 0, 0, 0x98, 0x5A, 0, 0});
    EXPECT_EQ(0, source.GetACK());
    {
        // A separate capture for each failure, so that a message from one cannot satisfy the check
        // of another.
        const TraceCapture traces;
        EXPECT_EQ(-1, source.GetACK()) << "another calculator's";
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"Error getting ACK.\n"));
        EXPECT_EQ(std::wstring::npos, traces.Text().find(L"CHK received!!!"));
    }
    {
        const TraceCapture traces;
        EXPECT_EQ(-1, source.GetACK());
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"CHK received!!!\n"));
        // The link is empty by now, and running out of bytes counts as a failure like a wrong
        // reply.
        EXPECT_EQ(-1, source.GetACK()) << "silence";
    }
    // One packet for each of the next four calls. The last is an ACK from the right calculator,
    // which GetContinue must refuse because it wants command 0x78.
    link.Feed({0x98, 0x09, 0, 0, 0x98, 0x92, 0, 0, 0x98, 0x78, 0, 0, 0x98, 0x56, 0, 0});
    EXPECT_EQ(0, source.GetCTS());
    EXPECT_EQ(0, source.GetEOT());
    EXPECT_EQ(0, source.GetContinue());
    EXPECT_EQ(-1, source.GetContinue());

    link.mWrites.clear();
    EXPECT_EQ(0, source.SendACK());
    EXPECT_EQ(0, source.SendCTS());
    EXPECT_EQ(0, source.SendEOT());
    EXPECT_EQ(0, source.SendCHK());
    // Header-only packets leave byte by byte, so four packets give sixteen writes of one byte.
    std::vector<Bytes> expected;
    for (unsigned char command : {0x56, 0x09, 0x92, 0x5A})
        for (unsigned char byte : {std::uint8_t(0x08), command, std::uint8_t(0), std::uint8_t(0)})
            expected.push_back({byte});
    EXPECT_EQ(expected, link.mWrites);

    const TraceCapture traces;
    // The id and command are traced in hexadecimal, the length in decimal.
    source.TracePacketHeader({0x98, 0x15, 300});
    EXPECT_NE(std::wstring::npos, traces.Text().find(L"model: 0x98\ncmd: 0x15\nlength: 300\n"));
}

// Checks the fixed tables behind detection: the code a model is addressed by, its name, and which
// kind of probe it gets.
TEST(TICalculatorPackets, ModelsAndLinkCodes)
{
    // Machine id first, link code second. The mapping cannot be turned round: 0x88 and 0x98 both
    // give 0x08, which is why the name for 0x08 further down lists two models.
    const std::pair<std::uint8_t, std::uint8_t> codes[] = {
        {0x00, 0x00}, {0x10, 0x10}, {0x42, 0x32}, {0x73, 0x23}, {0x74, 0x07}, {0x82, 0x02}, {0x83, 0x03},
        {0x85, 0x05}, {0x86, 0x06}, {0x88, 0x08}, {0x89, 0x09}, {0x98, 0x08}, {0xFE, 0xFE}};
    for (const auto& [machine, link] : codes)
        EXPECT_EQ(link, GTICalculatorSource::FindLinkCode(machine)) << int(machine);
    {
        const TraceCapture traces;
        // An unknown id comes back unchanged, so the trace is what tells the caller that the
        // lookup failed.
        EXPECT_EQ(0x55, GTICalculatorSource::FindLinkCode(0x55));
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"*** Could not find calculator model."));
    }
    EXPECT_EQ(L"", GTICalculatorSource::GetModelName(0x01));
    EXPECT_EQ(L"TI-83/84 Plus", GTICalculatorSource::GetModelName(0x73));
    EXPECT_EQ(L"TI-89Link or TI-92PlusLink", GTICalculatorSource::GetModelName(0x08));
    EXPECT_EQ(L"Tarvik", GTICalculatorSource::GetModelName(0xFE));
    EXPECT_EQ("05", GTICalculatorSource::FormatHexByte(5));
    EXPECT_EQ("ab", GTICalculatorSource::FormatHexByte(0xAB));
    // Two digits are a minimum width, not a limit: a larger value is written out whole rather than
    // cut to a byte.
    EXPECT_EQ("1ab", GTICalculatorSource::FormatHexByte(0x1AB));
    // Goes through the full range of a byte, so a model added to the ready check by mistake is
    // caught. Ids such as 0x82, 0x83 and 0x85 are missing from the list because they are probed
    // with a screen request.
    for (int id = 0; id < 256; ++id)
    {
        const bool ready = id == 0x00 || id == 0x10 || id == 0x42 || id == 0x73 || id == 0x74 || id == 0x86 ||
                           id == 0x88 || id == 0x89 || id == 0x98;
        EXPECT_EQ(ready, GTICalculatorSource::UsesReadyCheck(static_cast<std::uint8_t>(id))) << id;
    }
}

TEST(TICalculatorPackets, EachLinkKindHasItsTransport)
{
    // Class and type are both checked since type alone is ambiguous: kinds 0, 3 and 4 share 47 but
    // do not share a class. Kind 9 has no transport and must give null.
    const struct
    {
        int linkKind;
        const char* className;
        int type;
    } cases[] = {{0, "GSerialDevice", 47},
                 {3, "GSerialDevice", 47},
                 {1, "GTIBlackLinkDevice", 48},
                 {2, "GTIUSBGraphLinkDevice", 49},
                 {5, "GTIUSBGraphLinkDevice", 49},
                 {4, "GUSBTarvikDevice", 47},
                 {9, nullptr, 0}};
    for (const auto& c : cases)
    {
        GPortRef port(GPortRef::kSerial, L"nowhere", L"nowhere");
        port.SetLinkKind(c.linkKind);
        // The caller owns the new device. Creating it does not need a port that exists; the name
        // here is made up.
        std::unique_ptr<GDeviceIO> device(GTICalculatorSource::CreateDevice(&port, nullptr));
        if (!c.className)
        {
            EXPECT_EQ(nullptr, device);
            continue;
        }
        ASSERT_NE(nullptr, device) << c.linkKind;
        EXPECT_STREQ(c.className, device->GetClassName());
        EXPECT_EQ(c.type, device->GetType());
    }
}

// Drives the source through its message numbers: 522 refreshes the catalogue, 523 sorts its
// entries into lists by kind.
TEST(TICalculatorPackets, TheSourceAnswersTheCatalogueMessages)
{
    BareSource source;
    // A null argument to 522 is allowed and means flag 0, whereas 523 has nowhere to put its
    // result without one and fails.
    EXPECT_EQ(0, source.Message(522, nullptr));
    std::uint8_t flag = 7;
    EXPECT_EQ(0, source.Message(522, &flag));
    EXPECT_EQ((std::vector<int>{0, 7}), source.flags);
    source.answer = -1;
    // The result of UpdateCatalog is handed on unchanged.
    EXPECT_EQ(-1, source.Message(522, nullptr));

    EXPECT_EQ(-1, source.Message(523, nullptr));
    // Kinds 2 and 7 both end up among the lists, in catalogue order. Kind 0 belongs to none of the
    // groups: "x" is missing from the sorted result but still appears in the dump.
    source.Add(2, "L1");
    source.Add(3, "A");
    source.Add(7, "L2");
    source.Add(4, "tab");
    source.Add(5, "Y1");
    source.Add(6, "run");
    source.Add(0, "x");
    STICatalogLists lists;
    // Put there to show that 523 replaces what the caller's lists held instead of adding to it.
    lists.lists = {"old"};
    EXPECT_EQ(0, source.Message(523, &lists));
    EXPECT_EQ((std::vector<std::string>{"L1", "L2"}), lists.lists);
    EXPECT_EQ((std::vector<std::string>{"A"}), lists.matrices);
    EXPECT_EQ((std::vector<std::string>{"tab"}), lists.dataTables);
    EXPECT_EQ((std::vector<std::string>{"Y1"}), lists.functions);
    EXPECT_EQ((std::vector<std::string>{"run"}), lists.experiments);
    EXPECT_EQ(source.GetID(), lists.sourceID);

    source.answer = 0;
    std::wostringstream dump;
    EXPECT_EQ(0, source.DumpCatalog(dump));
    // The count covers the whole catalogue, and there is no line break after the last name.
    EXPECT_EQ(L"7 items in catalog:\nL1\nA\nL2\ntab\nY1\nrun\nx", dump.str());

    // A source of data it does not make itself.
    EXPECT_TRUE(source.IsCollectingSource());
    EXPECT_TRUE(source.IsDeviceIOSource());
    EXPECT_FALSE(source.StopGeneratingData());
    EXPECT_FALSE(source.UserConfigure(nullptr));
    EXPECT_FALSE(source.UserGenerateData(nullptr));
    EXPECT_EQ(-1, source.Capability1(1));
    EXPECT_EQ(-1, source.Capability8(1));
}

// --- Finding the calculator, against simulated calculators ---

class TICalculatorDetection : public testing::Test
{
protected:
    // The settling pause after each opening is recorded, not waited.
    const RecordedPauses mPauses;

    // The probes the calculator received: ready checks and screen requests.
    static std::vector<std::string> Probes(const LinkPeer& peer)
    {
        std::vector<std::string> probes;
        // Received packets are hexadecimal text, two characters a byte, so characters 2 and 3 are
        // the command. In "826d0b00" that is 6d, after the id 82 and before the length 11 as 0b00.
        for (const std::string& packet : peer.Received())
            if (packet.substr(2, 2) == "68" || packet.substr(2, 2) == "6d")
                probes.push_back(packet);
        return probes;
    }
};

// Follows the order of the search. The model the caller suggests is probed first, then a fixed
// series runs until a calculator is accepted.
TEST_F(TICalculatorDetection, TriesTheModelsInTurn)
{
    {
        LinkPeer peer({"83", "refuse"});
        GPortRef port = peer.SerialPort();
        std::uint8_t machineID = 0x83;
        // Five probes go out: one for the suggested 0x83, then the series 00, 09, 82 and 05. The
        // request for 82 therefore appears twice.
        EXPECT_EQ(-1, GTICalculatorSource::FindCalculatorOnPort(&port, &machineID));
        // After a failed search the id holds the last model tried, not the caller's suggestion, so
        // it must not be used without checking the result.
        EXPECT_EQ(0x85, machineID);
        // The peer logs in its own time. Waiting for the last acknowledge makes sure its record is
        // complete before it is compared.
        ASSERT_TRUE(peer.WaitForLine("got 05560b00"));
        EXPECT_EQ((std::vector<std::string>{"826d0b00", "00680000", "09680000", "826d0b00", "056d0b00"}),
                  Probes(peer));
        // Each screen is acknowledged with the request's first byte and length.
        EXPECT_EQ((std::vector<std::string>{"82560b00", "82560b00", "05560b00"}), peer.ReceivedWith("56"));
    }
    {
        LinkPeer peer({"83", "refuse"});
        GPortRef port = peer.SerialPort();
        std::uint8_t machineID = 0x00;
        EXPECT_EQ(-1, GTICalculatorSource::FindCalculatorOnPort(&port, &machineID));
        ASSERT_TRUE(peer.WaitForLine("got 05560b00"));
        // With 0x00 there is no model to try first, so the series alone remains, one probe fewer
        // than above.
        EXPECT_EQ((std::vector<std::string>{"00680000", "09680000", "826d0b00", "056d0b00"}), Probes(peer));
    }
    {
        // A TI-83 Plus answers the first, anonymous ready check.
        LinkPeer peer({"73"});
        GPortRef port = peer.SerialPort();
        std::uint8_t machineID = 0x00;
        EXPECT_EQ(0, GTICalculatorSource::FindCalculatorOnPort(&port, &machineID));
        EXPECT_EQ(0x73, machineID);
        // The search ends at the first accepted answer, so the rest of the series is not sent.
        EXPECT_EQ((std::vector<std::string>{"00680000"}), Probes(peer));
    }
    // A stand-alone Tarvik has no exchange, not even a port to open.
    sPauses.clear();
    // A port that cannot be opened: success here proves that the id 0xFE is accepted before the
    // port is touched.
    GPortRef nowhere(GPortRef::kSerial, L"ttyNoSuchPort", L"ttyNoSuchPort");
    std::uint8_t tarvik = 0xFE;
    EXPECT_EQ(0, GTICalculatorSource::FindCalculatorOnPort(&nowhere, &tarvik));
    EXPECT_EQ(0, GTICalculatorSource::ScanPortForCalculator(&nowhere, &tarvik, nullptr));
    EXPECT_EQ(-1, GTICalculatorSource::ScanPortForCalculator(&nowhere, nullptr, nullptr));
    EXPECT_TRUE(sPauses.empty()) << "nothing was opened";
}

// Scans for one given model at a time, unlike the search above, and checks which answers count as
// that model.
TEST_F(TICalculatorDetection, TakesTheRepliesEachModelGives)
{
    {
        // A first reply not addressed yet: the line is cleared and asked again.
        LinkPeer peer({"73", "zero-first"});
        GPortRef port = peer.SerialPort();
        std::uint8_t machineID = 0x73;
        EXPECT_EQ(0, GTICalculatorSource::ScanPortForCalculator(&port, &machineID, nullptr));
        EXPECT_EQ(0x73, machineID);
        // The same question twice, addressed with 23, the link code of 0x73.
        EXPECT_EQ((std::vector<std::string>{"23680000", "23680000"}), Probes(peer));
        // One pause for two questions: the retry goes out over the port already open.
        EXPECT_EQ(std::vector<unsigned>{500}, sPauses) << "a settling pause after opening";
    }
    {
        // A TI-92 answers with a ready check of its own: acknowledged, and
        // taken for the one looked for.
        LinkPeer peer({"89", "ti92"});
        GPortRef port = peer.SerialPort();
        std::uint8_t machineID = 0x89;
        EXPECT_EQ(0, GTICalculatorSource::ScanPortForCalculator(&port, &machineID, nullptr));
        EXPECT_EQ(0x89, machineID);
        ASSERT_TRUE(peer.WaitForLine("got 09560000"));
        // The order matters: the acknowledge goes out after the calculator's own ready check has
        // come in.
        EXPECT_EQ((std::vector<std::string>{"09680000", "09560000"}), peer.Received());
        // Scans the same peer again, now without naming a model, so the id has to come from the
        // reply.
        machineID = 0x00;
        EXPECT_EQ(0, GTICalculatorSource::ScanPortForCalculator(&port, &machineID, nullptr));
        EXPECT_EQ(0x89, machineID) << "the TI-92's own id, not the one of no model";
    }
    {
        // The screen request: length 11 and no data; its acknowledge repeats both.
        LinkPeer peer({"83"});
        GPortRef port = peer.SerialPort();
        std::uint8_t machineID = 0x83;
        EXPECT_EQ(0, GTICalculatorSource::ScanPortForCalculator(&port, &machineID, nullptr));
        ASSERT_TRUE(peer.WaitForLine("got 82560b00"));
        EXPECT_EQ((std::vector<std::string>{"826d0b00", "82560b00"}), peer.Received());
        // Another model's answer is no answer.
        machineID = 0x82;
        EXPECT_EQ(-1, GTICalculatorSource::ScanPortForCalculator(&port, &machineID, nullptr));
    }
}

// A silent calculator must end in a failure after a bounded wait, with the caller's transport left
// as it was.
TEST_F(TICalculatorDetection, ACalculatorThatStaysSilentIsNotFound)
{
    LinkPeer peer({"83", "mute=0"});
    GPortRef port = peer.SerialPort(0x83);
    // The test opens and owns this transport, and passes it to the scan in place of a port.
    std::unique_ptr<GSerialDevice> device(new GSerialDevice(47, nullptr, &port));
    ASSERT_EQ(0, device->Open(&port));
    ASSERT_EQ(0, GTICalculatorSource::ConfigurePort(device.get()));
    EXPECT_EQ(2000, device->GetReadTimeoutMs());
    std::uint8_t machineID = 0x83;
    // Waits the detection's own time-out, then gives the transport its own back.
    EXPECT_EQ(-1, GTICalculatorSource::ScanPortForCalculator(nullptr, &machineID, device.get()));
    EXPECT_EQ(2000, device->GetReadTimeoutMs());
    // A failed scan leaves the id alone, which differs from the search over several models.
    EXPECT_EQ(0x83, machineID);
    // The request did arrive, so the failure comes from the missing answer and not from a dead
    // line.
    EXPECT_TRUE(peer.WaitForLine("got 826d0b00"));

    // A source on a port that cannot be opened has no calculator.
    GTICalculatorSource source(18, nullptr);
    GPortRef nowhere(GPortRef::kSerial, L"ttyNoSuchPort", L"ttyNoSuchPort");
    nowhere.SetDeviceKind(0x83);
    EXPECT_EQ(-1, source.InitDevice(&nowhere));
    EXPECT_EQ(-1, GTICalculatorSource::ConfigurePort(nullptr));
}
