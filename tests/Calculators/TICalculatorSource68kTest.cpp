// The 68k calculators' source: its directory and variable decoders on byte
// tables (damaged ones among them), and its transfers against simulated
// calculators on a pseudo-terminal and behind the USB link cable.
#include "GTICalculatorSource68k.h"
#include "LinkPeer.h"
#include "PlatformUSBDirect.h"
#include "SocketUSBDirect.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{
typedef std::vector<unsigned char> Bytes;

// Gives a packet whose length agrees with its data, which the decoders' bounds depend on. The
// checksum is not set here, so these tests reach the decoders without passing the link's own
// checks.
STIPacket Data(const Bytes& bytes)
{
    STIPacket packet;
    packet.command = 0x15;
    packet.length = static_cast<std::uint16_t>(bytes.size());
    packet.data = bytes;
    return packet;
}

// A variable as its first data packet brings it: four bytes of no use, the
// size (big-endian), the contents.
STIPacket First(const Bytes& contents)
{
    Bytes bytes = {0,
                   0,
                   0,
                   0,
                   static_cast<unsigned char>(contents.size() >> 8),
                   static_cast<unsigned char>(contents.size() & 0xFF)};
    bytes.insert(bytes.end(), contents.begin(), contents.end());
    return Data(bytes);
}

// Joins the parts of a variable in the order they lie in memory, so that a case can name its tags
// and values and damage just one of them.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Values carry their tag last, so a list is read from its end towards its start. Here 0x23 marks a
// real: the exponent 0x4001 is 1 above 0x4000 and the digits are 1.23456789012, which gives
// 12.3456789012.
const Bytes kReal12 = {0x40, 0x01, 0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x00, 0x23};
// An integer: the magnitude bytes (low byte first), their count, then the tag, 0x1F for a positive
// and 0x20 for a negative value. Here one byte, 7.
const Bytes kSeven = {0x07, 0x01, 0x1F};

// One 16-byte directory record: the name from byte 4 on, the type at byte 12. That leaves eight
// characters for the name; one of exactly eight, such as "abcdefgh", has no zero after it, so a
// reader must stop at the eighth by itself.
Bytes DirectoryEntry(const std::string& name, unsigned char type)
{
    Bytes bytes(16, 0);
    std::copy(name.begin(), name.end(), bytes.begin() + 4);
    bytes[12] = type;
    return bytes;
}
} // namespace

TEST(TICalculator68k, ListsTheDirectoryWithItsFolders)
{
    // The order of the rows matters. A folder record (0x1F) is not listed itself but names the
    // folder for the rows after it, up to the next one: "top" comes before the first folder and
    // becomes "\top", "z" comes after "other" and becomes "other\z". Rows that are refused in
    // between leave the folder alone. The row of twelve bytes ends just before the type byte and
    // must be refused, not read past its end.
    const struct
    {
        Bytes bytes;
        bool listed;
        int kind;
        const char* name;
    } entries[] = {
        {DirectoryEntry("top", 0x04), true, 2, "\\top"},
        {DirectoryEntry("main", 0x1F), false, 0, ""},
        {DirectoryEntry("data1", 0x04), true, 2, "main\\data1"},
        {DirectoryEntry("y1", 0x13), true, 5, "main\\y1"},
        {DirectoryEntry("f", 0x13), false, 0, ""},
        {DirectoryEntry("1abc", 0x04), false, 0, ""},
        {DirectoryEntry("mat", 0x06), true, 3, "main\\mat"},
        {DirectoryEntry("tab", 0x0A), true, 4, "main\\tab"},
        {DirectoryEntry("prog", 0x0C), false, 0, ""},
        {DirectoryEntry("abcdefgh", 0x04), true, 2, "main\\abcdefgh"},
        {Bytes(12, 0x41), false, 0, ""},
        {DirectoryEntry("other", 0x1F), false, 0, ""},
        {DirectoryEntry("z", 0x04), true, 2, "other\\z"},
    };
    // Declared outside the loop because ParseDirectoryEntry both reads and changes it; a fresh
    // string for each row would lose the folder.
    std::string folder;
    for (const auto& e : entries)
    {
        STICatalogEntry entry;
        entry.header = e.bytes;
        EXPECT_EQ(e.listed, GTICalculatorSource68k::ParseDirectoryEntry(entry, folder)) << e.name;
        if (e.listed)
        {
            EXPECT_EQ(e.kind, entry.kind);
            EXPECT_EQ(e.name, entry.name);
        }
    }
}

