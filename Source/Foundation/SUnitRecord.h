// One unit conversion of a unit group: the equation that turns a value in
// the from-units into the to-units. Copies share the parsed equation, which
// the unit-conversion table deletes once.
#pragma once

#include <string>

class GTreeNode;

struct SUnitRecord
{
    // The equation in x, as written in the unit-conversion file.
    std::wstring equation;
    std::wstring fromUnits;
    std::wstring toUnits;
    // The parsed equation; not owned.
    GTreeNode* expression = nullptr;
    bool useForAxisConversion = true;
};
