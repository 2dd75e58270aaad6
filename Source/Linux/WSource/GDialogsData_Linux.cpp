// Factories of the data dialogs: columns, data sets, sorting, choosing names
// and the one-line entry.
#include "GDialogs.h"

#include "CWinCalcColumnMultiDlg.h"
#include "CWinFFTHistColumnOptsDlg.h"
#include "CWinSelectNamesDlg.h"
#include "CWinSimpleEditDlg.h"
#include "CWinSortDataSetDlg.h"
#include "GDialogsRun_Linux.h"
#include "SSelectNamesDlgData.h"
#include "SSimpleEditDlgData.h"
#include "SSortDataSetOptions.h"

namespace
{
// The column and data set dialogs come with their own windows. Until then
// each closes as it does without user interface: with OK and the record as
// given.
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

// Captioned for a new column or for editing; the caller applies the record.
bool GDialogs::DoCalcColumnDlg(SCalcColumnMultiDlgOptions* options)
{
    if (const auto standIn = GetStandIn(&DoCalcColumnDlg))
        return (*standIn)(options);
    if (!options)
        return false;
    return Detail::RunModalDialog<CWinCalcColumnMultiDlg>(options);
}

bool GDialogs::DoFFTHistColumnOptsDlg(SColumnDisplayOptions* options)
{
    if (const auto standIn = GetStandIn(&DoFFTHistColumnOptsDlg))
        return (*standIn)(options);
    if (!options)
        return false;
    return Detail::RunModalDialog<CWinFFTHistColumnOptsDlg>(options);
}

bool GDialogs::DoDataSetOptionsDlg(SDataSetOptions* options)
{
    return Run(&DoDataSetOptionsDlg, options);
}

bool GDialogs::DoSortDataSetDlg(SSortDataSetOptions* options)
{
    if (const auto standIn = GetStandIn(&DoSortDataSetDlg))
        return (*standIn)(options);
    if (!options)
        return false;
    return Detail::RunModalDialog<CWinSortDataSetDlg>(options);
}

// Radio buttons for one name, check boxes for several.
bool GDialogs::DoSelectNamesDlg(SSelectNamesDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoSelectNamesDlg))
        return (*standIn)(data);
    if (!data)
        return false;
    const int templateID = data->allowSeveral ? GSelectNamesDlg::kSeveralTemplateID : GSelectNamesDlg::kOneTemplateID;
    return Detail::RunModalDialog<CWinSelectNamesDlg>(templateID, data, nullptr);
}

bool GDialogs::DoSimpleEditDlg(SSimpleEditDlgData* data)
{
    if (const auto standIn = GetStandIn(&DoSimpleEditDlg))
        return (*standIn)(data);
    if (!data)
        return false;
    return Detail::RunModalDialog<CWinSimpleEditDlg>(data);
}