TEST(TICalculator68k, DecodesItsNumbers)
{
    // The top bit of the first byte is the sign, the rest an exponent offset by 0x4000. 0x4131 is
    // 0x131 = 305 above it and still a number, while 306 gives NaN; 0x3ECF is 305 below it, and
    // one step further down gives zero. These rows pin both limits from either side.
    const struct
    {
        unsigned char high, low;
        double value;
    } numbers[] = {{0x40, 0x01, 12.3456789012},      {0xC0, 0x01, -12.3456789012},
                   {0x41, 0x31, 1.23456789012e305},  {0x41, 0x32, NAN},
                   {0x3E, 0xCF, 1.23456789012e-305}, {0x3E, 0xCE, 0.0}};
    for (const auto& n : numbers)
    {
        // The exponent starts at the second byte; the 0xFF before it must not affect the value.
        // The last byte is not zero on purpose: the expected values stop at twelve digits, so
        // counting its 34 as well would miss them by more than EXPECT_DOUBLE_EQ allows.
        const unsigned char bytes[] = {0xFF, n.high, n.low, 0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34};
        const double value = GTICalculatorSource68k::DecodeNumber(bytes);
        // NaN is not equal even to itself, so it needs a test of its own.
        if (std::isnan(n.value))
            EXPECT_TRUE(std::isnan(value));
        else
            EXPECT_DOUBLE_EQ(n.value, value) << int(n.high) << " " << int(n.low);
    }
    EXPECT_EQ("c12", GTICalculatorSource68k::MakeColumnName(12));
}

TEST(TICalculator68k, DecodesListsAndRefusesWhatItCannotRead)
{
    const Bytes e5 = {0xE5};
    const Bytes d9 = {0xD9};
    // Elements are stored last to first: the real followed by 7 comes out as 7, 12.3456789012.
    // 0xD9 closes the list and 0xE5, its lowest byte, ends the backward walk. An integer of 0x01,
    // 0x02 is 1 + 2 * 256 = 513. The limit is 1e9, which is 0x3B9ACA00; one more is refused, and
    // so are five magnitude bytes even where the upper ones are zero.
    const struct
    {
        const char* what;
        STIPacket packet;
        // A variable's first packet has four bytes before its size, a later one starts with the
        // size at once. In the later packet here, 0 and 5 are the size of the five bytes from 0xE5
        // to 0xD9.
        bool first;
        bool decoded;
        // Checked for refused packets too: what was read before the bad element stays in the
        // vector. In "a fraction" the 7 lies nearer the end, so it is read before the unknown tag
        // 0x7A stops the walk.
        std::vector<double> values;
    } cases[] = {
        {"integers",
         First(Concat({e5, {0x01, 0x02, 0x02, 0x20}, {0x01, 0x02, 0x02, 0x1F}, d9})),
         true,
         true,
         {513, -513}},
        {"a real and an integer", First(Concat({e5, kReal12, kSeven, d9})), true, true, {7, 12.3456789012}},
        {"zero magnitude bytes", First(Concat({e5, {0x00, 0x1F}, d9})), true, true, {0}},
        {"a later packet", Data(Concat({{0, 5}, e5, kSeven, d9})), false, true, {7}},
        {"the largest integer",
         First(Concat({e5, {0x00, 0xCA, 0x9A, 0x3B, 0x04, 0x1F}, d9})),
         true,
         true,
         {1e9}},
        {"an integer too large",
         First(Concat({e5, {0x01, 0xCA, 0x9A, 0x3B, 0x04, 0x1F}, d9})),
         true,
         false,
         {}},
        {"five magnitude bytes", First(Concat({e5, {5, 0, 0, 0, 0, 0x05, 0x1F}, d9})), true, false, {}},
        {"a count of 128", First(Concat({e5, {0x80, 0x1F}, d9})), true, false, {}},
        {"a fraction",
         First(Concat({e5, {0x02, 0x01, 0x1F, 0x01, 0x01, 0x1F, 0x7A}, kSeven, d9})),
         true,
         false,
         {7}},
        {"no end tag", First(Concat({kSeven, d9})), true, false, {7}},
        {"a count past the start", First(Concat({{0x09, 0x1F}, d9})), true, false, {}},
        {"a real past the start", First(Concat({{0x23}, d9})), true, false, {}},
        {"a size past the packet", Data({0, 0, 0, 0, 0x01, 0x00, 0xE5, 0xD9}), true, false, {}},
        {"no size", Data({0, 0, 0, 0, 0x01}), true, false, {}},
        {"nothing", Data({}), false, false, {}},
    };
    for (const auto& c : cases)
    {
        std::vector<double> values;
        EXPECT_EQ(c.decoded, GTICalculatorSource68k::DecodeList(c.packet, values, c.first)) << c.what;
        // Must be an ASSERT: the loop below indexes both vectors by one counter.
        ASSERT_EQ(c.values.size(), values.size()) << c.what;
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_DOUBLE_EQ(c.values[i], values[i]) << c.what;
    }
    // A length beyond the buffer reads only the buffer.
    STIPacket cut = First(Concat({e5, kSeven, d9}));
    cut.length = 400;
    std::vector<double> values;
    EXPECT_TRUE(GTICalculatorSource68k::DecodeList(cut, values, true));
}

