/*
 * Carries packets over a byte device as raw fragments, each a big-endian 32-bit size, a type byte
 * and the data. A buffer size is agreed first and caps the pieces in both directions. WritePacket
 * cuts a packet up and awaits an acknowledgement for each piece; ReadPacket acknowledges
 * fragments, joins the pieces and deals with Error and Wait packets itself. Both rely on the same
 * agreed size, which Reset drops together with the read time-out. The device is borrowed, not
 * owned.
 */
#include "GTICARSFragment.h"

#include "GDeviceIO.h"
#include "GTICARSPacket.h"
#include "GTimeUtils.h"
#include "GUtils.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace
{
// The buffer-size request and the acknowledgement the computer sends.
const unsigned char kBufferSizeRequestBytes[] = {0x00, 0x00, 0x00, 0x04, 0x01, 0x00, 0x00, 0x80, 0x00};
const unsigned char kAcknowledgementBytes[] = {0x00, 0x00, 0x00, 0x02, 0x05, 0xE0, 0x00};
const int kBufferSizeReplyLength = 9;
const int kAcknowledgementLength = 7;

std::uint32_t Read32(const unsigned char* bytes)
{
    // The casts come first because a byte of 0x80 or more, shifted by 24 as an int, would run into
    // the sign bit. Bytes 00 00 01 02 give 258.
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
}

std::uint16_t Read16(const unsigned char* bytes)
{
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

void Put32(unsigned char* at, std::uint32_t value)
{
    at[0] = static_cast<unsigned char>(value >> 24);
    at[1] = static_cast<unsigned char>(value >> 16);
    at[2] = static_cast<unsigned char>(value >> 8);
    at[3] = static_cast<unsigned char>(value);
}

// Writes all the bytes.
int WriteAll(GDeviceIO* device, const unsigned char* bytes, int count)
{
    int length = count;
    return device->Write(bytes, &length);
}

// Reads exactly the count; -1 when fewer came.
int ReadExactly(GDeviceIO* device, unsigned char* bytes, int count)
{
    int length = count;
    const int result = device->Read(bytes, &length, count);
    if (result != 0)
        return result;
    // A device can return 0 with a short count when its time runs out, so the length is checked as
    // well as the result.
    return length >= count ? 0 : GTICARSFragment::kTimedOut;
}
} // namespace

GTICARSFragment::GTICARSFragment(GDeviceIO* device) : mDevice(device) {}

GTICARSFragment::~GTICARSFragment() = default;

int GTICARSFragment::Open()
{
    if (!mDevice)
        return kNoDevice;
    if (!mDevice->IsOpen())
    {
        const GPortRef port = mDevice->GetPortRef();
        const int result = mDevice->Open(&port);
        if (result != 0)
            return result;
    }
    return NegotiateBufferSize();
}

int GTICARSFragment::NegotiateBufferSize()
{
    if (!GUtils::Assert(mDevice != nullptr, __FILE__, "GTICARSFragment::NegotiateBufferSize", __LINE__))
        return kNoDevice;
    int result = WriteAll(mDevice, kBufferSizeRequestBytes, sizeof kBufferSizeRequestBytes);
    if (result != 0)
        return result;
    unsigned char reply[kBufferSizeReplyLength] = {};
    result = ReadExactly(mDevice, reply, kBufferSizeReplyLength);
    // An answer of another kind leaves mNegotiated false while the result stays 0, so the result
    // alone does not tell that a size was agreed.
    mNegotiated = result == 0 && reply[4] == kBufferSizeReply;
    // Never more than was asked for: the raw buffers are that large.
    if (mNegotiated)
        mBufferSize = std::min(Read32(reply + 5), kRequestedBufferSize);
    return result;
}

int GTICARSFragment::EnsureNegotiated()
{
    // A size of 0 must not reach WritePacket: its pieces would be empty, the offset would stand
    // still and the loop would not end.
    if (mNegotiated && mBufferSize != 0)
        return 0;
    const int result = NegotiateBufferSize();
    if (result != 0)
        return result;
    // No buffer granted (or an answer of another kind): nothing can move.
    return mBufferSize != 0 ? 0 : kTimedOut;
}

int GTICARSFragment::WriteAcknowledgement()
{
    return WriteAll(mDevice, kAcknowledgementBytes, sizeof kAcknowledgementBytes);
}

void GTICARSFragment::SetDeviceTimeout(std::uint32_t milliseconds)
{
    // The device takes an int. A Wait packet can carry up to 4294967295 ms, which would turn
    // negative without the cap.
    mDevice->SetReadTimeoutMs(static_cast<int>(std::min<std::uint32_t>(milliseconds, INT_MAX)));
}

int GTICARSFragment::WritePacket(const GTICARSPacket& packet)
{
    if (!GUtils::Assert(mDevice != nullptr, __FILE__, "GTICARSFragment::WritePacket", __LINE__))
        return kNoDevice;
    int result = EnsureNegotiated();
    if (result != 0)
        return result;
    const std::uint32_t length = packet.GetLength();
    if (length == 0)
        return 0;
    const std::uint32_t pieceSize = mBufferSize;
    std::vector<unsigned char> raw(std::min(pieceSize, length) + kRawHeaderSize);
    const unsigned char* bytes = packet.GetData();
    for (std::uint32_t offset = 0; offset < length;)
    {
        const std::uint32_t piece = std::min(pieceSize, length - offset);
        // With a size of 1000, 2500 bytes go as 1000, 1000 and 500, the third marked last. 2000
        // bytes go as two full pieces, the second marked last because it reaches the end.
        const bool last = piece < pieceSize || offset + piece == length;
        Put32(raw.data(), piece);
        raw[4] = static_cast<unsigned char>(last ? kLastPiece : kPiece);
        std::copy_n(bytes + offset, piece, raw.data() + kRawHeaderSize);
        result = WriteAll(mDevice, raw.data(), static_cast<int>(piece + kRawHeaderSize));
        if (result != 0)
            return result;
        unsigned char answer[kAcknowledgementLength] = {};
        result = ReadExactly(mDevice, answer, kAcknowledgementLength);
        if (result != 0)
            return result;
        if (answer[4] != kAcknowledgement)
            return kNotAcknowledged;
        const std::uint16_t code = Read16(answer + 5);
        // Any other code becomes the result, and the remaining pieces are not sent.
        if (code != kAcknowledged)
            return code;
        offset += piece;
    }
    return 0;
}

int GTICARSFragment::ReadPacket(GTICARSPacket& packet)
{
    if (!GUtils::Assert(mDevice != nullptr, __FILE__, "GTICARSFragment::ReadPacket", __LINE__))
        return kNoDevice;
    // A local copy: a Wait packet changes the time-out for this read and leaves mTimeoutMs for the
    // next one.
    std::uint32_t timeout = mTimeoutMs;
    int result = EnsureNegotiated();
    if (result != 0)
        return result;
    const std::uint32_t capacity = mBufferSize + kRawHeaderSize;
    std::vector<unsigned char> raw(capacity);
    packet.Resize(0);
    SetDeviceTimeout(timeout);
    for (;;)
    {
        int count = static_cast<int>(capacity);
        result = ReadFragment(raw.data(), &count, timeout);
        if (result != 0)
            return result;
        // Sent before the type is looked at, so a fragment of another type is acknowledged too and
        // then skipped.
        result = WriteAcknowledgement();
        if (result != 0)
            return result;
        const unsigned char type = raw[4];
        if (type != kPiece && type != kLastPiece)
            continue;
        // More than was granted: the rest of it is not ours to guess.
        const std::uint32_t announced = Read32(raw.data());
        if (announced > mBufferSize)
            return kTimedOut;
        // ReadFragment returns 0 only with at least a whole raw header in the buffer, so this
        // subtraction cannot go below zero.
        const std::uint32_t size = std::min(announced, static_cast<std::uint32_t>(count) - kRawHeaderSize);
        const unsigned char* data = raw.data() + kRawHeaderSize;
        if (type == kPiece)
        {
            packet.Append(data, size);
            continue;
        }
        // Error and Wait packets come whole in one raw packet: a final piece
        // of a longer packet is never taken for one.
        if (packet.IsEmpty() && size >= GTICARSPacket::kHeaderSize)
        {
            const std::uint16_t command = Read16(data + 4);
            if (command == GTICARSPacket::kError)
                return size >= GTICARSPacket::kHeaderSize + 2 ? Read16(data + 6) : kTimedOut;
            if (command == GTICARSPacket::kWait)
            {
                // A Wait too short to hold a time keeps the current one. Either way the next
                // ReadFragment starts its clock afresh.
                if (size >= GTICARSPacket::kHeaderSize + 4)
                    timeout = Read32(data + 6);
                SetDeviceTimeout(timeout);
                continue;
            }
        }
        packet.Append(data, size);
        return 0;
    }
}

int GTICARSFragment::ReadFragment(unsigned char* buffer, int* count, std::uint32_t timeoutMs)
{
    if (!count)
        return kTimedOut;
    const int capacity = *count;
    *count = 0;
    if (!mDevice || !buffer || capacity < static_cast<int>(kRawHeaderSize))
        return kTimedOut;
    const std::uint32_t start = GTimeUtils::GetMilliseconds();
    int wanted = static_cast<int>(kRawHeaderSize);
    int got = 0;
    bool sized = false;
    for (;;)
    {
        // The limit covers the whole fragment, however many reads it takes: with 2000 ms allowed
        // and 1500 gone, the next read gets 500.
        const std::uint32_t elapsed = GTimeUtils::GetMilliseconds() - start;
        SetDeviceTimeout(elapsed < timeoutMs ? timeoutMs - elapsed : 0);
        int length = wanted - got;
        const int result = mDevice->Read(buffer + got, &length, wanted - got);
        if (result != 0)
            return result;
        got += std::clamp(length, 0, wanted - got);
        if (!sized && got >= static_cast<int>(kRawHeaderSize))
        {
            sized = true;
            // Added in 64 bits, as an announced 0xFFFFFFFF plus the header would wrap to a tiny
            // number in 32. The cap keeps the reading inside the buffer; ReadPacket later turns
            // the oversized fragment away.
            const std::uint64_t whole = std::uint64_t{Read32(buffer)} + kRawHeaderSize;
            wanted = static_cast<int>(std::min<std::uint64_t>(whole, static_cast<std::uint64_t>(capacity)));
        }
        if (got >= wanted)
        {
            *count = got;
            return 0;
        }
        // Tested after the read, so a time-out of 0 still gets one attempt. The count stays 0
        // here, although bytes may have been taken from the device.
        if (GTimeUtils::GetMilliseconds() - start >= timeoutMs)
            return kTimedOut;
    }
}

void GTICARSFragment::SetDevice(GDeviceIO* device)
{
    // Reset has to come before the assignment, as it acts on the state only while a device is set.
    // A size agreed with the old device must not serve the new one; setting the same device again
    // keeps the agreement.
    if (device != mDevice && mDevice)
        Reset();
    mDevice = device;
}

int GTICARSFragment::Reset()
{
    if (mDevice)
    {
        // The time-out from the greeting is lost as well. The device itself is not touched; the
        // next WritePacket or ReadPacket negotiates again through EnsureNegotiated.
        mTimeoutMs = kDefaultTimeoutMs;
        mBufferSize = 0;
        mNegotiated = false;
    }
    return 0;
}

int GTICARSFragment::ClearIO()
{
    return mDevice ? mDevice->ClearIO() : kNoDeviceToClear;
}
