// What an owner-drawn control is given to draw one item: the device context,
// the item's rectangle and its state.
#pragma once

#include "PlatformRect.h"

#include <cstdint>

class CDC;

struct PlatformDrawItem
{
    // State bits.
    enum : unsigned
    {
        ODS_SELECTED = 0x0001,
        ODS_GRAYED = 0x0002,
        ODS_DISABLED = 0x0004,
        ODS_CHECKED = 0x0008,
        ODS_FOCUS = 0x0010
    };

    // Borrowed.
    CDC* dc = nullptr;
    PlatformRect item;
    unsigned state = 0;
    // What the item's owner gave as its data (an owner-drawn menu item's id).
    std::uintptr_t itemData = 0;
};
