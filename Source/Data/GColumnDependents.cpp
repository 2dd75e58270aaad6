// GColumn: columns that depend on other columns.
#include "GColumn.h"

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
