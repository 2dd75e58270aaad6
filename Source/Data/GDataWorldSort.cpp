// GDataWorld: the Sort Data Set command.
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSortDataSetOptions.h"

namespace
{
// The wait cursor (message 58: 49 waits, 0 is the arrow) while it lives.
class ScopedWaitCursor
{
public:
    ScopedWaitCursor() { SetCursor(49); }
    ~ScopedWaitCursor() { SetCursor(0); }
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;

private:
    static void SetCursor(int type) { GMessenger::SendMessage(58, &type); }
};
} // namespace

void GDataWorld::SortDataSet(const int* dataSetID)
{
    ScopedWaitCursor wait;
    GDataSet* dataSet = dataSetID ? GetDataSet(*dataSetID) : nullptr;
    if (!dataSet)
        return;
    // Calculated, FFT and histogram columns compute their rows: they are
    // neither offered nor rearranged.
    const std::vector<int> columnIDs = dataSet->GetColumnIDs(false);
    if (columnIDs.empty())
    {
        GUtils::MessageBoxW(GTextUtils::GetStringByKey(L"ZUZI_ALL_CALC_COLUMNS"));
        return;
    }
    SSortDataSetOptions options;
    options.ascending = true;
    for (int id : columnIDs)
    {
        GColumn* column = dataSet->GetColumn(id);
        if (GUtils::Assert(column != nullptr, __FILE__, "GDataWorld::SortDataSet", __LINE__))
            options.columnNames.push_back(column->GetName());
    }
    options.dataSetName = dataSet->GetName();
    if (!DoSortDataSetDlg(options))
        return;

    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_SORTDATASET"), true, false);
    GColumn* sortColumn = dataSet->GetColumnByName(options.sortColumnName);
    if (!GUtils::Assert(sortColumn != nullptr, __FILE__, "GDataWorld::SortDataSet", __LINE__))
        return;
    dataSet->Sort(sortColumn->GetID(), columnIDs, options.ascending);
    GMessenger::SendMessage(34, nullptr);
}

bool GDataWorld::DoSortDataSetDlg(SSortDataSetOptions& options)
{
    return GDialogs::DoSortDataSetDlg(options);
}
