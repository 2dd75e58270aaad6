// One unit group of the unit-conversion table: the units a kind of quantity
// may be shown in, the names the user sees for them, and the conversions
// between them.
#pragma once

#include "SUnitRecord.h"

#include <string>
#include <vector>

struct SUnitGroup
{
    std::wstring name;
    std::vector<SUnitRecord> conversions;
    // Index i of one list belongs to index i of the other.
    std::vector<std::wstring> realNames;
    std::vector<std::wstring> displayedNames;
    bool useForAxisConversion = true;
};
