// One button (or gap) of a toolbar of the menu description.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SToolBarItem
{
    // The string-table text of the label key.
    std::wstring label;
    // The string-table text of the tooltip key, and the key itself.
    std::wstring tooltipText;
    std::wstring tooltipKey;
    // The platform command ID of the button's code; 0 without a code or for a
    // code the code table lacks, which makes a gap.
    std::int32_t commandID = 0;
    bool separator = false;
    // The code's pictures (normal, disabled, hot), or empty.
    std::vector<std::int32_t> smallImages;
    std::vector<std::int32_t> largeImages;
    // Carried as written; nothing here consults them.
    std::wstring iconFile;
    bool conditional = false;
};
