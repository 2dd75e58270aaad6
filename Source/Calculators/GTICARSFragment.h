// The lower layer of a calculator on its own USB port: virtual packets go as
// raw packets no larger than the buffer size the calculator grants, each
// answered by an acknowledgement. A raw packet is a big-endian 32-bit data
// size, a type byte and the data. The layer negotiates the size, cuts an
// outgoing packet into pieces and waits for each acknowledgement, and reads
// pieces, acknowledges each and joins them, honouring the calculator's Error
// and Wait packets. The transport is not owned.
#pragma once

#include <cstdint>

class GDeviceIO;
class GTICARSPacket;

class GTICARSFragment
{
public:
    // Raw packet types.
    enum
    {
        kBufferSizeRequest = 1,
        kBufferSizeReply = 2,
        kPiece = 3,
        kLastPiece = 4,
        kAcknowledgement = 5
    };
    // Results besides 0, a transport's error and an acknowledgement's or
    // Error packet's code.
    static constexpr int kTimedOut = -1;
    static constexpr int kNotAcknowledged = -666;
    static constexpr int kNoDevice = -1234;
    static constexpr int kNoDeviceToClear = -2345;
    static constexpr std::uint16_t kAcknowledged = 0xE000;
    static constexpr std::uint32_t kRawHeaderSize = 5;
    static constexpr std::uint32_t kRequestedBufferSize = 0x8000;
    static constexpr std::uint32_t kDefaultTimeoutMs = 2000;

    explicit GTICARSFragment(GDeviceIO* device);
    virtual ~GTICARSFragment();
    GTICARSFragment(const GTICARSFragment&) = delete;
    GTICARSFragment& operator=(const GTICARSFragment&) = delete;

    // Opens the transport with its own port reference when it is not open,
    // then negotiates. kNoDevice without a transport.
    int Open();
    // 0 or the transport's error; an answer of another type leaves the layer
    // un-negotiated and still gives 0. A grant larger than the request is
    // taken as the size requested.
    int NegotiateBufferSize();
    // 0, a transport's error, kNotAcknowledged, a negative acknowledgement's
    // code, or -1 when the calculator granted no buffer at all.
    int WritePacket(const GTICARSPacket& packet);
    // Empties the packet and fills it with the next virtual packet: 0, a
    // transport's error, -1 (time-out, no buffer granted, or a piece larger
    // than the granted size), or the code of the calculator's Error packet.
    int ReadPacket(GTICARSPacket& packet);
    // One raw packet into the buffer, whose capacity *count gives; *count
    // becomes the bytes read (0 on failure). 0, the transport's error, or -1
    // when it was not complete within the time-out.
    int ReadFragment(unsigned char* buffer, int* count, std::uint32_t timeoutMs);
    // A different transport resets the layer first.
    void SetDevice(GDeviceIO* device);
    // Un-negotiated, with the default time-out (when there is a transport).
    int Reset();
    // The transport's ClearIO; kNoDeviceToClear without one.
    int ClearIO();

    GDeviceIO* GetDevice() const { return mDevice; }
    std::uint32_t GetBufferSize() const { return mBufferSize; }
    bool IsNegotiated() const { return mNegotiated; }
    // The read time-out of incoming virtual packets.
    std::uint32_t GetTimeout() const { return mTimeoutMs; }
    void SetTimeout(std::uint32_t milliseconds) { mTimeoutMs = milliseconds; }

private:
    // Negotiates unless a buffer has been granted.
    int EnsureNegotiated();
    int WriteAcknowledgement();
    // Sets the transport's read time-out, within what it takes.
    void SetDeviceTimeout(std::uint32_t milliseconds);

    std::uint32_t mBufferSize = 0;
    std::uint32_t mTimeoutMs = kDefaultTimeoutMs;
    bool mNegotiated = false;
    GDeviceIO* mDevice = nullptr;
};
