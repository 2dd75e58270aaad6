// The pictures of one toolbar button: bitmap resource numbers that the
// window layer turns into pictures. Each list is empty or holds three
// numbers in the order normal, disabled, hot.
#pragma once

#include <cstdint>
#include <vector>

struct SToolBarImages
{
    // Pictures 20 pixels high.
    std::vector<std::int32_t> smallImages;
    // Pictures 32 pixels high (36 for two of the zoom pictures).
    std::vector<std::int32_t> largeImages;
};