TEST(TICalculator68k, DecodesDataTablesWithTheirTitles)
{
    // A table whose only column is number 2, titled "t2".
    const Bytes column = {0x02, 0x00, 0x05, 0xE5, 0x05, 0x01, 0x1F, 0xD9};
    // The number of titles in two bytes, then for each its column's number, four bytes that are
    // skipped and the text up to a zero. This block holds one title, for column 2. The column
    // record above is built alike: its number, the size 0x0005 and a list of five bytes.
    const Bytes titles = {0x00, 0x01, 0x02, 0, 0, 0, 0, 't', '2', 0x00};
    STIDataTableRecord table;
    ASSERT_TRUE(GTICalculatorSource68k::DecodeDataTable(First(Concat({{0x00, 0x01}, column, titles, {0xDB}})),
                                                        table, true));
    // Columns are placed by their number, not by their order in the packet, so column 1, which has
    // no record, appears as an empty one.
    EXPECT_EQ((std::vector<std::string>{"c1", "c2"}), table.columnNames);
    EXPECT_EQ((std::vector<std::string>{"", "t2"}), table.columnTitles);
    EXPECT_EQ((std::vector<std::vector<double>>{{}, {5}}), table.columnValues);

    // More titles than columns: empty columns make up the difference.
    const Bytes first = {0x01, 0x00, 0x05, 0xE5, 0x05, 0x01, 0x1F, 0xD9};
    const Bytes three = {0x00, 0x01, 0x03, 0, 0, 0, 0, 'z', 0x00};
    // A fresh record, so that columns left from the table before cannot pass for columns of this
    // one.
    table = STIDataTableRecord();
    ASSERT_TRUE(GTICalculatorSource68k::DecodeDataTable(First(Concat({{0x00, 0x01}, first, three, {0xDB}})),
                                                        table, true));
    EXPECT_EQ((std::vector<std::string>{"c1", "c2", "c3"}), table.columnNames);
    EXPECT_EQ((std::vector<std::string>{"", "", "z"}), table.columnTitles);
    EXPECT_EQ(3u, table.columnValues.size());

    // Without titles.
    table = STIDataTableRecord();
    ASSERT_TRUE(
        GTICalculatorSource68k::DecodeDataTable(First(Concat({{0x00, 0x01}, first, {0xDB}})), table, true));
    EXPECT_EQ((std::vector<std::string>{"c1"}), table.columnNames);
    EXPECT_EQ((std::vector<std::string>{""}), table.columnTitles);

    // Each row breaks one step of the walk through the table: the record count, a column's size or
    // contents, the title block. "A column past the packet", for example, claims 0x0100 = 256
    // bytes where one follows.
    const struct
    {
        const char* what;
        STIPacket packet;
    } damaged[] = {
        {"no column records", First(Concat({{0x00, 0x00}, column, titles, {0xDB}}))},
        {"a title block that is none", First(Concat({{0x00, 0x01}, column, {0x01, 0x01}, {0xDB}}))},
        {"a column past the packet", First(Concat({{0x00, 0x01}, {0x01, 0x01, 0x00, 0xE5}}))},
        {"a column of a fraction",
         First(Concat({{0x00, 0x01}, {0x01, 0x00, 0x03, 0xE5, 0x7A, 0xD9}, titles}))},
        {"a title past the packet", First(Concat({{0x00, 0x01}, column, {0x00, 0x02, 0x01, 0, 0}}))},
        {"a second title past the packet",
         First(Concat({{0x00, 0x01}, column, {0x00, 0x02, 0x02, 0, 0, 0, 0, 'a', 0x00, 0x01}}))},
        {"a header cut short", Data({0, 0, 0, 0, 0, 9, 0})},
    };
    for (const auto& d : damaged)
    {
        STIDataTableRecord record;
        EXPECT_FALSE(GTICalculatorSource68k::DecodeDataTable(d.packet, record, true)) << d.what;
        // Names, titles and values must stay equally long after a failure too, since a reader of
        // the record uses one index for the three of them.
        EXPECT_EQ(record.columnNames.size(), record.columnValues.size()) << d.what;
        EXPECT_EQ(record.columnTitles.size(), record.columnValues.size()) << d.what;
    }
}

