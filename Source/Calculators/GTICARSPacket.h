// One virtual packet of a calculator on its own USB port: a big-endian
// header (the 32-bit payload size, the 16-bit command) and the payload. It
// builds the requests the import sends and the calculator-side packets of the
// protocol, and decodes the replies.
//
// Received packets come from outside: every decoder reads only within the
// payload (the smaller of the size the header gives and the bytes there
// are), and a decoder that would have to read beyond it reports the packet
// as unreadable. A packet shorter than its header has the command 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GBuffer;
class GTIQueryObject;

// One variable as the calculator's directory listing gives it.
struct STICARSDirectoryEntry
{
    std::string folderName;
    std::string variableName;
    std::uint32_t size = 0;
    std::uint16_t typeWord1 = 0;
    std::uint16_t typeWord2 = 0;

    // "folder\name", or the name alone outside any folder.
    std::string GetFullName() const;
};

class GTICARSPacket
{
public:
    enum
    {
        kGreet = 0x0001,
        kQuery = 0x0007,
        kQueryResponse = 0x0008,
        kGetDirectory = 0x0009,
        kDirectoryData = 0x000A,
        kGet = 0x000C,
        kGreetResponse = 0x0012,
        kAck = 0xAA00,
        kWait = 0xBB00,
        kDone = 0xDD00,
        kError = 0xEE00
    };
    static constexpr std::uint32_t kHeaderSize = 6;
    // The longest part of a path: its length byte is read as signed.
    static constexpr std::size_t kLongestPathPart = 127;

    // A packet of the length whose command is written at offset 4; length 0
    // is an empty packet (nothing written).
    explicit GTICARSPacket(std::uint32_t length = 0, std::uint16_t command = 0);
    virtual ~GTICARSPacket();
    GTICARSPacket(const GTICARSPacket&) = delete;
    GTICARSPacket& operator=(const GTICARSPacket&) = delete;

    // A buffer of the length in place of the old one, whose bytes are lost.
    void Resize(std::uint32_t length);
    // The bytes behind the end.
    void Append(const void* bytes, std::uint32_t count);
    // 0 for a packet shorter than its header.
    std::uint16_t GetCommand() const;
    // Null without a buffer; for a packet shorter than its header, the end
    // of its bytes.
    const unsigned char* GetPayload() const;
    // The size the header gives (0 when it has none).
    std::uint32_t GetPayloadSize() const;
    // Nothing when the packet is shorter than 4 bytes.
    void SetPayloadSize(std::uint32_t size);

    const unsigned char* GetData() const { return mBytes.empty() ? nullptr : mBytes.data(); }
    std::uint32_t GetLength() const { return static_cast<std::uint32_t>(mBytes.size()); }
    bool IsEmpty() const { return mBytes.empty(); }

    // --- Builders ---
    static std::unique_ptr<GTICARSPacket> NewGreetPacket(std::uint16_t protocol, std::uint16_t major,
                                                         std::uint16_t minor, std::uint32_t value);
    static std::unique_ptr<GTICARSPacket> NewGreetResponsePacket(std::uint32_t value);
    static std::unique_ptr<GTICARSPacket> NewQueryPacket();
    static std::unique_ptr<GTICARSPacket> NewGetDirectoryPacket();
    // The size 0 sends the entry's own size.
    static std::unique_ptr<GTICARSPacket> NewGetPacket(const STICARSDirectoryEntry& entry, bool flag,
                                                       std::uint32_t size);
    static std::unique_ptr<GTICARSPacket> NewAckPacket(bool flag);
    static std::unique_ptr<GTICARSPacket> NewWaitPacket(std::uint32_t timeoutMs);
    static std::unique_ptr<GTICARSPacket> NewDonePacket();
    // The data counts only when given.
    static std::unique_ptr<GTICARSPacket> NewErrorPacket(std::uint16_t code, const void* data,
                                                         std::uint32_t dataSize);

    // --- Decoders of a received packet ---
    // A field beyond the payload reads as 0.
    std::uint32_t DecodeGreetResponse(std::uint32_t* value) const;
    std::uint32_t DecodeGreetPacket(std::uint16_t* protocol, std::uint16_t* major, std::uint16_t* minor,
                                    std::uint32_t* value) const;
    std::uint16_t DecodeErrorPacket() const;
    // The bytes after the error code; none (null, 0) when there are none.
    void GetErrorData(const unsigned char** data, std::uint32_t* size) const;
    std::uint32_t DecodeWaitPacket() const;
    bool DecodeAckPacket() const;
    // False when the entry does not lie within the payload; what was read
    // before stays in the entry.
    bool DecodeDirectoryData(STICARSDirectoryEntry& entry) const;
    bool DecodeQueryResponse(GTIQueryObject& query) const;

    // The length-prefixed parts of the text, split at each backslash, and
    // the zero that ends them.
    static void EncodePath(const std::string& text, GBuffer& buffer);
    // Reads a path from the packet offset: its parts joined by backslashes,
    // up to the first zero length. The offset behind that zero, or 0 when the
    // path does not end within the payload or has a negative length.
    std::uint32_t DecodePath(std::uint32_t position, std::string& text) const;

private:
    // The offset behind the payload's last byte that is really there.
    std::uint32_t PayloadEnd() const;
    bool Within(std::uint32_t position, std::uint32_t count) const;
    // Big-endian fields at the offset; 0 beyond the payload.
    std::uint16_t Read16(std::uint32_t position) const;
    std::uint32_t Read32(std::uint32_t position) const;
    // A packet whose payload is one 32-bit value.
    static std::unique_ptr<GTICARSPacket> NewValuePacket(std::uint16_t command, std::uint32_t value);
    // A request of the payload collected in the buffer.
    static std::unique_ptr<GTICARSPacket> NewRequest(std::uint16_t command, const GBuffer& payload);

    std::vector<unsigned char> mBytes;
};
