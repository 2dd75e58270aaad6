// The name, short name and units that head a column.
#pragma once

#include <string>

struct SColumnHeader
{
    std::wstring name;
    std::wstring shortName;
    std::wstring units;

    bool operator==(const SColumnHeader&) const = default;
};
