// The virtual packets of a calculator on its own USB port, on byte tables:
// what each builder writes, and what the decoders take from packets as the
// calculator sends them, damaged ones included.
#include "GBuffer.h"
#include "GTICARSPacket.h"
#include "GTIQueryObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
typedef std::vector<unsigned char> Bytes;

Bytes BytesOf(const GTICARSPacket& packet)
{
    return packet.IsEmpty() ? Bytes() : Bytes(packet.GetData(), packet.GetData() + packet.GetLength());
}

// A received packet of the command and payload (the header's size is the
// payload's unless given).
std::unique_ptr<GTICARSPacket> Received(std::uint16_t command, const Bytes& payload, long announced = -1)
{
    const std::uint32_t size = announced < 0 ? static_cast<std::uint32_t>(payload.size())
                                             : static_cast<std::uint32_t>(announced);
    Bytes bytes = {static_cast<unsigned char>(size >> 24), static_cast<unsigned char>(size >> 16),
                   static_cast<unsigned char>(size >> 8),  static_cast<unsigned char>(size),
                   static_cast<unsigned char>(command >> 8), static_cast<unsigned char>(command)};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    auto packet = std::make_unique<GTICARSPacket>();
    packet->Append(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return packet;
}

// Every cut of the payload is unreadable to the decoder (a read past what
// came is the sanitizer's to find).
template <typename Decode>
void ExpectEveryCutUnreadable(std::uint16_t command, const Bytes& payload, Decode decode)
{
    for (std::size_t cut = 0; cut < payload.size(); ++cut)
    {
        testing::internal::CaptureStdout();
        const bool read = decode(*Received(command, Bytes(payload.begin(), payload.begin() + cut)));
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(read) << "cut at " << cut;
    }
}

Bytes Path(const std::string& text)
{
    GBuffer buffer;
    GTICARSPacket::EncodePath(text, buffer);
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetLength());
}
} // namespace

