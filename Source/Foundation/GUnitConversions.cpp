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

std::wstring GUnitConversions::GetDisplayedNameFromRealName(const std::wstring&, const std::wstring& realName)
{
    return realName;
}
