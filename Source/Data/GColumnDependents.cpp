// GColumn: columns that depend on other columns.
#include "GColumn.h"

#include "GCalcColumnSource.h"

#include <algorithm>
#include <vector>

// Calculated columns do not follow the units of their inputs yet.
void GColumn::DependentColumnChangedUnits(int, const std::wstring&) {}

bool GColumn::IsEWEColumn() const
{
    return mMatchTag.find(L"EWE") != std::wstring::npos;
}

bool GColumn::IsRowIndexColumn() const
{
    return mMatchTag == L"RowIndex";
}

bool GColumn::DependsOnColumn(int columnID)
{
    if (columnID == GetID())
        return true;
    auto* source = dynamic_cast<GCalcColumnSource*>(GetDataSourcePtr());
    if (!source)
        return false;
    std::vector<int> ids;
    source->GetRelativeDependentIDs(ids);
    return std::find(ids.begin(), ids.end(), columnID) != ids.end();
}
