/*
 * Turns requests into big-endian bytes and received bytes back into fields, with the whole packet,
 * header included, held in one byte vector. Builders either size the vector up front and write in
 * place, or collect a payload in a GBuffer and let NewRequest put the header before it. Decoders
 * check a stretch with Within before they read it, and Within relies on PayloadEnd, so a false
 * size in the header cannot lead a read past the vector. Offsets count from the packet's start, so
 * the payload begins at 6 and an offset of 0 is free to mean failure. Append leaves the size field
 * alone, so whoever adds payload must also call SetPayloadSize.
 */
#include "GTICARSPacket.h"

#include "GBuffer.h"
#include "GTIQueryObject.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace
{
// What each request asks of the calculator: the attributes of its identity,
// and those of every directory entry (size and type words).
const std::uint16_t kQueryAttributes[] = {1, 2, 3, 4, 11};
const unsigned char kGetDirectoryPayload[] = {0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x02,
                                              0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x01};
const std::uint32_t kRequestReserve = 256;
const std::uint16_t kAttributeSize = 1;
const std::uint16_t kAttributeTypes = 2;
const std::uint16_t kAttributeName = 2;
const std::uint16_t kAttributeVersion = 3;
const std::uint16_t kAttribute4 = 4;
const std::uint16_t kAttribute11 = 11;
const std::uint16_t kGetTypesAttribute = 0x0011;

// Writes the high byte first whatever the host's byte order: 0xBB00 becomes BB 00. The caller must
// have two bytes of room.
void Put16(unsigned char* at, std::uint16_t value)
{
    at[0] = static_cast<unsigned char>(value >> 8);
    at[1] = static_cast<unsigned char>(value & 0xFF);
}

void Put32(unsigned char* at, std::uint32_t value)
{
    Put16(at, static_cast<std::uint16_t>(value >> 16));
    Put16(at + 2, static_cast<std::uint16_t>(value & 0xFFFF));
}

void Add16(GBuffer& buffer, std::uint16_t value)
{
    unsigned char bytes[2];
    Put16(bytes, value);
    buffer.Append(bytes, 2);
}

void Add32(GBuffer& buffer, std::uint32_t value)
{
    unsigned char bytes[4];
    Put32(bytes, value);
    buffer.Append(bytes, 4);
}

void AddByte(GBuffer& buffer, unsigned char value)
{
    buffer.Append(&value, 1);
}
} // namespace

std::string STICARSDirectoryEntry::GetFullName() const
{
    return folderName.empty() ? variableName : folderName + "\\" + variableName;
}

// The vector starts zero-filled, so the size field reads 0 until SetPayloadSize is called. A
// length of 1 to 5 leaves only zeros, since the command would not fit.
GTICARSPacket::GTICARSPacket(std::uint32_t length, std::uint16_t command) : mBytes(length)
{
    if (length >= kHeaderSize)
        Put16(mBytes.data() + 4, command);
}

GTICARSPacket::~GTICARSPacket() = default;

void GTICARSPacket::Resize(std::uint32_t length)
{
    // Swapping in a new vector zeroes everything, the command and size included, and invalidates
    // pointers obtained from GetData or GetPayload.
    std::vector<unsigned char>(length).swap(mBytes);
}

void GTICARSPacket::Append(const void* bytes, std::uint32_t count)
{
    if (!bytes || count == 0)
        return;
    const auto* first = static_cast<const unsigned char*>(bytes);
    // The source must not lie inside this packet, because the insertion may move the vector's
    // storage. Earlier pointers into the packet may be invalid afterwards.
    mBytes.insert(mBytes.end(), first, first + count);
}

std::uint16_t GTICARSPacket::GetCommand() const
{
    return mBytes.size() >= kHeaderSize ? static_cast<std::uint16_t>((mBytes[4] << 8) | mBytes[5]) : 0;
}

const unsigned char* GTICARSPacket::GetPayload() const
{
    if (mBytes.empty())
        return nullptr;
    // The smaller offset keeps the pointer within the vector or just behind it. For a 3-byte
    // packet it is the end and must not be read.
    return mBytes.data() + std::min<std::size_t>(kHeaderSize, mBytes.size());
}

std::uint32_t GTICARSPacket::GetPayloadSize() const
{
    if (mBytes.size() < 4)
        return 0;
    // The size field comes first, so four bytes are enough to read it even when the command is
    // incomplete. The casts come before the shifts because a byte of 0x80 or more, shifted by 24,
    // would not fit a signed int.
    return (static_cast<std::uint32_t>(mBytes[0]) << 24) | (static_cast<std::uint32_t>(mBytes[1]) << 16) |
           (static_cast<std::uint32_t>(mBytes[2]) << 8) | mBytes[3];
}

