// GDataWorld: the Sort Data Set command.
#include "GApplicationBrain.h"
#include "GColumn.h"
#include "GDataSet.h"
#include "GDataWorld.h"
#include "GDialogs.h"
#include "GMessageIds.h"
#include "GMessenger.h"
#include "GTextUtils.h"
#include "GUtils.h"
#include "SSortDataSetOptions.h"
#include "StWaitCursor.h"

void GDataWorld::SortDataSet(const int* dataSetID)
{
    StWaitCursor wait;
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
    // The dialog opens on the first column; without user interface it closes
    // at once and that is the choice.
    if (!options.columnNames.empty())
        options.sortColumnName = options.columnNames.front();
    if (!GDialogs::DoSortDataSetDlg(&options))
        return;

    if (GApplicationBrain* brain = GetAppBrain())
        brain->RecordComboUndo(GTextUtils::GetStringByKey(L"ZUZI_SORTDATASET"), true, false);
    GColumn* sortColumn = dataSet->GetColumnByName(options.sortColumnName);
    if (!GUtils::Assert(sortColumn != nullptr, __FILE__, "GDataWorld::SortDataSet", __LINE__))
        return;
    dataSet->Sort(sortColumn->GetID(), columnIDs, options.ascending);
    GMessenger::SendMessage(Msg::kClearSelection, nullptr);
}
