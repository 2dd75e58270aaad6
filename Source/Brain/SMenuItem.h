// One element of the menu description: a command item, a submenu or a
// separator line, of the menu bar or of a right-mouse menu. A submenu owns
// its children.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SMenuItem
{
    // The string-table text of the element's key; empty without one.
    std::wstring text;
    // The four-character command code as written; empty without one.
    std::wstring code;
    // The key text shown after a tab beside the item, as written.
    std::wstring hotKey;
    // The platform command ID of the code; 0 without a code or for a code
    // the code table lacks.
    std::int32_t commandID = 0;
    // Carried for the window layer; nothing here consults it.
    bool dynamic = false;
    bool popup = false;
    // Kept in the model but left out of the platform menu.
    bool hidden = false;
    bool separator = false;
    // Carried for the window layer; nothing here consults it.
    bool toggle = false;
    // The items of a submenu in document order; empty for other records.
    std::vector<std::unique_ptr<SMenuItem>> children;
};
