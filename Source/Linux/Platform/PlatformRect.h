// A rectangle of device pixels as the device context takes it, given and
// stored as (left, top, right, bottom).
#pragma once

#include <cstdint>

struct PlatformRect
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

inline bool operator==(const PlatformRect& a, const PlatformRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
