// One item of an owner-drawn menu, as the menu keeps it beside the item.
#pragma once

#include <cstdint>
#include <string>

struct COwnerDrawMenuItem
{
    // The item text before its first tab.
    std::wstring label;
    // The text after the first tab (empty without one), drawn right-aligned.
    std::wstring shortcut;
    // 0 unchecked, 1 checked, 2 checked with a grey mark (shown unchecked to
    // the menu itself).
    std::int32_t checkState = 0;
    bool separator = false;
    // Used when the item follows no command code.
    bool enabled = false;
    // The four-character code whose enabled state the item follows; empty
    // for items that follow none.
    std::wstring commandCode;
    // Unique in the process: the item's data, by which drawing and measuring
    // find the record.
    std::uint32_t itemID = 0;
    // The MF_ flags the item was added with.
    std::uint32_t flags = 0;
    // The command ID, or the submenu (as a handle) of a popup item.
    std::uintptr_t command = 0;
};