void GTICARSPacket::SetPayloadSize(std::uint32_t size)
{
    if (mBytes.size() >= 4)
        Put32(mBytes.data(), size);
}

std::uint32_t GTICARSPacket::PayloadEnd() const
{
    if (mBytes.size() < kHeaderSize)
        return static_cast<std::uint32_t>(mBytes.size());
    // The sum is 64-bit because an announced size of 0xFFFFFFFF plus 6 would wrap to 5 in 32 bits.
    // A 20-byte packet that announces 10 ends at 16; one that announces 100 ends at 20.
    const std::uint64_t announced = std::uint64_t{kHeaderSize} + GetPayloadSize();
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(announced, mBytes.size()));
}

bool GTICARSPacket::Within(std::uint32_t position, std::uint32_t count) const
{
    // A count of 0 is accepted right at the payload's end, which lets an empty last attribute
    // pass. Positions inside the header are refused, so a packet shorter than its header has no
    // readable field.
    return position >= kHeaderSize && std::uint64_t{position} + count <= PayloadEnd();
}

std::uint16_t GTICARSPacket::Read16(std::uint32_t position) const
{
    if (!Within(position, 2))
        return 0;
    return static_cast<std::uint16_t>((mBytes[position] << 8) | mBytes[position + 1]);
}

std::uint32_t GTICARSPacket::Read32(std::uint32_t position) const
{
    // All four bytes are checked before the two halves are read, so a field cut in the middle
    // gives 0 and not a value made of its upper half.
    if (!Within(position, 4))
        return 0;
    return (static_cast<std::uint32_t>(Read16(position)) << 16) | Read16(position + 2);
}

// --- Builders ---

std::unique_ptr<GTICARSPacket> GTICARSPacket::NewRequest(std::uint16_t command, const GBuffer& payload)
{
    // Starts from a bare header and takes the announced size from the same buffer that was
    // appended, so the two agree.
    auto packet = std::make_unique<GTICARSPacket>(kHeaderSize, command);
    packet->Append(payload.GetData(), payload.GetLength());
    packet->SetPayloadSize(payload.GetLength());
    return packet;
}

std::unique_ptr<GTICARSPacket> GTICARSPacket::NewGreetPacket(std::uint16_t protocol, std::uint16_t major,
                                                             std::uint16_t minor, std::uint32_t value)
{
    // 16 is the 6-byte header plus 10 payload bytes: three 16-bit fields and one 32-bit field. The
    // raw payload pointer stays good because the vector does not grow after this.
    auto packet = std::make_unique<GTICARSPacket>(16, kGreet);
    packet->SetPayloadSize(10);
    unsigned char* payload = packet->mBytes.data() + kHeaderSize;
    Put16(payload, protocol);
    Put16(payload + 2, major);
    Put16(payload + 4, minor);
    Put32(payload + 6, value);
    return packet;
}

std::unique_ptr<GTICARSPacket> GTICARSPacket::NewValuePacket(std::uint16_t command, std::uint32_t value)
{
    auto packet = std::make_unique<GTICARSPacket>(kHeaderSize + 4, command);
    packet->SetPayloadSize(4);
    Put32(packet->mBytes.data() + kHeaderSize, value);
    return packet;
}

std::unique_ptr<GTICARSPacket> GTICARSPacket::NewGreetResponsePacket(std::uint32_t value)
{
    return NewValuePacket(kGreetResponse, value);
}

std::unique_ptr<GTICARSPacket> GTICARSPacket::NewQueryPacket()
{
    GBuffer payload(kRequestReserve);
    // The count goes before the ids and follows the table's size: five ids make a payload of 2 +
    // 10 = 12 bytes. An id added to the table also needs a case in DecodeQueryResponse, or its
    // answer is logged as not requested.
    Add16(payload, static_cast<std::uint16_t>(std::size(kQueryAttributes)));
    for (std::uint16_t attribute : kQueryAttributes)
        Add16(payload, attribute);
    return NewRequest(kQuery, payload);
}

std::unique_ptr<GTICARSPacket> GTICARSPacket::NewGetDirectoryPacket()
{
    GBuffer payload(kRequestReserve);
    payload.Append(kGetDirectoryPayload, sizeof kGetDirectoryPayload);
    return NewRequest(kGetDirectory, payload);
}

