// Factories of the data dialogs: columns and data sets.
#include "GDialogs.h"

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
