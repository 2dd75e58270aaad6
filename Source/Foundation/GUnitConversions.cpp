#include "GUnitConversions.h"

std::wstring GUnitConversions::GetDisplayedNameFromRealName(const std::wstring&, const std::wstring& realName)
{
    return realName;
}
