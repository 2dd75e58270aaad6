// GDataWorld: queries over all data sets and columns.
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GUtils.h"

std::vector<int> GDataWorld::GetColumnIDs() const
{
    std::vector<int> ids;
    for (int i = 0; i < GetChildCount(); ++i)
        if (GDataSet* dataSet = DataSetAt(i, true))
            for (int id : dataSet->GetColumnIDs(true))
                ids.push_back(id);
    return ids;
}

std::uint32_t GDataWorld::GetTotalColumnPoints() const
{
    std::uint32_t total = 0;
    for (int id : GetColumnIDs())
    {
        GColumn* column = GetColumn(id);
        if (GUtils::Assert(column != nullptr, __FILE__, "GDataWorld::GetTotalColumnPoints", __LINE__))
            total += column->GetNumCells();
    }
    return total;
}

int GDataWorld::GetLatestDataSetID() const
{
    for (int i = 0; i < GetChildCount(); ++i)
        if (GDataSet* dataSet = DataSetAt(i, false); dataSet && dataSet->GetLatest())
            return dataSet->GetID();
    return 0;
}
