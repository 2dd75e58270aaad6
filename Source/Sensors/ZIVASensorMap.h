// The sensor catalogue read from the support folder's sensor map.
#pragma once

#include <string>

class ZIVASensorMap
{
public:
    // The short name the catalogue lists for a column of that exact name
    // (an entry's or a sub-record's); empty when none does.
    static std::wstring GetShortNameForColumnName(const std::wstring& columnName);
};
