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

// The entries share their trees with the copies the catalogue and the
// sensors hold: letting go here frees a tree once no copy needs it.
void GUnitConversions::DeleteEquationTrees()
{
    for (SUnitGroup& group : Groups())
        for (SUnitRecord& conversion : group.conversions)
            conversion.expression.reset();
}

namespace
{
// The name at the position of the one list where the other holds the name;
// the name itself when no group of that name holds it.
std::wstring TranslateUnitName(const std::wstring& groupName, const std::wstring& name,
                               std::vector<std::wstring> SUnitGroup::*from, std::vector<std::wstring> SUnitGroup::*to)
{
    for (const SUnitGroup& group : GUnitConversions::GetUnitGroups())
    {
        if (group.name != groupName)
            continue;
        const std::vector<std::wstring>& names = group.*from;
        for (std::size_t i = 0; i < names.size() && i < (group.*to).size(); ++i)
            if (names[i] == name)
                return (group.*to)[i];
    }
    return name;
}
} // namespace

std::wstring GUnitConversions::GetDisplayedNameFromRealName(const std::wstring& groupName,
                                                            const std::wstring& realName)
{
    return TranslateUnitName(groupName, realName, &SUnitGroup::realNames, &SUnitGroup::displayedNames);
}

std::wstring GUnitConversions::GetRealNameFromDisplayedName(const std::wstring& groupName,
                                                            const std::wstring& displayedName)
{
    return TranslateUnitName(groupName, displayedName, &SUnitGroup::displayedNames, &SUnitGroup::realNames);
}