TEST(TICARSPacket, BuildersWriteTheRequestsAndTheCalculatorsPackets)
{
    const struct
    {
        const char* name;
        std::unique_ptr<GTICARSPacket> packet;
        Bytes bytes;
    } cases[] = {
        {"greet", GTICARSPacket::NewGreetPacket(3, 1, 0, 2000),
         {0, 0, 0, 10, 0x00, 0x01, 0, 3, 0, 1, 0, 0, 0, 0, 0x07, 0xD0}},
        {"greet response", GTICARSPacket::NewGreetResponsePacket(0x01020304),
         {0, 0, 0, 4, 0x00, 0x12, 1, 2, 3, 4}},
        {"query", GTICARSPacket::NewQueryPacket(),
         {0, 0, 0, 12, 0x00, 0x07, 0, 5, 0, 1, 0, 2, 0, 3, 0, 4, 0, 11}},
        {"get directory", GTICARSPacket::NewGetDirectoryPacket(),
         {0, 0, 0, 15, 0x00, 0x09, 0, 0, 0, 2, 0, 1, 0, 2, 0, 1, 0, 1, 0, 1, 1}},
        {"ack", GTICARSPacket::NewAckPacket(true), {0, 0, 0, 1, 0xAA, 0x00, 1}},
        {"nak", GTICARSPacket::NewAckPacket(false), {0, 0, 0, 1, 0xAA, 0x00, 0}},
        {"wait", GTICARSPacket::NewWaitPacket(7000), {0, 0, 0, 4, 0xBB, 0x00, 0, 0, 0x1B, 0x58}},
        {"done", GTICARSPacket::NewDonePacket(), {0, 0, 0, 0, 0xDD, 0x00}},
        {"error with data", GTICARSPacket::NewErrorPacket(0x000E, "ab", 2),
         {0, 0, 0, 4, 0xEE, 0x00, 0, 0x0E, 'a', 'b'}},
        // A size without data counts for nothing.
        {"error without data", GTICARSPacket::NewErrorPacket(0x0004, nullptr, 9), {0, 0, 0, 2, 0xEE, 0x00, 0, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bytes, BytesOf(*c.packet)) << c.name;
}

TEST(TICARSPacket, AGetNamesTheVariableByFolderAndNameApart)
{
    STICARSDirectoryEntry entry;
    entry.folderName = "A";
    entry.variableName = "B";
    entry.size = 0x0123;
    entry.typeWord1 = 0xF004;
    entry.typeWord2 = 0x000A;
    const Bytes tail = {0, 2, 0, 1, 0, 2, 0, 1, 0, 0x11, 0, 4, 0xF0, 0x04, 0x00, 0x0A, 0, 0};

    // A size of 0 sends the entry's own.
    Bytes payload = {1, 'A', 0, 1, 'B', 0, 1, 0, 0, 0x01, 0x23};
    payload.insert(payload.end(), tail.begin(), tail.end());
    const auto get = GTICARSPacket::NewGetPacket(entry, true, 0);
    EXPECT_EQ(GTICARSPacket::kGet, get->GetCommand());
    EXPECT_EQ(payload.size(), get->GetPayloadSize());
    EXPECT_EQ(payload, Bytes(get->GetPayload(), get->GetPayload() + get->GetPayloadSize()));

    // A variable in no folder: the folder is the single zero; a size given
    // goes as it is, the flag as asked.
    entry.folderName.clear();
    payload = {0, 1, 'B', 0, 0, 0, 0, 0, 9};
    payload.insert(payload.end(), tail.begin(), tail.end());
    const auto unfiled = GTICARSPacket::NewGetPacket(entry, false, 9);
    EXPECT_EQ(payload, Bytes(unfiled->GetPayload(), unfiled->GetPayload() + unfiled->GetPayloadSize()));
}

TEST(TICARSPacket, PathsAreLengthPrefixedPartsEndedByAZero)
{
    const struct
    {
        std::string text;
        Bytes bytes;
        // What a reader makes of the bytes: it stops at the first zero.
        std::string read;
    } cases[] = {
        {"", {0}, ""},
        {"main\\data1", {4, 'm', 'a', 'i', 'n', 5, 'd', 'a', 't', 'a', '1', 0}, "main\\data1"},
        {"A\\\\B", {1, 'A', 0, 1, 'B', 0}, "A"},
        {"\\A", {0, 1, 'A', 0}, ""},
        {"A\\", {1, 'A', 0, 0}, "A"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.bytes, Path(c.text)) << c.text;
        const auto packet = Received(GTICARSPacket::kDirectoryData, c.bytes);
        std::string read = "unread";
        const std::uint32_t behind = packet->DecodePath(GTICARSPacket::kHeaderSize, read);
        EXPECT_EQ(c.read, read) << c.text;
        // Behind the first zero.
        std::size_t zero = 0;
        while (c.bytes[zero] != 0)
            zero += c.bytes[zero] + 1;
        EXPECT_EQ(GTICARSPacket::kHeaderSize + zero + 1, behind) << c.text;
    }

    // A part of more than 127 bytes is cut to 127, which reads back.
    const std::string longName(200, 'x');
    const Bytes encoded = Path(longName);
    ASSERT_EQ(129u, encoded.size());
    EXPECT_EQ(127, encoded[0]);
    std::string read;
    EXPECT_NE(0u, Received(GTICARSPacket::kDirectoryData, encoded)->DecodePath(GTICARSPacket::kHeaderSize, read));
    EXPECT_EQ(std::string(127, 'x'), read);

    // A path that runs past the payload, or has a negative length, is
    // unreadable.
    for (const Bytes& damaged : {Bytes{5, 'a', 'b'}, Bytes{1, 'a'}, Bytes{0x80, 'a', 0}, Bytes{}})
        EXPECT_EQ(0u, Received(GTICARSPacket::kDirectoryData, damaged)->DecodePath(GTICARSPacket::kHeaderSize, read));
}

TEST(TICARSPacket, StorageAndAccessors)
{
    GTICARSPacket empty;
    EXPECT_TRUE(empty.IsEmpty());
    empty.SetPayloadSize(7);
    EXPECT_TRUE(empty.IsEmpty()) << "nothing to write the size into";
    EXPECT_EQ(0u, empty.GetPayloadSize());
    EXPECT_EQ(0, empty.GetCommand());
    EXPECT_EQ(nullptr, empty.GetPayload());

    // An empty packet takes exactly the bytes appended; more go behind.
    const unsigned char header[] = {0, 0, 0, 1, 0xAA, 0x00};
    empty.Append(header, sizeof header);
    const unsigned char flag = 1;
    empty.Append(&flag, 1);
    EXPECT_EQ((Bytes{0, 0, 0, 1, 0xAA, 0x00, 1}), BytesOf(empty));
    EXPECT_TRUE(empty.DecodeAckPacket());

    GTICARSPacket packet(8, 0x1234);
    EXPECT_EQ(0x1234, packet.GetCommand());
    packet.SetPayloadSize(2);
    EXPECT_EQ(2u, packet.GetPayloadSize());
    packet.Resize(3);
    EXPECT_EQ(3u, packet.GetLength());
    EXPECT_EQ(0, packet.GetCommand()) << "shorter than a header";
    packet.Resize(0);
    EXPECT_TRUE(packet.IsEmpty());
}

TEST(TICARSPacket, FixedFieldsDecodeAndStopAtThePayloadsEnd)
{
    std::uint32_t value = 0;
    EXPECT_EQ(3000u, Received(GTICARSPacket::kGreetResponse, {0, 0, 0x0B, 0xB8})->DecodeGreetResponse(&value));
    EXPECT_EQ(3000u, value);
    EXPECT_EQ(0x01020304u, Received(GTICARSPacket::kWait, {1, 2, 3, 4})->DecodeWaitPacket());
    EXPECT_EQ(0x000Eu, Received(GTICARSPacket::kError, {0, 0x0E})->DecodeErrorPacket());
    EXPECT_FALSE(Received(GTICARSPacket::kAck, {0})->DecodeAckPacket());

    const auto greet = GTICARSPacket::NewGreetPacket(3, 1, 0, 2000);
    std::uint16_t protocol = 0, major = 0, minor = 9;
    EXPECT_EQ(2000u, greet->DecodeGreetPacket(&protocol, &major, &minor, &value));
    EXPECT_EQ(3, protocol);
    EXPECT_EQ(1, major);
    EXPECT_EQ(0, minor);

    // Fields beyond what came, or beyond the size the header gives, read 0.
    EXPECT_EQ(0u, Received(GTICARSPacket::kWait, {1, 2})->DecodeWaitPacket());
    EXPECT_EQ(0u, Received(GTICARSPacket::kWait, {1, 2, 3, 4}, 2)->DecodeWaitPacket());
    EXPECT_EQ(0u, Received(GTICARSPacket::kWait, {1, 2}, 4)->DecodeWaitPacket());
    EXPECT_FALSE(Received(GTICARSPacket::kAck, {1}, 0)->DecodeAckPacket());

    // Error data: what follows the code, none for a payload of 2.
    const unsigned char* data = reinterpret_cast<const unsigned char*>(1);
    std::uint32_t size = 9;
    Received(GTICARSPacket::kError, {0, 4})->GetErrorData(&data, &size);
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(0u, size);
    const auto withData = Received(GTICARSPacket::kError, {0, 4, 'x', 'y', 'z'}, 4);
    withData->GetErrorData(&data, &size);
    ASSERT_EQ(2u, size);
    EXPECT_EQ((Bytes{'x', 'y'}), Bytes(data, data + size));
    Received(GTICARSPacket::kError, {0, 4}, 40)->GetErrorData(&data, &size);
    EXPECT_EQ(0u, size) << "only what came";
}

TEST(TICARSPacket, ADirectoryEntryTakesItsAttributesOfStatusZero)
{
    // main\data1: a size attribute of another status passed over by its
    // length, an unasked one (reported), then size and type words.
    const Bytes payload = {4,    'm', 'a', 'i',  'n',  0, 5,    'd', 'a', 't', 'a', '1', 0,    0,    4,
                           0,    1,   1,   0,    4,    9,    9,   9,   9,   0,   7,   0,    0,    1,
                           0xAB, 0,   1,   0,    0,    4,    0,   0,   1,   0,   0,   2,    0,    0,
                           4,    0xF0, 0x04, 0x00, 0x04};
    STICARSDirectoryEntry entry;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Received(GTICARSPacket::kDirectoryData, payload)->DecodeDirectoryData(entry));
    EXPECT_EQ("GTICARSPacket::DecodeDirectoryData did not request attribute 0x7\n",
              testing::internal::GetCapturedStdout());
    EXPECT_EQ("main", entry.folderName);
    EXPECT_EQ("data1", entry.variableName);
    EXPECT_EQ("main\\data1", entry.GetFullName());
    EXPECT_EQ(256u, entry.size);
    EXPECT_EQ(0xF004, entry.typeWord1);
    EXPECT_EQ(0x0004, entry.typeWord2);

    STICARSDirectoryEntry unfiled;
    unfiled.variableName = "L1";
    EXPECT_EQ("L1", unfiled.GetFullName());

    // Damaged: every cut of the entry, and counts and lengths that promise
    // more than came, are unreadable and read nothing beyond the payload.
    ExpectEveryCutUnreadable(GTICARSPacket::kDirectoryData, payload,
                             [](const GTICARSPacket& packet)
                             {
                                 STICARSDirectoryEntry partial;
                                 return packet.DecodeDirectoryData(partial);
                             });
    Bytes longer = payload;
    longer[43] = 0xFF;
    EXPECT_FALSE(Received(GTICARSPacket::kDirectoryData, longer)->DecodeDirectoryData(entry));
    EXPECT_FALSE(Received(GTICARSPacket::kDirectoryData, payload, 20)->DecodeDirectoryData(entry));
}

TEST(TICARSPacket, AQueryResponseFillsTheIdentity)
{
    // Attribute 1, one the calculator lacks (id and status alone), the name,
    // the version, 4, 11 and one not asked for.
    const Bytes payload = {0, 7,   0,   1,   0,   0,   4,   0,   0,   0,   0x73, 0,   5,   1,   0, 2,
                           0, 0,   5,   'T', 'I', '-', '8', '4', 0,   3,   0,    0,   3,   '2', '.', '5',
                           0, 4,   0,   0,   2,   1,   2,   0,   11,  0,   0,    4,   1,   2,   3,   4,
                           0, 0x33, 0,  0,   1,   9};
    GTIQueryObject query;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Received(GTICARSPacket::kQueryResponse, payload)->DecodeQueryResponse(query));
    EXPECT_EQ("Got device attribute ID I did not request: 0033\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(0x73u, query.attribute1);
    EXPECT_EQ("TI-84", query.attribute2Text);
    EXPECT_EQ("2.5", query.attribute3Text);
    EXPECT_EQ(0x0102, query.attribute4);
    EXPECT_EQ(0x01020304u, query.attribute11);

    ExpectEveryCutUnreadable(GTICARSPacket::kQueryResponse, payload,
                             [](const GTICARSPacket& packet)
                             {
                                 GTIQueryObject partial;
                                 return packet.DecodeQueryResponse(partial);
                             });
    // A number shorter than its width is unreadable too.
    EXPECT_FALSE(Received(GTICARSPacket::kQueryResponse, {0, 1, 0, 1, 0, 0, 2, 0, 0x73})->DecodeQueryResponse(query));
}