TEST(TICalculator68k, BuildsItsRequests)
{
    // The first argument counts the data without the checksum: seven bytes here, then their sum
    // 0x0019, low byte first. Without the last flag the sum is left off, as in the request below:
    // 4 + 1 + 1 + 5 = 11 bytes.
    EXPECT_EQ((Bytes{0, 0, 0, 0, 0x19, 0, 0, 0x19, 0x00}),
              GTICalculatorSource68k::BuildRequest(7, 0x19, nullptr, true));
    const std::string name = "data1";
    const Bytes request = GTICalculatorSource68k::BuildRequest(11, 0x04, &name, false);
    EXPECT_EQ((Bytes{0, 0, 0, 0, 0x04, 5, 'd', 'a', 't', 'a', '1'}), request);

    // A name not in the catalogue asks nothing.
    GTICalculatorSource68k source(nullptr);
    STIListRecord list;
    list.name = "main\\nothing";
    EXPECT_EQ(0, source.Message(525, &list));
    EXPECT_TRUE(list.values.empty());
    STIDataTableRecord table;
    table.name = "main\\nothing";
    EXPECT_EQ(0, source.Message(527, &table));
    EXPECT_TRUE(table.columnNames.empty());
    EXPECT_EQ(0, source.Capability3(1));
    EXPECT_EQ(-1, source.Capability3(0));
}

// --- Against a simulated calculator ---

namespace
{
// Message 527 looks the name up in the catalogue, so message 522 must have succeeded on this
// source before. An ASSERT in here leaves only this function, and the calling test goes on.
void ExpectTheTable(GTICalculatorSource68k& source)
{
    STIDataTableRecord table;
    table.name = "main\\tab1";
    ASSERT_EQ(0, source.Message(527, &table));
    EXPECT_EQ((std::vector<std::string>{"c1", "c2"}), table.columnNames);
    EXPECT_EQ((std::vector<std::string>{"time", "temp"}), table.columnTitles);
    EXPECT_EQ((std::vector<std::vector<double>>{{1, 2}, {3.5, 4}}), table.columnValues);
}
} // namespace

