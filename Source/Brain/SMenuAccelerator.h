// One keyboard accelerator of the menu description.
#pragma once

#include <cstdint>
#include <string>

struct SMenuAccelerator
{
    // One character, or the name of a virtual key ("VK_F1"), as written.
    std::wstring key;
    std::int32_t commandID = 0;
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool virtualKey = false;
    bool noInvert = true;
};
