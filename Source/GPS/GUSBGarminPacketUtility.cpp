/*
 * Builds the bytes of one outgoing packet from a payload that the constructor copies, so the
 * caller's buffer may go once construction is over.
 */
#include "GUSBGarminPacketUtility.h"

// Null data gives an empty payload whatever size says.
GUSBGarminPacketUtility::GUSBGarminPacketUtility(unsigned char type, int id, const unsigned char* data,
                                                 std::uint32_t size)
    : mType(type), mID(id), mData(data ? data : nullptr, data ? data + size : nullptr)
{
}

std::vector<unsigned char> GUSBGarminPacketUtility::Serialize() const
{
    const std::uint32_t size = static_cast<std::uint32_t>(mData.size());
    // Low byte first: id 0x1234 is sent as 0x34, 0x12, and 300 data bytes as 0x2C, 0x01, 0, 0.
    // Higher bits of the id are dropped.
    std::vector<unsigned char> bytes = {mType,
                                        0,
                                        0,
                                        0,
                                        static_cast<unsigned char>(mID & 0xFF),
                                        static_cast<unsigned char>(mID >> 8 & 0xFF),
                                        0,
                                        0,
                                        static_cast<unsigned char>(size & 0xFF),
                                        static_cast<unsigned char>(size >> 8 & 0xFF),
                                        static_cast<unsigned char>(size >> 16 & 0xFF),
                                        static_cast<unsigned char>(size >> 24 & 0xFF)};
    bytes.insert(bytes.end(), mData.begin(), mData.end());
    return bytes;
}