std::unique_ptr<GTICARSPacket> GTICARSPacket::NewGetPacket(const STICARSDirectoryEntry& entry, bool flag,
                                                           std::uint32_t size)
{
    // The order of these calls is the layout on the wire. For folder "main" and variable "l1" the
    // paths take 6 and 4 bytes, the flag 1, the size 4 and the nine 16-bit words 18, so the
    // payload is 33 bytes.
    GBuffer payload(kRequestReserve);
    EncodePath(entry.folderName, payload);
    EncodePath(entry.variableName, payload);
    AddByte(payload, flag ? 1 : 0);
    Add32(payload, size != 0 ? size : entry.size);
    // A count and then that many ids, as in NewQueryPacket; DecodeDirectoryData reads the same two
    // ids.
    Add16(payload, 2);
    Add16(payload, kAttributeSize);
    Add16(payload, kAttributeTypes);
    Add16(payload, 1);
    Add16(payload, kGetTypesAttribute);
    Add16(payload, 4);
    Add16(payload, entry.typeWord1);
    Add16(payload, entry.typeWord2);
    Add16(payload, 0);
    return NewRequest(kGet, payload);
}

std::unique_ptr<GTICARSPacket> GTICARSPacket::NewAckPacket(bool flag)
{
    auto packet = std::make_unique<GTICARSPacket>(7, kAck);
    packet->SetPayloadSize(1);
    packet->mBytes[kHeaderSize] = flag ? 1 : 0;
    return packet;
}

std::unique_ptr<GTICARSPacket> GTICARSPacket::NewWaitPacket(std::uint32_t timeoutMs)
{
    return NewValuePacket(kWait, timeoutMs);
}

std::unique_ptr<GTICARSPacket> GTICARSPacket::NewDonePacket()
{
    auto packet = std::make_unique<GTICARSPacket>(kHeaderSize, kDone);
    packet->SetPayloadSize(0);
    return packet;
}

std::unique_ptr<GTICARSPacket> GTICARSPacket::NewErrorPacket(std::uint16_t code, const void* data,
                                                             std::uint32_t dataSize)
{
    // Must come before the length and size are worked out, since both include dataSize. With three
    // data bytes the packet is 8 + 3 = 11 bytes long and announces 5.
    if (!data)
        dataSize = 0;
    auto packet = std::make_unique<GTICARSPacket>(8 + dataSize, kError);
    packet->SetPayloadSize(2 + dataSize);
    Put16(packet->mBytes.data() + kHeaderSize, code);
    if (dataSize != 0)
        std::copy_n(static_cast<const unsigned char*>(data), dataSize, packet->mBytes.data() + 8);
    return packet;
}

// --- Decoders ---

std::uint32_t GTICARSPacket::DecodeGreetResponse(std::uint32_t* value) const
{
    // A result of 0 may be a real zero or a payload too short for the field; the caller cannot
    // tell which.
    const std::uint32_t read = Read32(kHeaderSize);
    if (value)
        *value = read;
    return read;
}

std::uint32_t GTICARSPacket::DecodeGreetPacket(std::uint16_t* protocol, std::uint16_t* major,
                                               std::uint16_t* minor, std::uint32_t* value) const
{
    // Each field is checked by itself, so a payload of 6 bytes still gives the three 16-bit
    // fields, and only the last value reads as 0.
    if (protocol)
        *protocol = Read16(kHeaderSize);
    if (major)
        *major = Read16(kHeaderSize + 2);
    if (minor)
        *minor = Read16(kHeaderSize + 4);
    const std::uint32_t read = Read32(kHeaderSize + 6);
    if (value)
        *value = read;
    return read;
}

std::uint16_t GTICARSPacket::DecodeErrorPacket() const
{
    return Read16(kHeaderSize);
}

void GTICARSPacket::GetErrorData(const unsigned char** data, std::uint32_t* size) const
{
    const std::uint32_t end = PayloadEnd();
    // Comparing first keeps the unsigned subtraction from wrapping when the payload holds no more
    // than the code. The pointer handed out belongs to the packet and lasts only until its bytes
    // are resized, appended to or destroyed.
    const std::uint32_t count = end > kHeaderSize + 2 ? end - (kHeaderSize + 2) : 0;
    if (size)
        *size = count;
    if (data)
        *data = count != 0 ? mBytes.data() + kHeaderSize + 2 : nullptr;
}

std::uint32_t GTICARSPacket::DecodeWaitPacket() const
{
    return Read32(kHeaderSize);
}

bool GTICARSPacket::DecodeAckPacket() const
{
    // Only the value 1 counts as true; a missing byte or another value gives false.
    return Within(kHeaderSize, 1) && mBytes[kHeaderSize] == 1;
}

