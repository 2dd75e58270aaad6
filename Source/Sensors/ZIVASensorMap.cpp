#include "ZIVASensorMap.h"

std::wstring ZIVASensorMap::GetShortNameForColumnName(const std::wstring&)
{
    // The catalogue is not read yet: no column name is listed.
    return std::wstring();
}
