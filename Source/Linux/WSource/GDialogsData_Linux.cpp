// Factories of the data dialogs: columns and data sets.
#include "GDialogs.h"

#include "SSelectNamesDlgData.h"
#include "SSortDataSetOptions.h"

namespace
{
// The data dialogs come with the column and data set dialogs. Until then each
// closes as it does without user interface: with OK and the record as given.
template <class Record> bool CloseWithOK(Record* record)
{
    return record != nullptr;
}

// The stand-in's answer when the factory has one, else the dialog's.
template <class Record> bool Run(bool (*factory)(Record*), Record* record)
{
    if (const auto standIn = GDialogs::GetStandIn(factory))
        return (*standIn)(record);
    return CloseWithOK(record);
}
} // namespace

bool GDialogs::DoManualColumnDlg(SColumnOptions* options)
{
    return Run(&DoManualColumnDlg, options);
}

bool GDialogs::DoCalcColumnDlg(SCalcColumnMultiDlgOptions* options)
{
    return Run(&DoCalcColumnDlg, options);
}

bool GDialogs::DoFFTHistColumnOptsDlg(SColumnDisplayOptions* options)
{
    return Run(&DoFFTHistColumnOptsDlg, options);
}

bool GDialogs::DoDataSetOptionsDlg(SDataSetOptions* options)
{
    return Run(&DoDataSetOptionsDlg, options);
}

bool GDialogs::DoSortDataSetDlg(SSortDataSetOptions* options)
{
    if (const auto standIn = GetStandIn(&DoSortDataSetDlg))
        return (*standIn)(options);
    // Closed with OK, the first column offered is the one chosen; with no
    // column to offer there is nothing to choose.
    if (!options || options->columnNames.empty())
        return false;
    if (options->sortColumnName.empty())
        options->sortColumnName = options->columnNames.front();
    return true;
}

bool GDialogs::DoSelectNamesDlg(SSelectNamesDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoSelectNamesDlg))
        return (*standIn)(data);
    // Closed with OK, the preselected names are the ones chosen (the first
    // name when none is); with no name to offer there is nothing to choose.
    if (!data || data->names.empty())
        return false;
    // The positions chosen stay in the preselection: names may repeat.
    std::vector<std::wstring> chosen;
    std::vector<int> positions;
    for (int index : data->preselected)
        if (index >= 0 && static_cast<std::size_t>(index) < data->names.size() &&
            (data->allowSeveral || chosen.empty()))
        {
            chosen.push_back(data->names[static_cast<std::size_t>(index)]);
            positions.push_back(index);
        }
    if (chosen.empty())
    {
        chosen.push_back(data->names.front());
        positions.push_back(0);
    }
    data->names = std::move(chosen);
    data->preselected = std::move(positions);
    return true;
}
