#include "GUnitConversions.h"

namespace
{
std::vector<SUnitGroup>& Groups()
{
    static std::vector<SUnitGroup> groups;
    return groups;
}
} // namespace

// Nothing is read yet.
bool GUnitConversions::Initialize()
{
    return false;
}

const std::vector<SUnitGroup>& GUnitConversions::GetUnitGroups()
{
    return Groups();
}

void GUnitConversions::SetUnitGroups(const std::vector<SUnitGroup>& groups)
{
    Groups() = groups;
}

void GUnitConversions::DeleteEquationTrees() {}

std::wstring GUnitConversions::GetDisplayedNameFromRealName(const std::wstring&, const std::wstring& realName)
{
    return realName;
}
