// One unit conversion of a unit group: the equation that turns a value in
// the from-units into the to-units. Copies share the parsed equation: the
// table, the sensor catalogue's entries and the sensors' copies may each
// outlive the others, and the last of them frees the tree.
#pragma once

#include <memory>
#include <string>

class GTreeNode;

struct SUnitRecord
{
    // The equation in x, as written in the unit-conversion file.
    std::wstring equation;
    std::wstring fromUnits;
    std::wstring toUnits;
    // The parsed equation; null when none. Made by GTreeNode::ShareTree, so
    // that the whole tree goes with the last copy.
    std::shared_ptr<GTreeNode> expression = nullptr;
    bool useForAxisConversion = true;
};
