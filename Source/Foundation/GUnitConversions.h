// The program-wide unit groups: for each group the units a sensor may be
// shown in, with the names the user sees. Reading the groups from the unit
// conversion file comes with the unit conversions; until then no group is
// known and every unit is shown under its own name.
#pragma once

#include <string>

class GUnitConversions
{
public:
    // The displayed name of the unit within the group; the unit's own name
    // when no group of that name has it.
    static std::wstring GetDisplayedNameFromRealName(const std::wstring& groupName,
                                                     const std::wstring& realName);
};
