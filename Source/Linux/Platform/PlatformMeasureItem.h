// What the owner of an owner-drawn item is asked to measure: the item's
// identifier (a submenu entry's submenu), its data and the size the owner
// sets.
#pragma once

#include <cstdint>

struct PlatformMeasureItem
{
    std::uintptr_t itemID = 0;
    std::uintptr_t itemData = 0;
    unsigned itemWidth = 0;
    unsigned itemHeight = 0;
};
