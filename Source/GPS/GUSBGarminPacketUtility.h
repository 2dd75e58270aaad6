// A packet for a Garmin receiver on USB: a 12-byte header (type, three
// reserved zeros, the id as 16 bits, two reserved zeros, the data size as 32
// bits, little-endian) and the data.
#pragma once

#include <cstdint>
#include <vector>

class GUSBGarminPacketUtility
{
public:
    static constexpr unsigned char kProtocolLayer = 0;
    static constexpr unsigned char kApplicationLayer = 20;
    static constexpr std::size_t kHeaderSize = 12;
    // Protocol-layer ids.
    static constexpr int kDataAvailable = 2;
    static constexpr int kStartSession = 5;
    static constexpr int kSessionStarted = 6;

    GUSBGarminPacketUtility(unsigned char type, int id, const unsigned char* data, std::uint32_t size);

    // Header then data: 12 + size bytes.
    std::vector<unsigned char> Serialize() const;

    // A header's fields.
    static unsigned char TypeOf(const unsigned char* header) { return header[0]; }
    static int IDOf(const unsigned char* header) { return header[4] | header[5] << 8; }
    static std::uint32_t SizeOf(const unsigned char* header)
    {
        return static_cast<std::uint32_t>(header[8]) | static_cast<std::uint32_t>(header[9]) << 8 |
               static_cast<std::uint32_t>(header[10]) << 16 | static_cast<std::uint32_t>(header[11]) << 24;
    }

private:
    unsigned char mType;
    int mID;
    std::vector<unsigned char> mData;
};