TEST(TICalculator68k, ReadsTheDirectoryAListAndADataTable)
{
    LinkPeer peer({"98"});
    GPortRef port = peer.SerialPort(0x98);
    GTICalculatorSource68k source(nullptr);
    ASSERT_EQ(0, source.InitDevice(&port));
    EXPECT_EQ(0x08, source.GetLinkCode());

    ASSERT_EQ(0, source.Message(522, nullptr));
    STICatalogLists lists;
    ASSERT_EQ(0, source.Message(523, &lists));
    EXPECT_EQ(std::vector<std::string>{"main\\data1"}, lists.lists);
    EXPECT_EQ(std::vector<std::string>{"main\\tab1"}, lists.dataTables);
    EXPECT_EQ(std::vector<std::string>{"main\\y1"}, lists.functions);

    STIListRecord list;
    list.name = "main\\data1";
    ASSERT_EQ(0, source.Message(525, &list));
    EXPECT_EQ((std::vector<double>{1.5, -2, 300}), list.values);
    ExpectTheTable(source);
    // Three requests for directory, list and table: message 523 answers from the catalogue already
    // read and sends none.
    const std::vector<std::string> requests = peer.ReceivedWith("a2");
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ("08a20700000000001900001900", requests[0]);
    // The length 0x0010 is 4 + 1 + 1 + 10: four zeros, the type, the length of the name and
    // "main\data1" with its folder. The bytes add up to 986 = 0x03DA, sent as da03.
    EXPECT_EQ("08a2100000000000040a6d61696e5c6461746131da03", requests[1]);
}

TEST(TICalculator68k, AFailingCalculatorFailsTheTransfer)
{
    {
        LinkPeer peer({"98", "bad-sum"});
        GPortRef port = peer.SerialPort(0x98);
        GTICalculatorSource68k source(nullptr);
        ASSERT_EQ(0, source.InitDevice(&port));
        const TraceCapture traces;
        EXPECT_EQ(-1, source.Message(522, nullptr));
        // A directory that fails must not leave a partial catalogue behind.
        EXPECT_TRUE(source.GetCatalog().empty());
    }
    {
        // The calculator stops answering within the directory.
        LinkPeer peer({"98", "mute=5"});
        GPortRef port = peer.SerialPort(0x98);
        GTICalculatorSource68k source(nullptr);
        ASSERT_EQ(0, source.InitDevice(&port));
        const TraceCapture traces;
        EXPECT_EQ(-1, source.Message(522, nullptr));
        EXPECT_NE(std::wstring::npos, traces.Text().find(L"Error getting ACK.\n"));
    }
}

// Puts a socket-backed USB layer in the place of the platform's for the length of one test.
// Install hands back the layer it replaces, and the destructor's body reinstalls that one before
// the member mUSB is destroyed, so no pointer to a dead object stays installed.
class TICalculator68kUSB : public testing::Test
{
protected:
    TICalculator68kUSB() { mReplaced = PlatformUSBDirect::Install(&mUSB); }
    ~TICalculator68kUSB() override { PlatformUSBDirect::Install(mReplaced); }

    SocketUSBDirect mUSB;
    PlatformUSBDirect* mReplaced = nullptr;
};

TEST_F(TICalculator68kUSB, ReadsADataTableThroughTheLinkCable)
{
    LinkPeer peer(mUSB, {"89"});
    GPortRef port = LinkPeer::CablePort(0x89);
    GTICalculatorSource68k source(nullptr);
    ASSERT_EQ(0, source.InitDevice(&port));
    EXPECT_EQ(0x09, source.GetLinkCode());
    ASSERT_EQ(0, source.Message(522, nullptr));
    ExpectTheTable(source);

    // Unplugged: the next transfer fails, and what was read stays.
    peer.End();
    STIListRecord list;
    list.name = "main\\data1";
    // The name is still in the catalogue, so the request really goes to the cable; an unknown name
    // would have returned 0 without asking.
    EXPECT_EQ(-1, source.Message(525, &list));
    EXPECT_EQ(3u, source.GetCatalog().size());
}
