// Factories of the data dialogs: columns, data sets, sorting, choosing names
// and the one-line entry.
#include "GDialogs.h"

#include "CWinCalcColumnMultiDlg.h"
#include "CWinDataSetOptionsDlg.h"
#include "CWinFFTHistColumnOptsDlg.h"
#include "CWinManualColumnMultiDlg.h"
#include "CWinSelectNamesDlg.h"
#include "CWinSimpleEditDlg.h"
#include "CWinSortDataSetDlg.h"
#include "GDialogsRun_Linux.h"
#include "SSelectNamesDlgData.h"
#include "SSimpleEditDlgData.h"
#include "SSortDataSetOptions.h"


// Captioned for a new column or for editing; a new column's sheet also asks
// for the data sets that receive it. The caller applies the record.
bool GDialogs::DoManualColumnDlg(SColumnOptions* options)
{
    if (const auto standIn = GetStandIn(&DoManualColumnDlg))
        return (*standIn)(options);
    if (!options)
        return false;
    return Detail::RunModalDialog<CWinManualColumnMultiDlg>(options);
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
    if (const auto standIn = GetStandIn(&DoDataSetOptionsDlg))
        return (*standIn)(options);
    if (!options)
        return false;
    return Detail::RunModalDialog<CWinDataSetOptionsDlg>(options);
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
