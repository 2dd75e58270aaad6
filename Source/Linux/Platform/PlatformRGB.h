// A colour as the device takes it: 8 bits per channel.
#pragma once

#include <cstdint>

struct PlatformRGB
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

inline bool operator==(const PlatformRGB& a, const PlatformRGB& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