bool GTICARSPacket::DecodeDirectoryData(STICARSDirectoryEntry& entry) const
{
    std::uint32_t position = DecodePath(kHeaderSize, entry.folderName);
    // DecodePath returns the offset behind the first path, which is where the second one starts. A
    // failure in either leaves position at 0.
    if (position != 0)
        position = DecodePath(position, entry.variableName);
    if (position == 0 || !Within(position, 2))
        return false;
    const std::uint16_t count = Read16(position);
    position += 2;
    for (std::uint16_t i = 0; i < count; ++i)
    {
        // Id, status, length.
        if (!Within(position, 5))
            return false;
        const std::uint16_t id = Read16(position);
        const unsigned char status = mBytes[position + 2];
        const std::uint16_t length = Read16(position + 3);
        // Each attribute has a 5-byte head even when its status is not 0. Id 1, status 0, length 4
        // and a 4-byte value therefore move position on by 9.
        position += 5;
        if (!Within(position, length))
            return false;
        // An attribute with another status is stepped over, and the entry keeps the value it had
        // for it.
        if (status == 0)
        {
            if (id == kAttributeSize)
            {
                if (!Within(position, 4))
                    return false;
                entry.size = Read32(position);
            }
            else if (id == kAttributeTypes)
            {
                if (!Within(position, 4))
                    return false;
                entry.typeWord1 = Read16(position);
                entry.typeWord2 = Read16(position + 2);
            }
            else
            {
                std::printf("GTICARSPacket::DecodeDirectoryData did not request attribute 0x%x\n", id);
                std::fflush(stdout);
            }
        }
        // The step uses the announced length for known and unknown ids alike, so an unexpected
        // attribute does not upset the reading of the next.
        position += length;
    }
    return true;
}

bool GTICARSPacket::DecodeQueryResponse(GTIQueryObject& query) const
{
    if (!Within(kHeaderSize, 2))
        return false;
    const std::uint16_t count = Read16(kHeaderSize);
    std::uint32_t position = kHeaderSize + 2;
    for (std::uint16_t i = 0; i < count; ++i)
    {
        if (!Within(position, 3))
            return false;
        const std::uint16_t id = Read16(position);
        const unsigned char status = mBytes[position + 2];
        // Unlike a directory attribute, this one has a length only when its status is 0. The
        // length must therefore be read after the status test, or the next attribute's id would be
        // taken for it.
        position += 3;
        // An attribute the calculator does not have: its id and status only.
        if (status != 0)
            continue;
        if (!Within(position, 2))
            return false;
        const std::uint16_t length = Read16(position);
        position += 2;
        if (!Within(position, length))
            return false;
        const char* text = reinterpret_cast<const char*>(mBytes.data() + position);
        // The ids share constants with the directory attributes but mean other fields here: id 2
        // is text, not type words.
        switch (id)
        {
        case kAttributeSize:
            if (!Within(position, 4))
                return false;
            query.attribute1 = Read32(position);
            break;
        case kAttributeName:
            // The text has no terminator in the packet, so its length must be passed along.
            query.attribute2Text.assign(text, length);
            break;
        case kAttributeVersion:
            query.attribute3Text.assign(text, length);
            break;
        case kAttribute4:
            if (!Within(position, 2))
                return false;
            query.attribute4 = Read16(position);
            break;
        case kAttribute11:
            if (!Within(position, 4))
                return false;
            query.attribute11 = Read32(position);
            break;
        default:
            std::printf("Got device attribute ID I did not request: %04X\n", id);
            std::fflush(stdout);
            break;
        }
        position += length;
    }
    return true;
}

// "main\l1" becomes 4, m, a, i, n, 2, l, 1, 0, and an empty text just the 0.
void GTICARSPacket::EncodePath(const std::string& text, GBuffer& buffer)
{
    std::size_t start = 0;
    while (!text.empty())
    {
        // Without a further backslash find gives npos, which the minimum turns into the text's
        // end; the break below then ends the loop.
        const std::size_t end = std::min(text.find('\\', start), text.size());
        // A part longer than 127 bytes is cut, and its rest is dropped because start moves on from
        // end, not from the cut.
        const std::size_t length = std::min(end - start, kLongestPathPart);
        AddByte(buffer, static_cast<unsigned char>(length));
        buffer.Append(text.data() + start, static_cast<std::uint32_t>(length));
        if (end == text.size())
            break;
        start = end + 1;
    }
    AddByte(buffer, 0);
}

std::uint32_t GTICARSPacket::DecodePath(std::uint32_t position, std::string& text) const
{
    text.clear();
    for (bool first = true;; first = false)
    {
        if (!Within(position, 1))
            return 0;
        // Read as signed, a byte of 0x80 or more is negative and is refused below. Each pass
        // consumes at least this byte, so the loop ends at the payload's end at the latest.
        const int length = static_cast<signed char>(mBytes[position]);
        ++position;
        if (length == 0)
            return position;
        if (length < 0 || !Within(position, static_cast<std::uint32_t>(length)))
            return 0;
        // The separator goes in before every part but the first, so no backslash leads the text.
        // On failure the parts read so far stay in it.
        if (!first)
            text += '\\';
        text.append(reinterpret_cast<const char*>(mBytes.data() + position), static_cast<std::size_t>(length));
        position += static_cast<std::uint32_t>(length);
    }
}
