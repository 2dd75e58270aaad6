// The program-wide unit groups, read from the support folder's
// UnitConversions.xml: for each group the units a sensor may be shown in,
// the names the user sees for them, and the equations that convert between
// them. A unit that no group names is shown under its own name.
#pragma once

#include "SUnitGroup.h"

#include <string>
#include <vector>

class GUnitConversions
{
public:
    // Appends the groups of the support folder's unit-conversion file to the
    // list; true when the file was read and every group was valid. A bad
    // group is traced and ends the reading: the groups before it stay. A
    // missing file appends nothing and answers false.
    static bool Initialize();
    // The groups in file order.
    static const std::vector<SUnitGroup>& GetUnitGroups();
    // Replaces the list (tests and tools).
    static void SetUnitGroups(const std::vector<SUnitGroup>& groups);
    // Lets go of the parsed equation of every conversion of every group
    // (copies elsewhere keep theirs); the list itself stays.
    static void DeleteEquationTrees();

    // The displayed name of the unit within the group; the unit's own name
    // when no group of that name has it.
    static std::wstring GetDisplayedNameFromRealName(const std::wstring& groupName,
                                                     const std::wstring& realName);
    // The reverse: the unit's name for the displayed name within the group,
    // leading blanks left out. The displayed name must not be blank.
    static std::wstring GetRealNameFromDisplayedName(const std::wstring& groupName,
                                                     const std::wstring& displayedName);
};
